#pragma once
// The café hall's area, for both halls: the four seats (0 and 1 in the first
// hall, 2 and 3 in the second), the arrival timer that fills a free seat, the
// fever countdown, the questions other stations ask about seated customers,
// and interior mode. The arrival timer runs on engine time times the sign
// board's factor, which is 0 until the board starts, so no customer comes
// before it; while no seat is free the timer stays below 0 and the next seat
// that empties is filled the frame after. A seat the scene leaves unset is
// skipped; a kind draw never repeats (one draw among the kinds not seated).
#include <string>
#include <vector>

#include "game/hall/hall_customer.h"
#include "game/ui/main/area.h"

class UI_Hall;

class Area_Hall : public Area {
    ENGINE_COMPONENT(Area_Hall, Area)
public:
    // Customer kinds by name; a kind's data key is "customer" followed by kind + 1.
    enum class Kind {
        customer1 = 0, customer2, customer3, customer4, customer5, customer6, customer7, customer8, customer9,
        customer10, customer11, customer12, QuestMan, END
    };
    static constexpr int m_iMaxCustomerCount = 4;
    static constexpr float m_fFirstCustomer = 10.0f;
    static constexpr float m_fRespawnTime = 30.0f;
    static constexpr float m_fRespawnTimeNonHarvest = 25.0f;
    static constexpr float m_fRespawnBuffTime = 5.0f;
    // Draws of Get_RandomMenu before "Water_1" is given instead.
    static constexpr int kMenuDraws = 51;

    bool HALL_SECOND_USE() const { return m_isHall_Second_Use; }
    void SetHALL_SECOND_USE(bool owned);
    bool HALL_OPEN() const { return m_isHallOpen; }
    void Set_Hall_Open(bool open) { m_isHallOpen = open; }
    void Set_HallTime(float factor) { m_initTime_signBoard = factor; }

    void Select_Area() override;
    // A kind no busy seat in use holds, drawn once; the quest man is kind 12.
    int Get_Custmer() const;
    void Customer_Check();
    void Init_Quest(const std::string& questCode, const std::string& type);
    void GetOut_QuestCustomer();
    bool Is_CustomerHere(const std::string& name) const;
    // 0 ... 12 for "customer1" ... "questman" in any case; -1 otherwise.
    static int Get_CustomerNum(const std::string& name);
    int Get_RendomMenu() const;
    std::vector<int> Get_OrderMenu() const;
    int Get_RandomMenu(const std::string& customerKey) const;
    void AllCustomer_ChangeSkin();
    void Refresh_DollCode(const std::string& dollKey);
    void Set_InteriorMode(bool open);
    void Change_HallCustomerState(int seat, Hall_Customer::State state);
    // The seat of that index when the scene sets it; null otherwise.
    Hall_Customer* Customer(int seat) const;
    UI_Hall* UI() const;

    // ---- buff gauge and fever (hall_buff.cpp) --------------------------------
    // Points of 10 on a gauge of 100; a full gauge starts a fever. Both are
    // frozen in slow mode and during a fever. "BuffGauge" holds
    // "<gauge>/<end stamp>"; a damaged value reads as gauge 0 and no fever.
    static constexpr int kMaxBuffGauge = 100;
    static constexpr float kFeverSeconds = 30.0f;
    static constexpr float kReloadSeconds = 20.0f;
    static constexpr float kSecondsPerBuffItem = 0.5f;
    void Stop_Buff() { m_isStopBuff = true; }
    void Restart_Buff() { m_isStopBuff = false; }
    // The shop calls it after writing "BuffGauge".
    void ReLoad_Buff();
    static void Save_BuffGauge(int gauge, float seconds);
    static int Get_BuffGauge();
    // Seconds left of the saved fever, negative once past; 0 without one.
    static float Get_BuffTime();
    void Increase_Buff(int points);
    void Decrease_Buff(int points);
    void End_Pever();
    void End_Pever_forSlowMode();
    int BuffGauge() const { return m_buffGauge; }
    bool BUFF_MODE() const { return m_isBuffMode; }
    void SetBUFF_MODE(bool on);
    float BUFF_TIME() const { return m_fBuffTime; }
    float MAX_TIME() const { return m_fMaxTime; }

    engine::Handle<Area> m_areaHall2;
    bool m_isHall_Second_Use = false;
    std::vector<engine::Handle<Hall_Customer>> m_customers = std::vector<engine::Handle<Hall_Customer>>(4);
    int m_iUseCustomer = 2;
    float m_initTime_signBoard = 0.0f;
    float m_fLastTime = m_fFirstCustomer;
    float m_fBuffTime = 0.0f;
    float m_fMaxTime = 0.0f;
    engine::Handle<Area> m_areaKitchen;
    engine::Handle<UI_Hall> m_UI;
    bool m_isHallOpen = true;
    bool m_isStopBuff = false;
    engine::Handle<engine::GameObject> leftDirty;
    engine::Handle<engine::GameObject> rightDirty;
    int m_buffGauge = 0;
    int m_MaxbuffGauge = kMaxBuffGauge;
    bool m_isBuffMode = false;
    bool m_isFirst = true;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<int> FreeSeats() const;
    bool SeatTaken(int seat) const;
    void Step_Fever();
    void Load_Buff(bool lowerSpawnTimer);
    void Start_Fever();
    bool SlowMode() const { return m_initTime_signBoard > 0.0f && m_initTime_signBoard < 1.0f; }
    void Offer_Quests();
    void Show_Seats(bool shown);
};
