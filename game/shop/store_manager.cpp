#include "game/shop/store_manager.h"

#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/ui/ui_main.h"
#include "game/ui/popup_manager.h"
#include "game/ui/ui_manager.h"

ENGINE_REGISTER(StoreManager) { t.Field("m_shopUI", &StoreManager::m_shopUI); }

bool StoreManager::IsTurnOff_All() const {
    engine::GameObject* shop = m_shopUI.get();
    return !shop || !shop->activeInHierarchy();
}

bool StoreManager::IsTurnOff_Shop() const { return IsTurnOff_All(); }

int StoreManager::Parse_Date(const std::string& stamp) {
    if (stamp.empty()) return -1;
    int date = 0;
    if (stamp.size() < 8 || !engine::TryParseInt(stamp.substr(0, 8), date)) {
        engine::Debug::LogWarning("StoreManager: \"" + stamp + "\" is no date stamp");
        return -1;
    }
    return date;
}

std::shared_ptr<InteriorShopData> StoreManager::Get_InteriorShopData(int itemCode) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || item->m_strCategory != "interior") return nullptr;
    auto row = std::make_shared<InteriorShopData>();
    row->Itemcode(std::to_string(itemCode));
    const bool dollars = item->m_iPriceDollar > 0;
    row->Pricetype(dollars ? "dollar" : "heart");
    row->Price(std::to_string(dollars ? item->m_iPriceDollar : item->m_iPriceHeart));
    return row;
}

bool StoreManager::Pack_Item(int itemCode) {
    engine::Debug::LogWarning("StoreManager: no packs yet; item " + std::to_string(itemCode) + " grants nothing");
    return false;
}

void StoreManager::Close_AllShopUI() {
    if (engine::GameObject* shop = m_shopUI.get()) shop->SetActive(false);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, true);
}

// ---- the shop screen --------------------------------------------------------------------

namespace {
void ShowMainScreen(bool activeOther) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, activeOther);
}
}  // namespace

void StoreManager::Open_Shop(ItemManager::SHOP_TYPE type) {
    if (UIManager::instance()->IsTutorialActive()) return;
    TimeManager::instance()->Pause();
    if (engine::GameObject* shop = m_shopUI.get()) shop->SetActive(true);
    ShowMainScreen(false);
    m_openType = type;
    m_category.clear();
    engine::Debug::Log("StoreManager: Open_Shop " + ItemManager::ShopTypeName(type));
}

void StoreManager::ChangeCategory(const std::string& category) {
    m_category = category;
    engine::Debug::Log("StoreManager: ChangeCategory " + category);
}

void StoreManager::Open_Bag() { engine::Debug::Log("StoreManager: Open_Bag (no bag yet)"); }

void StoreManager::Close_Shop() {
    if (!PopupManager::instance()->IsTurnOff_All()) return;
    if (engine::GameObject* shop = m_shopUI.get()) shop->SetActive(false);
    TimeManager::instance()->Resume();
    ShowMainScreen(true);
}

void StoreManager::Close_SpecialShop() {
    engine::Debug::Log("StoreManager: Close_SpecialShop (no special shop yet)");
    TimeManager::instance()->Resume();
    ShowMainScreen(true);
}

std::optional<ItemManager::SHOP_TYPE> StoreManager::OpenShopType() const {
    if (IsTurnOff_Shop()) return std::nullopt;
    return m_openType;
}
