/*
 * Sells one shelf item for dollars or hearts. The shop row, the price, the currency and the
 * balance are checked in that order, and each refusal returns before any money moves.
 */
#include "game/production/shelf_purchase.h"

#include "game/core/provided.h"
#include "game/hall/hall_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ShelfPurchase BuyShelfItem(const ItemManager::ItemInfoPtr& item, const std::string& who,
                           const std::function<void()>& openShop) {
    if (!item) return {};
    const std::shared_ptr<const CurrencyShopData> row = Provided<ShopRows>::Get().Get_CurrencyShopData(item->m_iItemCode);
    const std::optional<int> price = FirstPrice(row);
    if (!price) {
        engine::Debug::LogWarning(who + ": \"" + item->m_strVariableName + "\" has no currency shop price; not sold");
        return {};
    }
    // FirstPrice gives nothing for a null row, so past that check the row can be read.
    const std::string& type = TextOf(row->Pricetype());
    const bool dollars = type == "dollar";
    if (!dollars && type != "heart") return {};
    ItemManager* items = ItemManager::instance();
    const int have = dollars ? items->Dollar() : items->Heart();
    // The exact amount is enough: 50 owned against a price of 50 buys and leaves 0, while 49 gets
    // the toast and the shop.
    if (have < *price) {
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_ToastPopup(popups->GetOutputContext(dollars ? "toast_0001" : "toast_0002"));
        if (openShop) openShop();
        return {};
    }
    if (dollars)
        items->SetDollar(have - *price);
    else
        items->SetHeart(have - *price);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(dollars ? "Dollar" : "Heart", -*price);
    items->Add_Item(item, 1);
    return {true, dollars};
}
