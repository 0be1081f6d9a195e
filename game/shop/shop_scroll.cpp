#include "game/shop/shop_scroll.h"

#include <algorithm>

#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/banner.h"
#include "game/shop/package_controller.h"
#include "game/shop/popup_shop_info.h"
#include "game/shop/store_items.h"
#include "game/shop/store_manager.h"
#include "game/shop/store_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/buttons_category.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(ShopScroll) {
    t.Field("m_scrollBar", &ShopScroll::m_scrollBar);
    t.Field("m_slotRoot", &ShopScroll::m_slotRoot);
    t.Field("m_bannerRoot", &ShopScroll::m_bannerRoot);
    t.Field("m_longRoot", &ShopScroll::m_longRoot);
    t.Field("m_basicRoot", &ShopScroll::m_basicRoot);
    t.Field("m_storeSlot", &ShopScroll::m_storeSlot);
    t.Field("m_banner", &ShopScroll::m_banner);
    t.Field("m_storeSlot_long", &ShopScroll::m_storeSlot_long);
    t.Field("m_categoryRoot", &ShopScroll::m_categoryRoot);
    t.Field("m_categoryBtn", &ShopScroll::m_categoryBtn);
    t.Field("m_subCategoryRoot", &ShopScroll::m_subCategoryRoot);
    t.Field("m_subCategoryBtn", &ShopScroll::m_subCategoryBtn);
    t.Field("m_categoryName", &ShopScroll::m_categoryName);
    t.Field("m_slotList", &ShopScroll::m_slotList);
    t.Field("m_hideSlotList", &ShopScroll::m_hideSlotList);
    t.Field("m_basicSlotList", &ShopScroll::m_basicSlotList);
    t.Field("m_bannerSlotList", &ShopScroll::m_bannerSlotList);
    t.Field("m_longSlotList", &ShopScroll::m_longSlotList);
    t.Field("m_categoryButtonList", &ShopScroll::m_categoryButtonList);
    t.Field("m_categoryList", &ShopScroll::m_categoryList);
    t.Field("m_subCategoryButtonList", &ShopScroll::m_subCategoryButtonList);
    t.Field("m_subCategoryList", &ShopScroll::m_subCategoryList);
    t.Field("m_currentShopTypeItemsCodes", &ShopScroll::m_currentShopTypeItemsCodes);
    t.Field("m_currentItemsCodes", &ShopScroll::m_currentItemsCodes);
}

ENGINE_REGISTER(ButtonFilter) {
    t.Field("m_filterBox", &ButtonFilter::m_filterBox);
    t.Field("m_everythingToggle", &ButtonFilter::m_everythingToggle);
    t.Field("m_somethingHaveToggle", &ButtonFilter::m_somethingHaveToggle);
    t.Field("m_somethingHaventToggle", &ButtonFilter::m_somethingHaventToggle);
    t.Field("m_somethingUnsaleToggle", &ButtonFilter::m_somethingUnsaleToggle);
    engine::DeclareMethod(t, "OnClick", &ButtonFilter::OnClick);
    engine::DeclareMethod(t, "OnClick_Box", &ButtonFilter::OnClick_Box);
    engine::DeclareMethod(t, "Button_Everything", &ButtonFilter::Button_Everything);
    engine::DeclareMethod(t, "Button_SomethingHave", &ButtonFilter::Button_SomethingHave);
    engine::DeclareMethod(t, "Button_SomethingHavent", &ButtonFilter::Button_SomethingHavent);
    engine::DeclareMethod(t, "Button_SomethingUnSale", &ButtonFilter::Button_SomethingUnSale);
    engine::DeclareMethod(t, "Toggle_Everything", &ButtonFilter::Toggle_Everything);
    engine::DeclareMethod(t, "Toggle_SomethingHave", &ButtonFilter::Toggle_SomethingHave);
    engine::DeclareMethod(t, "Toggle_SomethingHavent", &ButtonFilter::Toggle_SomethingHavent);
    engine::DeclareMethod(t, "Toggle_SomethingUnSale", &ButtonFilter::Toggle_SomethingUnSale);
}
ENGINE_REGISTER(ShopCaution) { engine::DeclareMethod(t, "OnClick", &ShopCaution::OnClick); }

