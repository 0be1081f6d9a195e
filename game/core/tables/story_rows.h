#pragma once
// Rows of the customers' stories, chats and picture stories. The customer
// database reads every story and chat table as StoryCommonData and both
// picture-story tables as webtoonData; the per-customer sheets are the
// authoring records of those tables.
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"

// One line of a customer's story or chat.
#define STORY_COMMON_FIELDS(TEXT, LIST)                                                         \
    TEXT(key, Key) TEXT(chapter, Chapter) TEXT(titlecode, Titlecode) TEXT(subinfo, Subinfo)     \
    TEXT(templet, Templet) LIST(resource, Resource) TEXT(korcontext, Korcontext)                \
    TEXT(engcontext, Engcontext) TEXT(note, Note) TEXT(comment, Comment)                        \
    LIST(requirestory, Requirestory) LIST(requireitem, Requireitem)                             \
    LIST(requireitemcount, Requireitemcount) LIST(requirepresent, Requirepresent)               \
    LIST(requirepresentcount, Requirepresentcount)
TABLE_SHEET(StoryCommon, STORY_COMMON_FIELDS)
DECLARE_TABLE_COLUMNS(StoryCommonData)

// The per-customer story and chat sheets (a Japanese text, note and comment last).
#define STORY_CUSTOMER_FIELDS(TEXT, LIST)                                                       \
    TEXT(key, Key) TEXT(chapter, Chapter) TEXT(titlecode, Titlecode) TEXT(subinfo, Subinfo)     \
    TEXT(templet, Templet) LIST(resource, Resource) TEXT(korcontext, Korcontext)                \
    TEXT(engcontext, Engcontext) TEXT(jpcontext, Jpcontext) LIST(requirestory, Requirestory)    \
    LIST(requireitem, Requireitem) LIST(requireitemcount, Requireitemcount)                     \
    LIST(requirepresent, Requirepresent) LIST(requirepresentcount, Requirepresentcount)         \
    TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(Story_Customer6, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Story_Customer7, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Story_Customer8, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Story_Customer9, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Story_Customer10, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Story_Customer11, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Story_Customer12, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer6, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer7, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer8, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer9, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer10, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer11, STORY_CUSTOMER_FIELDS)
TABLE_SHEET(Chat_Customer12, STORY_CUSTOMER_FIELDS)

// A story sheet kept for layout; its requirements are single texts.
#define DUMMY_STORY_FIELDS(TEXT, LIST)                                                          \
    TEXT(chapter, Chapter) TEXT(titlecode, Titlecode) TEXT(subinfo, Subinfo)                    \
    TEXT(templet, Templet) LIST(resource, Resource) TEXT(korcontext, Korcontext)                \
    TEXT(engcontext, Engcontext) TEXT(note, Note) TEXT(comment, Comment)                        \
    TEXT(requirestory, Requirestory) TEXT(requireitem, Requireitem)                             \
    TEXT(requireitemcount, Requireitemcount) TEXT(requirepresent, Requirepresent)               \
    TEXT(requirepresentcount, Requirepresentcount)
TABLE_SHEET(DummyStory, DUMMY_STORY_FIELDS)

// One picture-story entry (the web comic and Hana's story).
#define WEBTOON_FIELDS(TEXT, LIST)                                                              \
    TEXT(code, Code) TEXT(need, Need) TEXT(image, Image)                                        \
    TEXT(script1kor, Script1kor) TEXT(script2kor, Script2kor)                                   \
    TEXT(script3kor, Script3kor) TEXT(script4kor, Script4kor)                                   \
    TEXT(script1eng, Script1eng) TEXT(script2eng, Script2eng)                                   \
    TEXT(script3eng, Script3eng) TEXT(script4eng, Script4eng)                                   \
    TEXT(script1jp, Script1jp) TEXT(script2jp, Script2jp)                                       \
    TEXT(script3jp, Script3jp) TEXT(script4jp, Script4jp)                                       \
    TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(webtoon, WEBTOON_FIELDS)
DECLARE_TABLE_COLUMNS(webtoonData)
TABLE_SHEET(Hana, WEBTOON_FIELDS)

// Where a text sits on a story picture. The cut-scene player reads these
// tables into a record of its own, grouped by "Storycode".
#define STORY_TEXT_POS_FIELDS(TEXT, LIST)                                                       \
    TEXT(code, Code) TEXT(storycode, Storycode) TEXT(textcode, Textcode) TEXT(posx, Posx)       \
    TEXT(posy, Posy) TEXT(fontsize, Fontsize) TEXT(a, A) TEXT(alignmentw, Alignmentw)           \
    TEXT(alignmenth, Alignmenth) TEXT(materialpreset, Materialpreset)
TABLE_SHEET(webtoon_kr, STORY_TEXT_POS_FIELDS)
TABLE_SHEET(Hana__kr, STORY_TEXT_POS_FIELDS)
