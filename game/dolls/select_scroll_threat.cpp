/*
 * Lets the player fill the slots of a doll with threads and cotton, for both the making page and
 * the repair page. A click on a slot makes it the panel's current button, gathers owned items of
 * its kind and opens the list, which drops what is already used up. Centring a cell applies it at
 * once and a release applies it again with messages, then closes the list. The slot's object name
 * is the part name under which the page records the item, so the list, panel and page agree only
 * while m_currentButton is set. Repair and making follow separate rules in ApplyRepair and
 * ApplyMaking.
 */
#include "game/dolls/select_scroll_threat.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/sound_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_scroll_add_icon.h"

ENGINE_REGISTER(Item_UI_Thread) {}
ENGINE_REGISTER(Item_Thread) {}
ENGINE_REGISTER(Button_Threat) {
    t.Field("m_category", &Button_Threat::m_category);
    t.Field("m_ItemUI", &Button_Threat::m_ItemUI);
    t.Field("m_Icon", &Button_Threat::m_Icon);
    t.Field("m_categoryItemCodeList", &Button_Threat::m_categoryItemCodeList);
    engine::DeclareMethod(t, "OnClick", &Button_Threat::OnClick);
}
ENGINE_REGISTER(SelectScroll_Threat) {
    t.Field("m_addButton", &SelectScroll_Threat::m_addButton);
    t.Field("m_startIndex", &SelectScroll_Threat::m_startIndex);
    engine::DeclareMethod(t, "OnClick_All", &SelectScroll_Threat::OnClick_All);
    engine::DeclareMethod(t, "OnClick_Basic", &SelectScroll_Threat::OnClick_Basic);
    engine::DeclareMethod(t, "OnClick_Special", &SelectScroll_Threat::OnClick_Special);
    engine::DeclareMethod(t, "OnScrollValueChange", &SelectScroll_Threat::OnScrollValueChange);
}
ENGINE_REGISTER(UI_Doll_ThreatChoose) {
    t.Field("m_tail", &UI_Doll_ThreatChoose::m_tail);
    t.Field("m_scroll", &UI_Doll_ThreatChoose::m_scroll);
    t.Field("m_slotRoot", &UI_Doll_ThreatChoose::m_slotRoot);
    t.Field("m_currentButton", &UI_Doll_ThreatChoose::m_currentButton);
    engine::DeclareMethod(t, "OnClick_Empty", &UI_Doll_ThreatChoose::OnClick_Empty);
}

namespace {

constexpr const char* kCategory = "doll";
constexpr const char* kCotton = "cotton";
constexpr const char* kThread = "thread";

ItemManager* Items() { return ItemManager::instance(); }
void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

// An empty handle is skipped, so a slot without one of its pictures still works.
void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}

}  // namespace

// ---- the thread cell -------------------------------------------------------------------

bool Item_UI_Thread::Initialize(int itemCode, SelectScroll* list) {
    // A thread's own picture is the tinted one; the small icon is the papers'.
    if (engine::Image* icon = m_spriteIcon.get()) icon->gameObject()->SetActive(false);
    if (!Item_UI::Initialize(itemCode, list)) return false;
    const ItemManager::ItemInfoPtr& item = ITEM_INFO();
    // With a list given, the page is searched from the list's parents; a cell drawn alone, as in a
    // slot, searches from its own.
    const ThreatChooserPage* page = FindChooserPage(list ? static_cast<engine::Component*>(list) : this);
    // Units already placed in other slots are taken off the owned count: 5 owned with 2 in use
    // leaves 3 to choose. Without a page nothing counts as used.
    const int used = page ? page->Get_CurrentUseItemCount(itemCode) : 0;
    Show_Available(item ? item->m_iItemCount - used : 0, m_spine.get());
    return true;
}

// ---- the slot button -------------------------------------------------------------------

std::string Button_Threat::CategoryName(CATEGORY category) {
    // Any value other than cotton gives the thread name.
    return category == CATEGORY::cotton ? kCotton : kThread;
}

UI_Doll_ThreatChoose* Button_Threat::Panel() const { return GetComponentInParent<UI_Doll_ThreatChoose>(true); }

void Button_Threat::Start() {
    // A slot filled before its first frame keeps its item.
    if (!m_itemInfo) Show(m_ItemUI, false);
}

