#include "game/shop/shop_scroll.h"

#include <algorithm>
#include <climits>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/items/save_manager.h"
#include "game/shop/store_items.h"
#include "game/shop/store_manager.h"
#include "game/core/core_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/buttons_category.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(ShopScroll) {
    t.Field("m_categoryRoot", &ShopScroll::m_categoryRoot);
    t.Field("m_categoryBtn", &ShopScroll::m_categoryBtn);
    t.Field("m_subCategoryRoot", &ShopScroll::m_subCategoryRoot);
    t.Field("m_subCategoryBtn", &ShopScroll::m_subCategoryBtn);
    t.Field("m_slotRoot", &ShopScroll::m_slotRoot);
    t.Field("m_storeSlot", &ShopScroll::m_storeSlot);
    t.Field("m_scrollBar", &ShopScroll::m_scrollBar);
    t.Field("m_slotList", &ShopScroll::m_slotList);
    t.Field("m_categoryList", &ShopScroll::m_categoryList);
    t.Field("m_subCategoryList", &ShopScroll::m_subCategoryList);
    t.Field("m_currentItemsCodes", &ShopScroll::m_currentItemsCodes);
}

ENGINE_REGISTER(ButtonFilter) {
    t.Field("m_filterBox", &ButtonFilter::m_filterBox);
    t.Field("m_everythingToggle", &ButtonFilter::m_everythingToggle);
    t.Field("m_somethingHaveToggle", &ButtonFilter::m_somethingHaveToggle);
    t.Field("m_somethingHaventToggle", &ButtonFilter::m_somethingHaventToggle);
    t.Field("m_somethingUnsaleToggle", &ButtonFilter::m_somethingUnsaleToggle);
    engine::DeclareMethod(t, "OnClick_Box", &ButtonFilter::OnClick_Box);
    engine::DeclareMethod(t, "Button_Everything", &ButtonFilter::Button_Everything);
    engine::DeclareMethod(t, "Button_SomethingHave", &ButtonFilter::Button_SomethingHave);
    engine::DeclareMethod(t, "Button_SomethingHavent", &ButtonFilter::Button_SomethingHavent);
    engine::DeclareMethod(t, "Button_SomethingUnSale", &ButtonFilter::Button_SomethingUnSale);
}
ENGINE_REGISTER(ShopCaution) { engine::DeclareMethod(t, "OnClick", &ShopCaution::OnClick); }

namespace {
using SHOP_TYPE = ItemManager::SHOP_TYPE;
constexpr const char* kAll = "all";
constexpr const char* kSlotName = "Slot";

template <class T>
T* On(const engine::Handle<engine::GameObject>& go) {
    return go ? go->GetComponent<T>() : nullptr;
}

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::vector<int> Intersect(const std::vector<int>& codes, const std::vector<int>& allowed) {
    std::vector<int> kept;
    for (int code : codes)
        if (Contains(allowed, code)) kept.push_back(code);
    return kept;
}

int CodeOf(const engine::GameObject* slot) {
    auto* item = slot ? slot->GetComponent<Item_Store>() : nullptr;
    return item ? item->ITEM_CODE() : -1;
}
}  // namespace

// ---- lists --------------------------------------------------------------------------

void ShopScroll::Init_ShopScroll(SHOP_TYPE type) {
    m_type = type;
    engine::Debug::Log("ShopScroll: Init_ShopScroll " + ItemManager::ShopTypeName(type));
}

void ShopScroll::InitStoreSlotList(SHOP_TYPE type) {
    m_type = type;
    StoreManager* store = StoreManager::instance();
    ClearTabs(m_categoryButtonList);
    ClearTabs(m_subCategoryButtonList);
    switch (type) {
    case SHOP_TYPE::currency:
        m_itemCodes = store->Get_CurrencyShopItemCodes();
        m_categoryList = store->Get_CurrencyShop_Category();
        break;
    case SHOP_TYPE::material:
        m_itemCodes = store->Get_MateriorShopItemCodes();
        m_categoryList = store->Get_MateriorShop_Category();
        break;
    default:
        m_itemCodes = store->Get_InteriorShopItemCodes_Type("interior");
        m_categoryList = store->Get_InteriorShop_Category("interior");
        break;
    }
    for (const std::string& category : m_categoryList)
        if (engine::GameObject* tab = MakeTab(m_categoryRoot.get(), m_categoryBtn.get(), kTabPrefix + category)) {
            if (auto* button = tab->GetComponent<ButtonCategory>()) button->SetCategory(category);
            m_categoryButtonList.push_back(tab);
        }
    if (!m_categoryList.empty()) ChangeCategory(m_categoryList.front());
}