namespace {
using SHOP_TYPE = ItemManager::SHOP_TYPE;
using ItemInfoPtr = ItemManager::ItemInfoPtr;
constexpr const char* kAll = "all";
constexpr const char* kSlotName = "Slot";
constexpr const char* kBannerName = "Banner";
constexpr const char* kSeasonPrice = "sesson";
constexpr const char* kStarterQuest = "MQuest_0008";
constexpr const char* kInteriorType = "interior";
constexpr size_t kBannerPool = 2;
constexpr size_t kLongPool = 10;

template <class T>
T* On(const engine::Handle<engine::GameObject>& go) {
    return go ? go->GetComponent<T>() : nullptr;
}

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

template <class List>
bool Has(const List& names, const std::string& name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The order and any repeats come from the first list; the second only decides what stays. For
// example {5, 3, 9} against {9, 5} gives {5, 9}. Each code is searched for linearly, which suits
// short lists.
std::vector<int> Intersect(const std::vector<int>& codes, const std::vector<int>& allowed) {
    std::vector<int> kept;
    for (int code : codes)
        if (Contains(allowed, code)) kept.push_back(code);
    return kept;
}

bool Owned(const ItemInfoPtr& item) { return item && item->m_iItemCount > 0; }
bool OwnedNamed(const std::string& name) { return Owned(ItemManager::instance()->Get_ItemInfo(name)); }

bool StarterQuestDone() {
    auto quest = SaveManager::instance()->Get_QuestInfo(kStarterQuest);
    return quest && quest->m_iCompleteCount >= 1;
}

std::string SeasonNow() { return Provided<SeasonService>::Get().CurrentSeasonCode(); }

// The item a slot shows: its item widget's, else its banner's; null when none.
ItemInfoPtr ItemOf(const engine::GameObject* slot) {
    if (!slot) return nullptr;
    if (auto* item = slot->GetComponent<Item_Store>()) return item->ITEM_INFO();
    if (auto* banner = slot->GetComponent<Banner>()) return banner->ITEM_INFO();
    return nullptr;
}

int CodeOf(const engine::GameObject* slot) {
    const ItemInfoPtr item = ItemOf(slot);
    return item ? item->m_iItemCode : -1;
}

bool Shown(const engine::Handle<engine::GameObject>& slot) { return slot && slot->activeSelf(); }

// A shown slot is named after its item, so plays and checks find it; a
// hidden one keeps only its kind.
void Show(engine::GameObject* slot, bool on) {
    if (!slot) return;
    slot->SetActive(on);
    const bool banner = slot->GetComponent<Banner>() != nullptr;
    const int code = CodeOf(slot);
    if (on && code > 0)
        slot->SetName((banner ? ShopScroll::kBannerPrefix : ShopScroll::kSlotPrefix) + std::to_string(code));
    else
        slot->SetName(banner ? kBannerName : kSlotName);
}

std::string PrerequisiteOf(SHOP_TYPE type, int code) {
    StoreManager* store = StoreManager::instance();
    if (type == SHOP_TYPE::material)
        if (auto row = store->Get_MateriorShopData(code)) return TextOf(row->Prerequisite());
    if (type == SHOP_TYPE::currency)
        if (auto row = store->Get_CurrencyShopData(code)) return TextOf(row->Prerequisite());
    return {};
}

NewIcon* BadgeOf(const engine::GameObject* go) { return go ? go->GetComponentInChildren<NewIcon>(true) : nullptr; }
}  // namespace

// ---- display rules --------------------------------------------------------------------

bool ShopScroll::PastSeasonAllows(const std::string& note, bool owned) {
    StoreSeasons& seasons = Provided<StoreSeasons>::Get();
    return seasons.Is_PrevSeasonItem(note) && (owned || seasons.Can_Display(note));
}

bool ShopScroll::Judge_CanDisplay_Currency(const std::string& name) {
    static const char* const kOnceOwned[] = {"item_share1",      "item_share3",   "item_addtea1",
                                             "item_adddoll1",    "item_addharvest1", "kit_2020xmase",
                                             "kit_startertea",   "kit_servebuster1"};
    if (Has(kOnceOwned, name) && OwnedNamed(name)) return false;
    if (name == "kit_starterplant" && !StarterQuestDone()) return false;
    if (name.find("SeasonPass") == std::string::npos) return true;
    if (name == "SeasonPass_2105") return false;
    return !SeasonNow().empty();
}

bool ShopScroll::Judge_CanDisplay_Mat(const std::string& name) {
    static const char* const kWhileNotOwned[] = {"kit_startertea",   "item_addtea1",     "item_addtea2",
                                                 "machine_refridgerator", "item_addharvest1", "item_addharvest2",
                                                 "item_dry"};
    static const char* const kWhileOwned[] = {"DiedTeatree", "RestingPot", "Dry_mildew"};
    if (Has(kWhileNotOwned, name)) return !OwnedNamed(name);
    if (Has(kWhileOwned, name)) return OwnedNamed(name);
    if (name == "kit_starterplant") return StarterQuestDone();
    const ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(name);
    if (!item) return false;
    auto row = StoreManager::instance()->Get_MateriorShopData(item->m_iItemCode);
    const std::string note = row ? TextOf(row->Note()) : std::string();
    const std::string season = SeasonNow();
    if (note.empty() || note == season)
        return !(!note.empty() && note == season && row && TextOf(row->Pricetype()) == kSeasonPrice && !Owned(item));
    return PastSeasonAllows(note, Owned(item));
}

bool ShopScroll::CanDisplay_Interior(int itemCode) {
    auto row = StoreManager::instance()->Get_InteriorShopData(itemCode);
    if (!row) return false;
    const ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) {
        engine::Debug::LogWarning("ShopScroll: interior item " + std::to_string(itemCode) + " is not in the item table");
        return false;
    }
    const bool owned = Owned(item);
    if (item->m_strVariableName == "deco_kitty" || item->m_strVariableName == "deco_doggy") return owned;
    const std::string note = TextOf(row->Note());
    const std::string season = SeasonNow();
    if (TextOf(row->Pricetype()) != kSeasonPrice) {
        if (!note.empty()) {
            int date = 0;
            if (note.find("SP") != std::string::npos && note != season) {
                // A priced past-season row that the rule refuses stays listed.
                if (PastSeasonAllows(note, owned)) return true;
            } else if (engine::TryParseInt(note, date) &&
                       date < StoreManager::Parse_Date(TimeManager::instance()->Get_GameDay_By_String())) {
                return owned;
            }
        }
        return true;
    }
    if (note == season) return owned;
    return PastSeasonAllows(note, owned);
}

