// The thread and cotton chooser as a player drives it: the shipped thread
// panel (data/Templates/DollThreadPanel.json) in scene "Main", carried by a
// recording page that answers as the making or the repair page would. Slots
// are tapped, the list is scrolled by its bar and a release on the list's
// centre confirms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/ui/ui.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/select_scroll_threat.h"
#include "game/ui/widgets/select_scroll.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/support/owned_items.h"
#include "tests/dolls/shop_recording_scene.h"
#include "tests/ui/main/main_scene_test.h"

// Answers the chooser as a page would and records what it is handed.
class RecordingThreadPage : public engine::Component, public ThreatChooserPage {
    ENGINE_COMPONENT(RecordingThreadPage, engine::Component)
public:
    bool IsRepairPage() const override { return repair; }
    bool CanChoose() const override { return canChoose; }
    // Items absent from the map count as zero used, so a test only has to list the ones the dolls
    // consume. The lookup goes through find, which adds no entry for codes that were merely asked
    // about.
    int Get_CurrentUseItemCount(int itemCode) const override {
        const auto at = used.find(itemCode);
        return at == used.end() ? 0 : at->second;
    }
    // The category arrives as a plain int. Only cotton is told apart; every other value is
    // answered with the thread need.
    int NeedOf(int category) const override {
        return category == static_cast<int>(Button_Threat::CATEGORY::cotton) ? cottonNeed : threadNeed;
    }
    // Keeps only the latest code for each part. Reading a part with [] that was never handed over
    // inserts code 0, so a test that must prove no call happened has to use count instead.
    void Take(const std::string& part, int itemCode) override { taken[part] = itemCode; }
    void Preview(const std::string& part, int itemCode) override { previewed[part] = itemCode; }
    void Change_CostText() override { ++costTexts; }

    // The defaults describe a making page that allows choosing, has nothing in use and needs
    // nothing. Each test changes just the answers it is about, and it can do so after Build
    // because the getters read these fields at every call.
    bool repair = false;
    bool canChoose = true;
    std::map<int, int> used;
    int cottonNeed = 0;
    int threadNeed = 0;
    std::map<std::string, int> taken, previewed;
    int costTexts = 0;
};

ENGINE_REGISTER(RecordingThreadPage) {}

namespace {

using owned_items::Code;
using owned_items::SetOwned;

constexpr const char* kPanel = "Canvas/ThreadPanel";
constexpr const char* kList = "Canvas/ThreadPanel/ThreadList";
constexpr const char* kContent = "Canvas/ThreadPanel/ThreadList/Viewport/Content";

class ThreadChooser : public ShopRecordingScene {
protected:
    // The panel under the canvas, its page on the panel itself; every doll
    // thread and cotton unowned, the basic threads marked "normal".
    RecordingThreadPage& Build(bool repair) {
        // The scene has to be launched first, because the panel is instantiated under a Canvas
        // that is looked up in it.
        Launch();
        engine::GameObject* panel = engine::Instantiate(engine::Resources::LoadTemplate("DollThreadPanel"),
                                                        H().Find("Canvas")->transform());
        panel->SetName("ThreadPanel");
        // The page is attached and told its mode before SetActive(true), so code that runs on
        // activation can already find it and get the right repair answer.
        m_page = panel->AddComponent<RecordingThreadPage>();
        Page().repair = repair;
        panel->SetActive(true);
        ItemManager* items = ItemManager::instance();
        for (int code : items->Get_ItemCodes_By_Category("doll"))
            if (const std::string& sub = items->Get_ItemInfo(code)->m_strSubCategory; sub == "thread" || sub == "cotton")
                items->Remove_Item(code);
        // Fills the mark only where the item table leaves it empty, so a value the data does
        // supply is kept. The change is made on the shared item info, before the first step and
        // before any list is built.
        for (const char* name : {"thread_27", "thread_18"})
            if (ItemManager::ItemInfoPtr info = owned_items::Info(name); info->m_strSubInfo.empty())
                info->m_strSubInfo = "normal";
        H().Step();
        return Page();
    }
    // Dereferences the handle without a check, so Build must have run and the panel must still
    // exist.
    RecordingThreadPage& Page() { return *m_page.get(); }
    SelectScroll_Threat& List() { return *Get<SelectScroll_Threat>(kList); }

