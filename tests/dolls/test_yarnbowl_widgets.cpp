// The yarn bowl's feeding widgets on their own objects in scene "Main": the
// basket's limits, the gauge's text, the particles' spread and lifetime, the
// emitter's flight and the reward flight's timing, all on the game's time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/core/time_manager.h"
#include "game/dolls/yarnbowl_widgets.h"
#include "game/items/item_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Each test builds a widget on bare objects and fills in by hand the references it needs, so no
// yarn bowl screen has to be open. SetUp launches the game first, and time then moves only through
// the harness calls Step and Wait.
class YarnbowlWidgets : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        Launch();
    }
    static engine::GameObject* NewObject(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        return go;
    }
    static engine::Transform* Point(const std::string& name, engine::Vector3 at) {
        engine::GameObject* go = NewObject(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // An effect with a particle template kept hidden below it.
    UI_Yarnbowl_Effect& NewEffect() {
        // The home point and the bowl lie one unit apart on x, so the emitter's x reads directly
        // as the share of the flight already done. The template is switched off and is not in the
        // effect's list, so Live does not count it.
        engine::GameObject* go = NewObject("Effect");
        engine::GameObject* base = NewObject("Particle", go);
        base->AddComponent<UI_Yarnbowl_EffectObject>()->m_isBase = true;
        base->SetActive(false);
        auto* effect = go->AddComponent<UI_Yarnbowl_Effect>();
        effect->m_effObject = base;
        effect->m_pos = Point("Home", {0, 0, 0});
        effect->m_movePos = Point("Emitter", {0, 0, 0});
        effect->m_target = Point("Bowl", {1, 0, 0});
        return *effect;
    }
    static int Live(const UI_Yarnbowl_Effect& effect) {
        int live = 0;
        // A handle to a destroyed particle yields null, and one whose destruction is still pending
        // stays reachable until the frame ends. Both are left out, so the size of the list alone
        // would not do as a count.
        for (const auto& h : effect.m_effObjectList) live += h.get() && !h.get()->destroyPending();
        return live;
    }
    static void SetTimeScale(float scale) { TimeManager::instance()->SetTIME_SCALE(scale); }
};

TEST_F(YarnbowlWidgets, GaugeShowsThePendingPointsInItsColour) {
    engine::GameObject* go = NewObject("Gauge");
    auto* gauge = go->AddComponent<UI_Yarnbowl_Gauge>();
    auto* label = NewObject("Text", go)->AddComponent<engine::Text>();
    auto* future = NewObject("Future", go)->AddComponent<engine::Slider>();
    gauge->m_gaugeText = label;
    gauge->m_futureGauge = future;
    gauge->m_colorHEX = "ff8a3d";

    gauge->Init_Gauge(400, 1000);
    EXPECT_EQ(label->text(), "400/1000");
    // The calls pass each step together with the running total: 100 makes 100, then 50 more makes
    // 150. The text keeps the base value 400 and shows the pending part apart, while the slider
    // stands at 400 + 150 = 550.
    gauge->Change_Gauge(100, 100);
    gauge->Change_Gauge(50, 150);
    EXPECT_EQ(label->text(), "400<color=#ff8a3d>(+150)</color>/1000");
    EXPECT_FLOAT_EQ(future->value(), 550.0f);
    EXPECT_FLOAT_EQ(future->maxValue(), 1000.0f);
    gauge->Change_Gauge(-150, 0);
    EXPECT_EQ(label->text(), "400/1000");
    // Points past the end are shown as they are, not as the slider's end.
    gauge->Set_Gauge(1040);
    EXPECT_EQ(label->text(), "1040/1000");
}

TEST_F(YarnbowlWidgets, SpawnOffsetsArePushedOutOfTheCentre) {
    struct Case {
        float drawn, min, want;
    };
    // A draw nearer to the centre than `min` is moved outward by `min` on its own side: 0.1
    // becomes 0.1 + 0.3 = 0.4 and -0.1 becomes -0.4. Zero goes to the positive side. Draws at or
    // beyond the limit, such as -0.3 and 0.5, stay as they are.
    for (const Case& c : std::vector<Case>{
             {0.1f, 0.3f, 0.4f}, {-0.1f, 0.3f, -0.4f}, {0.0f, 0.3f, 0.3f}, {0.5f, 0.3f, 0.5f}, {-0.3f, 0.3f, -0.3f}})
        EXPECT_FLOAT_EQ(UI_Yarnbowl_Effect::PushOffset(c.drawn, c.min), c.want) << c.drawn;

    UI_Yarnbowl_Effect& effect = NewEffect();
    effect.m_max = 0.6f;
    effect.m_min = 0.3f;
    // x drawn as 0.1, y as -0.1 (draws map [0, 1] onto [-0.6, 0.6]).
    engine::Random::Script({0.7 / 1.2, 0.5 / 1.2});
    // The draws 0.1 and -0.1 are pushed out to 0.4 and -0.4 and then scaled by 1.8 to 0.72 either
    // way, which puts the particle near (2.72, 2.28).
    effect.Spawn_Effect({2, 3, 0}, 1.8f, true);
    ASSERT_EQ(effect.m_effObjectList.size(), 1u);
    const engine::Vector3 at = effect.m_effObjectList[0].get()->transform()->position();
    EXPECT_NEAR(at.x, 2 + 0.4f * 1.8f, 1e-4);
    EXPECT_NEAR(at.y, 3 - 0.4f * 1.8f, 1e-4);
}

TEST_F(YarnbowlWidgets, EmitterFliesToTheBowlAndComesHomeIdle) {
    UI_Yarnbowl_Effect& effect = NewEffect();
    // The emitter advances 0.1 per frame here, so five steps bring it halfway and ten bring it to
    // the bowl, from where it is put back home at once.
    effect.m_speed = 0.1f;
    effect.m_time = 0.05f;
    effect.Start_GoEffect();
    ASSERT_TRUE(effect.IsFlying());
    H().Step(5);
    EXPECT_NEAR(effect.m_movePos.get()->position().x, 0.5f, 1e-4);
    EXPECT_GT(Live(effect), 0);
    H().Step(5);
    EXPECT_TRUE(effect.IsIdle());
    EXPECT_FALSE(effect.IsFlying());
    EXPECT_NEAR(effect.m_movePos.get()->position().x, 0.0f, 1e-4);
}

TEST_F(YarnbowlWidgets, ParticlesComeAndGoOnTheGamesTime) {
    UI_Yarnbowl_Effect& effect = NewEffect();
    effect.m_time = 0.2f;  // waiting particles every 0.7 s
    SetTimeScale(0.0f);
    effect.Start_RemainEffect();
    // Two seconds would be enough for two particles at the normal scale, so a count of zero shows
    // that the wait follows the game's time.
    H().Wait(2.0);
    EXPECT_EQ(Live(effect), 0) << "paused, the bowl waits";

    SetTimeScale(1.0f);
    // 0.8 s covers the first interval of 0.7 s but not the second at 1.4 s, so exactly one
    // particle is out.
    H().Wait(0.8);
    ASSERT_EQ(Live(effect), 1);
    effect.End_RemainEffect();
    // The particle appeared about 0.7 s into the run. After this wait, at 3.8 s, it is some 3.1 s
    // old and still alive; after the next one, at 5.3 s, it is past its 4 s.
    H().Wait(3.0);
    EXPECT_EQ(Live(effect), 1) << "an idle effect lets its particles live on";
    H().Wait(1.5);
    EXPECT_EQ(Live(effect), 0) << "a particle lives 4 s";

    effect.Start_RemainEffect();
    H().Wait(0.8);
    EXPECT_EQ(Live(effect), 1);
    effect.End_RemainEffect();
    effect.Start_RemainEffect();
    // One frame is too short for a new particle to appear, so zero here means that the old one was
    // cleared.
    H().Step();
    EXPECT_EQ(Live(effect), 0) << "waking an idle effect clears its old particles";
}

TEST_F(YarnbowlWidgets, RewardFlightHandsTheRewardOverOnce) {
    engine::GameObject* go = NewObject("Getting");
    auto* flight = go->AddComponent<UI_Yarnbowl_GettingEffect>();
    flight->m_terms = 1.0f;
    std::vector<int> rewards;
    auto take = [&](int reward) { rewards.push_back(reward); };

    std::vector<int> slots = {3, 5, 7};
    // The slot given second is taken out of the caller's list, and the two left over are the stops
    // on the way. The reward is handed over later than 1.5 s and no later than 2.5 s after the
    // start.
    flight->Start_Effect(slots, 5, 42, take);
    EXPECT_EQ(slots, (std::vector<int>{3, 7}));
    H().Wait(1.5);
    EXPECT_TRUE(rewards.empty()) << "two stops, then the full term";
    H().Wait(1.0);
    EXPECT_EQ(rewards, (std::vector<int>{42}));
    EXPECT_FALSE(go->activeSelf());

    // A tap ends it at once, and the timer hands nothing over after.
    slots = {1, 2};
    flight->Start_Effect(slots, 9, 7, take);
    H().Step();
    // The tap hands over 7 straight away. The long wait and the second tap then show that neither
    // the timer nor another tap can give it again.
    flight->OnClick_Effect();
    H().Wait(3.0);
    flight->OnClick_Effect();
    EXPECT_EQ(rewards, (std::vector<int>{42, 7}));
}

TEST_F(YarnbowlWidgets, BasketTakesNoMorePiecesThanAreOwned) {
    ItemManager& items = *ItemManager::instance();
    ItemManager::ItemInfoPtr thread = items.Get_ItemInfo(std::string("spethread_18"));
    ASSERT_TRUE(thread);
    const int code = thread->m_iItemCode;
    // Adds the difference to 2, which may be negative, so the test does not depend on how many
    // pieces the save starts with.
    items.Add_Item(code, 2 - thread->m_iItemCount);
    ASSERT_EQ(thread->m_iItemCount, 2);

    engine::GameObject* go = NewObject("Basket");
    engine::GameObject* button = NewObject("Fill", go);
    auto* basket = go->AddComponent<UI_Yarnbowl_Scroll>();
    basket->m_root = go;
    basket->m_button = button;
    basket->m_yarnbowlItem = engine::Resources::LoadTemplate("YarnbowlItem");
    // The basket starts hidden because the first successful Add_Item has to show it.
    go->SetActive(false);

    EXPECT_TRUE(basket->Add_Item(code, 30));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(basket->Add_Item(code, 30));
    // Two pieces are owned and both are in the basket, so the third is refused with a toast.
    EXPECT_FALSE(basket->Add_Item(code, 30));
    EXPECT_NE(TextAt(std::string(ui_test::kToast) + "/Text").find(thread->m_strKorName), std::string::npos)
        << "the refusal names the item";
    EXPECT_EQ(basket->InputItems(), (std::vector<std::pair<int, int>>{{code, 2}}));
    engine::GameObject* cell = H().Find("Basket/Basket_" + std::to_string(code));
    ASSERT_NE(cell, nullptr);
    // The cell keeps the points of one piece. Two pieces of 30 still read 30, and the number of
    // pieces is counted apart.
    EXPECT_EQ(cell->GetComponent<Item_UI_Yarnbowl>()->m_amount, 30);

    // The owned pieces are gone now, yet the basket keeps its two entries, so taking one out below
    // leaves one.
    items.Remove_Item(code, 2);
    EXPECT_FALSE(basket->Add_Item(code + 100000, 30)) << "an item the table lacks";

    basket->Remove_Item(code);
    EXPECT_EQ(basket->Count_InScroll(code), 1);
    EXPECT_TRUE(go->activeSelf());
    basket->Remove_Item(code);
    // One removal more than there are pieces must do no harm.
    basket->Remove_Item(code);
    EXPECT_TRUE(basket->InputItems().empty());
    EXPECT_FALSE(go->activeSelf());
    // Destruction waits for the end of the frame, so the cell can be looked up as missing only
    // after a step.
    H().Step();
    EXPECT_EQ(H().Find("Basket/Basket_" + std::to_string(code)), nullptr);
}

}  // namespace