// Records the item without drawing it; Init_Slots draws afterwards, when there is something to
// show.
void Button_Threat::InitButton(int code) { m_itemInfo = Items()->Get_ItemInfo(code); }

void Button_Threat::Change_ButtonState(int itemCode) {
    // TODO(tutorial): TutorialManager::Guide_Thread while a tutorial runs.
    m_itemInfo = Items()->Get_ItemInfo(itemCode);
    engine::GameObject* icon = m_ItemUI.get();
    // Centring and release both come through here, so the widget is drawn again only when the code
    // has changed or its object is hidden.
    if (icon && (m_shownCode != itemCode || !icon->activeSelf())) {
        // Drawn without a list its own button is off, so a tap on a filled
        // slot reaches the slot and reopens the list.
        if (auto* widget = icon->GetComponent<Item_UI>()) widget->Initialize(itemCode, nullptr);
        m_shownCode = itemCode;
    }
    Show(m_ItemUI, true);
    Show(m_Icon, false);
}

void Button_Threat::Change_Icon() {
    m_itemInfo = nullptr;
    // Forgetting the shown code makes the next item draw again, even if it is the same one.
    m_shownCode = 0;
    Show(m_ItemUI, false);
    Show(m_Icon, true);
}

// The slot only prepares the list: it closes the previous choice, names itself as the current
// button, sets the tabs, and passes on the owned codes with its own item as the starting point.
void Button_Threat::OnClick() {
    ThreatChooserPage* page = FindChooserPage(this);
    UI_Doll_ThreatChoose* panel = Panel();
    if (!page || !panel) {
        engine::Debug::Log("Button_Threat '" + gameObject()->name() + "' has no page or panel; no list");
        return;
    }
    // The repair page may refuse a choice; this is tested before the panel changes, so an open
    // list stays as it was.
    if (page->IsRepairPage() && !page->CanChoose()) {
        Toast("toast_0149");
        return;
    }
    m_categoryItemCodeList.clear();
    // The old choice is closed first, while the panel still points at the previous slot; only then
    // does this slot become the current one.
    panel->OnClick_Empty();
    panel->m_currentButton = this;
    // The tabs are off by default and come back only for threads on the making page, the one case
    // where all kinds are listed.
    panel->Set_Category(false);
    const std::string sub = CategoryName(m_category);
    std::vector<int> codes;
    if (page->IsRepairPage()) {
        // A repair takes special threads and special cotton only.
        codes = Items()->Get_ItemCodes_By_SubInfo(kCategory, sub, "special");
    } else {
        codes = Items()->Get_ItemCodes_By_SubCategory(Items()->Get_ItemCodes_By_Category(kCategory), sub);
        if (m_category == CATEGORY::thread) panel->Set_Category(true);
    }
    // Only ownership is tested here; what other slots already use is subtracted later, in Kept.
    for (int code : codes)
        if (const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code); item && item->m_iItemCount > 0)
            m_categoryItemCodeList.push_back(code);
    panel->Change_tailPos(transform()->position().x);
    panel->Init_Scroll(m_categoryItemCodeList, this, ItemCode());
    // TODO(tutorial): TutorialManager::Click_Slots while a tutorial runs.
}

// ---- the list ----------------------------------------------------------------------------

void SelectScroll_Threat::Awake() {
    m_iPaddingSize = kPadding;
    SelectScroll::Awake();
    ApplyPadding();
}

// An item stays while at least one unit is free: 4 owned and 3 used keeps it, 4 owned and 4 used
// drops it, and an unknown code is dropped too.
std::vector<int> SelectScroll_Threat::Kept(const std::vector<int>& codes, const ThreatChooserPage* page) {
    std::vector<int> kept;
    for (int code : codes) {
        const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code);
        const int used = page ? page->Get_CurrentUseItemCount(code) : 0;
        if (item && item->m_iItemCount - used > 0) kept.push_back(code);
    }
    return kept;
}