// The rule of the list's shop for an item, the timed packages first.
bool ShopScroll::AllowedHere(const ItemInfoPtr& item) const {
    if (!item) return true;
    if (m_shopType == SHOP_TYPE::interior) return CanDisplay_Interior(item->m_iItemCode);
    if (PackageController::Is_Package(item->m_strVariableName))
        return PackageController::instance()->Can_Display_Package_forStore(item->m_strVariableName);
    return m_shopType == SHOP_TYPE::material ? Judge_CanDisplay_Mat(item->m_strVariableName)
                                             : Judge_CanDisplay_Currency(item->m_strVariableName);
}

// ---- pools ------------------------------------------------------------------------------

engine::GameObject* ShopScroll::NewSlot(Layout layout) {
    struct Part {
        engine::GameObject* source;
        engine::GameObject* root;
        Pool* pool;
    };
    const bool material = m_shopType == SHOP_TYPE::material;
    const Part part = layout == Layout::Banner ? Part{m_banner.get(), m_bannerRoot.get(), &m_bannerSlotList}
                      : layout == Layout::Long ? Part{m_storeSlot_long.get(), m_longRoot.get(), &m_longSlotList}
                      : material               ? Part{m_storeSlot.get(), m_basicRoot.get(), &m_basicSlotList}
                                               : Part{m_storeSlot.get(), m_slotRoot.get(), nullptr};
    if (!part.source || !part.root) return nullptr;
    engine::GameObject* slot = engine::Instantiate(part.source, part.root->transform());
    slot->transform()->SetLocalScale({1, 1, 1});
    if (layout != Layout::Banner && !material && !slot->GetComponent<Item_Store>()) slot->AddComponent<Item_Store>();
    Show(slot, false);
    if (part.pool) part.pool->push_back(slot);
    m_slotList.push_back(slot);
    return slot;
}

engine::GameObject* ShopScroll::PoolSlot(Layout layout, size_t index) {
    const Pool& pool = m_shopType != SHOP_TYPE::material ? m_slotList
                       : layout == Layout::Banner       ? m_bannerSlotList
                       : layout == Layout::Long         ? m_longSlotList
                                                        : m_basicSlotList;
    // Positions count every listed code, so a pool too short for one takes a
    // single new slot rather than growing to the position.
    if (pool.size() <= index) return NewSlot(layout);
    return pool[index].get();
}

void ShopScroll::Init_ShopScroll(SHOP_TYPE type) {
    m_shopType = type;
    StoreManager* store = StoreManager::instance();
    size_t items = 0;
    switch (type) {
    case SHOP_TYPE::currency: items = store->Get_CurrencyShopItemCode_Category("Item").size(); break;
    case SHOP_TYPE::material:
        for (size_t i = 0; i < kBannerPool; ++i) NewSlot(Layout::Banner);
        for (size_t i = 0; i < kLongPool; ++i) NewSlot(Layout::Long);
        items = store->Get_MateriorShopItemCodeData_Category("doll").size();
        break;
    default: items = store->Get_InteriorShopItemCodesData().size(); break;
    }
    for (size_t i = 0; i < items; ++i) NewSlot(Layout::Item);
}

