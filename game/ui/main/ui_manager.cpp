/*
 * Gathers the main screen's panels once, in Awake, and serves later calls from the stored handles,
 * testing each for null. Beside them it keeps the badge state: one flag per shop type and per book
 * tab, plus two lists of item codes. The shop button's badge follows whichever call came last,
 * while the note button's badge is worked out from all tab flags at each change. Clearing a shop
 * flag or a code does not redraw a badge by itself.
 */
#include "game/ui/main/ui_manager.h"

#include <algorithm>

#include "game/core/provided.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_money.h"
#include "game/ui/main/ui_title.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(UIManager) {}

namespace {

// Hidden badges are searched too, since one that is off must be found to be switched on. A missing
// button or badge gives null, which ShowBadge accepts.
NewIcon* BadgeOf(const engine::Handle<engine::GameObject>& button) {
    engine::GameObject* go = button.get();
    return go ? go->GetComponentInChildren<NewIcon>(true) : nullptr;
}

void ShowBadge(NewIcon* badge, bool shown) {
    if (badge) badge->SetIsActive(shown);
}

}  // namespace

void UIManager::Awake() {
    m_mainUI = GetComponentInChildren<::UI_Main>(true);
    m_UI_Option = FindPanel(HubPanel::Option);
    m_UITitle = GetComponentInChildren<::UI_Title>(true);
    m_kitchinUI = FindPanel(HubPanel::Kitchen);
    m_harvestUI = FindPanel(HubPanel::Harvest);
    m_UIDoll = FindPanel(HubPanel::Doll);
    m_hallUI = FindPanel(HubPanel::Hall);
    m_UIRasting = FindPanel(HubPanel::Roasting);
    m_UISpinning = FindPanel(HubPanel::Spinning);
    m_UI_Tuto = FindPanel(HubPanel::Tuto);
    // Unlike the panels, the money display is taken only if it is active at this moment; otherwise
    // m_moneyLocation stays null as well.
    m_UIMoney = GetComponentInChildren<UI_Main_Money>(false);
    if (UI_Main_Money* money = m_UIMoney.get()) m_moneyLocation = engine::RectTransformOf(money);

    if (::UI_Main* main = m_mainUI.get()) main->SetCanOpenInterior(false);
    // The hall panel is made ready now, before it is first shown; it runs its
    // own creation step as well when it is created.
    if (engine::Component* hall = m_hallUI.get()) Provided<HallService>::Get().Initiate_HallPanel(hall);
    // The popup layer may be hidden in the scene, so it is looked up among inactive children and
    // switched on here.
    if (PopupManager* popups = GetComponentInChildren<PopupManager>(true)) popups->gameObject()->SetActive(true);
}

// The panel classes are not known to this folder, so the type comes from a registry at run time
// and the search goes by that type. An unregistered type gives null; of several matches the first
// is taken.
engine::Component* UIManager::FindPanel(HubPanel panel) const {
    const engine::TypeInfo* type = Provided<HubPanelTypes>::Get().PanelType(panel);
    if (!type) return nullptr;
    std::vector<engine::Component*> found;
    gameObject()->GetComponentsInChildren(*type, true, found);
    return found.empty() ? nullptr : found.front();
}

// Get_Panel tries these in order and returns the first that fits the type asked for. The option
// screen is not among them and is reached by its search through the children.
std::array<const engine::Handle<engine::Component>*, 7> UIManager::StationPanels() const {
    return {&m_kitchinUI, &m_harvestUI, &m_UIDoll, &m_hallUI, &m_UIRasting, &m_UISpinning, &m_UI_Tuto};
}

::UI_Main* UIManager::UI_MAIN() const { return m_mainUI.get(); }
::UI_Title* UIManager::UI_Title() const { return m_UITitle.get(); }

// ---- screens ------------------------------------------------------------------

void UIManager::Refresh() {
    if (UI_Main_Money* money = m_UIMoney.get()) money->Refresh();
}

bool UIManager::IsTutorialActive() const {
    engine::Component* tuto = m_UI_Tuto.get();
    return tuto && tuto->gameObject()->activeInHierarchy();
}

void UIManager::Set_StoryMode_UI(bool on) {
    if (UI_Main_Money* money = m_UIMoney.get()) money->gameObject()->SetActive(on);
    if (::UI_Main* main = m_mainUI.get()) {
        main->Set_StoryMode_UI(on);
        // The note book is closed on entering and on leaving story mode alike.
        main->TurnOff_Note();
    }
}

void UIManager::Set_Active_MainUI(bool active) {
    if (::UI_Main* main = m_mainUI.get()) main->gameObject()->SetActive(active);
}

void UIManager::TurnOff_UI() {
    PopupManager::instance()->OnClick_RightBox();
    Provided<ShopService>::Get().Close_AllShopUI();
    if (::UI_Main* main = m_mainUI.get()) {
        main->TurnOff_Note();
        main->TurnOff_Option();
        main->TurnOff_Adventure();
    }
}

// ---- badges -------------------------------------------------------------------

