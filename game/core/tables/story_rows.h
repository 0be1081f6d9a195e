#pragma once
// Rows of the customers' stories, chats and picture stories. The customer
// database reads every story and chat table as StoryCommonData and both
// picture-story tables as webtoonData; the per-customer sheets are the
// authoring records of those tables.
#include "game/core/tables/table_fill.h"

// One line of a customer's story or chat. "Comment" is not read: the field
// stays without value.
#define STORY_COMMON_FIELDS(TEXT, LIST)                                                                               \
    TEXT(key, Key, "Key", TextOrEmpty) TEXT(chapter, Chapter, "Chapter", TextOrEmpty)                                 \
    TEXT(titlecode, Titlecode, "TitleCode", TextOrEmpty) TEXT(subinfo, Subinfo, "SubInfo", TextOrEmpty)               \
    TEXT(templet, Templet, "Templet") LIST(resource, Resource, "Resource")                                            \
    TEXT(korcontext, Korcontext, "KorContext", TextOrEmpty) TEXT(engcontext, Engcontext, "EngContext", TextOrEmpty)   \
    TEXT(note, Note, "Note", TextOrEmpty) TEXT(comment, Comment) LIST(requirestory, Requirestory, "RequireStory")     \
    LIST(requireitem, Requireitem, "RequireItem") LIST(requireitemcount, Requireitemcount, "RequireItemCount")        \
    LIST(requirepresent, Requirepresent, "RequirePresent")                                                            \
    LIST(requirepresentcount, Requirepresentcount, "RequirePresentCount")
TABLE_SHEET(StoryCommon, STORY_COMMON_FIELDS)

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

// One picture-story entry (the web comic and Hana's story). Only the Korean
// scripts are read, whatever the file's language.
#define WEBTOON_FIELDS(TEXT, LIST)                                                                                    \
    TEXT(code, Code, "Code") TEXT(need, Need, "Need") TEXT(image, Image, "Image")                                     \
    TEXT(script1kor, Script1kor, "Script1Kor") TEXT(script2kor, Script2kor, "Script2Kor")                             \
    TEXT(script3kor, Script3kor, "Script3Kor") TEXT(script4kor, Script4kor, "Script4Kor")                             \
    TEXT(script1eng, Script1eng) TEXT(script2eng, Script2eng) TEXT(script3eng, Script3eng)                            \
    TEXT(script4eng, Script4eng) TEXT(script1jp, Script1jp) TEXT(script2jp, Script2jp) TEXT(script3jp, Script3jp)     \
    TEXT(script4jp, Script4jp) TEXT(note, Note, "Note") TEXT(comment, Comment)
TABLE_SHEET(webtoon, WEBTOON_FIELDS)
TABLE_SHEET(Hana, WEBTOON_FIELDS)

// Where a text sits on a story picture. The cut-scene player reads these
// tables into a record of its own, grouped by "Storycode".
#define STORY_TEXT_POS_FIELDS(TEXT, LIST)                                                       \
    TEXT(code, Code) TEXT(storycode, Storycode) TEXT(textcode, Textcode) TEXT(posx, Posx)       \
    TEXT(posy, Posy) TEXT(fontsize, Fontsize) TEXT(a, A) TEXT(alignmentw, Alignmentw)           \
    TEXT(alignmenth, Alignmenth) TEXT(materialpreset, Materialpreset)
TABLE_SHEET(webtoon_kr, STORY_TEXT_POS_FIELDS)
TABLE_SHEET(Hana__kr, STORY_TEXT_POS_FIELDS)
