#pragma once
// The spinning wheel's area: the one spin that may be on the wheel (which
// wool, which thread, by hand or by a seated spinning doll, seconds left of
// an automatic spin). The spin is kept in general "Spinn" as
// "<end stamp>/<wool>,<thread>/<True|False>", counted down on the engine's
// frame time in every area (a shop screen pausing the game's time does not
// hold it), and the end of an automatic spin is handled once: the shown
// screen ends it and a bubble tinted with the thread tells the main screen.
// Two frames after focus returns a shown screen is reloaded from the key.
// The tray is hidden while the area is selected.
//
// How it fails: a missing, empty or one-field "Spinn" reads as nothing on
// the wheel (-1, -1, by hand, 0 s); a wool or thread field that is no
// integer reads -1 with a log line; an end stamp that does not parse gives
// 0 s left, so the spin counts as just ended. Nothing in it throws.
#include <string>

#include "engine/core/routine.h"
#include "engine/world/world_physics.h"
#include "game/ui/main/area.h"

// What the area asks of the spinning screen. The screen (UI_Spinning) derives
// from it; the area finds it on its UI root, so the saved spin builds and
// tests without the screen. Every call defaults to doing nothing.
class SpinningScreenView : public engine::Component {
    ENGINE_COMPONENT(SpinningScreenView, engine::Component)
public:
    // The countdown label (SpinningTimer::SetTimerText).
    virtual void SetTimerText(float time) {}
    // An automatic spin ended while the screen is shown.
    virtual void End() {}
    // Redraws the screen from the area's spin after a focus reload.
    virtual void Init(float time, int oolCode, int threadCode, bool isAuto) {}
};

class Area_Spinning : public Area {
    ENGINE_COMPONENT(Area_Spinning, Area)
public:
    static constexpr const char* kSpinnKey = "Spinn";

    void Initiate_Area(AreaManager::Area_Flag flag) override;
    void LoadData() override;
    void Select_Area() override;
    void UnSelect_Area() override;

    // A spin is set up or changes mode: the four fields, saved with the end
    // stamp of `time` seconds from now (no end when time <= 0).
    void Save_SpinnData(float time, int oolCode, int threadCode, bool isAuto);
    // The spun thread was taken: nothing on the wheel, the key empty.
    void Reset_Data();

    // The readers of "Spinn"; each reads the key afresh.
    float Get_Time_FromData();
    int Get_OolCode_FromData();
    int Get_ThreadCode_FromData();
    bool Get_IsAuto_FromData();

    float TIME() const { return m_time; }
    void SetTIME(float value) { m_time = value; }
    int Ool_CODE() const { return m_oolCode; }
    void SetOol_CODE(int value) { m_oolCode = value; }
    int THREAD_CODE() const { return m_threadCode; }
    void SetTHREAD_CODE(int value) { m_threadCode = value; }
    bool IsAuto() const { return m_isAuto; }
    void SetIsAuto(bool value) { m_isAuto = value; }

    // The countdown and the end of an automatic spin, on a frame time.
    void Tick(float frameTime);

    // The wheel's collider, off while "simplepopup1" asks whether to stop the
    // spinning doll, comes back on: 5 s after the popup opened at the latest,
    // or 0.5 s after "go on". Engine time, so the game's pause does not hold it.
    static constexpr float kColliderLatestSeconds = 5.0f;
    static constexpr float kColliderGoOnSeconds = 0.5f;
    void Start_Use_Collider2(engine::Handle<engine::Collider2D> collider);
    void Start_Use_Collider(engine::Handle<engine::Collider2D> collider);

    float m_time = 0.0f;
    int m_oolCode = -1;
    int m_threadCode = -1;
    bool m_isAuto = false;
    engine::Handle<SpinningScreenView> m_ui;
    bool m_isFirst = true;

public:  // life cycle
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    // The saved text of the spin whose end was handled, so a focus reload of
    // the same spin does not handle it again.
    std::string m_handledSpin;

    void Find_Screen();
    bool Screen_Shown() const;
    void Notice_End();
    engine::Routine Load_afterTwo();
    static engine::Routine Use_Collider_After(engine::Handle<engine::Collider2D> collider, float seconds);
};
