// The doll making page on scene "Main": the make check, what making takes
// and where the doll goes, mixed and special choices, the cotton need of a
// paper's Note, the part rules of every frame and the preview's skin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/ui/ui.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/select_scroll_threat.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kPage = "Canvas/UI_Doll/UI_DollMake";
using BODY_TYPE = UI_Doll_AddButton::BODY_TYPE;

// A missing item fails the test through EXPECT but does not stop it, and the null pointer is
// returned. Code, Count and Own test for it and fall back to 0 or to doing nothing.
ItemManager::ItemInfoPtr Item(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    EXPECT_TRUE(info) << name;
    return info;
}
int Code(const std::string& name) {
    const ItemManager::ItemInfoPtr info = Item(name);
    return info ? info->m_iItemCode : 0;
}
int Count(const std::string& name) {
    const ItemManager::ItemInfoPtr info = Item(name);
    return info ? info->m_iItemCount : 0;
}
// Writes the stock straight onto the shared item record. It replaces the count rather than adding
// to it, so a later call overrides what Choose stocked.
void Own(const std::string& name, int count) {
    if (const ItemManager::ItemInfoPtr info = Item(name)) info->m_iItemCount = count;
}

// What one doll is made from. The two arrays use the same index order as the tables in Choose, and
// an empty string leaves that part, thread or cotton unchosen.
struct Choice {
    std::string papers[5];   // head, body, ear, leg, tail: "paper_<part>_<N>" or ""
    std::string threads[5];  // same order: item names or ""
    std::string cotton;
};

// Set 1 (the bunny) sewn in its own pink thread with plain cotton: needs 10 cotton.
Choice Bunny() {
    return {{"paper_head_1", "paper_body_1", "paper_ear_1", "paper_leg_1", "paper_tail_1"},
            {"thread_27", "thread_27", "thread_27", "thread_27", "thread_27"},
            "Cotton"};
}

// Each test starts on a fresh save with the scene launched and the making page open. Tests that
// loop over cases repeat those three steps in the same order, so no stock or doll carries over
// from one case to the next.
class DollMaking : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
        OpenPage();
    }
    // Looked up again on each call, since a test may launch the scene anew in between. The result
    // is dereferenced at once, so the scene must hold the page.
    UI_DollMake& Page() { return *Get<UI_DollMake>(kPage); }
    UI_Doll* Workshop() { return UIManager::instance()->Get_Panel<UI_Doll>(); }
    // As the hub does: the workshop, then its making page.
    void OpenPage() {
        // The page is a child of the workshop, so it cannot become active in the scene until its
        // parent is. The step in between lets the workshop start before the page is shown and set
        // up.
        Workshop()->gameObject()->SetActive(true);
        H().Step();
        H().Find(kPage)->SetActive(true);
        Page().Init();
        H().Step();
    }
    // Enough of everything the choice needs, papers taken as the list takes them.
    void Choose(const Choice& c, bool stock = true) {
        static const BODY_TYPE types[5] = {BODY_TYPE::head, BODY_TYPE::body, BODY_TYPE::ear, BODY_TYPE::leg,
                                           BODY_TYPE::tail};
        static const char* parts[5] = {"head", "body", "ear", "leg", "tail"};
        UI_DollMake& page = Page();
        // No frame runs until the whole choice is in place. The page's part rules act on a step,
        // and the head comes before the body here, so stepping midway would show them a head with
        // no body.
        for (int i = 0; i < 5; ++i) {
            if (c.papers[i].empty()) continue;
            if (stock) Own(c.papers[i], 1);
            // The preview call only draws the paper. Take is what writes it into the doll record
            // that making reads, so both are needed.
            page.Change_Doll_Preview(types[i], c.papers[i]);
            Take(types[i], c.papers[i]);
        }
        for (int i = 0; i < 5; ++i)
            if (!c.threads[i].empty()) {
                // Five covers the worst case of one thread on all five parts. As Own sets the
                // count, naming the same thread five times still leaves 5 in stock, not 25.
                if (stock) Own(c.threads[i], 5);
                page.Take(parts[i], Code(c.threads[i]));
            }
        if (!c.cotton.empty()) {
            if (stock) Own(c.cotton, 20);
            page.Take("cotton", Code(c.cotton));
        }
        H().Step();
    }
    // What a centred owned paper does to the record.
    void Take(BODY_TYPE type, const std::string& paper) {
        UI_DollMake& page = Page();
        const ItemManager::ItemInfoPtr item = Item(paper);
        // Name and code are set together so that they always describe the same paper. The item is
        // dereferenced here, so the paper must be a real item name.
        switch (type) {
            case BODY_TYPE::head: page.m_dollInfo.m_headImageName = paper, page.m_dollInfo.m_headCode = item->m_iItemCode; break;
            case BODY_TYPE::body: page.m_dollInfo.m_bodyImageName = paper, page.m_dollInfo.m_bodyCode = item->m_iItemCode; break;
            case BODY_TYPE::ear: page.m_dollInfo.m_earImageName = paper, page.m_dollInfo.m_earCode = item->m_iItemCode; break;
            case BODY_TYPE::leg: page.m_dollInfo.m_legImageName = paper, page.m_dollInfo.m_legCode = item->m_iItemCode; break;
            case BODY_TYPE::tail: page.m_dollInfo.m_tailImageName = paper, page.m_dollInfo.m_tailCode = item->m_iItemCode; break;
        }
        // The cost text follows the new record, then Reset redraws the preview from that record.
        page.Change_CostText();
        page.Reset();
    }
    // An inactive toast reads as empty text, so words left over from an earlier message are not
    // mistaken for a new one.
    std::string Toast() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }
    std::optional<SaveManager::SaveDollInfo> Doll(const std::string& key) {
        return SaveManager::instance()->Get_SaveDollInfo(key);
    }
};

