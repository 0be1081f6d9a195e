/*
 * Keeps the cup, money and doll on a seat's table in step with a small record of cup code, tea
 * code, price and doll. The two Set_Coster overloads fill that record, Set_Dirty makes the cup
 * ready to be tapped, and Collect stows it, pays and finishes in Set_Clean, which wipes the record
 * and sets the customer to Empty. Taps arrive through the box collider, which stays off from Awake
 * until something enables it. Dropped tray slots are passed on to the linked customer, so
 * Initialize has to run before serving can succeed.
 */
#include "game/hall/hall_coster.h"

#include "engine/math/mathf.h"
#include "engine/world/world_camera.h"
#include "engine/world/world_render.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/hall/hall_customer.h"
#include "game/hall/inventory.h"
#include "game/hall/serving_services.h"
#include "game/hall/tray_services.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/reward_services.h"

ENGINE_REGISTER(Hall_Coster) {
    t.Field("m_beverage", &Hall_Coster::m_beverage);
    t.Field("m_money", &Hall_Coster::m_money);
    t.Field("m_spriteCup", &Hall_Coster::m_spriteCup);
    t.Field("m_spriteTea", &Hall_Coster::m_spriteTea);
    t.Field("m_spriteDirt", &Hall_Coster::m_spriteDirt);
    t.Field("m_dollRoot", &Hall_Coster::m_dollRoot);
    t.Field("m_dollSpine", &Hall_Coster::m_dollSpine);
    t.Field("m_moneyEffect", &Hall_Coster::m_moneyEffect);
    t.Field("m_parent", &Hall_Coster::m_parent);
    t.Field("m_iCupCode", &Hall_Coster::m_iCupCode);
    t.Field("m_iTeaCode", &Hall_Coster::m_iTeaCode);
    t.Field("m_iTeaPrice", &Hall_Coster::m_iTeaPrice);
    t.Field("m_customer", &Hall_Coster::m_customer);
    t.Field("m_iDishesCode", &Hall_Coster::m_iDishesCode);
}

namespace {
std::shared_ptr<engine::Sprite> KitchenSprite(const std::string& name) {
    return ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, name);
}
// Gives 0 when the item is unknown, and Set_Coster reads 0 as "not looked up yet" and tries again.
int DishesCode() {
    auto info = ItemManager::instance()->Get_ItemInfo(std::string("Tea_dishes"));
    return info ? info->m_iItemCode : 0;
}
}  // namespace

void Hall_Coster::Awake() {
    // Taps wait for a dirty cup.
    SetCollider(false);
}

void Hall_Coster::Start() { m_iDishesCode = DishesCode(); }

void Hall_Coster::Initialize(Hall_Customer* customer) { m_customer = customer; }

void Hall_Coster::Show(engine::Handle<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.get()) go->SetActive(shown);
}

