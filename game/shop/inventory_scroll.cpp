/*
 * Fills the player's bag screen with a grid of the items that are owned, or that the tea rule
 * keeps listed, sorted by category and subcategory tabs. Enabling the screen opens the tea
 * materials: ChangeCategory builds the subcategory tabs, ChangeSubCategory fills the grid from
 * ListedItems through AddItem, and the first shown slot goes to the info panel. Slots are pooled
 * in m_slotList and reused by switching them on and off, so the position in that list matches the
 * position in the shop's list. Scroll position and tab colours are finished at the end of the
 * frame by ScrollToTop. The plus icon leads from the bag to the matching shop.
 */
#include "game/shop/inventory_scroll.h"

#include <algorithm>
#include <array>

#include "engine/text/text.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/store_items.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/new_icon.h"

// m_popup and m_shownSubCategory are not registered here: popup() looks the panel up when it is
// needed, and ChangeSubCategory sets the shown subcategory.
ENGINE_REGISTER(InventoryScroll) {
    t.Field("m_title", &InventoryScroll::m_title);
    t.Field("m_scrollBar", &InventoryScroll::m_scrollBar);
    t.Field("m_addIcon", &InventoryScroll::m_addIcon);
    t.Field("m_popupAnim", &InventoryScroll::m_popupAnim);
    t.Field("m_slotRoot", &InventoryScroll::m_slotRoot);
    t.Field("m_storeSlot", &InventoryScroll::m_storeSlot);
    t.Field("m_subCategoryRoot", &InventoryScroll::m_subCategoryRoot);
    t.Field("m_subCategoryBtn", &InventoryScroll::m_subCategoryBtn);
    t.Field("m_categoryButtonList", &InventoryScroll::m_categoryButtonList);
    t.Field("m_slotList", &InventoryScroll::m_slotList);
    t.Field("m_categoryList", &InventoryScroll::m_categoryList);
    t.Field("m_subCategoryButtonList", &InventoryScroll::m_subCategoryButtonList);
    t.Field("m_subCategoryList", &InventoryScroll::m_subCategoryList);
    t.Field("m_currentItemsCodes", &InventoryScroll::m_currentItemsCodes);
    t.Field("m_category", &InventoryScroll::m_category);
    t.Field("m_isOpen", &InventoryScroll::m_isOpen);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_PopHandle", &InventoryScroll::OnClick_PopHandle);
}

ENGINE_REGISTER(AddIcon_Inven) { engine::DeclareMethod(t, "OnClick", &AddIcon_Inven::OnClick); }

namespace {

constexpr const char* kTitleCode = "system_0307";
constexpr const char* kTeaMat = "tea_mat";
constexpr const char* kItem = "Item";
constexpr const char* kAll = "all";
constexpr const char* kSlotName = "Slot";
// The order must match the category buttons in m_categoryButtonList, because MarkTabs pairs the
// two by position: "harvest" is entry 1, so it colours button 1. "Item" is the one category that
// ListedItems and ChangeCategory read from the currency shop; the comparison there is
// case-sensitive.
constexpr std::array<const char*, 4> kCategories = {"tea_mat", "harvest", "doll", "Item"};
constexpr std::array<const char*, 10> kHiddenNames = {
    "item_addtea1",     "item_addtea2", "machine_refridgerator", "machine_ice",   "item_addharvest1",
    "item_addharvest2", "item_dry",     "machine_roast",         "item_adddoll1", "item_adddoll2"};

void ShowMainScreen(bool activeOther) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, activeOther);
}

bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }

// Without a UI_Main the panels count as hidden, so the back key can still close the bag. A panel
// whose handle is empty counts as hidden too.
bool MainPanelsHidden() {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (!main) return true;
    return !Shown(main->m_noteUI) && !Shown(main->m_adventureUI) && !Shown(main->m_yarnbowlUI) &&
           !Shown(main->m_optionUI);
}

template <class T>
T* On(const engine::Handle<engine::GameObject>& go) {
    return go ? go->GetComponent<T>() : nullptr;
}

// Position of a code in a list; none when absent.
template <class List>
std::optional<size_t> IndexOf(const List& list, const std::string& code) {
    auto it = std::find(list.begin(), list.end(), code);
    if (it == list.end()) return std::nullopt;
    return static_cast<size_t>(it - list.begin());
}

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The tea materials' rule: the heart tea always, today's menu while owned,
// anything else once ever acquired, so a used-up leaf can be bought again
// from its slot.
bool TeaRuleLists(const ItemManager::ItemInfo& item) {
    if (item.m_strVariableName == "HeartTea") return true;
    if (item.m_strVariableName == "item_todaymenu") return item.m_iItemCount > 0;
    return item.m_isBuying;
}

}  // namespace

