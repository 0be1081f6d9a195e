#pragma once
// The two bill buttons and the bill popup. The bill buttons already keep each
// seat's order and the saved tea order ("order_Tea<seat>"), and show their
// "Bill_tea" and "Bill_doll" children by the seat's customer; a saved order
// with fewer than four fields restores nothing. The popup is a stand-in.
#include <array>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

class UI_Hall;

// TODO(hall): the tea and doll bills, reject and sale come with the bill popup.
class Hall_BillPopupUI : public engine::Component {
    ENGINE_COMPONENT(Hall_BillPopupUI, engine::Component)
public:
    int Index() const { return m_index; }
    void OnClick_Empty();
    // Sale price of a doll in dollar hundredths; the customers pay it for a
    // doll handed over from the tray.
    static int Calculate_DollPrice(const SaveManager::SaveDollInfo& doll);
    int m_index = -1;
};

class Hall_BillButton : public engine::Component {
    ENGINE_COMPONENT(Hall_BillButton, engine::Component)
public:
    struct Info {
        std::string m_customerName;
        int m_itemCode = -1;
        std::string m_dollKey;
        std::string m_dollName;
        std::optional<SaveManager::SaveDollInfo> m_info;
        int m_menuDictNum = 0;
    };
    static std::string OrderKey(int seat) { return "order_Tea" + std::to_string(seat); }

    void Init_Tea(const std::string& customerName, int seat, int itemCode, int lineNumber);
    void Init_Doll(const std::string& customerName, int seat, const std::string& dollKey, const std::string& dollName);
    void Init(const std::string& customerName, int seat, int itemCode, int lineNumber, const std::string& dollKey,
              const std::string& dollName);
    bool Load_TeaBill(int seat);
    void Reset_Info(int seat);
    void Check_DollIsHere();
    int Get_OpenCount(int seat) const;
    void Increase_OpenCount(int seat);
    void Save_OrderTea(const std::string& customer, int teaCode, int lineNumber, int openCount);
    // The seat's order record; null before its first order.
    const Info* InfoOf(int seat) const;
    // The badges of the seat shown now (each frame for the seat UI_Hall assigns).
    void Refresh_State();

    engine::Handle<UI_Hall> m_UI;
    int m_index = 0;
    std::optional<std::array<Info, 4>> infos;

public:  // life cycle
    void OnEnable() override;

private:
    Info& Record(int seat);
    void Badge(const char* child, bool on);
    void ShowChild(const char* child, bool shown);
};
