#pragma once
// Rows of the guided tutorials: one step each. The tutorial manager reads the
// rows of one "Category" at a time (WhereCellIs) into a dictionary by code.
#include "game/core/tables/table_fill.h"

#define TUTORIAL_DATA_FIELDS(TEXT, LIST)                                                                              \
    TEXT(code, Code, "Code") TEXT(category, Category, "Category") TEXT(talk, Talk, "Talk")                            \
    TEXT(place, Place, "Place") TEXT(delay, Delay, "Delay") TEXT(context, Context, "Context")                         \
    TEXT(engcontext, Engcontext) TEXT(jpcontext, Jpcontext) TEXT(note, Note, "Note")
TABLE_SHEET(TutorialData, TUTORIAL_DATA_FIELDS)
