// The accessory shop: the draw's grades, fallback, dates and strip on their
// own, then the shop in scene "Main" as a player uses it — paying, refusals,
// the rate page and the back key — over the shipped table or a tab's rows
// replaced by a test's.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

#include "engine/math/random.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/online/season_pass_manager.h"
#include "game/shop/store_manager.h"
#include "game/shop/ui_doll_acc_shop.h"
#include "game/ui/popups/random_scroll_effect.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using namespace DollDecoDraw;

// Exercises the accessory draw at two levels: its rule functions against tables of cases, and the
// whole page through taps on scene paths. Each scene test starts from a fresh save and a launched
// scene, sets up money, and opens the page before it reads a tab or the page's texts. The outcome
// of a draw is steered by scripted random values, which are shared state and therefore cleared in
// TearDown. Sell swaps a tab's rows in memory, so a test can leave chosen grades empty and work
// out the prize or the percentages by hand.
constexpr const char* kShop = "Canvas/UI_DollAccShop";
constexpr const char* kRoulette = "Canvas/PopupManager/Roulette";

// The array is value-initialised, so a grade that is not listed stays false: Only({S, D}) leaves
// A, B, C and E empty. The enum value serves as the index, so a grade's value has to be below the
// array's size.
Offered Only(std::initializer_list<RATE> rates) {
    Offered offered{};
    for (RATE r : rates) offered[static_cast<size_t>(r)] = true;
    return offered;
}

// ---- the rules ----------------------------------------------------------------------------

TEST(DollDecoRules, RollsFallIntoTheDrawsGrades) {
    // The pairs sit on both edges of each span, so moving a limit by one breaks a case. The spans
    // hold 81, 150, 170, 200, 200 and 199 rolls from S to E, 1000 in all. A roll outside 0 to 999
    // is held to the end grades: -5 counts as S and 1000 as E.
    const std::pair<int, RATE> cases[] = {{0, RATE::S},   {80, RATE::S},  {81, RATE::A},  {230, RATE::A},
                                          {231, RATE::B}, {400, RATE::B}, {401, RATE::C}, {600, RATE::C},
                                          {601, RATE::D}, {800, RATE::D}, {801, RATE::E}, {999, RATE::E},
                                          {-5, RATE::S},  {1000, RATE::E}};
    for (const auto& [roll, rate] : cases) EXPECT_EQ(RateOfRoll(roll), rate) << roll;
}

