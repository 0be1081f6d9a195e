// Script command of the note book's records, written as the hall, the doll
// shelf and the mailbox write them:
//   book Tea CODE     a tea served for the first time (its book code), marked new
//   book Doll CODE    a set doll recorded by the shelf
// CODE is an item code or an item's variable name.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/ui_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "book Tea|Doll CODE";

int CodeOf(const std::string& text) {
    int code = 0;
    if (engine::TryParseInt(text, code)) return code;
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(text);
    return item ? item->m_iItemCode : 0;
}

std::string Book(const Args& a, std::ostream&) {
    if (a.size() != 2 || (a[0] != "Tea" && a[0] != "Doll")) return kUsage;
    const int code = CodeOf(a[1]);
    if (code <= 0) return "book: no item " + a[1];
    if (!SaveManager::instance()->Save_BookInfo(a[0], code)) return "book: the save could not be written";
    if (a[0] == "Tea") UIManager::instance()->SetActive_NewIcon_inNote(UI_Book::BOOK_TYPE::ITEM, true, code);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("book", {kUsage, "records a discovery in the note book (a tea is marked new)"}, Book);
    });
    return true;
}();

}  // namespace
