// The doll dressing screen on scene "Main", played through its widgets: a
// shelf doll chosen from the doll list, accessories tapped on and off, a worn
// one swapped through the swap question, a reset confirmed, two accessories
// of one slot confirmed, and what the saved record, the bag and the live
// skeleton show afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/language_manager.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_acc.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kScreen = "Canvas/UI_DollAcc";
const std::string kCells = std::string(kScreen) + "/Accs/Viewport/Content/";
const std::string kEntries = std::string(kScreen) + "/DollList/Viewport/Content/";

// Accessories used below (item table codes).
constexpr int kRibbonPink = 6101, kRibbonBlue = 6102;  // ear_ribbon, ear_acc_a
// These two belong to different SubCategories but to one slot, so both can be chosen while editing
// and only one can be saved.
constexpr int kScarf = 6114, kBow = 6116;              // neck_scarf / neck_bow, both body_acc_a
constexpr int kBlushRosy = 6112, kBlushPeach = 6113;   // face_blush, head_acc_d

ItemManager* Items() { return ItemManager::instance(); }
// An unknown item gives -99, which cannot be mistaken for an empty or a stocked bag in the count
// checks.
int Count(int code) {
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
    return info ? info->m_iItemCount : -99;
}
void Own(int code, int count) {
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
    ASSERT_TRUE(info) << code;
    // Clears the item before adding, so the count becomes exactly the one asked for, whatever the
    // save already held. A count of 0 just clears it.
    Items()->Remove_Item(code);
    if (count > 0) Items()->Add_Item(info, static_cast<uint32_t>(count));
}
// An unknown name gives 0, the same code an emptied record carries in its parts.
int CodeOf(const std::string& name) {
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(name);
    return info ? info->m_iItemCode : 0;
}

// A doll of pattern set `n` in rose thread, wearing `decos`.
void SaveDoll(const std::string& key, int n, int hp, const SaveManager::DecoMap& decos = {}) {
    const std::string s = std::to_string(n);
    // The five codes stand in the order head, body, ear, leg, tail, and the thread list beside
    // them has one code for each. An hp of -1 makes an ordinary doll, while 0 or more is used for
    // a special one that wears.
    const std::vector<int> parts = {CodeOf("paper_head_" + s), CodeOf("paper_body_" + s), CodeOf("paper_ear_" + s),
                                    CodeOf("paper_leg_" + s), CodeOf("paper_tail_" + s)};
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "Momo", parts,
                                                       std::vector<int>(5, CodeOf("spethread_27")), hp, false, decos));
}

// Entries are put in as listed, and the order matters: the tests of the two forms expect the last
// one to win. A later entry with the same key replaces the earlier value.
SaveManager::DecoMap Decos(std::initializer_list<std::pair<const char*, int>> entries) {
    SaveManager::DecoMap map;
    for (const auto& [slot, code] : entries) map[slot] = code;
    return map;
}

class DollDressing : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // The fresh save comes before the launch, so the scene starts without dolls from an
        // earlier test.
        FreshSave();
        Launch();
    }
    UI_DollAcc* Screen() { return Get<UI_DollAcc>(kScreen); }
    void Open() {
        // The tests save their dolls after the scene is running, so the shelf is loaded again
        // before the screen opens. Without this the doll list would depend on what was read at
        // launch.
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
        H().Find(kScreen)->SetActive(true);
        H().Step();
        ASSERT_TRUE(Active(kScreen));
    }
    // The doll list opened with "AddDoll" and an entry of it tapped.
    void Choose(const std::string& key) {
        // Choosing goes through the real list, whose entries are named after the doll's key. The
        // final check makes sure later taps act on the intended doll.
        ASSERT_TRUE(H().Tap(std::string(kScreen) + "/AddDoll"));
        H().Step(2);
        ASSERT_TRUE(H().Tap(kEntries + "Entry_" + key)) << key;
        H().Step();
        ASSERT_EQ(Screen()->DollKey(), key);
    }
    // Returns whether the tap landed and leaves the judgement to the caller. A frame is stepped in
    // either case, so counts and skeleton can be read right away.
    bool TapCell(int code) {
        const bool tapped = H().Tap(kCells + "Acc_" + std::to_string(code));
        H().Step();
        return tapped;
    }
    std::string CellCount(int code) { return TextAt(kCells + "Acc_" + std::to_string(code) + "/Count"); }
    // Which side agrees depends on the question: the swap and the final confirmation are accepted
    // on the right, the reset and the release on the left.
    void AnswerRight() {
        ASSERT_TRUE(Active(ui_test::kSimple));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
        H().Step();
    }
    void AnswerLeft() {
        ASSERT_TRUE(Active(ui_test::kSimple));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
        H().Step();
    }
    void ConfirmDressing() {
        ASSERT_TRUE(H().Tap(std::string(kScreen) + "/Confirm"));
        H().Step();
        AnswerRight();
    }
    SaveManager::DecoMap SavedDecos(const std::string& key) {
        auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
        // A missing doll and a doll without decorations both give an empty map, so an empty result
        // alone does not prove that the record exists.
        return doll ? doll->m_decoCodes : SaveManager::DecoMap{};
    }
    // The attachment a slot of the live doll shows; "" for none.
    std::string Shown(const std::string& slot) {
        engine::SkeletonGraphic* spine = Get<engine::SkeletonGraphic>(std::string(kScreen) + "/Doll");
        if (!spine) return "<no doll>";
        // A slot the skeleton lacks reads as empty, the same as a slot showing nothing. A missing
        // doll graphic gives a text of its own, so it cannot pass for a bare doll.
        const engine::Slot* s = spine->skeleton().FindSlot(slot);
        return s && s->GetAttachment() ? s->GetAttachment()->GetName() : "";
    }
};

