#include "game/online/season_pass_manager.h"

#include <optional>
#include <utility>

#include "engine/core/engine.h"
#include "engine/text/text.h"
#include "engine/world/world_camera.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/tables/table_fill.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/online/popup_season_pass.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_more.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/getting_effect.h"

ENGINE_REGISTER(SeasonPassManager) {
    t.Field("m_starEffect", &SeasonPassManager::m_starEffect);
    t.Field("m_starToastEffect", &SeasonPassManager::m_starToastEffect);
    t.Field("m_seasonPass", &SeasonPassManager::m_seasonPass);
    t.Field("m_currentSeasonCode", &SeasonPassManager::m_currentSeasonCode);
    t.Field("m_nextSeasonCode", &SeasonPassManager::m_nextSeasonCode);
}

namespace {

constexpr const char* kTable = "JsonSeasonPass.json";
constexpr const char* kSeasonBeforeAny = "SP_2104";
constexpr const char* kPoints = "Starpowder";
// Cleared with the points when a season starts or none runs.
constexpr const char* kPasses[] = {"SeasonPass", "SeasonPass_2105"};

[[maybe_unused]] const bool s_declared = [] {
    engine::Config::Define(SeasonPassManager::kSetting, "",
                           "the running season for this run: SP_ and four digits, or none; empty keeps the scene's");
    return true;
}();

// The number after the first "_" of a season code.
std::optional<int> SeasonNumber(const std::string& code) {
    const size_t cut = code.find('_');
    int number = 0;
    if (cut == std::string::npos || !engine::TryParseInt(code.substr(cut + 1), number)) return std::nullopt;
    return number;
}

// A count cell: empty or malformed reads 1 (a malformed one is logged).
int CountCell(const engine::Json& cells, const char* column, const std::string& code) {
    const std::string text = TextOf(ReadCell(cells, column, kTable));
    int count = 1;
    if (text.empty()) return 1;
    if (!engine::TryParseInt(text, count)) {
        LogTableError(kTable, code + ": " + column + " \"" + text + "\" is no whole number; it reads 1");
        return 1;
    }
    return count;
}

SaveManager* Saves() { return SaveManager::instance(); }

void RemoveAll(const char* name) {
    ItemManager* items = ItemManager::instance();
    if (ItemManager::ItemInfoPtr info = items->Get_ItemInfo(name)) items->Remove_Item(info->m_iItemCode);
}

// A reward the stale-mark test weighs: an existing item that is no currency
// and no tea material.
ItemManager::ItemInfoPtr CountingReward(const std::string& cell) {
    if (cell.empty() || cell == "Dollar" || cell == "Heart") return nullptr;
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(cell);
    if (!info || info->m_strCategory == ItemManager::CategoryName(ItemManager::CATEGORY::tea_mat)) return nullptr;
    return info;
}

std::string GameNowStamp() { return TimeManager::instance()->Get_GameDay_By_String(); }

}  // namespace

std::vector<SeasonPassLevel> LoadSeasonPassRows(const std::string& seasonCode) {
    std::vector<SeasonPassLevel> rows;
    if (seasonCode.empty()) return rows;
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(kTable, true);
    if (!doc) return rows;  // the season then has no rows
    ForEachTableRow(*doc, VisitOrder::InOrder, kTable, [&](const TableRowRef& ref) {
        SeasonPassLevel row;
        row.m_code = TextOf(ReadCell(ref.cells, "Code", kTable));
        if (row.m_code.find(seasonCode) == std::string::npos) return;
        const std::string need = TextOf(ReadCell(ref.cells, "Need", kTable));
        if (!engine::TryParseInt(need, row.m_need)) {
            LogTableError(kTable, row.m_code + ": Need \"" + need + "\" is no whole number; the row is left out");
            return;
        }
        row.m_level = TextOf(ReadCell(ref.cells, "Level", kTable));
        row.m_gain = TextOf(ReadCell(ref.cells, "Gain", kTable));
        row.m_gainCount = CountCell(ref.cells, "GainCount", row.m_code);
        row.m_speGain = TextOf(ReadCell(ref.cells, "SpeGain", kTable));
        row.m_speGainCount = CountCell(ref.cells, "SpeGainCount", row.m_code);
        row.m_date = TextOf(ReadCell(ref.cells, "Date", kTable));
        rows.push_back(std::move(row));
    });
    return rows;
}

bool SeasonPassManager::IsSeasonCode(const std::string& code) {
    if (code.size() != 7 || code.rfind("SP_", 0) != 0) return false;
    for (size_t i = 3; i < code.size(); ++i)
        if (code[i] < '0' || code[i] > '9') return false;
    return true;
}

void SeasonPassManager::Set_CurrentCode(const std::string& code) {
    m_currentSeasonCode = code;
    m_rows.clear();
    m_rowsLoaded = false;
}

const std::vector<SeasonPassLevel>& SeasonPassManager::Get_SeasonPassData() {
    if (!m_rowsLoaded) {
        m_rows = LoadSeasonPassRows(m_currentSeasonCode);
        m_rowsLoaded = true;
    }
    return m_rows;
}

