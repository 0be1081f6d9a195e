// The yarn bowl's saved state over the shipped item table and a fresh save
// folder: what each saved text loads as, and what a change writes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/text.h"
#include "game/dolls/yarnbowl_data_controller.h"
#include "game/items/save_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Yarnbowl = YarnbowlDataController;

// 17 fields joined by ",": `rest` in each, or `last` in the last when given.
std::string Fields17(const std::string& rest, const std::string& last = "") {
    std::string text;
    for (int i = 0; i < 17; ++i) {
        // An empty `last` counts as not given, so the final slot falls back to `rest`.
        // Fields17("101", "0") gives sixteen times 101 and then 0, with sixteen commas and none at
        // either end.
        const std::string field = (i == 16 && !last.empty()) ? last : rest;
        text += (i ? "," : "") + field;
    }
    return text;
}
// Works on its own copy of the text, so the shared constants stay as they are. The slot is not
// checked and must lie in 0 to 16. WithField("0,0,0", 1, "7") gives "0,7,0".
std::string WithField(std::string text17, int slot, const std::string& field) {
    std::vector<std::string> fields = engine::Split(text17, ',');
    fields[slot] = field;
    return engine::Join(fields, ",");
}

// Saved flags run opposite to the controller's list: 0 in the text is a slot still to be received,
// which is true in memory.
const std::string kReceivable = Fields17("0");
const std::string kCodes = Fields17("101");  // a starting item: the table knows it

// The controller reads the save while it is being created, so a test launches the game, writes its
// texts with SaveTexts and only then calls NewController. Texts saved later are not seen by a
// controller that already exists.
class YarnbowlState : public ui_test::MainScene {
protected:
    static SaveManager& Saves() { return *SaveManager::instance(); }
    // A false result is accepted for an empty text, so the "nothing saved" case can use the same
    // helper. A failed ASSERT here leaves only this function, and the calling test goes on.
    void SaveTexts(const std::string& cost, const std::string& codes, const std::string& flags) {
        ASSERT_TRUE(Saves().Save_GeneralInfo(Yarnbowl::m_yarnbowlCostKey, cost) || cost.empty());
        ASSERT_TRUE(Saves().Save_GeneralInfo(Yarnbowl::m_yarnbowlItemCodesKey, codes) || codes.empty());
        ASSERT_TRUE(Saves().Save_GeneralInfo(Yarnbowl::m_yarnbowlItemReciveKey, flags) || flags.empty());
    }
    // A new controller on a new object: its creation loads the save.
    Yarnbowl& NewController() {
        return *engine::GameObject::Create("Yarnbowl")->AddComponent<Yarnbowl>();
    }
    static std::string Saved(const char* key) { return Saves().Get_GeneralInfo(key); }
    // Turns the list in memory into the saved form, so that one expected string serves both for
    // what is loaded and for what is written.
    static std::string Flags(Yarnbowl& c) { return Yarnbowl::FlagsText(c.CanRecive_YanrbowlPackList()); }
    static std::string Codes(Yarnbowl& c) { return Yarnbowl::CodesText(c.Current_YanrbowlPackList()); }
};

struct LoadCase {
    const char* name;
    std::string cost, codes, flags;
    int wantCost;
    std::string wantCodes, wantFlags;  // flags as saved: 1 received, 0 receivable
    const char* wantLog;               // a debug line the load writes, or ""
};

TEST_F(YarnbowlState, SavedTextsLoadAsTheirSlotsOrFallBack) {
    // Dropping the leading "0," leaves 16 fields. The codes are cut by 4 characters in the table
    // below for the same reason, as "101," is one field longer in digits.
    const std::string sixteen = kReceivable.substr(2);
    // A list with the wrong number of fields is dropped as a whole, and all its slots become 0. A
    // single bad field costs only its own slot: "abc" in slot 3 loads as code 0 and marks that
    // slot received, while the unreadable flag in slot 7 stays receivable. Flag 7 loads as 1 and
    // flag -3 as 0.
    const std::vector<LoadCase> cases = {
        // Empty slots, which the pack draws anew when shown.
        {"nothing saved", "", "", "", 0, Fields17("0"), kReceivable, "저장 데이터 없어짐"},
        {"16 fields", "5", kCodes.substr(4), sixteen, 5, Fields17("0"), kReceivable, "수량 이상해!"},
        {"18 flags", "5", kCodes, kReceivable + ",0", 5, kCodes, kReceivable, "수량 이상해!"},
        {"a field not a number", "5", WithField(kCodes, 3, "abc"), WithField(kReceivable, 7, "yes"), 5,
         WithField(kCodes, 3, "0"), WithField(kReceivable, 3, "1"), ""},
        {"first slot received", "990", kCodes, WithField(kReceivable, 0, "1"), 990, kCodes,
         WithField(kReceivable, 0, "1"), ""},
        {"flags above 1 and below 0", "0", kCodes, WithField(WithField(kReceivable, 2, "7"), 4, "-3"), 0, kCodes,
         WithField(kReceivable, 2, "1"), ""},
        {"last code gone from the table", "0", Fields17("101", "999999"), kReceivable, 0, Fields17("101", "0"),
         Fields17("0", "1"), ""},
        {"negative cost", "-40", kCodes, kReceivable, -40, kCodes, kReceivable, ""},
        {"garbage cost", "lots", kCodes, kReceivable, 0, kCodes, kReceivable, ""},
        {"cost out of range", "99999999999", kCodes, kReceivable, 0, kCodes, kReceivable, ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty save folder, so texts from the case before cannot pass
        // for this one's.
        FreshSave();
        Launch();
        SaveTexts(c.cost, c.codes, c.flags);
        // The log keeps growing across the cases, so the check below compares with the count taken
        // before the load. It also proves that the line is written once, even when both lists are
        // short.
        const int logsBefore = *c.wantLog ? LogCount(c.wantLog) : 0;
        Yarnbowl& bowl = NewController();
        EXPECT_FALSE(bowl.m_isFirst);
        EXPECT_EQ(bowl.CurrentCost(), c.wantCost);
        EXPECT_EQ(Codes(bowl), c.wantCodes);
        EXPECT_EQ(Flags(bowl), c.wantFlags);
        if (*c.wantLog) {
            EXPECT_EQ(LogCount(c.wantLog), logsBefore + 1);
        }
        // Loading writes nothing back.
        EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemCodesKey), c.codes);
        EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), c.flags);
    }
}

