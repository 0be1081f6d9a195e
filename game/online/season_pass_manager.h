#pragma once
// The season pass: the running season's code, the season points ("Starpowder")
// the stations award, the stages taken on the free and pay tracks (bit masks in
// the general info), the clearing of the last season's progress when a new one
// starts, and the end countdown. The code comes from the scene object, or for a
// run from the setting "season.code"; a bad setting is logged and the scene's
// code stays. Nothing here throws: a missing item, table or effect object makes
// its step do nothing, and a malformed saved mask counts every stage as taken.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/core/singleton.h"

// One row of the season's reward table (a SessonPassData row of "JsonSeasonPass.json")
// with its numbers checked.
struct SeasonPassLevel {
    std::string m_code;
    std::string m_level;
    int m_need = 0;
    std::string m_gain;
    int m_gainCount = 1;
    std::string m_speGain;
    int m_speGainCount = 1;
    std::string m_date;
};

// The rows of "JsonSeasonPass.json" whose Code contains the season code, in
// table order. A row whose Need is no whole number is left out (logged); a
// count cell that is empty or no whole number reads 1.
std::vector<SeasonPassLevel> LoadSeasonPassRows(const std::string& seasonCode);

class SeasonPassManager : public Singleton<SeasonPassManager> {
    ENGINE_COMPONENT(SeasonPassManager, engine::Component)
public:
    enum class TYPE { free = 0, pay = 1 };
    static constexpr const char* m_key = "SeasonPass";
    static constexpr const char* kSetting = "season.code";
    // The countdown's end, in game-day time.
    static constexpr const char* kEndMoment = "20211123235959";

    const std::string& CURRENT_CODE() const { return m_currentSeasonCode; }
    const std::string& NEXT_CODE() const { return m_nextSeasonCode; }
    // A run-time change of the running season ("" for none); the rows reload.
    void Set_CurrentCode(const std::string& code);
    // Whether a text may name a season: "SP_" and four digits.
    static bool IsSeasonCode(const std::string& code);

    // Points with the star flight to the main screen's special button.
    void Get_Star_forPopup(int count);
    void Get_Star_forPopup(int count, engine::Vector3 worldPos);
    // Points with the star and a "+count" label at a world position.
    void Get_Star_forToast(engine::Vector3 worldPos, int count);
    // Points without any effect: the caller shows its own label.
    void Get_Star(int count);

    // Shows the season-pass screen when no tutorial runs and a season is current.
    void Display_SeasonPass();

    bool CanReceive(int stage, TYPE track) const;
    void Save_Receive(int stage, TYPE track);
    static std::string TrackKey(TYPE track);  // "SeasonPass_free"

    void Reset_Data();
    void Reset_SaveData();
    void Check_ReallyCanTake();

    // Whether a code's season ("SP_2105") is the running one or earlier
    // ("SP_2104" while none runs); false when either has no number after "_".
    bool Is_PrevSeasonItem(const std::string& seasonCode) const;
    // Whether a season's items may still be sold: false once the game day
    // (yyyyMMdd) is past that season's last sale day; true for any other code.
    bool Can_Display(const std::string& seasonCode) const;
    static bool Can_Display(const std::string& seasonCode, int gameDay);

    // The server's event dates (yyMMdd). Nothing calls it in this edition.
    void Set_Date(const std::string& currentCode, const std::string& preCode, const std::string& startDate,
                  const std::string& endDate);

    // The current season's rows, loaded on first use.
    const std::vector<SeasonPassLevel>& Get_SeasonPassData();

    engine::Handle<engine::GameObject> m_starEffect;
    engine::Handle<engine::GameObject> m_starToastEffect;
    // The season pass screen's object (it carries a PopupSeasonPass).
    engine::Handle<engine::GameObject> m_seasonPass;
    // Set on the scene object; "" while no season runs.
    std::string m_currentSeasonCode;
    std::string m_nextSeasonCode;
    float m_time = 0.0f;
    float m_endTime = 0.0f;
    bool m_isFirst = true;

public:  // life cycle
    void Awake() override;
    void Update() override;

private:
    std::string StartKey() const { return m_currentSeasonCode + "Start"; }
    bool Award(int count);
    void AtSeasonEnd();
    void Fly(int count);
    engine::Routine Set_Skins();
    std::vector<SeasonPassLevel> m_rows;
    bool m_rowsLoaded = false;
};
