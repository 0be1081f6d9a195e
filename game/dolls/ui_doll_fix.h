#pragma once
// The doll repair page of the workshop: it mends a worn special doll of the
// shelves to hp 100, or sews a repair item into a new special doll on a free
// shelf key. Either costs special thread and special cotton by the doll's hp;
// what the player lacks of the chosen thread or cotton is paid in dollars.
// The doll list (SelectScroll_DollFix) and the thread panel call in here.
//
// How it fails: nothing is taken unless the repair happens. Without a chosen
// thread and cotton the repair button does nothing; too few dollars open the
// not-enough-dollars popup; no free shelf key for a repair item is a toast; a
// repair item whose name carries no set number, or whose set lacks a paper,
// is refused with a log line. The cost is kept in 64 bits and saturates, so
// no product of price and count wraps round to a small or negative cost.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/dolls/select_scroll_threat.h"
#include "game/items/save_manager.h"

class UI_DollFix : public engine::Component, public ThreatChooserPage {
    ENGINE_COMPONENT(UI_DollFix, engine::Component)
public:
    enum class DOLL_TYPE { BASIC = 0, SPECIAL = 1 };
    static constexpr int kMaxDurability = 100;

    struct Needs {
        int thread = 0;
        int cotton = 0;
    };
    // Special thread and cotton a doll of this hp needs; none outside 0 to 99.
    static std::optional<Needs> NeedsFor(int hp);
    // The price of `missing` more of an item at `unitPrice` hundredths each:
    // 0 for none missing, saturated at the largest 64-bit value.
    static int64_t PartCost(int64_t unitPrice, int64_t need, int64_t owned);
    // The five papers a repair item of set `n` sews, stored order (head, body,
    // ear, leg, tail): the set's own, but the shared ear of sets 14, 18 and 19
    // and the shared tail of set 17, so the result is that set's doll.
    static std::vector<std::string> RepairPapers(const std::string& n);
    // The same papers in the renderer's order: tail, leg, body, head, ear.
    static std::vector<std::string> RepairImages(const std::string& n);
    // The set number of a repair item's name ("Repair_18" -> "18"); "" for none.
    static std::string RepairSet(const std::string& variableName);

    // Shows the page empty: the HUD hidden, every text set, nothing chosen.
    // The workshop hub calls it when it shows the page.
    void Init();
    void Reset();

    // A shelf doll was chosen (the list passes SPECIAL, its key, its hp, 100).
    void Init_DollFixUI(DOLL_TYPE type, const std::string& key, const std::vector<std::string>& imageNames,
                        const std::vector<std::string>& colorCodes, int durability, int maxDurability);
    // A repair item was chosen (the list passes SPECIAL, the item, 0, 100).
    void Init_DollFixUI(DOLL_TYPE type, int itemCode, int durability, int maxDurability);
    // The thread panel's choice: a thread item becomes the thread, any other the cotton.
    void Set_ItemCodes(int itemCode);
    void Change_CostText() override;
    void OnClick_DollFix();
    // Bound to "GoToMake": asks the hub for its making page.
    void OnClick_GoToMake();
    // Shows the thread panel again (the doll list closed).
    void Show_ThreadPanel();

    bool IsHere() const { return m_isHere; }
    int Get_ThreadCount() const { return m_threadCount; }
    int Get_CottonCount() const { return m_cottonCount; }
    int64_t Cost() const { return m_cost; }

    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Slider> m_durabilityGauge;
    engine::Handle<engine::Text> m_durabilityText;
    engine::Handle<engine::GameObject> m_dollSelectScroll;
    engine::Handle<engine::GameObject> m_threadChoose;  // children "Slots" and "ThreadSelect"
    engine::Handle<engine::GameObject> m_doll;
    std::string m_code;   // the chosen shelf doll's key; "" for a repair item
    int m_itemCode = 0;   // the chosen repair item; 0 none
    bool m_isHere = false;
    engine::Handle<engine::Text> m_dollarText, m_threadCountText, m_cottonCountText, m_resetButtonText,
        m_detailContextText, m_categoryText, m_gotoCreateButtonText, m_fixButtonText, m_costText;
    int m_threadCount = 0;
    int m_cottonCount = 0;
    int m_threadCode = 0;
    int m_cottonCode = 0;
    int64_t m_cost = 0;  // hundredths of a dollar
    engine::Handle<engine::SkeletonGraphic> m_dollSpine;

public:  // the thread panel's chooser
    bool IsRepairPage() const override { return true; }
    bool CanChoose() const override { return m_isHere; }
    int NeedOf(int category) const override;
    // The "thread" and "cotton" slots both hand their item to Set_ItemCodes.
    void Take(const std::string& part, int itemCode) override;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetNeeds(DOLL_TYPE type, int durability);
    void ShowDurability(int durability, int maxDurability);
    void AfterChoice();
    void ShowDoll(bool shown);
    UI_Doll_ThreatChoose* Panel() const;
    void ShowCost(engine::Text* label) const;
    // The record a repair item sews, or nothing (logged) when it cannot be sewn.
    std::optional<SaveManager::SaveDollInfo> RepairedRecord(const std::string& key) const;
    bool RepairShelfDoll();
    bool RepairItem();
    void Pay();
    void AfterRepair();
    void OpenResult(const SaveManager::SaveDollInfo& doll);
};

// The page's add button: offers the worn special dolls and the owned repair items.
class UI_DollFix_ChooseDoll : public engine::Component {
    ENGINE_COMPONENT(UI_DollFix_ChooseDoll, engine::Component)
public:
    void OnClick_AddIcon();

    std::vector<std::string> m_currentCodeList;  // doll keys offered
    std::vector<int> m_currentItemList;          // repair item codes offered
};
