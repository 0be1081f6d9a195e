#include "game/ui/main/ui_main_more.h"

#include "engine/world/world.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/object_shown.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(UI_Main_More) {
    t.Field("m_buttonRoot", &UI_Main_More::m_buttonRoot);
    t.Field("m_lightBox", &UI_Main_More::m_lightBox);
    t.Field("m_anim", &UI_Main_More::m_anim);
    engine::DeclareMethod(t, "OnClick_More", &UI_Main_More::OnClick_More);
    engine::DeclareMethod(t, "Disable_More", &UI_Main_More::Disable_More);
}

ENGINE_REGISTER(UI_Main_MoreButton) {
    t.Field("m_type", &UI_Main_MoreButton::m_type);
    t.Field("m_text", &UI_Main_MoreButton::m_text);
}

namespace {

using TYPE = UI_Main_More::TYPE;

bool Tutorial() { return Provided<TutorialHooks>::Get().IsTuto(); }
bool InteriorMode() { return Provided<HallService>::Get().IsInteriorMode(); }
// Not the same question as Tutorial(): this one asks whether the opening's panel is on screen, the
// other whether the tutorial hooks report a running tutorial.
bool OpeningShown() { return UIManager::instance()->IsTutorialActive(); }
UI_Main* Main() { return UIManager::instance()->UI_MAIN(); }
void Click() { SoundManager::instance()->Play_Audio("sfx_button1"); }

// Indexed by TYPE, so the order must follow the enum: POST is 4 and gets "system_0124". A new type
// needs an entry here and in kTypeNames, since Known measures only the latter.
constexpr const char* kCaptions[] = {"system_0272", "system_0079", "system_0307", "system_0067", "system_0124",
                                     "system_0308", "system_0123", "system_0353", "system_0323", "system_0463"};
constexpr const char* kTypeNames[] = {"INTERIOR", "STORE", "BAG",     "SEASONPASS",  "POST",
                                      "SAVE",     "INFO",  "YARNBOWL", "DAILY_CHECK", "REPRODUCT"};

// The cast turns a negative value into a very large one, so one comparison covers both ends: 9 is
// known, 10 and -1 are not.
bool Known(TYPE type) { return static_cast<unsigned>(type) < std::size(kTypeNames); }

}  // namespace

std::string UI_Main_More::TypeName(TYPE type) { return Known(type) ? kTypeNames[static_cast<int>(type)] : ""; }

// ---- the menu -----------------------------------------------------------------------------

bool UI_Main_More::IsOpen() const { return IsShown(m_buttonRoot); }

void UI_Main_More::OnClick_More() {
    if (IsOpen()) {
        Disable_More();
        return;
    }
    // The tutorial hears of the tap that opens the menu, not of the one that closes it.
    if (Tutorial()) Provided<TutorialHooks>::Get().OnClick_Menu();
    // Runs before the menu is shown, so an entry that has to go is hidden before the player can
    // see it.
    MoreButton_Refresh();
    SetOpenLook(true);
}

void UI_Main_More::Disable_More() { SetOpenLook(false); }

// The root's visibility is the menu's only state, read back by IsOpen, so open and close both go
// through here to keep the light box and animator in step. A menu without an animator still opens.
void UI_Main_More::SetOpenLook(bool open) {
    SetShown(m_buttonRoot, open);
    SetShown(m_lightBox, open);
    engine::GameObject* anim = m_anim.get();
    if (auto* animator = anim ? anim->GetComponent<engine::Animator>() : nullptr) animator->SetBool("isOpen", open);
}

void UI_Main_More::MoreButton_Refresh() {
    engine::GameObject* root = m_buttonRoot.get();
    if (!root) return;
    // The root is still hidden when OnClick_More calls this, so the search has to include inactive
    // entries.
    for (UI_Main_MoreButton* entry : root->GetComponentsInChildren<UI_Main_MoreButton>(true)) entry->Refresh();
}

// ---- entries ------------------------------------------------------------------------------

void UI_Main_MoreButton::Init_Button() {
    // m_type is a registered field and may hold any number, so it is tested before it serves as an
    // index into kCaptions.
    if (!Known(m_type)) {
        engine::Debug::LogWarning("UI_Main_MoreButton '" + gameObject()->name() + "': no menu entry of type " +
                                  std::to_string(static_cast<int>(m_type)) + "; the entry is hidden");
        gameObject()->SetActive(false);
        return;
    }
    const char* caption = kCaptions[static_cast<int>(m_type)];
    switch (m_type) {
        case TYPE::SEASONPASS: {
            // Without a running season the entry stays visible, but with the event icon and the
            // caption that DAILY_CHECK uses.
            const bool season = !Provided<SeasonService>::Get().CurrentSeasonCode().empty();
            SetPicture(season ? "icon_star" : "icon_event");
            if (!season) caption = "system_0323";
            break;
        }
        case TYPE::DAILY_CHECK:
            // A hidden entry still gets its caption and its listener below; only its visibility
            // differs.
            if (!Provided<OnlineScreens>::Get().CanDisplayDailyCheck()) gameObject()->SetActive(false);
            break;
        case TYPE::REPRODUCT:
            if (!Provided<ShopScreens>::Get().HasReproductPackage()) gameObject()->SetActive(false);
            break;
        default: break;
    }
    if (engine::Text* text = m_text.get()) text->SetText(PopupManager::instance()->GetOutputContext(caption));
    // Init_Button can run more than once on an entry. A second listener would make one tap call
    // OnClick twice.
    if (m_isBound) return;
    m_isBound = true;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &UI_Main_MoreButton::OnClick);
}

