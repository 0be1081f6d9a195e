/*
 * Lists the rules that fill a questData row from its cells, each pairing a column name with a
 * member of the row. Isuse, Note and Comment have no rule, so filling by this list leaves them
 * untouched.
 */
#include "game/core/tables/quest_rows.h"

std::span<const ColumnRule<questData>> TableColumns<questData>::Get() {
    using R = questData;
    constexpr auto T = TextReading::TextCode;
    constexpr auto P = ListReading::WhenPresent;
    // Static because the returned span only points at the array, which must outlive the call.
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Kind", &R::Kind),
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("Owner", &R::Owner),
        TextColumn<R>("QuestName", &R::Questname, T),
        TextColumn<R>("Context", &R::Context, T),
        TextColumn<R>("Time", &R::Time),
        TextColumn<R>("Repeat", &R::Repeat),
        ListColumn<R>("Number", &R::Number, P),
        ListColumn<R>("Require", &R::Require, P),
        TextColumn<R>("HowTo", &R::Howto),
        ListColumn<R>("GiveItem", &R::Giveitem, P),
        ListColumn<R>("GiveItemCount", &R::Giveitemcount, P),
        ListColumn<R>("NeedItem", &R::Needitem, P),
        ListColumn<R>("NeedItemCount", &R::Needitemcount, P),
        ListColumn<R>("GainItem", &R::Gainitem, P),
        ListColumn<R>("GainItemCount", &R::Gainitemcount, P),
    };
    return kColumns;
}
