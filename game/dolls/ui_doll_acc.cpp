/*
 * Lets the player dress a doll from the shelves and writes the result to its record only on
 * confirming. Init_Doll loads a record, Set_Acc puts accessories on or takes them off, and Confirm
 * saves and then uses up the new ones. While editing, m_decoCodes holds one code per sub-category;
 * the record holds one per skeleton slot, and the TransDecoDict pair converts between them.
 * m_currentItemList names the accessories already paid for, which decides what is charged and
 * which swaps ask first. Tabs filter the item codes into cells, and RefreshCells keeps their marks
 * and counts in step with the doll.
 */
#include "game/dolls/ui_doll_acc.h"

#include <algorithm>

#include "game/core/provided.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/workshop_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_DollAcc_Item) {
    t.Field("m_select", &UI_DollAcc_Item::m_select);
    engine::DeclareMethod(t, "OnClick_Item", &UI_DollAcc_Item::OnClick_Item);
}

ENGINE_REGISTER(UI_DollAcc_Howto) {
    t.Field("m_title", &UI_DollAcc_Howto::m_title);
    t.Field("m_info", &UI_DollAcc_Howto::m_info);
    t.Field("m_upper", &UI_DollAcc_Howto::m_upper);
    t.Field("m_titleCode", &UI_DollAcc_Howto::m_titleCode);
    t.Field("m_contextCode", &UI_DollAcc_Howto::m_contextCode);
    t.Field("m_upperCode", &UI_DollAcc_Howto::m_upperCode);
    engine::DeclareMethod(t, "OnClick_Close", &UI_DollAcc_Howto::OnClick_Close);
}

ENGINE_REGISTER(UI_DollAcc) {
    t.Field("m_dollSpine", &UI_DollAcc::m_dollSpine);
    t.Field("m_dollSelectScroll", &UI_DollAcc::m_dollSelectScroll);
    t.Field("m_accRoot", &UI_DollAcc::m_accRoot);
    t.Field("m_itemObject", &UI_DollAcc::m_itemObject);
    t.Field("m_buttonRoot", &UI_DollAcc::m_buttonRoot);
    t.Field("m_subCategoryRoot", &UI_DollAcc::m_subCategoryRoot);
    t.Field("m_subCategoryBtn", &UI_DollAcc::m_subCategoryBtn);
    t.Field("m_addIcon", &UI_DollAcc::m_addIcon);
    t.Field("m_howto", &UI_DollAcc::m_howto);
    t.Field("m_code", &UI_DollAcc::m_code, false);
    t.Field("m_currentItemList", &UI_DollAcc::m_currentItemList, false);
    t.Field("m_category", &UI_DollAcc::m_category, false);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_AddDoll", &UI_DollAcc::OnClick_AddDoll);
    engine::DeclareMethod(t, "OnClick_Reset", &UI_DollAcc::OnClick_Reset);
    engine::DeclareMethod(t, "OnClick_Confrim", &UI_DollAcc::OnClick_Confrim);
    engine::DeclareMethod(t, "OnClick_Delete", &UI_DollAcc::OnClick_Delete);
    engine::DeclareMethod(t, "OnClick_Back", &UI_DollAcc::OnClick_Back);
    engine::DeclareMethod(t, "OnClick_Info", &UI_DollAcc::OnClick_Info);
}

namespace {

constexpr const char* kDecoCategory = "dolldeco";
constexpr const char* kAllWord = "all";
constexpr const char* kHeadAccD = "head_acc_d";
constexpr engine::Color kSelectedTint{0.85f, 0.85f, 0.85f, 1.0f};

ItemManager* Items() { return ItemManager::instance(); }
WorkshopServices& Workshop() { return Provided<WorkshopServices>::Get(); }

// Falls back to the number, so the swap popup still has something to show for a code the item
// table lacks.
std::string NameOf(int code) {
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
    return info ? info->m_strKorName : std::to_string(code);
}

// Hidden and renamed at once, so a lookup by name in the same frame finds the new one.
void Discard(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    go->SetName("");
    engine::Destroy(go);
}

void ClearSlot(engine::Skeleton& skeleton, const std::string& slot) {
    if (skeleton.FindSlot(slot)) skeleton.SetAttachment(slot, "");
}

}  // namespace

