/*
 * Runs two pickers: the pattern papers of a doll being made and the shelf dolls of the accessory
 * editor. A part button collects the owned papers of its part and opens the page's one paper list,
 * and the list reports the centred paper back to the page, which keeps the record and is looked up
 * among the parents at each use. A second click on the button, a release on the list or a tap on
 * the backdrop ends the choice. The button's m_state tells opening from confirming. The accessory
 * list pairs entries with keys by index and tells the editor which doll to show.
 */
#include "game/dolls/select_scroll_doll.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/select_scroll_threat.h"
#include "game/items/save_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/ui_scroll_add_icon.h"

ENGINE_REGISTER(UI_Doll_AddButton) {
    t.Field("m_image", &UI_Doll_AddButton::m_image);
    t.Field("m_base", &UI_Doll_AddButton::m_base);
    t.Field("m_type", &UI_Doll_AddButton::m_type);
    t.Field("m_state", &UI_Doll_AddButton::m_state);
    t.Field("m_currentTypeCodeList", &UI_Doll_AddButton::m_currentTypeCodeList);
    engine::DeclareMethod(t, "OnClick_AddIcon", &UI_Doll_AddButton::OnClick_AddIcon);
}
ENGINE_REGISTER(Item_UI_Paper) {}
ENGINE_REGISTER(SelectScroll_Doll) {
    t.Field("m_type", &SelectScroll_Doll::m_type);
    t.Field("m_addButton", &SelectScroll_Doll::m_addButton);
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_Doll::OnClick_Empty);
}
ENGINE_REGISTER(SelectScroll_DollAcc) {
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_DollAcc::OnClick_Empty);
}

namespace {

constexpr const char* kCategory = "doll";
constexpr const char* kPaper = "paper";

ItemManager* Items() { return ItemManager::instance(); }

// Puts the list on an entry at once; a list of one sits at 0.
void CentreOn(SelectScroll& list, int index) {
    // Clamping keeps the index on a real entry: 9 in a list of four becomes 3, and an empty list
    // gives 0.
    const int n = static_cast<int>(list.m_itemObjectList.size());
    list.m_currentIndex = n > 0 ? std::clamp(index, 0, n - 1) : 0;
    if (engine::Scrollbar* bar = list.m_scrollbar.get()) bar->SetValue(engine::SafeRatio(list.m_currentIndex, n));
}

}  // namespace

DollMakePickerPage* FindMakePickerPage(const engine::Component* from) {
    return FindInParents<DollMakePickerPage>(from);
}

// ---- the part buttons --------------------------------------------------------------------

std::string UI_Doll_AddButton::PartName(BODY_TYPE type) {
    switch (type) {
        case BODY_TYPE::ear: return "ear";
        case BODY_TYPE::head: return "head";
        case BODY_TYPE::body: return "body";
        case BODY_TYPE::leg: return "leg";
        case BODY_TYPE::tail: return "tail";
    }
    // A value outside the enumeration gives an empty name instead of failing.
    return {};
}

// The icon depends on `chosen`, but the frame gets the same half-transparent white either way.
void UI_Doll_AddButton::Look(bool chosen) {
    if (engine::Image* icon = m_image.get()) {
        icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon,
                                                                chosen ? "icon_ok" : "icon_add"));
        icon->SetColor(chosen ? Constant::g_colGreen : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (engine::Image* frame = m_base.get()) frame->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
}

void UI_Doll_AddButton::ChooseMode() {
    m_state = BUTTON_STATE::CHOOSE;
    // The page answers 0 for no paper and -1 for an unknown part, so only a positive code counts
    // as chosen; without a page the button shows the add icon.
    const DollMakePickerPage* page = FindMakePickerPage(this);
    Look(page && page->Get_ThreadCode(m_type) > 0);
}

