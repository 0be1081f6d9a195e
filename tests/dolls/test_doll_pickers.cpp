// The doll pages' pickers in scene "Main": the paper list of the making page
// (data/Templates/DollPaperList.json) carried by a recording page, and the
// accessory editor's doll list over saved shelf dolls. Lists are scrolled by
// their bar; a press and release on the list's centre confirms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/ui/ui.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/select_scroll_doll.h"
#include "game/items/save_manager.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/support/owned_items.h"
#include "tests/dolls/shop_recording_scene.h"
#include "tests/ui/main/main_scene_test.h"

using BodyType = UI_Doll_AddButton::BODY_TYPE;

// Answers the paper list as the making page would and records its calls.
class RecordingMakePage : public engine::Component, public DollMakePickerPage {
    ENGINE_COMPONENT(RecordingMakePage, engine::Component)
public:
    // Asks the list for its current item instead of taking a code, and writes only when there is
    // one. On the plus entry Get_DollInfo gives null, so a code recorded earlier for the part
    // stays.
    void Set_DollInfo(BodyType type) override {
        if (const ItemManager::ItemInfoPtr paper = PaperList()->Get_DollInfo()) record[type] = paper->m_iItemCode;
    }
    void Change_Doll_Preview(BodyType, const std::string& name) override { drawn.push_back(name); }
    void Change_ButtonState_ChooseMode() override { ++chooseModes; }
    void Check_ThreatOpen() override { ++threadChecks; }
    void Reset() override { ++resets; }
    // Answers with the recorded paper code, or 0 for a part without a record. It searches with
    // find because operator[] would add an entry, and one test expects the record to stay empty.
    int Get_ThreadCode(BodyType type) const override {
        const auto at = record.find(type);
        return at == record.end() ? 0 : at->second;
    }
    // Looked up on the page's own object at each call, so the page and the list must be components
    // of the same object, as Build arranges.
    SelectScroll_Doll* PaperList() const override { return GetComponent<SelectScroll_Doll>(); }
    void Show_ThreadPanel(bool shown) override { threadPanelShown = shown; }

    std::map<BodyType, int> record;
    std::vector<std::string> drawn;
    int chooseModes = 0, threadChecks = 0, resets = 0;
    // Starts true so that a false found later proves that the panel was told to hide.
    bool threadPanelShown = true;
};

ENGINE_REGISTER(RecordingMakePage) {}

// Runs a call in the next frame's update, where a tap would open a list: the
// list is laid out before the next physics step centres it.
class InFrame : public engine::Component {
    ENGINE_COMPONENT(InFrame, engine::Component)
public:
    void Update() override {
        if (!call) return;
        // The call is moved out and the member cleared before it runs, so it runs once, and a call
        // set from inside it is kept for a later frame.
        auto once = std::move(call);
        call = nullptr;
        once();
    }
    // Empty means nothing is waiting. There is room for one call, so a second one set before the
    // next update replaces the first.
    std::function<void()> call;
};

ENGINE_REGISTER(InFrame) {}

class RecordingAccEditor : public engine::Component, public DollAccEditor {
    ENGINE_COMPONENT(RecordingAccEditor, engine::Component)
public:
    // Keeps the keys in call order, so shown.back() is the doll the editor was last told to show.
    // The refresh flag is not recorded.
    void Init_Doll(const std::string& key, bool forceRefresh) override { shown.push_back(key); }
    std::vector<std::string> shown;
};

ENGINE_REGISTER(RecordingAccEditor) {}