    // Taps a slot ("head" … "tail", "cotton") and lets the list settle.
    void TapSlot(const std::string& slot) {
        // An ASSERT in a helper leaves only the helper. After a failed tap the test is marked
        // failed but its body goes on, so later mismatches may just be consequences of the tap
        // named here.
        std::string error;
        ASSERT_TRUE(H().Tap(std::string(kPanel) + "/RecipeSlots/" + slot, &error)) << error;
        H().Step(3);
    }
    // The entries' names in order ("Entry_<code>", "AddEntry").
    std::vector<std::string> Entries() {
        // Handles whose object is gone are skipped, so the names cover only live entries, in list
        // order.
        std::vector<std::string> names;
        for (const auto& entry : List().m_itemObjectList)
            if (engine::GameObject* go = entry.get()) names.push_back(go->name());
        return names;
    }
    static std::string Entry(const std::string& item) { return "Entry_" + std::to_string(Code(item)); }
    // Centres an entry by the bar, as a drag would leave it.
    void ScrollTo(int index) {
        // The count includes the closing AddEntry. With two threads and the plus, n is 3, so index
        // 1 puts the bar at 1/3 and the last index at 2/3, not at 1.
        const int n = static_cast<int>(List().m_itemObjectList.size());
        List().m_scrollbar->SetValue(engine::SafeRatio(index, n));
        H().Step(2);
    }
    // A tap on the list's centre: the release confirms the centred cell.
    void Release() {
        // Press and release use the same point and fall in separate frames, so the list sees a
        // finished tap with no movement between.
        const engine::Vector3 p = List().transform()->position();
        H().PointerDown({p.x, p.y});
        H().Step();
        H().PointerUp({p.x, p.y});
        H().Step();
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    // Resolves the expected wording from the text table, so toast checks compare by code and do
    // not depend on the wording itself.
    static std::string Text(const std::string& code) {
        return TextTable::Resolve(code);
    }

private:
    engine::Handle<RecordingThreadPage> m_page;
};

TEST_F(ThreadChooser, MakingSlotsOfferWhatIsLeftAfterTheDollsOwnUse) {
    Build(false);
    struct Case {
        int owned, used;
        bool offered;
        const char* count;
    };
    // What is offered is owned minus used: 2 - 1 leaves "1", 1 - 1 leaves nothing and drops the
    // entry, 3 - 0 leaves "3". The list is not closed between rounds, so each tap on the slot must
    // rebuild it from the new numbers.
    for (const Case c : {Case{2, 1, true, "1"}, Case{1, 1, false, ""}, Case{3, 0, true, "3"}, Case{0, 0, false, ""}}) {
        SetOwned("thread_27", c.owned);
        // A second thread that is in stock in every round shows that only the exhausted one
        // disappears.
        SetOwned("thread_18", 1);
        Page().used = {{Code("thread_27"), c.used}};
        TapSlot("body");
        const std::vector<std::string> expected =
            c.offered ? std::vector<std::string>{Entry("thread_27"), Entry("thread_18"), "AddEntry"}
                      : std::vector<std::string>{Entry("thread_18"), "AddEntry"};
        EXPECT_EQ(Entries(), expected) << c.owned << " owned, " << c.used << " used";
        if (c.offered) {
            EXPECT_EQ(TextAt(std::string(kContent) + "/" + Entry("thread_27") + "/Count"), c.count);
        }
        EXPECT_TRUE(Active(std::string(kList) + "/Tabs"));
    }
}

TEST_F(ThreadChooser, TabsListBasicSpecialAndEveryOwnedThreadEachEndingInThePlus) {
    Build(false);
    for (const char* name : {"thread_27", "thread_18", "spethread_18"}) SetOwned(name, 2);
    TapSlot("head");
    struct Case {
        const char* tab;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"Basic", {Entry("thread_27"), Entry("thread_18"), "AddEntry"}},
        {"Special", {Entry("spethread_18"), "AddEntry"}},
        {"All", {Entry("thread_27"), Entry("thread_18"), Entry("spethread_18"), "AddEntry"}},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(H().Tap(std::string(kList) + "/Tabs/" + c.tab, &error)) << error;
        H().Step(2);
        EXPECT_EQ(Entries(), c.entries) << c.tab;
    }
}

TEST_F(ThreadChooser, ScrollingAppliesEachCentredThreadAndReleaseConfirmsAndCloses) {
    Build(false);
    SetOwned("thread_27", 1);
    SetOwned("thread_18", 1);
    TapSlot("ear");
    // Goes to the second cell before returning to the first, so both scrolls really move the bar
    // and each must hand over its own thread.
    ScrollTo(1);
    EXPECT_EQ(Page().taken["ear"], Code("thread_18"));
    ScrollTo(0);
    EXPECT_EQ(Page().taken["ear"], Code("thread_27"));
    // Asks only that the cost was refreshed at least once; the number of refreshes is left open.
    EXPECT_GT(Page().costTexts, 0);
    ScrollTo(1);
    Release();
    EXPECT_EQ(Page().taken["ear"], Code("thread_18"));
    EXPECT_FALSE(Active(kList));
    EXPECT_TRUE(Active(std::string(kPanel) + "/RecipeSlots/ear/Item"));
    EXPECT_FALSE(Active(std::string(kPanel) + "/RecipeSlots/ear/Empty"));
    // Reopened, the list centres the thread already in the slot ...
    TapSlot("ear");
    EXPECT_EQ(List().m_currentIndex, 1);
    // ... and the first cell once that thread is no longer offered.
    SetOwned("thread_18", 0);
    // The new special thread keeps the list at three entries, so index 1 would still be valid but
    // would mean a different thread. The list must therefore look for the slot's code and fall
    // back to 0, not reuse the old index.
    SetOwned("spethread_18", 1);
    TapSlot("ear");
    EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("thread_27"), Entry("spethread_18"), "AddEntry"}));
    EXPECT_EQ(List().m_currentIndex, 0);
}