// ---- listing ------------------------------------------------------------------------

bool InventoryScroll::Can_Display(const std::string& variableName) {
    if (variableName.find("_set") != std::string::npos || variableName.find("kit_") != std::string::npos) return false;
    return std::find(kHiddenNames.begin(), kHiddenNames.end(), variableName) == kHiddenNames.end();
}

// Each entry keeps its position in the shop's list, not its position among the results. For a
// source of three codes whose second is not owned, the result holds indexes 0 and 2, and AddItem
// leaves slot 1 hidden between them.
std::vector<InventoryScroll::Listed> InventoryScroll::ListedItems(const std::string& category,
                                                                  const std::string& subCategory) {
    StoreManager* store = StoreManager::instance();
    std::vector<int> source;
    std::vector<int> itemInfos;
    const bool currency = category == kItem;
    if (currency) {
        itemInfos = store->Get_CurrencyShopItemCode_SubInfo(kItem);
        source = subCategory == kAll ? itemInfos : store->Get_CurrencyShopItemCode_SubCategory(subCategory);
    } else {
        source = subCategory == kAll ? store->Get_MateriorShopItemCode_Category(category)
                                     : store->Get_MateriorShopItemCode_SubCategory(subCategory);
    }
    // The tea rule also applies when only the subcategory is "tea", whatever the material
    // category. Currency items go by the owned count alone.
    const bool teaRule = !currency && (category == kTeaMat || subCategory == "tea");
    std::vector<Listed> listed;
    for (size_t i = 0; i < source.size(); ++i) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(source[i]);
        if (!item) {
            engine::Debug::LogWarning("InventoryScroll: the shop lists item " + std::to_string(source[i]) +
                                      ", which the item table lacks; left out");
            continue;
        }
        bool shows = teaRule ? TeaRuleLists(*item) : item->m_iItemCount > 0;
        // A currency subcategory may list codes that the "Item" query does not return; those are
        // dropped, so a subcategory never shows more than its share of the "all" tab.
        if (currency && subCategory != kAll) shows = shows && Contains(itemInfos, source[i]);
        if (shows) listed.push_back({source[i], i});
    }
    return listed;
}

// Replaces the tabs and then shows the first subcategory. When the shop gives no subcategories,
// ChangeSubCategory does not run, so m_category and the grid stay as they were.
void InventoryScroll::ChangeCategory(const std::string& category) {
    ClearSubCategoryTabs();
    StoreManager* store = StoreManager::instance();
    m_subCategoryList = category == kItem ? store->Get_CurrencyShop_SubCategory(category)
                                          : store->Get_MateriorShop_SubCategory(category);
    engine::GameObject* root = m_subCategoryRoot.get();
    engine::GameObject* tab = m_subCategoryBtn.get();
    for (const std::string& code : m_subCategoryList) {
        // With no tab template or root the tabs are skipped, but the first subcategory is still
        // shown below. m_subCategoryList is then longer than the button list, which is why
        // MarkTabs checks its index against the buttons.
        if (!root || !tab) break;
        engine::GameObject* copy = engine::Instantiate(tab, root->transform());
        copy->SetName(kSubTabPrefix + code);
        copy->SetActive(true);
        if (auto* button = copy->GetComponent<ButtonSubCategory>()) button->SetSubCategory(category, code);
        m_subCategoryButtonList.push_back(copy);
    }
    if (!m_subCategoryList.empty()) ChangeSubCategory(category, m_subCategoryList.front());
    ResetScroll();
}

void InventoryScroll::ChangeSubCategory(const std::string& category, const std::string& subCategory) {
    // All slots are emptied first because AddItem touches only the slots it fills. Without this,
    // going from a list of eight entries to one of three would leave the old items visible in
    // slots 3 to 7.
    for (const auto& slot : m_slotList) {
        if (!slot) continue;
        slot->SetActive(false);
        slot->SetName(kSlotName);
        if (auto* item = slot->GetComponent<Item_Store>()) item->Reset_ItemInfo();
    }
    m_currentItemsCodes.clear();
    // Set before MarkTabs, which reads m_category to choose the category button. The subcategory
    // is kept for ScrollToTop, which marks the tabs again at the end of the frame.
    m_category = category;
    m_shownSubCategory = subCategory;
    for (const Listed& entry : ListedItems(category, subCategory)) {
        m_currentItemsCodes.push_back(entry.code);
        AddItem(entry.code, entry.index);
    }
    MarkTabs(subCategory);
    RebuildGrid();
    ResetScroll();
    if (!m_slotList.empty()) {
        if (PopupShopInfo* panel = popup()) {
            // The panel has to be active before ShowFirstSlotInPanel, which does nothing on a
            // hidden one. The test above looks at the pool, not at the shown slots, so with
            // nothing listed the panel keeps its earlier content.
            panel->gameObject()->SetActive(true);
            ShowFirstSlotInPanel();
        }
    }
    // The popup folds away when the subcategory lists nothing. OnEnable overrides this afterwards
    // with an open popup.
    Set_PopupAnim(!m_currentItemsCodes.empty());
    ResetScroll();
}

