#include "game/shop/store_manager.h"

#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/ui/ui_main.h"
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
