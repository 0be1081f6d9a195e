#pragma once
// Rows of the popup tables, the splash and loading texts, the game terms and
// the how-to pages. The text-code fields of the popup rows hold the text
// looked up at load (TextTable::Resolve), not the code.
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"

// The layout of one simple popup, stored under its popup code (the table's
// member name); `code` itself is never filled. "PackageName" goes into
// `bannerimage`.
#define SIMPLE_POPUP_FIELDS(TEXT, LIST)                                                         \
    TEXT(code, Code) TEXT(iconimage, Iconimage) TEXT(titlecode, Titlecode)                      \
    TEXT(contentcode, Contentcode) TEXT(pricetype, Pricetype) TEXT(bannerimage, Bannerimage)    \
    TEXT(buffcount, Buffcount) TEXT(leftbuttoncode, Leftbuttoncode)                             \
    TEXT(leftbuttonsmallcode, Leftbuttonsmallcode) TEXT(leftbuttontype, Leftbuttontype)         \
    TEXT(leftbuttonicon, Leftbuttonicon) TEXT(rightbuttoncode, Rightbuttoncode)                 \
    TEXT(rightbuttonsmallcode, Rightbuttonsmallcode) TEXT(rightbuttonoutline, Rightbuttonoutline) \
    TEXT(rightbuttonicon, Rightbuttonicon) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(SimplePopup, SIMPLE_POPUP_FIELDS)
DECLARE_TABLE_COLUMNS(SimplePopupData)

// The layout of one item popup.
#define ITEM_POPUP_FIELDS(TEXT, LIST)                                                           \
    TEXT(code, Code) TEXT(iconimage, Iconimage) TEXT(uppertype, Uppertype)                      \
    TEXT(titlecode, Titlecode) TEXT(contentcode, Contentcode) TEXT(downtype1, Downtype1)        \
    TEXT(downtype2, Downtype2) TEXT(pricetype, Pricetype) TEXT(leftbuttoncode, Leftbuttoncode)  \
    TEXT(leftbuttonsmallcode, Leftbuttonsmallcode) TEXT(leftbuttontype, Leftbuttontype)         \
    TEXT(leftbuttonicon, Leftbuttonicon) TEXT(rightbuttoncode, Rightbuttoncode)                 \
    TEXT(rightbuttonsmallcode, Rightbuttonsmallcode) TEXT(rightbuttonoutline, Rightbuttonoutline) \
    TEXT(rightbuttonicon, Rightbuttonicon) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(ItemPopup, ITEM_POPUP_FIELDS)
DECLARE_TABLE_COLUMNS(ItemPopupData)

// One reward of the random-reward draw. The loader replaces `giveitem` (an
// item variable name in the table) by the item's code once it has checked
// the name against the item registry.
#define RANDOM_REWARD_FIELDS(TEXT, LIST)                                                        \
    TEXT(code, Code) TEXT(giveitem, Giveitem) TEXT(giveitemcount, Giveitemcount)                \
    TEXT(expiredate, Expiredate) TEXT(isuse, Isuse)
TABLE_SHEET(RandomReward, RANDOM_REWARD_FIELDS)
DECLARE_TABLE_COLUMNS(RandomRewardData)

// One text of the splash and loading screens. The loaders pick rows by the
// "Category" cell (WhereCellIs) without filling `category`, and take the
// text from "KorContext" whatever the file's language.
#define PRE_OUTPUT_FIELDS(TEXT, LIST)                                                           \
    TEXT(code, Code) TEXT(category, Category) TEXT(korcontext, Korcontext)                      \
    TEXT(engcontext, Engcontext) TEXT(jpcontext, Jpcontext) TEXT(comment, Comment)
TABLE_SHEET(preOutput, PRE_OUTPUT_FIELDS)
DECLARE_TABLE_COLUMNS(preOutputData)

// The text table's sheet; the popup layer reads that table into a record of
// its own.
#define OUTPUT_FIELDS(TEXT, LIST)                                                               \
    TEXT(kind, Kind) TEXT(code, Code) TEXT(owner, Owner) TEXT(context, Context)                 \
    TEXT(english, English) TEXT(jpcontext, Jpcontext) TEXT(note, Note) TEXT(comment, Comment)   \
    TEXT(aaa, Aaa) TEXT(bbb, Bbb) TEXT(checker, Checker)
TABLE_SHEET(Output, OUTPUT_FIELDS)

// One page of the game terms.
#define TERMS_OF_SERVICE_FIELDS(TEXT, LIST)                                                     \
    TEXT(code, Code) TEXT(context, Context) TEXT(engcontext, Engcontext)                        \
    TEXT(jpcontext, Jpcontext) TEXT(note, Note) TEXT(comment, Comment) TEXT(bbb, Bbb)
TABLE_SHEET(TermsOfService, TERMS_OF_SERVICE_FIELDS)
DECLARE_TABLE_COLUMNS(TermsOfServiceData)

// One text placed on one how-to picture. Every language's table is read as
// HowToData.
#define HOW_TO_FIELDS(TEXT, LIST)                                                               \
    TEXT(code, Code) TEXT(image, Image) TEXT(textcode, Textcode) TEXT(posx, Posx)               \
    TEXT(posy, Posy) TEXT(fontsize, Fontsize) TEXT(a, A) TEXT(alignmentw, Alignmentw)           \
    TEXT(alignmenth, Alignmenth) TEXT(materialpreset, Materialpreset)
TABLE_SHEET(HowTo, HOW_TO_FIELDS)
DECLARE_TABLE_COLUMNS(HowToData)
TABLE_SHEET(HowTo_eng, HOW_TO_FIELDS)
TABLE_SHEET(HowTo_jp, HOW_TO_FIELDS)