// The toast tells the two kinds of refusal apart: a missing paper gives toast_0097, while a
// missing thread, unchosen cotton or too little cotton gives toast_0098. The bunny needs 10
// cotton, so 10 passes and 9 fails.
TEST_F(DollMaking, TheMakeCheckWantsFivePapersThreadsAndEnoughCotton) {
    struct Case {
        const char* what;
        std::function<void(Choice&)> change;
        int cottonOwned;
        bool canMake;
        const char* toast;
    } cases[] = {
        {"everything chosen", [](Choice&) {}, 20, true, nullptr},
        {"exactly the need", [](Choice&) {}, 10, true, nullptr},
        {"one cotton short", [](Choice&) {}, 9, false, "toast_0098"},
        {"no tail paper", [](Choice& c) { c.papers[4].clear(); }, 20, false, "toast_0097"},
        {"the head placeholder", [](Choice& c) { c.papers[0] = "paper_head"; }, 20, false, "toast_0097"},
        {"no leg thread", [](Choice& c) { c.threads[3].clear(); }, 20, false, "toast_0098"},
        {"no cotton", [](Choice& c) { c.cotton.clear(); }, 20, false, "toast_0098"},
    };
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        OpenPage();
        Choice choice = Bunny();
        c.change(choice);
        // Choose looks papers up as items, so the bare placeholder name is kept away from it and
        // written straight into the record afterwards. The check must then treat a name that is
        // not empty as no paper.
        const bool placeholder = choice.papers[0] == "paper_head";
        if (placeholder) choice.papers[0].clear();
        Choose(choice);
        if (placeholder) Page().m_dollInfo.m_headImageName = "paper_head";
        // Has to come after Choose, which stocks 20 cotton and would overwrite this count.
        Own("Cotton", c.cottonOwned);
        H().Step();
        EXPECT_EQ(Page().CanMakeDoll(), c.canMake) << c.what;
        EXPECT_EQ(TextAt(std::string(kPage) + "/Make/Label"), Popups()->GetOutputContext("system_0111")) << c.what;
        if (c.canMake) continue;
        Page().Click_MakeDoll();
        H().Step();
        EXPECT_EQ(Toast(), Popups()->GetOutputContext(c.toast)) << c.what;
        // A refused doll may leave no record at all or one with empty parts, and either is
        // accepted. The size is tested before the first code is read, and a code above 0 would
        // mean a doll was saved.
        EXPECT_FALSE(Doll("13") && Doll("13")->m_iPartsCodes.size() == 5 && Doll("13")->m_iPartsCodes[0] > 0) << c.what;
    }
}

