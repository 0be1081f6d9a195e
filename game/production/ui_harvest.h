#pragma once
// The harvest screen: one shelf at a time (three plant shelves, then the
// drying rack) as seven slot overlays over the garden, the shelf tabs (with
// the offer of a shelf not owned), the step-by-step filling of a slot through
// the picker (pot, then soil, then seed; or leaves on a tray), and the two
// buffs' lamp, batteries and buttons.
//
// How it fails: a shelf item without a currency-shop price is not sold (a log
// line, nothing taken); too few dollars or hearts give their toast and open the
// currency shop. A seed refused for its pot, or a choice the slot will not take,
// goes back to the player with its price. A missing scene part is skipped.
#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/production/harvest_views.h"
#include "game/production/select_scroll_harvest.h"
#include "game/production/ui_harvest_garden.h"
#include "game/production/ui_harvest_slot.h"

class ButtonShelf;

// One shelf's view: seven overlays, index 0 to 6.
class UI_Harvest_Section : public engine::Component {
    ENGINE_COMPONENT(UI_Harvest_Section, engine::Component)
public:
    static constexpr int m_iSlotCount = 7;

    void Awake() override;
    virtual void Select_Start(int index);
    virtual void Select_End(int index);
    virtual void Set_Slot(const std::vector<Harvest_Slot*>& slots);
    virtual std::vector<UI_Harvest_Slot*> Get_SlotSection() const;

    std::array<engine::Handle<UI_Harvest_Slot>, m_iSlotCount> m_slotHarvestUI;
};

class UI_Harvest_Section_Plant : public UI_Harvest_Section {
    ENGINE_COMPONENT(UI_Harvest_Section_Plant, UI_Harvest_Section)
};

class UI_Harvest_Section_Dry : public UI_Harvest_Section {
    ENGINE_COMPONENT(UI_Harvest_Section_Dry, UI_Harvest_Section)
public:
    void Update() override {}
};

// A buff button: the owned count of its item and the buff's countdown.
class UI_HarvestBuffButton : public engine::Component {
    ENGINE_COMPONENT(UI_HarvestBuffButton, engine::Component)
public:
    static constexpr const char* kTimeItem = "item_timer1";
    static constexpr const char* kSupplyItem = "item_supplement1";
    // Timers handed out after a video; the time buff spends them first.
    static constexpr const char* kGiftTimeItem = "item_gifttimer";
    // The item a buff spends now: a gift timer while one is held.
    static std::string SpentItem(const std::string& itemName);
    // What the button counts: the time buff counts gift timers too.
    static int HeldCount(const std::string& itemName);

    void OnEnable() override;
    void Update() override;
    // Count and time again (also after every buff action).
    void Reset();
    // "{0:00} : {1:00} : {2:00}" with one second more than the whole seconds left.
    static std::string SetTimerText(float seconds);

    std::string m_itemName = kTimeItem;
    engine::Handle<engine::Text> m_itemCount;
    engine::Handle<engine::Text> m_timeText;
    float m_time = 0.0f;
};

class UI_Harvest : public HarvestScreenView {
    ENGINE_COMPONENT(UI_Harvest, HarvestScreenView)
public:
    static constexpr int m_iSectionCount = 2;
    static constexpr int kTabs = 4;
    static constexpr float kLowBattery = 0.005f;

    // ---- what the area asks
    void Initialize() override;
    void Set_Slot(int sectionIndex, const std::vector<Harvest_Slot*>& slots) override;
    bool Is_ShelfActive(int section) const override;
    void Set_LampState() override;
    void Set_AdventureNewIcon(bool shown) override;

    // ---- shelves
    void ShelfButtonReset();
    void Change_Section(garden::Section section);
    void Buy_Item();

    // ---- filling a slot
    void Select_Item(int index, engine::Vector3 pickerPoint, UI_Harvest_Slot* overlay);
    void Set_Select(engine::Vector3 pickerPoint);
    virtual void Select_End(int itemCode);
    void Select_Over() { m_iClickIndex = -1; }
    void Reset_Item(int index, engine::Vector3 pickerPoint, UI_Harvest_Slot* overlay);
    garden::Condition Get_Slot_Condition(int index) const { return garden::SlotCondition(index); }
    // The adventure button, shown exactly when adventures are open.
    void Show_AdventureButton();

    // ---- lamp and buffs
    void Set_Battery_timer(float seconds);
    void Set_Battery_suppl(float seconds);
    void OnClick_Lamp();
    void OnClick_RightBox();
    void OnClick_BuffButton();
    void OnClick_Supplement();
    void Buff() { UseBuff(true, true); }
    void BuffAd() { UseBuff(true, false); }
    void Supplement() { UseBuff(false, true); }
    void SupplementAd() { UseBuff(false, false); }
    void Buy_BuffItem() { BuyBuffItem(UI_HarvestBuffButton::kTimeItem); }
    void Buy_SuppItem() { BuyBuffItem(UI_HarvestBuffButton::kSupplyItem); }
    void Reset_Buttons();
    void OnClick_HowTo();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Handle<SelectScroll_Harvest> m_select;
    engine::Handle<engine::GameObject> m_adventureButton;
    engine::Handle<engine::GameObject> m_buffButtons;
    engine::Handle<engine::GameObject> m_lampEffect;
    engine::Handle<engine::GameObject> m_effect;
    engine::Handle<engine::Image> m_timerBattery;
    engine::Handle<engine::Image> m_supplBattery;
    std::vector<int> m_iItemList;
    std::vector<int> m_listPotItem, m_listDirtItem, m_listSeedItem, m_listDryItem;
    int m_iClickIndex = -1;
    engine::Handle<UI_Harvest_Slot> m_destSlot;
    std::array<engine::Handle<UI_Harvest_Section>, m_iSectionCount> m_sections;
    std::array<engine::Handle<ButtonShelf>, kTabs> m_btnShelfs;
    std::string m_itemName;

private:
    UI_Harvest_Section* CurrentView() const;
    ButtonShelf* Tab(int index) const;
    void BuildLists();
    void FindSections();
    void WireTabs();
    void SetBattery(engine::Image* battery, float seconds, float full);
    void UseBuff(bool timeBuff, bool useItem);
    void BuyBuffItem(const std::string& itemName);
    // Gives a refused choice back: the item, and its price when it had one.
    void GiveBack(int itemCode);
    engine::Routine ReopenAtFrameEnd();
    bool m_initialized = false;
    bool m_started = false;
};