TEST(DollDecoRules, AnEmptyGradeGivesItsTurnToTheNearestBetterOne) {
    struct Case {
        RATE drawn;
        Offered offered;
        std::optional<RATE> turn;
    };
    // Better grades are searched first, however far away they are: with only S and D on offer, a
    // drawn C passes the empty B and A and ends at S, although D is its direct neighbour. With no
    // grade on offer there is no turn at all, which callers get as nullopt.
    const Case cases[] = {
        {RATE::C, Only({RATE::S, RATE::A, RATE::B, RATE::D, RATE::E}), RATE::B},
        {RATE::C, Only({RATE::S, RATE::D}), RATE::S},
        {RATE::E, Only({RATE::E}), RATE::E},
        // Nothing better: the nearest worse grade rather than no prize.
        {RATE::S, Only({RATE::C, RATE::E}), RATE::C},
        {RATE::B, Offered{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnOf(c.drawn, c.offered), c.turn) << RateName(c.drawn);
}

TEST(DollDecoRules, SharesFollowTheDrawIncludingItsFallback) {
    struct Case {
        const char* what;
        Offered offered;
        // Rolls out of 1000 that end at each grade, in the order S to E.
        std::array<int, kRates> shares;
    };
    // An empty grade's rolls move as a whole to the grade TurnOf names. Without C its 200 rolls
    // join B's 170 and make 370; without S its 81 go down to A and make 231. With only S and E, S
    // collects 81 + 150 + 170 + 200 + 200 = 801 while E keeps its own 199. Each row adds up to
    // 1000 except the one with nothing on offer.
    const Case cases[] = {
        {"every grade", Only({RATE::S, RATE::A, RATE::B, RATE::C, RATE::D, RATE::E}), {81, 150, 170, 200, 200, 199}},
        {"no C", Only({RATE::S, RATE::A, RATE::B, RATE::D, RATE::E}), {81, 150, 370, 0, 200, 199}},
        {"no S", Only({RATE::A, RATE::B, RATE::C, RATE::D, RATE::E}), {0, 231, 170, 200, 200, 199}},
        {"S and E", Only({RATE::S, RATE::E}), {801, 0, 0, 0, 0, 199}},
        {"nothing", Offered{}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(RateShares(c.offered), c.shares) << c.what;
}

TEST(DollDecoRules, NotesOfferByDayWindowAndSeason) {
    struct Case {
        const char* note;
        int today;
        const char* season;
        bool offered;
    };
    // An empty note is on offer at any time, and a season code depends on the running season
    // alone, not on the day. Dates in a note have two-digit years while today has four, so 210601
    // is compared as 20210601. A range includes its start day and excludes its end day.
    const Case cases[] = {
        {"", 20210101, "", true},
        {"SP_2112", 20210101, "SP_2112", true},
        {"SP_2112", 20211215, "SP_2201", false},  // another season's code never
        {"SP_2112", 20211215, "", false},
        {"210601", 20210531, "", false},
        {"210601", 20210601, "", true},  // from the start day on
        {"210601", 20300101, "", true},
        {"211201/220101", 20211130, "", false},
        {"211201/220101", 20211201, "", true},
        {"211201/220101", 20211231, "", true},
        {"211201/220101", 20220101, "", false},  // not on the end day
        {"2106", 20300101, "", false},           // malformed: never
        {"21060x", 20300101, "", false},
        {"210601/", 20300101, "", false},
        {"200101/210101/220101", 20200601, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOnOffer(c.note, c.today, c.season), c.offered) << c.note << " " << c.today;
    // Readable means well formed, whatever the day or season: the function gets neither, so a row
    // that is merely off today can be told from one whose note makes no sense.
    EXPECT_TRUE(IsReadableNote("211201/220101"));
    EXPECT_TRUE(IsReadableNote("SP_2104"));
    EXPECT_FALSE(IsReadableNote("2106"));
}

TEST(DollDecoRules, TheStripHoldsThePrizeAtTwentyAndRepeatsAShortTab) {
    // Thirty codes, 6101 to 6130, are enough to fill the 22 places beside the prize without a
    // repeat.
    std::vector<int> many(30);
    std::iota(many.begin(), many.end(), 6101);
    const std::vector<int> few = {6127, 6128, 6129, 6130, 6131, 6132};
    for (uint64_t seed : {1u, 2u, 3u}) {
        // Seeding makes each pass repeatable, and three seeds keep the checks from resting on one
        // lucky order.
        engine::Random::Seed(seed);
        const std::vector<int> strip = RouletteStrip(many, 6105);
        ASSERT_EQ(strip.size(), 23u);
        EXPECT_EQ(strip[20], 6105);
        std::vector<int> others = strip;
        // The prize's own place is taken out first, so the set counts just the 22 fillers.
        others.erase(others.begin() + 20);
        EXPECT_EQ(std::set<int>(others.begin(), others.end()).size(), 22u) << "distinct while there are enough";

        const std::vector<int> short_ = RouletteStrip(few, 6129);
        ASSERT_EQ(short_.size(), 23u);
        EXPECT_EQ(short_[20], 6129);
        // Six codes must fill 23 places, so repeats are needed; comparing the sets shows that each
        // code of the tab appears and no foreign one does.
        EXPECT_EQ(std::set<int>(short_.begin(), short_.end()), std::set<int>(few.begin(), few.end()));
    }
    // A tab without codes gives an empty strip even when a prize is named, so a caller can't rely
    // on index 20 being there.
    EXPECT_TRUE(RouletteStrip({}, 6101).empty());
}

// ---- the shop in the scene ----------------------------------------------------------------

class DollAccShop : public ui_test::MainScene {
protected:
    DollAccShop() { m_season = "none"; }
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    void TearDown() override {
        engine::Random::ClearScript();
        MainScene::TearDown();
    }
    void Open() {
        StoreManager::instance()->Open_DollDecoShop();
        H().Step();
    }
    UI_DollAccShop& Shop() { return *Get<UI_DollAccShop>(kShop); }
    UI_DollAcc_Category& Tab(TYPE type) { return *Shop().Category(type); }
    RandomScrollEffect& Roulette() { return *Get<RandomScrollEffect>(kRoulette); }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static int Count(int code) { return Items().Get_ItemInfo(code)->m_iItemCount; }
    void Select(TYPE type) { ASSERT_TRUE(H().Tap(std::string(kShop) + "/Tab_" + TypeName(type))); }

public:
    // The tab sells these rows (code, grade, note) instead of the table's.
    void Sell(TYPE type, const std::vector<std::tuple<int, const char*, const char*>>& rows) {
        // This method is public because the refusal cases call it through a DollAccShop reference
        // from inside a derived test class, where protected access would not compile.
        UI_DollAcc_Category& tab = Tab(type);
        // The rows by code and the list of codes are emptied and refilled together; changing one
        // alone would leave the tab with codes that have no row, or rows that are not listed. Give
        // each code once, as the list would take a repeat a second time.
        tab.m_typeDollDecoDict = {};
        tab.m_codeList.clear();
        for (const auto& [code, rate, note] : rows) {
            auto row = std::make_shared<RandomDolldecoData>();
            row->Itemcode(std::to_string(code));
            row->Rate(std::string(rate));
            row->Note(std::string(note));
            tab.m_typeDollDecoDict.TryAdd(code, row);
            tab.m_codeList.push_back(code);
        }
    }

protected:
    std::vector<std::string> RateLines() {
        std::vector<std::string> lines;
        // Entries that hold no object are skipped, so the result has the existing lines in their
        // list order.
        for (const auto& line : Get<UI_DollAccShop_Percent>(std::string(kShop) + "/PercentPage")->m_textObjectList)
            if (line) lines.push_back(line->GetComponent<engine::Text>()->text());
        return lines;
    }
    std::string Name(int code) { return Items().Get_ItemInfo(code)->m_strKorName; }
};

TEST_F(DollAccShop, TabsShowTheirPricesAndTheButtonTellsWhetherTheyAreAffordable) {
    // Dollars are counted in hundredths, so 15000 is exactly the 150.00 of the first tab: having
    // just enough must count as affordable. The 10 hearts likewise just meet the head tab's price
    // and fall short of the 20 for etc.
    Items().SetDollar(15000);
    Items().SetHeart(10);
    Open();
    ASSERT_TRUE(Active(kShop));
    EXPECT_EQ(TextAt(std::string(kShop) + "/Title"), Popups()->GetOutputContext("system_0365"));
    const std::string buy = std::string(kShop) + "/Buy";
    struct Case {
        TYPE type;
        const char* cost;
        bool affordable;
    };
    const Case cases[] = {{TYPE::all, "150.00", true}, {TYPE::head, "10", true}, {TYPE::etc, "20", false}};
    for (const Case& c : cases) {
        Select(c.type);
        EXPECT_EQ(Shop().m_type, c.type);
        EXPECT_EQ(TextAt(std::string(kShop) + "/Price/Cost"), c.cost);
        EXPECT_EQ(TextAt(buy + "/Label"), Popups()->GetOutputContext("toast_0053"));
        EXPECT_EQ(Active(std::string(kShop) + "/Tab_" + TypeName(c.type) + "/Select"), true);
        // Green when affordable, the grey look when short; tappable either way.
        EXPECT_EQ(Get<engine::Image>(buy + "/Face")->color() == Constant::g_colGreen, c.affordable);
    }
    // One step left of etc is body. On the first tab the same button still takes the tap but
    // changes nothing, so the choice does not wrap round to the last tab.
    Select(TYPE::etc);
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Left"));
    EXPECT_EQ(Shop().m_type, TYPE::body);
    Select(TYPE::all);
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Left"));
    EXPECT_EQ(Shop().m_type, TYPE::all) << "kept within the tabs";
}

TEST_F(DollAccShop, APaidDrawGrantsOnceAndTheRouletteOnlyShowsIt) {
    Items().SetDollar(20000);
    Open();
    Select(TYPE::all);
    // Roll 0.05 of 1000 = 50: grade S; then the first S item on offer.
    engine::Random::Script({0.05, 0.0});
    const int before = Count(6107);
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Buy"));
    EXPECT_EQ(Shop().LastPrize(), 6107);
    // 20000 less the price of 15000 leaves 5000, already taken while the roulette has yet to spin.
    EXPECT_EQ(Items().Dollar(), 5000);
    EXPECT_EQ(Count(6107), before + 1) << "granted at the tap, before the roulette stops";
    ASSERT_TRUE(Active(kRoulette));
    EXPECT_EQ(Roulette().RewardCode(), 6107);
    EXPECT_TRUE(Roulette().m_isDisplayOnly);
    // The spin ends by itself within 600 steps. The count is read again afterwards because a
    // roulette that also granted its prize would hand it out twice.
    EXPECT_TRUE(H().StepUntil([&] { return !Roulette().IsSpinning(); }, 600));
    EXPECT_EQ(Count(6107), before + 1) << "the stop grants nothing more";
    EXPECT_TRUE(Active("Canvas/PopupManager/PopupNotice"));
    // The prize's thumbnail flies to the editor's button.
    const std::shared_ptr<engine::Sprite> flying = Get<engine::Image>(std::string(kShop) + "/RewardEffect")->sprite();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->name.starts_with("thumbnail_dolldeco_head_a_3")) << flying->name;
}

TEST_F(DollAccShop, ADrawnGradeWithoutItemsFallsToTheNearestBetterOne) {
    Items().SetHeart(100);
    Open();
    Select(TYPE::head);
    // B, C and D are left empty, so a drawn C passes B and stops at A, which holds 6105. The item
    // of grade E is not considered as long as a better grade has something.
    Sell(TYPE::head, {{6107, "S", ""}, {6105, "A", ""}, {6103, "E", ""}});
    engine::Random::Script({0.5, 0.0});  // 500: grade C
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Buy"));
    EXPECT_EQ(Shop().LastPrize(), 6105);
    // 100 hearts less the head tab's price of 10: falling back to another grade does not change
    // what is paid.
    EXPECT_EQ(Items().Heart(), 90);
}

TEST_F(DollAccShop, RefusalsPayNothing) {
    struct Case {
        const char* what;
        std::function<void(DollAccShop&)> arrange;
        const char* shown;  // the popup that explains
    };
    const Case cases[] = {
        {"too few dollars", [](DollAccShop&) { Items().SetDollar(14999); }, ui_test::kSimple},
        // Every row of another season, not yet begun or of no grade: a paid draw could never end.
        {"nothing on offer",
         [](DollAccShop& t) {
             // There is money for several draws, so only the empty offer can be the reason for the
             // refusal.
             Items().SetDollar(90000);
             t.Sell(TYPE::all, {{6107, "S", "SP_1901"}, {6105, "A", "991231"}, {6103, "Z", ""}});
         },
         ui_test::kToast},
    };
    for (const Case& c : cases) {
        Open();
        Select(TYPE::all);
        c.arrange(*this);
        // Read after arrange, which sets the balance itself; a value taken earlier would not match
        // even when nothing is paid.
        const int dollars = Items().Dollar();
        ASSERT_TRUE(H().Tap(std::string(kShop) + "/Buy")) << c.what;
        EXPECT_EQ(Items().Dollar(), dollars) << c.what;
        EXPECT_EQ(Shop().LastPrize(), 0) << c.what;
        EXPECT_FALSE(Active(kRoulette)) << c.what;
        EXPECT_TRUE(Active(c.shown)) << c.what;
        Popups()->OnClick_RightBox();
        H().Step();
    }
    // The toast's text is read once after the loop, so the case that shows it has to stay the last
    // one.
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Popups()->GetOutputContext("toast_0271"));
}

TEST_F(DollAccShop, TooFewDollarsOffersTheCurrencyShop) {
    // 100 is 1.00 in dollars. No tab is chosen here, so the price is that of the tab the shop
    // opens on.
    Items().SetDollar(100);
    Open();
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Buy"));
    EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), Popups()->GetOutputContext("simplepopup96_title"));
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
    H().Step();
    EXPECT_TRUE(Active("Canvas/Shop/Orderlist"));
}

TEST_F(DollAccShop, TheRatePageShowsTheDrawsRealShares) {
    Open();
    Select(TYPE::body);
    // A and C..E empty: A's rolls go to S, C's to E's to B.
    Sell(TYPE::body, {{6116, "S", ""}, {6118, "S", ""}, {6115, "B", ""}, {6120, "B", "SP_1901"}});
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Percent"));
    ASSERT_TRUE(Active(std::string(kShop) + "/PercentPage"));
    EXPECT_EQ(TextAt(std::string(kShop) + "/PercentPage/Panel/Context"), Popups()->GetOutputContext("system_0367"));
    const std::vector<std::string> expected = {Name(6116) + " : 11.55%", Name(6118) + " : 11.55%",
                                               Name(6115) + " : 76.9%"};
    EXPECT_EQ(RateLines(), expected);

    // Shown again for the table's own tab: the old lines are gone.
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/PercentPage"));
    Select(TYPE::etc);
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Percent"));
    EXPECT_EQ(RateLines().size(), 6u);
    // Six lines for six offered grades mean one item each, so the S item keeps all 81 rolls of its
    // grade, 8.1%.
    EXPECT_EQ(RateLines().front(), Name(6129) + " : 8.1%");
}

TEST_F(DollAccShop, TheBackKeyClosesTheTopmostPageFirst) {
    Open();
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Info"));
    ASSERT_TRUE(Active(std::string(kShop) + "/Howto"));
    // One press closes one layer: the help page goes while the shop under it stays, and only a
    // press with no page open closes the shop.
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(std::string(kShop) + "/Howto"));
    EXPECT_TRUE(Active(kShop));
    ASSERT_TRUE(H().Tap(std::string(kShop) + "/Percent"));
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(std::string(kShop) + "/PercentPage"));
    EXPECT_TRUE(Active(kShop));
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(kShop));
}

