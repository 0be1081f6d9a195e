/*
 * Runs the note book's frame: its tabs, the page behind each, the detail popup, and the ways to
 * close it. Enabling the book locks movement between areas and hides the area's own screen;
 * disabling it brings the screen back and unlocks movement unless the roaster's or kitchen's state
 * forbids it. A tab button hands its type to UI_Book, which swaps pages and selects the matching
 * button. The back key and the back button share one closing path, which shuts an open customer
 * popup before the book itself.
 */
#include "game/ui/book/ui_book.h"

#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/ui/book/book_customer_page.h"
#include "game/ui/book/book_services.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(UI_Book) {
    t.Field("m_tabNewIcons", &UI_Book::m_tabNewIcons);
    t.Field("m_buttons", &UI_Book::m_buttons);
    t.Field("m_bookUIs", &UI_Book::m_bookUIs);
    t.Field("m_itemInfoPopup", &UI_Book::m_itemInfoPopup);
    t.Field("m_titleText", &UI_Book::m_titleText);
    engine::DeclareMethod(t, "OnClick_PopHandle", &UI_Book::OnClick_PopHandle);
}

ENGINE_REGISTER(ButtonMenu) {
    t.Field("m_bookType", &ButtonMenu::m_bookType);
    t.Field("m_icon", &ButtonMenu::m_icon);
    t.Field("m_select", &ButtonMenu::m_select);
    engine::DeclareMethod(t, "OnClick", &ButtonMenu::OnClick);
}

ENGINE_REGISTER(ButtonBackBook) {
    t.Field("m_customerPopupUI", &ButtonBackBook::m_customerPopupUI);
    t.Field("m_noteUI", &ButtonBackBook::m_noteUI);
    // Update both tests and consumes the back key, so its place among the other handlers of that
    // key matters.
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick", &ButtonBackBook::OnClick);
}

namespace {

// An area that does not exist counts as disabled.
bool AreaEnabled(AreaManager::Area_Flag flag) {
    Area* area = AreaManager::instance()->Get_Area(flag);
    return area && area->Is_EnableArea();
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// ---- UI_Book ------------------------------------------------------------------------

NewIcon* UI_Book::TabNewIcon(BOOK_TYPE type) const {
    // The type's value is the index. m_buttons and m_bookUIs are indexed the same way in
    // ChangeCategory, so all three lists must follow the order of BOOK_TYPE.
    const auto index = static_cast<size_t>(type);
    return index < m_tabNewIcons.size() ? m_tabNewIcons[index].get() : nullptr;
}

// Whatever is locked or hidden here has to be undone in Set_DisableBook, which runs from
// OnDisable.
void UI_Book::OnEnable() {
    AreaManager::instance()->SetMOVEABLE(false);
    // The area's own screen (the hall's balloons, a station's buttons) would
    // draw and take taps over the book.
    AreaManager::instance()->Active_Area_UI(false);
    if (engine::Text* title = m_titleText.get())
        title->SetText(PopupManager::instance()->GetOutputContext("system_0097"));
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, false);
}

void UI_Book::OnDisable() { Set_DisableBook(); }

void UI_Book::Set_DisableBook() {
    BookProduction& production = Provided<BookProduction>::Get();
    book::ProductionState state;
    state.roastingEnabled = AreaEnabled(AreaManager::Area_Flag::Tea_Roasting);
    // The roaster is asked only while its area is enabled; otherwise the state keeps its defaults.
    if (state.roastingEnabled) {
        state.roastingAuto = production.RoastingAuto();
        state.roastingTime = production.RoastingTime();
    }
    state.kitchenEnabled = AreaEnabled(AreaManager::Area_Flag::Kitchen);
    // Roasting goes first: with both areas enabled the kitchen is not asked, and kitchenRelocating
    // keeps its default.
    if (!state.roastingEnabled && state.kitchenEnabled) state.kitchenRelocating = production.KitchenRelocating();
    AreaManager::instance()->SetMOVEABLE(!book::KeepsAreaMovesLocked(state));
    AreaManager::instance()->Active_Area_UI(true);
    // TODO(tutorial): Tutorial::TurnBack_Tutorial for a tutorial under the book's parent.
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, true);
}

void UI_Book::ButtonStateClear() {
    for (const auto& button : m_buttons)
        if (ButtonMenu* tab = button.get()) tab->Set_Select(false);
}

