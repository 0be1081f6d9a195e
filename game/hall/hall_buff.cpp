// The first hall's buff gauge and fever. The countdown runs on engine time,
// so shops and interior mode (which pause the game's clock) do not hold it;
// only Stop_Buff does.
#include <algorithm>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"

namespace {
constexpr const char* kKey = "BuffGauge";
constexpr const char* kBuffItem = "item_buff";

float HeldBuffSeconds() {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(kBuffItem);
    const int held = item ? item->m_iItemCount : 0;
    return Area_Hall::kSecondsPerBuffItem * static_cast<float>(held);
}

// "<gauge>/<stamp>": the part before the first "/" and the part after it.
std::pair<std::string, std::string> SavedParts() {
    const std::string value = SaveManager::instance()->Get_GeneralInfo(kKey);
    const size_t slash = value.find('/');
    if (slash == std::string::npos) return {value, {}};
    return {value.substr(0, slash), value.substr(slash + 1)};
}
}  // namespace

void Area_Hall::Save_BuffGauge(int gauge, float seconds) {
    const std::string stamp = seconds > 0.0f ? TimeManager::instance()->Calculate_DestTime(seconds) : std::string();
    SaveManager::instance()->Save_GeneralInfo(kKey, std::to_string(gauge) + "/" + stamp);
}

int Area_Hall::Get_BuffGauge() {
    const std::string gauge = SavedParts().first;
    if (gauge.empty()) return 0;
    int points = 0;
    if (!engine::TryParseInt(gauge, points)) {
        engine::Debug::LogWarning("Area_Hall: \"BuffGauge\" gauge \"" + gauge +
                                  "\" is not a whole number; the gauge starts at 0");
        return 0;
    }
    // A full gauge is never saved (it turns into a fever at once), so more
    // than that is damage as much as a negative value is.
    if (points < 0 || points >= kMaxBuffGauge) {
        engine::Debug::LogWarning("Area_Hall: \"BuffGauge\" gauge " + gauge +
                                  " is out of range; the gauge starts at 0");
        return 0;
    }
    return points;
}

float Area_Hall::Get_BuffTime() {
    const auto [gauge, stamp] = SavedParts();
    if (stamp.empty()) return 0.0f;
    // A damaged gauge makes the whole value suspect: no fever either.
    int points = 0;
    if (!gauge.empty() && !engine::TryParseInt(gauge, points)) return 0.0f;
    // A stamp that does not parse reads as 0 seconds: no fever.
    return static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(stamp));
}

void Area_Hall::ReLoad_Buff() { Load_Buff(true); }

void Area_Hall::Load_Buff(bool lowerSpawnTimer) {
    m_fMaxTime = kReloadSeconds + HeldBuffSeconds();
    m_buffGauge = Get_BuffGauge();
    m_fBuffTime = Get_BuffTime();
    if (UI_Hall* ui = m_UI.get()) ui->Init(m_buffGauge);
    if (m_fBuffTime <= 0.0f) return;
    if (lowerSpawnTimer) m_fLastTime = std::min(m_fLastTime, m_fRespawnBuffTime);
    m_isBuffMode = true;
    // Armed here too: a fever bought after an earlier one ended must still run out.
    m_isFirst = true;
    if (UI_Hall* ui = m_UI.get()) ui->Start_Pever();
}

void Area_Hall::SetBUFF_MODE(bool on) {
    m_isBuffMode = on;
    m_fLastTime = 0.0f;
}

void Area_Hall::Increase_Buff(int points) {
    if (SlowMode() || m_isBuffMode) return;
    m_buffGauge += 10 * points;
    if (UI_Hall* ui = m_UI.get()) ui->Increase_BuffGauge(points);
    Save_BuffGauge(m_buffGauge, 0.0f);
    if (m_buffGauge >= m_MaxbuffGauge) Start_Fever();
}

void Area_Hall::Start_Fever() {
    SetBUFF_MODE(true);
    m_isFirst = true;
    // The field keeps the full gauge until the fever ends; the save holds 0.
    m_fBuffTime = kFeverSeconds + HeldBuffSeconds();
    m_fMaxTime = m_fBuffTime;
    Save_BuffGauge(0, m_fBuffTime);
    if (UI_Hall* ui = m_UI.get()) ui->Start_Pever();
    AreaManager* areas = AreaManager::instance();
    const Area* current = areas->CurrentArea();
    if (!current || current->m_eFlag != AreaManager::Area_Flag::Doll_Spnning)
        Provided<VisitServices>::Get().Offer_BuffTutorial();
}

void Area_Hall::Decrease_Buff(int points) {
    if (SlowMode() || m_isBuffMode) return;
    m_buffGauge = std::max(0, m_buffGauge - 10 * points);
    Save_BuffGauge(m_buffGauge, 0.0f);
    if (UI_Hall* ui = m_UI.get()) ui->Decrease_BuffGauge(points);
}

void Area_Hall::Step_Fever() {
    if (!m_isBuffMode || m_isStopBuff) return;
    if (m_fBuffTime > 0.0f) m_fBuffTime -= engine::Time::deltaTime();
    if (m_fBuffTime <= 0.0f) End_Pever();
}

void Area_Hall::End_Pever() {
    m_fBuffTime = 0.0f;
    m_isBuffMode = false;
    m_buffGauge = 0;
    Save_BuffGauge(0, 0.0f);
    if (UI_Hall* ui = m_UI.get()) ui->End_Pever();
    m_isFirst = false;
}

void Area_Hall::End_Pever_forSlowMode() {
    m_isBuffMode = false;
    if (UI_Hall* ui = m_UI.get()) ui->End_Pever();
    m_isFirst = false;
}