// ---- the accessory cell -------------------------------------------------------------

void UI_DollAcc_Item::OnClick_Item() {
    // The cell holds no link to its screen; it searches its parents at the tap, inactive ones
    // included. A cell without item info ignores the tap.
    UI_DollAcc* screen = gameObject()->GetComponentInParent<UI_DollAcc>(true);
    if (screen && ITEM_INFO()) screen->Set_Acc(ITEM_INFO());
}

void UI_DollAcc_Item::Set_Select(bool isSelect) {
    // Sets both signs of selection on every call, so a cell that loses its mark is put back as
    // well.
    if (engine::Image* image = m_sprite.get()) image->SetColor(isSelect ? kSelectedTint : engine::Color::white());
    SetShown(m_select.get(), isSelect);
}

void UI_DollAcc_Item::ShowCount(int count) {
    if (engine::Text* label = m_textCount.get()) label->SetText(std::to_string(count));
}

// ---- the how-to page ----------------------------------------------------------------

void UI_DollAcc_Howto::Start() {
    // Texts are fetched once, when the page first starts; changing the code fields after that has
    // no effect.
    PopupManager* popups = PopupManager::instance();
    if (engine::Text* title = m_title.get()) title->SetText(popups->GetOutputContext(m_titleCode));
    if (engine::Text* info = m_info.get()) info->SetText(popups->GetOutputContext(m_contextCode));
    // This line is optional: without a code, the label keeps the text it has in the scene.
    if (engine::Text* upper = m_upper.get(); upper && !m_upperCode.empty())
        upper->SetText(popups->GetOutputContext(m_upperCode));
}

// ---- the two forms ------------------------------------------------------------------

UI_DollAcc::DecoMap UI_DollAcc::TransDecoDict_forDeco(const DecoMap& stored) {
    // Keys come from the item table, not from the record; the slot name serves only the log. If
    // two stored codes share a sub-category, the later one wins.
    DecoMap editing;
    for (const auto& [slot, code] : stored) {
        ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
        if (!info) {
            // Code 0 is dropped without a log line; any other code missing from the table is
            // dropped with one.
            if (code != 0) engine::Debug::Log("UI_DollAcc: no accessory " + std::to_string(code) + " in slot " + slot);
            continue;
        }
        editing[info->m_strSubCategory] = code;
    }
    return editing;
}

UI_DollAcc::DecoMap UI_DollAcc::TransDecoDict_forSave(const DecoMap& editing) {
    // Several sub-categories can share one slot, and then the last entry wins. For example, {hat:
    // 11, ribbon: 12} with both items in slot s gives {s: 12}; 11 stays in the editing map but is
    // not saved. This relies on the map keeping the order in which accessories were put on.
    DecoMap stored;
    for (const auto& [key, code] : editing) {
        ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
        if (!info) continue;
        // Re-entered at the end, so the accessory put on last is the one kept and listed last.
        stored.erase(info->m_strSubInfo);
        stored[info->m_strSubInfo] = code;
    }
    return stored;
}

std::string UI_DollAcc::CategoryOf(const std::string& word) {
    // The word "back" is the one exception and takes the ending "ect"; other words follow the
    // prefix unchanged.
    return kCategoryPrefix + (word == "back" ? std::string("ect") : word);
}

// ---- showing ------------------------------------------------------------------------

void UI_DollAcc::Start() { FindCategoryButtons(); }

void UI_DollAcc::OnEnable() {
    FindCategoryButtons();
    ShowEmpty();
}

// Hiding drops every unconfirmed change.
void UI_DollAcc::OnDisable() {
    m_dollInfo.reset();
    m_saveDollInfo.reset();
    m_code.clear();
    m_decoCodes.clear();
    m_currentItemList.clear();
}

