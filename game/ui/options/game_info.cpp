/*
 * Turns taps on the guide's buttons into a jump to a feature, followed by that feature's guide.
 * Start wires the child buttons by name. A feature handler then asks GuideServices whether the
 * feature is open, closes the popups, changes area and starts the guide, while a how-to button
 * goes to the option screen instead. The GuideServices bodies here are the defaults, which an
 * implementation bound through Provided can override.
 */
#include "game/ui/options/game_info.h"

#include "game/core/provided.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/ui_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/translate_output.h"

ENGINE_REGISTER(Popup_GameInfo) {
    engine::DeclareMethod(t, "OnClick_TeaShopTuto", &Popup_GameInfo::OnClick_TeaShopTuto);
    engine::DeclareMethod(t, "OnClick_Harvest", &Popup_GameInfo::OnClick_Harvest);
    engine::DeclareMethod(t, "OnClick_DollMake", &Popup_GameInfo::OnClick_DollMake);
    engine::DeclareMethod(t, "OnClick_DollFix", &Popup_GameInfo::OnClick_DollFix);
    engine::DeclareMethod(t, "OnClick_Adventure", &Popup_GameInfo::OnClick_Adventure);
    engine::DeclareMethod(t, "OnClick_Spin", &Popup_GameInfo::OnClick_Spin);
}

namespace {
// Indexed by the Feature value, so the order must follow the enum: FixDoll is 2 and reads
// "FIX_DOLL". A new feature needs a name at the same position.
const char* const kFeatureNames[] = {"HARVEST", "MAKE_DOLL", "FIX_DOLL", "ADVENTURE", "SPINNING"};
// Indexed by the Guide value in the same way, from TeaShop at 0 to Spin at 5.
const char* const kGuideNames[] = {"TeaShop", "Harvest", "CreateDoll", "FixDoll", "Adventure", "Spin"};
using Feature = GuideServices::Feature;
using Guide = GuideServices::Guide;
using Flag = AreaManager::Area_Flag;

GuideServices& Services() { return Provided<GuideServices>::Get(); }

// False (after the lock's toast) while the feature is locked.
bool Unlocked(Feature feature, const char* lockedToast) {
    // Callers return at once on false, so the toast is all that a tap on a locked feature does.
    if (Services().CanUseHere(feature)) return true;
    PopupManager::instance()->Initiate_ToastPopup(lockedToast);
    return false;
}

// Shared by the shortcuts that change area; the tea shop shortcut closes the popups itself because
// it opens a shop and moves nowhere.
void CloseAndMove(Flag flag) {
    PopupManager::instance()->OnClick_RightBox();
    AreaManager::instance()->Change_Area(flag);
}
}  // namespace

// With this default every shortcut that asks for a feature stops at its toast, and only the tea
// shop one goes on.
bool GuideServices::CanUseHere(Feature feature) {
    engine::Debug::Log(std::string("GuideServices: CanUseHere ") + kFeatureNames[static_cast<int>(feature)] +
                       " -> false (no feature gates bound)");
    return false;
}
void GuideServices::Open_MaterialShop() {
    ShopService& shop = Provided<ShopService>::Get();
    // The shop is opened first, then its category is set, then the subcategory within that
    // category.
    shop.Open_Shop(static_cast<int>(ItemManager::SHOP_TYPE::material));
    shop.ChangeCategory("tea_mat");
    shop.ChangeSubCategory("tea_mat", "all");
}
void GuideServices::Open_DollScreen(bool repair) {
    engine::Debug::Log(std::string("GuideServices: Open_DollScreen ") + (repair ? "repair" : "making") +
                       " (no workshop bound)");
}
void GuideServices::Start_Guide(Guide guide) {
    engine::Debug::Log(std::string("TODO(tutorial): Tutorial_Area::Start_") + kGuideNames[static_cast<int>(guide)]);
}
void GuideServices::Show_Adventure() {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    // A missing main screen and an unset panel both end in the one warning below.
    engine::GameObject* panel = main ? main->m_adventureUI.get() : nullptr;
    if (!panel) {
        engine::Debug::LogWarning("GuideServices: the main screen has no adventure panel to show");
        return;
    }
    panel->SetActive(true);
}

