/*
 * Keeps one table in memory from Start on and answers each lookup by code from it.
 */
#include "game/core/output_manager.h"

#include "game/core/json_manager.h"
#include "game/core/tables/table_fill.h"

ENGINE_REGISTER(OutputManager) {}

void OutputManager::Start() { jsonOutput = JsonManager::instance()->Get_JsonData("JsonOutput.json", true); }

std::optional<std::string> OutputManager::Get_Output(const std::string& strCode) const {
    // Only an object has named members, so any other tree gives nothing.
    if (!jsonOutput || !jsonOutput->is_object()) return std::nullopt;
    auto row = jsonOutput->find(strCode);
    if (row == jsonOutput->end()) return std::nullopt;
    return ReadCell(*row, "Context", "JsonOutput.json");
}