TEST_F(YarnbowlState, ReceivedSlotsAreSavedAsIntegersAndSurviveARestart) {
    Launch();
    SaveTexts("990", kCodes, WithField(kReceivable, 0, "1"));
    Yarnbowl& bowl = NewController();
    // Receiving writes the flags at once, without Refresh_SaveData, and keeps the mark slot 0
    // already had.
    bowl.Recive_Item(5);
    const std::string twoReceived = WithField(WithField(kReceivable, 0, "1"), 5, "1");
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), twoReceived);
    EXPECT_FALSE(bowl.CanRecive_fromSlot(5));
    EXPECT_TRUE(bowl.CanRecive_fromSlot(6));

    bowl.Update_Cost(50);
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlCostKey), "1040");
    // The argument is a change and not a new total: 990 + 50 = 1040, then 1040 - 1000 = 40.
    bowl.Update_Cost(-1000);
    EXPECT_EQ(bowl.CurrentCost(), 40);

    // The screen puts a new draw in slot 2 and asks for the write.
    bowl.m_yarnbowlPack_itemCodeList[2] = 1001;
    // True means receivable, so slot 2 is still saved as 0 and the flag text below equals the
    // earlier one. Only the code text changes.
    bowl.m_yarnbowlPack_reciveList[2] = true;
    bowl.Refresh_SaveData();
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemCodesKey), WithField(kCodes, 2, "1001"));
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), twoReceived);

    Launch();  // same save folder
    Yarnbowl& again = NewController();
    EXPECT_EQ(again.CurrentCost(), 40);
    EXPECT_EQ(Flags(again), twoReceived);
    EXPECT_EQ(again.GetItemCode_fromSlot(2), 1001);
}

TEST_F(YarnbowlState, SetItemListSavesANewPackAndLeavesMemoryAlone) {
    Launch();
    SaveTexts("0", kCodes, WithField(kReceivable, 0, "1"));
    Yarnbowl& bowl = NewController();
    const std::string fresh = Fields17("1001");
    // The new pack goes to the save with every flag back at 0, while this controller keeps showing
    // the old pack. Only a controller created afterwards loads the new one.
    bowl.Set_ItemList(std::vector<int>(17, 1001));
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemCodesKey), fresh);
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), kReceivable);
    EXPECT_EQ(Codes(bowl), kCodes);
    EXPECT_EQ(Flags(bowl), WithField(kReceivable, 0, "1"));

    // The screen asking for the first load again changes nothing either.
    bowl.First_Load();
    EXPECT_EQ(Codes(bowl), kCodes);

    Yarnbowl& next = NewController();
    EXPECT_EQ(Codes(next), fresh);
    EXPECT_EQ(Flags(next), kReceivable);
}

TEST_F(YarnbowlState, SlotsOutsideThePackReadEmptyAndChangeNothing) {
    Launch();
    SaveTexts("0", kCodes, kReceivable);
    Yarnbowl& bowl = NewController();
    for (int slot : {-1, 17, 1000}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(bowl.GetItemCode_fromSlot(slot), 0);
        EXPECT_FALSE(bowl.CanRecive_fromSlot(slot));
        // An index outside the pack must neither mark a slot nor alter the saved flags.
        bowl.Recive_Item(slot);
        EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), kReceivable);
    }
    // Slot 16 is the last valid one, which catches a range check that is one too strict.
    EXPECT_EQ(bowl.GetItemCode_fromSlot(16), 101);
    EXPECT_TRUE(bowl.CanRecive_fromSlot(16));
}

}  // namespace
