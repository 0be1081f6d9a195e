/*
 * Draws the list of teas, keeps the player's choice and turns a confirmed choice into the saved
 * menu for one ticket. Init_TodayMenu resets the state on opening: it builds the "all" list, sets
 * m_menuCode to the running menu and clears m_selectMenuCode. Select_Menu then writes
 * m_selectMenuCode, where a positive code is a tea that can be confirmed, 0 means nothing to
 * confirm and kNoTea asks to end the menu. OnClick_Confirm branches on that value, with a question
 * popup where one is needed, and Confirm pays, saves and closes. The tabs only rebuild the list
 * through Show_List.
 */
#include "game/hall/today_menu_popup.h"

#include <algorithm>

#include "engine/text/format.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/today_menu.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_item.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/main/ui_title.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(UI_TodayMenu_CategoryButton) {
    t.Field("m_context", &UI_TodayMenu_CategoryButton::m_context);
    t.Field("m_text", &UI_TodayMenu_CategoryButton::m_text);
    engine::DeclareMethod(t, "OnClick", &UI_TodayMenu_CategoryButton::OnClick);
}
ENGINE_REGISTER(UI_Today_Howto) {
    t.Field("m_title", &UI_Today_Howto::m_title);
    t.Field("m_context", &UI_Today_Howto::m_context);
    engine::DeclareMethod(t, "Close", &UI_Today_Howto::Close);
}
ENGINE_REGISTER(UI_TodayMenuPopup) {
    t.Field("m_titleText", &UI_TodayMenuPopup::m_titleText);
    t.Field("m_teaName", &UI_TodayMenuPopup::m_teaName);
    t.Field("m_teaImage", &UI_TodayMenuPopup::m_teaImage);
    t.Field("m_nonTea", &UI_TodayMenuPopup::m_nonTea);
    t.Field("m_teaObjs", &UI_TodayMenuPopup::m_teaObjs);
    t.Field("m_root", &UI_TodayMenuPopup::m_root);
    t.Field("m_button", &UI_TodayMenuPopup::m_button);
    t.Field("m_itemCount", &UI_TodayMenuPopup::m_itemCount);
    t.Field("m_buttons", &UI_TodayMenuPopup::m_buttons);
    t.Field("m_howto", &UI_TodayMenuPopup::m_howto);
    t.Field("m_menuCode", &UI_TodayMenuPopup::m_menuCode, false);
    t.Field("m_selectMenuCode", &UI_TodayMenuPopup::m_selectMenuCode, false);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_NonTea", &UI_TodayMenuPopup::OnClick_NonTea);
    engine::DeclareMethod(t, "OnClick_Confirm", &UI_TodayMenuPopup::OnClick_Confirm);
    engine::DeclareMethod(t, "OnClick_Howto", &UI_TodayMenuPopup::OnClick_Howto);
    engine::DeclareMethod(t, "OnClick_Close", &UI_TodayMenuPopup::OnClick_Close);
}

namespace {

// Caption colour of a tab that is not selected; Show_List puts the tabs back to it before one of
// them is turned white.
constexpr engine::Color kTabColour{0.518f, 0.413f, 0.325f, 1.0f};
constexpr const char* kAll = "all";
constexpr const char* kConfirmCaption = "toast_0079";
constexpr const char* kEntryPrefix = "Entry_";

PopupManager& Popups() { return *PopupManager::instance(); }
std::string Text(const char* code) { return Popups().GetOutputContext(code); }

void SetShown(engine::GameObject* go, const char* child, bool shown) { book::SetChildShown(go, child, shown); }

// Codes the hall can serve at the moment. Without a hall area the result is empty, so every tea is
// drawn grey and none can be confirmed.
std::vector<int> OrderMenu() {
    auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    return hall ? hall->Get_OrderMenu() : std::vector<int>{};
}

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A missing ticket record counts as owning none, which sends OnClick_Confirm to the shop question
// instead of to payment.
int TicketCount() {
    const ItemManager::ItemInfoPtr ticket = ItemManager::instance()->Get_ItemInfo(TodayMenuController::kTicket);
    return ticket ? ticket->m_iItemCount : 0;
}

}  // namespace

// ---- tabs and how-to ---------------------------------------------------------------------------

const char* UI_TodayMenu_CategoryButton::CaptionCode(const std::string& context) {
    if (context == "Hot") return "system_0350";
    if (context == "Ice") return "system_0351";
    // Any category other than the two above, "all" included, gets this caption.
    return "system_0136";
}

void UI_TodayMenu_CategoryButton::OnEnable() {
    if (engine::Text* label = m_text.get()) label->SetText(Text(CaptionCode(m_context)));
}