namespace {

using owned_items::Code;
using owned_items::SetOwned;

class PickerTest : public ShopRecordingScene {
protected:
    // The scene must be launched first, since the Canvas found here is dereferenced. The new name
    // is what lookups by path rely on, such as "Canvas/PaperList/Label".
    engine::GameObject* Place(const std::string& templateName, const std::string& name) {
        engine::GameObject* list =
            engine::Instantiate(engine::Resources::LoadTemplate(templateName), H().Find("Canvas")->transform());
        list->SetName(name);
        return list;
    }
    // Returns the names in list order and skips handles whose object is gone.
    static std::vector<std::string> Entries(const SelectScroll& list) {
        std::vector<std::string> names;
        for (const auto& entry : list.m_itemObjectList)
            if (engine::GameObject* go = entry.get()) names.push_back(go->name());
        return names;
    }
    static std::string Entry(const std::string& item) { return "Entry_" + std::to_string(Code(item)); }
    void ScrollTo(SelectScroll& list, int index) {
        // The index is set against the entry count, not the count less one, so with two papers and
        // the plus, index 1 asks for the ratio of 1 to 3.
        list.m_scrollbar->SetValue(engine::SafeRatio(index, static_cast<int>(list.m_itemObjectList.size())));
        H().Step(2);
    }
    void Release(const SelectScroll& list) {
        const engine::Vector3 p = list.transform()->position();
        // Press and release happen at the same point with a frame between them, so the list sees a
        // tap and not a drag.
        H().PointerDown({p.x, p.y});
        H().Step();
        H().PointerUp({p.x, p.y});
        H().Step();
    }

};

class PaperPicker : public PickerTest {
protected:
    // Launch comes first because Place needs the Canvas. The page and the frame runner go on the
    // list's own object, and one frame passes before a test uses them.
    SelectScroll_Doll& Build() {
        Launch();
        engine::GameObject* list = Place("DollPaperList", "PaperList");
        m_page = list->AddComponent<RecordingMakePage>();
        m_list = list->GetComponent<SelectScroll_Doll>();
        m_inFrame = list->AddComponent<InFrame>();
        H().Step();
        return List();
    }
    SelectScroll_Doll& List() { return *m_list.get(); }
    RecordingMakePage& Page() { return *m_page.get(); }
    void Open(const std::vector<int>& codes, BodyType type, int itemCode) {
        // Only queued here; Initialize runs in an update during the steps below. The codes are
        // captured by value because the call outlives this statement.
        m_inFrame->call = [this, codes, type, itemCode] { List().Initialize(codes, nullptr, type, itemCode); };
        H().Step(3);
    }

private:
    // The three handles are filled by Build, and List() and Page() dereference them unchecked, so
    // each test calls Build first.
    engine::Handle<SelectScroll_Doll> m_list;
    engine::Handle<RecordingMakePage> m_page;
    engine::Handle<InFrame> m_inFrame;
};

TEST_F(PaperPicker, OpensOnTheChosenPaperOrTheFirstEntryAndEndsInThePlus) {
    Build();
    SetOwned("paper_head_1", 1);
    SetOwned("paper_head_6", 1);
    const std::vector<int> heads = {Code("paper_head_1"), Code("paper_head_6")};
    struct Case {
        const char* chosen;
        int index;
    };
    // The third case asks for a body paper that is not among the heads, the fourth for none; both
    // must fall back to index 0.
    for (const Case c : {Case{"paper_head_6", 1}, Case{"paper_head_1", 0}, Case{"paper_body_1", 0}, Case{"", 0}}) {
        // An empty name is turned into code 0 without a lookup, as there is no such item.
        Open(heads, BodyType::head, *c.chosen ? Code(c.chosen) : 0);
        EXPECT_EQ(Entries(List()), (std::vector<std::string>{Entry("paper_head_1"), Entry("paper_head_6"), "AddEntry"}));
        EXPECT_EQ(List().m_currentIndex, c.index) << c.chosen;
        // The plus counts as an entry, so the ratio is taken over 3 although only two papers are
        // listed.
        EXPECT_NEAR(List().m_scrollbar->value(), engine::SafeRatio(c.index, 3), 0.02f) << c.chosen;
        EXPECT_EQ(Page().record[BodyType::head], heads[static_cast<size_t>(c.index)]) << "owned: taken as centred";
    }
}

TEST_F(PaperPicker, UnownedPapersArePreviewedNeverTakenAndATapOnOneLeavesTheDollAsItWas) {
    Build();
    SetOwned("paper_head_1", 1);
    SetOwned("paper_head_6", 0);
    Open({Code("paper_head_1"), Code("paper_head_6")}, BodyType::head, 0);
    EXPECT_EQ(Page().record[BodyType::head], Code("paper_head_1"));
    // Centring the unowned paper must draw it but leave the record on paper_head_1.
    ScrollTo(List(), 1);
    EXPECT_EQ(Page().record[BodyType::head], Code("paper_head_1"));
    EXPECT_EQ(Page().drawn.back(), "paper_head_6");
    EXPECT_TRUE(Active("Canvas/PaperList/Viewport/Content/" + Entry("paper_head_6") + "/AddIcon"));
    // Taken after the scrolling, so that only resets caused by the tap count in the comparison
    // below.
    const int resets = Page().resets;
    Release(List());
    EXPECT_FALSE(List().gameObject()->activeSelf());
    EXPECT_EQ(Page().record[BodyType::head], Code("paper_head_1"));
    EXPECT_GT(Page().resets, resets) << "redrawn from the record";
    EXPECT_GT(Page().chooseModes, 0);
    EXPECT_GT(Page().threadChecks, 0);
}

TEST_F(PaperPicker, APartWithoutPapersHoldsOnlyThePlusAtZeroWhichLeadsToTheShop) {
    Build();
    Open({}, BodyType::tail, 0);
    EXPECT_EQ(Entries(List()), (std::vector<std::string>{"AddEntry"}));
    // Ten frames let a bar that drifts or loses its finite value with a single entry show it.
    H().Step(10);
    EXPECT_TRUE(std::isfinite(List().m_scrollbar->value()));
    EXPECT_EQ(List().m_scrollbar->value(), 0.0f);
    EXPECT_EQ(TextAt("Canvas/PaperList/Label"), TextTable::Resolve("system_0407"));
    EXPECT_EQ(List().Get_DollInfo(), nullptr);
    Release(List());
    EXPECT_FALSE(List().gameObject()->activeSelf());
    // Comparing the whole vector also fixes the order, shop type before sub page, and rules out
    // further calls.
    EXPECT_EQ(shop.calls, (std::vector<std::string>{
                              "shop " + std::to_string(static_cast<int>(ItemManager::SHOP_TYPE::material)),
                              "sub doll/paper"}));
    // Checked with empty(), because reading a part through operator[] would itself add one.
    EXPECT_TRUE(Page().record.empty());
}

TEST_F(PaperPicker, APartButtonListsItsOwnedPapersThenConfirmsTheCentredOne) {
    SelectScroll_Doll& list = Build();
    SetOwned("paper_body_1", 1);
    SetOwned("paper_body_6", 0);
    engine::GameObject* button = engine::GameObject::Create("Body");
    button->transform()->SetParent(list.transform());
    auto* add = button->AddComponent<UI_Doll_AddButton>();
    add->m_type = BodyType::body;
    // The list starts hidden, so the entries checked below come from the click that opens it.
    list.gameObject()->SetActive(false);
    add->OnClick_AddIcon();
    H().Step(2);
    // The part's codes are filtered by ownership: paper_body_6 with a count of 0 is left out.
    EXPECT_EQ(add->m_currentTypeCodeList, (std::vector<int>{Code("paper_body_1")}));
    EXPECT_EQ(add->m_state, UI_Doll_AddButton::BUTTON_STATE::CONFIRM);
    EXPECT_FALSE(Page().threadPanelShown);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{Entry("paper_body_1"), "AddEntry"}));
    // The second click confirms without any touch on the list, taking the centred paper into both
    // the record and the button's own item.
    add->OnClick_AddIcon();
    EXPECT_EQ(add->m_state, UI_Doll_AddButton::BUTTON_STATE::CHOOSE);
    EXPECT_FALSE(list.gameObject()->activeSelf());
    EXPECT_EQ(Page().record[BodyType::body], Code("paper_body_1"));
    // Stops the test here on null, since the next line dereferences the item.
    ASSERT_TRUE(add->m_itemInfo);
    EXPECT_EQ(add->m_itemInfo->m_iItemCode, Code("paper_body_1"));
}

