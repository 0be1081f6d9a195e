#pragma once
// Rows of the customer database's other tables: customer profiles, the order
// sheets, adventures and the tea post-process steps. The database reads the
// profile and adventure tables into these rows; the order and post-process
// tables go into records of its own, so their row types stay unfilled.
#include "game/core/tables/table_fill.h"

// The profile of one customer for the note book and the story screens. The
// Japanese name and texts have no columns in the profile table.
#define CUSTOMER_INFO_FIELDS(TEXT, LIST)                                                                              \
    TEXT(code, Code, "Code") TEXT(namekor, Namekor, "NameKor") TEXT(nameeng, Nameeng, "NameEng")                      \
    TEXT(namejp, Namejp) TEXT(contextkor, Contextkor, "ContextKor") TEXT(contexteng, Contexteng, "ContextEng")        \
    TEXT(contextjp, Contextjp) TEXT(contextkorlong, Contextkorlong, "ContextKorLong")                                 \
    TEXT(contextenglong, Contextenglong, "ContextEngLong") TEXT(contextjplong, Contextjplong)                         \
    TEXT(note, Note, "Note") TEXT(comment, Comment, "Comment")
TABLE_SHEET(CustomerInfo, CUSTOMER_INFO_FIELDS)

// A customer's orders and answers.
#define CUSTOMER_ORDER_FIELDS(TEXT, LIST)                                                       \
    TEXT(kind, Kind) TEXT(itemcode, Itemcode) TEXT(subinfo, Subinfo) TEXT(code, Code)           \
    TEXT(animation, Animation) TEXT(context, Context) TEXT(engcontext, Engcontext)              \
    TEXT(jpcontext, Jpcontext) TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(CustomerCommon, CUSTOMER_ORDER_FIELDS)
TABLE_SHEET(Customer6, CUSTOMER_ORDER_FIELDS)
TABLE_SHEET(Customer7, CUSTOMER_ORDER_FIELDS)
TABLE_SHEET(Questman, CUSTOMER_ORDER_FIELDS)

// The later customers' orders also name a button icon.
#define CUSTOMER_ORDER_ICON_FIELDS(TEXT, LIST)                                                  \
    TEXT(kind, Kind) TEXT(itemcode, Itemcode) TEXT(subinfo, Subinfo) TEXT(code, Code)           \
    TEXT(animation, Animation) TEXT(context, Context) TEXT(engcontext, Engcontext)              \
    TEXT(jpcontext, Jpcontext) TEXT(buttonicon, Buttonicon) TEXT(isuse, Isuse)                  \
    TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(Customer8, CUSTOMER_ORDER_ICON_FIELDS)
TABLE_SHEET(Customer9, CUSTOMER_ORDER_ICON_FIELDS)
TABLE_SHEET(Customer10, CUSTOMER_ORDER_ICON_FIELDS)
TABLE_SHEET(Customer11, CUSTOMER_ORDER_ICON_FIELDS)
TABLE_SHEET(Customer12, CUSTOMER_ORDER_ICON_FIELDS)

// One adventure that dolls can be sent on. ("coment" is the sheet's spelling.)
// An empty count cell means "no count list", unlike a missing column.
#define ADVENTURE_FIELDS(TEXT, LIST)                                                                                  \
    TEXT(code, Code, "Code") TEXT(subinfo, Subinfo, "Subinfo") TEXT(adventurename, Adventurename, "AdventureName")    \
    TEXT(context, Context, "Context") TEXT(time, Time, "Time") TEXT(hp, Hp, "Hp")                                     \
    TEXT(gainitem1, Gainitem1, "GainItem1") LIST(gainitem1count, Gainitem1count, "GainItem1Count", UnlessEmpty)       \
    TEXT(gainitem2, Gainitem2, "GainItem2") LIST(gainitem2count, Gainitem2count, "GainItem2Count", UnlessEmpty)       \
    TEXT(gainitem3, Gainitem3, "GainItem3") LIST(gainitem3count, Gainitem3count, "GainItem3Count", UnlessEmpty)       \
    TEXT(gainitem4, Gainitem4, "GainItem4") LIST(gainitem4count, Gainitem4count, "GainItem4Count", UnlessEmpty)       \
    TEXT(gainitem5, Gainitem5, "GainItem5") LIST(gainitem5count, Gainitem5count, "GainItem5Count", UnlessEmpty)       \
    TEXT(note, Note, "Note") TEXT(isuse, Isuse) TEXT(coment, Coment)
TABLE_SHEET(Adventure, ADVENTURE_FIELDS)

// One post-process step of tea (drying, roasting).
#define POST_PROCESS_FIELDS(TEXT, LIST)                                                         \
    TEXT(key, Key) TEXT(category, Category) TEXT(itemcode, Itemcode) TEXT(colortint, Colortint) \
    LIST(time, Time) LIST(reworditemcode, Reworditemcode) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(PostProcess, POST_PROCESS_FIELDS)