TEST_F(DollAccShop, TheRunningSeasonsRowsAreOffered) {
    Open();
    const std::vector<int> without = Tab(TYPE::all).Get_OfferedCodes();
    // The season is changed while the shop is open, and the second call already sees it: the offer
    // is worked out at each call, not kept from the opening.
    SeasonPassManager::instance()->m_currentSeasonCode = "SP_2112";
    const std::vector<int> with = Tab(TYPE::all).Get_OfferedCodes();
    EXPECT_EQ(with.size(), without.size() + 1);
    EXPECT_EQ(std::count(with.begin(), with.end(), 6129), 1);
}

// Every tab of the shipped table draws every grade, and each prize is an
// accessory with its thumbnail.
TEST_F(DollAccShop, EveryShippedTabCanDrawEachGrade) {
    Open();
    // The tabs are listed by hand, so a new tab is checked only once it is added here.
    for (TYPE type : {TYPE::all, TYPE::head, TYPE::body, TYPE::etc}) {
        UI_DollAcc_Category& tab = Tab(type);
        EXPECT_EQ(tab.Get_OfferedRates(), Only({RATE::S, RATE::A, RATE::B, RATE::C, RATE::D, RATE::E}))
            << TypeName(type);
        for (int code : tab.Get_OfferedCodes()) {
            ItemManager::ItemInfoPtr item = Items().Get_ItemInfo(code);
            // An ASSERT, because the item is dereferenced right after it.
            ASSERT_NE(item, nullptr) << code;
            EXPECT_NE(item->m_strCategory.find("dolldeco"), std::string::npos) << code;
            // Starts as false, so a lookup that leaves the flag alone counts as a missing
            // thumbnail.
            bool found = false;
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Doll,
                                                    "thumbnail_" + item->m_strMainSpriteName, &found);
            EXPECT_TRUE(found) << item->m_strMainSpriteName;
        }
    }
}

}  // namespace