void UI_DollAcc::ShowEmpty() {
    m_dollInfo.reset();
    m_saveDollInfo.reset();
    m_code.clear();
    m_currentItemList.clear();
    m_decoCodes.clear();
    // Cleared so that Replace_Acc cannot use an accessory picked for an earlier doll.
    m_selectInfo.reset();
    ShowSpine(false);
    if (SelectScroll_DollAcc* list = m_dollSelectScroll.get()) SetShown(list->gameObject(), false);
    // Filled once and kept. It holds codes only; counts are read from the item table whenever the
    // cells are rebuilt, so a changed bag does not make it stale.
    if (m_itemCodeList.empty()) m_itemCodeList = Items()->Get_ItemCodes_By_CategoryContains(kDecoCategory);
    // Comes after the maps are emptied, because it ends in RefreshCells, which reads them.
    Change_Category(kAllWord);
    // Coloured after Change_Category, which sets all the category buttons back to their default
    // colour.
    if (!m_categoryButtons.empty())
        if (ButtonCategory* first = m_categoryButtons.front().get()) first->ChangeColor_Select();
}

void UI_DollAcc::FindCategoryButtons() {
    // The search runs once; both Start and OnEnable may ask. An empty list is searched again on
    // the next call.
    if (!m_categoryButtons.empty()) return;
    engine::GameObject* root = m_buttonRoot.get();
    if (!root) return;
    for (ButtonCategory* button : root->GetComponentsInChildren<ButtonCategory>(true)) m_categoryButtons.push_back(button);
}

// The word for "all sub-categories" is the first entry the item manager gives for an empty code
// list, so that list must have at least one entry.
std::string UI_DollAcc::AllText() const { return Items()->Get_SubCategorys_InCategory({}).front(); }

// ---- tabs -----------------------------------------------------------------------------

void UI_DollAcc::Change_Category(const std::string& word) {
    // Set first, since the sub-tabs and the cell filter below both work from it.
    m_category = CategoryOf(word);
    for (const auto& handle : m_categoryButtons)
        if (ButtonCategory* button = handle.get()) button->ChangeColor_Default();

    for (const auto& old : m_subCategoryButtonList) Discard(old.get());
    m_subCategoryButtonList.clear();
    m_subCategoryList.clear();
    const std::vector<std::string> texts = m_category == kAllCategory
                                               ? Items()->Get_SubCategorys_InCategory(m_itemCodeList)
                                               : Items()->Get_SubCategorys_InCategory(m_itemCodeList, m_category);
    for (const std::string& text : texts) {
        // Only the part before the first underscore makes a tab: "hat_a" and "hat_b" share the tab
        // "hat". A text without an underscore is kept whole.
        const std::string part = text.substr(0, text.find('_'));
        if (std::find(m_subCategoryList.begin(), m_subCategoryList.end(), part) == m_subCategoryList.end())
            m_subCategoryList.push_back(part);
    }
    engine::GameObject* source = m_subCategoryBtn.get();
    engine::GameObject* root = m_subCategoryRoot.get();
    if (source && root) {
        for (const std::string& part : m_subCategoryList) {
            engine::GameObject* tab = engine::Instantiate(source, root->transform());
            tab->SetName("Sub_" + part);
            tab->SetActive(true);
            if (auto* button = tab->GetComponent<ButtonSubCategory>()) button->SetSubCategory(m_category, part);
            m_subCategoryButtonList.push_back(tab);
        }
    }
    // Without any sub-category the "all" word is used, so the filter still runs and the old cells
    // are cleared.
    ChangeSubCategory(m_category, m_subCategoryList.empty() ? AllText() : m_subCategoryList.front());
    // Coloured last, because ChangeSubCategory resets the tabs. The buttons were made in the order
    // of m_subCategoryList, so the first one matches the cells now shown.
    if (!m_subCategoryButtonList.empty())
        if (engine::GameObject* first = m_subCategoryButtonList.front().get())
            if (auto* button = first->GetComponent<ButtonSubCategory>()) button->ChangeColor_Select();
}

