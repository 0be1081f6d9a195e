/*
 * Answers questions about the note book by finding the UI_Book or ItemPopupUI around the object it
 * is given, hidden ones included. BindNoteBookServices makes it the provider behind
 * NoteBookScreen.
 */
#include "game/ui/book/book_bindings.h"

#include "game/core/provided.h"
#include "game/ui/book/item_popup_ui.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/widgets/screen_services.h"

namespace {

class NoteBook : public NoteBookScreen {
public:
    void ChangeCategory(engine::GameObject* note, BookTab tab) override {
        if (UI_Book* book = BookOf(note)) book->ChangeCategory(tab);
    }
    NewIcon* TabNewIcon(engine::GameObject* note, BookTab tab) override {
        // Unlike ChangeCategory, a null note is not looked up in the scene; it gives no badge.
        UI_Book* book = note ? note->GetComponentInChildren<UI_Book>(true) : nullptr;
        return book ? book->TabNewIcon(tab) : nullptr;
    }
    bool InsideItemPopup(const engine::GameObject* icon) override {
        return icon && icon->GetComponentInParent<ItemPopupUI>(true) != nullptr;
    }

private:
    static UI_Book* BookOf(engine::GameObject* note) {
        return note ? note->GetComponentInChildren<UI_Book>(true) : engine::FindObjectOfType<UI_Book>(true);
    }
};

}  // namespace

void BindNoteBookServices() { Provided<NoteBookScreen>::BindStatic<NoteBook>(); }