// ---- creation and the end countdown -------------------------------------------------------

void SeasonPassManager::Awake() {
    const std::string setting = engine::Config::Get(kSetting);
    if (setting == "none")
        Set_CurrentCode("");
    else if (IsSeasonCode(setting))
        Set_CurrentCode(setting);
    else if (!setting.empty())
        engine::Debug::LogWarning(std::string("SeasonPassManager: ") + kSetting + " \"" + setting +
                                  "\" is no season code; the scene's \"" + m_currentSeasonCode + "\" stays");
    m_isFirst = true;
    m_time = static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(GameNowStamp(), kEndMoment));
    // The server's event dates would arrive through Set_Date; this edition's
    // server facade never asks for them.
    if (m_time <= 0.0f) Reset_Data();
    Check_ReallyCanTake();
    engine::Debug::Log("SeasonPassManager: CurrentSeason \"" + Saves()->Get_GeneralInfo("CurrentSeason") + "\"");
}

void SeasonPassManager::Update() {
    if (m_time > 0.0f) m_time -= engine::Time::unscaledDeltaTime();
    if (m_time <= 0.0f && m_isFirst) AtSeasonEnd();
}

void SeasonPassManager::AtSeasonEnd() {
    Reset_Data();
    if (engine::GameObject* screen = m_seasonPass.get()) screen->SetActive(false);
    UI_Main* main = UIManager::instance()->UI_MAIN();
    engine::GameObject* special = main ? main->m_btnSpecial.get() : nullptr;
    if (auto* entry = special ? special->GetComponentInChildren<UI_Main_MoreButton>(true) : nullptr)
        entry->Init_Button();
}

void SeasonPassManager::Reset_Data() {
    m_isFirst = false;
    m_rows.clear();
    m_rowsLoaded = false;
    // The screen reloads the rows for the current code and its date text.
    if (engine::GameObject* screen = m_seasonPass.get())
        if (auto* popup = screen->GetComponent<PopupSeasonPass>()) popup->Reset_Data();
    Reset_SaveData();
}

void SeasonPassManager::Reset_SaveData() {
    SaveManager* saves = Saves();
    auto clear = [&] {
        saves->Save_GeneralInfo(TrackKey(TYPE::free), "");
        saves->Save_GeneralInfo(TrackKey(TYPE::pay), "");
        RemoveAll(kPoints);
        for (const char* pass : kPasses) RemoveAll(pass);
    };
    if (saves->Get_GeneralInfo(StartKey()).empty()) {
        clear();
        saves->Save_GeneralInfo(StartKey(), "True");
        saves->Save_GeneralInfo("CurrentSeason", m_currentSeasonCode);
    }
    if (m_currentSeasonCode.empty()) clear();
}

void SeasonPassManager::Check_ReallyCanTake() {
    const std::vector<SeasonPassLevel>& rows = Get_SeasonPassData();
    if (m_currentSeasonCode.empty()) return;
    SaveManager* saves = Saves();
    if (saves->Get_GeneralInfo("CurrentSeason") != m_currentSeasonCode) {
        Reset_SaveData();
        return;
    }
    const int have = ItemManager::instance()->Get_ItemCount(kPoints);
    bool stale = false;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int stage = static_cast<int>(i) + 1;
        const std::pair<const std::string*, TYPE> cells[] = {{&rows[i].m_gain, TYPE::free},
                                                             {&rows[i].m_speGain, TYPE::pay}};
        for (const auto& [cell, track] : cells) {
            ItemManager::ItemInfoPtr reward = CountingReward(*cell);
            if (reward && have >= rows[i].m_need && !CanReceive(stage, track) && !reward->m_isBuying &&
                reward->m_iItemCount < 1)
                stale = true;
        }
    }
    if (!saves->Get_GeneralInfo(StartKey()).empty()) return;
    if (stale) Reset_SaveData();
    saves->Save_GeneralInfo("CurrentSeason", m_currentSeasonCode);
    saves->Save_GeneralInfo(StartKey(), "True");
}

// ---- track marks ---------------------------------------------------------------------------

std::string SeasonPassManager::TrackKey(TYPE track) {
    return std::string(m_key) + "_" + (track == TYPE::free ? "free" : "pay");
}

namespace {
int32_t StageBit(int stage) { return static_cast<int32_t>(static_cast<uint32_t>(1) << (stage & 31)); }
}  // namespace

bool SeasonPassManager::CanReceive(int stage, TYPE track) const {
    const std::string text = Saves()->Get_GeneralInfo(TrackKey(track));
    if (text.empty()) return true;
    int mask = 0;
    if (!engine::TryParseInt(text, mask)) return false;
    return mask == 0 || (mask & StageBit(stage)) == 0;
}

void SeasonPassManager::Save_Receive(int stage, TYPE track) {
    const std::string key = TrackKey(track);
    int mask = 0;
    if (!engine::TryParseInt(Saves()->Get_GeneralInfo(key), mask)) mask = 0;
    Saves()->Save_GeneralInfo(key, std::to_string(mask | StageBit(stage)));
}

