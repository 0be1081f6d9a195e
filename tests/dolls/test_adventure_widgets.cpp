// The adventure screen's widgets on their own, in scene "Main" under the
// canvas: the doll slot moving a record off its shelf and back worn, the
// capybara slot read from "Capybara" and tapped, the tabs' new marks on
// engine time and the reward previews' four looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/database_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/dolls/adventure_widgets.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/save_manager.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using STATE = AdventureCapybaraSlot::STATE;

// Fixture for widgets that are spawned one at a time rather than reached through the adventure
// screen. Its tests write records and general values through the save manager, call the widget or
// tap it, then read back three things: the save, the widget's own fields and which child objects
// are active.
class AdventureWidgets : public ui_test::MainScene {
protected:
    // The save is replaced before Launch, so the game starts on it and no doll or adventure from
    // another test is found under the keys used here.
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }

    // A shipped template under the canvas as "Canvas/<name>".
    engine::GameObject* Spawn(const char* templateName, const std::string& name, bool active = true) {
        // The object is renamed because the tests address its children by path, such as
        // "Canvas/Slot/Doll". The closing step gives the new components a frame before the caller
        // uses them. With `active` false the object stays a dormant source for copies, as the tab
        // row needs.
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::LoadTemplate(templateName), H().Find("Canvas")->transform());
        go->SetName(name);
        go->SetActive(active);
        H().Step();
        return go;
    }
    static SaveManager& Save() { return *SaveManager::instance(); }
    // Saves a complete, unlocked doll: five papers of set 1, each paired with the same thread, so
    // `papers` and `threads` have equal length and order. Only the key and hp vary between tests.
    static void SaveDoll(const std::string& key, int hp) {
        std::vector<int> papers, threads;
        for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
            papers.push_back(shelf_paths::Code(std::string("paper_") + part + "_1"));
            threads.push_back(shelf_paths::Code("thread_27"));
        }
        ASSERT_TRUE(Save().Save_DollInfo(key, "Biscuit", papers, threads, hp, false));
    }
    // An end time `seconds` from now; a negative value gives one already past.
    static std::string Stamp(float seconds) { return TimeManager::instance()->Calculate_DestTime(seconds); }
    static std::string SpriteOf(engine::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "<none>";
    }
};

// ---- doll slot ---------------------------------------------------------------------------