void Hall_Coster::SetCollider(bool enabled) {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

void Hall_Coster::SetExit(bool exit) {
    for (engine::GameObject* go : {m_money.get(), m_beverage.get()})
        if (go)
            if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetBool(kExit, exit);
}

void Hall_Coster::Set_Coster(int cupCode, int teaCode, int price) {
    ItemManager* items = ItemManager::instance();
    auto cup = items->Get_ItemInfo(cupCode);
    auto tea = items->Get_ItemInfo(teaCode);
    if (!cup || !tea) return;
    // Set_Coster can run before Start has looked the code up, and the dirty test below needs it.
    if (m_iDishesCode == 0) m_iDishesCode = DishesCode();
    m_iCupCode = cupCode;
    m_iTeaCode = teaCode;
    m_iTeaPrice = price;
    Show(m_beverage, true);
    Show(m_dollRoot, false);
    if (auto* sprite = m_spriteTea.get()) sprite->SetSprite(KitchenSprite(tea->m_strMainSpriteName));
    if (auto* sprite = m_spriteCup.get()) sprite->SetSprite(KitchenSprite(cup->m_strMainSpriteName));
    // With a dishes code of 40, tea code 40 shows the dirt sprite and hides the tea, while tea
    // code 12 does the reverse.
    const bool dirty = teaCode == m_iDishesCode;
    if (auto* sprite = m_spriteTea.get()) sprite->gameObject()->SetActive(!dirty);
    if (auto* sprite = m_spriteDirt.get()) sprite->gameObject()->SetActive(dirty);
}

void Hall_Coster::Set_Coster(const SaveManager::SaveDollInfo& doll) {
    Show(m_beverage, false);
    Show(m_dollRoot, true);
    // Stored before the skeleton is checked, so Has_Doll answers true even when the scene has
    // nothing to draw the doll with.
    m_dollInfo = doll;
    engine::SkeletonAnimation* spine = m_dollSpine.get();
    if (!spine) return;
    spine->gameObject()->SetActive(true);
    try {
        Provided<DollDressing>::Get().Set_Doll_withSpine(doll, spine);
    } catch (const std::exception& e) {
        // The doll still counts as handed over; only its picture is missing.
        engine::Debug::Log(std::string("Hall_Coster: the doll cannot be dressed: ") + e.what());
    }
}

// Codes and price stay untouched, because Collect still builds the tray item and the payment from
// them.
void Hall_Coster::Set_Dirty() {
    Show(m_beverage, true);
    Show(m_dollRoot, false);
    m_dollInfo.reset();
    if (auto* sprite = m_spriteTea.get()) sprite->SetSprite(KitchenSprite("tea_dishes"));
    SetCollider(true);
    Show(m_money, true);
}

// Clears the doll without freeing the seat: customer state, collider, codes and price stay as they
// are, unlike in Set_Clean.
void Hall_Coster::Set_DollClean() {
    Show(m_beverage, false);
    Show(m_money, false);
    Show(m_dollRoot, false);
    m_dollInfo.reset();
}

void Hall_Coster::Set_Clean() {
    // The customer changes state first, so any cup, money or doll that this step might show is
    // hidden again by the lines below.
    if (Hall_Customer* customer = m_customer.get()) customer->Change_State(Hall_Customer::State::Empty);
    Show(m_beverage, false);
    Show(m_money, false);
    Show(m_dollRoot, false);
    m_dollInfo.reset();
    SetExit(false);
    SetCollider(false);
    // Forgotten too, so a later TurnOn_Coaster shows no paid cup again.
    m_iCupCode = m_iTeaCode = 0;
    m_iTeaPrice = 0;
    if (auto* spine = m_dollSpine.get()) spine->gameObject()->SetActive(false);
}

// A visible cup is required in either case. After that a Dirty customer is enough, and so are two
// codes above 0: cup 3 with tea 7 can be collected even with no customer linked.
bool Hall_Coster::Collectable() const {
    const engine::GameObject* beverage = m_beverage.get();
    if (!beverage || !beverage->activeSelf()) return false;
    const Hall_Customer* customer = m_customer.get();
    const bool dirty = customer && customer->GetCurrentState() == Hall_Customer::State::Dirty;
    return dirty || (m_iTeaCode > 0 && m_iCupCode > 0);
}

void Hall_Coster::OnMouseUpAsButton() {
    // A tap on a button drawn over the coaster must not collect the cup behind it as well.
    if (engine::Input::IsPointerOverUI(InputManager::POINTER_ID())) return;
    Collect();
}

bool Hall_Coster::Collect() {
    if (!Collectable()) return false;
    UI_Main* main = UIManager::instance()->UI_MAIN();
    // The tray is asked before any money moves, since this is the last step that can refuse;
    // everything after it runs through to the end.
    if (!main || !main->Inventory_Add(ItemData_Tea(m_iTeaCode, m_iCupCode), ItemManager::CATEGORY::Tea)) return false;
    const int price = m_iTeaPrice;
    ItemManager* items = ItemManager::instance();
    // The sum stops at the 32-bit limit instead of wrapping to a negative balance: 2147483640 plus
    // 50 ends at 2147483647.
    items->SetDollar(engine::SaturatingAdd32(items->Dollar(), price));
    Provided<ServingServices>::Get().Increase_RequireCount_Daily(ServingServices::Daily::Earn, "Dollar", price);
    items->Dollar_Achivement(price);
    Instantiate_Toast("Dollar", price);
    main->Instantiate_Toast("Dollar", price);
    SetExit(true);
    if (auto* sound = GetComponentInChildren<SoundResource>(true)) sound->Play_SFXSound(kMoneySound);
    // Has to follow the payment and the tray call, because it sets codes and price back to 0.
    Set_Clean();
    if (Provided<TutorialHooks>::Get().IsTuto()) Provided<ServingServices>::Get().Take_Dirty_toKitchen();
    return true;
}

bool Hall_Coster::Serve_Item(Item_InventorySlot& slot) {
    Hall_Customer* customer = m_customer.get();
    if (!customer) return false;
    // An engaged optional is the final answer, even when it holds false; only an empty one lets
    // the customer judge the slot in the ordinary way.
    if (auto tutorial = Provided<TrayTargets>::Get().Tuto_Item_Serve(customer->gameObject(), slot)) return *tutorial;
    return customer->Customer_Tea_Get(slot);
}

bool Hall_Coster::Serve_Doll(Item_InventorySlot& slot) {
    Hall_Customer* customer = m_customer.get();
    return customer && customer->Customer_Doll_Get(slot);
}

void Hall_Coster::Instantiate_Toast(const std::string& type, int amount) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vector3 above = transform()->position();
    // The toast starts one world unit above the coaster; the shift is made before the conversion,
    // so its size on screen depends on the camera.
    above.y += 1.0f;
    Instantiate_Toast(camera->WorldToScreenPoint(above), type, amount);
}

void Hall_Coster::Instantiate_Toast(engine::Vector3 screenPosition, const std::string& type, int amount) {
    engine::Component* hall = UIManager::instance()->UI_HALL();
    engine::Transform* parent = hall ? hall->transform() : nullptr;
    if (!parent) return;
    GetToastEffect* toast = nullptr;
    if (engine::GameObject* source = m_moneyEffect.get()) {
        engine::GameObject* copy = engine::Instantiate(source, parent);
        // The copy is switched on explicitly, so the source object may stay inactive in the scene.
        copy->SetActive(true);
        toast = copy->GetComponent<GetToastEffect>();
    } else {
        toast = GetToastEffect::Create(parent);
    }
    if (!toast) return;
    toast->transform()->SetPosition(screenPosition);
    toast->Init_Toast(type, amount);
}

void Hall_Coster::TurnOff_Coaster() {
    Show(m_beverage, false);
    Show(m_dollRoot, false);
    Show(m_money, false);
}

// TurnOff_Coaster takes no note of what was visible, so this works it out from the record: a tea
// code above 0 brings back cup and money, a stored doll brings back the doll.
void Hall_Coster::TurnOn_Coaster() {
    if (m_iTeaCode > 0) {
        Show(m_beverage, true);
        Show(m_money, true);
    }
    if (m_dollInfo) Show(m_dollRoot, true);
}

void Hall_Coster::Enable_Drink(bool enable) {
    Show(m_parent, enable);
    SetCollider(enable);
}
