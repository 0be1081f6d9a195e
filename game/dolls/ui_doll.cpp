/*
 * Switches the workshop's buttons and pages on and off, and leads the sale of the sign board's
 * fast mode. OnEnable calls into the area and then Setup_Buttons, which combines the feature
 * unlocks with the state of the opening; OnClick_DollCreate and OnClick_DollFix test the unlock
 * again at the tap. The buy icon goes through popups to Buy, Show_AD or Open_Shop, whose callbacks
 * find the hub through a handle. Shelf requests are passed on to the shelf screen or the shelf
 * index. Scene objects can be unset, so the small helpers test each handle before using it.
 */
#include "game/dolls/ui_doll.h"

#include "game/core/provided.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/dolls/workshop_services.h"
#include "game/hall/sign_board.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(UI_Doll) {
    t.Field("m_dollMakeUI", &UI_Doll::m_dollMakeUI);
    t.Field("m_dollFixUI", &UI_Doll::m_dollFixUI);
    t.Field("m_shelf", &UI_Doll::m_shelf);
    t.Field("m_dollMakeButton", &UI_Doll::m_dollMakeButton);
    t.Field("m_dollDecoButton", &UI_Doll::m_dollDecoButton);
    t.Field("m_dollMakeWantButton", &UI_Doll::m_dollMakeWantButton);
    t.Field("m_specialShopButton", &UI_Doll::m_specialShopButton);
    engine::DeclareMethod(t, "OnClick_ButtonShelfUI", &UI_Doll::OnClick_ButtonShelfUI);
    engine::DeclareMethod(t, "OnClick_DollCreate", &UI_Doll::OnClick_DollCreate);
    engine::DeclareMethod(t, "OnClick_DollFix", &UI_Doll::OnClick_DollFix);
    engine::DeclareMethod(t, "OnClick_FixToCreate", &UI_Doll::OnClick_FixToCreate);
    engine::DeclareMethod(t, "OnClick_DollDeco", &UI_Doll::OnClick_DollDeco);
    engine::DeclareMethod(t, "OnClick_SpecialShop", &UI_Doll::OnClick_SpecialShop);
    engine::DeclareMethod(t, "OnClick_BuyIcon", &UI_Doll::OnClick_BuyIcon);
    engine::DeclareMethod(t, "Refresh", &UI_Doll::Refresh);
}

namespace {
using Feature = WorkshopServices::Feature;
// The opening's step from which the hub jumps it to the making page.
constexpr int kOpeningMakeStep = 3;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kLockedGrey{0.65f, 0.65f, 0.65f, 1.0f};
// Looked up by name under m_dollMakeWantButton; a name that is not found there is skipped.
constexpr const char* kMakeLocks[] = {"lock_base", "lock_tail", "lock"};

WorkshopServices& Workshop() { return Provided<WorkshopServices>::Get(); }
bool Unlocked(Feature feature) { return Workshop().CanUseHere(feature); }
bool OpeningUp() { return UIManager::instance()->IsTutorialActive(); }

// Tests the whole hierarchy, so a page that is switched on under a hidden parent counts as not
// shown.
bool Shown(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.get();
    return go && go->activeInHierarchy();
}

void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}

// Colours the object's own Image only; an object without one is left as it is.
void Tint(const engine::Handle<engine::GameObject>& h, engine::Color color) {
    if (auto* image = h.get() ? h.get()->GetComponent<engine::Image>() : nullptr) image->SetColor(color);
}

// The button's image and its text child.
void TintWithLabel(const engine::Handle<engine::GameObject>& h, engine::Color color) {
    Tint(h, color);
    // Inactive children are searched too, because the accessory button may still be hidden when
    // Setup_Buttons tints it.
    if (auto* label = h.get() ? h.get()->GetComponentInChildren<engine::Text>(true) : nullptr) label->SetColor(color);
}

// Can give null, so callers test the result, as OnEnable and Board do.
Area_Doll* Workshop_Area() {
    return engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
}
}  // namespace

// ---- life cycle -------------------------------------------------------------------

void UI_Doll::Awake() { Reset_Shelf(); }

void UI_Doll::OnEnable() {
    if (Area_Doll* workshop = Workshop_Area()) workshop->Spawn_Cat();
    Setup_Buttons();
}