// Rebuilds all the cells: the matching codes are gathered, the old cells discarded, then one cell
// is made for each code. The tab colours are only reset here; marking the chosen tab is left to
// the caller.
void UI_DollAcc::ChangeSubCategory(const std::string& category, const std::string& subCategory) {
    for (const auto& handle : m_subCategoryButtonList)
        if (engine::GameObject* tab = handle.get())
            if (auto* button = tab->GetComponent<ButtonSubCategory>()) button->ChangeColor_Default();
    const bool anyCategory = category == kAllCategory;
    const bool anySub = subCategory == AllText();
    std::vector<int> codes;
    for (int code : m_itemCodeList) {
        ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
        if (!info || info->m_iItemCount <= 0) continue;
        if (!anyCategory && info->m_strCategory != category) continue;
        // The category must match in full, but the sub-category only has to contain the tab's
        // word: "hat" takes in "hat_a" and "redhat" alike.
        if (!anySub && info->m_strSubCategory.find(subCategory) == std::string::npos) continue;
        codes.push_back(code);
    }
    ClearCells();
    engine::GameObject* source = m_itemObject.get();
    engine::GameObject* root = m_accRoot.get();
    // The old cells are already gone here, so a missing template or root leaves an empty list
    // instead of outdated cells.
    if (!source || !root) return;
    for (int code : codes) {
        engine::GameObject* cell = engine::Instantiate(source, root->transform());
        cell->SetName("Acc_" + std::to_string(code));
        cell->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        cell->SetActive(true);
        if (UI_DollAcc_Item* item = cell->GetComponent<UI_DollAcc_Item>()) {
            item->Initialize(code);
            // Switched on after Initialize, so the cell can be tapped whatever state that call
            // leaves the button in.
            if (auto* button = cell->GetComponent<engine::Button>()) button->SetInteractable(true);
        }
        m_objectList.push_back(cell);
    }
    // Moved to the end of its siblings again after each rebuild, since new cells have just been
    // created.
    if (engine::GameObject* add = m_addIcon.get()) add->transform()->SetAsLastSibling();
    // Fresh cells carry no marks or reduced counts yet; this takes them from the doll being
    // dressed.
    RefreshCells();
}

void UI_DollAcc::OnClick_GotoDecoShop() {
    Workshop().Open_DollDecoShop();
    // Hiding runs OnDisable, so going to the shop gives up unconfirmed changes.
    gameObject()->SetActive(false);
}

// ---- cells --------------------------------------------------------------------------

void UI_DollAcc::ClearCells() {
    for (const auto& cell : m_objectList) Discard(cell.get());
    m_objectList.clear();
}

UI_DollAcc_Item* UI_DollAcc::CellOf(engine::GameObject* cell) const {
    return cell ? cell->GetComponent<UI_DollAcc_Item>() : nullptr;
}

// With 3 in the bag, an accessory newly tried on shows 2. One the doll already wore shows 3, as
// its copy left the bag when it was confirmed earlier.
int UI_DollAcc::ShownCount(const ItemManager::ItemInfo& info) const {
    // Counted from the record form, so a cell shows what confirming leaves: an
    // accessory another one of its slot pushes out is not used up.
    const auto stored = TransDecoDict_forSave(m_decoCodes);
    const int* kept = stored.Find(info.m_strSubInfo);
    const bool tried = kept && *kept == info.m_iItemCode && !IsWorn(info.m_iItemCode);
    return info.m_iItemCount - (tried ? 1 : 0);
}

// True for what the loaded record wore, less what Replace_Acc has taken off since; such
// accessories are not charged again.
bool UI_DollAcc::IsWorn(int code) const {
    return std::find(m_currentItemList.begin(), m_currentItemList.end(), code) != m_currentItemList.end();
}

void UI_DollAcc::RefreshCells() {
    for (const auto& handle : m_objectList) {
        UI_DollAcc_Item* cell = CellOf(handle.get());
        if (!cell || !cell->ITEM_INFO()) continue;
        const ItemManager::ItemInfo& info = *cell->ITEM_INFO();
        // Marks follow the editing form while counts follow the record form, so an accessory
        // pushed out of its slot stays marked but does not lower its count.
        const int* held = m_decoCodes.Find(info.m_strSubCategory);
        cell->Set_Select(held && *held == info.m_iItemCode);
        cell->ShowCount(ShownCount(info));
    }
}

// ---- the doll -------------------------------------------------------------------------