void UI_TodayMenu_CategoryButton::OnClick() {
    auto* popup = GetComponentInParent<UI_TodayMenuPopup>(true);
    if (popup) popup->Show_List(m_context);
    // Must follow Show_List, which resets the colour of the popup's tabs, this one included; the
    // other way round the white would be lost at once.
    if (engine::Text* label = m_text.get()) label->SetColor(Constant::g_colWhite);
}

void UI_Today_Howto::OnEnable() {
    if (engine::Text* title = m_title.get()) title->SetText(Text("Howto_1075"));
    if (engine::Text* context = m_context.get()) context->SetText(Text("Howto_1076"));
}

// ---- the list ----------------------------------------------------------------------------------

std::vector<int> UI_TodayMenuPopup::Listed(const std::vector<Tea>& teas, const std::string& category) {
    std::vector<int> listed;
    // Keeps the order of the input. With "Hot", a hot tea 101, an iced tea 102 and 101 once more,
    // all in the book and allowed, give just {101}: 102 fails the temperature test and the second
    // 101 is a duplicate.
    for (const Tea& tea : teas) {
        if (!tea.inBook || !TodayMenuController::CanBeMenu(tea.variableName)) continue;
        if ((category == "Hot" && !tea.hot) || (category == "Ice" && tea.hot)) continue;
        // One entry per code, because entries are named after their code and Entry returns the
        // first match.
        if (!Contains(listed, tea.itemCode)) listed.push_back(tea.itemCode);
    }
    return listed;
}

std::vector<UI_TodayMenuPopup::Tea> UI_TodayMenuPopup::Teas() const {
    TodayMenuController* menu = TodayMenuController::instance();
    const auto& rows = menu->Get_Dict();
    SaveManager* save = SaveManager::instance();
    std::vector<Tea> teas;
    // Walks m_recipeOrder and not the rows, since this order is what the player sees: Listed and
    // Show_List both preserve it.
    for (int code : menu->m_recipeOrder) {
        const auto row = rows.find(code);
        const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
        // A code needs both a recipe row and an item record. The test has to stand before the
        // first use of either, as both are dereferenced below.
        if (row == rows.end() || !item) continue;
        // A book code of 0 or less means the tea cannot be in the book, and the save is not asked
        // about it.
        const int book = row->second.m_bookCode;
        teas.push_back(
            {code, row->second.m_isHot, book > 0 && save->Book_Contain("Tea", book), item->m_strVariableName});
    }
    return teas;
}

// Parent for new entries; a scene without m_root gets them directly under the popup.
static engine::Transform* Root(const UI_TodayMenuPopup& popup) {
    engine::Transform* root = popup.m_root.get();
    return root ? root : popup.transform();
}

void UI_TodayMenuPopup::Clear_List() {
    for (const engine::Handle<engine::GameObject>& entry : m_teaList)
        if (engine::GameObject* go = entry.get()) {
            // Renamed and hidden ahead of Destroy, so an object that outlives this call is neither
            // seen nor still carries an "Entry_" name beside its replacement.
            go->SetName("Removed");
            go->SetActive(false);
            engine::Destroy(go);
        }
    m_teaList.clear();
}

// Rebuilds the entries for one category from scratch. It changes only what is displayed:
// m_menuCode, m_selectMenuCode and the confirm button stay as they were.
void UI_TodayMenuPopup::Show_List(const std::string& category) {
    for (const auto& tab : m_buttons)
        if (UI_TodayMenu_CategoryButton* button = tab.get())
            if (engine::Text* label = button->m_text.get()) label->SetColor(kTabColour);
    Clear_List();
    engine::GameObject* source = m_teaObjs.get();
    // Without the template the list stays empty, the old entries having already been removed.
    if (!source) return;
    // Fetched once for the whole loop, so all entries are coloured from the same state of the
    // hall.
    const std::vector<int> orderable = OrderMenu();
    for (int code : Listed(Teas(), category)) {
        engine::GameObject* entry = engine::Instantiate(source, Root(*this));
        // This name is the key by which Entry finds the object again, so both must build it the
        // same way.
        entry->SetName(kEntryPrefix + std::to_string(code));
        entry->SetActive(true);
        SetShown(entry, "NewIcon", false);
        SetShown(entry, "Select", false);
        if (auto* item = entry->GetComponent<BookItem>()) {
            item->SetItemInfo(code, true);
            item->BindButton();
        }
        // Greyed while the kitchen cannot make it now; it can still be looked at.
        if (engine::Transform* picture = entry->transform()->Find("Picture"))
            if (auto* image = picture->gameObject()->GetComponent<engine::Image>())
                image->SetColor(Contains(orderable, code) ? engine::Color::white() : Constant::g_colGrey);
        m_teaList.emplace_back(entry);
    }
    if (engine::GameObject* none = m_nonTea.get()) {
        // New entries have just been added, so the no-tea entry is moved back to the front of its
        // siblings.
        none->transform()->SetAsFirstSibling();
        SetShown(none, "Select", false);
    }
}