// Works in two passes: the opening decides first which buttons are up, then the unlocks are
// applied. The order matters for the special shop, which the first pass shows unconditionally and
// the last line hides again while it is locked.
void UI_Doll::Setup_Buttons() {
    const bool opening = OpeningUp();
    if (opening) {
        for (const auto* button : {&m_dollMakeButton, &m_specialShopButton, &m_dollMakeWantButton}) Show(*button, false);
        // At step 2 the three buttons are only hidden; at step 3 or 4 the jump is requested as
        // well, and again each time the hub is enabled at such a step.
        if (Workshop().OpeningStep() >= kOpeningMakeStep) Workshop().Opening_ToDollMake();
    } else {
        Show(m_dollMakeWantButton, true);
        Show(m_dollMakeButton, true);
        // Off and on again: its enable step runs anew.
        Show(m_specialShopButton, false);
        Show(m_specialShopButton, true);
    }
    const bool canMake = Unlocked(Feature::MAKE_DOLL);
    // A locked making button is greyed but stays in view, so a tap can still reach
    // OnClick_DollCreate and get its toast.
    Tint(m_dollMakeButton, canMake ? kWhite : kLockedGrey);
    if (engine::GameObject* want = m_dollMakeWantButton.get())
        for (const char* name : kMakeLocks)
            if (engine::Transform* lock = want->transform()->Find(name)) lock->gameObject()->SetActive(!canMake);
    // Sets the colour only; whether this button is visible is decided in Refresh and
    // TurnOn_DecoShop.
    TintWithLabel(m_dollDecoButton, Unlocked(Feature::DOLL_DECO) ? Constant::g_colRealWhite : Constant::g_colLightGrey);
    // The opening keeps the special shop away even once it is open.
    if (!opening) Show(m_specialShopButton, Unlocked(Feature::SPECIAL_SHOP));
}

// Unlike Setup_Buttons, this hides the accessory button outright while it is locked, and it leaves
// the making buttons and their locks as they are.
void UI_Doll::Refresh() {
    const bool deco = Unlocked(Feature::DOLL_DECO);
    Show(m_dollDecoButton, deco);
    if (deco) TintWithLabel(m_dollDecoButton, Constant::g_colRealWhite);
    Show(m_specialShopButton, Unlocked(Feature::SPECIAL_SHOP));
}

// Does not ask for the unlock, so a later Refresh hides the button again if the feature is still
// locked.
void UI_Doll::TurnOn_DecoShop() { Show(m_dollDecoButton, true); }

// ---- pages ---------------------------------------------------------------------------

bool UI_Doll::IsTurnOff_UI() const {
    if (Shown(m_dollMakeUI) || Shown(m_dollFixUI)) return false;
    return !Shown(m_shelf);
}

void UI_Doll::Hide_Panels() {
    engine::Debug::Log("UI_Doll: making and repair panels hidden");
    for (const auto* panel : {&m_dollMakeUI, &m_dollFixUI}) Show(*panel, false);
}

void UI_Doll::Show_MakePage() {
    // The making page keeps a half-made doll between visits; the repair page empties itself on showing.
    Show(m_dollMakeUI, true);
    Show(m_dollFixUI, false);
}

void UI_Doll::Show_FixPage() {
    // Shown before the other page is hidden, as in Show_MakePage: with both closed in between, the
    // pages would restore the main screen.
    Show(m_dollFixUI, true);
    Show(m_dollMakeUI, false);
}

void UI_Doll::OnClick_DollCreate() {
    if (OpeningUp()) return;
    if (!Unlocked(Feature::MAKE_DOLL)) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0218");
        return;
    }
    // Both refusals return above, so the tutorial hears of the tap only when the page really
    // opens.
    if (Workshop().IsTuto()) Workshop().Tutorial_Hook(WorkshopServices::Hook::DollCreate);
    Show_MakePage();
}

void UI_Doll::OnClick_DollFix() {
    if (Unlocked(Feature::FIX_DOLL)) Show_FixPage();
}

// The making page first, the repair page a moment later: the pages restore the
// main screen only when neither is open, so it stays hidden through the change.
void UI_Doll::OnClick_FixToCreate() {
    Show(m_dollMakeUI, true);
    StartRoutine("Fix_Tick", Fix_Tick());
}

// The tap returns at once and the waiting happens here. Show resolves the handle after the wait,
// so a page destroyed in the meantime is skipped.
engine::Routine UI_Doll::Fix_Tick() {
    co_await engine::WaitForSeconds(kFixToCreateSeconds);
    Show(m_dollFixUI, false);
}

engine::Routine UI_Doll::Create_Tick() {
    co_await engine::WaitForSeconds(kFixToCreateSeconds);
    Show(m_dollMakeUI, false);
}

void UI_Doll::OnClick_ButtonShelfUI() {
    if (OpeningUp()) return;
    Show(m_shelf, true);
}

void UI_Doll::OnClick_DollDeco() { Workshop().Open_DollDeco(); }
void UI_Doll::OnClick_SpecialShop() { Workshop().Open_SpecialShop(); }

// ---- shelves -------------------------------------------------------------------------