// ---- opening and tabs -------------------------------------------------------------------

void ShopScroll::ReadShopCodes() {
    StoreManager* store = StoreManager::instance();
    switch (m_shopType) {
    case SHOP_TYPE::currency: m_currentShopTypeItemsCodes = store->Get_CurrencyShopItemCodes(); break;
    case SHOP_TYPE::material: m_currentShopTypeItemsCodes = store->Get_MateriorShopItemCodes(); break;
    default: m_currentShopTypeItemsCodes = store->Get_InteriorShopItemCodes_Type(kInteriorType); break;
    }
}

std::vector<std::string> ShopScroll::CategoryNames() const {
    StoreManager* store = StoreManager::instance();
    switch (m_shopType) {
    case SHOP_TYPE::currency: return store->Get_CurrencyShop_Category();
    case SHOP_TYPE::material: return store->Get_MateriorShop_Category();
    default: return store->Get_InteriorShop_Category(kInteriorType);
    }
}

void ShopScroll::InitStoreSlotList(SHOP_TYPE type) {
    ClearTabs(m_categoryButtonList);
    ClearTabs(m_subCategoryButtonList);
    m_categoryList.clear();
    m_subCategoryList.clear();
    m_shopType = type;
    ReadShopCodes();
    AddCategoryMenu();
}

void ShopScroll::AddCategoryMenu() {
    if (!m_categoryName.empty()) {
        AddSubCategoryMenu(m_categoryName);
        if (!m_subCategoryList.empty()) ChangeSubCategory(m_categoryName, m_subCategoryList.front());
        return;
    }
    for (const std::string& category : CategoryNames())
        if (engine::GameObject* tab = MakeTab(m_categoryRoot.get(), m_categoryBtn.get(), kTabPrefix + category)) {
            if (auto* button = tab->GetComponent<ButtonCategory>()) button->SetCategory(category);
            m_categoryButtonList.push_back(tab);
            m_categoryList.push_back(category);
        }
    if (m_categoryList.empty()) {
        engine::Debug::LogWarning("ShopScroll: the " + ItemManager::ShopTypeName(m_shopType) + " shop has no category");
        return;
    }
    AddSubCategoryMenu(m_categoryList.front());
    if (!m_subCategoryList.empty()) ChangeSubCategory(m_categoryList.front(), m_subCategoryList.front());
}

void ShopScroll::AddSubCategoryMenu(const std::string& category) {
    ClearTabs(m_subCategoryButtonList);
    m_subCategoryList.clear();
    m_category = category;
    StoreManager* store = StoreManager::instance();
    const std::vector<std::string> names = m_shopType == SHOP_TYPE::currency ? store->Get_CurrencyShop_SubCategory(category)
                                           : m_shopType == SHOP_TYPE::material
                                               ? store->Get_MateriorShop_SubCategory(category)
                                               : store->Get_InteriorShop_Category(kInteriorType);
    for (const std::string& sub : names)
        if (engine::GameObject* tab = MakeTab(m_subCategoryRoot.get(), m_subCategoryBtn.get(), kSubTabPrefix + sub)) {
            if (auto* button = tab->GetComponent<ButtonSubCategory>()) button->SetSubCategory(category, sub);
            m_subCategoryButtonList.push_back(tab);
            m_subCategoryList.push_back(sub);
        }
}

void ShopScroll::ChangeCategory(const std::string& category) {
    // The interior list's tabs are its categories: asked for one of them, it
    // lists that tab of its fixed category.
    if (m_shopType == SHOP_TYPE::interior && !m_categoryName.empty() && category != m_categoryName &&
        Has(m_subCategoryList, category)) {
        ChangeSubCategory(m_categoryName, category);
        return;
    }
    for (const auto& tab : m_categoryButtonList)
        if (auto* button = On<ButtonCategory>(tab)) button->ChangeColor_Default();
    AddSubCategoryMenu(category);
    if (!m_subCategoryList.empty()) ChangeSubCategory(category, m_subCategoryList.front());
    StartValueFix();
}

std::vector<int> ShopScroll::CodesOf(const std::string& category, const std::string& subCategory) const {
    StoreManager* store = StoreManager::instance();
    const bool all = subCategory == kAll;
    switch (m_shopType) {
    case SHOP_TYPE::currency: {
        std::vector<int> inCategory = store->Get_CurrencyShopItemCode_Category(category);
        return all ? inCategory : Intersect(store->Get_CurrencyShopItemCode_SubCategory(subCategory), inCategory);
    }
    case SHOP_TYPE::material: {
        const std::vector<int>& inCategory = store->Get_MateriorShopItemCode_Category(category);
        return all ? inCategory : Intersect(store->Get_MateriorShopItemCode_SubCategory(subCategory), inCategory);
    }
    default:
        return all ? store->Get_InteriorShopItemCodes_Type(kInteriorType)
                   : store->Get_InteriorShopItemCodes_Category(subCategory);
    }
}