void SelectScroll_Threat::Initialize(const std::vector<int>& codes, Func callback, int itemCode, bool isButton) {
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->gameObject()->SetActive(true);
    // `isButton` is true when a tab asked for the list, and the tab selection is then left alone.
    // Otherwise all tabs are cleared and the first one is marked.
    if (SelectScroll_Category* tabs = m_category.get(); tabs && !isButton) {
        tabs->Change_UnSelectButtons();
        if (!tabs->m_btns.empty())
            if (SelectScroll_CategoryBtn* all = tabs->m_btns.front().get()) all->Set_Select(true);
    }
    // Cells, names and the starting index all use this filtered list; using `codes` for one of
    // them would shift the indexes as soon as an item is dropped.
    const std::vector<int> kept = Kept(codes, FindChooserPage(this));
    SelectScroll::Initialize(kept, std::move(callback), false);
    Name_Entries(kept);
    m_startIndex = IndexOf(kept, itemCode);
    Init_AddButton();
    // Held until the scroll bar is placed, so the old bar value cannot move it.
    m_currentIndex = m_startIndex;
    m_changeCenter = true;
    StartRoutine(SetValue());
}

// Shared by the paper and thread lists. The list is held by reference across the wait, so it has
// to outlive the routine; both callers start it on the list itself.
engine::Routine CentreAfterPhysicsStep(SelectScroll& list, int index) {
    co_await engine::WaitForFixedUpdate();
    const int n = static_cast<int>(list.m_itemObjectList.size());
    // Clamped after the wait, against the entries present by then: 7 among three entries becomes
    // 2, and an empty list gives 0.
    list.m_currentIndex = std::clamp(index, 0, std::max(n - 1, 0));
    // One cell sits at 0; SafeRatio never divides by zero.
    if (engine::Scrollbar* bar = list.m_scrollbar.get()) bar->SetValue(engine::SafeRatio(list.m_currentIndex, n));
    // Released last, once index and bar agree, so scrolling can choose the centre again.
    list.m_changeCenter = false;
}

engine::Routine SelectScroll_Threat::SetValue() { return CentreAfterPhysicsStep(*this, m_startIndex); }

void SelectScroll_Threat::Init_AddButton() {
    // The "+" cell leads to the shop section of the current slot's kind; with no current slot it
    // falls back to threads.
    const Button_Threat* button = CurrentButton();
    const std::string sub = Button_Threat::CategoryName(button ? button->GetCategory() : Button_Threat::CATEGORY::thread);
    Append_AddCell(m_addButton.get(), "AddEntry", 1.0f, ItemManager::SHOP_TYPE::material, kCategory, sub);
}

void SelectScroll_Threat::OnClick_All() {
    std::vector<int> owned;
    // Only the making page lists every owned thread; on the repair page, or without a page, the
    // codes stay empty.
    if (const ThreatChooserPage* page = FindChooserPage(this); page && !page->IsRepairPage())
        for (int code : Items()->Get_ItemCodes_By_SubCategory(Items()->Get_ItemCodes_By_Category(kCategory), kThread))
            if (const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code); item && item->m_iItemCount > 0)
                owned.push_back(code);
    Initialize(owned, nullptr, 0, false);
}

// The codes go in unfiltered because Initialize drops what is not owned or is used up; `true`
// keeps the tab that was just pressed selected.
void SelectScroll_Threat::Change_SubInfo(const std::string& subInfo) {
    Initialize(Items()->Get_ItemCodes_By_SubInfo(kCategory, kThread, subInfo), nullptr, 0, true);
}

UI_Doll_ThreatChoose* SelectScroll_Threat::Panel() const {
    return GetComponentInParent<UI_Doll_ThreatChoose>(true);
}

Button_Threat* SelectScroll_Threat::CurrentButton() const {
    UI_Doll_ThreatChoose* panel = Panel();
    return panel ? panel->CurrentButton() : nullptr;
}

// The slot's object name doubles as the part key passed to the page, so renaming a slot object in
// the scene changes what gets recorded.
std::string SelectScroll_Threat::CurrentPart() const {
    UI_Doll_ThreatChoose* panel = Panel();
    return panel ? panel->Get_CurrentButtonName() : std::string();
}

// The page records the item first and the slot is drawn after it. On the repair page only the slot
// changes here, as ApplyRepair does its own recording.
void SelectScroll_Threat::Change_Color(int colorCode) {
    if (ThreatChooserPage* page = FindChooserPage(this); page && !page->IsRepairPage())
        page->Take(CurrentPart(), colorCode);
    if (UI_Doll_ThreatChoose* panel = Panel()) panel->Change_ButtonState(colorCode);
}

