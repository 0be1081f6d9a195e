// Soul ghosts: the draw and its profile gate at arrival, catching each type by
// tapping it, what a catch gives and reports, the catch counter's
// achievements, and the ghost kept over a seat restored within the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/world/world_physics.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/ghost.h"
#include "game/hall/serving_services.h"
#include "game/items/item_manager.h"
#include "game/online/server_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using Type = Ghost::TYPE;
// Puts a soul over seat 0 and follows it from the draw to the catch and its rewards. Taps take hit
// points from the ghost, and the release after the last hit makes the catch, which reaches the
// item count, the buff gauge, the save, the notice card and the bound serving services. The
// services are replaced by a recorder for the length of a test, so reports can be read back. The
// draw, the catch counter and the seat's save and load are also called directly, with scripted
// random values or prepared saves.
constexpr const char* kCard = "Canvas/PopupManager/PopupNotice";
constexpr const char* kSoul0 = "AreaManager/Hall_First/Hall/Customers/Seat0/Ool/Soul0";

class RecordedReports : public ServingServices {
public:
    void Increase_RequireCount_Daily(Daily type, const std::string& name, int count) override {
        // Each report becomes one string, so a single comparison covers all three arguments: type
        // 7, "Soul_Gloomy" and 1 give "7 Soul_Gloomy 1".
        daily.push_back(std::to_string(static_cast<int>(type)) + " " + name + " " + std::to_string(count));
    }
    void Count_CatchOol() override { ++packages; }
    std::vector<std::string> daily;
    int packages = 0;
};

class SoulScene : public hall_test::HallScene {
protected:
    void SetUp() override {
        HallScene::SetUp();
        // Bind hands back the earlier binding, which TearDown needs in order to restore it.
        m_previous = Provided<ServingServices>::Bind(&m_reports);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the earlier services must
        // be bound again before that.
        Provided<ServingServices>::Bind(m_previous);
        // Scripted draws left over would otherwise feed the next test.
        engine::Random::ClearScript();
        HallScene::TearDown();
    }
    // Seat 0 waits with a soul of that type above the head.
    Ghost* Haunted(Type type) {
        Occupy(0);
        // EXPECT is used because ASSERT cannot return from a function with a result. Callers check
        // the returned pointer themselves.
        EXPECT_TRUE(Seat(0)->Place_Soul(static_cast<int>(type)));
        return Get<Ghost>(kSoul0);
    }
    static int Owned(const char* name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCount; }
    std::string Playing(Ghost* ghost) { return ghost->m_spine->state().GetCurrentAnimationName(0); }

    RecordedReports m_reports;
    ServingServices* m_previous = nullptr;
};

