// The shop screens: opening and closing them, their tabs and lists, the
// special shop, the doll decoration screens and the bag's kitchen-display
// request.
#include <array>

#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/hall/interior_manager.h"
#include "game/shop/interior_shop.h"
#include "game/production/station_panels.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/package_controller.h"
#include "game/shop/popup_shop_info.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/story/story_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(StoreManager) {
    t.Field("m_shopUI", &StoreManager::m_shopUI);
    t.Field("m_storePopup", &StoreManager::m_storePopup);
    t.Field("m_interiorStorePopup", &StoreManager::m_interiorStorePopup);
    t.Field("m_basicShopScroll", &StoreManager::m_basicShopScroll);
    t.Field("m_longShopScroll", &StoreManager::m_longShopScroll);
    t.Field("m_interiorShopScroll", &StoreManager::m_interiorShopScroll);
    t.Field("m_interiorSelectScroll", &StoreManager::m_interiorSelectScroll);
    t.Field("m_cautionButton", &StoreManager::m_cautionButton);
    t.Field("m_specialShop", &StoreManager::m_specialShop);
    t.Field("m_specialShopChat", &StoreManager::m_specialShopChat);
    t.Field("m_inven", &StoreManager::m_inven);
    t.Field("m_dollDeco", &StoreManager::m_dollDeco);
    t.Field("m_dollDecoShop", &StoreManager::m_dollDecoShop);
    t.Field("m_interiorBuyList", &StoreManager::m_interiorBuyList);
    t.Field("m_currentSlotScroll", &StoreManager::m_currentSlotScroll);
    t.Field("m_prevSlotScroll", &StoreManager::m_prevSlotScroll);
    engine::DeclareMethod(t, "Close_Shop", &StoreManager::Close_Shop);
    engine::DeclareMethod(t, "Close_SpecialShop", &StoreManager::Close_SpecialShop);
    engine::DeclareMethod(t, "Open_SpecialShop", &StoreManager::Open_SpecialShop);
    engine::DeclareMethod(t, "OnClick_Terms", &StoreManager::OnClick_Terms);
    engine::DeclareMethod(t, "OnClick_Cancle", &StoreManager::OnClick_Cancle);
    engine::DeclareMethod(t, "OnClick_PopupLeft", &StoreManager::OnClick_PopupLeft);
}

namespace {

using SHOP_TYPE = ItemManager::SHOP_TYPE;
constexpr std::array<const char*, 5> kClosedByAll = {"Material", "Interior", "Orderlist", "SShop", "Inven"};

void SetMainUI(bool activeMoney, bool activeOther) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(activeMoney, activeOther);
}