TEST_F(DollMaking, ASetDollTakesItsPartsAndLandsOnTheFirstMakingKey) {
    Choose(Bunny());
    EXPECT_EQ(Page().COTTON_COUNT(), 10);
    EXPECT_EQ(TextAt(std::string(kPage) + "/CottonCount"), "X10");
    // Read before making, so the later check measures the gain and does not depend on what a fresh
    // save starts with.
    const int setItems = Count("Doll_1");
    Page().Click_MakeDoll();
    H().Step();
    const auto doll = Doll("13");
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->m_strDollName, Item("Doll_1")->m_strKorName);
    // An hp of -1 marks an ordinary doll; a special one is saved with 100.
    EXPECT_EQ(doll->m_hp, -1);
    EXPECT_EQ(UI_DollMake::JudgeSetDoll(*doll), Code("Doll_1"));
    for (const char* paper : {"paper_head_1", "paper_body_1", "paper_ear_1", "paper_leg_1", "paper_tail_1"})
        EXPECT_EQ(Count(paper), 0) << paper;
    // One thread went to each of the five parts, 5 - 5 = 0, and the cotton drops by the need, 20 -
    // 10 = 10.
    EXPECT_EQ(Count("thread_27"), 0);
    EXPECT_EQ(Count("Cotton"), 10);
    EXPECT_EQ(Count("Doll_1"), setItems + 1);
    // The page starts over and the shelf screen shows the doll.
    EXPECT_TRUE(Active("Canvas/UI_Doll/UI_DollShelf"));
    EXPECT_TRUE(Page().m_dollInfo.m_bodyImageName.empty());
    EXPECT_TRUE(Active(std::string(kPage) + "/MainButton"));
    EXPECT_FALSE(Active(std::string(kPage) + "/ThreadPanel"));
}

TEST_F(DollMaking, NoFreeShelfKeyConsumesNothing) {
    const std::vector<int> parts = {Code("paper_head_6"), Code("paper_body_6"), Code("paper_ear_6"),
                                    Code("paper_leg_6"), Code("paper_tail_6")};
    // Fills all nine slots of shelf 1 with set-6 dolls, which leaves making no key to use. The
    // papers, thread, cotton and the choice itself must then all stay as they were.
    for (int slot = 1; slot <= 9; ++slot)
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(UI_DollMake::ShelfKey(1, slot), "", parts,
                                                           std::vector<int>(5, Code("thread_18")), -1, false));
    Choose(Bunny());
    Page().Click_MakeDoll();
    H().Step();
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0166"));
    EXPECT_EQ(Count("paper_head_1"), 1);
    EXPECT_EQ(Count("thread_27"), 5);
    EXPECT_EQ(Count("Cotton"), 20);
    EXPECT_EQ(Page().m_dollInfo.m_bodyImageName, "paper_body_1");
}

TEST_F(DollMaking, OneThreadOnThreePartsIsTakenThreeTimes) {
    Choice choice = Bunny();
    // Leg and tail switch to the second thread, so head, body and ear use three of the first and
    // the other two parts use two of the second.
    choice.threads[3] = choice.threads[4] = "thread_18";
    Choose(choice);
    EXPECT_EQ(Page().Get_CurrentUseItemCount(Code("thread_27")), 3);
    EXPECT_EQ(Page().Get_CurrentUseItemCount(Code("thread_18")), 2);
    // The thread list keeps a thread only while some is left over.
    Own("thread_27", 3);
    // With 3 of each owned, thread_27 has 3 - 3 = 0 left and drops out of the list, while
    // thread_18 has 3 - 2 = 1 left and stays.
    Own("thread_18", 3);
    EXPECT_EQ(SelectScroll_Threat::Kept({Code("thread_27"), Code("thread_18")}, &Page()),
              std::vector<int>{Code("thread_18")});
    Page().Click_MakeDoll();
    H().Step();
    EXPECT_EQ(Count("thread_27"), 0);
    EXPECT_EQ(Count("thread_18"), 1);
    // All five papers are from set 1, yet the mixed threads alone make it a doll of no set, which
    // is judged as -1.
    EXPECT_EQ(UI_DollMake::JudgeSetDoll(Doll("13")), -1);
    // A doll of no set waits for its name before it is sold; the card
    // holds until a name is given, and that name is the one saved.
    EXPECT_FALSE(DollShelf::OfWorkshop()->CanSell("13"));
    EXPECT_TRUE(Popups()->CantTurnOff());
    const std::string card = "Canvas/PopupManager/PopupNotice";
    ASSERT_TRUE(Active(card + "/NameBox"));
    EXPECT_EQ(Doll("13")->m_strDollName, "");
    Get<engine::InputField>(card + "/NameBox/NameField")->TypeText("Patch");
    ASSERT_TRUE(H().Tap(card + "/NameBox/Confirm"));
    H().Step();
    EXPECT_EQ(Doll("13")->m_strDollName, "Patch");
    EXPECT_TRUE(DollShelf::OfWorkshop()->CanSell("13"));
}

