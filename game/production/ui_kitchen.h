#pragma once
// The kitchen screen: the five display tabs (and the offers to buy the shelves
// and refrigerators not owned), the relocation and names toggles, the brew
// button, the ice machine with its wear, repairs and purchase, and the wash
// button. The cup itself is Kitchen_Manufactory, a child of this screen.
//
// How it fails: a shelf, refrigerator or ice machine without a shop row is not
// offered for sale (a log line, nothing taken); too few dollars or hearts give
// their toast and open the currency shop, or the not-enough-money popup for
// the ice machine and its repairs. A missing scene child is skipped.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/items/item_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/button_relocate.h"
#include "game/production/kitchen_manufactory.h"

class ButtonShelf;

// The ice machine's active view: gives one ice per brew, wearing the machine.
class UI_Kitchen_Refrigerator : public engine::Component {
    ENGINE_COMPONENT(UI_Kitchen_Refrigerator, engine::Component)
public:
    void Init(int durability);
    void Set_Gauge(int durability);
    void OnClick_Ice();
    // The repair offer: broken ("simplepopup26") or worn ("simplepopup25").
    void OnClick_Refrigerator();
    void Repair_Refrigerator();
    void Repair_Refrigerator2();
    int Durablilty() const { return m_currentDurability; }
    bool IsUsed() const { return m_isUsed; }
    void SetUsed(bool used) { m_isUsed = used; }
    // What a worn machine's repair costs now: use price x (100 - durability).
    static int WornRepairPrice();

    int m_maxDurability = 100;
    int m_decreaseAmount = 10;
    int m_currentDurability = 0;
    engine::Handle<engine::Slider> m_gaugeBar;
    engine::Handle<engine::GameObject> m_sound;
    bool m_isUsed = false;

private:
    void Repair(int price);
    engine::Handle<class UI_Kitchen> Screen() const;
};

class UI_Kitchen : public engine::Component {
    ENGINE_COMPONENT(UI_Kitchen, engine::Component)
public:
    void Start() override;
    void OnEnable() override;

    void ShelfButtonReset();
    void Set_Ice();
    void Init_IceGauge();
    void Reset_Manufactort();
    // The idle view (no cup) and the active view (a cup chosen).
    void Refrigerator_On();
    void Refrigerator_Off();
    void Change_ConditionIcon(int durability);
    void Change_Display(int iIndex);
    void Set_RelocateMode();
    void Buy_Item();
    void OnClick_AddIcon();
    void Buy_Refrigerator();
    void OnClick_Refrigerator_Off();
    void OnClick_Refrigerator_On() {}
    void OnClick_HowTo();
    void OnClick_TextButton();
    void Set_Texts();
    void OnButtonCooking();
    bool DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& slotItem, const std::function<void()>& release);
    bool DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& itemInfo);
    bool Manufactory_Contain(int code) const;
    void Initialize_Recipe(const Area_Kitchen::RecipeDict& dicRecipe, const std::vector<int>& order = {});
    engine::GameObject* Instantiate_Toast(engine::Vector3 pos, const std::string& type, int amount);
    bool Manufactory_Active() const;
    bool IsDisplayText() const { return m_isDisplayText; }
    // The cup panel's start-up, when the kitchen area starts before the panel exists.
    void Start_Manufactory();
    // The ice machine widget on the active view.
    UI_Kitchen_Refrigerator* Refrigerator() const;

    engine::Handle<Kitchen_Manufactory> m_kitchen_Manufactory;
    engine::Handle<engine::GameObject> m_refrigerator_Off;
    engine::Handle<engine::GameObject> m_refrigerator_On;
    engine::Handle<engine::GameObject> m_moneyEffect;
    engine::Handle<engine::Text> m_washingText;
    engine::Handle<engine::Text> m_cookingButtonText;
    engine::Handle<engine::Animator> m_wash;
    engine::Handle<engine::GameObject> m_textButton;
    std::vector<engine::Handle<ButtonShelf>> m_btnShelfs;  // tabs of displays 0..4
    engine::Handle<ButtonRelocate> m_btnRelocate;
    bool m_isDisplayText = true;
    engine::Handle<engine::Slider> m_displaySlider;
    engine::Handle<engine::GameObject> m_onText;
    std::string m_itemName;

private:
    Area_Kitchen* Kitchen() const;
    ButtonShelf* Tab(int index) const;
    void Play(const std::string& clip);
    bool m_started = false;
};

// The wash button: throws away the selected tray drink, or else the cup.
class UI_Kitchen_Wash : public engine::Component {
    ENGINE_COMPONENT(UI_Kitchen_Wash, engine::Component)
public:
    void Start() override;
    void OnClick();
    engine::Handle<Area_Kitchen> m_areaKitchen;
};
