// The reward effects in scene "Main": the floating amount, the collect
// pieces and the roulette, under scripted draws.
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "game/core/tables/tables.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/getting_effect.h"
#include "game/ui/popups/random_scroll_effect.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kRoulette = "Canvas/PopupManager/Roulette";

class RewardEffects : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    void TearDown() override {
        engine::Random::ClearScript();
        MainScene::TearDown();
    }
    engine::Transform* Canvas() { return H().Find("Canvas")->transform(); }
    RandomScrollEffect& Roulette() { return *Get<RandomScrollEffect>(kRoulette); }
    static int Count(int code) { return ItemManager::instance()->Get_ItemInfo(code)->m_iItemCount; }
    static std::shared_ptr<RandomRewardData> Row(const std::string& item, const std::string& count) {
        auto row = std::make_shared<RandomRewardData>();
        row->Code("r_" + item);
        row->Giveitem(item);
        row->Giveitemcount(count);
        return row;
    }
};

TEST_F(RewardEffects, TheFloatingAmountShowsSignedColouredTexts) {
    struct Case {
        const char* type;
        int amount;
        const char *sign, *text;
        engine::Color colour;
    };
    const Case cases[] = {{"Dollar", -250, "-", "2.50", Constant::g_colDarkRed},
                          {"Dollar", 0, "-", "0.00", Constant::g_colDarkRed},
                          {"Heart", 3, "+", "3", Constant::g_colMain},
                          {"Dollar", 123456, "+", "1,234.56", Constant::g_colMain}};
    for (const Case& c : cases) {
        GetToastEffect* toast = GetToastEffect::Create(Canvas());
        ASSERT_NE(toast, nullptr);
        toast->Init_Toast(c.type, c.amount);
        EXPECT_EQ(toast->m_signText->text(), c.sign) << c.amount;
        EXPECT_EQ(toast->m_amountText->text(), c.text) << c.amount;
        EXPECT_EQ(toast->m_amountText->color(), c.colour) << c.amount;
        engine::Handle<engine::GameObject> handle(toast->gameObject());
        H().Wait(2.9);
        EXPECT_TRUE(handle) << c.amount;
        H().Wait(0.2);
        EXPECT_FALSE(handle) << c.amount;
    }
    // No season points: the labels keep the template's text.
    GetToastEffect* star = GetToastEffect::Create(Canvas());
    star->Init_Toast("Star", 0);
    EXPECT_EQ(star->m_amountText->text(), "");
    // A parent that closes takes the amount with it at once.
    engine::Handle<engine::GameObject> handle(star->gameObject());
    star->gameObject()->SetActive(false);
    H().Step();
    EXPECT_FALSE(handle);
}

TEST(RingOffsets, AreWholeDegreesApart) {
    struct Case {
        int i, count;
        float x, y;
    };
    const float c51 = std::cos(51 * engine::kDeg2Rad), s51 = std::sin(51 * engine::kDeg2Rad);
    const float c306 = std::cos(306 * engine::kDeg2Rad), s306 = std::sin(306 * engine::kDeg2Rad);
    const Case cases[] = {{0, 4, 100, 0},   {1, 4, 0, 100},        {2, 4, -100, 0},
                          {3, 4, 0, -100}, {1, 7, c51 * 100, s51 * 100}, {6, 7, c306 * 100, s306 * 100}};
    for (const Case& c : cases) {
        const engine::Vector3 v = GettingEffect::RingOffset(c.i, c.count, 100.0f);
        EXPECT_NEAR(v.x, c.x, 1e-3) << c.i << "/" << c.count;
        EXPECT_NEAR(v.y, c.y, 1e-3) << c.i << "/" << c.count;
    }
}

TEST_F(RewardEffects, ASinglePieceWaitsThenFliesToItsGoal) {
    engine::GameObject* pieceTemplate = engine::Resources::LoadTemplate("GettingPiece");
    engine::GameObject* goal = engine::Instantiate(pieceTemplate, Canvas(), false);
    goal->transform()->SetPosition({600.0f, 1500.0f, 0.0f});
    engine::GameObject* source = engine::Instantiate(pieceTemplate, Canvas(), false);
    source->SetActive(true);
    auto* effect = source->AddComponent<GettingEffect>();
    effect->m_currentImage = source->GetComponent<engine::Image>();
    effect->Init_GettingEffect(1, goal->transform(), nullptr);
    EXPECT_FALSE(effect->m_currentImage->enabled());
    H().Wait(0.25);
    ASSERT_EQ(effect->m_gettingList.size(), 1u);
    engine::Handle<engine::GameObject> piece = effect->m_gettingList.front();
    auto* fly = piece->GetComponent<GettingPiece>();
    EXPECT_TRUE(fly->m_isSingled);
    EXPECT_TRUE(effect->m_currentImage->enabled());
    // Still for acos(0.85) s plus the single piece's 0.15 s, then on its way.
    H().Wait(0.5);
    EXPECT_FALSE(fly->m_isArriveFirstGoal);
    H().Wait(0.3);
    EXPECT_TRUE(fly->m_isArriveFirstGoal);
    EXPECT_TRUE(H().StepUntil([&] { return !piece; }, 200));
}

