/*
 * Supplies the column rules by which story, chat and picture-story rows are filled from their
 * tables. Each Get builds its rule array once, on the first call, and later calls return a span
 * over the same static array, so the span stays valid after the return.
 */
#include "game/core/tables/story_rows.h"

std::span<const ColumnRule<StoryCommonData>> TableColumns<StoryCommonData>::Get() {
    using R = StoryCommonData;
    // With this reading a missing cell becomes empty text instead of no value. Templet is listed
    // without it and takes the default reading of TextColumn.
    constexpr auto E = TextReading::TextOrEmpty;
    // "Comment" is not read: the field stays without value.
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Key", &R::Key, E),
        TextColumn<R>("Chapter", &R::Chapter, E),
        TextColumn<R>("TitleCode", &R::Titlecode, E),
        TextColumn<R>("SubInfo", &R::Subinfo, E),
        TextColumn<R>("Templet", &R::Templet),
        ListColumn<R>("Resource", &R::Resource),
        TextColumn<R>("KorContext", &R::Korcontext, E),
        TextColumn<R>("EngContext", &R::Engcontext, E),
        TextColumn<R>("Note", &R::Note, E),
        ListColumn<R>("RequireStory", &R::Requirestory),
        ListColumn<R>("RequireItem", &R::Requireitem),
        ListColumn<R>("RequireItemCount", &R::Requireitemcount),
        ListColumn<R>("RequirePresent", &R::Requirepresent),
        ListColumn<R>("RequirePresentCount", &R::Requirepresentcount),
    };
    return kColumns;
}

// Every column here takes the default reading, so none asks for the empty-text fallback used by
// the story rules above.
std::span<const ColumnRule<webtoonData>> TableColumns<webtoonData>::Get() {
    using R = webtoonData;
    // Only the Korean scripts are read, whatever the file's language.
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("Need", &R::Need),
        TextColumn<R>("Image", &R::Image),
        TextColumn<R>("Script1Kor", &R::Script1kor),
        TextColumn<R>("Script2Kor", &R::Script2kor),
        TextColumn<R>("Script3Kor", &R::Script3kor),
        TextColumn<R>("Script4Kor", &R::Script4kor),
        TextColumn<R>("Note", &R::Note),
    };
    return kColumns;
}