// The picture belongs to a child named "Icon"; without that child, or an image on it, nothing
// changes.
void UI_Main_MoreButton::SetPicture(const std::string& sprite) {
    engine::Transform* icon = transform()->Find("Icon");
    auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
    if (image) image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, sprite));
}

// Only the daily check is asked again at each opening. REPRODUCT is tested in Init_Button alone.
void UI_Main_MoreButton::Refresh() {
    if (m_type == TYPE::DAILY_CHECK && !Provided<OnlineScreens>::Get().CanDisplayDailyCheck())
        gameObject()->SetActive(false);
}

void UI_Main_MoreButton::CloseMenu() {
    if (UI_Main* main = Main())
        if (auto* more = main->GetComponentInChildren<UI_Main_More>(true)) more->Disable_More();
}

void UI_Main_MoreButton::OnClick() {
    // STORE is let through because its handler reports the tap to the tutorial.
    if (m_type != TYPE::STORE && Tutorial()) return;
    switch (m_type) {
        case TYPE::INTERIOR: OnClick_Interior(); return;
        case TYPE::STORE: OnClick_Store(); break;
        case TYPE::BAG:
            // Returning here rather than leaving the switch keeps the menu open, as a refused tap
            // should change nothing.
            if (OpeningShown()) return;
            OnClick_Bag();
            break;
        case TYPE::SEASONPASS: OnClick_SeasonPass(); break;
        case TYPE::POST: OnClick_Post(); break;
        case TYPE::SAVE: OnClick_Save(); break;
        case TYPE::INFO: OnClick_Info(); break;
        case TYPE::YARNBOWL: OnClick_Yarnbowl(); return;
        case TYPE::DAILY_CHECK: OnClick_DailyCheck(); return;
        case TYPE::REPRODUCT: OnClick_Reproduct(); return;
    }
    CloseMenu();
}

// Tests run from refusal to action: the opening's panel blocks the tap, a hall that is not on
// screen gives a toast, a stored "InteriorReset" value goes straight to the shop, and otherwise
// the player is asked first.
void UI_Main_MoreButton::OnClick_Interior() {
    if (OpeningShown()) return;
    engine::Component* hall = UIManager::instance()->UI_HALL();
    if (!hall || !hall->gameObject()->activeInHierarchy()) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0210");
        CloseMenu();
        return;
    }
    if (!SaveManager::instance()->Get_GeneralInfo("InteriorReset").empty()) {
        GoTo_Interior();
        return;
    }
    // The menu stays open behind the question; the answer closes it.
    engine::Handle<UI_Main_MoreButton> self(this);
    // The answer may come after this entry is gone, so the callback holds a handle and does
    // nothing once it reads null.
    auto goTo = [self] {
        if (UI_Main_MoreButton* entry = self.get()) entry->GoTo_Interior();
    };
    PopupManager::instance()->Initiate_SimplePopup("simplepopup108", nullptr, goTo,
                                                   ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

// While the hall is already being decorated no shop opens and no sound plays, but the menu still
// closes.
void UI_Main_MoreButton::GoTo_Interior() {
    if (!InteriorMode()) {
        ShopScreens& shops = Provided<ShopScreens>::Get();
        shops.Open_Shop(ItemManager::SHOP_TYPE::interior);
        shops.ChangeCategory("interior");
        Click();
    }
    CloseMenu();
}

// This clears the badge on the entry itself; the shop flags kept by UIManager are not touched. The
// tutorial is told last, when the shop has been asked to open.
void UI_Main_MoreButton::OnClick_Store() {
    if (InteriorMode()) return;
    if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
    Provided<ShopScreens>::Get().Open_Shop(ItemManager::SHOP_TYPE::material);
    Click();
    if (Tutorial()) Provided<TutorialHooks>::Get().OnClick_Shop();
}

void UI_Main_MoreButton::OnClick_Bag() {
    if (!InteriorMode()) Provided<ShopScreens>::Get().Open_Bag();
}

void UI_Main_MoreButton::OnClick_SeasonPass() { Provided<OnlineScreens>::Get().Display_SeasonPass(); }

void UI_Main_MoreButton::OnClick_Post() {
    Provided<OptionScreen>::Get().OnClick_Post();
}

void UI_Main_MoreButton::OnClick_Save() {
    OnlineScreens& online = Provided<OnlineScreens>::Get();
    // Either login is enough to save. Without one the option screen is shown first and then sent
    // to its account page, with a toast.
    if (online.Is_GoogleLogin() || online.Is_Facebook_Login()) {
        Save();
        return;
    }
    if (UI_Main* main = Main()) SetShown(main->m_optionUI, true);
    Provided<OptionScreen>::Get().OnClick_GoToAccountOption();
    PopupManager::instance()->Initiate_ToastPopup("toast_0245");
}

void UI_Main_MoreButton::OnClick_Info() { PopupManager::instance()->OnClick_Tuto(); }

void UI_Main_MoreButton::OnClick_Yarnbowl() {
    if (UI_Main* main = Main()) main->TurnOn_Yarnbowl();
}

void UI_Main_MoreButton::OnClick_DailyCheck() { Provided<OnlineScreens>::Get().Display_DailyCheckPopup(); }
void UI_Main_MoreButton::OnClick_Reproduct() { Provided<ShopScreens>::Get().Open_Reproduct(); }

void UI_Main_MoreButton::Save() {
    // The quest asks for a save that reached the cloud, not for a tap.
    if (Provided<OnlineScreens>::Get().Cloud_Save()) Provided<QuestQueries>::Get().Check_ClearQuest("NQuest_0006");
}

void UI_Main_MoreButton::Load() { Provided<OnlineScreens>::Get().Cloud_Load_InGame(); }