void Popup_GameInfo::Start() {
    ResolveTextCodes(gameObject());
    Bind("TeaShop", &Popup_GameInfo::OnClick_TeaShopTuto);
    Bind("Harvest", &Popup_GameInfo::OnClick_Harvest);
    Bind("DollMake", &Popup_GameInfo::OnClick_DollMake);
    Bind("DollFix", &Popup_GameInfo::OnClick_DollFix);
    Bind("Adventure", &Popup_GameInfo::OnClick_Adventure);
    Bind("Spin", &Popup_GameInfo::OnClick_Spin);
    // The rest of the object name is the page: "HowTo_Harvest" gives "Harvest", which
    // OnClick_HowTo turns into "Howto_Harvest", with a small t.
    const std::string prefix = "HowTo_";
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        const std::string& name = button->gameObject()->name();
        // rfind with position 0 tests only the start of the name, so this skips buttons without
        // the prefix.
        if (name.rfind(prefix, 0) != 0) continue;
        // The listener keeps a handle and looks it up on each tap, so a tap after this component
        // is gone does nothing.
        engine::Handle<Popup_GameInfo> self = this;
        const std::string page = name.substr(prefix.size());
        button->onClick.AddListener([self, page] {
            if (Popup_GameInfo* guide = self.get()) guide->OnClick_HowTo(page);
        });
    }
}

// Binds the first button with this name and stops, so a second one of the same name stays unbound.
// A name that matches no button is passed over silently.
void Popup_GameInfo::Bind(const std::string& name, void (Popup_GameInfo::*handler)()) {
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        if (button->gameObject()->name() != name) continue;
        engine::Handle<Popup_GameInfo> self = this;
        button->onClick.AddListener([self, handler] {
            if (Popup_GameInfo* guide = self.get()) (guide->*handler)();
        });
        return;
    }
}

void Popup_GameInfo::OnClick_TeaShopTuto() {
    // No lock is asked here, unlike in the other shortcuts.
    PopupManager::instance()->OnClick_RightBox();
    Services().Open_MaterialShop();
    Services().Start_Guide(Guide::TeaShop);
}

void Popup_GameInfo::OnClick_Harvest() {
    if (!Unlocked(Feature::Harvest, "toast_0219")) return;
    CloseAndMove(Flag::Tea_Harvest);
    Services().Start_Guide(Guide::Harvest);
}

void Popup_GameInfo::OnClick_DollMake() {
    if (!Unlocked(Feature::MakeDoll, "toast_0218")) return;
    // Making and repairing share one area; the flag given to Open_DollScreen and the guide tell
    // them apart.
    CloseAndMove(Flag::Doll_Create);
    Services().Open_DollScreen(false);
    Services().Start_Guide(Guide::CreateDoll);
}

void Popup_GameInfo::OnClick_DollFix() {
    if (!Unlocked(Feature::FixDoll, "toast_0225")) return;
    CloseAndMove(Flag::Doll_Create);
    Services().Open_DollScreen(true);
    Services().Start_Guide(Guide::FixDoll);
}

void Popup_GameInfo::OnClick_Adventure() {
    if (!Unlocked(Feature::Adventure, "toast_0223")) return;
    // Adventure has no area of its own here: it moves to the harvest area and then shows the main
    // screen's panel.
    CloseAndMove(Flag::Tea_Harvest);
    Services().Show_Adventure();
    Services().Start_Guide(Guide::Adventure);
}

void Popup_GameInfo::OnClick_Spin() {
    if (!Unlocked(Feature::Spinning, "toast_0221")) return;
    CloseAndMove(Flag::Doll_Spnning);
    Services().Start_Guide(Guide::Spin);
}

void Popup_GameInfo::OnClick_HowTo(const std::string& name) {
    // The popups are closed before the option screen is looked up, so they are gone even when the
    // lookup fails.
    PopupManager::instance()->OnClick_RightBox();
    UI_Option* option = UI_Option::Screen();
    if (!option) {
        engine::Debug::LogWarning("Popup_GameInfo: no option screen for the how-to page " + name);
        return;
    }
    option->OnClick();
    // The page opens only if this full name is in the option screen's how-to list; otherwise that
    // call logs and returns.
    option->OnClick_HowTo("Howto_" + name);
}