// ---- points --------------------------------------------------------------------------------

bool SeasonPassManager::Award(int count) {
    if (m_currentSeasonCode.empty() || count <= 0) return false;
    ItemManager* items = ItemManager::instance();
    if (ItemManager::ItemInfoPtr star = items->Get_ItemInfo(kPoints))
        items->Add_Item(star, static_cast<uint32_t>(count));
    return true;
}

void SeasonPassManager::Get_Star(int count) { Award(count); }

void SeasonPassManager::Get_Star_forPopup(int count) {
    if (!Award(count)) return;
    if (engine::GameObject* effect = m_starEffect.get()) effect->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Fly(count);
}

void SeasonPassManager::Get_Star_forPopup(int count, engine::Vector3 worldPos) {
    if (!Award(count)) return;
    // The slots give their place in the world; the canvas places by screen point.
    engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 at = camera ? camera->WorldToScreenPoint(worldPos) : worldPos;
    if (engine::GameObject* effect = m_starEffect.get()) effect->transform()->SetPosition(at);
    Fly(count);
}

void SeasonPassManager::Fly(int count) {
    engine::GameObject* effect = m_starEffect.get();
    if (!effect) return;
    effect->SetActive(true);
    if (engine::GameObject* label = m_starToastEffect.get()) label->SetActive(false);
    UI_Main* main = UIManager::instance()->UI_MAIN();
    engine::GameObject* goal = main ? main->m_btnSpecial.get() : nullptr;
    if (auto* flight = effect->GetComponent<GettingEffect>())
        flight->Init_GettingEffect(count, goal ? goal->transform() : nullptr, nullptr);
}

void SeasonPassManager::Get_Star_forToast(engine::Vector3 worldPos, int count) {
    if (!Award(count)) return;
    engine::GameObject* effect = m_starEffect.get();
    if (effect) {
        effect->transform()->SetPosition(worldPos);
        effect->SetActive(true);
    }
    if (engine::GameObject* label = m_starToastEffect.get()) {
        // A shown label removes itself, so each toast is a copy beside the scene's one.
        engine::GameObject* copy = engine::Instantiate(label, label->transform()->parent(), false);
        copy->SetActive(true);
        if (auto* toast = copy->GetComponent<GetToastEffect>()) toast->Init_Toast("Star", count);
    }
}

void SeasonPassManager::Display_SeasonPass() {
    if (Provided<TutorialHooks>::Get().IsTuto() || m_currentSeasonCode.empty()) return;
    if (engine::GameObject* screen = m_seasonPass.get()) screen->SetActive(true);
}

// ---- shop questions ------------------------------------------------------------------------

bool SeasonPassManager::Is_PrevSeasonItem(const std::string& seasonCode) const {
    const std::string current = m_currentSeasonCode.empty() ? kSeasonBeforeAny : m_currentSeasonCode;
    const std::optional<int> now = SeasonNumber(current);
    const std::optional<int> asked = SeasonNumber(seasonCode);
    return now && asked && *now >= *asked;
}

namespace {
// The last game day on which each past season's items are still sold.
constexpr std::pair<const char*, int> kLastSaleDays[] = {
    {"SP_2104", 20210601}, {"SP_2105", 20210629}, {"SP_2107", 20210727}, {"SP_2108", 20210828},
    {"SP_2109", 20210926}, {"SP_2110", 20211026}, {"SP_2111", 20211123},
};
}  // namespace

bool SeasonPassManager::Can_Display(const std::string& seasonCode, int gameDay) {
    for (const auto& [code, lastDay] : kLastSaleDays)
        if (seasonCode == code) return gameDay <= lastDay;
    return true;
}

bool SeasonPassManager::Can_Display(const std::string& seasonCode) const {
    return Can_Display(seasonCode, StoreManager::Parse_Date(GameNowStamp()));
}

// ---- server dates --------------------------------------------------------------------------

void SeasonPassManager::Set_Date(const std::string& currentCode, const std::string& preCode,
                                 const std::string& startDate, const std::string& endDate) {
    TimeManager* time = TimeManager::instance();
    const std::string start = "20" + startDate + "000000";
    const std::string end = "20" + endDate + "235959";
    const bool parses = TimeManager::DateNumber(start) > 0 && TimeManager::DateNumber(end) > 0;
    m_time = static_cast<float>(time->Calculate_TimeDiff(GameNowStamp(), start));
    m_endTime = static_cast<float>(time->Calculate_TimeDiff(GameNowStamp(), end));
    Set_CurrentCode(!parses ? "" : m_time <= 0.0f ? currentCode : preCode);
    StartRoutine("Set_Skins", Set_Skins());
}

engine::Routine SeasonPassManager::Set_Skins() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (auto* hall = dynamic_cast<Area_Hall*>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First)))
        hall->AllCustomer_ChangeSkin();
}