void ShopScroll::ChangeSubCategory(const std::string& category, const std::string& subCategory) {
    if (m_currentShopTypeItemsCodes.empty()) ReadShopCodes();
    // A caller may ask for another category's tab at once: its tabs come first.
    if (category != m_category && m_categoryName.empty() && Has(m_categoryList, category))
        AddSubCategoryMenu(category);
    m_category = category;
    m_subCategory = subCategory;
    ClearStore();
    if (m_shopType == SHOP_TYPE::material) {
        TurnOn_New();
        for (const auto& root : {m_bannerRoot, m_longRoot, m_basicRoot})
            if (root) root->SetActive(false);
    }
    const std::vector<int> codes = CodesOf(category, subCategory);
    for (size_t i = 0; i < codes.size(); ++i) ListCode(codes[i], i);
    MarkTabs(category, subCategory);
    if (m_shopType == SHOP_TYPE::material) Relayout();
    if (PopupShopInfo* panel = StoreManager::instance()->StorePopup();
        panel && m_shopType == SHOP_TYPE::material && panel->gameObject()->activeInHierarchy()) {
        const int first = Get_FirstSlotCode();
        if (first > 0) panel->DisplayItemInfo(first);
    }
    StartValueFix();
}

void ShopScroll::ListCode(int code, size_t index) {
    m_currentItemsCodes.push_back(code);
    Layout layout = Layout::Item;
    if (m_shopType == SHOP_TYPE::material) {
        auto row = StoreManager::instance()->Get_MateriorShopData(code);
        if (!row) return;  // its position still counts
        const std::string& type = TextOf(row->Type());
        layout = type == "banner" ? Layout::Banner : type == "long" ? Layout::Long : Layout::Item;
        const engine::Handle<engine::GameObject>& root =
            layout == Layout::Banner ? m_bannerRoot : layout == Layout::Long ? m_longRoot : m_basicRoot;
        if (root) root->SetActive(true);
    }
    if (engine::GameObject* slot = PoolSlot(layout, index)) FillSlot(slot, code);
}

void ShopScroll::FillSlot(engine::GameObject* slot, int code) {
    if (auto* banner = slot->GetComponent<Banner>()) {
        banner->Init(code);
    } else {
        auto* item = slot->GetComponent<Item_Store>();
        if (!item) item = slot->AddComponent<Item_Store>();
        item->SetItemInfo(code, m_shopType);
    }
    Show(slot, true);
    if (NewIcon* badge = BadgeOf(slot)) badge->SetIsActive(Contains(UIManager::instance()->GetItemCodes(), code));
    const std::string prerequisite = PrerequisiteOf(m_shopType, code);
    if (!prerequisite.empty() && !OwnedNamed(prerequisite)) Hide(slot, true);
    const ItemInfoPtr item = ItemOf(slot);
    if (!item || AllowedHere(item)) return;
    // The material shop's refusals are final until the next listing.
    Hide(slot, m_shopType != SHOP_TYPE::material);
}

void ShopScroll::Hide(engine::GameObject* slot, bool remember) {
    Show(slot, false);
    if (remember) Remember(slot);
}

void ShopScroll::Remember(engine::GameObject* slot) {
    for (const auto& hidden : m_hideSlotList)
        if (hidden.get() == slot) return;
    m_hideSlotList.push_back(slot);
}

void ShopScroll::ClearStore() {
    for (const auto& handle : m_slotList) {
        engine::GameObject* slot = handle.get();
        if (!slot) continue;
        if (auto* item = slot->GetComponent<Item_Store>()) item->Reset_ItemInfo();
        if (auto* banner = slot->GetComponent<Banner>()) banner->Clear();
        Show(slot, false);
    }
    m_hideSlotList.clear();
    m_currentItemsCodes.clear();
}

// ---- after a purchase -------------------------------------------------------------------