TEST_F(AdventureWidgets, ADollGoesUnderItsAwayKeyAndComesBackWornByTheCost) {
    // `back` is hp minus cost, held at 0, and `repair` is true exactly when that result is 0. So
    // 10 - 30 gives 0 and 30 - 30 gives 0, both asking for repair, while 55 - 30 leaves 25 and
    // does not.
    struct Case {
        int hp, cost, back;
        bool repair;
    };
    for (const Case& c :
         {Case{10, 30, 0, true}, Case{60, 30, 30, false}, Case{30, 30, 0, true}, Case{55, 30, 25, false}}) {
        SCOPED_TRACE(std::to_string(c.hp) + " hp, cost " + std::to_string(c.cost));
        SaveDoll("11", c.hp);
        auto& slot = *Spawn("AdventureDollSlot", "Slot")->GetComponent<Adventure_DollSlot>();
        // The key is set directly, without Init, because moving a record depends on the key the
        // slot holds and not on what it draws.
        slot.m_code = "11";
        ASSERT_TRUE(slot.Remove_Doll("Adventure_Brave_1"));

        // The shelf key keeps the name but no parts: it counts as free.
        const auto left = Save().Get_SaveDollInfo("11");
        ASSERT_TRUE(left);
        EXPECT_EQ(left->m_strDollName, "Biscuit");
        EXPECT_TRUE(UI_DollMake::IsEmpty(left));
        // An emptied record has -1 hp, which keeps it apart from a worn-out doll: that one comes
        // back with 0 hp and still counts as a doll below.
        EXPECT_EQ(left->m_hp, -1);
        // The workshop's index is asked without loading it again, so the move itself must have
        // told it that the place is free.
        const std::vector<std::string> free = DollShelf::OfWorkshop()->Get_EmptySpace();
        EXPECT_NE(std::find(free.begin(), free.end(), "11"), free.end());
        const auto away = Save().Get_SaveDollInfo("Adventure_Brave_1");
        ASSERT_FALSE(UI_DollMake::IsEmpty(away));
        // Leaving costs nothing; the hp is taken off only on the return.
        EXPECT_EQ(away->m_hp, c.hp);

        // The same slot now stands for the traveller. The first argument of Return_Doll is the
        // shelf key to land on, which need not be the one the doll left: here it goes out from
        // "11" and comes back to "13".
        slot.m_code = "Adventure_Brave_1";
        EXPECT_EQ(slot.Return_Doll("13", c.cost), c.repair);
        const auto back = Save().Get_SaveDollInfo("13");
        ASSERT_FALSE(UI_DollMake::IsEmpty(back));
        EXPECT_EQ(back->m_hp, c.back);
        // `away` was read before the return, so it still holds the parts to compare with, although
        // the record under the away key is empty by now.
        EXPECT_EQ(back->m_iPartsCodes, away->m_iPartsCodes);
        EXPECT_TRUE(UI_DollMake::IsEmpty(Save().Get_SaveDollInfo("Adventure_Brave_1")));
        EXPECT_EQ(Save().Get_SaveDollInfo("Adventure_Brave_1")->m_strDollName, "Biscuit");
        // "13" has to be emptied for the next case, since Return_Doll refuses a key that holds a
        // doll. "11" needs no such care, as SaveDoll writes it anew.
        Save().Save_DollInfo("13", UI_DollMake::EmptyRecord("13"));
        engine::Destroy(slot.gameObject());
        H().Step();
    }
}

// Both directions must check the target before touching the source, otherwise one of two dolls
// would be lost. Return_Doll also answers false for a return that needs no repair, so its result
// alone does not tell a refusal; the records have to be compared as well.
TEST_F(AdventureWidgets, ADollIsNeverMovedOntoAnotherDoll) {
    SaveDoll("11", 60);
    SaveDoll("12", 40);
    SaveDoll("Adventure_Brave_1", 70);
    auto& slot = *Spawn("AdventureDollSlot", "Slot")->GetComponent<Adventure_DollSlot>();

    slot.m_code = "11";
    EXPECT_FALSE(slot.Remove_Doll("Adventure_Brave_1"));
    EXPECT_EQ(Save().Get_SaveDollInfo("11")->m_hp, 60) << "the doll stays on its shelf";
    EXPECT_EQ(Save().Get_SaveDollInfo("Adventure_Brave_1")->m_hp, 70);

    slot.m_code = "Adventure_Brave_1";
    EXPECT_FALSE(slot.Return_Doll("12", 30));
    EXPECT_EQ(Save().Get_SaveDollInfo("12")->m_hp, 40);
    EXPECT_EQ(Save().Get_SaveDollInfo("Adventure_Brave_1")->m_hp, 70) << "the traveller waits under its key";

    // Nothing away under the key: nothing comes back, no repair reported.
    slot.m_code = "Adventure_Support_2";
    EXPECT_FALSE(slot.Return_Doll("13", 30));
    EXPECT_TRUE(UI_DollMake::IsEmpty(Save().Get_SaveDollInfo("13")));
}

// Init keeps a key only if a doll is saved under it. For a free key such as "14" the slot's code
// becomes empty and the doll and frame of the previous Init are hidden.
TEST_F(AdventureWidgets, ASlotShowsADollOnlyWhenTheKeyHoldsOne) {
    SaveDoll("11", 60);
    auto& slot = *Spawn("AdventureDollSlot", "Slot")->GetComponent<Adventure_DollSlot>();
    slot.Init("11");
    EXPECT_EQ(slot.CODE(), "11");
    EXPECT_TRUE(Active("Canvas/Slot/Doll"));
    EXPECT_TRUE(Active("Canvas/Slot/Select"));

    slot.Init("14");
    EXPECT_EQ(slot.CODE(), "");
    EXPECT_FALSE(Active("Canvas/Slot/Doll"));
    EXPECT_FALSE(Active("Canvas/Slot/Select"));

    // The slot is filled again first, so that Reset_Slot has something to clear.
    slot.Init("11");
    slot.Reset_Slot();
    EXPECT_EQ(slot.CODE(), "");
    EXPECT_FALSE(Active("Canvas/Slot/Doll"));
}

