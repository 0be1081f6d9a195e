/*
 * Shows, hides and wires the parts of the main screen and passes the work behind them to services.
 * Change_Button stores the selected area in m_eArea, and a later tap on the shop button reads it
 * to pick a row of kAreaShops. A tap on the note button, or a quest bubble through Open_QuestPage,
 * leads to the note book with a tab chosen. Whether the hall is being decorated is asked anew at
 * each use through InteriorMode(), so no copy of that state can go stale.
 */
#include "game/ui/main/ui_main.h"

#include "engine/skeleton/skeleton_data.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/items/item_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/main/ui_main_money.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/object_shown.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(UI_Main) {
    t.Field("m_inventory", &UI_Main::m_inventory);
    t.Field("m_mainDeco", &UI_Main::m_mainDeco);
    t.Field("m_noteUI", &UI_Main::m_noteUI);
    t.Field("m_optionUI", &UI_Main::m_optionUI);
    t.Field("m_adventureUI", &UI_Main::m_adventureUI);
    t.Field("m_yarnbowlUI", &UI_Main::m_yarnbowlUI);
    t.Field("m_btnSpecial", &UI_Main::m_btnSpecial);
    t.Field("m_btnNote", &UI_Main::m_btnNote);
    t.Field("m_btnCamera", &UI_Main::m_btnCamera);
    t.Field("m_btnOption", &UI_Main::m_btnOption);
    t.Field("m_btnNoteText", &UI_Main::m_btnNoteText);
    t.Field("m_btnShopText", &UI_Main::m_btnShopText);
    t.Field("m_EventWidget", &UI_Main::m_EventWidget);
    t.Field("m_moneyEffect", &UI_Main::m_moneyEffect);
    t.Field("m_main_Money", &UI_Main::m_main_Money);
    t.Field("m_canOpenInterior", &UI_Main::m_canOpenInterior);
    engine::DeclareMethod(t, "On_SpecialButtonClick", &UI_Main::On_SpecialButtonClick);
    engine::DeclareMethod(t, "On_NoteButtonClick", &UI_Main::On_NoteButtonClick);
    engine::DeclareMethod(t, "On_AchiveButtonClick", &UI_Main::On_AchiveButtonClick);
}

