#pragma once
// The hall screen over both halls: the left and right bill buttons, the
// speech balloons, the bill popup, the mail button, and the buff gauge with
// the fever look (a scene without the gauge's objects shows no gauge). Each frame it shows the bill buttons of
// the hall in view for seats still waiting on an ordinary customer. Its
// creation step runs from the screen hub and again when first shown; it
// only looks things up, so a second run changes nothing. A customer key that
// no customer table holds reads as no lines: the bill gets line 0.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/ui/main/area_manager.h"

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

    // ---- buff gauge: the slider approaches its target each frame; in a
    // fever it shows the time left against the hall's display length.
    void Increase_BuffGauge(int points);
    void Decrease_BuffGauge(int points);
    void Start_Pever();
    void End_Pever();
    void Init(int points);

    engine::Handle<Hall_Bill> m_bill;
    engine::Handle<Hall_BillPopupUI> m_billPopup;
    engine::Handle<Area_Hall> m_Hall;
    engine::Handle<engine::GameObject> m_leftBillButton;
    engine::Handle<engine::GameObject> m_rightBillButton;
    bool m_isStart = false;
    AreaManager::Area_Flag _flag = AreaManager::Area_Flag::Hall_First;
    bool m_isPever = false;
    engine::Handle<engine::Slider> m_buffGaugeSlider;
    engine::Handle<engine::GameObject> m_hallPiverEffect;
    engine::Handle<engine::GameObject> m_peverCircle;
    engine::Handle<engine::GameObject> m_texture;
    engine::Handle<engine::Image> m_peverIcon;
    int m_buffGauge = 0;
    int m_buffTime = 0;
    std::vector<int> particleMax;
    float m_amount = 0.0f;
    float m_speed = 1.0f;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Hall_BillButton* Button(int seat) const;
    void Update_Side(const engine::Handle<engine::GameObject>& button, int seat);
    void Show_Gauge();
    void Step_Gauge();
    void Tint_Gauge(bool fever);
    void Keep_ParticleMax();
};
