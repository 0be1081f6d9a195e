#pragma once
// The roasting station's area: the one batch that may run at a time (which
// leaf, how many, by hand or in the auto roaster, seconds left). The batch is
// kept in general "Roasting" as "<code>/<end stamp>/<True|False>/<count>",
// counted down on the engine's frame time (so it runs on while a shop screen
// pauses the game's time), and its end is announced once per batch on the
// main screen. Two frames after focus returns a shown screen reloads it.
//
// How it fails: a saved text with missing or garbled parts reads those parts
// at their defaults (no batch, no end = ready at once, by hand, 0 leaves);
// nothing in it throws. A batch whose leaf has lost its roasting row is
// cleared with a log line and its leaves are given back.
#include <optional>
#include <string>

#include "game/ui/main/area.h"
#include "engine/core/routine.h"

class RoastingScreenView;

class Area_Roasting : public Area {
    ENGINE_COMPONENT(Area_Roasting, Area)
public:
    static constexpr const char* kRoastingKey = "Roasting";

    // A leaf's "Roasting" row as a batch uses it. Nothing for a leaf without
    // a row; a row short of its times or reward reads 0 there (logged).
    struct BatchRow {
        float handSeconds = 0.0f;     // Time entry 0
        float drainPerSecond = 0.0f;  // Time entry 1
        int rewardCode = 0;           // the first reward code; 0 for none
    };
    static std::optional<BatchRow> Get_Row(int itemCode);

    void Initiate_Area(AreaManager::Area_Flag flag) override;
    void LoadData() override;
    // A batch starts: the four fields, saved with its end stamp (now + time).
    void Set_Data(float time, int itemCode, int itemCount, bool isAuto);
    void Save_RoastingData(int itemCode, const std::string& endTime, int itemCount, bool isAuto);
    // The reward was taken: no batch; the key stays, empty. Keeps m_isAuto.
    void Reset_Data();

    // The readers of the saved text.
    std::string Get_Time_FromData();
    int Get_ItemCode_FromData();
    bool Get_IsAuto_FromData();
    int Get_ItemCount_FromData();

    float TIME() const { return m_time; }
    void SetTIME(float value) { m_time = value; }
    int ITEM_CODE() const { return m_currentItemCode; }
    void SetITEM_CODE(int value) { m_currentItemCode = value; }
    int ITEM_COUNT() const { return m_count; }
    void SetITEM_COUNT(int value) { m_count = value; }
    bool IsAuto() const { return m_isAuto; }
    void SetIsAuto(bool value) { m_isAuto = value; }
    bool IsAD() const { return m_isAD; }
    void SetIsAD(bool value) { m_isAD = value; }

    // The countdown and the end notice, on a frame time.
    void Tick(float frameTime);

    float m_time = 0.0f;
    int m_currentItemCode = 0;
    int m_count = 0;
    bool m_isAuto = false;
    bool m_isAD = false;
    engine::Handle<RoastingScreenView> m_ui;
    bool m_isFirst = false;

public:  // life cycle
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    // End stamp of the batch whose end was announced.
    std::string m_noticedEnd;

    void Find_Screen();
    bool Screen_Shown() const;
    // Clears a batch whose leaf has no roasting row, giving its leaves back.
    bool Drop_Unknown_Batch();
    void Notice_End();
    engine::Routine Reload_AfterFocus();
};