std::vector<std::string> ShopScroll::SubCategoriesOf(const std::string& category) {
    StoreManager* store = StoreManager::instance();
    switch (m_type) {
    case SHOP_TYPE::currency: return store->Get_CurrencyShop_SubCategory(category);
    case SHOP_TYPE::material: return store->Get_MateriorShop_SubCategory(category);
    default: return {kAll};
    }
}

std::vector<int> ShopScroll::CodesOf(const std::string& category, const std::string& subCategory) {
    StoreManager* store = StoreManager::instance();
    switch (m_type) {
    case SHOP_TYPE::currency: {
        std::vector<int> inCategory = store->Get_CurrencyShopItemCode_Category(category);
        return subCategory == kAll ? inCategory
                                   : Intersect(store->Get_CurrencyShopItemCode_SubCategory(subCategory), inCategory);
    }
    case SHOP_TYPE::material: {
        const std::vector<int>& inCategory = store->Get_MateriorShopItemCode_Category(category);
        return subCategory == kAll ? inCategory
                                   : Intersect(store->Get_MateriorShopItemCode_SubCategory(subCategory), inCategory);
    }
    default: return Intersect(store->Get_InteriorShopItemCodesData_Category(category), m_itemCodes);
    }
}

void ShopScroll::ChangeCategory(const std::string& category) {
    // A category this list has no tab for (the interior entry asks for
    // "interior", whose pieces are filed by kind) shows the first tab, not
    // an empty list.
    if (!m_categoryList.empty() &&
        std::find(m_categoryList.begin(), m_categoryList.end(), category) == m_categoryList.end()) {
        engine::Debug::Log("ShopScroll: no category \"" + category + "\"; showing \"" + m_categoryList.front() + "\"");
        ChangeCategory(m_categoryList.front());
        return;
    }
    BuildSubTabs(category);
    if (!m_subCategoryList.empty()) ChangeSubCategory(category, m_subCategoryList.front());
}

void ShopScroll::BuildSubTabs(const std::string& category) {
    ClearTabs(m_subCategoryButtonList);
    m_category = category;
    m_subCategoryList = SubCategoriesOf(category);
    for (const std::string& sub : m_subCategoryList)
        if (engine::GameObject* tab = MakeTab(m_subCategoryRoot.get(), m_subCategoryBtn.get(), kSubTabPrefix + sub)) {
            if (auto* button = tab->GetComponent<ButtonSubCategory>()) button->SetSubCategory(category, sub);
            m_subCategoryButtonList.push_back(tab);
        }
}

void ShopScroll::ChangeSubCategory(const std::string& category, const std::string& subCategory) {
    // A caller may choose another category's tab at once: its tabs come first.
    if (category != m_category) BuildSubTabs(category);
    m_subCategory = subCategory;
    m_currentItemsCodes.clear();
    for (int code : CodesOf(category, subCategory))
        if (ItemManager::instance()->Get_ItemInfo(code))
            m_currentItemsCodes.push_back(code);
        else
            engine::Debug::LogWarning("ShopScroll: the shop lists item " + std::to_string(code) +
                                      ", which the item table lacks; left out");
    for (size_t i = 0; i < m_currentItemsCodes.size(); ++i) {
        engine::GameObject* slot = SlotAt(i);
        if (!slot) break;
        slot->SetActive(true);
        slot->SetName(kSlotPrefix + std::to_string(m_currentItemsCodes[i]));
        if (auto* item = slot->GetComponent<Item_Store>()) item->SetItemInfo(m_currentItemsCodes[i], m_type);
    }
    // A hidden slot keeps no item's name, so a name finds the shown slot.
    for (size_t i = m_currentItemsCodes.size(); i < m_slotList.size(); ++i)
        if (engine::GameObject* slot = m_slotList[i].get()) {
            slot->SetActive(false);
            slot->SetName(kSlotName);
        }
    MarkTabs();
    Relayout();
    if (engine::Scrollbar* bar = m_scrollBar.get()) bar->SetValue(1.0f);
    if (m_type != SHOP_TYPE::material || m_currentItemsCodes.empty()) return;
    if (PopupShopInfo* panel = StoreManager::instance()->StorePopup()) panel->DisplayItemInfo(m_currentItemsCodes.front());
}

void ShopScroll::ResetDatas() {
    for (engine::GameObject* slot : ShownSlots())
        if (auto* item = slot->GetComponent<Item_Store>()) item->SetItemInfo(item->ITEM_CODE(), m_type);
}

// ---- tabs ---------------------------------------------------------------------------