engine::Skeleton* UI_DollAcc::Skeleton() const {
    // Null while there is no skeleton data. Change_Parts still keeps the map up to date then and
    // skips only the drawing.
    engine::SkeletonGraphic* spine = m_dollSpine.get();
    return spine && spine->hasSkeletonData() ? &spine->skeleton() : nullptr;
}

void UI_DollAcc::ShowSpine(bool shown) {
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) SetShown(spine->gameObject(), shown);
}

void UI_DollAcc::OnClick_AddDoll() {
    DollShelf* index = DollShelf::OfWorkshop();
    const std::vector<std::string> keys = index ? index->Get_DollKeys() : std::vector<std::string>{};
    SelectScroll_DollAcc* list = m_dollSelectScroll.get();
    // Without a shelf index or any doll on it, the list stays closed.
    if (keys.empty() || !list) return;
    list->gameObject()->SetActive(true);
    list->Initialize(keys);
}

void UI_DollAcc::Init_Doll(const std::string& code, bool isRefresh) {
    // Picking the doll that is already loaded keeps its unconfirmed changes; Release passes
    // isRefresh to get past this and reload.
    if (!isRefresh && code == m_code && HasDoll()) return;
    std::optional<SaveManager::SaveDollInfo> record = SaveManager::instance()->Get_SaveDollInfo(code);
    // Tested before anything is changed, so a key without a doll leaves the present one in place.
    if (UI_DollMake::IsEmpty(record)) {
        engine::Debug::Log("UI_DollAcc: no doll under key '" + code + "'");
        return;
    }
    m_decoCodes.clear();
    ShowSpine(true);
    m_code = code;
    // Kept beside the editing copy so that Confirm can compare its part codes with the record
    // saved by then.
    m_saveDollInfo = record;
    UI_DollMake::DollInfo look = UI_DollMake::DollInfo::From_SaveDollInfo(*record);
    look.m_name = record->m_strDollName;
    m_dollInfo = look.Clone();
    m_dollInfo->m_name = look.m_name;

    m_currentItemList.clear();
    m_decoCodes = TransDecoDict_forDeco(record->m_decoCodes);
    // Must be filled before RefreshCells: an accessory not listed as worn would count as newly
    // tried on and show one too few.
    for (const auto& [key, worn] : m_decoCodes) m_currentItemList.push_back(worn);
    RefreshCells();
    // The renderer places the face, hand and tail bones on the set's references,
    // then dresses the parts, the marks and the worn accessories.
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) DollObject::Set_Doll_withSpine(*m_dollInfo, spine);
}

// ---- dressing -----------------------------------------------------------------------

void UI_DollAcc::Set_Acc(const ItemManager::ItemInfoPtr& info) {
    if (!HasDoll() || !info) return;
    // Replace_Acc takes the new accessory from here, possibly only later when the popup is
    // answered.
    m_selectInfo = info;
    const std::string& key = info->m_strSubCategory;
    const int* held = m_decoCodes.Find(key);
    // A tap on an accessory the doll already wore changes nothing; it comes off through a swap or
    // Reset_Doll.
    if (held && *held == info->m_iItemCode && IsWorn(*held)) return;
    // A sub-category holds one accessory. If 11 is held and 12 is tapped, an 11 that was only
    // tried on is swapped at once. A worn 11 asks first, because nothing here returns it to the
    // bag.
    if (held && *held != info->m_iItemCode) {
        if (!IsWorn(*held)) {
            Replace_Acc();
            return;
        }
        PopupManager::instance()->Initiate_SimplePopup("simplepopup92", nullptr, [this] { Replace_Acc(); },
                                                       ResourceManager::ATLAS::Icon, "", 0,
                                                       PopupManager::Texts{NameOf(*held), NameOf(info->m_iItemCode)});
        return;
    }
    // An entry still held at this point is the tapped accessory itself, tried on but not yet
    // confirmed, so a second tap takes it off.
    const bool isDelete = held != nullptr;
    Change_Parts(key, info->m_strSubInfo, info->m_strMainSpriteName, info->m_iItemCode, isDelete);
    RefreshCells();
}

