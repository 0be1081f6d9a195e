#pragma once
// Rows of the quest sheets. The quest table is read as questData by the quest
// manager and, for its item needs, by the quest-clear check; `questname` and
// `context` hold the looked-up texts. A list column a row lacks keeps the
// empty list, while an empty cell gives one empty entry.
#include "game/core/tables/table_fill.h"

#define QUEST_FIELDS(TEXT, LIST)                                                                                      \
    TEXT(kind, Kind, "Kind") TEXT(code, Code, "Code") TEXT(owner, Owner, "Owner")                                     \
    TEXT(questname, Questname, "QuestName", TextCode) TEXT(context, Context, "Context", TextCode)                     \
    TEXT(time, Time, "Time") TEXT(repeat, Repeat, "Repeat") LIST(number, Number, "Number", WhenPresent)               \
    LIST(require, Require, "Require", WhenPresent) TEXT(howto, Howto, "HowTo")                                        \
    LIST(giveitem, Giveitem, "GiveItem", WhenPresent)                                                                 \
    LIST(giveitemcount, Giveitemcount, "GiveItemCount", WhenPresent)                                                  \
    LIST(needitem, Needitem, "NeedItem", WhenPresent)                                                                 \
    LIST(needitemcount, Needitemcount, "NeedItemCount", WhenPresent)                                                  \
    LIST(gainitem, Gainitem, "GainItem", WhenPresent)                                                                 \
    LIST(gainitemcount, Gainitemcount, "GainItemCount", WhenPresent) TEXT(isuse, Isuse) TEXT(note, Note)              \
    TEXT(comment, Comment)
TABLE_SHEET(quest, QUEST_FIELDS)
TABLE_SHEET(quest2, QUEST_FIELDS)
