/*
 * Maps table columns to row members for the popups, random rewards, splash notice texts, terms of
 * service and how-to pages. Besides the name and member, a rule may carry a reading mode that sets
 * how the cell becomes text; rules without one use TextColumn's default. The spans returned refer
 * to static arrays and stay valid after the call.
 */
#include "game/core/tables/popup_rows.h"

// Every rule here names its reading mode: T for the columns that hold text codes, E for the
// others. The PackageName column goes into Bannerimage, so the member can't be found by searching
// for the column's name.
std::span<const ColumnRule<SimplePopupData>> TableColumns<SimplePopupData>::Get() {
    using R = SimplePopupData;
    constexpr auto E = TextReading::TextOrEmpty;
    constexpr auto T = TextReading::TextCode;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("IconImage", &R::Iconimage, E),
        TextColumn<R>("TitleCode", &R::Titlecode, T),
        TextColumn<R>("ContentCode", &R::Contentcode, T),
        TextColumn<R>("PriceType", &R::Pricetype, E),
        TextColumn<R>("PackageName", &R::Bannerimage, E),
        TextColumn<R>("Buffcount", &R::Buffcount, E),
        TextColumn<R>("LeftButtonCode", &R::Leftbuttoncode, T),
        TextColumn<R>("LeftButtonSmallCode", &R::Leftbuttonsmallcode, T),
        TextColumn<R>("LeftButtonType", &R::Leftbuttontype, E),
        TextColumn<R>("LeftButtonIcon", &R::Leftbuttonicon, E),
        TextColumn<R>("RightButtonCode", &R::Rightbuttoncode, T),
        TextColumn<R>("RightButtonSmallCode", &R::Rightbuttonsmallcode, T),
        TextColumn<R>("RightButtonOutline", &R::Rightbuttonoutline, E),
        TextColumn<R>("RightButtonIcon", &R::Rightbuttonicon, E),
        TextColumn<R>("Note", &R::Note, E),
    };
    return kColumns;
}

// Modes are mixed on purpose of the individual column: Code, IconImage, UpperType, the DownType
// pair and PriceType use the default reading, while IconImage and PriceType in SimplePopupData use
// E. Copying rules between the two tables would change how those cells are read.
std::span<const ColumnRule<ItemPopupData>> TableColumns<ItemPopupData>::Get() {
    using R = ItemPopupData;
    constexpr auto E = TextReading::TextOrEmpty;
    constexpr auto T = TextReading::TextCode;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("IconImage", &R::Iconimage),
        TextColumn<R>("UpperType", &R::Uppertype),
        TextColumn<R>("TitleCode", &R::Titlecode, T),
        TextColumn<R>("ContentCode", &R::Contentcode, T),
        TextColumn<R>("DownType1", &R::Downtype1),
        TextColumn<R>("DownType2", &R::Downtype2),
        TextColumn<R>("PriceType", &R::Pricetype),
        TextColumn<R>("LeftButtonCode", &R::Leftbuttoncode, T),
        TextColumn<R>("LeftButtonSmallCode", &R::Leftbuttonsmallcode, T),
        TextColumn<R>("LeftButtonType", &R::Leftbuttontype, E),
        TextColumn<R>("LeftButtonIcon", &R::Leftbuttonicon, E),
        TextColumn<R>("RightButtonCode", &R::Rightbuttoncode, T),
        TextColumn<R>("RightButtonSmallCode", &R::Rightbuttonsmallcode, T),
        TextColumn<R>("RightButtonOutline", &R::Rightbuttonoutline, E),
        TextColumn<R>("RightButtonIcon", &R::Rightbuttonicon, E),
    };
    return kColumns;
}

// The columns have the same names as those of AttendanceCompensationData, but GiveItemCount does
// not ask for CountOrOne here, so don't rely on an empty count reading as "1".
std::span<const ColumnRule<RandomRewardData>> TableColumns<RandomRewardData>::Get() {
    using R = RandomRewardData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("GiveItem", &R::Giveitem),
        TextColumn<R>("GiveItemCount", &R::Giveitemcount),
        TextColumn<R>("ExpireDate", &R::Expiredate),
    };
    return kColumns;
}

// SplashPopup looks up rows by code and shows Korcontext whatever the language, so a table such as
// JsonPreOutput_eng.json must also carry its texts under "KorContext".
std::span<const ColumnRule<preOutputData>> TableColumns<preOutputData>::Get() {
    using R = preOutputData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("KorContext", &R::Korcontext),
    };
    return kColumns;
}

std::span<const ColumnRule<TermsOfServiceData>> TableColumns<TermsOfServiceData>::Get() {
    using R = TermsOfServiceData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("Context", &R::Context),
    };
    return kColumns;
}

// Positions and font size are bound as text like the rest, so no number is parsed here. TextCode
// is read with E, not with the TextCode mode that the popup tables use for their code columns.
// "Material Preset" is spelled with a space.
std::span<const ColumnRule<HowToData>> TableColumns<HowToData>::Get() {
    using R = HowToData;
    constexpr auto E = TextReading::TextOrEmpty;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code, E),
        TextColumn<R>("Image", &R::Image, E),
        TextColumn<R>("TextCode", &R::Textcode, E),
        TextColumn<R>("PosX", &R::Posx, E),
        TextColumn<R>("PosY", &R::Posy, E),
        TextColumn<R>("FontSize", &R::Fontsize, E),
        TextColumn<R>("A", &R::A, E),
        TextColumn<R>("AlignmentW", &R::Alignmentw, E),
        TextColumn<R>("AlignmentH", &R::Alignmenth, E),
        TextColumn<R>("Material Preset", &R::Materialpreset, E),
    };
    return kColumns;
}
