#include "game/online/season_pass_manager.h"

#include <optional>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/ui/main/main_services.h"

ENGINE_REGISTER(SeasonPassManager) {
    t.Field("m_seasonPass", &SeasonPassManager::m_seasonPass);
    t.Field("m_currentSeasonCode", &SeasonPassManager::m_currentSeasonCode);
}

void SeasonPassManager::Display_SeasonPass() {
    if (Provided<TutorialHooks>::Get().IsTuto() || m_currentSeasonCode.empty()) return;
    if (engine::GameObject* screen = m_seasonPass.get()) screen->SetActive(true);
}

namespace {
constexpr const char* kSeasonBeforeAny = "SP_2104";

// The number after the first "_" of a season code.
std::optional<int> SeasonNumber(const std::string& code) {
    const size_t cut = code.find('_');
    int number = 0;
    if (cut == std::string::npos || !engine::TryParseInt(code.substr(cut + 1), number)) return std::nullopt;
    return number;
}
}  // namespace

bool SeasonPassManager::Is_PrevSeasonItem(const std::string& seasonCode) const {
    const std::string current = m_currentSeasonCode.empty() ? kSeasonBeforeAny : m_currentSeasonCode;
    const std::optional<int> now = SeasonNumber(current);
    const std::optional<int> asked = SeasonNumber(seasonCode);
    engine::Debug::Log("SeasonPassManager: Is_PrevSeasonItem " + seasonCode + " in " + current);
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
    const int gameDay = TimeManager::DateNumber(TimeManager::instance()->Get_GameDay_By_String());
    return Can_Display(seasonCode, gameDay);
}

void SeasonPassManager::Get_Star_forPopup(int count) {
    engine::Debug::Log("SeasonPassManager: Get_Star_forPopup " + std::to_string(count) +
                       (m_currentSeasonCode.empty() ? " (no season runs)" : " in " + m_currentSeasonCode));
    if (m_currentSeasonCode.empty() || count <= 0) return;
    ItemManager* items = ItemManager::instance();
    if (ItemManager::ItemInfoPtr star = items->Get_ItemInfo("Starpowder"))
        items->Add_Item(star, static_cast<uint32_t>(count));
}