// One handler serves both clicks. The first fills the list with this part's owned papers and moves
// to CONFIRM; the second takes the centred paper, closes the list and returns to CHOOSE.
void UI_Doll_AddButton::OnClick_AddIcon() {
    DollMakePickerPage* page = FindMakePickerPage(this);
    if (!page) {
        engine::Debug::Log("UI_Doll_AddButton '" + gameObject()->name() + "' has no making page; no paper list");
        return;
    }
    // The page's reset leaves CONFIRM only on a button whose list is open.
    const bool confirming = m_state == BUTTON_STATE::CONFIRM;
    // This sets every part button back to CHOOSE, this one included, so `confirming` has to be
    // read before it.
    page->Change_ButtonState_ChooseMode();
    // TODO(tutorial): TutorialManager::OnClick_DollPaperFirst while a guided tutorial runs.
    SelectScroll_Doll* list = page->PaperList();
    if (confirming) {
        // The paper is remembered so that the next opening can start on it; when the "+" entry is
        // centred this becomes null.
        if (list) m_itemInfo = list->Get_DollInfo();
        page->Set_DollInfo(m_type);
        if (list) list->gameObject()->SetActive(false);
        // Asked only after the page has taken the paper, since this may be the fifth one and open
        // the thread panel.
        page->Check_ThreatOpen();
        Look(false);
        m_state = BUTTON_STATE::CHOOSE;
        return;
    }
    m_currentTypeCodeList.clear();
    for (int code : Items()->Get_ItemCodes_By_SubInfo(kCategory, kPaper, PartName(m_type)))
        if (const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code); item && item->m_iItemCount > 0)
            m_currentTypeCodeList.push_back(code);
    // The thread panel gives way to the paper list even if it was already open for this doll.
    page->Show_ThreadPanel(false);
    if (!list) {
        engine::Debug::Log("UI_Doll_AddButton: the making page has no paper list");
        return;
    }
    // Switched off and on, so a list still open for another part also goes through a fresh
    // activation before it is refilled.
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    // The code of the last confirmed paper picks the starting entry; 0 stands for no earlier
    // choice.
    list->Initialize(m_currentTypeCodeList, nullptr, m_type, m_itemInfo ? m_itemInfo->m_iItemCode : 0);
    Look(true);
    m_state = BUTTON_STATE::CONFIRM;
}

// ---- the paper cell ----------------------------------------------------------------------

bool Item_UI_Paper::Initialize(int itemCode, SelectScroll* list) {
    if (!Item_UI::Initialize(itemCode, list)) {
        // A cell that fails to initialize must not keep the flag of an item it showed before.
        m_canSelect = false;
        return false;
    }
    const ItemManager::ItemInfoPtr& item = ITEM_INFO();
    Show_Available(item ? item->m_iItemCount : 0, m_spriteIcon.get());
    return true;
}

// ---- the paper list ----------------------------------------------------------------------

void SelectScroll_Doll::Initialize(const std::vector<int>& codes, Func func, UI_Doll_AddButton::BODY_TYPE type,
                                   int itemCode) {
    // The order matters: the base builds the cells, they are named by code, and only then is the
    // "+" cell appended, so the codes and the paper cells share their indexes.
    SelectScroll::Initialize(codes, std::move(func), false);
    m_type = type;
    Name_Entries(codes);
    Init_AddButton();
    m_currentIndex = IndexOf(codes, itemCode);
    // Stays set until the routine has placed the scroll bar and clears it, so that the old bar
    // position does not choose another entry meanwhile.
    m_changeCenter = true;
    StartRoutine(CentreAfterPhysicsStep(*this, m_currentIndex));
}

void SelectScroll_Doll::Init_AddButton() {
    Append_AddCell(m_addButton.get(), "AddEntry", 0.8f, ItemManager::SHOP_TYPE::material, kCategory, kPaper);
}

// An index out of range falls back to the first entry, so null comes back only for an empty list
// or an entry that no longer exists.
engine::GameObject* SelectScroll_Doll::EntryAt(int index) const {
    const int n = static_cast<int>(m_itemObjectList.size());
    if (index < 0 || index >= n) index = 0;
    return n > 0 ? m_itemObjectList[static_cast<size_t>(index)].get() : nullptr;
}

ItemManager::ItemInfoPtr SelectScroll_Doll::Get_DollInfo() const {
    engine::GameObject* entry = EntryAt(m_currentIndex);
    Item_UI_Paper* cell = entry ? entry->GetComponent<Item_UI_Paper>() : nullptr;
    return cell ? cell->ITEM_INFO() : nullptr;
}

// Set_DollInfo receives only the part, because the page fetches the paper through the list; `cell`
// should therefore be the centred one. The preview call follows in both cases, so an owned paper
// is first recorded and then drawn, while one that is not owned is drawn without touching the
// record.
void SelectScroll_Doll::TakeOrPreview(Item_UI_Paper& cell) {
    DollMakePickerPage* page = FindMakePickerPage(this);
    const ItemManager::ItemInfoPtr& item = cell.ITEM_INFO();
    if (!page || !item) return;
    if (cell.CanSelect()) page->Set_DollInfo(m_type);
    page->Change_Doll_Preview(m_type, item->m_strMainSpriteName);
}

