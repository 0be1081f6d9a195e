#pragma once
// Rows of the guided tutorials: one step each. The tutorial manager reads the
// rows of one "Category" at a time (WhereCellIs) into a dictionary by code.
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"

#define TUTORIAL_DATA_FIELDS(TEXT, LIST)                                                        \
    TEXT(code, Code) TEXT(category, Category) TEXT(talk, Talk) TEXT(place, Place)               \
    TEXT(delay, Delay) TEXT(context, Context) TEXT(engcontext, Engcontext)                      \
    TEXT(jpcontext, Jpcontext) TEXT(note, Note)
TABLE_SHEET(TutorialData, TUTORIAL_DATA_FIELDS)
DECLARE_TABLE_COLUMNS(TutorialDataData)
