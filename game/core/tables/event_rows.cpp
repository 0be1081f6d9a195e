/*
 * Maps table columns to row members for the season pass, its vote, the check-in rewards and the
 * mailbox banners. Each Get builds its rules once, on the first call, and later calls return a
 * span over the same static array.
 */
#include "game/core/tables/event_rows.h"

// Kind, Isuse, Note and Comment exist in the row type but have no rule, so these rules leave them
// unfilled.
std::span<const ColumnRule<SessonPassData>> TableColumns<SessonPassData>::Get() {
    using R = SessonPassData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("Level", &R::Level),
        TextColumn<R>("Need", &R::Need),
        TextColumn<R>("Gain", &R::Gain),
        TextColumn<R>("GainCount", &R::Gaincount),
        TextColumn<R>("SpeGain", &R::Spegain),
        TextColumn<R>("SpeGainCount", &R::Spegaincount),
        TextColumn<R>("Date", &R::Date),
    };
    return kColumns;
}

// Only the Korean title and content codes are bound; the English and Japanese members get nothing
// from these rules.
std::span<const ColumnRule<SeasonPassVoteData>> TableColumns<SeasonPassVoteData>::Get() {
    using R = SeasonPassVoteData;
    // "state" is lower-case in the table.
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("VariableCode", &R::Variablecode),
        TextColumn<R>("state", &R::State),
        TextColumn<R>("SessonCode", &R::Sessoncode),
        TextColumn<R>("Image", &R::Image),
        TextColumn<R>("TitleCodeKor", &R::Titlecodekor),
        TextColumn<R>("ContentCodeKor", &R::Contentcodekor),
    };
    return kColumns;
}

// GiveItemCount has its own reading, so a reward row with an empty count still reads as "1" and
// not as empty text.
std::span<const ColumnRule<AttendanceCompensationData>> TableColumns<AttendanceCompensationData>::Get() {
    using R = AttendanceCompensationData;
    constexpr auto E = TextReading::TextOrEmpty;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code, E),
        TextColumn<R>("GiveItem", &R::Giveitem, E),
        TextColumn<R>("GiveItemCount", &R::Giveitemcount, TextReading::CountOrOne),
        TextColumn<R>("ExpireDate", &R::Expiredate, E),
    };
    return kColumns;
}

std::span<const ColumnRule<PostBannerData>> TableColumns<PostBannerData>::Get() {
    using R = PostBannerData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("SpriteName", &R::Spritename),
        TextColumn<R>("Link", &R::Link),
        TextColumn<R>("Date", &R::Date),
    };
    return kColumns;
}
