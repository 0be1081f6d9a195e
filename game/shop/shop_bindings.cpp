// Binds the ui's AdService, ShopService, ShopScreens and RewardShop and the
// hall's ShopRows to the store, purchase, re-production and SDK managers.
#include "game/shop/shop_bindings.h"

#include "game/core/provided.h"
#include "game/hall/hall_services.h"
#include "game/items/item_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/ui_services.h"

namespace {

// Stateless adapter for the ads interface. The two big-native calls go to static functions of
// SDKManager, the other two through its instance, which is looked up on each call and not kept.
class SdkAds : public AdService {
public:
    void ShowBigNative() override { SDKManager::ShowBigNative(); }
    void HideBigNative() override { SDKManager::HideBigNative(); }
    void Show_Reward_Ad(std::function<void()> onSuccess, std::function<void()> onNotWatched = {}) override {
        // Both callbacks arrive by value and are moved on, which spares a second copy of whatever
        // they captured. They must not be used here after this call. A caller that leaves out
        // onNotWatched passes on an empty function.
        SDKManager::Instance()->Show_Reward_Ad(std::move(onSuccess), std::move(onNotWatched));
    }
    void GetGift(const std::string& code) override { SDKManager::Instance()->GetGift(code); }
};

// Adapter for the ui's shop calls. It holds no pointer to a manager but asks for the instance each
// time, so it has no state to keep in step. Prices come from PurchaseManager, everything else from
// StoreManager.
class Store : public ShopService {
public:
    std::shared_ptr<InteriorShopData> Get_InteriorShopData(int itemCode) override {
        return StoreManager::instance()->Get_InteriorShopData(itemCode);
    }
    int Parse_Date(const std::string& stamp) override { return StoreManager::Parse_Date(stamp); }
    bool Pack_Item(int itemCode) override { return StoreManager::instance()->Pack_Item(itemCode); }
    void Close_AllShopUI() override { StoreManager::instance()->Close_AllShopUI(); }
    std::string Get_Pricing(const std::string& productId) override {
        return PurchaseManager::instance()->Get_Pricing(productId);
    }
    bool IsTurnOff_Shop() override { return StoreManager::instance()->IsTurnOff_Shop(); }
    bool HoldsClock() override { return StoreManager::instance()->HoldsClock(); }
    void Refresh() override { StoreManager::instance()->Refresh(); }
    // A screen counts as the shop when its own object carries a StoreManager. Null is tested first
    // and answers false.
    bool IsShopScreen(engine::GameObject* screen) override {
        return screen && screen->GetComponent<StoreManager>() != nullptr;
    }
    void Close_Shop() override { StoreManager::instance()->Close_Shop(); }
    void Open_Shop(int shopType) override {
        // This interface passes the shop as a plain int. The cast checks nothing, so the caller
        // must pass the number of a SHOP_TYPE value.
        StoreManager::instance()->Open_Shop(static_cast<ItemManager::SHOP_TYPE>(shopType));
    }
    void ChangeCategory(const std::string& category) override { StoreManager::instance()->ChangeCategory(category); }
    void ChangeSubCategory(const std::string& category, const std::string& subCategory) override {
        StoreManager::instance()->ChangeSubCategory(category, subCategory);
    }
};

// Covers some of the same actions as Store, but takes SHOP_TYPE itself, so no cast is needed.
class Shops : public ShopScreens {
public:
    void Open_Shop(ItemManager::SHOP_TYPE type) override { StoreManager::instance()->Open_Shop(type); }
    void ChangeCategory(const std::string& category) override { StoreManager::instance()->ChangeCategory(category); }
    void Open_Bag() override { StoreManager::instance()->Open_Bag(); }
    void Close_Shop() override { StoreManager::instance()->Close_Shop(); }
    void Close_SpecialShop() override { StoreManager::instance()->Close_SpecialShop(); }
    void OnClick_Cancle() override { StoreManager::instance()->OnClick_Cancle(); }
    bool HasReproductPackage() override {
        // END stands for no current package; each other value counts as one.
        return ReproductManager::instance()->m_currentPackageName != ReproductManager::PACKAGE_NAME::END;
    }
    void Open_Reproduct() override { ReproductManager::instance()->Open_Reproduct(); }
};

class RewardStore : public RewardShop {
public:
    std::vector<std::string> BlockedWordLines() override { return SDKManager::MiGanCiLines(); }
    bool Pack_DollItems(int itemCode, int count) override {
        return StoreManager::instance()->Pack_DollItems(itemCode, count);
    }
};

// Hands out shop rows as pointers to const, so the hall can read a row but not change it.
class Catalogue : public ShopRows {
public:
    std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode) override {
        return StoreManager::instance()->Get_MateriorShopData(itemCode);
    }
    std::shared_ptr<const CurrencyShopData> Get_CurrencyShopData(int itemCode) override {
        return StoreManager::instance()->Get_CurrencyShopData(itemCode);
    }
    void Open_Shop(ItemManager::SHOP_TYPE type, const std::string& category) override {
        StoreManager::instance()->Open_Shop(type);
        // The shop is opened before its category is chosen. An empty category skips the second
        // call and leaves the tab that Open_Shop showed.
        if (!category.empty()) StoreManager::instance()->ChangeCategory(category);
    }
    void Open_Shop_forKitchenDisplay(int slotIndex) override {
        StoreManager::instance()->Open_Shop_forKitchenDisplay(slotIndex);
    }
};

}  // namespace

// The adapter classes are local to this source file, so the binding has to happen here. Other code
// reaches them only through their interfaces.
void BindShopServices() {
    Provided<AdService>::BindStatic<SdkAds>();
    Provided<ShopService>::BindStatic<Store>();
    Provided<ShopScreens>::BindStatic<Shops>();
    Provided<RewardShop>::BindStatic<RewardStore>();
    Provided<ShopRows>::BindStatic<Catalogue>();
}