// NONE returns before anything changes, so the current tab stays. Choosing the tab already open
// selects its button again but does not switch its page off and on, since SetShown skips an object
// already in the wanted state.
void UI_Book::ChangeCategory(BOOK_TYPE type) {
    if (type == BOOK_TYPE::NONE) return;
    m_eCategory = type;
    engine::Debug::Log("UI_Book: tab " + std::to_string(static_cast<int>(type)));
    ButtonStateClear();
    UIManager::instance()->SetActive_NewIcon_inNote(type, false, -1);
    const auto index = static_cast<size_t>(type);
    if (index < m_buttons.size())
        if (ButtonMenu* tab = m_buttons[index].get()) tab->Set_Select(true);
    // Hide first, so a page's disable step runs before the next page's enable step.
    for (size_t i = 0; i < m_bookUIs.size(); ++i)
        if (i != index) SetShown(m_bookUIs[i].get(), false);
    if (index < m_bookUIs.size()) SetShown(m_bookUIs[index].get(), true);
    // Only the tea and doll pages have entries to detail; on the other tabs the popup is hidden.
    const bool withPopup = type == BOOK_TYPE::ITEM || type == BOOK_TYPE::DOLL;
    SetShown(m_itemInfoPopup.get(), withPopup);
    if (withPopup) Set_PopupAnim(true);
}

void UI_Book::Open_CustomerPage(const std::string& customer) {
    if (auto* page = GetComponentInChildren<CustomerListBookUI>()) page->Open_Popup(customer);
}

// The four quest getters keep nothing here and pass each call to the bound BookStories, whose
// defaults are 0, an empty code and no data.
int UI_Book::Get_CurrentQuestCount() { return Provided<BookStories>::Get().Get_CurrentQuestCount(); }
int UI_Book::Get_QuestNumber() { return Provided<BookStories>::Get().Get_QuestNumber(); }
std::string UI_Book::Get_QuestCode(int number) { return Provided<BookStories>::Get().GetQuestCode(number); }
std::shared_ptr<questData> UI_Book::Get_QuestData(const std::string& code) {
    return Provided<BookStories>::Get().GetQuestData(code);
}

void UI_Book::Set_PopupAnim(bool open) {
    // Recorded even when the popup or its animator is missing.
    m_isOpen = open;
    if (engine::GameObject* popup = m_itemInfoPopup.get())
        if (auto* animator = popup->GetComponent<engine::Animator>()) animator->SetBool("isOpen", open);
}

// ---- ButtonMenu ---------------------------------------------------------------------

void ButtonMenu::OnClick() {
    // ChangeCategory clears the other tabs and selects this one. The steps below also run for a
    // button with no book above it, which then still shows itself as selected.
    if (UI_Book* book = GetComponentInParent<UI_Book>(true)) book->ChangeCategory(m_bookType);
    UIManager::instance()->SetActive_NewIcon_inNote(m_bookType, false, -1);
    SoundManager::instance()->Play_Audio("sfx_button1");
    Set_Select(true);
}

void ButtonMenu::Set_Select(bool active) {
    m_isSelected = active;
    SetShown(m_select.get(), active);
    // Channels are given as bytes over 255, so 158 becomes about 0.62; the last value is the
    // opacity, already between 0 and 1.
    static constexpr engine::Color kIdle{158.0f / 255.0f, 169.0f / 255.0f, 165.0f / 255.0f, 0.8f};
    if (engine::Image* icon = m_icon.get()) icon->SetColor(active ? Constant::g_colYellow : kIdle);
}

// ---- ButtonBackBook -----------------------------------------------------------------

void ButtonBackBook::Update() {
    // While any popup is open the key is left unconsumed for it, and the book stays as it is.
    if (!engine::Input::BackReleased() || !PopupManager::instance()->IsTurnOff_All()) return;
    // Consumed before anything closes, so a handler running later does not act on the same press.
    engine::Input::ConsumeBack();
    if (!ClosePopup()) CloseBook(true);
}

void ButtonBackBook::OnClick() {
    if (!ClosePopup()) CloseBook(false);
}

// True means the press was used up: the first one closes the customer popup and the next one the
// book. A popup under a hidden page does not count as open, even if its own flag is still on.
bool ButtonBackBook::ClosePopup() {
    engine::GameObject* popup = m_customerPopupUI.get();
    if (!popup || !popup->activeInHierarchy()) return false;
    popup->SetActive(false);
    return true;
}

// The back key passes true and so also turns the inventory on; the back button leaves it alone.
// The note is hidden last, and if UI_Book sits on or under it, that is what triggers
// Set_DisableBook.
void ButtonBackBook::CloseBook(bool showTray) {
    ScreenPause::Resume();
    if (showTray)
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(true);
    SetShown(m_noteUI.get(), false);
}