TEST_F(SoulScene, EachTypeIsCaughtOnItsLastTap) {
    LaunchSettled();
    struct Case {
        Type type;
        // A tap takes 10 hit points, so Nightmare's 100 last 10 taps and Downy's 200 last 20.
        int taps;
        const char* item;
        const char* hit;
        const char* idle;
        const char* caught;
    } cases[] = {{Type::Nightmare, 10, "Soul_Nightmare", "Nightmare_hit", "Nightmare_Idle", "Nightmare_catch"},
                 {Type::Saddy, 15, "Soul_Saddy", "Saddy_hit", "Saddy_Idle", "Saddy_catch"},
                 {Type::Downy, 20, "Soul_Downy", "Downy_hit", "Downy_Idle", "Downy_catch"}};
    int catches = 0;
    for (const Case& c : cases) {
        Ghost* ghost = Haunted(c.type);
        ASSERT_TRUE(ghost);
        // Item count and gauge are read anew for each row, and the checks below compare against
        // these values, not against fixed totals.
        const int owned = Owned(c.item);
        const int gauge = Hall()->BuffGauge();
        // One tap fewer than needed, so that the last one can be split into press and release
        // below.
        for (int i = 1; i < c.taps; ++i) ASSERT_TRUE(H().Tap(kSoul0)) << c.item << " tap " << i;
        EXPECT_EQ(Playing(ghost), c.idle) << "a release with hit points left goes back to idle";
        EXPECT_TRUE(Seat(0)->IsOol());

        ASSERT_TRUE(H().Press(kSoul0));
        EXPECT_EQ(ghost->HP(), 0);
        EXPECT_EQ(Playing(ghost), c.hit) << "the last press still flinches";
        EXPECT_TRUE(Seat(0)->IsOol()) << "the catch waits for the release";
        H().Release();
        H().Step();
        ++catches;

        EXPECT_FALSE(Seat(0)->IsOol()) << c.item;
        EXPECT_EQ(Playing(ghost), c.caught);
        EXPECT_EQ(Owned(c.item), owned + 1);
        EXPECT_EQ(Hall()->BuffGauge(), gauge + 20);
        // The counter runs on across the rows: the three types leave "1", "2" and "3".
        EXPECT_EQ(Saved(Ghost::kCountKey), std::to_string(catches));
        EXPECT_EQ(m_reports.packages, catches);
        // The daily report carries the same name for all three types, unlike the item that is
        // given.
        EXPECT_EQ(m_reports.daily.back(), "7 Soul_Gloomy 1");
        EXPECT_EQ(TextAt(std::string(kCard) + "/Title"),
                  ItemManager::instance()->Get_ItemInfo(c.item)->m_strKorName + " caught!");
        EXPECT_FALSE(ghost->Catchable());
        // A caught soul takes no more taps.
        H().Tap(kSoul0);
        EXPECT_EQ(ghost->HP(), 0);
        EXPECT_EQ(Owned(c.item), owned + 1);
        // The card has to go before the next row, since a popup over the hall keeps taps from the
        // soul. Vacate then frees the seat for the next Haunted.
        Popups()->OnClick_RightBox();
        Vacate(0);
    }
}

TEST_F(SoulScene, TapsOnAPopupOverTheHallMissTheSoul) {
    LaunchSettled();
    Ghost* ghost = Haunted(Type::Nightmare);
    ASSERT_TRUE(ghost);
    ASSERT_TRUE(
        Popups()->Initiate_SimplePopup("simplepopup36", nullptr, nullptr, ResourceManager::ATLAS::Icon, "", 0, ""));
    H().Step();
    // Ten taps would be just enough to catch a Nightmare, so full hit points show that none got
    // through.
    for (int i = 0; i < 10; ++i) H().Tap(kSoul0);
    EXPECT_EQ(ghost->HP(), 100);
    EXPECT_TRUE(Seat(0)->IsOol());
    Popups()->OnClick_RightBox();
    H().Step();
    // The same tap with the popup closed takes 10, which shows that the popup was what held the
    // others back.
    H().Tap(kSoul0);
    EXPECT_EQ(ghost->HP(), 90);
}

TEST_F(SoulScene, OnlyKindsWithAProfileBringASoul) {
    LaunchSettled();
    struct Case {
        int kind;  // ResourceManager::Customer
        // For kind 5 the limit lies between 0.07 and 0.08. Kinds 0 and 12 bring no soul even at
        // 0.0, the lowest draw.
        double draw;
        bool soul;
    } cases[] = {{5, 0.0, true}, {5, 0.07, true}, {5, 0.08, false}, {0, 0.0, false}, {12, 0.0, false}};
    for (const Case& c : cases) {
        Occupy(0);
        Hall_Customer* seat = Seat(0);
        // Flag and kind are set by hand, so the outcome depends on Spawn_Soul and the script
        // alone.
        seat->SetIsOol(false);
        seat->m_iCustomerKind = c.kind;
        // The first value is the draw under test. With 0.5 as the second, a soul that appears is a
        // Saddy.
        engine::Random::Script({c.draw, 0.5});
        seat->Spawn_Soul();
        EXPECT_EQ(seat->IsOol(), c.soul) << c.kind << " " << c.draw;
        EXPECT_EQ(Active(kSoul0), c.soul) << c.kind << " " << c.draw;
        if (c.soul) EXPECT_EQ(Get<Ghost>(kSoul0)->Type(), Type::Saddy);
        // A soul still shown from this row would make the next row's Active check true.
        if (engine::GameObject* ool = seat->m_ool.get()) ool->SetActive(false);
        Vacate(0);
    }
}