// Searches only the entries of the tab now shown: an iced tea gives null while the "Hot" list is
// up. Handles whose object is gone are passed over.
engine::GameObject* UI_TodayMenuPopup::Entry(int itemCode) const {
    const std::string name = kEntryPrefix + std::to_string(itemCode);
    for (const auto& entry : m_teaList)
        if (engine::GameObject* go = entry.get(); go && go->name() == name) return go;
    return nullptr;
}

// ---- opening, choosing, confirming ------------------------------------------------------------

void UI_TodayMenuPopup::Init_TodayMenu(int menuCode) {
    gameObject()->SetActive(true);
    if (engine::Text* title = m_titleText.get()) title->SetText(Text("system_0349"));
    // Starts in the "button_null" style with no price line, matching the empty choice set at the
    // end of this method.
    if (ButtonPopup* button = m_button.get()) button->Initiate(Text(kConfirmCaption), "", "button_null", "");
    Show_List(kAll);
    // Show_List has just reset the tab colours. The first tab is marked for the "all" list, so
    // m_buttons must keep that tab at the front.
    if (!m_buttons.empty())
        if (UI_TodayMenu_CategoryButton* first = m_buttons.front().get())
            if (engine::Text* label = first->m_text.get()) label->SetColor(Constant::g_colWhite);
    Refresh_Count();
    // A code without an item record is treated like 0, that is, as no running menu.
    if (menuCode > 0 && ItemManager::instance()->Get_ItemInfo(menuCode)) {
        m_menuCode = menuCode;
        Set_TeaPanel(menuCode);
    } else {
        m_menuCode = 0;
        Set_TeaPanel(0);
    }
    // Drops any earlier choice. Confirm calls this method halfway through, which is why it works
    // from its own copy of the code.
    m_selectMenuCode = 0;
}

void UI_TodayMenuPopup::Refresh_Count() {
    if (engine::Text* count = m_itemCount.get()) count->SetText(std::to_string(TicketCount()));
}

void UI_TodayMenuPopup::Set_TeaPanel(int itemCode) {
    engine::Text* name = m_teaName.get();
    // The panel is reached as the grandparent of the name label, so moving that label in the scene
    // changes which object is shown and hidden here.
    engine::Transform* parent = name ? name->transform()->parent() : nullptr;
    engine::Transform* panel = parent ? parent->parent() : nullptr;
    const ItemManager::ItemInfoPtr tea = itemCode > 0 ? ItemManager::instance()->Get_ItemInfo(itemCode) : nullptr;
    if (panel) panel->gameObject()->SetActive(tea != nullptr);
    // With no tea the panel is already hidden, and its old name and picture can stay.
    if (!tea) return;
    if (name) name->SetText(tea->m_strKorName);
    if (engine::Image* image = m_teaImage.get())
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, tea->m_strMainSpriteName));
}

// Moves the "Select" mark, fills the panel and decides what Confirm may act on. A tea that cannot
// be confirmed is still marked and shown; only the stored choice becomes 0.
void UI_TodayMenuPopup::Select_Menu(int itemCode) {
    for (const auto& entry : m_teaList) SetShown(entry.get(), "Select", false);
    if (engine::GameObject* none = m_nonTea.get()) SetShown(none, "Select", false);
    const ItemManager::ItemInfoPtr tea = itemCode > 0 ? ItemManager::instance()->Get_ItemInfo(itemCode) : nullptr;
    std::string small;
    std::string style = "button_green";
    if (tea) {
        Set_TeaPanel(itemCode);
        const ItemManager::ItemInfoPtr ticket = ItemManager::instance()->Get_ItemInfo(TodayMenuController::kTicket);
        small = engine::FormatSafe(Text("system_0298"), (ticket ? ticket->m_strKorName : std::string()) + " x1 ");
        // With menu 101 running and 101 and 102 servable, tapping 102 stores 102 and a green
        // button, while tapping 101 stores 0 and "button_null", since it is already running.
        const bool selectable = itemCode != m_menuCode && Contains(OrderMenu(), itemCode);
        style = selectable ? "button_green" : "button_null";
        m_selectMenuCode = selectable ? itemCode : 0;
    } else {
        Set_TeaPanel(0);
        m_selectMenuCode = kNoTea;
    }
    if (ButtonPopup* button = m_button.get()) button->Initiate(Text(kConfirmCaption), small, style, "icon_todaymenu");
    engine::GameObject* tapped = tea ? Entry(itemCode) : m_nonTea.get();
    SetShown(tapped, "Select", true);
}

