#pragma once
// Rows of the timed events: the season pass and its vote, the daily check-in
// rewards and the mailbox banners. "Sesson" is the sheets' own spelling.
#include "game/core/tables/table_fill.h"

// One level of a season pass; the popup takes the rows whose "Code" contains
// the current season code (WhereCellContains), in table order.
#define SESSON_PASS_FIELDS(TEXT, LIST)                                                                                \
    TEXT(kind, Kind) TEXT(code, Code, "Code") TEXT(level, Level, "Level") TEXT(need, Need, "Need")                    \
    TEXT(gain, Gain, "Gain") TEXT(gaincount, Gaincount, "GainCount") TEXT(spegain, Spegain, "SpeGain")                \
    TEXT(spegaincount, Spegaincount, "SpeGainCount") TEXT(date, Date, "Date") TEXT(isuse, Isuse) TEXT(note, Note)     \
    TEXT(comment, Comment)
TABLE_SHEET(SessonPass, SESSON_PASS_FIELDS)

// One entry of a season's vote. ("state" is lower-case in the table.)
#define SEASON_PASS_VOTE_FIELDS(TEXT, LIST)                                                                           \
    TEXT(variablecode, Variablecode, "VariableCode") TEXT(state, State, "state")                                      \
    TEXT(sessoncode, Sessoncode, "SessonCode") TEXT(image, Image, "Image")                                            \
    TEXT(titlecodekor, Titlecodekor, "TitleCodeKor") TEXT(contentcodekor, Contentcodekor, "ContentCodeKor")           \
    TEXT(titlecodeeng, Titlecodeeng) TEXT(contentcodeeng, Contentcodeeng) TEXT(titlecodejp, Titlecodejp)              \
    TEXT(contentcodejp, Contentcodejp) TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(SeasonPassVote, SEASON_PASS_VOTE_FIELDS)

// One reward of the daily check-in; an empty or missing count reads "1".
#define ATTENDANCE_COMPENSATION_FIELDS(TEXT, LIST)                                                                    \
    TEXT(code, Code, "Code", TextOrEmpty) TEXT(giveitem, Giveitem, "GiveItem", TextOrEmpty)                           \
    TEXT(giveitemcount, Giveitemcount, "GiveItemCount", CountOrOne)                                                   \
    TEXT(expiredate, Expiredate, "ExpireDate", TextOrEmpty) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(AttendanceCompensation, ATTENDANCE_COMPENSATION_FIELDS)

// One banner of the mailbox, stored under its sprite name.
#define POST_BANNER_FIELDS(TEXT, LIST)                                                                                \
    TEXT(kind, Kind) TEXT(spritename, Spritename, "SpriteName") TEXT(link, Link, "Link") TEXT(date, Date, "Date")     \
    TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(PostBanner, POST_BANNER_FIELDS)