TEST_F(DollDressing, TryingOnTakesOneFromTheShownCountAndTakingOffGivesItBack) {
    SaveDoll("11", 1, -1);
    Own(kRibbonPink, 1);
    Own(kRibbonBlue, 2);
    Open();
    EXPECT_EQ(CellCount(kRibbonPink), "1");
    // The result is ignored on purpose: with no doll chosen it only matters that neither the
    // selection nor the count changes.
    TapCell(kRibbonPink);
    EXPECT_TRUE(Screen()->m_decoCodes.empty()) << "no doll chosen: a tap changes nothing";
    EXPECT_EQ(CellCount(kRibbonPink), "1");

    Choose("11");
    ASSERT_TRUE(TapCell(kRibbonPink));
    // The cell shows the bag minus what is being tried on, 1 - 1 = 0. The bag itself still holds
    // 1, as the last check of this test confirms.
    EXPECT_EQ(CellCount(kRibbonPink), "0");
    EXPECT_TRUE(Active(kCells + "Acc_" + std::to_string(kRibbonPink) + "/Select"));
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_1");
    ASSERT_TRUE(TapCell(kRibbonPink));
    EXPECT_EQ(CellCount(kRibbonPink), "1");
    EXPECT_FALSE(Active(kCells + "Acc_" + std::to_string(kRibbonPink) + "/Select"));
    EXPECT_EQ(Shown("ear_acc_a"), "");

    // A second new one of the same SubCategory swaps at once, with no question.
    ASSERT_TRUE(TapCell(kRibbonPink));
    ASSERT_TRUE(TapCell(kRibbonBlue));
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_EQ(CellCount(kRibbonPink), "1");
    // One of the two blue ribbons is on trial, so 2 - 1 = 1, and the pink one is back at its full
    // 1.
    EXPECT_EQ(CellCount(kRibbonBlue), "1");
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_2");
    EXPECT_EQ(Count(kRibbonPink), 1) << "nothing is used up before the confirmation";
}

TEST_F(DollDressing, AWornAccessoryStaysOnATapAndIsSwappedOnlyAfterTheQuestion) {
    SaveDoll("11", 1, -1, Decos({{"ear_acc_a", kRibbonPink}}));
    // The bag holds one more pink ribbon besides the worn one. The shown 1 therefore means that a
    // worn accessory is not subtracted a second time.
    Own(kRibbonPink, 1);
    Own(kRibbonBlue, 1);
    Open();
    Choose("11");
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_1");
    EXPECT_EQ(CellCount(kRibbonPink), "1") << "a worn accessory was paid for";

    // Only accessories still on trial come off with a tap. One from the saved record stays, and no
    // question appears.
    ASSERT_TRUE(TapCell(kRibbonPink));
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_1");

    ASSERT_TRUE(TapCell(kRibbonBlue));
    ASSERT_TRUE(Active(ui_test::kSimple));
    EXPECT_NE(TextAt(std::string(ui_test::kSimple) + "/Content").find("Pink Ear Ribbon"), std::string::npos);
    AnswerLeft();
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_1") << "cancelled: still worn";

    // The refused swap must leave everything as it was, so the same tap has to raise the question
    // again.
    ASSERT_TRUE(TapCell(kRibbonBlue));
    AnswerRight();
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_2");
    ConfirmDressing();
    EXPECT_EQ(Count(kRibbonBlue), 0);
    EXPECT_EQ(Count(kRibbonPink), 1) << "the one swapped off is neither charged again nor returned";
    EXPECT_EQ(SavedDecos("11"), Decos({{"ear_acc_a", kRibbonBlue}}));
    EXPECT_FALSE(Screen()->HasDoll()) << "the screen starts over";
}