// ---- capybara ----------------------------------------------------------------------------

TEST_F(AdventureWidgets, TheRestLabelDropsTheHours) {
    // Minutes and seconds are rounded down: 59.5 shows 59 and 0.4 shows 00. 3661 seconds are 1 h 1
    // min 1 s, and without the hour that leaves "01 : 01".
    const std::pair<float, const char*> cases[] = {
        {1800.0f, "30 : 00"}, {1799.0f, "29 : 59"}, {59.5f, "00 : 59"}, {3661.0f, "01 : 01"}, {0.4f, "00 : 00"},
    };
    for (const auto& [seconds, label] : cases) EXPECT_EQ(AdventureCapybaraSlot::RestLabel(seconds), label) << seconds;
}

TEST_F(AdventureWidgets, TheCapybaraIsReadFromItsSavedValueAndGarbageReadsAsFree) {
    struct Case {
        std::string saved;
        STATE state;
        bool cleared;  // "Capybara" written back as ""
    };
    // A value counts only with a known word and a readable end still ahead; anything else frees
    // the capybara and empties the key. Fields after the second are ignored, and such a value
    // stays as saved. The 600 seconds keep the valid ends ahead for the whole loop.
    const Case cases[] = {
        {"", STATE::BEFROE_SET, true},
        {"rest," + Stamp(600), STATE::REST, false},
        {"adventure," + Stamp(600), STATE::DOING, false},
        {"rest," + Stamp(-600), STATE::BEFROE_SET, true},
        {"adventure," + Stamp(-1), STATE::BEFROE_SET, true},
        {"nap," + Stamp(600), STATE::BEFROE_SET, true},
        {"rest", STATE::BEFROE_SET, true},
        {"rest,", STATE::BEFROE_SET, true},
        {"rest,tomorrow", STATE::BEFROE_SET, true},
        {"rest," + Stamp(600) + ",extra", STATE::REST, false},
    };
    // One slot reads all the cases in turn, so each Init must also undo the state and icons left
    // by the case before.
    auto& capybara = *Spawn("AdventureCapybara", "Capybara")->GetComponent<AdventureCapybaraSlot>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        ASSERT_TRUE(Save().Save_GeneralInfo("Capybara", c.saved));
        capybara.Init();
        EXPECT_EQ(capybara.m_state, c.state);
        EXPECT_EQ(Save().Get_GeneralInfo("Capybara"), c.cleared ? "" : c.saved);
        EXPECT_EQ(Active("Canvas/Capybara/Add"), c.state == STATE::BEFROE_SET);
        // Loading never selects the capybara; the frame comes from a tap.
        EXPECT_FALSE(Active("Canvas/Capybara/Select"));
    }
}

TEST_F(AdventureWidgets, ARestCountsDownOnGameTimeAndKeepsItsLastLabel) {
    Save().Save_GeneralInfo("Capybara", "rest," + Stamp(2));
    auto& capybara = *Spawn("AdventureCapybara", "Capybara")->GetComponent<AdventureCapybaraSlot>();
    capybara.Init();
    ASSERT_EQ(capybara.m_state, STATE::REST);
    const float start = capybara.m_time;
    H().Wait(0.5);
    EXPECT_LT(capybara.m_time, start);
    // 3.5 seconds have now passed for a rest of 2. Unlike a past end met by Init, which frees the
    // capybara, an end reached while the slot is running leaves the state at REST.
    H().Wait(3.0);
    EXPECT_EQ(capybara.m_state, STATE::REST) << "a finished rest waits for a tap";
    EXPECT_EQ(TextAt("Canvas/Capybara/Text"), "00 : 00");
}