TEST(RouletteCounts, AcceptOnlyCountsFromOneTo9999) {
    struct Case {
        const char* cell;
        std::optional<std::pair<int, int>> count;
    };
    const Case cases[] = {{"1", std::make_pair(1, 1)},     {"1,3", std::make_pair(1, 3)},
                          {"9999", std::make_pair(9999, 9999)}, {"0", std::nullopt},
                          {"3,1", std::nullopt},           {"1,10000", std::nullopt},
                          {"a", std::nullopt},             {"", std::nullopt},
                          {"1,2,3", std::nullopt},         {"-2,4", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(RandomScrollEffect::ParseCount(c.cell), c.count) << c.cell;
    EXPECT_EQ(RandomScrollEffect::FillPlaces(2, 5), (std::vector<size_t>{0, 1, 0, 1, 0}));
    EXPECT_TRUE(RandomScrollEffect::FillPlaces(0, 5).empty());
}

TEST_F(RewardEffects, ShortRowsRepeatAndTheRewardIsGrantedOnce) {
    const int hints = Count(301);
    // The broken rows are dropped; the two good ones fill five places, so place 2 is the hint.
    RowList<RandomRewardData> rows = {Row("301", "2"), Row("nope", "1"), Row("102", "1,3"), Row("101", "0")};
    int rewards = 0;
    Popups()->TurnOffButton_RightBox();
    Roulette().Init_RandomEffect(rows, [&](int code) {
        EXPECT_EQ(code, 301);
        ++rewards;
    });
    EXPECT_EQ(Roulette().RewardCode(), 301);
    EXPECT_EQ(Roulette().RewardCount(), 2);
    EXPECT_TRUE(LogContains("\"r_nope\""));
    EXPECT_TRUE(H().StepUntil([&] { return !Roulette().IsSpinning(); }, 600));
    H().Step(100);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Count(301), hints + 2);
    EXPECT_FALSE(Active(kRoulette));
    EXPECT_TRUE(Get<engine::Button>(ui_test::kBlocker)->enabled());
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Title"), "Congratulations!");
}

TEST_F(RewardEffects, NothingToShowGivesTheBlockerBack) {
    struct Case {
        const char* what;
        std::function<void(RandomScrollEffect&)> start;
    };
    const Case cases[] = {
        {"no rows", [](RandomScrollEffect& r) { r.Init_RandomEffect(RowList<RandomRewardData>{}, {}); }},
        {"broken rows", [](RandomScrollEffect& r) { r.Init_RandomEffect({Row("301", "x")}, {}); }},
        {"no codes", [](RandomScrollEffect& r) { r.Init_RandomEffect(std::vector<int>{}, {}); }},
        {"unknown codes", [](RandomScrollEffect& r) { r.Init_RandomEffect(std::vector<int>{99999}, {}); }},
    };
    for (const Case& c : cases) {
        Popups()->TurnOffButton_RightBox();
        c.start(Roulette());
        EXPECT_FALSE(Roulette().IsSpinning()) << c.what;
        EXPECT_FALSE(Active(kRoulette)) << c.what;
        EXPECT_TRUE(Get<engine::Button>(ui_test::kBlocker)->enabled()) << c.what;
    }
}

TEST_F(RewardEffects, CodeFormsRewardIndex20AndMayLeaveTheGrantToTheCaller) {
    const int hints = Count(301), hearts = Count(102);
    // Three codes fill 23 places in order: place 20 is the third code.
    const std::vector<int> codes = {101, 102, 301};
    for (bool displayOnly : {false, true}) {
        Popups()->Init_RandomRoullet_dollDeco(codes, {5, 6, 7}, {}, displayOnly);
        EXPECT_EQ(Roulette().RewardCode(), 301);
        EXPECT_EQ(Roulette().RewardCount(), 7);
        EXPECT_TRUE(H().StepUntil([&] { return !Roulette().IsSpinning(); }, 600));
        EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Title"), "Look What You Got!");
    }
    EXPECT_EQ(Count(301), hints + 7);
    EXPECT_EQ(Count(102), hearts);
}

}  // namespace