// The slot is left as it is, since a previewed item is not chosen.
void SelectScroll_Threat::Change_Color_preview(int colorCode) {
    if (ThreatChooserPage* page = FindChooserPage(this); page && !page->IsRepairPage())
        page->Preview(CurrentPart(), colorCode);
}

// Passes -1 to the making page in place of an item code and puts the slot back to its empty icon.
void SelectScroll_Threat::Change_ButtonState_Null() {
    if (ThreatChooserPage* page = FindChooserPage(this); page && !page->IsRepairPage()) page->Take(CurrentPart(), -1);
    if (UI_Doll_ThreatChoose* panel = Panel()) panel->Change_Icon();
}

void SelectScroll_Threat::OnScrollValueChange() {
    if (ThreatChooserPage* page = FindChooserPage(this)) page->Change_CostText();
}

// An index out of range falls back to the first entry. The "+" entry has no thread cell and gives
// null, so centring it applies nothing.
Item_UI_Thread* SelectScroll_Threat::CellAt(int index) const {
    const int n = static_cast<int>(m_itemObjectList.size());
    if (index < 0 || index >= n) index = 0;
    engine::GameObject* entry = n > 0 ? m_itemObjectList[static_cast<size_t>(index)].get() : nullptr;
    return entry ? entry->GetComponent<Item_UI_Thread>() : nullptr;
}

// Centring applies silently; only a release passes true and may show a message.
void SelectScroll_Threat::Func_Center(int index) { Apply(index, false); }

void SelectScroll_Threat::Func_CenterSound() {
    if (SoundResource* sound = GetComponentInChildren<SoundResource>()) sound->Play_SFXSound(kCenterSound, false);
}

void SelectScroll_Threat::Func_MouseUp() {
    const int n = static_cast<int>(m_itemObjectList.size());
    // Unlike CellAt, there is no fallback to the first entry here: with an index out of range, the
    // release just closes the list.
    engine::GameObject* centred =
        m_currentIndex >= 0 && m_currentIndex < n ? m_itemObjectList[static_cast<size_t>(m_currentIndex)].get() : nullptr;
    if (centred && centred->GetComponent<Item_UI_Thread>()) Apply(m_currentIndex, true);
    else if (auto* add = centred ? centred->GetComponent<UI_ScrollAddIcon>() : nullptr) add->GoToShop();
    gameObject()->SetActive(false);
}

void SelectScroll_Threat::Apply(int index, bool confirm) {
    Item_UI_Thread* cell = CellAt(index);
    ThreatChooserPage* page = FindChooserPage(this);
    if (!cell || !page || !cell->ITEM_INFO()) return;
    if (page->IsRepairPage()) ApplyRepair(*page, *cell, confirm);
    else ApplyMaking(*page, *cell, confirm);
}

// Three outcomes: an item with nothing left is only previewed, cotton below the needed amount
// empties the slot, and anything else is taken.
void SelectScroll_Threat::ApplyMaking(ThreatChooserPage& page, Item_UI_Thread& cell, bool confirm) {
    const ItemManager::ItemInfoPtr& item = cell.ITEM_INFO();
    if (!cell.CanSelect()) {
        Change_Color_preview(item->m_iItemCode);
        return;
    }
    // Only cotton is measured against the need, using the whole owned count: with 3 needed and 2
    // owned it is short. Threads pass once they are selectable.
    const bool shortCotton = item->m_strSubCategory == kCotton &&
                             item->m_iItemCount < page.NeedOf(static_cast<int>(Button_Threat::CATEGORY::cotton));
    if (!shortCotton) {
        Change_Color(item->m_iItemCode);
        return;
    }
    // The slot is emptied, so cotton taken while scrolling past a sufficient kind does not remain
    // chosen; the message waits for the release.
    Change_ButtonState_Null();
    if (confirm) Toast("toast_0102");
}

// Thread and cotton are both measured against their need. When too few are owned, the slot and the
// page keep their previous item, where ApplyMaking would empty the slot.
void SelectScroll_Threat::ApplyRepair(ThreatChooserPage& page, Item_UI_Thread& cell, bool confirm) {
    const ItemManager::ItemInfoPtr& item = cell.ITEM_INFO();
    const auto category = item->m_strSubCategory == kCotton ? Button_Threat::CATEGORY::cotton
                                                            : Button_Threat::CATEGORY::thread;
    if (item->m_iItemCount < page.NeedOf(static_cast<int>(category))) {
        if (confirm) Toast("toast_0102");
        return;
    }
    page.Take(CurrentPart(), item->m_iItemCode);
    if (UI_Doll_ThreatChoose* panel = Panel()) panel->Change_ButtonState(item->m_iItemCode);
}