void UI_TodayMenuPopup::Ask(const std::string& popupCode, const std::string& name,
                            std::function<void(UI_TodayMenuPopup&)> then) {
    // The answer can arrive after the popup is destroyed. The handle then yields null and the
    // answer is dropped, where a captured "this" would dangle.
    engine::Handle<UI_TodayMenuPopup> self(this);
    const auto right = [self, then] {
        if (UI_TodayMenuPopup* popup = self.get()) then(*popup);
    };
    if (!Popups().Initiate_SimplePopup(popupCode, nullptr, right, ResourceManager::ATLAS::Icon, "", 0, name))
        engine::Debug::LogWarning("UI_TodayMenuPopup: no simple popup \"" + popupCode + "\"; nothing changes");
}

void UI_TodayMenuPopup::OnClick_Confirm() {
    const int choice = m_selectMenuCode;
    // Tested ahead of the ticket count, because ending a menu costs nothing. The menu is cleared
    // only inside the answer, so declining leaves it running.
    if (choice == kNoTea) {
        Ask("simplepopup88", "", [](UI_TodayMenuPopup& popup) {
            TodayMenuController::instance()->Save_Menu(0, 0.0f);
            popup.m_menuCode = 0;
            popup.Refresh_TitleButtons();
            popup.OnClick_Close();
        });
    } else if (choice == 0) {
        Popups().Initiate_ToastPopup(Text("toast_0230"));
    } else if (TicketCount() <= 0) {
        Ask("simplepopup87", "", [](UI_TodayMenuPopup&) {
            Provided<TodayMenuServices>::Get().Open_CurrencyShop(TodayMenuController::kTicket);
        });
    } else if (m_menuCode == 0) {
        // No menu is running, so nothing would be replaced and no question is asked.
        Confirm();
    } else {
        const ItemManager::ItemInfoPtr tea = ItemManager::instance()->Get_ItemInfo(choice);
        Ask("simplepopup89", tea ? tea->m_strKorName : "", [](UI_TodayMenuPopup& popup) { popup.Confirm(); });
    }
    // Does not wait for an answer; the answers that change the menu refresh the title buttons
    // themselves.
    Refresh_TitleButtons();
}

void UI_TodayMenuPopup::Confirm() {
    const int choice = m_selectMenuCode;
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr ticket = items->Get_ItemInfo(TodayMenuController::kTicket);
    // The ticket may have gone while the question was open: nothing starts unpaid.
    if (choice <= 0 || !ticket || ticket->m_iItemCount <= 0 || !items->Remove_Item(ticket, 1)) {
        engine::Debug::Log("UI_TodayMenuPopup: no \"item_todaymenu\" to spend; the menu stays");
        Refresh_Count();
        return;
    }
    m_menuCode = choice;
    TodayMenuController::instance()->Save_Menu(choice, TodayMenuController::m_time);
    // Redraws the popup for the new menu and also activates it, so OnClick_Close has to come
    // afterwards.
    Init_TodayMenu(choice);
    Refresh_Count();
    OnClick_Close();
    Refresh_TitleButtons();
    Popups().Start_PeverEffect_TodayMenu();
}

void UI_TodayMenuPopup::Refresh_TitleButtons() {
    if (auto* title = GetComponentInParent<UI_Title>(true)) title->Refresh();
}

void UI_TodayMenuPopup::OnClick_Howto() {
    if (UI_Today_Howto* howto = m_howto.get()) howto->gameObject()->SetActive(true);
}

void UI_TodayMenuPopup::OnClick_Close() {
    // The page's own active flag is cleared as well; left set, it would bring the page back when
    // the popup is next opened.
    if (UI_Today_Howto* howto = m_howto.get()) howto->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

bool UI_TodayMenuPopup::IsTurnOff_UI() const {
    const UI_Today_Howto* howto = m_howto.get();
    // Uses activeInHierarchy, so a page or popup hidden by a parent counts as turned off even if
    // its own flag is set.
    const bool howtoShown = howto && howto->gameObject()->activeInHierarchy();
    return !howtoShown && !gameObject()->activeInHierarchy();
}

void UI_TodayMenuPopup::Update() {
    // The back key is left alone while another popup or the shop is open, so that this popup does
    // not close underneath it.
    if (!engine::Input::BackReleased() || !Popups().IsTurnOff_All() || Provided<TodayMenuServices>::Get().IsShopOpen())
        return;
    engine::Input::ConsumeBack();
    // One press closes one layer: the how-to page first, the popup itself on the next press.
    if (UI_Today_Howto* howto = m_howto.get(); howto && howto->gameObject()->activeSelf()) {
        howto->Close();
        return;
    }
    OnClick_Close();
    // Only closing by the back key also hides the inventory; OnClick_Close by itself leaves it as
    // it is.
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(false);
}