void ShopScroll::TurnOff_Category(const std::string& category) {
    if (m_type != SHOP_TYPE::material) return;
    for (const auto& tab : m_categoryButtonList)
        if (auto* button = On<ButtonCategory>(tab); button && button->CATEGORY() == category) ClearTabNewIcon(button);
}

void ShopScroll::TurnOff_SubCategory(const std::string& subCategory) {
    if (m_type != SHOP_TYPE::material) return;
    for (const auto& tab : m_subCategoryButtonList)
        if (tab && tab->name() == kSubTabPrefix + subCategory)
            if (auto* badge = tab->GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
}

engine::GameObject* ShopScroll::MakeTab(engine::GameObject* root, engine::GameObject* source, const std::string& name) {
    if (!root || !source) return nullptr;
    engine::GameObject* tab = engine::Instantiate(source, root->transform());
    tab->SetName(name);
    tab->SetActive(true);
    return tab;
}

void ShopScroll::ClearTabs(std::vector<engine::Handle<engine::GameObject>>& tabs) {
    // Hidden at once: the engine removes destroyed objects only at the frame's end.
    for (const auto& tab : tabs) {
        if (!tab) continue;
        tab->SetActive(false);
        engine::Destroy(tab.get());
    }
    tabs.clear();
}

void ShopScroll::MarkTabs() {
    for (const auto& tab : m_categoryButtonList)
        if (auto* button = On<ButtonCategory>(tab))
            button->CATEGORY() == m_category ? button->ChangeColor_Select() : button->ChangeColor_Default();
    for (const auto& tab : m_subCategoryButtonList)
        if (auto* button = On<ButtonSubCategory>(tab))
            button->m_subCategory == m_subCategory ? button->ChangeColor_Select() : button->ChangeColor_Default();
}

// ---- slots --------------------------------------------------------------------------

engine::GameObject* ShopScroll::SlotAt(size_t index) {
    while (m_slotList.size() <= index) {
        engine::GameObject* root = m_slotRoot.get();
        engine::GameObject* source = m_storeSlot.get();
        if (!root || !source) return nullptr;
        engine::GameObject* slot = engine::Instantiate(source, root->transform());
        slot->transform()->SetLocalScale({1, 1, 1});
        if (!slot->GetComponent<Item_Store>()) slot->AddComponent<Item_Store>();
        m_slotList.push_back(slot);
    }
    return m_slotList[index].get();
}

std::vector<engine::GameObject*> ShopScroll::ShownSlots() const {
    std::vector<engine::GameObject*> shown;
    for (const auto& slot : m_slotList)
        if (slot && slot->activeSelf()) shown.push_back(slot.get());
    return shown;
}

bool ShopScroll::IsSlotActive(int itemCode) const {
    for (engine::GameObject* slot : ShownSlots())
        if (CodeOf(slot) == itemCode) return true;
    return false;
}

int ShopScroll::Get_FirstSlotCode() const {
    std::vector<engine::GameObject*> shown = ShownSlots();
    return shown.empty() ? -1 : CodeOf(shown.front());
}

engine::Vector3 ShopScroll::Get_Pos(int itemCode) const {
    for (engine::GameObject* slot : ShownSlots())
        if (CodeOf(slot) == itemCode) return slot->transform()->position();
    return {};
}

void ShopScroll::ChangeScrollValue_ItemName_currency(const std::string& variableName) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName);
    if (!item) return;
    const auto it = std::find(m_currentItemsCodes.begin(), m_currentItemsCodes.end(), item->m_iItemCode);
    engine::Scrollbar* bar = m_scrollBar.get();
    if (it == m_currentItemsCodes.end() || !bar || m_currentItemsCodes.size() < 2) return;
    // The bar runs from 1 at the top to 0 at the bottom.
    const float at = static_cast<float>(it - m_currentItemsCodes.begin()) / (m_currentItemsCodes.size() - 1);
    bar->SetValue(1.0f - at);
}

namespace {
// For sale: the row's price type is dollars or hearts (a shop without a row
// for it does not sell it).
bool ForSale(int itemCode, SHOP_TYPE type) {
    StoreManager* store = StoreManager::instance();
    std::string priceType;
    if (type == SHOP_TYPE::currency) {
        if (auto row = store->Get_CurrencyShopData(itemCode)) priceType = TextOf(row->Pricetype());
    } else if (type == SHOP_TYPE::material) {
        if (auto row = store->Get_MateriorShopData(itemCode)) priceType = TextOf(row->Pricetype());
    } else if (auto row = store->Get_InteriorShopData(itemCode)) {
        priceType = TextOf(row->Pricetype());
    }
    return priceType == "dollar" || priceType == "heart";
}
}  // namespace