TEST_F(ThreadChooser, TheSlotsThreadCentresTheListAfterThePhysicsStep) {
    Build(false);
    for (const char* name : {"thread_27", "thread_18", "spethread_18"}) SetOwned(name, 1);
    // Puts the thread in the slot directly, without the list, so the centring can only come from
    // the slot's own state.
    Get<Button_Threat>(std::string(kPanel) + "/RecipeSlots/leg")->Change_ButtonState(Code("spethread_18"));
    TapSlot("leg");
    // Many more frames than TapSlot waits, so the position has to hold after the physics step and
    // not just right after opening.
    H().Step(30);
    EXPECT_EQ(List().m_currentIndex, 2);
    // Three threads and the plus make four entries, so index 2 belongs at 2 / 4 = 0.5.
    EXPECT_NEAR(List().m_scrollbar->value(), engine::SafeRatio(2, 4), 1e-3f);
    EXPECT_EQ(Page().taken["leg"], Code("spethread_18"));
}

TEST_F(ThreadChooser, CottonBelowTheNeedEmptiesTheSlotAndAReleaseToasts) {
    Build(false);
    SetOwned("Cotton", 2);
    Page().cottonNeed = 3;
    TapSlot("cotton");
    EXPECT_FALSE(Active(std::string(kList) + "/Tabs"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("Cotton"), "AddEntry"}));
    ScrollTo(0);
    // Two owned against a need of three: the page is handed -1, which stands for an emptied slot.
    // This differs from the repair page below, where a thread short of the need is not handed over
    // at all.
    EXPECT_EQ(Page().taken["cotton"], -1);
    EXPECT_TRUE(Active(std::string(kPanel) + "/RecipeSlots/cotton/Empty"));
    Release();
    EXPECT_EQ(Toast(), Text("toast_0102"));
    EXPECT_FALSE(Active(kList));
    // Enough cotton: the same scroll fills the slot.
    Page().cottonNeed = 2;
    TapSlot("cotton");
    ScrollTo(0);
    EXPECT_EQ(Page().taken["cotton"], Code("Cotton"));
}