TEST_F(PaperPicker, HidingTheListTellsItsCallbackNothingWasChosen) {
    Build();
    SetOwned("paper_leg_1", 1);
    auto heard = std::make_shared<std::vector<int>>();  // the list keeps its callback past this test
    List().Initialize({Code("paper_leg_1")}, [heard](int code) { heard->push_back(code); }, BodyType::leg, 0);
    H().Step(2);
    List().gameObject()->SetActive(false);
    // No frame passes after hiding, so the callback must be called within SetActive. The single -1
    // also shows that centring the owned paper did not report its code.
    EXPECT_EQ(*heard, std::vector<int>{-1});
    EXPECT_EQ(List().m_currentIndex, 0);
}

// ---- the accessory editor's doll list ------------------------------------------------------

class AccDollList : public PickerTest {
protected:
    SelectScroll_DollAcc& Build() {
        Launch();
        engine::GameObject* list = Place("SelectScroll", "DollList");
        auto* base = list->GetComponent<SelectScroll>();
        // The template's own list component is switched off so that it does not work the same bar
        // and content as the doll list added next.
        base->SetEnabled(false);
        auto* acc = list->AddComponent<SelectScroll_DollAcc>();
        // The added component has no references of its own, so it takes over the four that the
        // template had wired to the base list.
        acc->m_itemObject = base->m_itemObject;
        acc->m_root = base->m_root;
        acc->m_text = base->m_text;
        acc->m_scrollbar = base->m_scrollbar;
        m_editor = list->AddComponent<RecordingAccEditor>();
        m_list = acc;
        H().Step();
        return *acc;
    }
    SelectScroll_DollAcc& List() { return *m_list.get(); }
    RecordingAccEditor& Editor() { return *m_editor.get(); }
    // The part codes follow the stored order head, body, ear, leg, tail. A failed assertion leaves
    // only this helper, not the calling test.
    static void SaveBunny(const std::string& key) {
        const std::vector<int> parts = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"),
                                        Code("paper_leg_1"), Code("paper_tail_1")};
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "<b>Bell</b>", parts,
                                                           std::vector<int>(5, Code("thread_27")), -1, false));
    }

