/*
 * Fills the acquisition card from many call shapes that all end in Show. Each overload reduces its
 * arguments to a title and one body string, then passes them on with a label naming the form that
 * was called. Item names come from ItemManager, texts from PopupManager, and doll names from the
 * record or the caller. Arguments without a parameter name, such as image lists, flags and popup
 * types, have no effect on what is shown.
 */
#include "game/ui/popup_notice.h"

#include "engine/text/format.h"
#include "game/items/item_manager.h"
#include "game/ui/popup_manager.h"

ENGINE_REGISTER(PopupNotice) {
    t.Field("m_title", &PopupNotice::m_title);
    t.Field("m_body", &PopupNotice::m_body);
}

namespace {
// An item code without a record gives an empty name, so callers need no null check of their own.
std::string ItemName(int code) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(code);
    return info ? info->m_strKorName : "";
}
std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
}  // namespace

// The one place that changes the card. The call is recorded first, even if both labels are
// missing; a missing label is skipped and the other is still written. Both texts are overwritten
// on each call, so an empty string clears what the previous call left.
void PopupNotice::Show(const std::string& form, const std::string& title, const std::string& body) {
    m_calls.push_back(form);
    gameObject()->SetActive(true);
    if (engine::Text* t = m_title.get()) t->SetText(title);
    if (engine::Text* t = m_body.get()) t->SetText(body);
}

void PopupNotice::SetGettingPopup(const std::string& title, const std::string& textCode, const std::vector<int>&,
                                  POPUP_TYPE, const std::string& context) {
    // The text found for textCode serves as the format and context as its argument; the item codes
    // do not reach the card.
    Show("SetGettingPopup(items)", title, engine::FormatSafe(Text(textCode), context));
}

void PopupNotice::SetGettingPopup(const std::string& title, const std::string& textCode, int itemCode, POPUP_TYPE) {
    Show("SetGettingPopup(item)", title, engine::FormatSafe(Text(textCode), ItemName(itemCode)));
}

void PopupNotice::SetGettingPopup(const std::string& title, const std::string& textCode, int itemCode, POPUP_TYPE,
                                  const Names&) {
    Show("SetGettingPopup(layers)", title, engine::FormatSafe(Text(textCode), ItemName(itemCode)));
}

void PopupNotice::SetGettingPopup_Doll(const std::string&, const std::string& title, const Dolls& doll,
                                       const std::string& name, bool, bool, bool) {
    // A name given by the caller wins over the stored one: with name "Mia" the body is "Mia", with
    // an empty name it is the record's m_strDollName.
    Show("SetGettingPopup_Doll(record)", title, name.empty() ? doll.m_strDollName : name);
}

void PopupNotice::SetGettingPopup_Doll(const std::string&, const std::string& title, const Names&, const Names&,
                                       const std::string& name, bool, bool, bool) {
    Show("SetGettingPopup_Doll(parts)", title, name);
}

void PopupNotice::SetGettingPopup_Doll(const std::string&, const std::string& title, const std::string& textCode,
                                       const Names&, const Names&, const std::string&, bool, bool, bool) {
    // The looked-up text is the whole body here; it is not formatted, and the doll's name is not
    // put into it.
    Show("SetGettingPopup_Doll(parts, text)", title, Text(textCode));
}

void PopupNotice::SetGettingPopup_Doll(const std::string&, const std::string& title, const std::string& textCode,
                                       const Dolls&, const std::string&, bool, bool, bool) {
    Show("SetGettingPopup_Doll(record, text)", title, Text(textCode));
}

void PopupNotice::SetGettingPopup_DisplayDoll(const std::string&, const Dolls& doll, bool) {
    Show("SetGettingPopup_DisplayDoll(record)", "", doll.m_strDollName);
}

void PopupNotice::SetGettingPopup_DisplayDoll(const std::string&, const DollMakeInfo&, bool) {
    // DollMakeInfo carries only durability, so there is no name to write and both labels are
    // cleared.
    Show("SetGettingPopup_DisplayDoll(workshop)", "", "");
}

void PopupNotice::SetGettingPopup_DisplayDoll(const std::string& title, int itemCode, const DollMakeInfo&) {
    Show("SetGettingPopup_DisplayDoll(accessory)", title, ItemName(itemCode));
}

void PopupNotice::SetGettingPopup_DisplayDoll(int itemCode, const Names&, const Names&, bool) {
    Show("SetGettingPopup_DisplayDoll(set)", "", ItemName(itemCode));
}

void PopupNotice::SetGettingPopup_DisplayDoll_noHP(const std::string&, const std::string& titleCode, const Dolls& doll,
                                                   bool) {
    // The title arrives as a text code and is looked up, unlike the title of the accessory form,
    // which is shown as given.
    Show("SetGettingPopup_DisplayDoll_noHP", Text(titleCode), doll.m_strDollName);
}

void PopupNotice::SetGettingPopup_DisplayTea(int itemCode, const Names&) {
    Show("SetGettingPopup_DisplayTea", "", ItemName(itemCode));
}