void UI_DollAcc::Change_Parts(const std::string& key, const std::string& slot, const std::string& attachment,
                              int code, bool isDelete) {
    engine::Skeleton* skeleton = Skeleton();
    if (!isDelete) {
        if (skeleton && m_dollInfo) DollObject::Change_Parts(*skeleton, slot, attachment, code, *m_dollInfo);
        // Recorded even when nothing can be drawn. Replace_Acc erases the key beforehand, so the
        // entry goes to the end and counts as the one put on last.
        m_decoCodes[key] = code;
        return;
    }
    // Erased before ShowKeptInSlot builds the record form; otherwise the accessory just taken off
    // would be found and drawn again.
    m_decoCodes.erase(key);
    if (!skeleton) return;
    ClearSlot(*skeleton, slot);
    // This slot has a partner, "head_acc_d2", which is cleared with it so that no part of the
    // accessory stays drawn.
    if (slot == kHeadAccD) ClearSlot(*skeleton, std::string(kHeadAccD) + "2");
    ShowKeptInSlot(slot);
}

// Brings back an accessory that another one was covering. If 11 and 12 come from different
// sub-categories but share a slot, 12 put on last hides 11; taking 12 off draws 11 again.
void UI_DollAcc::ShowKeptInSlot(const std::string& slot) {
    engine::Skeleton* skeleton = Skeleton();
    if (!skeleton || !m_dollInfo) return;
    const DecoMap stored = TransDecoDict_forSave(m_decoCodes);
    const int* kept = stored.Find(slot);
    if (!kept) return;
    if (ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(*kept))
        DollObject::Change_Parts(*skeleton, slot, info->m_strMainSpriteName, *kept, *m_dollInfo);
}

void UI_DollAcc::Replace_Acc() {
    if (!HasDoll() || !m_selectInfo) return;
    // A copy of the pointer, because the key below is a reference into this item and must stay
    // valid to the end.
    const ItemManager::ItemInfoPtr next = m_selectInfo;
    const std::string& key = next->m_strSubCategory;
    if (const int* held = m_decoCodes.Find(key)) {
        // Copied out, as Change_Parts erases the entry that held points to.
        const int old = *held;
        ItemManager::ItemInfoPtr oldInfo = Items()->Get_ItemInfo(old);
        // Off the paid list as well: putting the old accessory on again counts as new and uses up
        // a copy on confirming.
        m_currentItemList.erase(std::remove(m_currentItemList.begin(), m_currentItemList.end(), old),
                                m_currentItemList.end());
        // The old accessory is cleared from its own slot, which may differ from the new one's
        // although they share a sub-category. If the item table lacks the old code, the new slot
        // is cleared instead.
        Change_Parts(key, oldInfo ? oldInfo->m_strSubInfo : next->m_strSubInfo,
                     oldInfo ? oldInfo->m_strMainSpriteName : "", old, true);
    }
    Change_Parts(key, next->m_strSubInfo, next->m_strMainSpriteName, next->m_iItemCode, false);
    RefreshCells();
}

void UI_DollAcc::Reset_Doll() {
    if (!HasDoll()) return;
    // Undresses the doll on screen only; the record stays as it is until Confirm.
    // m_currentItemList is kept, so a worn accessory put back on is not charged again.
    m_dollInfo->m_dollDecos->clear();
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) DollObject::Set_Doll_withSpine(*m_dollInfo, spine);
    m_decoCodes.clear();
    RefreshCells();
}