void ShopScroll::ResetDatas() {
    // A copy: a slot that returns leaves the list without its neighbour being skipped.
    const Pool hidden = m_hideSlotList;
    for (const auto& handle : hidden) {
        engine::GameObject* slot = handle.get();
        const ItemInfoPtr item = ItemOf(slot);
        if (!item) continue;
        bool back = false;
        if (m_shopType == SHOP_TYPE::interior) {
            back = CanDisplay_Interior(item->m_iItemCode);
        } else {
            const std::string prerequisite = PrerequisiteOf(m_shopType, item->m_iItemCode);
            back = !prerequisite.empty() && OwnedNamed(prerequisite);
        }
        if (!back) continue;
        Show(slot, true);
        std::erase_if(m_hideSlotList, [slot](const auto& h) { return h.get() == slot; });
    }
    for (const auto& handle : m_slotList) {
        engine::GameObject* slot = handle.get();
        if (!Shown(handle)) continue;
        const ItemInfoPtr item = ItemOf(slot);
        if (!item) continue;
        if (auto* widget = slot->GetComponent<Item_Store>()) {
            if (m_shopType == SHOP_TYPE::interior || AllowedHere(item))
                widget->SetItemInfo(item->m_iItemCode, widget->TYPE());
            else
                Show(slot, false);
        } else if (!AllowedHere(item)) {
            Show(slot, false);
        }
    }
    Relayout();
}

void ShopScroll::VisibleByFilter(FILTER filter) {
    for (const auto& handle : m_slotList) {
        engine::GameObject* slot = handle.get();
        if (!slot) continue;
        Show(slot, false);
        auto* widget = slot->GetComponent<Item_Store>();
        const ItemInfoPtr item = widget ? widget->ITEM_INFO() : nullptr;
        if (!item || !Contains(m_currentItemsCodes, item->m_iItemCode) || !AllowedHere(item)) continue;
        bool shown = true;
        switch (filter) {
        case FILTER::EVERYTHING: break;
        case FILTER::SOMETHING_HAVE: shown = item->m_iItemCount > 0; break;
        case FILTER::SOMETHING_HAVENT: shown = item->m_iItemCount <= 0; break;
        case FILTER::SOMETHING_UNSALE: shown = item->m_iPriceDollar == 0 && item->m_iPriceHeart == 0; break;
        }
        Show(slot, shown);
    }
    Relayout();
}

void ShopScroll::Visible_AboutCode(const std::string& seasonCode) {
    StoreManager* store = StoreManager::instance();
    const bool running = seasonCode == SeasonNow();
    for (const auto& handle : m_slotList) {
        engine::GameObject* slot = handle.get();
        if (!slot) continue;
        const ItemInfoPtr item = ItemOf(slot);
        auto row = item && Contains(m_currentItemsCodes, item->m_iItemCode)
                       ? store->Get_InteriorShopData(item->m_iItemCode)
                       : nullptr;
        Show(slot, row && TextOf(row->Note()) == seasonCode && (running || Owned(item)));
    }
    Relayout();
}

// ---- "new" badges -----------------------------------------------------------------------

void ShopScroll::SetTabBadge(bool sub, const std::string& name, bool on) {
    for (const auto& tab : sub ? m_subCategoryButtonList : m_categoryButtonList) {
        const bool match = sub ? (On<ButtonSubCategory>(tab) && On<ButtonSubCategory>(tab)->m_subCategory == name)
                               : (On<ButtonCategory>(tab) && On<ButtonCategory>(tab)->CATEGORY() == name);
        if (!match) continue;
        if (NewIcon* badge = BadgeOf(tab.get())) badge->SetIsActive(on);
    }
}

void ShopScroll::TurnOn_New() {
    StoreManager* store = StoreManager::instance();
    for (int code : UIManager::instance()->GetItemCodes()) {
        auto row = store->Get_MateriorShopData(code);
        if (!row) continue;
        const std::string& category = TextOf(row->Categoryoutput());
        const std::string& sub = TextOf(row->Subcategoryoutput());
        if (!Has(m_categoryList, category)) continue;
        SetTabBadge(false, category, true);
        if (!Has(m_subCategoryList, sub)) continue;
        SetTabBadge(false, category, false);
        SetTabBadge(true, sub, true);
    }
}

void ShopScroll::TurnOff_New(int itemCode) {
    if (m_shopType != SHOP_TYPE::material) return;
    auto row = StoreManager::instance()->Get_MateriorShopData(itemCode);
    if (!row) return;
    const std::string& category = TextOf(row->Categoryoutput());
    const std::string& sub = TextOf(row->Subcategoryoutput());
    SetTabBadge(false, category, false);
    if (Has(m_subCategoryList, sub)) SetTabBadge(true, sub, false);
}

void ShopScroll::TurnOff_Category(const std::string& category) {
    if (m_shopType == SHOP_TYPE::material) SetTabBadge(false, category, false);
}

void ShopScroll::TurnOff_SubCategory(const std::string& subCategory) {
    if (m_shopType == SHOP_TYPE::material) SetTabBadge(true, subCategory, false);
}

