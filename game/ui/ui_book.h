#pragma once
// The note book. Stand-in: its four tab buttons' "new" badges, which the
// screen hub switches.
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/new_icon.h"

// TODO(ui): the tabs' pages, lists, detail popup and closing come with the
// note book. ChangeCategory here only remembers the tab (one debug line).
class UI_Book : public engine::Component {
    ENGINE_COMPONENT(UI_Book, engine::Component)
public:
    enum class BOOK_TYPE { ITEM = 0, DOLL = 1, CUSTOMER = 2, QUEST = 3 };
    static constexpr int kBookTypeCount = 4;

    // The "new" badge of a tab's button; null when the scene has none.
    NewIcon* TabNewIcon(BOOK_TYPE type) const;
    void ChangeCategory(BOOK_TYPE type);
    BOOK_TYPE Category() const { return m_eCategory; }

    // One per BOOK_TYPE, in order; set on the scene object.
    std::vector<engine::Handle<NewIcon>> m_tabNewIcons;

private:
    BOOK_TYPE m_eCategory = BOOK_TYPE::ITEM;
};
