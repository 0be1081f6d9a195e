#pragma once
// The coaster in front of each seat: the cup while the customer drinks, the
// dirty cup and the money once the customer left, or the doll handed over.
// A tap on the dirty cup puts it on the serving tray, pays the price and
// frees the seat; a tray slot dropped on the coaster is served to the seat's
// customer.
//
// How it fails: codes the item table lacks leave the coaster as it was; a
// full tray refuses the dirty cup, and then nothing is paid and the coaster
// keeps cup and money; missing scene parts (sprites, animators, the doll's
// skeleton) are skipped.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world_physics.h"
#include "game/items/save_manager.h"

class Hall_Customer;
class Item_InventorySlot;
namespace engine {
class SpriteRenderer;
class BoxCollider;
}  // namespace engine

class Hall_Coster : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(Hall_Coster, engine::Component)
public:
    static constexpr const char* kExit = "isExit";
    static constexpr const char* kMoneySound = "sfx_money";

    void Initialize(Hall_Customer* customer);
    // A served doll waits on the coaster.
    bool Has_Doll() const { return m_dollInfo.has_value(); }
    const std::optional<SaveManager::SaveDollInfo>& DOLL_INFO() const { return m_dollInfo; }
    // A cup with a drink (or the dirty cup for the code of "Tea_dishes").
    void Set_Coster(int cupCode, int teaCode, int price);
    void Set_Coster(const SaveManager::SaveDollInfo& doll);
    bool Initialize_itemCode(int) { return true; }
    void Set_Dirty();
    void Set_Money(int) {}
    void Set_DollClean();
    void Set_Clean();
    // A tray slot dropped on the coaster counts as served to its customer.
    bool Serve_Item(Item_InventorySlot& slot);
    bool Serve_Doll(Item_InventorySlot& slot);
    void Instantiate_Toast(const std::string& type, int amount);
    void Instantiate_Toast(engine::Vector3 screenPosition, const std::string& type, int amount);
    void TurnOff_Coaster();
    void TurnOn_Coaster();
    // Interior mode hides the table part and stops taps.
    void Enable_Drink(bool enable);
    // Whether a tap now would collect the dirty cup.
    bool Collectable() const;
    // The tap's work: tray, payment, toasts, sound, free seat. False when
    // nothing was collected (nothing to collect, or the tray is full).
    bool Collect();

    engine::Handle<engine::GameObject> m_beverage;
    engine::Handle<engine::GameObject> m_money;
    engine::Handle<engine::SpriteRenderer> m_spriteCup;
    engine::Handle<engine::SpriteRenderer> m_spriteTea;
    engine::Handle<engine::SpriteRenderer> m_spriteDirt;
    engine::Handle<engine::GameObject> m_dollRoot;
    engine::Handle<engine::SkeletonAnimation> m_dollSpine;
    engine::Handle<engine::GameObject> m_moneyEffect;
    engine::Handle<engine::GameObject> m_parent;
    std::optional<SaveManager::SaveDollInfo> m_dollInfo;
    int m_iCupCode = 0;
    int m_iTeaCode = 0;
    int m_iTeaPrice = 0;
    engine::Handle<Hall_Customer> m_customer;
    int m_iDishesCode = 0;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void OnMouseUpAsButton() override;

private:
    void SetExit(bool exit);
    void SetCollider(bool enabled);
    void Show(engine::Handle<engine::GameObject>& part, bool shown);
};