// ---- tabs -------------------------------------------------------------------------------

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
        tab->SetName("");
        engine::Destroy(tab.get());
    }
    tabs.clear();
}

void ShopScroll::MarkTabs(const std::string& category, const std::string& subCategory) {
    if (m_shopType != SHOP_TYPE::interior)
        for (const auto& tab : m_categoryButtonList)
            if (auto* button = On<ButtonCategory>(tab)) button->ChangeColor_Default();
    for (const auto& tab : m_subCategoryButtonList)
        if (auto* button = On<ButtonSubCategory>(tab)) button->ChangeColor_Default();
    const bool markCategory = m_shopType == SHOP_TYPE::interior ? m_categoryName.empty() : !category.empty();
    if (markCategory)
        for (const auto& tab : m_categoryButtonList)
            if (auto* button = On<ButtonCategory>(tab); button && button->CATEGORY() == category)
                button->ChangeColor_Select();
    for (const auto& tab : m_subCategoryButtonList)
        if (auto* button = On<ButtonSubCategory>(tab); button && button->m_subCategory == subCategory)
            button->ChangeColor_Select();
}

// ---- slots asked about ------------------------------------------------------------------

bool ShopScroll::IsSlotActive(int itemCode) const {
    for (const auto& slot : m_slotList)
        if (Shown(slot) && slot->GetComponent<ButtonStoreItem>() && CodeOf(slot.get()) == itemCode) return true;
    return false;
}

int ShopScroll::Get_FirstSlotCode() const {
    for (const auto& slot : m_slotList)
        if (Shown(slot) && slot->GetComponent<ButtonStoreItem>() && CodeOf(slot.get()) > 0) return CodeOf(slot.get());
    return -1;
}

engine::Vector3 ShopScroll::Get_Pos(int itemCode) const {
    for (const auto& slot : m_slotList)
        if (Shown(slot) && CodeOf(slot.get()) == itemCode) return slot->transform()->position();
    return {};
}

void ShopScroll::Item_UnselectedMode() {
    for (const auto& slot : m_slotList)
        if (auto* button = On<ButtonStoreItem>(slot)) button->SetSelected(false);
}

void ShopScroll::ChangeScrollValue_ItemName_currency(const std::string& variableName) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName);
    if (!item) return;
    std::vector<int> codes;
    for (const auto& slot : m_slotList)
        if (Shown(slot)) codes.push_back(CodeOf(slot.get()));
    const auto it = std::find(codes.begin(), codes.end(), item->m_iItemCode);
    engine::Scrollbar* bar = GetComponentInChildren<engine::Scrollbar>(true);
    if (it == codes.end() || !bar) return;
    StopRoutine("ValueFix");
    // One shown slot: the top (the position formula has no range then).
    const size_t n = codes.size();
    float value = n <= 1 ? 1.0f : 1.0f - static_cast<float>(it - codes.begin()) / static_cast<float>(n - 1);
    if (value < 0.0f || value > 1.0f) value = 0.0f;
    bar->SetValue(value);
}

// ---- layout and the scroll bar ----------------------------------------------------------

// The containers first: the root's layout reads their sizes.
void ShopScroll::Relayout() { ScrollSizeReset(); }

void ShopScroll::ScrollSizeReset() {
    for (const auto& root : {m_bannerRoot, m_longRoot, m_basicRoot, m_slotRoot})
        if (root && root->activeSelf())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(root->transform()))
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void ShopScroll::StartValueFix() {
    StopRoutine("ValueFix");
    if (gameObject()->activeInHierarchy()) StartRoutine("ValueFix", ValueFix());
}

engine::Routine ShopScroll::ValueFix() {
    co_await engine::WaitForEndOfFrame{};
    if (engine::Scrollbar* bar = m_scrollBar.get()) bar->SetValue(1.0f);
}

// ---- extras -----------------------------------------------------------------------------

bool ShopScroll::IsCategoryItemExist(const std::string& category) const {
    return !Intersect(ItemManager::instance()->Get_ItemCodes_By_Category(category), m_currentShopTypeItemsCodes).empty();
}

bool ShopScroll::IsSubCategoryItemExist(const std::string& subCategory) const {
    return !ItemManager::instance()->Get_ItemCodes_By_SubCategory(m_currentShopTypeItemsCodes, subCategory).empty();
}

