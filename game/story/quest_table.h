#pragma once
// The reader of the quest table "JsonQuest.json" (deciphered, rows in table
// order, list cells cut at ",", QuestName and Context as their texts), shared
// by the quest engine and the stand-alone quest-clear checker, which reads the
// prerequisites from a column of another name.
//
// How it fails: none when the JSON store gives nothing; a row without a code
// is dropped and a repeated code keeps its first row (both logged).
#include <optional>
#include <string_view>

#include "game/core/tables/quest_rows.h"
#include "game/core/tables/table_row.h"

using QuestRows = RowMap<std::string, questData>;

inline constexpr const char* kQuestTable = "JsonQuest.json";

std::optional<QuestRows> Read_QuestTable(std::string_view requireColumn);
