/*
 * Supplies the column rules that fill a tutorial step row, kept in a static array so that the
 * returned span stays valid after the call.
 */
#include "game/core/tables/tutorial_rows.h"

std::span<const ColumnRule<TutorialDataData>> TableColumns<TutorialDataData>::Get() {
    using R = TutorialDataData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("Category", &R::Category),
        TextColumn<R>("Talk", &R::Talk),
        TextColumn<R>("Place", &R::Place),
        TextColumn<R>("Delay", &R::Delay),
        TextColumn<R>("Context", &R::Context),
        TextColumn<R>("Note", &R::Note),
    };
    return kColumns;
}
