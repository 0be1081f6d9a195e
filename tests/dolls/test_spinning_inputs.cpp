// The wool and thread inputs of the spinning screen as a player drives them:
// a tap opens the input's list of owned items, a release on the list's centre
// puts the centred item in the input, a tap on a filled input empties it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/dolls/spinning_inputs.h"
#include "game/ui/widgets/item_ui.h"
#include "tests/dolls/spinning_fixture.h"

namespace {

using namespace spinning_fixture;

// Each list sits beside its button: a click on it must not reach the button.
std::string List(const char* input) {
    // Cuts the last four characters off the input's path and puts List in their place, so the rule
    // holds for a path with a four-character ending and a list that shares the rest of the name.
    const std::string path(input);
    return path.substr(0, path.size() - 4) + "List";
}

class SpinningInputs : public SpinningScene {
protected:
    Button_SpinningAdd& Input(const char* path) { return At<Button_SpinningAdd>(path); }
    // Cells are named after the item's numeric code, so expectations are built from the table's
    // own codes and survive a renumbering.
    static std::string Entry(const std::string& item) { return "Entry_" + std::to_string(Code(item)); }
};

TEST_F(SpinningInputs, TheThreadListOffersOwnedBasicThreadsWithTheirTwinAndEndsInPlus) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> owned;
        bool twinOf27Missing;
        std::vector<std::string> offered;  // item names, then the shop cell
    };
    const Case cases[] = {
        {"nothing owned: the shop cell alone", {}, false, {}},
        {"a count of 0 and special threads are not offered",
         {{"thread_27", 2}, {"thread_18", 0}, {"spethread_27", 3}, {"spethread_18", 1}},
         false,
         {"thread_27"}},
        {"two owned basic threads in table order", {{"thread_27", 1}, {"thread_18", 4}}, false,
         {"thread_27", "thread_18"}},
        {"a basic thread without its twin is left out", {{"thread_27", 1}, {"thread_18", 1}}, true, {"thread_18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // Ownership is granted by name, so it has to come before the rename below.
        for (const auto& [name, count] : c.owned) Own(name, count);
        // A thread whose name finds no twin in the table.
        if (c.twinOf27Missing) ItemManager::instance()->Get_ItemInfo("thread_27")->m_strVariableName = "thread_99";
        Tap(kThread);
        EXPECT_TRUE(Active(List(kThread)));
        std::vector<std::string> expected;
        for (const std::string& name : c.offered) expected.push_back(Entry(name));
        // The shop cell closes every expected list, so the row with nothing owned expects exactly
        // one cell, AddEntry.
        expected.push_back("AddEntry");
        EXPECT_EQ(Entries(List(kThread)), expected);
        // Checked both ways: the twin's name is looked for as "spe" plus the thread's name, so the
        // renamed thread must be logged, and the other rows must not log it.
        EXPECT_EQ(LogContains("thread_99 has no \"spethread_99\" twin"), c.twinOf27Missing);
    }
}

TEST_F(SpinningInputs, TheWoolListOpensOnlyWithWoolAndHasNoShopCell) {
    Build();
    // With no wool the tap answers with a toast and leaves the list shut, unlike the thread input,
    // which opens even when nothing is owned and shows its shop cell.
    Tap(kWool);
    EXPECT_FALSE(Active(List(kWool)));
    EXPECT_EQ(Toast(), ToastText("toast_0243"));
    EXPECT_FALSE(Input(kWool).IsItemHere());

    Own("Soul_Downy", 1);
    // The wool at count 0 is here to show that the list goes by the count; the exact comparison
    // below also rules out a shop cell.
    Own("Soul_Gloomy", 0);
    Tap(kWool);
    EXPECT_TRUE(Active(List(kWool)));
    EXPECT_EQ(Entries(List(kWool)), std::vector<std::string>{Entry("Soul_Downy")});
}

TEST_F(SpinningInputs, AChosenThreadFillsTheInputTintedUnderAWhiteOutlineAndATapEmptiesIt) {
    Build();
    Own("thread_27", 1);
    Tap(kThread);
    // The one owned thread comes before the shop cell, so it is the one under the centre when the
    // list is released.
    Release(List(kThread));
    Button_SpinningAdd& input = Input(kThread);
    EXPECT_EQ(input.GetCurrentItemCode(), Code("thread_27"));
    EXPECT_TRUE(input.IsItemHere());
    EXPECT_FALSE(Active(List(kThread)));
    EXPECT_TRUE(Active(std::string(kThread) + "/Icon"));
    EXPECT_EQ(input.m_buttonImage->sprite()->name, "icon_reset(Clone)");

    const ItemManager::ItemInfoPtr thread = ItemManager::instance()->Get_ItemInfo(Code("thread_27"));
    const Slot_SpinningAdd& slot = At<Slot_SpinningAdd>(std::string(kThread) + "/Icon");
    const engine::Image& sprite = *slot.m_sprite.get();
    ASSERT_TRUE(slot.m_line.get());
    const auto* line = slot.m_line->GetComponent<engine::Image>();
    ASSERT_TRUE(line);
    EXPECT_EQ(sprite.sprite()->name, thread->m_strMainSpriteName + "(Clone)");
    EXPECT_EQ(line->sprite()->name, "line_" + thread->m_strMainSpriteName + "(Clone)");
    EXPECT_EQ(sprite.color(), ThreadTintOf(*thread));
    EXPECT_EQ(line->color(), engine::Color::white());
    // Drawn after the sprite and nearer the camera, at the sprite's scale.
    EXPECT_GT(slot.m_line->transform()->GetSiblingIndex(), sprite.transform()->GetSiblingIndex());
    EXPECT_FLOAT_EQ(slot.m_line->transform()->localPosition().z, sprite.transform()->localPosition().z - 0.2f);
    EXPECT_EQ(slot.m_line->transform()->localScale(), sprite.transform()->localScale());

    // A second draw leaves one outline, not two.
    At<Slot_SpinningAdd>(std::string(kThread) + "/Icon").Initialize(Code("thread_18"));
    H().Step();
    int outlines = 0;
    for (int i = 0; i < slot.transform()->childCount(); ++i)
        if (slot.transform()->GetChild(i)->gameObject()->name() == "line") ++outlines;
    EXPECT_EQ(outlines, 1);

    // The input is filled now, so the same tap that opened the list empties it and must leave the
    // list shut.
    Tap(kThread);
    EXPECT_FALSE(input.IsItemHere());
    // Emptying by a tap leaves code 0, while Reset leaves -1, so IsItemHere is the test for a
    // filled input rather than one particular code.
    EXPECT_EQ(input.GetCurrentItemCode(), 0);
    EXPECT_FALSE(Active(std::string(kThread) + "/Icon"));
    EXPECT_EQ(input.m_buttonImage->sprite()->name, "icon_add(Clone)");
    EXPECT_FALSE(Active(List(kThread)));
}

TEST_F(SpinningInputs, ARestoredOrResetInputShowsItsCodeAndClosesItsList) {
    Build();
    struct Case {
        const char* what;
        int code;
        bool here;
        int kept;
    };
    const Case cases[] = {{"a saved wool", Code("Soul_Downy"), true, Code("Soul_Downy")},
                          {"nothing saved", -1, false, 0},
                          {"zero", 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is opened by hand first, so that finding it shut afterwards proves that Init
        // closed it.
        H().Find(List(kWool))->SetActive(true);
        Input(kWool).Init(c.code);
        H().Step();
        EXPECT_EQ(Input(kWool).IsItemHere(), c.here);
        // Init turns a saved -1 into 0: the second row passes -1 and expects 0 back.
        EXPECT_EQ(Input(kWool).GetCurrentItemCode(), c.kept);
        EXPECT_EQ(Active(std::string(kWool) + "/Icon"), c.here);
        EXPECT_FALSE(Active(List(kWool)));
    }
    Input(kWool).Reset();
    EXPECT_FALSE(Input(kWool).IsItemHere());
    EXPECT_EQ(Input(kWool).GetCurrentItemCode(), -1);
    EXPECT_EQ(Input(kWool).m_buttonImage->sprite()->name, "icon_add(Clone)");
}

TEST_F(SpinningInputs, AnIconForACodeTheTableLacksKeepsWhatItShowed) {
    Build();
    Slot_SpinningAdd& slot = At<Slot_SpinningAdd>(std::string(kWool) + "/Icon");
    ASSERT_TRUE(slot.Initialize(Code("Soul_Downy")));
    const std::string shown = slot.m_sprite->sprite()->name;
    EXPECT_FALSE(slot.Initialize(987654));
    EXPECT_EQ(slot.m_sprite->sprite()->name, shown);
}

TEST_F(SpinningInputs, ChoosingTheShopCellOpensTheThreadShopAndClosesTheList) {
    Build();
    Tap(kThread);
    // Nothing is owned, so the shop cell is the sole entry and the release lands on it.
    Release(List(kThread));
    EXPECT_FALSE(Active(List(kThread)));
    EXPECT_FALSE(Input(kThread).IsItemHere());
    EXPECT_NE(std::find(shop.calls.begin(), shop.calls.end(), "sub doll/thread"), shop.calls.end());
}

TEST_F(SpinningInputs, EveryShippedBasicThreadIsOfferedSinceEachHasItsTwin) {
    Build();
    const std::vector<int> basic = ItemManager::instance()->Get_ItemCodes_By_SubInfo("doll", "thread", "normal");
    // An empty table list would make the comparison below pass with nothing offered, so it is
    // ruled out first.
    EXPECT_FALSE(basic.empty());
    // No thread is granted in this test, so OfferedCodes must answer from the table without
    // looking at counts.
    EXPECT_EQ(Button_SpinningAdd::OfferedCodes("thread"), basic);
    EXPECT_FALSE(LogContains("twin; it is not offered"));
}

}  // namespace