UI_DollShelf* UI_Doll::Shelf() const {
    // Looked up anew on each call. Null stands for an unset screen as well as one without the
    // component; callers then do nothing, or return an empty key.
    engine::GameObject* shelf = m_shelf.get();
    return shelf ? shelf->GetComponent<UI_DollShelf>() : nullptr;
}

void UI_Doll::ShelfButtonReset() { Reset_Shelf(); }

void UI_Doll::Reset_Shelf() {
    if (UI_DollShelf* shelf = Shelf()) shelf->Reset_ShelfSlot();
}

void UI_Doll::Add_Doll_InShelf(const UI_DollMake::DollInfo& doll, const std::string& key, int setCode) {
    if (UI_DollShelf* shelf = Shelf()) shelf->Add_Shelf(doll, key, setCode);
}

std::string UI_Doll::Get_shelfKey() {
    UI_DollShelf* shelf = Shelf();
    return shelf ? shelf->Get_ShelfKey() : "";
}

void UI_Doll::Set_DollCanSell(const std::string& key, bool canSell) {
    if (DollShelf* index = DollShelf::OfWorkshop()) index->Set_CantSell(key, canSell);
}

// ---- the "faster" sale ---------------------------------------------------------------

SignBoard* UI_Doll::Board() const {
    // Inactive children are included, so a sign board that is hidden at the moment is still found.
    Area_Doll* workshop = Workshop_Area();
    return workshop ? workshop->GetComponentInChildren<SignBoard>(true) : nullptr;
}

void UI_Doll::OnClick_BuyIcon() {
    SignBoard* board = Board();
    const float left = board ? board->Get_Time() : 0.0f;
    // A popup may be answered after the hub is gone. The handle is resolved when the step runs,
    // and without a hub the step does nothing.
    engine::Handle<UI_Doll> self = this;
    auto call = [self](void (UI_Doll::*step)()) {
        return [self, step] {
            if (UI_Doll* hub = self.get()) (hub->*step)();
        };
    };
    using ATLAS = ResourceManager::ATLAS;
    // Written as a negated test so that zero, a negative rest and NaN all lead to the offer of
    // video or hearts. With 12 seconds left, the other popup leads to the shop instead.
    if (!(left > 0.0f))
        PopupManager::instance()->Initiate_SimplePopup("simplepopup71", call(&UI_Doll::Show_AD),
                                                       call(&UI_Doll::Buy_Popup), ATLAS::Item_Dummy, "", 0, "");
    else
        PopupManager::instance()->Initiate_SimplePopup("simplepopup52", {}, call(&UI_Doll::Open_Shop),
                                                       ATLAS::Item_Dummy, "", 0, "");
}

// Only asks; the balance is tested in Buy, when the answer arrives, since it may change while the
// popup is open.
void UI_Doll::Buy_Popup() {
    engine::Handle<UI_Doll> self = this;
    PopupManager::instance()->Initiate_SimplePopup(
        "simplepopup72", {},
        [self] {
            if (UI_Doll* hub = self.get()) hub->Buy();
        },
        ResourceManager::ATLAS::Item_Dummy, "Heart", kFasterPrice, "");
}

void UI_Doll::Buy() {
    ItemManager* items = ItemManager::instance();
    // The price itself is enough: 99 hearts bring the toast, 100 pass and leave 0.
    if (items->Heart() < kFasterPrice) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0002");
        return;
    }
    ItemManager::ItemInfoPtr faster = items->Get_ItemInfo(kFasterItem);
    // The item is added before the hearts are taken, so an unknown item or a refused add leaves
    // the balance untouched.
    if (!faster || !items->Add_Item(faster, 1)) {
        engine::Debug::LogWarning(std::string("UI_Doll: the item table has no ") + kFasterItem + "; nothing bought");
        return;
    }
    items->SetHeart(items->Heart() - kFasterPrice);
    PopupManager::instance()->Initiate_GettingPopup(PopupManager::instance()->GetOutputContext("system_0188"),
                                                    "system_0233", faster->m_iItemCode,
                                                    PopupManager::POPUP_TYPE::NORMAL);
}

void UI_Doll::Show_AD() {
    engine::Debug::Log("Show_AD");
    engine::Handle<UI_Doll> self = this;
    // Fast mode hangs on this callback, not on the call itself, and the hub is looked up again
    // because the video can outlast it.
    Provided<AdService>::Get().Show_Reward_Ad([self] {
        if (UI_Doll* hub = self.get()) hub->Hall_Faster();
    });
}

void UI_Doll::Hall_Faster() {
    if (SignBoard* board = Board()) board->Set_Fast_AD();
    // Runs even when no sign board was found, since only the step above depends on it.
    Provided<QuestQueries>::Get().Check_ClearQuest("MQuest_0011");
}

void UI_Doll::Open_Shop() { Workshop().Open_CurrencyShop("Item", ""); }