TEST_F(AdventureWidgets, TapsChooseTheCapybaraAndWakeItFromItsRest) {
    auto& capybara = *Spawn("AdventureCapybara", "Capybara")->GetComponent<AdventureCapybaraSlot>();
    capybara.Init();
    ASSERT_EQ(capybara.m_state, STATE::BEFROE_SET);

    // The first tap chooses the free capybara and shows the frame, the second takes the choice
    // back.
    const std::pair<STATE, bool> taps[] = {{STATE::AFTER_SET, true}, {STATE::BEFROE_SET, false}};
    for (const auto& [state, frame] : taps) {
        ASSERT_TRUE(H().Tap("Canvas/Capybara"));
        H().Step();
        EXPECT_EQ(capybara.m_state, state);
        EXPECT_EQ(Active("Canvas/Capybara/Select"), frame);
    }

    Save().Save_GeneralInfo("Capybara", "adventure," + Stamp(600));
    capybara.Init();
    ASSERT_TRUE(H().Tap("Canvas/Capybara"));
    H().Step();
    EXPECT_EQ(capybara.m_state, STATE::DOING) << "away, it cannot be chosen";

    // A tap on a resting capybara only opens the popup, and the rest goes on until it is answered.
    // The left button ends it: the saved value is emptied, the time set to 0 and the capybara is
    // chosen at once, with no further tap.
    Save().Save_GeneralInfo("Capybara", "rest," + Stamp(1800));
    capybara.Init();
    ASSERT_TRUE(H().Tap("Canvas/Capybara"));
    H().Step();
    ASSERT_TRUE(Active(ui_test::kSimple));
    EXPECT_EQ(capybara.m_state, STATE::REST);
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
    H().Step();
    EXPECT_EQ(capybara.m_state, STATE::AFTER_SET);
    EXPECT_EQ(Save().Get_GeneralInfo("Capybara"), "");
    EXPECT_FLOAT_EQ(capybara.m_time, 0.0f);
    EXPECT_TRUE(Active("Canvas/Capybara/Select"));
}

// ---- tabs --------------------------------------------------------------------------------

TEST_F(AdventureWidgets, TabsMarkAnAdventureThatHasEndedOnEngineTime) {
    // The end stamp is the second field. Brave's is a minute old, Support's is 2 seconds ahead,
    // hana's value has none, and Kitty has nothing saved.
    Save().Save_GeneralInfo("Adventure_Brave", "Adventure_Brave_1/" + Stamp(-60) + "/False");
    Save().Save_GeneralInfo("Adventure_Support", "Adventure_Support_1/" + Stamp(2) + "/True");
    Save().Save_GeneralInfo("Adventure_hana", "Adventure_hana_1");
    engine::GameObject* navi = engine::GameObject::Create("Navi");
    navi->transform()->SetParent(H().Find("Canvas")->transform(), false);
    engine::GameObject* source = Spawn("AdventureTab", "TabTemplate", false);
    source->transform()->SetParent(navi->transform(), false);
    auto* row = navi->AddComponent<AdventureNavi>();
    // The source has to be set before Init, which makes one tab per code from it.
    row->m_naviButton = source;
    const std::vector<std::string> codes = {"Adventure_Brave", "Adventure_Support", "Adventure_Kitty",
                                            "Adventure_hana"};
    row->Init(codes);
    H().Step();
    ASSERT_EQ(row->m_naviButtonList.size(), codes.size());

    auto newMark = [&](const std::string& code) { return Active("Canvas/Navi/Tab_" + code + "/NewIcon"); };
    EXPECT_TRUE(newMark("Adventure_Brave"));
    EXPECT_FALSE(newMark("Adventure_Support"));
    EXPECT_FALSE(newMark("Adventure_Kitty"));
    EXPECT_TRUE(newMark("Adventure_hana")) << "no end stamp: over at once";
    // Past Support's 2 seconds its mark must appear without another Init, while Kitty, with no
    // adventure, stays unmarked.
    H().Wait(2.5);
    EXPECT_TRUE(newMark("Adventure_Support"));
    EXPECT_FALSE(newMark("Adventure_Kitty"));

    // A rebuilt row replaces its tabs; opening one hides its mark and closes the others.
    row->Init(codes);
    H().Step();
    // Four tabs and the inactive source make 5 children; tabs left over from the first Init would
    // make it 9.
    EXPECT_EQ(navi->transform()->childCount(), static_cast<int>(codes.size()) + 1);
    // The second tab is opened first, so that the click on the first one has an open tab to close.
    row->Open_Navi(1);
    row->m_naviButtonList[0]->OnClick();
    EXPECT_TRUE(row->m_naviButtonList[0]->m_animator->GetBool("isOpen"));
    EXPECT_FALSE(row->m_naviButtonList[1]->m_animator->GetBool("isOpen"));
    EXPECT_FALSE(newMark("Adventure_Brave"));
    // The mark can also be set by code, with no saved adventure behind it.
    row->On_NewIcon("Adventure_Kitty");
    EXPECT_TRUE(newMark("Adventure_Kitty"));
}