void UI_DollAcc::Confirm() {
    // The test for an empty list has to come before front(). A record whose first part is 0 is
    // turned away too.
    if (!HasDoll() || m_saveDollInfo->m_iPartsCodes.empty() || m_saveDollInfo->m_iPartsCodes.front() == 0) return;
    PopupManager::instance()->OnClick_RightBox();
    // Saved over the record as it is now, and only while it is still this doll,
    // so a doll that left its shelf meanwhile is not written back.
    std::optional<SaveManager::SaveDollInfo> current = SaveManager::instance()->Get_SaveDollInfo(m_code);
    if (UI_DollMake::IsEmpty(current) || current->m_iPartsCodes != m_saveDollInfo->m_iPartsCodes) {
        engine::Debug::Log("UI_DollAcc: the doll under key '" + m_code + "' is gone; nothing dressed");
        ShowEmpty();
        return;
    }
    // The record keeps one accessory a slot; only the new ones it keeps are used up.
    DecoMap stored = TransDecoDict_forSave(m_decoCodes);
    std::vector<std::string> unpaid;
    std::vector<int> newCodes;
    // Worn codes pass without a charge; new ones need a copy in the bag now, as it may have
    // changed since they were tried on. With {s: 11, t: 12}, 11 worn and no 12 left, {s: 11} is
    // saved and nothing is used up.
    for (const auto& [slot, code] : stored) {
        if (IsWorn(code)) continue;
        ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(code);
        if (!info || info->m_iItemCount < 1) {
            engine::Debug::Log("UI_DollAcc: accessory " + std::to_string(code) + " is no longer in the bag; not worn");
            unpaid.push_back(slot);
        } else {
            newCodes.push_back(code);
        }
    }
    // Removed after the loop, since erasing entries while iterating over the map could upset the
    // iteration.
    for (const std::string& slot : unpaid) stored.erase(slot);

    // Starts from the record just read, so its other fields keep their present values and only the
    // accessories are replaced.
    SaveManager::SaveDollInfo record = *current;
    record.m_decoCodes = stored;
    // Charged only once the dressed doll is kept, so a failed write costs nothing.
    if (!SaveManager::instance()->Save_DollInfo(m_code, record)) {
        // The editing state is left alone on this path, so the player can confirm again without
        // dressing the doll anew.
        engine::Debug::LogError("UI_DollAcc: the dressed doll under '" + m_code + "' could not be saved; nothing used up");
        return;
    }
    // One copy each is enough: an item names a single slot, so a code occurs at most once in the
    // stored map.
    for (int code : newCodes) Items()->Remove_Item(code, 1);
    m_saveDollInfo = record;
    // Has to come before ShowEmpty, which clears m_code.
    PopupManager::instance()->Initiate_GettingPopupDisplay_Doll_noHP(m_code, "system_0352", record, false);

    ShowEmpty();
    if (UI_Doll* hub = UIManager::instance()->Get_Panel<UI_Doll>()) hub->Reset_Shelf();
}

void UI_DollAcc::Release() {
    // Reads the record again, which undoes swaps and resets as well as additions.
    // m_currentItemList is rebuilt too, so a worn accessory given up in a swap counts as paid for
    // again.
    if (!m_code.empty()) Init_Doll(m_code, true);
}

// ---- buttons --------------------------------------------------------------------------

void UI_DollAcc::OnClick_Reset() {
    PopupManager::instance()->Initiate_SimplePopup("simplepopup20", [this] { Reset_Doll(); }, nullptr,
                                                   ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

void UI_DollAcc::OnClick_Confrim() {
    PopupManager::instance()->Initiate_SimplePopup("simplepopup90", nullptr, [this] { Confirm(); },
                                                   ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

void UI_DollAcc::OnClick_Delete() {
    PopupManager::instance()->Initiate_SimplePopup("simplepopup91", [this] { Release(); }, nullptr,
                                                   ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

void UI_DollAcc::OnClick_Back() { gameObject()->SetActive(false); }

void UI_DollAcc::OnClick_Info() {
    if (UI_DollAcc_Howto* howto = m_howto.get()) howto->gameObject()->SetActive(true);
}

void UI_DollAcc::Update() {
    // The key is left alone while a popup or the shop is open, so this screen does not close
    // underneath them.
    if (!engine::Input::BackReleased() || !PopupManager::instance()->IsTurnOff_All() || !Workshop().IsTurnOff_Shop())
        return;
    // Used up before anything closes, so one press closes one layer only.
    engine::Input::ConsumeBack();
    // The how-to page goes first; it takes a second press to hide the screen, and the unconfirmed
    // changes go with it.
    if (UI_DollAcc_Howto* howto = m_howto.get(); howto && howto->gameObject()->activeSelf()) {
        howto->gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(false);
}
