/*
 * Applies the application-wide settings when the main scene wakes, then starts the tutorial or, if
 * the save says it is finished, unlocks movement between areas. After that it reacts to events:
 * each frame it checks for a back key release and asks about quitting if no screen is open, and it
 * passes focus changes on to the time manager. The review time is written to the general save data
 * on pause and on quit. The hall and forced tutorial methods are declared by name in the
 * registration block, so renaming one means changing its string too.
 */
#include "game/main/game_manager.h"

#include <array>
#include <string_view>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/area_hall.h"
#include "game/items/save_manager.h"
#include "game/online/season_pass_manager.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_ui.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/main/ui_title.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/device.h"

namespace {

constexpr const char* kReviewTimeKey = "ReviewTime";
constexpr const char* kTutoKey = "Tuto";
constexpr const char* kQuitPopup = "simplepopup36";

constexpr std::string_view kOnestoreInstallers[] = {
    "com.skt.skaf.A000Z00040", "com.kt.olleh.storefront", "com.kt.olleh.istore", "android.lgt.appstore",
    "com.lguplus.appstore",
};

// A handle that no longer yields an object counts as not shown, so callers needn't test for null.
bool Shown(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.get();
    return go && go->activeInHierarchy();
}

}  // namespace

ENGINE_REGISTER(GameManager) {
    t.Order(BackKeyOrder::QuitQuestion);
    t.Field("m_eMarket", &GameManager::m_eMarket);
    t.Field("m_fReviewTime", &GameManager::m_fReviewTime);
    t.Field("m_isRivewShow", &GameManager::m_isRivewShow);
    t.Field("isFocus", &GameManager::isFocus);
    engine::DeclareMethod(t, "TutoForcedStert", &GameManager::TutoForcedStert);
    engine::DeclareMethod(t, "Reset_Hall", &GameManager::Reset_Hall);
    engine::DeclareMethod(t, "Pause_Hall", &GameManager::Pause_Hall);
}

void GameManager::Awake() {
    using engine::Application;
    Application::SetTargetFrameRate(40);
    Application::SetRecorded("Screen.orientation", "Portrait");
    Application::SetRecorded("Camera.transparencySortMode", "Default");
    Application::SetRunInBackground(true);
    // Called for its side effect of filling m_eMarket; the returned value isn't needed here.
    Get_Market();
    Application::SetRecorded("Input.multiTouchEnabled", "False");
    // The SDK facade paces interstitials and takes the phone's exit keys from
    // the first frame of the main scene on.
    SDKManager::Instance();
}

void GameManager::Start() { Start_Tuto(); }

// Names must match exactly. Anything else, including the empty name Get_Market passes when the
// platform reports no installer, is Other.
GameManager::Market GameManager::MarketOf(const std::string& installerName) {
    if (installerName == "com.android.vending") return Market::Google;
    for (std::string_view name : kOnestoreInstallers)
        if (installerName == name) return Market::Onestore;
    return Market::Other;
}

std::string GameManager::Get_MarketName(Market market) {
    switch (market) {
        case Market::Google: return "Google";
        case Market::Onestore: return "Onestore";
        case Market::Other: return "Other";
    }
    return "Other";
}

GameManager::Market GameManager::Get_Market() {
    const std::string installer = platform::InstallerName().value_or("");
    engine::Debug::Log("The installName Is !!!" + installer);
    m_eMarket = MarketOf(installer);
    engine::Debug::Log("The DownMarket Is !!!" + Get_MarketName(m_eMarket));
    return m_eMarket;
}

void GameManager::Start_Tuto() {
    bool finished = false;
    // Both parts are needed: parsing must succeed and the value must be true. A missing,
    // unreadable or false entry therefore runs the tutorial.
    if (engine::TryParseBool(SaveManager::instance()->Get_GeneralInfo(kTutoKey), finished) && finished) {
        if (Tutorial_UI* ui = TutorialManager::instance()->m_tutoUI.get())
            if (!ui->m_tutoObjects.empty())
                if (engine::GameObject* opening = ui->m_tutoObjects.front().get()) engine::Destroy(opening);
        AreaManager::instance()->SetMOVEABLE(true);
        return;
    }
    StartRoutine("TutoStart", TutoStart());
}