// ---- the panel ---------------------------------------------------------------------------

void UI_Doll_ThreatChoose::OnEnable() {
    if (SelectScroll_Threat* list = m_scroll.get()) list->gameObject()->SetActive(false);
}

void UI_Doll_ThreatChoose::Init_Scroll(const std::vector<int>& codes, Button_Threat* button, int itemCode) {
    SelectScroll_Threat* list = m_scroll.get();
    if (!list) {
        engine::Debug::Log("UI_Doll_ThreatChoose: no list; nothing to choose from");
        return;
    }
    // Set before the list is initialized, because its "+" cell reads the current button to pick
    // the shop section.
    m_currentButton = button;
    list->gameObject()->SetActive(true);
    list->Initialize(codes, nullptr, itemCode, false);
}

void UI_Doll_ThreatChoose::Set_Category(bool isActive) {
    SelectScroll_Threat* list = m_scroll.get();
    if (SelectScroll_Category* tabs = list ? list->m_category.get() : nullptr) tabs->gameObject()->SetActive(isActive);
}

// Empty when no slot has been clicked yet or the slot no longer exists.
std::string UI_Doll_ThreatChoose::Get_CurrentButtonName() const {
    Button_Threat* button = m_currentButton.get();
    return button ? button->gameObject()->name() : std::string();
}

std::string UI_Doll_ThreatChoose::Get_CurrentButtonCategory() const {
    Button_Threat* button = m_currentButton.get();
    return button ? Button_Threat::CategoryName(button->GetCategory()) : std::string();
}

void UI_Doll_ThreatChoose::Change_ButtonState(int code) {
    if (Button_Threat* button = m_currentButton.get()) button->Change_ButtonState(code);
}

void UI_Doll_ThreatChoose::Change_Icon() {
    if (Button_Threat* button = m_currentButton.get()) button->Change_Icon();
}

// Moves the tail under the clicked slot by its world x; y and z keep their values.
void UI_Doll_ThreatChoose::Change_tailPos(float x) {
    engine::GameObject* tail = m_tail.get();
    if (!tail) return;
    engine::Vector3 at = tail->transform()->position();
    at.x = x;
    tail->transform()->SetPosition(at);
}

// The page is told first and the list hidden after it. Slots call this before each opening too, so
// the page may hear of a close when no list was open.
void UI_Doll_ThreatChoose::OnClick_Empty() {
    if (ThreatChooserPage* page = FindChooserPage(this)) page->OnChooserClosed();
    if (SelectScroll_Threat* list = m_scroll.get()) list->gameObject()->SetActive(false);
}

// Hidden slots are included, so filling and clearing reach them too.
std::vector<Button_Threat*> UI_Doll_ThreatChoose::Slots() const {
    engine::GameObject* root = m_slotRoot.get();
    return root ? root->GetComponentsInChildren<Button_Threat>(true) : std::vector<Button_Threat*>{};
}

// The first slot with the name wins; an unknown name gives null, which Init_Slots skips.
Button_Threat* UI_Doll_ThreatChoose::Slot(const std::string& name) const {
    for (Button_Threat* button : Slots())
        if (button->gameObject()->name() == name) return button;
    return nullptr;
}

void UI_Doll_ThreatChoose::Init_Slots(int head, int body, int tail, int leg, int ear) {
    // Every slot is emptied first, so a part without an item does not keep the picture of the
    // previous doll.
    for (Button_Threat* button : Slots()) button->Change_Icon();
    const std::pair<const char*, int> parts[] = {{"head", head}, {"body", body}, {"tail", tail}, {"leg", leg},
                                                 {"ear", ear}};
    for (const auto& [name, code] : parts) {
        Button_Threat* button = Slot(name);
        if (!button) continue;
        button->InitButton(code);
        // With head 12 and body 0, the head slot draws item 12 if the table knows it, while the
        // body slot keeps its empty icon.
        if (code > 0 && button->m_itemInfo) button->Change_ButtonState(code);
    }
}