// ---- banners and previews ----------------------------------------------------------------------------

TEST_F(AdventureWidgets, EveryShippedAdventureHasItsBanner) {
    const std::vector<std::string> codes = DataBaseManager::instance()->Get_AdventureCodes();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(codes.empty());
    engine::GameObject* go = Spawn("AdventureBanner", "Banner");
    auto& banner = *go->GetComponent<AdventureSlot>();
    for (const std::string& code : codes) {
        // The banner's sprite is looked up by the adventure's own code, so a new adventure needs a
        // sprite of that name in the Banner atlas.
        EXPECT_TRUE(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Banner, code, true)) << code;
        banner.Initialize(code, code);
        EXPECT_EQ(banner.CODE(), code);
        EXPECT_EQ(SpriteOf(banner.m_image.get()), code + "(Clone)");
    }
}

TEST_F(AdventureWidgets, APreviewShowsEachKindOfRewardInItsOwnLook) {
    struct Case {
        const char* name;
        bool skeleton;
        const char* sprite;  // the picture shown (skeleton: its icon)
    };
    // Picture names follow the kind of reward: "_SP_doggy" gives up its prefix for
    // "icon_interior_", "wall_1" gains "thumbnail_", and "coaster_1" is shown under its own name.
    // Only the tea leaf uses the skeleton.
    const Case cases[] = {
        {"seed", false, "icon_seeds(Clone)"},
        {"_SP_doggy", false, "icon_interior_doggy(Clone)"},
        {"Dollar", false, "item_dollar1(Clone)"},
        {"Heart", false, "item_heart1(Clone)"},
        {"Greentea_Leaf", true, "tea_greentea_icon(Clone)"},
        {"coaster_1", false, "coaster_1(Clone)"},
        {"wall_1", false, "thumbnail_wall_1(Clone)"},
    };
    engine::GameObject* go = Spawn("AdventureDiscoverItem", "Item");
    // The same preview shows every case, so switching from the leaf to the coaster also proves
    // that the skeleton is hidden again.
    auto& preview = *go->GetComponent<AdventureDiscoverItem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.Init(c.name);
        EXPECT_EQ(Active("Canvas/Item/Spine"), c.skeleton);
        EXPECT_EQ(Active("Canvas/Item/Image"), !c.skeleton);
        EXPECT_FALSE(Active("Canvas/Item/SpriteIcon"));
        EXPECT_EQ(SpriteOf(c.skeleton ? preview.m_skeletonIcon.get() : preview.m_sprite.get()), c.sprite);
        if (!c.skeleton) EXPECT_FLOAT_EQ(go->transform()->Find("Image")->localScale().x, 0.5f);
    }
    // An unknown name must clear the picture of "wall_1" shown just before, leaving the image
    // object active without a sprite.
    preview.Init("no_such_reward");
    EXPECT_TRUE(Active("Canvas/Item/Image"));
    EXPECT_EQ(SpriteOf(preview.m_sprite.get()), "<none>");
}

}  // namespace
