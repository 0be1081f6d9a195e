#pragma once
// Rows of the timed events: the season pass and its vote, the daily check-in
// rewards and the mailbox banners. "Sesson" is the sheets' own spelling.
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"

// One level of a season pass; the popup takes the rows whose "Code" contains
// the current season code (WhereCellContains), in table order.
#define SESSON_PASS_FIELDS(TEXT, LIST)                                                          \
    TEXT(kind, Kind) TEXT(code, Code) TEXT(level, Level) TEXT(need, Need) TEXT(gain, Gain)      \
    TEXT(gaincount, Gaincount) TEXT(spegain, Spegain) TEXT(spegaincount, Spegaincount)          \
    TEXT(date, Date) TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(SessonPass, SESSON_PASS_FIELDS)
DECLARE_TABLE_COLUMNS(SessonPassData)

// One entry of a season's vote.
#define SEASON_PASS_VOTE_FIELDS(TEXT, LIST)                                                     \
    TEXT(variablecode, Variablecode) TEXT(state, State) TEXT(sessoncode, Sessoncode)            \
    TEXT(image, Image) TEXT(titlecodekor, Titlecodekor) TEXT(contentcodekor, Contentcodekor)    \
    TEXT(titlecodeeng, Titlecodeeng) TEXT(contentcodeeng, Contentcodeeng)                       \
    TEXT(titlecodejp, Titlecodejp) TEXT(contentcodejp, Contentcodejp) TEXT(isuse, Isuse)        \
    TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(SeasonPassVote, SEASON_PASS_VOTE_FIELDS)
DECLARE_TABLE_COLUMNS(SeasonPassVoteData)

// One reward of the daily check-in; an empty or missing count reads "1".
#define ATTENDANCE_COMPENSATION_FIELDS(TEXT, LIST)                                              \
    TEXT(code, Code) TEXT(giveitem, Giveitem) TEXT(giveitemcount, Giveitemcount)                \
    TEXT(expiredate, Expiredate) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(AttendanceCompensation, ATTENDANCE_COMPENSATION_FIELDS)
DECLARE_TABLE_COLUMNS(AttendanceCompensationData)

// One banner of the mailbox, stored under its sprite name.
#define POST_BANNER_FIELDS(TEXT, LIST)                                                          \
    TEXT(kind, Kind) TEXT(spritename, Spritename) TEXT(link, Link) TEXT(date, Date)             \
    TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(PostBanner, POST_BANNER_FIELDS)
DECLARE_TABLE_COLUMNS(PostBannerData)