TEST_F(DollMaking, SpecialThreadsWithPlainCottonAskThenMakeAnOrdinaryDoll) {
    Choice choice = Bunny();
    for (std::string& t : choice.threads) t = "spethread_27";
    Choose(choice);
    Page().Click_MakeDoll();
    H().Step();
    ASSERT_TRUE(Active(ui_test::kSimple));
    // Nothing is saved while the question is open; the left button is the answer that goes on to
    // make the doll.
    EXPECT_FALSE(Doll("13") && Doll("13")->m_iPartsCodes[0] > 0);
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
    H().Step();
    const auto doll = Doll("13");
    ASSERT_TRUE(doll);
    // Special threads alone do not make a special doll. With plain cotton it is saved as ordinary,
    // though the special threads are still used up.
    EXPECT_EQ(doll->m_hp, -1);
    EXPECT_EQ(Count("spethread_27"), 0);
}

TEST_F(DollMaking, ASpecialSetDollIsFullAndItsItemComesTwice) {
    Choice choice = Bunny();
    for (std::string& t : choice.threads) t = "spethread_27";
    // With the special cotton as well as the five special threads, no question comes up and the
    // doll is made at once.
    choice.cotton = "Cotton_Special";
    Choose(choice);
    const int setItems = Count("Doll_1");
    Page().Click_MakeDoll();
    H().Step();
    const auto doll = Doll("13");
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->m_hp, 100);
    EXPECT_EQ(Count("Doll_1"), setItems + 2);
    EXPECT_EQ(Count("Cotton_Special"), 10);
}

TEST_F(DollMaking, APaperNoteThatIsNoWholeNumberNeedsNoCotton) {
    struct Case {
        const char* note;
        int need;
        bool logged;
    } cases[] = {{"3", 3, false}, {"12", 12, false}, {"", 0, true}, {"two", 0, true}, {"2.5", 0, true},
                 {"99999999999999", 0, true}};
    const ItemManager::ItemInfoPtr paper = Item("paper_head_1");
    for (const Case& c : cases) {
        // Clears the log so that each case sees only its own message, not one left by the case
        // before.
        engine::Debug::Clear();
        paper->m_strNote = c.note;
        // A note must be a whole number that fits. "2.5" is not cut down to 2, and the
        // fourteen-digit note counts as 0 instead of wrapping round.
        EXPECT_EQ(UI_DollMake::CottonNeedOf(paper), c.need) << c.note;
        EXPECT_EQ(LogContains("no whole cotton need"), c.logged) << c.note;
    }
    // The page's need is the others' sum.
    paper->m_strNote = "lots";
    Choose(Bunny());
    // The bunny normally needs 10, of which the head's paper gives 3. With its note unreadable the
    // head adds 0, and the other four parts still add up to 7.
    EXPECT_EQ(Page().COTTON_COUNT(), 7);
}

