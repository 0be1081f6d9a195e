#pragma once
// Rows of the popup tables, the splash and loading texts, the game terms and
// the how-to pages. The text-code fields of the popup rows hold the text
// looked up at load (TextTable::Resolve), not the code.
#include "game/core/tables/table_fill.h"

// The layout of one simple popup, stored under its popup code (the table's
// member name); `code` itself is never filled. "PackageName" goes into
// `bannerimage`.
#define SIMPLE_POPUP_FIELDS(TEXT, LIST)                                                                               \
    TEXT(code, Code) TEXT(iconimage, Iconimage, "IconImage", TextOrEmpty)                                             \
    TEXT(titlecode, Titlecode, "TitleCode", TextCode) TEXT(contentcode, Contentcode, "ContentCode", TextCode)         \
    TEXT(pricetype, Pricetype, "PriceType", TextOrEmpty) TEXT(bannerimage, Bannerimage, "PackageName", TextOrEmpty)   \
    TEXT(buffcount, Buffcount, "Buffcount", TextOrEmpty)                                                              \
    TEXT(leftbuttoncode, Leftbuttoncode, "LeftButtonCode", TextCode)                                                  \
    TEXT(leftbuttonsmallcode, Leftbuttonsmallcode, "LeftButtonSmallCode", TextCode)                                   \
    TEXT(leftbuttontype, Leftbuttontype, "LeftButtonType", TextOrEmpty)                                               \
    TEXT(leftbuttonicon, Leftbuttonicon, "LeftButtonIcon", TextOrEmpty)                                               \
    TEXT(rightbuttoncode, Rightbuttoncode, "RightButtonCode", TextCode)                                               \
    TEXT(rightbuttonsmallcode, Rightbuttonsmallcode, "RightButtonSmallCode", TextCode)                                \
    TEXT(rightbuttonoutline, Rightbuttonoutline, "RightButtonOutline", TextOrEmpty)                                   \
    TEXT(rightbuttonicon, Rightbuttonicon, "RightButtonIcon", TextOrEmpty) TEXT(note, Note, "Note", TextOrEmpty)      \
    TEXT(comment, Comment)
TABLE_SHEET(SimplePopup, SIMPLE_POPUP_FIELDS)

// The layout of one item popup.
#define ITEM_POPUP_FIELDS(TEXT, LIST)                                                                                 \
    TEXT(code, Code, "Code") TEXT(iconimage, Iconimage, "IconImage") TEXT(uppertype, Uppertype, "UpperType")          \
    TEXT(titlecode, Titlecode, "TitleCode", TextCode) TEXT(contentcode, Contentcode, "ContentCode", TextCode)         \
    TEXT(downtype1, Downtype1, "DownType1") TEXT(downtype2, Downtype2, "DownType2")                                   \
    TEXT(pricetype, Pricetype, "PriceType") TEXT(leftbuttoncode, Leftbuttoncode, "LeftButtonCode", TextCode)          \
    TEXT(leftbuttonsmallcode, Leftbuttonsmallcode, "LeftButtonSmallCode", TextCode)                                   \
    TEXT(leftbuttontype, Leftbuttontype, "LeftButtonType", TextOrEmpty)                                               \
    TEXT(leftbuttonicon, Leftbuttonicon, "LeftButtonIcon", TextOrEmpty)                                               \
    TEXT(rightbuttoncode, Rightbuttoncode, "RightButtonCode", TextCode)                                               \
    TEXT(rightbuttonsmallcode, Rightbuttonsmallcode, "RightButtonSmallCode", TextCode)                                \
    TEXT(rightbuttonoutline, Rightbuttonoutline, "RightButtonOutline", TextOrEmpty)                                   \
    TEXT(rightbuttonicon, Rightbuttonicon, "RightButtonIcon", TextOrEmpty) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(ItemPopup, ITEM_POPUP_FIELDS)

// One reward of the random-reward draw. The loader replaces `giveitem` (an
// item variable name in the table) by the item's code once it has checked
// the name against the item registry.
#define RANDOM_REWARD_FIELDS(TEXT, LIST)                                                                              \
    TEXT(code, Code, "Code") TEXT(giveitem, Giveitem, "GiveItem")                                                     \
    TEXT(giveitemcount, Giveitemcount, "GiveItemCount") TEXT(expiredate, Expiredate, "ExpireDate")                    \
    TEXT(isuse, Isuse)
TABLE_SHEET(RandomReward, RANDOM_REWARD_FIELDS)

// One text of the splash and loading screens. The loaders pick rows by the
// "Category" cell (WhereCellIs) without filling `category`, and take the
// text from "KorContext" whatever the file's language.
#define PRE_OUTPUT_FIELDS(TEXT, LIST)                                                                                 \
    TEXT(code, Code, "Code") TEXT(category, Category) TEXT(korcontext, Korcontext, "KorContext")                      \
    TEXT(engcontext, Engcontext) TEXT(jpcontext, Jpcontext) TEXT(comment, Comment)
TABLE_SHEET(preOutput, PRE_OUTPUT_FIELDS)

// The text table's sheet; the popup layer reads that table into a record of
// its own.
#define OUTPUT_FIELDS(TEXT, LIST)                                                               \
    TEXT(kind, Kind) TEXT(code, Code) TEXT(owner, Owner) TEXT(context, Context)                 \
    TEXT(english, English) TEXT(jpcontext, Jpcontext) TEXT(note, Note) TEXT(comment, Comment)   \
    TEXT(aaa, Aaa) TEXT(bbb, Bbb) TEXT(checker, Checker)
TABLE_SHEET(Output, OUTPUT_FIELDS)

// One page of the game terms.
#define TERMS_OF_SERVICE_FIELDS(TEXT, LIST)                                                                           \
    TEXT(code, Code, "Code") TEXT(context, Context, "Context") TEXT(engcontext, Engcontext)                           \
    TEXT(jpcontext, Jpcontext) TEXT(note, Note) TEXT(comment, Comment) TEXT(bbb, Bbb)
TABLE_SHEET(TermsOfService, TERMS_OF_SERVICE_FIELDS)

// One text placed on one how-to picture. Every language's table is read as
// HowToData.
#define HOW_TO_FIELDS(TEXT, LIST)                                                                                     \
    TEXT(code, Code, "Code", TextOrEmpty) TEXT(image, Image, "Image", TextOrEmpty)                                    \
    TEXT(textcode, Textcode, "TextCode", TextOrEmpty) TEXT(posx, Posx, "PosX", TextOrEmpty)                           \
    TEXT(posy, Posy, "PosY", TextOrEmpty) TEXT(fontsize, Fontsize, "FontSize", TextOrEmpty)                           \
    TEXT(a, A, "A", TextOrEmpty) TEXT(alignmentw, Alignmentw, "AlignmentW", TextOrEmpty)                              \
    TEXT(alignmenth, Alignmenth, "AlignmentH", TextOrEmpty)                                                           \
    TEXT(materialpreset, Materialpreset, "Material Preset", TextOrEmpty)
TABLE_SHEET(HowTo, HOW_TO_FIELDS)
TABLE_SHEET(HowTo_eng, HOW_TO_FIELDS)
TABLE_SHEET(HowTo_jp, HOW_TO_FIELDS)