private:
    engine::Handle<SelectScroll_DollAcc> m_list;
    engine::Handle<RecordingAccEditor> m_editor;
};

TEST_F(AccDollList, ListsKeysWithSavedDollsAndShowsTheCentredOneInTheEditor) {
    Build();
    SaveBunny("11");
    SaveBunny("13");
    List().Initialize({"11", "12", "13"});
    H().Step(2);
    // Key 12 has no saved doll and gets no entry, so index 1 below means key 13 and not the second
    // key passed in.
    EXPECT_EQ(Entries(List()), (std::vector<std::string>{"Entry_11", "Entry_13"}));
    EXPECT_EQ(Editor().shown.back(), "11");
    ScrollTo(List(), 1);
    EXPECT_EQ(Editor().shown.back(), "13");
    Release(List());
    EXPECT_FALSE(List().gameObject()->activeSelf());
    EXPECT_EQ(Editor().shown.back(), "13");
}

TEST_F(AccDollList, OneDollSitsAtZeroAndIsShown) {
    Build();
    SaveBunny("21");
    List().Initialize({"21"});
    H().Step(10);
    EXPECT_EQ(Entries(List()), (std::vector<std::string>{"Entry_21"}));
    EXPECT_EQ(List().m_scrollbar->value(), 0.0f);
    // Must stop the test when nothing was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(Editor().shown.empty());
    EXPECT_EQ(Editor().shown.back(), "21");
}

}  // namespace