TEST_F(DollDressing, AResetThenConfirmSavesNoDecorationsAndChangesNoCount) {
    SaveDoll("11", 1, -1, Decos({{"ear_acc_a", kRibbonPink}}));
    Own(kRibbonPink, 2);
    Own(kBow, 1);
    Open();
    Choose("11");
    // Adds a bow on trial to the ribbon from the record, so the reset has both kinds to take off.
    ASSERT_TRUE(TapCell(kBow));
    ASSERT_TRUE(H().Tap(std::string(kScreen) + "/Reset"));
    H().Step();
    AnswerLeft();
    EXPECT_EQ(Shown("ear_acc_a"), "");
    EXPECT_EQ(Shown("body_acc_a"), "");
    EXPECT_EQ(CellCount(kBow), "1");
    ConfirmDressing();
    EXPECT_TRUE(SavedDecos("11").empty());
    // The ribbon removed from the doll is gone: the bag stays at 2 and does not rise to 3. The bow
    // was only tried on, so it costs nothing.
    EXPECT_EQ(Count(kRibbonPink), 2);
    EXPECT_EQ(Count(kBow), 1);
}

// Two SubCategories share slot body_acc_a: the record keeps the one put on
// last, and only that one is used up.
TEST_F(DollDressing, TwoAccessoriesOfOneSlotKeepTheLastAndChargeOnlyIt) {
    SaveDoll("11", 1, -1);
    Own(kScarf, 1);
    Own(kBow, 1);
    Open();
    Choose("11");
    ASSERT_TRUE(TapCell(kScarf));
    ASSERT_TRUE(TapCell(kBow));
    // While editing, choices are keyed by SubCategory, so scarf and bow stand side by side. The
    // record is keyed by slot, where both become body_acc_a and the later one wins.
    EXPECT_TRUE(Screen()->m_decoCodes.contains("neck_scarf"));
    EXPECT_TRUE(Screen()->m_decoCodes.contains("neck_bow"));
    EXPECT_EQ(Shown("body_acc_a"), "dolldeco_body_a_3");
    EXPECT_EQ(CellCount(kBow), "0");
    // The shown count follows what a confirmation would really use up, so the scarf is back at 1
    // although it is still among the edited choices.
    EXPECT_EQ(CellCount(kScarf), "1") << "pushed out of its slot, the scarf will not be used up";
    ConfirmDressing();
    EXPECT_EQ(SavedDecos("11"), Decos({{"body_acc_a", kBow}}));
    EXPECT_EQ(Count(kBow), 0);
    EXPECT_EQ(Count(kScarf), 1) << "the accessory the record drops is not used up";
}

TEST_F(DollDressing, TheTwoFormsKeepTheLastEntry) {
    // Record -> editing: two codes of one SubCategory.
    const SaveManager::DecoMap editing =
        UI_DollAcc::TransDecoDict_forDeco(Decos({{"ear_acc_a", kRibbonPink}, {"head_acc_b", kRibbonBlue}, {"x", 99999}}));
    // Both ribbons fall under ear_ribbon although they were filed under different slots: the new
    // key comes from the item's code, not from the old key. The last one wins, and code 99999,
    // which the table does not know, is dropped.
    EXPECT_EQ(editing, Decos({{"ear_ribbon", kRibbonBlue}}));
    // Editing -> record: two SubCategories of one slot, either order.
    EXPECT_EQ(UI_DollAcc::TransDecoDict_forSave(Decos({{"neck_scarf", kScarf}, {"neck_bow", kBow}})),
              Decos({{"body_acc_a", kBow}}));
    // The same pair in reverse gives the other result, which holds only if the map keeps insertion
    // order. A map sorted by key would give one answer for both.
    EXPECT_EQ(UI_DollAcc::TransDecoDict_forSave(Decos({{"neck_bow", kBow}, {"neck_scarf", kScarf}})),
              Decos({{"body_acc_a", kScarf}}));
    EXPECT_EQ(UI_DollAcc::CategoryOf("back"), "dolldeco_ect");
    EXPECT_EQ(UI_DollAcc::CategoryOf("head"), "dolldeco_head");
}