TEST_F(ThreadChooser, RepairOffersSpecialItemsOnlyWithoutTabsAndChecksTheNeed) {
    Build(true);
    // The ordinary items are well stocked on purpose, so their absence from the list proves the
    // repair filter and not an empty bag.
    for (const char* name : {"thread_27", "thread_18", "Cotton"}) SetOwned(name, 5);
    SetOwned("spethread_27", 2);
    SetOwned("Cotton_Special", 1);
    Page().threadNeed = 3;
    // One special cotton against a need of one: an exact match is enough, while two threads
    // against three are not.
    Page().cottonNeed = 1;
    TapSlot("head");
    EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("spethread_27"), "AddEntry"}));
    EXPECT_FALSE(Active(std::string(kList) + "/Tabs"));
    ScrollTo(0);
    EXPECT_EQ(Page().taken.count("head"), 0u) << "two of three threads are not enough";
    Release();
    EXPECT_EQ(Toast(), Text("toast_0102"));
    TapSlot("cotton");
    EXPECT_EQ(Entries(), (std::vector<std::string>{Entry("Cotton_Special"), "AddEntry"}));
    ScrollTo(0);
    EXPECT_EQ(Page().taken["cotton"], Code("Cotton_Special"));
}

TEST_F(ThreadChooser, RepairWithoutADollToastsAndOpensNothing) {
    Build(true);
    // Plenty of the special thread is owned, so the refusal can only come from canChoose.
    SetOwned("spethread_27", 5);
    Page().canChoose = false;
    TapSlot("head");
    EXPECT_EQ(Toast(), Text("toast_0149"));
    EXPECT_FALSE(Active(kList));
}

TEST_F(ThreadChooser, NothingOwnedLeavesThePlusAloneAtZeroLeadingToTheMaterialShop) {
    Build(false);
    TapSlot("body");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"AddEntry"}));
    H().Step(10);
    const float value = List().m_scrollbar->value();
    // A lone entry leaves no distance to scroll, where a position computed as a ratio could become
    // 0 / 0. Finiteness is checked apart from the value so that such a result is reported plainly.
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(List().m_currentIndex, 0);
    Release();
    EXPECT_FALSE(Active(kList));
    // Confirming the plus must make both calls in this order: first the material shop, then its
    // thread section.
    EXPECT_EQ(shop.calls, (std::vector<std::string>{
                              "shop " + std::to_string(static_cast<int>(ItemManager::SHOP_TYPE::material)),
                              "sub doll/thread"}));
}

TEST_F(ThreadChooser, PaddingKeeps865ReferencePixelsAtAnyScreenShape) {
    struct Case {
        int width, height, padding;
    };
    // The padding follows the aspect ratio. 1080 / 2160 is 0.5 against 0.5625 for 1080 / 1920, so
    // 865 * 0.5 / 0.5625 = 768.9, cut to 768. 1440 x 2560 has the reference shape and keeps 865
    // despite its higher resolution.
    for (const Case c : {Case{1080, 2160, 768}, Case{1080, 1920, 865}, Case{1440, 2560, 865}})
        EXPECT_EQ(SelectScroll::ScaledPadding(c.width, c.height, SelectScroll_Threat::kPadding), c.padding)
            << c.width << "x" << c.height;
}

}  // namespace
