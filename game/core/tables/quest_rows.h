#pragma once
// Rows of the quest sheets. The quest table is read as questData by the quest
// manager and, for its item needs, by the quest-clear check; `questname` and
// `context` hold the looked-up texts. A list column a row lacks keeps the
// empty list, while an empty cell gives one empty entry.
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"

#define QUEST_FIELDS(TEXT, LIST)                                                                \
    TEXT(kind, Kind) TEXT(code, Code) TEXT(owner, Owner) TEXT(questname, Questname)             \
    TEXT(context, Context) TEXT(time, Time) TEXT(repeat, Repeat) LIST(number, Number)           \
    LIST(require, Require) TEXT(howto, Howto) LIST(giveitem, Giveitem)                          \
    LIST(giveitemcount, Giveitemcount) LIST(needitem, Needitem)                                 \
    LIST(needitemcount, Needitemcount) LIST(gainitem, Gainitem)                                 \
    LIST(gainitemcount, Gainitemcount) TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(quest, QUEST_FIELDS)
DECLARE_TABLE_COLUMNS(questData)
TABLE_SHEET(quest2, QUEST_FIELDS)