TEST_F(DollMaking, PartsWaitForTheBodyAndTheEarForTheHead) {
    Choose(Bunny());
    const std::string row = std::string(kPage) + "/AddButtons";
    Page().OnChooserClosed();
    H().Step();
    ASSERT_TRUE(Active(row));
    EXPECT_TRUE(Active(row + "/Ear"));
    // The record is emptied directly, and the page's next step applies the rule: the ear goes with
    // the head, while the leg, which depends on the body, stays.
    Page().m_dollInfo.m_headImageName.clear();
    H().Step();
    EXPECT_FALSE(Active(row + "/Ear"));
    EXPECT_TRUE(Page().m_dollInfo.m_earImageName.empty());
    EXPECT_EQ(Page().m_dollInfo.m_legImageName, "paper_leg_1");
    Page().m_dollInfo.m_bodyImageName.clear();
    H().Step();
    EXPECT_FALSE(Active(row));
    EXPECT_TRUE(Active(std::string(kPage) + "/MainButton"));
    EXPECT_TRUE(Page().m_dollInfo.m_legImageName.empty());
    EXPECT_TRUE(Page().m_dollInfo.m_tailImageName.empty());
}

TEST_F(DollMaking, ThePreviewRebuildsItsSkinOnlyForANewPaper) {
    UI_DollMake& page = Page();
    const int before = page.SkinBuilds();
    Choose(Bunny());
    const int built = page.SkinBuilds();
    // Choosing five papers may build the skin several times, so only a rise is checked here. The
    // count after it is the baseline for the exact checks below.
    EXPECT_GT(built, before);
    engine::SkeletonGraphic* preview = Get<engine::SkeletonGraphic>(std::string(kPage) + "/Preview");
    ASSERT_TRUE(preview);
    // An empty slot reads as a clear colour, so a head that is not drawn fails the comparison
    // instead of crashing.
    auto tint = [&] {
        const engine::Slot* slot = preview->skeleton().FindSlot("head_back");
        return slot && slot->GetAttachment() ? slot->GetAttachment()->GetColor() : engine::Color::clear();
    };
    const engine::Color pink = DollObject::HtmlColor("F2A7BB"), sky = DollObject::HtmlColor("9FC3E8");
    // Channels run from 0 to 1, so 0.01 allows about two and a half steps of 255 for rounding.
    // Alpha is left out.
    auto same = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
    };
    EXPECT_TRUE(same(tint(), pink));
    // A thread only recolours; frames with nothing changed draw nothing new.
    Own("thread_18", 5);
    page.Take("head", Code("thread_18"));
    for (int i = 0; i < 5; ++i) H().Step();
    EXPECT_EQ(page.SkinBuilds(), built);
    EXPECT_TRUE(same(tint(), sky));
    // A new paper rebuilds and keeps every thread's colour.
    Own("paper_head_6", 1);
    // The record alone changes here, without a separate preview call, so exactly one more build is
    // expected.
    Take(BODY_TYPE::head, "paper_head_6");
    EXPECT_EQ(page.SkinBuilds(), built + 1);
    EXPECT_TRUE(same(tint(), sky));
}

}  // namespace

namespace {

// A head name that is cut short or names no pattern draws no head; the rest
// of the doll stays on the preview and nothing throws.
TEST_F(DollMaking, APreviewedHeadWithoutAPatternDrawsNoHead) {
    Choose(Bunny());
    engine::SkeletonGraphic* preview = Get<engine::SkeletonGraphic>(std::string(kPage) + "/Preview");
    ASSERT_TRUE(preview);
    auto drawn = [&](const char* slot) {
        const engine::Slot* s = preview->skeleton().FindSlot(slot);
        return s && s->GetAttachment();
    };
    ASSERT_TRUE(drawn("head_back"));
    // The names lack a number, end at the underscore, carry a number with no pattern, or lack the
    // part as well.
    for (const char* name : {"paper_head", "paper_head_", "paper_head_99", "paper"}) {
        // Only the preview gets the bad name. The record still holds paper_head_1, which is why
        // Reset brings the head back before the next name is tried.
        Page().Change_Doll_Preview(BODY_TYPE::head, name);
        EXPECT_FALSE(drawn("head_back")) << name;
        EXPECT_TRUE(drawn("body_back")) << name;
        Page().Reset();
        EXPECT_TRUE(drawn("head_back")) << name;
    }
}

}  // namespace