// Goes back to the first subcategory of the current category and refills the grid, keeping the
// existing tabs.
void InventoryScroll::Init_Datas() {
    if (!m_subCategoryList.empty()) ChangeSubCategory(m_category, m_subCategoryList.front());
}

void InventoryScroll::AddItem(int itemCode, size_t index) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || !Can_Display(item->m_strVariableName)) return;
    // Slot i is the shop list's entry i, so the grid keeps the shop's order.
    while (m_slotList.size() <= index) {
        engine::GameObject* slot = NewSlot();
        // NewSlot returns null when the slot root or the template is missing. Leaving here is
        // needed, since the list would not grow and the loop would never end.
        if (!slot) return;
        m_slotList.push_back(slot);
    }
    engine::GameObject* slot = m_slotList[index].get();
    if (!slot) return;
    slot->SetActive(true);
    slot->SetName(kSlotPrefix + std::to_string(itemCode));
    if (auto* badge = slot->GetComponentInChildren<NewIcon>(true))
        badge->SetIsActive(Contains(UIManager::instance()->GetItemCodes(), itemCode));
    // A slot whose template has no Item_Store gets one on first use and keeps it when the slot is
    // reused.
    auto* store = slot->GetComponent<Item_Store>();
    if (!store) store = slot->AddComponent<Item_Store>();
    store->SetItemInfo_Inven(itemCode);
}

// The new slot is a hidden child of the slot root, and the caller must add it to m_slotList, or no
// later reset or listing will reach it. The scale is set to 1 so the copy does not keep one from
// the template.
engine::GameObject* InventoryScroll::NewSlot() {
    engine::GameObject* root = m_slotRoot.get();
    engine::GameObject* source = m_storeSlot.get();
    if (!root || !source) return nullptr;
    engine::GameObject* slot = engine::Instantiate(source, root->transform());
    slot->SetName(kSlotName);
    slot->transform()->SetLocalScale({1, 1, 1});
    slot->SetActive(false);
    return slot;
}

// The doll count is only a starting size. If it is 20 and a list has an entry at index 24, AddItem
// adds slots until there are 25.
void InventoryScroll::CreateSlotPool() {
    const size_t count = StoreManager::instance()->Get_MateriorShopItemCode_Category("doll").size();
    for (size_t i = 0; i < count; ++i)
        if (engine::GameObject* slot = NewSlot()) m_slotList.push_back(slot);
}

void InventoryScroll::ClearSubCategoryTabs() {
    // Hidden at once: the engine removes destroyed objects only at the frame's end.
    for (const auto& tab : m_subCategoryButtonList) {
        if (!tab) continue;
        tab->SetActive(false);
        engine::Destroy(tab.get());
    }
    m_subCategoryButtonList.clear();
}

// Clears the colour of all tabs before marking the chosen pair, so at most one category and one
// subcategory stand out. Lists and buttons are paired by position, so they must be filled in the
// same order, as ChangeCategory does.
void InventoryScroll::MarkTabs(const std::string& subCategory) {
    for (const auto& tab : m_subCategoryButtonList)
        if (auto* button = On<ButtonSubCategory>(tab)) button->ChangeColor_Default();
    for (const auto& tab : m_categoryButtonList)
        if (auto* button = On<ButtonCategory>(tab)) button->ChangeColor_Default();
    if (m_category.empty()) return;
    if (auto i = IndexOf(m_categoryList, m_category); i && *i < m_categoryButtonList.size())
        if (auto* button = On<ButtonCategory>(m_categoryButtonList[*i])) button->ChangeColor_Select();
    if (auto i = IndexOf(m_subCategoryList, subCategory); i && *i < m_subCategoryButtonList.size())
        if (auto* button = On<ButtonSubCategory>(m_subCategoryButtonList[*i])) button->ChangeColor_Select();
}