void ShopScroll::VisibleByFilter(Filter filter) {
    ItemManager* items = ItemManager::instance();
    for (const auto& handle : m_slotList) {
        engine::GameObject* slot = handle.get();
        const int code = CodeOf(slot);
        if (!slot || !Contains(m_currentItemsCodes, code)) continue;
        ItemManager::ItemInfoPtr item = items->Get_ItemInfo(code);
        const bool owned = item && item->m_iItemCount > 0;
        bool shown = true;
        switch (filter) {
        case Filter::Everything: break;
        case Filter::Have: shown = owned; break;
        case Filter::Havent: shown = !owned; break;
        case Filter::UnSale: shown = !ForSale(code, m_type); break;
        }
        slot->SetActive(shown);
    }
    Relayout();
}

void ShopScroll::Visible_AboutCode(const std::string& seasonCode) {
    StoreManager* store = StoreManager::instance();
    ItemManager* items = ItemManager::instance();
    const std::string running = Provided<SeasonService>::Get().CurrentSeasonCode();
    for (const auto& handle : m_slotList) {
        engine::GameObject* slot = handle.get();
        if (!slot) continue;
        const int code = CodeOf(slot);
        auto row = Contains(m_currentItemsCodes, code) ? store->Get_InteriorShopData(code) : nullptr;
        ItemManager::ItemInfoPtr item = items->Get_ItemInfo(code);
        const bool owned = item && item->m_iItemCount > 0;
        slot->SetActive(row && TextOf(row->Note()) == seasonCode && (seasonCode == running || owned));
    }
    Relayout();
}

void ShopScroll::Relayout() {
    if (engine::GameObject* root = m_slotRoot.get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(root->transform()))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// ---- the filter box and the package icons ---------------------------------------------

void ButtonFilter::InitFilter() {
    engine::Debug::Log("ButtonFilter: InitFilter");
    if (engine::GameObject* box = m_filterBox.get()) box->SetActive(false);
}

void ButtonFilter::OnClick_Box() {
    if (engine::GameObject* box = m_filterBox.get()) box->SetActive(!box->activeSelf());
}

void ButtonFilter::OnEnable() {
    PopupManager* popups = PopupManager::instance();
    const std::pair<engine::Toggle*, const char*> labels[] = {{m_everythingToggle.get(), "system_0136"},
                                                             {m_somethingHaveToggle.get(), "system_0415"},
                                                             {m_somethingHaventToggle.get(), "system_0416"},
                                                             {m_somethingUnsaleToggle.get(), "system_0417"}};
    for (const auto& [toggle, code] : labels) {
        if (!toggle) continue;
        toggle->SetIsOnWithoutNotify(toggle == m_everythingToggle.get());
        if (auto* label = toggle->GetComponentInChildren<engine::Text>(true))
            label->SetText(popups->GetOutputContext(code));
    }
    if (engine::GameObject* box = m_filterBox.get()) box->SetActive(false);
}

void ButtonFilter::Choose(ShopScroll::Filter filter) {
    const std::pair<engine::Toggle*, ShopScroll::Filter> toggles[] = {
        {m_everythingToggle.get(), ShopScroll::Filter::Everything},
        {m_somethingHaveToggle.get(), ShopScroll::Filter::Have},
        {m_somethingHaventToggle.get(), ShopScroll::Filter::Havent},
        {m_somethingUnsaleToggle.get(), ShopScroll::Filter::UnSale}};
    for (const auto& [toggle, own] : toggles)
        if (toggle) toggle->SetIsOnWithoutNotify(own == filter);
    if (ShopScroll* list = StoreManager::instance()->Get_CurrentSlotScroll()) list->VisibleByFilter(filter);
}

void ButtonFilter::Button_Everything() { Choose(ShopScroll::Filter::Everything); }
void ButtonFilter::Button_SomethingHave() { Choose(ShopScroll::Filter::Have); }
void ButtonFilter::Button_SomethingHavent() { Choose(ShopScroll::Filter::Havent); }
void ButtonFilter::Button_SomethingUnSale() { Choose(ShopScroll::Filter::UnSale); }

void ShopCaution::OnClick() { StoreManager::instance()->OnClick_Terms(); }


// list helper replaces
void ShopScroll::Item_UnselectedMode() {
    for (const auto& slot : m_slotList)
        if (auto* button = On<ButtonStoreItem>(slot)) button->SetSelected(false);
}

// list helper replaces
void ShopScroll::TurnOff_New(int itemCode) {
    for (const auto& slot : m_slotList)
        if (slot && CodeOf(slot.get()) == itemCode)
            if (auto* badge = slot->GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
}