bool ShownInHierarchy(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

engine::GameObject* ParentOf(const engine::GameObject* go) {
    engine::Transform* parent = go ? go->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

engine::GameObject* ObjectOf(const engine::Handle<ShopScroll>& list) { return list ? list->gameObject() : nullptr; }

void SetActive(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetLabel(engine::GameObject* owner, const char* child, const char* textCode) {
    engine::Transform* label = owner ? owner->transform()->Find(child) : nullptr;
    auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (text) text->SetText(PopupManager::instance()->GetOutputContext(textCode));
}

void SetTitle(engine::GameObject* list, const char* textCode) { SetLabel(ParentOf(list), "Title", textCode); }

void ClearChatBadge(const engine::Handle<engine::GameObject>& chat) {
    if (!chat) return;
    if (auto* badge = chat->GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
}

void HideHarvestPicker() {
    auto* harvest = engine::FindObjectOfType<UI_Harvest>(true);
    engine::GameObject* picker = harvest && harvest->m_select ? harvest->m_select->gameObject() : nullptr;
    if (picker && picker->activeSelf()) picker->SetActive(false);
}

void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

}  // namespace

// ---- opening ------------------------------------------------------------------------

void StoreManager::EnterShopMode(bool iconsFirst) {
    if (iconsFirst) PackageController::instance()->Clear_UI();
    m_isOpenForDisplay = false;
    TimeManager::instance()->Pause();
    if (!iconsFirst) PackageController::instance()->Clear_UI();
    SetMainUI(true, false);
    HideHarvestPicker();
    SetActive(m_shopUI.get(), true);
}

void StoreManager::Open_Shop(SHOP_TYPE type) {
    if (UIManager::instance()->IsTutorialActive()) return;
    engine::Debug::Log("StoreManager: Open_Shop " + ItemManager::ShopTypeName(type));
    EnterShopMode(false);
    m_openType = type;
    m_category.clear();
    switch (type) {
    case SHOP_TYPE::currency:
        SetActive(m_storePopup.get(), false);
        Open_LongShopScroll(type);
        break;
    case SHOP_TYPE::material:
        SetActive(m_storePopup.get(), true);
        Open_BasicShopScroll(type);
        break;
    case SHOP_TYPE::interior: Open_InteriorShopScroll(type); break;
    case SHOP_TYPE::interior_deco: Open_InteriorSelectScroll(type); break;
    case SHOP_TYPE::special: break;
    }
}

void StoreManager::Open_Shop(const std::string& typeName) {
    if (UIManager::instance()->IsTutorialActive()) return;
    engine::Debug::Log("StoreManager: Open_Shop \"" + typeName + "\"");
    EnterShopMode(true);
    m_category.clear();
    if (typeName == "currency") {
        m_openType = SHOP_TYPE::currency;
        Open_LongShopScroll(SHOP_TYPE::currency);
    } else if (typeName == "material") {
        m_openType = SHOP_TYPE::material;
        Open_BasicShopScroll(SHOP_TYPE::material);
    } else if (typeName == "interior") {
        m_openType = SHOP_TYPE::interior;
        Toast("toast_0003");
        Open_InteriorShopScroll(SHOP_TYPE::interior);
    } else if (typeName == "interior_deco") {
        m_openType = SHOP_TYPE::interior_deco;
        Toast("toast_0003");
        Open_InteriorSelectScroll(SHOP_TYPE::interior_deco);
    }
    Refresh();
}

void StoreManager::Open_LongShopScroll(SHOP_TYPE type) {
    engine::GameObject* select = m_interiorSelectScroll.get();
    const bool overDecoration = ShownInHierarchy(ParentOf(select));
    engine::GameObject* list = ObjectOf(m_longShopScroll);
    SetActive(m_cautionButton.get(), true);
    SetActive(ParentOf(list), true);
    SetActive(list, true);
    SetActive(ObjectOf(m_basicShopScroll), false);
    SetTitle(list, "system_0066");
    SetLabel(m_cautionButton.get(), "Label", "system_0446");
    if (ShopScroll* scroll = m_longShopScroll.get()) scroll->InitStoreSlotList(type);
    m_currentSlotScroll = list;
    m_prevSlotScroll = overDecoration ? select : nullptr;
}

void StoreManager::Open_BasicShopScroll(SHOP_TYPE type) {
    engine::GameObject* list = ObjectOf(m_basicShopScroll);
    SetActive(ParentOf(list), true);
    SetActive(list, true);
    SetActive(ParentOf(m_interiorSelectScroll.get()), false);
    SetActive(m_cautionButton.get(), false);
    SetActive(ObjectOf(m_longShopScroll), false);
    SetTitle(list, "system_0079");
    if (ShopScroll* scroll = m_basicShopScroll.get()) scroll->InitStoreSlotList(type);
    m_currentSlotScroll = list;
    m_prevSlotScroll = nullptr;
}

void StoreManager::EnterDecorationMode() {
    InteriorManager* interior = InteriorManager::instance();
    if (interior->m_isInteriorMode) return;
    Provided<StoryAnalytics>::Get().Analytics("ContentInterest", "PageFirst", "interior");
    Provided<StoryAnalytics>::Get().Analytics("ContentInterest", "PageSecond", "interior");
    Toast("toast_0003");
    interior->Set_InteriorMode(true);
}

void StoreManager::Open_InteriorShopScroll(SHOP_TYPE type) {
    EnterDecorationMode();
    engine::GameObject* list = ObjectOf(m_interiorShopScroll);
    SetActive(ParentOf(list), true);
    SetActive(list, true);
    SetActive(ParentOf(ObjectOf(m_basicShopScroll)), false);
    SetActive(m_interiorSelectScroll.get(), false);
    if (ShopScroll* scroll = m_interiorShopScroll.get()) scroll->InitStoreSlotList(type);
    m_currentSlotScroll = list;
    m_prevSlotScroll = nullptr;
}

void StoreManager::Open_InteriorSelectScroll(SHOP_TYPE) {
    EnterDecorationMode();
    engine::GameObject* select = m_interiorSelectScroll.get();
    SetActive(ParentOf(select), true);
    SetActive(select, true);
    SetActive(ParentOf(ObjectOf(m_basicShopScroll)), false);
    SetActive(ObjectOf(m_interiorShopScroll), false);
    m_currentSlotScroll = select;
}

// ---- closing ------------------------------------------------------------------------

void StoreManager::Close_Shop() {
    if (!PopupManager::instance()->IsTurnOff_All()) return;
    engine::Debug::Log("StoreManager: Close_Shop");
    m_isOpenForDisplay = false;
    m_displayIndex = 0;
    if (engine::GameObject* list = m_currentSlotScroll.get()) {
        list->SetActive(false);
        SetActive(ParentOf(list), false);
    }
    if (m_prevSlotScroll && m_prevSlotScroll.get() == m_interiorSelectScroll.get())
        Open_InteriorShopScroll(SHOP_TYPE::interior);
    if (engine::GameObject* special = m_specialShop.get(); special && special->activeSelf()) special->SetActive(false);
    // Resumed last: a screen still shown underneath (the interior list in
    // decoration mode) keeps the clock stopped.
    ScreenPause::Resume();
    InventoryScroll* bag = Bag();
    if (bag && bag->gameObject()->activeInHierarchy()) {
        bag->Init_Datas();
        return;
    }
    SetMainUI(true, true);
}

void StoreManager::Close_AllShopUI() {
    if (engine::GameObject* root = m_shopUI.get())
        for (const char* name : kClosedByAll)
            if (engine::Transform* child = root->transform()->Find(name)) child->gameObject()->SetActive(false);
    SetActive(m_inven.get(), false);
    SetActive(m_dollDeco.get(), false);
    SetActive(m_dollDecoShop.get(), false);
    SetMainUI(true, true);
}

// ---- special shop and doll decoration ----------------------------------------------

void StoreManager::Open_SpecialShop() {
    if (UIManager::instance()->IsTutorialActive()) return;
    engine::Debug::Log("StoreManager: Open_SpecialShop");
    SetMainUI(true, false);
    TimeManager::instance()->Pause();
    SetActive(m_shopUI.get(), true);
    SetActive(ParentOf(m_specialShop.get()), true);
    ClearChatBadge(m_specialShopChat);
    // Enabling the screen resets it: tabs, packs and locks are read again.
    SetActive(m_specialShop.get(), true);
    m_openType = SHOP_TYPE::special;
    PackageController::instance()->Init_PackageUI(PackageController::TYPE::SPECIAL_SHOP, false);
}

void StoreManager::Close_SpecialShop() {
    engine::Debug::Log("StoreManager: Close_SpecialShop");
    ClearChatBadge(m_specialShopChat);
    SetActive(m_specialShop.get(), false);
    PackageController::instance()->Clear_UI();
    ScreenPause::Resume();
    SetMainUI(true, true);
}

void StoreManager::Open_DollDeco() {
    if (!QuestManager::instance()->CanUseHere(QuestManager::OPEN::DOLL_DECO)) {
        Toast("toast_0226");
        return;
    }
    SetActive(m_dollDeco.get(), true);
}

void StoreManager::Open_DollDecoShop() { SetActive(m_dollDecoShop.get(), true); }

void StoreManager::OnClick_Terms() { PopupManager::instance()->Display_Terms_ForShop(); }

void StoreManager::OnClick_Cancle() {
    PopupManager::instance()->Initiate_SimplePopup("simplepopup12", [this] { Cancle_InteriorDeco(); }, nullptr,
                                                   ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

void StoreManager::Cancle_InteriorDeco() {
    if (engine::GameObject* list = m_currentSlotScroll.get()) list->SetActive(false);
    InteriorManager* interior = InteriorManager::instance();
    interior->Set_InteriorMode(false);
    for (auto type : {InteriorManager::InteriorType::Coaster, InteriorManager::InteriorType::Wall,
                      InteriorManager::InteriorType::Table})
        interior->Cancle_InteriorDeco(type);
    Close_Shop();
}

void StoreManager::OnClick_PopupLeft() { Cancle_InteriorDeco(); }

// ---- hidden tests ---------------------------------------------------------------------

bool StoreManager::IsTurnOff_All() const {
    if (!ShownInHierarchy(m_shopUI.get()) && !ShownInHierarchy(m_inven.get())) return true;
    for (const engine::GameObject* screen :
         {m_specialShop.get(), ParentOf(ObjectOf(m_interiorShopScroll)), m_dollDeco.get(),
          ParentOf(ObjectOf(m_longShopScroll)), m_inven.get(), m_dollDecoShop.get()})
        if (ShownInHierarchy(screen)) return false;
    return true;
}

bool StoreManager::IsTurnOff_Shop() const {
    if (!ShownInHierarchy(m_shopUI.get())) return true;
    for (const engine::GameObject* screen :
         {m_specialShop.get(), ParentOf(ObjectOf(m_interiorShopScroll)), ParentOf(ObjectOf(m_longShopScroll))})
        if (ShownInHierarchy(screen)) return false;
    return true;
}

// The root stays shown after a close (its screens are hidden), so the screens are asked.
bool StoreManager::HoldsClock() const {
    if (!IsTurnOff_Shop()) return true;
    return ShownInHierarchy(ParentOf(ObjectOf(m_basicShopScroll))) || ShownInHierarchy(ParentOf(m_interiorSelectScroll.get()));
}

std::optional<SHOP_TYPE> StoreManager::OpenShopType() const {
    if (!HoldsClock()) return std::nullopt;
    return m_openType;
}

// ---- the bag ---------------------------------------------------------------------------

InventoryScroll* StoreManager::Bag() const {
    engine::GameObject* bag = m_inven.get();
    return bag ? bag->GetComponent<InventoryScroll>() : nullptr;
}

PopupShopInfo* StoreManager::StorePopup() const {
    engine::GameObject* panel = m_storePopup.get();
    return panel ? panel->GetComponent<PopupShopInfo>() : nullptr;
}

void StoreManager::Open_Bag() {
    engine::Debug::Log("StoreManager: Open_Bag");
    PackageController::instance()->Clear_UI();
    SetActive(m_inven.get(), true);
}

void StoreManager::Close_Bag() {
    engine::Debug::Log("StoreManager: Close_Bag");
    m_isOpenForDisplay = false;
    m_displayIndex = 0;
    // Also called from the bag's own disable step: hide only what is still shown.
    if (engine::GameObject* bag = m_inven.get(); bag && bag->activeSelf()) bag->SetActive(false);
}

void StoreManager::Open_Shop_forKitchenDisplay(int displayIndex) {
    engine::Debug::Log("StoreManager: Open_Shop_forKitchenDisplay " + std::to_string(displayIndex));
    PackageController::instance()->Clear_UI();
    Open_Bag();
    if (InventoryScroll* bag = Bag()) bag->ChangeCategory("tea_mat");
    m_isOpenForDisplay = true;
    m_displayIndex = displayIndex;
}

// ---- tabs and lists -----------------------------------------------------------------

ShopScroll* StoreManager::Get_CurrentSlotScroll() const {
    engine::GameObject* list = m_currentSlotScroll.get();
    return list ? list->GetComponent<ShopScroll>() : nullptr;
}

// The filter box sits in the open list, not under the manager's own object.
void StoreManager::ResetFilter() {
    engine::GameObject* list = m_currentSlotScroll.get();
    m_filterButton = list ? list->GetComponentInChildren<ButtonFilter>(false) : nullptr;
    if (ButtonFilter* filter = m_filterButton.get()) filter->InitFilter();
}

void StoreManager::ChangeCategory(const std::string& category) {
    engine::Debug::Log("StoreManager: ChangeCategory " + category);
    m_category = category;
    ShopScroll* list = Get_CurrentSlotScroll();
    if (!list) {
        engine::Debug::LogWarning("StoreManager: ChangeCategory " + category + " with no shop list open");
        return;
    }
    list->ChangeCategory(category);
    ResetFilter();
    list->TurnOff_Category(category);
}

void StoreManager::ChangeSubCategory(const std::string& category, const std::string& subCategory) {
    m_category = category;
    ShopScroll* list = Get_CurrentSlotScroll();
    if (!list) {
        engine::Debug::LogWarning("StoreManager: ChangeSubCategory " + category + " with no shop list open");
        return;
    }
    list->ChangeSubCategory(category, subCategory);
    ResetFilter();
    list->TurnOff_Category(category);
    list->TurnOff_SubCategory(subCategory);
}

void StoreManager::Refresh() {
    engine::GameObject* list = m_currentSlotScroll.get();
    if (!ShownInHierarchy(list)) return;
    if (auto* scroll = list->GetComponent<ShopScroll>())
        scroll->ResetDatas();
    else if (auto* table = list->GetComponent<InteriorShop_Table>())
        table->ResetDatas();
}

engine::Vector3 StoreManager::Get_Pos(const std::string& variableName) const {
    ShopScroll* list = Get_CurrentSlotScroll();
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName);
    if (!list || !item) return {};
    return list->Get_Pos(item->m_iItemCode);
}

void StoreManager::ChangeScrollValue_ItemName_currency(const std::string& variableName) {
    if (ShopScroll* list = Get_CurrentSlotScroll()) list->ChangeScrollValue_ItemName_currency(variableName);
}