int UIManager::ShopIndex(SHOP_TYPE type) {
    const int index = static_cast<int>(type);
    // Types 0 to 3 pass as they are; 4 or a negative value gives -1, which callers take as "do
    // nothing".
    if (index >= 0 && index < kShopFlagCount) return index;
    engine::Debug::LogWarning("UIManager: shop type " + std::to_string(index) + " has no new badge");
    return -1;
}

int UIManager::BookIndex(BOOK_TYPE type) {
    const int index = static_cast<int>(type);
    if (index >= 0 && index < kBookTabCount) return index;
    engine::Debug::LogWarning("UIManager: book type " + std::to_string(index) + " has no new badge");
    return -1;
}

// A plain question: a type out of range answers false without the log line that ShopIndex writes.
bool UIManager::ShopFlag(SHOP_TYPE type) const {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kShopFlagCount && m_isNewIconActive_Shop[index];
}

void UIManager::ShowShopBadge(bool shown) {
    if (::UI_Main* main = m_mainUI.get()) ShowBadge(BadgeOf(main->m_btnSpecial), shown);
}

void UIManager::SetActive_NewIcon_inStore(SHOP_TYPE type, bool active, int itemCode) {
    const int index = ShopIndex(type);
    if (index < 0) return;
    m_isNewIconActive_Shop[index] = active;
    ShowShopBadge(true);
    // A code of 0 or less means no item. A code already listed is not added again, so reporting
    // item 7 twice leaves one 7.
    if (itemCode > 0 && std::find(m_getItemCodes.begin(), m_getItemCodes.end(), itemCode) == m_getItemCodes.end())
        m_getItemCodes.push_back(itemCode);
}

// Can also switch the badge off: it ends up showing this type's flag, and the flag is dropped
// first when no codes are left. With the flag set and the list holding only 7, the badge is lit;
// after Remove_GetStoreItemList(7) the same call puts it out. The list is shared by the shop
// types, so a code of another type keeps the flag too.
void UIManager::TurnOn_NewIcon_inStore(SHOP_TYPE type) {
    const int index = ShopIndex(type);
    if (index < 0) return;
    if (m_getItemCodes.empty()) m_isNewIconActive_Shop[index] = false;
    ShowShopBadge(m_isNewIconActive_Shop[index]);
}

// Changes the flag alone; the shop button keeps its badge until a later call draws it again.
void UIManager::TurnOff_NewIcon_Store(SHOP_TYPE type) {
    const int index = ShopIndex(type);
    if (index >= 0) m_isNewIconActive_Shop[index] = false;
}

void UIManager::Remove_GetStoreItemList(int itemCode) {
    auto it = std::find(m_getItemCodes.begin(), m_getItemCodes.end(), itemCode);
    // One erase is enough, because SetActive_NewIcon_inStore lets no duplicate in. An unlisted
    // code is ignored.
    if (it != m_getItemCodes.end()) m_getItemCodes.erase(it);
}

void UIManager::Clear_GetItemCodeList(const std::string& subCategory) {
    ItemManager* items = ItemManager::instance();
    // The size is read on every pass because the list shrinks during the walk. A code without an
    // item record stays.
    for (size_t i = 0; i < m_getItemCodes.size(); ++i) {
        ItemManager::ItemInfoPtr info = items->Get_ItemInfo(m_getItemCodes[i]);
        // The position advances after a removal too: the code that moved into
        // this place is not tested in this call.
        if (info && info->m_strSubCategory == subCategory)
            m_getItemCodes.erase(m_getItemCodes.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void UIManager::SetActive_NewIcon_inNote(BOOK_TYPE type, bool active, int itemCode) {
    const int index = BookIndex(type);
    if (index < 0) return;
    // Stored before the main screen is looked up, so the flag is right even when there is no badge
    // to draw.
    m_isNewIconActive_Note[index] = active;
    ::UI_Main* main = m_mainUI.get();
    if (main)
        if (engine::GameObject* note = main->m_noteUI.get())
            ShowBadge(Provided<NoteBookScreen>::Get().TabNewIcon(note, type), active);
    if (main) {
        NewIcon* noteBadge = BadgeOf(main->m_btnNote);
        // The button's badge stands for all tabs. With tabs 0 and 2 flagged, clearing 0 leaves it
        // lit because of 2; clearing 2 as well puts it out.
        ShowBadge(noteBadge, false);
        const bool any =
            std::any_of(m_isNewIconActive_Note.begin(), m_isNewIconActive_Note.end(), [](bool flag) { return flag; });
        if (any) ShowBadge(noteBadge, true);
    }
    // Unlike the shop's list this one keeps duplicates, and the code is added whether the flag was
    // set or cleared. Clear_NewItemCodeList empties it.
    if (itemCode > 0) m_newItemCodes.push_back(itemCode);
}

// Reads the stored flag, not the badge on screen; a tab out of range answers false.
bool UIManager::IsNewActive_Note(BOOK_TYPE type) const {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kBookTabCount && m_isNewIconActive_Note[index];
}