// Slots follow the shop's order, so the first shown slot is the earliest listed item that AddItem
// accepted.
void InventoryScroll::ShowFirstSlotInPanel() {
    PopupShopInfo* panel = popup();
    if (!panel || !panel->gameObject()->activeSelf()) return;
    for (engine::GameObject* slot : ShownSlots()) {
        auto* store = slot->GetComponent<Item_Store>();
        if (!store) continue;
        panel->DisplayInfo_Inven(store->ITEM_CODE());
        return;
    }
}

// Hides the slots of items that have run out, without listing anew. It never shows a slot, so a
// newly gained item appears only after the next ChangeSubCategory, and m_currentItemsCodes stays
// unchanged.
void InventoryScroll::ResetDatas() {
    for (engine::GameObject* slot : ShownSlots()) {
        auto* store = slot->GetComponent<Item_Store>();
        const ItemManager::ItemInfoPtr& item = store ? store->ITEM_INFO() : nullptr;
        if (!item || item->m_iItemCount > 0) continue;
        const bool keptTea =
            item->m_strCategory == kTeaMat && (item->m_strVariableName == "HeartTea" || item->m_isBuying);
        if (!keptTea) slot->SetActive(false);
    }
    RebuildGrid();
}

// Returns a separate list, so callers such as ResetDatas can hide slots while going through it. It
// tests each slot's own active flag, so the result is the same while the whole bag is hidden.
std::vector<engine::GameObject*> InventoryScroll::ShownSlots() const {
    std::vector<engine::GameObject*> shown;
    for (const auto& slot : m_slotList)
        if (slot && slot->activeSelf()) shown.push_back(slot.get());
    return shown;
}

// Reads the code from the slot's ButtonStoreItem icon, not from its Item_Store, so a shown slot
// without that button or icon is not found.
bool InventoryScroll::IsSlotActive(int itemCode) const {
    for (engine::GameObject* slot : ShownSlots()) {
        auto* button = slot->GetComponent<ButtonStoreItem>();
        Item_UI* icon = button ? button->m_itemUI.get() : nullptr;
        if (icon && icon->ITEM_CODE() == itemCode) return true;
    }
    return false;
}

// Slots without a button are passed over, but the first button found decides: if it has no icon
// the answer is -1, even when later slots have one. An empty grid also gives -1.
int InventoryScroll::Get_FirstSlotCode() const {
    for (engine::GameObject* slot : ShownSlots()) {
        auto* button = slot->GetComponent<ButtonStoreItem>();
        if (!button) continue;
        Item_UI* icon = button->m_itemUI.get();
        return icon ? icon->ITEM_CODE() : -1;
    }
    return -1;
}

// m_isOpen is updated even without an animator, so the handle button keeps alternating between
// open and closed.
void InventoryScroll::Set_PopupAnim(bool open) {
    m_isOpen = open;
    if (engine::Animator* anim = m_popupAnim.get()) anim->SetBool("isOpen", open);
}

void InventoryScroll::OnClick_PopHandle() { Set_PopupAnim(!m_isOpen); }

// Goes through hidden slots as well, so a pooled slot does not come back selected when it is
// filled again.
void InventoryScroll::Item_UnselectedMode() {
    for (const auto& slot : m_slotList)
        if (auto* button = On<ButtonStoreItem>(slot)) button->SetSelected(false);
}

// Nothing in the game calls it. SOMETHING_UNSALE shows the listed items that
// have no price at all and hides the other listed slots; EVERYTHING hides
// every slot; the other two leave the grid as it is.
void InventoryScroll::VisibleByFilter(FILTER filter) {
    if (filter == FILTER::SOMETHING_HAVE || filter == FILTER::SOMETHING_HAVENT) return;
    for (const auto& slot : m_slotList) {
        if (!slot) continue;
        auto* store = slot->GetComponent<Item_Store>();
        const ItemManager::ItemInfoPtr& item = store ? store->ITEM_INFO() : nullptr;
        if (filter == FILTER::EVERYTHING)
            slot->SetActive(false);
        else if (item && Contains(m_currentItemsCodes, item->m_iItemCode))
            slot->SetActive(item->m_iPriceDollar <= 0 && item->m_iPriceHeart <= 0);
    }
    RebuildGrid();
}

// The panel is looked up once and then kept. The search includes inactive children because
// ChangeSubCategory is what switches the panel on.
PopupShopInfo* InventoryScroll::popup() {
    if (!m_popup) m_popup = GetComponentInChildren<PopupShopInfo>(true);
    return m_popup.get();
}

