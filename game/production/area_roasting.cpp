/*
 * Carries one roasting batch from its saved text to the notice of its end. LoadData turns the text
 * into the live fields, Tick counts m_time down on each frame, and Notice_End reports the end on
 * the main screen. Set_Data and Reset_Data change the fields and the saved text together, while
 * the countdown changes m_time alone, because the saved end stamp is enough to work the remaining
 * time out again. A missing or hidden screen stops the drawing, not the countdown.
 */
#include "game/production/area_roasting.h"

#include <algorithm>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/roasting_views.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(RoastingScreenView) {}

ENGINE_REGISTER(Area_Roasting) {
    t.Field("m_time", &Area_Roasting::m_time);
    t.Field("m_currentItemCode", &Area_Roasting::m_currentItemCode);
    t.Field("m_count", &Area_Roasting::m_count);
    t.Field("m_isAuto", &Area_Roasting::m_isAuto);
    t.Field("m_isAD", &Area_Roasting::m_isAD);
    t.Field("m_ui", &Area_Roasting::m_ui);
    t.Field("m_isFirst", &Area_Roasting::m_isFirst);
}

namespace {

// Bounds a count read from the save, both for a batch that goes on and for the leaves given back
// from a dropped one. Set_Data stores its count without applying it.
constexpr int kMaxLeaves = 5;

// The saved batch split at "/"; a missing key reads as no parts.
std::vector<std::string> SavedParts() {
    const std::string text = SaveManager::instance()->Get_GeneralInfo(Area_Roasting::kRoastingKey);
    if (text.empty()) return {};
    return engine::Split(text, '/');
}

const DataBaseManager::PostProcessInfo* RoastingRow(int itemCode) {
    return DataBaseManager::instance()->m_postProcessRoastingDict.Find(std::to_string(itemCode));
}

}  // namespace

std::optional<Area_Roasting::BatchRow> Area_Roasting::Get_Row(int itemCode) {
    const DataBaseManager::PostProcessInfo* row = RoastingRow(itemCode);
    if (!row) return std::nullopt;
    BatchRow batch;
    if (row->m_Time.size() >= 1) batch.handSeconds = static_cast<float>(row->m_Time[0]);
    if (row->m_Time.size() >= 2) batch.drainPerSecond = static_cast<float>(row->m_Time[1]);
    if (!row->m_iRewardCode.empty()) batch.rewardCode = row->m_iRewardCode.front();
    // A row with times {30} and reward {7} gives handSeconds 30, drainPerSecond 0 and rewardCode
    // 7, and is logged.
    if (row->m_Time.size() < 2 || row->m_iRewardCode.empty())
        engine::Debug::LogWarning("Area_Roasting: the roasting row of " + std::to_string(itemCode) +
                                  " lacks its times or reward; they read 0");
    return batch;
}

void Area_Roasting::Initiate_Area(AreaManager::Area_Flag flag) {
    Area::Initiate_Area(flag);
    Find_Screen();
    LoadData();
}

// Handles already found are kept, so this can be called before each use. The area's object comes
// first because the view is searched for inside it.
void Area_Roasting::Find_Screen() {
    if (!m_area_UI)
        if (engine::Component* panel = UIManager::instance()->UI_ROASTING()) m_area_UI = panel->gameObject();
    if (!m_ui)
        if (engine::GameObject* screen = m_area_UI.get())
            m_ui = screen->GetComponentInChildren<RoastingScreenView>(true);
}

// True also means m_ui is set, so callers use it without a check of their own.
bool Area_Roasting::Screen_Shown() const {
    const engine::GameObject* screen = m_area_UI.get();
    return screen && screen->activeInHierarchy() && m_ui;
}

// ---- the saved text --------------------------------------------------------------

std::string Area_Roasting::Get_Time_FromData() {
    const std::vector<std::string> parts = SavedParts();
    // Code and stamp count only as a pair: with fewer than two parts both readers answer their
    // defaults, so a lone "12" is no batch.
    return parts.size() >= 2 ? parts[1] : std::string();
}

int Area_Roasting::Get_ItemCode_FromData() {
    const std::vector<std::string> parts = SavedParts();
    return parts.size() >= 2 ? engine::ParseIntOr(parts[0], 0) : 0;
}

bool Area_Roasting::Get_IsAuto_FromData() {
    const std::vector<std::string> parts = SavedParts();
    // The match is exact and has to agree with what Save_RoastingData writes for a bool; any other
    // text, "true" included, reads as by hand.
    return parts.size() >= 3 && parts[2] == "True";
}

int Area_Roasting::Get_ItemCount_FromData() {
    const std::vector<std::string> parts = SavedParts();
    return parts.size() >= 4 ? engine::ParseIntOr(parts[3], 0) : 0;
}

// The order of the parts is the one the readers index: code 0, stamp 1, auto 2, count 3. Changing
// it here means changing all four readers and makes batches already saved read wrongly.
void Area_Roasting::Save_RoastingData(int itemCode, const std::string& endTime, int itemCount, bool isAuto) {
    SaveManager::instance()->Save_GeneralInfo(kRoastingKey, std::to_string(itemCode) + "/" + endTime + "/" +
                                                                engine::ToText(isAuto) + "/" +
                                                                std::to_string(itemCount));
}