TEST_F(SoulScene, CatchCountReportsEveryAchievementReachedHighestFirst) {
    using A = Achievement;
    // Counts on both sides of a step matter: 9 still reaches only the first achievement, while 10
    // adds the second and lists it first.
    struct Case {
        int count;
        std::vector<A> reached;
    } cases[] = {{0, {}},
                 {1, {A::CATCH_OOL1}},
                 {9, {A::CATCH_OOL1}},
                 {10, {A::CATCH_OOL2, A::CATCH_OOL1}},
                 {200, {A::CATCH_OOL4, A::CATCH_OOL3, A::CATCH_OOL2, A::CATCH_OOL1}},
                 {5000,
                  {A::CATCH_OOL8, A::CATCH_OOL7, A::CATCH_OOL6, A::CATCH_OOL5, A::CATCH_OOL4, A::CATCH_OOL3,
                   A::CATCH_OOL2, A::CATCH_OOL1}}};
    for (const Case& c : cases) EXPECT_EQ(Ghost::AchievementsAt(c.count), c.reached) << c.count;
    // The numbers are pinned along with the order: 96 to 103 are eight values in a row.
    EXPECT_EQ(static_cast<int>(A::CATCH_OOL1), 96);
    EXPECT_EQ(static_cast<int>(A::CATCH_OOL8), 103);

    LaunchSettled();
    struct Stored {
        const char* before;
        const char* after;
        std::vector<A> reported;
        // Each call adds one catch to the stored count. An empty save counts as 0 without a log
        // line; "many" and "-4" also count as 0 but are logged, so all three end at "1".
        bool logged;
    } stored[] = {{"", "1", {A::CATCH_OOL1}, false},
                  {"9", "10", {A::CATCH_OOL2, A::CATCH_OOL1}, false},
                  {"many", "1", {A::CATCH_OOL1}, true},
                  {"-4", "1", {A::CATCH_OOL1}, true}};
    Ghost* ghost = Haunted(Type::Nightmare);
    ASSERT_TRUE(ghost);
    for (const Stored& s : stored) {
        SaveManager::instance()->Save_GeneralInfo(Ghost::kCountKey, s.before);
        // The reported list keeps growing over the run, so its size beforehand marks where this
        // row's entries begin.
        const size_t reportedBefore = ServerManager::instance()->Reported().size();
        const int logged = LogCount("\"OolCount\" holds");
        ghost->Achivement();
        EXPECT_EQ(Saved(Ghost::kCountKey), s.after) << s.before;
        const auto& all = ServerManager::instance()->Reported();
        EXPECT_EQ(std::vector<A>(all.begin() + static_cast<long>(reportedBefore), all.end()), s.reported) << s.before;
        EXPECT_EQ(LogCount("\"OolCount\" holds") > logged, s.logged) << s.before;
    }
}

TEST_F(SoulScene, RestoredSeatShowsTheSoulWithItsHitPointsUntilCaught) {
    LaunchSettled();
    Ghost* ghost = Haunted(Type::Downy);
    ASSERT_TRUE(ghost);
    // Three taps take Downy from 200 to 170, the value that has to survive the save and load.
    for (int i = 0; i < 3; ++i) H().Tap(kSoul0);
    Hall_Customer* seat = Seat(0);
    seat->Save_Customer();
    seat->m_ool->SetActive(false);  // a story scene borrowed the seat
    seat->Load_Customer();
    EXPECT_TRUE(Active(kSoul0));
    EXPECT_EQ(ghost->HP(), 170);

    while (seat->IsOol() && ghost->HP() > 0) H().Tap(kSoul0);
    // The loop above also stops at zero hit points, so a soul that was emptied but not caught
    // fails here instead of looping on.
    EXPECT_FALSE(seat->IsOol());
    // Saved after the catch, the seat must load without bringing the soul back.
    seat->Save_Customer();
    seat->Load_Customer();
    EXPECT_FALSE(Active("AreaManager/Hall_First/Hall/Customers/Seat0/Ool"));
}

}  // namespace
