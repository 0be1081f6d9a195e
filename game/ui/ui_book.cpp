/*
 * Looks up tab badges by the tab's number and remembers the chosen tab.
 */
#include "game/ui/ui_book.h"

ENGINE_REGISTER(UI_Book) { t.Field("m_tabNewIcons", &UI_Book::m_tabNewIcons); }

NewIcon* UI_Book::TabNewIcon(BOOK_TYPE type) const {
    const auto index = static_cast<size_t>(type);
    // A list shorter than the tabs and an empty handle both give null, so callers must check.
    return index < m_tabNewIcons.size() ? m_tabNewIcons[index].get() : nullptr;
}

void UI_Book::ChangeCategory(BOOK_TYPE type) {
    m_eCategory = type;
    engine::Debug::Log("UI_Book: tab " + std::to_string(static_cast<int>(type)));
}