TEST_F(DollDressing, CheekAccessoriesShowTwiceOnHeadsWithASecondCheekAndJapaneseVariantsInJapanese) {
    // Set 1 has the second cheek and set 6 does not, so the same blush appears twice or once. In
    // Japanese the peach blush switches to its "_jp" picture, while the rosy one keeps its plain
    // picture.
    struct Case {
        int set;
        bool japanese;
        int code;
        const char* first;
        const char* second;
    } cases[] = {
        {1, false, kBlushRosy, "dolldeco_head_d_1", "dolldeco_head_d_1"},
        {6, false, kBlushRosy, "dolldeco_head_d_1", ""},
        {1, false, kBlushPeach, "dolldeco_head_d_2", "dolldeco_head_d_2"},
        {1, true, kBlushPeach, "dolldeco_head_d_2_jp", "dolldeco_head_d_2_jp"},
        {1, true, kBlushRosy, "dolldeco_head_d_1", "dolldeco_head_d_1"},
    };
    for (const Case& c : cases) {
        // Each case starts on a new save and a new scene, so no doll, count or open screen carries
        // over from the one before.
        FreshSave();
        Launch();
        const std::string label = "set " + std::to_string(c.set) + " code " + std::to_string(c.code) +
                                  (c.japanese ? " jp" : "");
        if (c.japanese) LanguageManager::instance()->Set_Language(LanguageManager::Language::jp);
        SaveDoll("11", c.set, -1);
        Own(c.code, 1);
        Open();
        Choose("11");
        ASSERT_TRUE(TapCell(c.code)) << label;
        EXPECT_EQ(Shown("head_acc_d"), c.first) << label;
        EXPECT_EQ(Shown("head_acc_d2"), c.second) << label;
        ASSERT_TRUE(TapCell(c.code)) << label;
        EXPECT_EQ(Shown("head_acc_d"), "") << label << ": off again";
        // Taking the blush off must clear the second cheek as well, although only one cell was
        // tapped.
        EXPECT_EQ(Shown("head_acc_d2"), "") << label << ": off again";
    }
}

TEST_F(DollDressing, TheRepairMarkShowsOnWornSpecialDollsOnly) {
    struct Case {
        // The limit for the repair mark lies between 24 and 25. The value -1 is lower still but
        // belongs to an ordinary doll, so it must show neither mark.
        int hp;
        const char* repair;
        const char* special;
    } cases[] = {{24, "Doll_Repair", "Doll_Special"}, {25, "", "Doll_Special"}, {-1, "", ""}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        SaveDoll("11", 1, c.hp);
        Open();
        Choose("11");
        EXPECT_EQ(Shown("Doll_Repair"), c.repair) << "hp " << c.hp;
        EXPECT_EQ(Shown("Doll_Special"), c.special) << "hp " << c.hp;
    }
}

TEST_F(DollDressing, ReleaseDropsTheChangesAndHidingForgetsThem) {
    SaveDoll("11", 1, -1, Decos({{"ear_acc_a", kRibbonPink}}));
    Own(kRibbonPink, 1);
    Own(kScarf, 1);
    Open();
    Choose("11");
    ASSERT_TRUE(TapCell(kScarf));
    ASSERT_TRUE(H().Tap(std::string(kScreen) + "/Release"));
    H().Step();
    AnswerLeft();
    EXPECT_EQ(Shown("body_acc_a"), "");
    // Unlike a reset, which strips the doll, a release goes back to the saved record: the scarf
    // disappears and the ribbon is worn again.
    EXPECT_EQ(Shown("ear_acc_a"), "dolldeco_ear_a_1");
    EXPECT_EQ(CellCount(kScarf), "1");

    ASSERT_TRUE(TapCell(kScarf));
    // Hides the screen with a change still pending and no question answered. On reopening, the
    // doll and the edit must both be gone, with record and bag untouched.
    H().Find(kScreen)->SetActive(false);
    H().Step();
    Open();
    EXPECT_FALSE(Screen()->HasDoll());
    EXPECT_TRUE(Screen()->m_decoCodes.empty());
    EXPECT_EQ(SavedDecos("11"), Decos({{"ear_acc_a", kRibbonPink}}));
    EXPECT_EQ(Count(kScarf), 1);
}

TEST_F(DollDressing, ADollThatLeftItsKeyBeforeTheConfirmationIsNotWrittenBack) {
    SaveDoll("11", 1, -1);
    Own(kScarf, 1);
    Open();
    Choose("11");
    ASSERT_TRUE(TapCell(kScarf));
    // Sold meanwhile: the key's record is emptied.
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo("11", "", std::vector<int>(5, 0), std::vector<int>(5, 0), 0,
                                                       false));
    ConfirmDressing();
    // The first part is still 0, so the doll held on screen did not overwrite the emptied record.
    // The scarf was not charged, and the screen starts over as after a normal confirmation.
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("11")->m_iPartsCodes.front(), 0);
    EXPECT_EQ(Count(kScarf), 1);
    EXPECT_FALSE(Screen()->HasDoll());
}

}  // namespace