// ---- layout -------------------------------------------------------------------------

void InventoryScroll::RebuildGrid() {
    // New slots are added as the last children of the root, so the plus icon is moved behind them
    // before the layout is computed. The rebuild is forced so that positions are right within this
    // frame.
    if (engine::GameObject* plus = m_addIcon.get()) plus->transform()->SetAsLastSibling();
    if (engine::GameObject* root = m_slotRoot.get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(root->transform()))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void InventoryScroll::ResetScroll() {
    // A routine needs an active object to run on. One opening of the bag starts several of them;
    // they repeat the same steps, so the extra ones change nothing.
    if (gameObject()->activeInHierarchy()) StartRoutine(ScrollToTop());
}

engine::Routine InventoryScroll::ScrollToTop() {
    co_await engine::WaitForEndOfFrame();
    // Tabs made or shown this frame start after the marking and clear their frame.
    MarkTabs(m_shownSubCategory);
    if (engine::Scrollbar* bar = m_scrollBar.get()) bar->SetValue(1.0f);
    // Hidden and shown again so the layout places it after the last slot.
    if (engine::GameObject* plus = m_addIcon.get()) {
        plus->SetActive(false);
        plus->SetActive(true);
    }
}

// ---- life cycle ---------------------------------------------------------------------

void InventoryScroll::OnEnable() {
    ShowMainScreen(false);
    if (engine::Text* title = m_title.get()) title->SetText(PopupManager::instance()->GetOutputContext(kTitleCode));
    m_categoryList.assign(kCategories.begin(), kCategories.end());
    ClearSubCategoryTabs();
    if (engine::GameObject* root = m_subCategoryRoot.get())
        for (int i = root->transform()->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
            child->SetActive(false);
            engine::Destroy(child);
        }
    m_subCategoryList.clear();
    // ChangeCategory sets m_category only through ChangeSubCategory, which it skips when there are
    // no subcategories. Setting it here keeps the category valid for the plus icon in that case.
    m_category = kTeaMat;
    ChangeCategory(kTeaMat);
    ResetScroll();
    // Comes after ChangeCategory, which folds the popup when no tea material is listed, so the bag
    // opens with the popup out either way.
    Set_PopupAnim(true);
}

void InventoryScroll::Start() {
    popup();
    // The list may already hold slots, since OnEnable fills the grid and AddItem creates what it
    // needs. Creating the pool then would append needless slots.
    if (m_slotList.empty()) CreateSlotPool();
    if (engine::Scrollbar* bar = m_scrollBar.get()) bar->SetEnabled(true);
    ResetScroll();
}

void InventoryScroll::OnDisable() {
    ShowMainScreen(true);
    StoreManager::instance()->Close_Bag();
}

// The bag yields the back key while a popup, one of the main panels or the reproduction screen is
// open, or while the store manager holds the clock.
bool InventoryScroll::MayCloseOnBack() const {
    return engine::Input::BackReleased() && PopupManager::instance()->IsTurnOff_All() && MainPanelsHidden() &&
           !StoreManager::instance()->HoldsClock() && ReproductManager::instance()->IsClose_ReproductUI();
}

void InventoryScroll::Update() {
    if (!MayCloseOnBack()) return;
    // The key is consumed before closing, so that nothing else acts on the same release. Switching
    // the object off runs OnDisable, which restores the main screen and tells the store manager,
    // and the pause is lifted last.
    engine::Input::ConsumeBack();
    gameObject()->SetActive(false);
    ScreenPause::Resume();
}

// ---- AddIcon_Inven ------------------------------------------------------------------

void AddIcon_Inven::OnClick() { GoToShop(); }

void AddIcon_Inven::GoToShop() {
    InventoryScroll* bag = GetComponentInParent<InventoryScroll>(true);
    if (!bag || bag->CATEGORY().empty()) return;
    engine::Debug::Log("AddIcon_Inven: GoToShop " + bag->CATEGORY());
    StoreManager* store = StoreManager::instance();
    // A bag on "Item" compares as "item" and opens the currency shop without choosing a category.
    // With "harvest" the material shop opens first and is then switched to "harvest".
    if (engine::ToLowerAscii(bag->CATEGORY()) == "item") {
        store->Open_Shop(ItemManager::SHOP_TYPE::currency);
        return;
    }
    store->Open_Shop(ItemManager::SHOP_TYPE::material);
    store->ChangeCategory(bag->CATEGORY());
}
