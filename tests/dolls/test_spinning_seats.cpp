// The two doll seats of the spinning screen as a player drives them: a tap on
// a seat during a spin opens its list of shelf dolls, a release on the list's
// centre seats the centred doll, whose record leaves the shelf for the seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dolls/doll_object.h"
#include "game/dolls/spinning_seats.h"
#include "tests/dolls/spinning_fixture.h"

namespace {

using namespace spinning_fixture;

// Save keys that hold a seated doll's record, beside shelf keys such as "11"; kHelp and kBuff are
// the scene paths of the same two seats, so the two kinds must not be mixed.
constexpr const char* kSpinn = "SpinnDoll";
constexpr const char* kBuffKey = "BuffDoll";

// Each list sits beside its button: a click on it must not reach the button.
std::string List(const char* seat) {
    const std::string path(seat);
    return path.substr(0, path.size() - 4) + "List";
}

// Drives the two seats through their own buttons and lists. The help seat's list opens in a spin
// by hand and the buff seat's in a spin by a doll, so each test picks the mode for the seat under
// test, then saves records, reloads the shelf and taps.
class SpinningSeats : public SpinningScene {
protected:
    // The screen in a spin by hand (auto false) or by a doll (auto true).
    UI_Spinning& Spinning(bool isAuto) {
        UI_Spinning& screen = Build();
        screen.SetIsSpinning(true);
        screen.m_isAuto = isAuto;
        // Shown with nothing on the wheel, the screen hid its seats.
        H().Find(kHelp)->SetActive(true);
        H().Find(kBuff)->SetActive(true);
        return screen;
    }
    // A tap on the seat and a release on its list: the first doll offered.
    void ChooseFirst(const char* seat) {
        // A failed assertion here ends just this helper; the test that called it goes on to its
        // own checks.
        Tap(seat);
        ASSERT_TRUE(Active(List(seat)));
        Release(List(seat));
    }
    Button_SpinnDollAdd& Help() { return At<Button_SpinnDollAdd>(kHelp); }
    Button_BuffDollAdd& Buff() { return At<Button_BuffDollAdd>(kBuff); }
    // A vacated key still has a record, so emptiness is asked of the record's content rather than
    // of its presence.
    static bool Empty(const std::string& key) { return UI_DollMake::IsEmpty(Doll(key)); }
};

TEST_F(SpinningSeats, EachSeatTakesADollFromItsOwnHpAndLeavesAWornOneOnTheShelf) {
    struct Case {
        const char* what;
        bool help;
        int hp;
        bool seated;
    };
    // The rows sit on both sides of each limit: the help seat takes a doll from 5 hp and the buff
    // seat from 2, so 4 hp is refused by the one and taken by the other.
    const Case cases[] = {
        {"help seat, 4 hp", true, 4, false}, {"help seat, 5 hp", true, 5, true},
        {"help seat, 1 hp", true, 1, false}, {"buff seat, 1 hp", false, 1, false},
        {"buff seat, 2 hp", false, 2, true}, {"buff seat, 4 hp", false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        Spinning(c.help ? false : true);
        // The true marks a set doll; the help seat lists no others, so without it those rows would
        // toast instead of opening a list.
        SaveDoll("11", c.hp, true);
        ReloadShelf();
        const char* seat = c.help ? kHelp : kBuff;
        ChooseFirst(seat);
        const char* seatKey = c.help ? kSpinn : kBuffKey;
        // The record is in one place at a time: a seated doll fills the seat's key and empties key
        // 11, and a refused one does the reverse.
        EXPECT_EQ(!Empty(seatKey), c.seated);
        EXPECT_EQ(Empty("11"), c.seated);
        const Button_DollAdd& button = c.help ? static_cast<Button_DollAdd&>(Help()) : Buff();
        EXPECT_EQ(button.IsItemHere(), c.seated);
        if (c.seated) {
            EXPECT_TRUE(Called(c.help ? "Check_ClearQuest NQuest_0012" : "Check_ClearQuest NQuest_0013"));
        } else {
            EXPECT_EQ(Toast(), ToastText("toast_0205"));
            EXPECT_TRUE(Active(List(seat))) << "the list stays open for another choice";
        }
    }
}

TEST_F(SpinningSeats, TheHelpSeatKnowsItsSetDollsRunAndTheSpinLeftToDo) {
    Spinning(false);
    SaveDoll("12", 60, true);
    ReloadShelf();
    ChooseFirst(kHelp);
    EXPECT_EQ(Help().m_itemCode, Code("Doll_1"));
    EXPECT_EQ(Button_SpinnDollAdd::RunAnimation(Help().m_itemCode), "run1");
    // The button keeps the shelf key the doll came from, even though the record itself has moved
    // to the seat's key.
    EXPECT_EQ(Help().CODE(), "12");
    EXPECT_TRUE(Active(std::string(kScreen) + "/SpinSlider"));
    EXPECT_EQ(Button_SpinnDollAdd::RunAnimation(0), "");

    struct Case {
        float percent;
        float seconds;
    };
    // Each percent already spun takes 6 seconds off 600: at 30, 600 - 180 = 420, and at 60, 240.
    // At 100 the result is the full 600 rather than 0.
    for (const Case& c : {Case{0, 600}, Case{30, 420}, Case{60, 240}, Case{100, 600}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_FLOAT_EQ(Button_SpinnDollAdd::AutoTime(c.percent), c.seconds);
    }
}

TEST_F(SpinningSeats, ListsOfferOnlyWhatEachSeatTakesOrToastWhenNothingIs) {
    struct Case {
        const char* what;
        bool help;
        std::vector<std::pair<const char*, bool>> dolls;  // key, set doll (all special)
        std::vector<std::string> entries;
        // A null toast means the list must open; otherwise the list must stay shut and that toast
        // must show.
        const char* toast;
    };
    const Case cases[] = {
        {"help seat: set dolls only", true, {{"11", false}, {"12", true}}, {"Entry_12"}, nullptr},
        {"help seat: no set doll", true, {{"11", false}}, {}, "toast_0204"},
        {"buff seat: any special doll", false, {{"11", false}, {"12", true}}, {"Entry_11", "Entry_12"}, nullptr},
        {"buff seat: none", false, {}, {}, "system_0152"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        Spinning(!c.help);
        for (const auto& [key, set] : c.dolls) SaveDoll(key, 50, set);
        ReloadShelf();
        const char* seat = c.help ? kHelp : kBuff;
        Tap(seat);
        EXPECT_EQ(Active(List(seat)), c.toast == nullptr);
        if (c.toast) EXPECT_EQ(Toast(), ToastText(c.toast));
        else EXPECT_EQ(Entries(List(seat)), c.entries);
    }
}

TEST_F(SpinningSeats, TheBuffListLeavesOutTheHelpSeatsDoll) {
    Spinning(true);
    SaveDoll("11", 50, true);
    SaveDoll("12", 50, true);
    ReloadShelf();
    // Only the seat's code is set; the record stays on the shelf under 12, so the list has to
    // leave it out by comparing codes.
    Help().m_code = "12";
    Tap(kBuff);
    EXPECT_EQ(Entries(List(kBuff)), std::vector<std::string>{"Entry_11"});
}

TEST_F(SpinningSeats, ASeatedDollKeepsItsRecordAndLockAndItsShelfKeyIsLeftEmptyAndUnlocked) {
    Spinning(false);
    // The last argument locks the doll, so the lock can be seen to travel with the record.
    SaveDoll("13", 70, true, true);
    ReloadShelf();
    const auto before = Doll("13");
    ChooseFirst(kHelp);
    const auto seated = Doll(kSpinn);
    ASSERT_TRUE(seated);
    EXPECT_EQ(seated->m_strDollName, before->m_strDollName);
    EXPECT_EQ(seated->m_iPartsCodes, before->m_iPartsCodes);
    EXPECT_EQ(seated->m_iThreadCodes, before->m_iThreadCodes);
    EXPECT_TRUE(seated->m_isLock);
    const auto left = Doll("13");
    // Leaving the shelf blanks the record instead of deleting it: key 13 still answers, with no
    // lock and hp -1.
    ASSERT_TRUE(left);
    EXPECT_TRUE(Empty("13"));
    EXPECT_FALSE(left->m_isLock);
    EXPECT_EQ(left->m_hp, -1);
    EXPECT_EQ(DollShelf::OfWorkshop()->Get_SpecialDollKeys(), std::vector<std::string>{});
}

TEST_F(SpinningSeats, ADollRestingInASeatIsNeverOverwrittenByTheNextOne) {
    struct Case {
        const char* what;
        bool help;
    };
    for (const Case& c : {Case{"help seat", true}, Case{"buff seat", false}}) {
        SCOPED_TRACE(c.what);
        FreshSave();
        Spinning(!c.help);
        const char* seatKey = c.help ? kSpinn : kBuffKey;
        // Back from the last spin with no free shelf key, the doll rests in its seat.
        SaveDoll(seatKey, 40, true);
        // The hp values differ, 40 in the seat and 60 on the shelf, so the two records can be told
        // apart.
        SaveDoll("11", 60, true, true);
        ReloadShelf();
        const auto resting = Doll(seatKey);
        ChooseFirst(c.help ? kHelp : kBuff);
        EXPECT_TRUE(LogContains("\"" + std::string(seatKey) + "\" still holds another doll"));
        EXPECT_EQ(Doll(seatKey)->m_hp, resting->m_hp);
        EXPECT_FALSE(Empty("11"));
        EXPECT_TRUE(Doll("11")->m_isLock);
        // Asked directly, the move is refused the same way.
        Button_DollAdd& button = c.help ? static_cast<Button_DollAdd&>(Help()) : Buff();
        // m_code names the shelf record to move and the argument names the seat's key that would
        // receive it; with the seat taken, nothing leaves the shelf.
        button.m_code = "11";
        EXPECT_FALSE(button.Remove_Shelf(seatKey));
        EXPECT_FALSE(Empty("11"));
    }
}

TEST_F(SpinningSeats, ASeatGivingBackALockedDollReturnsItsLocker) {
    struct Case {
        bool locked;
        int lockersBack;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.locked);
        FreshSave();
        Spinning(false);
        SaveDoll(kSpinn, 30, true, c.locked);
        Help().m_code = kSpinn;
        // The stock is read just before the removal, so the check measures the change of 1 or 0,
        // whatever the save started with.
        const int lockers = ItemManager::instance()->Get_ItemCount("item_dolllocker");
        Help().Remove_Doll(kSpinn);
        EXPECT_EQ(ItemManager::instance()->Get_ItemCount("item_dolllocker"), lockers + c.lockersBack);
        EXPECT_TRUE(Empty(kSpinn));
    }
}

TEST_F(SpinningSeats, ABuffDollCutsARunningSpinOnlyWhileTimeIsLeft) {
    struct Case {
        float left;
        bool buff;
    };
    for (const Case& c : {Case{100.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.left);
        FreshSave();
        UI_Spinning& screen = Spinning(true);
        Area_Spinning* area = H().Find("AreaManager")->GetComponentInChildren<Area_Spinning>(true);
        ASSERT_TRUE(area);
        screen.m_area = area;
        area->SetTIME(c.left);
        // Cleared so that a true value afterwards can only come from seating the doll.
        screen.m_isBuff = false;
        SaveDoll("11", 50, false);
        ReloadShelf();
        ChooseFirst(kBuff);
        EXPECT_TRUE(Buff().IsItemHere());
        // The doll is seated in both rows; with 0 seconds left there is nothing to cut, so the
        // buff flag stays off.
        EXPECT_EQ(screen.m_isBuff, c.buff);
        const auto* button = H().Find(kBuff)->GetComponent<engine::Image>();
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->enabled()) << "the seat's own button hides; a doll under it stays shown";
        EXPECT_TRUE(Active(std::string(kScreen) + "/BuffDoll"));
    }
}

TEST_F(SpinningSeats, TheHelpSeatOffersToStopItsDollOnlyWhenOneIsThere) {
    struct Case {
        const char* what;
        bool spinning;
        bool isAuto;
        bool seated;
        bool popup;
    };
    const Case cases[] = {
        {"no spin, no doll", false, false, false, false},
        {"no spin, a doll in the seat", false, false, true, true},
        {"an automatic spin", true, true, true, true},
        {"a spin by hand opens the list instead", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        UI_Spinning& screen = Build();
        screen.SetIsSpinning(c.spinning);
        screen.m_isAuto = c.isAuto;
        H().Find(kHelp)->SetActive(true);
        if (c.seated) SaveDoll(kSpinn, 40, true);
        SaveDoll("11", 40, true);
        ReloadShelf();
        Help().m_code = c.seated ? kSpinn : "";
        // Counted before the tap so that the check sees a new request, not one logged by an
        // earlier row.
        const int asked = LogCount("\"simplepopup1\"");
        Tap(kHelp);
        // Asked for whether or not this data holds the popup's row.
        EXPECT_EQ(Active(ui_test::kSimple) || LogCount("\"simplepopup1\"") > asked, c.popup);
        // In these rows the tap leads to the popup or to the list or, with no spin and no doll, to
        // neither.
        EXPECT_EQ(Active(List(kHelp)), c.spinning && !c.isAuto);
    }
}

TEST_F(SpinningSeats, ARestoredHelpSeatRunsAtTheWheelOrRestsInItsThumbnail) {
    struct Case {
        const char* what;
        bool spinning;
        int hp;
        bool resting;
    };
    // The flag and the hp decide together: hp 0 in a spin goes to the wheel, while hp 30 without a
    // spin or hp -1 in a spin shows the thumbnail.
    const Case cases[] = {{"a running spin", true, 0, false},
                          {"no spin", false, 30, true},
                          {"a running spin, an ordinary doll", true, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        UI_Spinning& screen = Build();
        screen.SetIsSpinning(c.spinning);
        SaveDoll(kSpinn, c.hp, true);
        Help().Init(kSpinn);
        H().Step();
        EXPECT_TRUE(Help().IsItemHere());
        EXPECT_EQ(Help().m_itemCode, Code("Doll_1"));
        EXPECT_EQ(Active(std::string(kScreen) + "/Resting"), c.resting);
        EXPECT_EQ(Active(std::string(kScreen) + "/SpinSlider"), !c.resting);
        if (c.resting) EXPECT_EQ(At<Item_UI_Doll>(std::string(kScreen) + "/Resting").CODE(), kSpinn);
    }
}

}  // namespace