engine::Routine GameManager::TutoStart() {
    // Puts the tutorial off to the end of the frame, so it doesn't begin inside the Start call
    // that launched the routine.
    co_await engine::WaitForEndOfFrame();
    TutorialManager::instance()->Start_Tutorial(TutorialManager::STATE::start, false);
}

// Skips the saved finished flag, so the tutorial runs again even for a player who has completed
// it.
void GameManager::TutoForcedStert() { StartRoutine("TutoStart", TutoStart()); }

namespace {
// Returns null after a warning when there is no first hall, and both callers then leave the hall
// alone.
Area_Hall* FirstHall() {
    Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First);
    auto* hall = engine::ComponentAs<Area_Hall>(area);
    if (!hall) engine::Debug::LogWarning("GameManager: the scene has no first hall");
    return hall;
}
}  // namespace

void GameManager::Reset_Hall() {
    PopupManager::instance()->TurnOnButton_RightBox();
    if (Area_Hall* hall = FirstHall()) hall->Set_Hall_Open(true);
}

void GameManager::Pause_Hall() {
    if (Area_Hall* hall = FirstHall()) hall->Set_Hall_Open(false);
}

// Keeps this flag and the time manager's in step; assigning isFocus directly would change only one
// of them.
void GameManager::SetFOCUS(bool value) {
    isFocus = value;
    TimeManager::instance()->SetFOCUS(value);
}

// One open screen is enough for false, and a panel that doesn't exist counts as closed. A new
// screen must be added here, or the back key could bring up the quit question on top of it.
bool GameManager::NothingOpen() const {
    if (!PopupManager::instance()->IsTurnOff_All()) return false;
    UIManager* hub = UIManager::instance();
    if (UI_Main* main = hub->UI_MAIN()) {
        if (Shown(main->m_noteUI) || Shown(main->m_adventureUI) || Shown(main->m_yarnbowlUI) ||
            Shown(main->m_optionUI))
            return false;
    }
    if (UI_Option* option = UI_Option::Screen(); option && Shown(option->m_HowTo)) return false;
    if (!StoreManager::instance()->IsTurnOff_All()) return false;
    if (Shown(SeasonPassManager::instance()->m_seasonPass)) return false;
    if (UI_Doll* doll = hub->Get_Panel<UI_Doll>(); doll && !doll->IsTurnOff_UI()) return false;
    if (::UI_Title* title = hub->UI_Title(); title && !title->IsTurnOff_UI()) return false;
    return ReproductManager::instance()->IsClose_ReproductUI();
}

void GameManager::Ask_Quit() {
    PopupManager* popups = PopupManager::instance();
    popups->OnClick_RightBox();
    // Neither the back key nor a tap beside it closes the question.
    popups->SetCantTurnOff(true);
    popups->Initiate_SimplePopup(kQuitPopup, [] { engine::Application::Quit(); }, nullptr,
                                 ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

// Testing NothingOpen alone wouldn't do: a handler that has just closed the last screen leaves
// nothing open, and only its consuming the release keeps the quit question from following in the
// same frame.
void GameManager::Update() {
    using engine::Input;
    // A release that an earlier handler (popups, a screen) acted on is gone.
    if (!Input::BackReleased() || !NothingOpen()) return;
    Input::ConsumeBack();
    Ask_Quit();
}

// Once m_isRivewShow is set, the stored time is left as it was.
void GameManager::Save_ReviewTime() {
    if (m_isRivewShow) return;
    SaveManager::instance()->Save_GeneralInfo(kReviewTimeKey, engine::ToText(m_fReviewTime));
}

void GameManager::OnApplicationPause(bool paused) {
    engine::Debug::Log("ApplictionPause...");
    // A mobile system may end a paused app without a quit event, so the time is saved here as well
    // as in OnApplicationQuit. Resuming writes nothing.
    if (paused) Save_ReviewTime();
}

void GameManager::OnApplicationFocus(bool focused) {
    engine::Debug::Log("ApplicationFocus...");
    SetFOCUS(focused);
}

void GameManager::OnApplicationQuit() { Save_ReviewTime(); }
