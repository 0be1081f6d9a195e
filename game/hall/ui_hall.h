#pragma once
// The hall screen over both halls: the left and right bill buttons, the
// speech balloons, the bill popup and the mail button (the buff gauge and
// fever look come with the gauge). Each frame it shows the bill buttons of
// the hall in view for seats still waiting on an ordinary customer. Its
// creation step runs from the screen hub and again when first shown; it
// only looks things up, so a second run changes nothing. A customer key that
// no customer table holds reads as no lines: the bill gets line 0.
#include <string>

#include "engine/core/engine.h"
#include "game/ui/area_manager.h"

class Area_Hall;
class Hall_Bill;
class Hall_BillButton;
class Hall_BillPopupUI;

class UI_Hall : public engine::Component {
    ENGINE_COMPONENT(UI_Hall, engine::Component)
public:
    // Chance out of 100 that a tea bill shows no own line of the customer.
    static constexpr int kNoLinePercent = 10;

    Hall_BillPopupUI* Bill_Popup() const;
    // The first hall, looked up once and kept.
    Area_Hall* HALL();
    AreaManager::Area_Flag AREA_FLAG() const { return _flag; }

    engine::Vector3 Get_Bill_Location(int seat) const;
    void Refresh_ChatState();
    void Init_Quest(const std::string& questCode, int seat, engine::Vector3 position, int itemCode);
    // The seat's order on its bill button; the name is not used, the seat's own kind is.
    void Init_Bill(const std::string& customerName, int seat, int drinkCode, const std::string& dollKey,
                   const std::string& dollName);
    void Init_Bill(const std::string& customer, const std::string& code, int seat, bool isSaving);
    void Init_Bill(const std::string& customer, int code, int seat, bool isSaving);
    void Init_Bill(const std::string& text, int seat, bool isSaving, engine::Vector3 position);
    bool Load_TeaBill(int seat, int drinkCode);
    void Increase_OpenCount(int seat);
    void Reset_DollInfo(int seat);
    void Check_DollBillState();
    void OnClick_Mail();
    void Update_BillButtonState();
    // Number of the customer's own lines for a drink: 0 when no table holds the key.
    static int LineCount(const std::string& customerName, int drinkCode);
    // A line of a tea bill: 0 in one of ten, else 1 ... n (0 when n is 0).
    static int Draw_LineNumber(int lineCount);

    // TODO(hall): the buff gauge's look and the fever effect come with the gauge.
    void Increase_BuffGauge() { engine::Debug::Log("UI_Hall: Increase_BuffGauge"); }
    void Decrease_BuffGauge() { engine::Debug::Log("UI_Hall: Decrease_BuffGauge"); }
    void Start_Pever() { engine::Debug::Log("UI_Hall: Start_Pever"); }
    void End_Pever() { engine::Debug::Log("UI_Hall: End_Pever"); }

    engine::Handle<Hall_Bill> m_bill;
    engine::Handle<Hall_BillPopupUI> m_billPopup;
    engine::Handle<Area_Hall> m_Hall;
    engine::Handle<engine::GameObject> m_leftBillButton;
    engine::Handle<engine::GameObject> m_rightBillButton;
    bool m_isStart = false;
    AreaManager::Area_Flag _flag = AreaManager::Area_Flag::Hall_First;
    bool m_isPever = false;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Hall_BillButton* Button(int seat) const;
    void Update_Side(const engine::Handle<engine::GameObject>& button, int seat);
};
