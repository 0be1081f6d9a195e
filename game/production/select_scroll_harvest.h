#pragma once
// The harvest item picker: opens next to a slot's add button with what the slot
// asks for next (pots, soils, seeds, or leaves to dry), pays or uses up the item
// picked and hands its code to the screen. Pots and seeds have tab rows by size
// and kind; every list but the tray's ends in a "+" cell that leads to the shop.
//
// How it fails: a pick is tested before anything is taken - a counted item at 0
// or too few dollars for a priced one hands nothing over and takes nothing. A
// code the registry lacks is dropped from the list. Hiding the list always
// reports -1, after a choice too.
#include <string>
#include <vector>

#include "game/production/ui_harvest_garden.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/select_scroll.h"

class Item_HarvestScroll;

class SelectScroll_Harvest : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Harvest, SelectScroll)
public:
    void Awake() override;
    void OnDisable() override;

    void Initialize(const std::vector<int>& codes, Func func, engine::Vector3 position, garden::Mode mode);
    // A tab's new list, with the kept callback and mode, where the list stands.
    void Initialize(const std::vector<int>& codes);
    void Init_AddButton(garden::Mode mode);

    // ---- tabs
    void OnClick_All();
    void OnClick_NormalSeed() { Change_SubInfo("seed", ""); }
    void OnClick_SpecialSeed() { Change_SubInfo("seed", "special"); }
    void OnClick_SmallPot() { Change_SubInfo("pot", "small"); }
    void OnClick_MiddlePot() { Change_SubInfo("pot", "middle"); }
    void OnClick_LargePot() { Change_SubInfo("pot", "large"); }
    void Change_SubInfo(const std::string& subCategory, const std::string& subInfo);

    void Func_MouseUp() override;
    // Pays or uses up the cell's item and hands it over; false when refused.
    bool Buy_HarvestItem(Item_HarvestScroll* cell);
    ItemManager::ItemInfoPtr Get_DollInfo() const { return nullptr; }

    // The codes of items held (count above 0).
    static std::vector<int> Held(const std::vector<int>& codes);

    engine::Handle<engine::GameObject> m_addButton;
    engine::Handle<SelectScroll_Category> m_potButtons;
    engine::Handle<SelectScroll_Category> m_seedButtons;
    garden::Mode m_mode = garden::Mode::NONE;

private:
    void ShowTabs(garden::Mode mode);
    void CentreFirst();
    engine::GameObject* Centred() const;
};

class Item_HarvestScroll : public Item_UI {
    ENGINE_COMPONENT(Item_HarvestScroll, Item_UI)
public:
    bool Initialize(int itemCode, SelectScroll* list) override;
    void Refresh() override;
    // The shops that sell the item, on its tab.
    void OnClick_Add();
    void Instantiate_Toast(const std::string& type, int amount);
    bool CanSelect() const { return m_canSelect; }

    engine::Handle<engine::GameObject> m_addIcon;
    bool m_canSelect = false;
    engine::Handle<engine::GameObject> m_moneyEffect;

private:
    void Look();
};

// A label of the picker; no behaviour.
class HarvestScrollText : public engine::Component {
    ENGINE_COMPONENT(HarvestScrollText, engine::Component)
};