// ---- the batch -------------------------------------------------------------------

void Area_Roasting::LoadData() {
    const std::string end = Get_Time_FromData();
    // Negative when the batch ended while the game was away; Tick then goes straight to the end
    // notice.
    m_time = end.empty() ? 0.0f : static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(end));
    m_currentItemCode = Get_ItemCode_FromData();
    m_isAuto = Get_IsAuto_FromData();
    m_count = Get_ItemCount_FromData();
    // A ready batch announced already (a focus reload) is not announced again.
    m_isFirst = !(m_currentItemCode > 0 && !end.empty() && end == m_noticedEnd);
    if (m_currentItemCode <= 0) {
        m_currentItemCode = 0;
        m_count = 0;
        return;
    }
    // Has to come before the count is corrected: a dropped batch has count 0, which the clamp
    // below would turn into 1.
    if (Drop_Unknown_Batch()) return;
    if (m_count < 1 || m_count > kMaxLeaves) {
        engine::Debug::LogWarning("Area_Roasting: saved batch count " + std::to_string(m_count) + " read as " +
                                  std::to_string(std::clamp(m_count, 1, kMaxLeaves)));
        // Only the field is corrected, the saved text keeps its count: 0 is used as 1, and 9 as 5.
        m_count = std::clamp(m_count, 1, kMaxLeaves);
    }
}

bool Area_Roasting::Drop_Unknown_Batch() {
    if (RoastingRow(m_currentItemCode)) return false;
    const int leaves = std::clamp(m_count, 1, kMaxLeaves);
    engine::Debug::LogWarning("Area_Roasting: leaf " + std::to_string(m_currentItemCode) +
                              " has no roasting row; the batch is cleared and " + std::to_string(leaves) +
                              " leaves given back");
    if (ItemManager::instance()->Get_ItemInfo(m_currentItemCode))
        ItemManager::instance()->Add_Item(m_currentItemCode, static_cast<uint32_t>(leaves));
    // Comes after the leaves are given back, because it clears m_currentItemCode, which the lines
    // above still need.
    Reset_Data();
    return true;
}

// Does not set m_isFirst. After an announced batch, Reset_Data has to run before the next one
// starts, or the new batch's end is not announced.
void Area_Roasting::Set_Data(float time, int itemCode, int itemCount, bool isAuto) {
    m_time = time;
    m_currentItemCode = itemCode;
    m_count = itemCount;
    m_isAuto = isAuto;
    Save_RoastingData(itemCode, TimeManager::instance()->Calculate_DestTime(time), itemCount, isAuto);
}

void Area_Roasting::Reset_Data() {
    m_currentItemCode = 0;
    m_count = 0;
    m_time = 0.0f;
    // Both lines rearm the notice for the next batch.
    m_isFirst = true;
    m_noticedEnd.clear();
    SaveManager::instance()->Save_GeneralInfo(kRoastingKey, "");
}

// ---- the countdown -----------------------------------------------------------------

void Area_Roasting::Update() { Tick(engine::Time::unscaledDeltaTime()); }

void Area_Roasting::Tick(float frameTime) {
    // The end is handled on the frame after the time drops below 0: with 0.01 left, a frame of
    // 0.02 leaves -0.01 and returns, and the next call reaches the notice.
    if (m_time >= 0.0f) {
        if (Screen_Shown()) m_ui->SetTimerText(m_time - 1.0f);
        m_time -= frameTime;
        return;
    }
    // m_isFirst holds the notice to one per batch, as m_time stays negative from here until the
    // batch is replaced or cleared.
    if (m_currentItemCode <= 0 || !m_isFirst) return;
    if (Screen_Shown()) {
        m_ui->SetTimerText(m_time - 1.0f);
        m_ui->EndGame();
    }
    Notice_End();
    m_isFirst = false;
}

void Area_Roasting::Notice_End() {
    // Kept before the early return, so a batch without a reward also counts as announced when
    // LoadData compares the stamps.
    m_noticedEnd = Get_Time_FromData();
    const std::optional<BatchRow> row = Get_Row(m_currentItemCode);
    if (!row || row->rewardCode == 0) return;
    ItemManager::ItemInfoPtr reward = ItemManager::instance()->Get_ItemInfo(row->rewardCode);
    const std::string icon = (reward ? reward->m_strSpineName : std::string()) + "_icon";
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Init_EventWidget(icon, AreaManager::Area_Flag::Tea_Roasting, false, "");
}

// ---- focus -----------------------------------------------------------------------

void Area_Roasting::OnApplicationFocus(bool focused) {
    if (focused) StartRoutine("Reload_AfterFocus", Reload_AfterFocus());
}

engine::Routine Area_Roasting::Reload_AfterFocus() {
    co_await engine::WaitFrames(2);
    Find_Screen();
    // Checked after the wait, since the screen may close during those two frames.
    if (!Screen_Shown()) co_return;
    // Works m_time out from the end stamp again, so time spent without focus counts towards the
    // batch.
    LoadData();
    m_ui->Init(m_time, m_currentItemCode, m_count, m_isAuto);
}
