/*
 * Maps the columns of the customer profile and adventure tables to the members of their row types.
 * Each Get pairs a column's exact name with a member pointer and returns the rules as a span,
 * which the table reading code can walk without knowing the row type's layout.
 */
#include "game/core/tables/customer_rows.h"

std::span<const ColumnRule<CustomerInfoData>> TableColumns<CustomerInfoData>::Get() {
    using R = CustomerInfoData;
    // The Japanese name and texts have no columns in the profile table.
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("NameKor", &R::Namekor),
        TextColumn<R>("NameEng", &R::Nameeng),
        TextColumn<R>("ContextKor", &R::Contextkor),
        TextColumn<R>("ContextEng", &R::Contexteng),
        TextColumn<R>("ContextKorLong", &R::Contextkorlong),
        TextColumn<R>("ContextEngLong", &R::Contextenglong),
        TextColumn<R>("Note", &R::Note),
        TextColumn<R>("Comment", &R::Comment),
    };
    // The span only points at kColumns, so the array must stay static; an automatic array would be
    // gone once Get returns.
    return kColumns;
}

// Each GainItem column is plain text, and only its Count partner is a list. The row type's Isuse
// and Coment have no rule here, so these rules never fill them.
std::span<const ColumnRule<AdventureData>> TableColumns<AdventureData>::Get() {
    using R = AdventureData;
    // An empty count cell means "no count list", unlike a missing column.
    constexpr auto U = ListReading::UnlessEmpty;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("Subinfo", &R::Subinfo),
        TextColumn<R>("AdventureName", &R::Adventurename),
        TextColumn<R>("Context", &R::Context),
        TextColumn<R>("Time", &R::Time),
        TextColumn<R>("Hp", &R::Hp),
        TextColumn<R>("GainItem1", &R::Gainitem1),
        ListColumn<R>("GainItem1Count", &R::Gainitem1count, U),
        TextColumn<R>("GainItem2", &R::Gainitem2),
        ListColumn<R>("GainItem2Count", &R::Gainitem2count, U),
        TextColumn<R>("GainItem3", &R::Gainitem3),
        ListColumn<R>("GainItem3Count", &R::Gainitem3count, U),
        TextColumn<R>("GainItem4", &R::Gainitem4),
        ListColumn<R>("GainItem4Count", &R::Gainitem4count, U),
        TextColumn<R>("GainItem5", &R::Gainitem5),
        ListColumn<R>("GainItem5Count", &R::Gainitem5count, U),
        TextColumn<R>("Note", &R::Note),
    };
    return kColumns;
}