namespace {

using Flag = AreaManager::Area_Flag;
using SHOP_TYPE = ItemManager::SHOP_TYPE;

bool InteriorMode() { return Provided<HallService>::Get().IsInteriorMode(); }
// This is UIManager's flag for the scripted opening. The tutorial that takes over note taps is a
// separate question, put to TutorialHooks in On_NoteButtonClick.
bool OpeningShown() { return UIManager::instance()->IsTutorialActive(); }

NewIcon* BadgeOf(const engine::Handle<engine::GameObject>& button) {
    engine::GameObject* go = button.get();
    return go ? go->GetComponentInChildren<NewIcon>(true) : nullptr;
}

void ClearBadge(const engine::Handle<engine::GameObject>& button) {
    if (NewIcon* badge = BadgeOf(button)) badge->SetIsActive(false);
}

void Caption(const engine::Handle<engine::Text>& label, const char* code) {
    if (engine::Text* text = label.get()) text->SetText(PopupManager::instance()->GetOutputContext(code));
}

// The shop each area's shop button opens; Title and the roasting room open none.
struct AreaShop {
    Flag area;
    SHOP_TYPE type;
    const char* category;  // "" selects none
};
constexpr AreaShop kAreaShops[] = {
    {Flag::Doll_Spnning, SHOP_TYPE::material, ""},  {Flag::Doll_Create, SHOP_TYPE::material, "doll"},
    {Flag::Kitchen, SHOP_TYPE::material, "tea_mat"}, {Flag::Tea_Harvest, SHOP_TYPE::material, "harvest"},
    {Flag::Hall_First, SHOP_TYPE::interior, "interior"}, {Flag::Hall_Sceond, SHOP_TYPE::interior, "interior"},
};

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------

void UI_Main::Start() {
    MainDeco_Move(0);
    // Wired in Start because OnEnable runs each time the screen is shown and would add the
    // listener again.
    if (engine::GameObject* note = m_btnNote.get())
        if (auto* button = note->GetComponent<engine::Button>()) button->onClick.AddListener(this, &UI_Main::On_NoteButtonClick);
    Caption(m_btnNoteText, "system_0097");
    Caption(m_btnShopText, "system_0304");
}

// Three outcomes: during the opening the camera button hides and the option button keeps its
// state; in decorating mode both hide; otherwise the camera button shows and the option button
// again keeps its state. The opening is tested first and wins over decorating.
void UI_Main::OnEnable() {
    if (OpeningShown()) {
        SetShown(m_btnCamera, false);
        return;
    }
    SetShown(m_btnCamera, true);
    if (InteriorMode()) {
        SetShown(m_btnOption, false);
        SetShown(m_btnCamera, false);
    }
}

// ---- the serving tray ---------------------------------------------------------------------

void UI_Main::Set_InventoryActive(bool active) { SetShown(m_inventory, active); }
// What the tray holds and which slot is selected is kept behind TrayService; this class just names
// the tray object in each call.
bool UI_Main::Inventory_Full() { return Provided<TrayService>::Get().Inventory_Full(m_inventory.get()); }
bool UI_Main::Inventory_Add(const ItemData& item, ItemManager::CATEGORY category) {
    return Provided<TrayService>::Get().Inventory_Add(m_inventory.get(), item, category);
}
std::optional<int> UI_Main::Get_InventorySelect() {
    return Provided<TrayService>::Get().Select_ItemCode(m_inventory.get());
}
engine::Component* UI_Main::Get_ItemSlotSelect() {
    return Provided<TrayService>::Get().Select_ItemSlot(m_inventory.get());
}
void UI_Main::Inventory_Select_Empty() { Provided<TrayService>::Get().Select_Empty(m_inventory.get()); }
void UI_Main::ItemSlotSelect_End() { Provided<TrayService>::Get().Select_Empty(m_inventory.get()); }

// ---- what shows ---------------------------------------------------------------------------

UI_Main_Money* UI_Main::Money() {
    if (!m_main_Money) m_main_Money = GetComponentInChildren<UI_Main_Money>(true);
    return m_main_Money.get();
}

void UI_Main::Set_MainUI(bool activeMoney, bool activeOther) {
    // Decorating overrides the second flag alone: (true, true) then shows the money box and hides
    // both buttons.
    const bool other = activeOther && !InteriorMode();
    SetShown(m_btnOption, other);
    SetShown(m_btnCamera, other);
    if (UI_Main_Money* money = Money()) money->gameObject()->SetActive(activeMoney);
}

void UI_Main::Set_StoryMode_UI(bool on) {
    SetShown(m_inventory, on);
    SetShown(m_btnSpecial, on);
    SetShown(m_btnNote, on);
}

// Despite the wide name, this pair touches the camera button alone; the option button and the
// money box stay as they are.
void UI_Main::TurnOff_MainUI_forTuto() { SetShown(m_btnCamera, false); }
void UI_Main::TurnOn_MainUI_forTuto() { SetShown(m_btnCamera, true); }
void UI_Main::TurnOff_Note() { SetShown(m_noteUI, false); }
void UI_Main::TurnOff_Option() { SetShown(m_optionUI, false); }
void UI_Main::TurnOff_Adventure() { SetShown(m_adventureUI, false); }
void UI_Main::TurnOn_Yarnbowl() { SetShown(m_yarnbowlUI, true); }
void UI_Main::TurnOff_Yarnbowl() { SetShown(m_yarnbowlUI, false); }

// ---- following the areas ------------------------------------------------------------------

void UI_Main::Change_Button(Area_Flag area) {
    if (InteriorMode()) return;
    // Kept for OpenAreaShop, which has no other way to know the area at the time of the tap.
    m_eArea = area;
    UIManager* hub = UIManager::instance();
    // No case hides the shop button. Tea_Roasting and the two halls leave it as it was: after
    // Set_StoryMode_UI(false), moving to Hall_First keeps it hidden, while moving to Kitchen shows
    // it again. Title shows it but asks for no badge.
    switch (area) {
        case Flag::Title: SetShown(m_btnSpecial, true); break;
        case Flag::Doll_Spnning:
        case Flag::Doll_Create:
        case Flag::Kitchen:
        case Flag::Tea_Harvest:
            SetShown(m_btnSpecial, true);
            hub->TurnOn_NewIcon_inStore(SHOP_TYPE::material);
            break;
        case Flag::Tea_Roasting: hub->TurnOn_NewIcon_inStore(SHOP_TYPE::material); break;
        case Flag::Hall_First:
        case Flag::Hall_Sceond: hub->TurnOn_NewIcon_inStore(SHOP_TYPE::interior); break;
    }
}

void UI_Main::MainDeco_Move(int mode) {
    engine::SkeletonGraphic* mascot = m_mainDeco.get();
    // A request made while the mascot is hidden is dropped, not kept for when it shows again.
    if (!mascot || !mascot->gameObject()->activeInHierarchy()) return;
    if (mode == 2) PlayMascot("go_left", true);
    else if (mode == 1) PlayMascot("go_right", true);
    else PlayMascot("idle", false);
}

// The walk and the idle after it are checked together, so a skeleton that
// lacks either keeps the pose it has instead of walking on forever.
bool UI_Main::PlayMascot(const std::string& first, bool queueIdle) {
    // The pointer is used unchecked below: MainDeco_Move, the one caller, has already found it
    // non-null.
    engine::SkeletonGraphic* mascot = m_mainDeco.get();
    try {
        engine::SkeletonAnimationState& state = mascot->state();
        const bool known = state.HasAnimation(first) && (!queueIdle || state.HasAnimation("idle"));
        if (!known) throw engine::SkeletonError("the mascot's skeleton has no animation '" + first + "' or 'idle'");
        // The last argument is the loop flag. For a walk queueIdle is true, so "go_left" plays
        // once and the looping "idle" is queued on the same track 0; with queueIdle false, "idle"
        // loops from the start.
        state.SetAnimation(0, first, !queueIdle);
        if (queueIdle) state.AddAnimation(0, "idle", true, 0.0f);
        return true;
    } catch (const engine::SkeletonError& error) {
        // The flag is not cleared again, so one line is logged per component, even when a
        // different animation fails later.
        if (!m_isMascotLogged)
            engine::Debug::LogWarning(std::string("UI_Main: ") + error.what() + "; the mascot keeps its pose");
        m_isMascotLogged = true;
        return false;
    }
}

// ---- taps ---------------------------------------------------------------------------------

void UI_Main::On_SpecialButtonClick() {
    // Refused before the badge is touched, so the news mark is still there when taps count again.
    if (OpeningShown() || InteriorMode()) return;
    ClearBadge(m_btnSpecial);
    OpenAreaShop();
}

void UI_Main::OpenAreaShop() {
    // With m_eArea at Kitchen this opens the material shop and then its "tea_mat" category;
    // Doll_Spnning has "", whose first character is 0, so the category call is skipped. Title and
    // Tea_Roasting match no row and end without shop or sound.
    for (const AreaShop& shop : kAreaShops) {
        if (shop.area != m_eArea) continue;
        ShopScreens& shops = Provided<ShopScreens>::Get();
        shops.Open_Shop(shop.type);
        if (*shop.category) shops.ChangeCategory(shop.category);
        SoundManager::instance()->Play_Audio("sfx_button1");
        return;
    }
}

void UI_Main::On_NoteButtonClick() {
    TutorialHooks& tutorial = Provided<TutorialHooks>::Get();
    // Tested before decorating mode, so a running tutorial gets the tap in both modes.
    if (tutorial.IsTuto()) {
        tutorial.OnClick_Note();
        return;
    }
    if (InteriorMode()) return;
    SetShown(m_noteUI, true);
    ClearBadge(m_btnNote);
    SoundManager::instance()->Play_Audio("sfx_button1");
    Open_Note();
}

void UI_Main::Open_Note() {
    using BOOK = BookTab;
    UIManager* hub = UIManager::instance();
    BOOK tab = BOOK::QUEST;
    // The list order is the priority: news in both ITEM and CUSTOMER opens ITEM. QUEST needs no
    // test, being the fallback.
    for (BOOK news : {BOOK::DOLL, BOOK::ITEM, BOOK::CUSTOMER})
        if (hub->IsNewActive_Note(news)) {
            tab = news;
            break;
        }
    if (engine::GameObject* note = m_noteUI.get()) Provided<NoteBookScreen>::Get().ChangeCategory(note, tab);
}

void UI_Main::Open_QuestPage(const std::string& code, int itemCode) {
    // Going through the tap handler brings its sound, badge clearing and tutorial check along. It
    // may leave another tab with news open, so the quest tab is chosen again after it.
    On_NoteButtonClick();
    if (engine::GameObject* note = m_noteUI.get()) Provided<NoteBookScreen>::Get().ChangeCategory(note, BookTab::QUEST);
    if (Provided<QuestQueries>::Get().IsCurrent(code)) Provided<StoryScreens>::Get().ShowQuestPage(code, itemCode);
}

void UI_Main::On_AchiveButtonClick() {
    OnlineScreens& online = Provided<OnlineScreens>::Get();
    if (!online.Is_Facebook_Login()) {
        online.Show_Achive();
        return;
    }
    PopupManager::instance()->Initiate_SimplePopup("simplepopup44", nullptr, nullptr, ResourceManager::ATLAS::Banner,
                                                   "", 0, "Facebook 계정", nullptr);
}

engine::GameObject* UI_Main::Instantiate_Toast(const std::string& type, int amount) {
    engine::GameObject* effect = m_moneyEffect.get();
    engine::Transform* anchor = transform()->Find(type == "Dollar" ? "dollarPos" : "heartPos");
    // Both parts are checked before the copy is made, so a null result leaves no stray object
    // behind.
    if (!effect || !anchor) return nullptr;
    engine::GameObject* copy = engine::Instantiate(effect, anchor->position(), engine::Quaternion::identity(), anchor);
    copy->SetActive(true);
    if (auto* toast = copy->GetComponent<GetToastEffect>()) toast->Init_Toast(type, amount);
    return copy;
}

// ---- bubbles ------------------------------------------------------------------------------

UI_Main_EventWidgetManager* UI_Main::EventWidgets() const {
    engine::GameObject* layer = m_EventWidget.get();
    return layer ? layer->GetComponentInChildren<UI_Main_EventWidgetManager>(true) : nullptr;
}

void UI_Main::Init_EventWidget(const std::string& imageName, Area_Flag flag, bool isSaving, const std::string& color) {
    if (InteriorMode()) return;
    // Without a bubble layer the request is dropped, not queued; the three methods below do the
    // same.
    if (UI_Main_EventWidgetManager* layer = EventWidgets()) layer->Init_Widget(imageName, flag, isSaving, color);
}

void UI_Main::Init_QuestWidget(const std::string& code, const std::string& customerName) {
    if (InteriorMode()) return;
    if (UI_Main_EventWidgetManager* layer = EventWidgets()) layer->Init_QuestWidget(code, customerName);
}

void UI_Main::Init_StoryWidget(const std::string& chapter) {
    if (InteriorMode()) return;
    if (UI_Main_EventWidgetManager* layer = EventWidgets()) layer->Init_StoryWidget(chapter);
}

void UI_Main::Init_QuestClearWidget(const std::string& code, const std::string& customerName) {
    if (InteriorMode()) return;
    if (UI_Main_EventWidgetManager* layer = EventWidgets()) layer->Init_QuestClearWidget(code, customerName);
}