void SelectScroll_Doll::Func_Center(int index) {
    engine::GameObject* entry = EntryAt(index);
    if (!entry) return;
    if (Item_UI_Paper* cell = entry->GetComponent<Item_UI_Paper>()) {
        TakeOrPreview(*cell);
        return;
    }
    // The "+" entry has no paper to take or preview; it only replaces the title text.
    if (entry->GetComponent<UI_ScrollAddIcon>())
        if (engine::Text* title = m_text.get()) title->SetText(TextTable::Resolve(kAddIconText));
}

void SelectScroll_Doll::Func_CenterSound() {
    if (SoundResource* sound = GetComponentInChildren<SoundResource>()) sound->Play_SFXSound(kCenterSound);
}

void SelectScroll_Doll::Func_MouseUp() {
    engine::GameObject* entry = EntryAt(m_currentIndex);
    if (!entry) return;
    // The "+" entry is tested first since it has no paper cell; it leaves for the shop and hides
    // the list without taking anything.
    if (auto* add = entry->GetComponent<UI_ScrollAddIcon>()) {
        add->GoToShop();
        gameObject()->SetActive(false);
        return;
    }
    Item_UI_Paper* cell = entry->GetComponent<Item_UI_Paper>();
    if (!cell || !FindMakePickerPage(this)) return;
    // Takes the centred paper once more before closing, so the release does not depend on an
    // earlier centring call.
    TakeOrPreview(*cell);
    OnClick_Empty();
}

// The buttons go back first, then the page checks for a complete set of papers, and Reset last
// redraws from the record, which removes a paper that was only previewed.
void SelectScroll_Doll::OnClick_Empty() {
    if (DollMakePickerPage* page = FindMakePickerPage(this)) {
        page->Change_ButtonState_ChooseMode();
        page->Check_ThreatOpen();
        page->Reset();
    }
    gameObject()->SetActive(false);
}

// ---- the accessory editor's doll list -----------------------------------------------------

void SelectScroll_DollAcc::Initialize(const std::vector<std::string>& keys) {
    // The base gets no item codes, as these entries come from doll keys and are added one by one
    // below.
    SelectScroll::Initialize({}, nullptr, false);
    m_keys.clear();
    for (const std::string& key : keys)
        if (SaveManager::instance()->Get_SaveDollInfo(key)) Init_Doll(key);
    m_isButtonClick = false;
    CentreOn(*this, 0);
}

// The entry and its key are pushed together, and neither is when the template or row is missing,
// so index i means the same doll in both vectors. An entry without a doll cell is still listed.
void SelectScroll_DollAcc::Init_Doll(const std::string& key) {
    engine::GameObject* source = m_itemObject.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::Log("SelectScroll_DollAcc: no entry template or content row; doll '" + key + "' not listed");
        return;
    }
    engine::GameObject* entry = engine::Instantiate(source, root->transform());
    entry->SetName("Entry_" + key);
    entry->transform()->SetLocalScale(EntryScale());
    if (auto* cell = entry->GetComponent<Item_UI_Doll>()) cell->Initialize_specialDoll(key, this, false);
    entry->SetActive(true);
    m_itemObjectList.push_back(entry);
    m_keys.push_back(key);
}

// Out of range falls back to the first key, and an empty list gives "", which Func_Center ignores.
std::string SelectScroll_DollAcc::KeyAt(int index) const {
    if (m_keys.empty()) return {};
    if (index < 0 || index >= static_cast<int>(m_keys.size())) index = 0;
    return m_keys[static_cast<size_t>(index)];
}

void SelectScroll_DollAcc::Func_Center(int index) {
    const std::string key = KeyAt(index);
    // Passing false lets the editor skip a doll it already shows, so the release that repeats the
    // centring does not draw it twice.
    if (DollAccEditor* editor = FindInParents<DollAccEditor>(this); editor && !key.empty())
        editor->Init_Doll(key, false);
}

void SelectScroll_DollAcc::Func_MouseUp() {
    Func_Center(m_currentIndex);
    gameObject()->SetActive(false);
}