void ShopScroll::ChangeShopType(SHOP_TYPE) {
    ReadShopCodes();
    ClearStore();
    const std::vector<int> codes = m_currentShopTypeItemsCodes;
    for (size_t i = 0; i < codes.size(); ++i) ListCode(codes[i], i);
    if (PopupShopInfo* panel = StoreManager::instance()->StorePopup()) panel->DisplayItemInfo(Get_FirstSlotCode());
    if (engine::Scrollbar* bar = m_scrollBar.get()) bar->SetValue(1.0f);
}

// ---- the filter box ---------------------------------------------------------------------

engine::Toggle* ButtonFilter::ToggleOf(ShopScroll::FILTER filter) const {
    switch (filter) {
    case ShopScroll::FILTER::EVERYTHING: return m_everythingToggle.get();
    case ShopScroll::FILTER::SOMETHING_HAVE: return m_somethingHaveToggle.get();
    case ShopScroll::FILTER::SOMETHING_HAVENT: return m_somethingHaventToggle.get();
    case ShopScroll::FILTER::SOMETHING_UNSALE: return m_somethingUnsaleToggle.get();
    }
    return nullptr;
}

namespace {
constexpr ShopScroll::FILTER kFilters[] = {ShopScroll::FILTER::EVERYTHING, ShopScroll::FILTER::SOMETHING_HAVE,
                                           ShopScroll::FILTER::SOMETHING_HAVENT, ShopScroll::FILTER::SOMETHING_UNSALE};
constexpr const char* kFilterLabels[] = {"system_0136", "system_0415", "system_0416", "system_0417"};

// The label sits on the toggle's parent (a box whose toggles carry their
// own labels is read from the toggle's children).
engine::Text* LabelOf(engine::Toggle* toggle) {
    engine::Transform* parent = toggle->transform()->parent();
    if (auto* text = parent ? parent->gameObject()->GetComponent<engine::Text>() : nullptr) return text;
    return toggle->GetComponentInChildren<engine::Text>(true);
}
}  // namespace

void ButtonFilter::OnEnable() {
    PopupManager* popups = PopupManager::instance();
    for (size_t i = 0; i < std::size(kFilters); ++i)
        if (engine::Toggle* toggle = ToggleOf(kFilters[i]))
            if (engine::Text* label = LabelOf(toggle)) label->SetText(popups->GetOutputContext(kFilterLabels[i]));
    InitFilter();
}

void ButtonFilter::InitFilter() {
    for (ShopScroll::FILTER filter : kFilters)
        if (engine::Toggle* toggle = ToggleOf(filter)) toggle->SetIsOnWithoutNotify(filter == ShopScroll::FILTER::EVERYTHING);
    if (engine::GameObject* box = m_filterBox.get()) box->SetActive(false);
}

void ButtonFilter::OnClick() {
    if (engine::GameObject* box = m_filterBox.get()) box->SetActive(!box->activeSelf());
}

// A choice: its toggle on, the others off, then the toggle's handler, so a
// choice already on applies again.
void ButtonFilter::Choose(ShopScroll::FILTER filter) {
    for (ShopScroll::FILTER other : kFilters)
        if (engine::Toggle* toggle = ToggleOf(other)) toggle->SetIsOnWithoutNotify(other == filter);
    Apply(filter);
}

void ButtonFilter::Apply(ShopScroll::FILTER filter) {
    engine::Toggle* own = ToggleOf(filter);
    if (!own || !own->isOn()) return;
    if (ShopScroll* list = StoreManager::instance()->Get_CurrentSlotScroll()) list->VisibleByFilter(filter);
    for (ShopScroll::FILTER other : kFilters)
        if (engine::Toggle* toggle = ToggleOf(other); toggle && other != filter) toggle->SetIsOnWithoutNotify(false);
}

void ButtonFilter::Button_Everything() { Choose(ShopScroll::FILTER::EVERYTHING); }
void ButtonFilter::Button_SomethingHave() { Choose(ShopScroll::FILTER::SOMETHING_HAVE); }
void ButtonFilter::Button_SomethingHavent() { Choose(ShopScroll::FILTER::SOMETHING_HAVENT); }
void ButtonFilter::Button_SomethingUnSale() { Choose(ShopScroll::FILTER::SOMETHING_UNSALE); }
void ButtonFilter::Toggle_Everything() { Apply(ShopScroll::FILTER::EVERYTHING); }
void ButtonFilter::Toggle_SomethingHave() { Apply(ShopScroll::FILTER::SOMETHING_HAVE); }
void ButtonFilter::Toggle_SomethingHavent() { Apply(ShopScroll::FILTER::SOMETHING_HAVENT); }
void ButtonFilter::Toggle_SomethingUnSale() { Apply(ShopScroll::FILTER::SOMETHING_UNSALE); }

void ShopCaution::OnClick() { StoreManager::instance()->OnClick_Terms(); }
