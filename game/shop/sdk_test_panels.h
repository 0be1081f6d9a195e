#pragma once
// The maintainer's SDK test canvas (template "SdkTestCanvas", in no game
// scene): four tabs switch between a login panel, an ads panel, a pay panel
// and a panel of the other SDK calls, each button going straight to the SDK
// facade; a placeholder object shows a picture for each ad event of the
// client event bus. With the setting sdk.panel on, each start of "Main" puts
// the canvas over the game and logs one warning.
//
// Every panel wires its buttons at its start (a button left unset is logged
// and skipped). The pay panel's start takes over the aggregator's pay and
// redeem slots from the game: it confirms every paid order and grants the
// game nothing. Its handlers stay installed when the panel is hidden, until
// another caller installs its own; once the panel is gone they only log.
//
// How it fails: nothing here throws; an archive answer that is no JSON
// object, or a redeem count that is no whole number, logs one line. No
// redeem code is logged.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/shop/event_manager.h"

// The maintainer's setting and the template it shows.
inline constexpr const char* kSdkPanelSetting = "sdk.panel";
inline constexpr const char* kSdkTestCanvasTemplate = "SdkTestCanvas";

// With sdk.panel on: the canvas, named "SdkTestCanvas", over the active scene
// (one warning); nothing otherwise. Returns the canvas placed, or null.
engine::GameObject* PlaceSdkTestCanvas();

class CanvasManager : public engine::Component {
    ENGINE_COMPONENT(CanvasManager, engine::Component)
public:
    // Hides every object of GamePanel, then shows `panel`.
    void Show(engine::GameObject* panel);

    std::vector<engine::Handle<engine::GameObject>> GamePanel;
    engine::Handle<engine::Button> LoginButton, AdsButton, PayButton, OtherMethodsButton;
    engine::Handle<engine::GameObject> LoginPanel, AdsPanel, PayPanel, OtherMethodsPanel;

public:  // life cycle
    void Start() override;
};

class LoginPanel : public engine::Component {
    ENGINE_COMPONENT(LoginPanel, engine::Component)
public:
    void OnClick_Login();          // logged out only
    void OnClick_Logout();         // logged in only
    void OnClick_SwitchAccount();  // logged in only

    engine::Handle<engine::Button> LoginButton, LogoutButton, SwitchAccountButton;

public:  // life cycle
    void Start() override;
};

class AdsPanel : public engine::Component {
    ENGINE_COMPONENT(AdsPanel, engine::Component)
public:
    void OnClick_ShowBanner();
    void OnClick_HideBanner();
    // The four readiness questions; their answers are not used.
    void OnClick_GetInterFlag();
    void OnClick_GetRewardFlag();
    void OnClick_GetBigNative();
    void OnClick_GetHiddenVideoFlag();
    void OnClick_ShowInter();
    void OnClick_ShowReward();  // the test video handler first
    void OnClick_ShowBigNative();
    void OnClick_ShowHiddenVideo();  // the test video handler first

    // Logs whether the video was watched ("1").
    static void OnVideoResult(const std::string& code, const std::string& payload);

    engine::Handle<engine::Button> ShowBannerAD, HideBannerAD, GetInterFlag, ShowInterAD, GetRewardADFlag,
        ShowRewardAD, GetBigNativeAD, ShowBigNativeAD, GetHiddenVideoFlag, ShowHiddenVideo;

public:  // life cycle
    void Start() override;
};

class PayPanel : public engine::Component {
    ENGINE_COMPONENT(PayPanel, engine::Component)
public:
    // The two test products: price in yuan, id, name, text, coins per order.
    struct Product {
        int price;
        const char* id;
        const char* name;
        const char* desc;
        int coins;
    };
    static const std::vector<Product>& Products();

    void OnClick_PayCoin1();
    void OnClick_PayCoin5();
    void OnClick_Reset();
    // The field's text as a redeem code; an empty field sends nothing.
    void OnClick_Exchange();

    // The handlers this panel installs in the pay and redeem slots.
    void OnPayResult(int code, const std::string& productId, const std::string& orderId);
    void OnGiftResult(const std::string& number, const std::string& type, const std::string& message);

    engine::Handle<engine::Button> PayCoin1, PayCoin5, ResertButton, ExchangeButton;
    engine::Handle<engine::InputField> GetGiftInputField;
    engine::Handle<engine::Text> CoinSum;
    int CoinCount = 0;

public:  // life cycle
    void Start() override;

private:
    void Pay(const Product& product);
    void ShowCoins();
};

class OtherPanel : public engine::Component {
    ENGINE_COMPONENT(OtherPanel, engine::Component)
public:
    void OnClick_QueryGameDate();
    void OnClick_SetGameArchive();
    void OnClick_GetGameArchive();
    void OnClick_ClearGameArchive();
    void OnClick_CustomEvent();
    void OnClick_CustomEvents();
    void OnClick_BlockedWords();
    void OnClick_ChannelValue();
    void OnClick_MutualPush();

    // The handlers the buttons install before their calls.
    static void OnResourceResult(const std::string& text);
    // Logs the answer, then its "gameArchive" member when it is a JSON object.
    static void OnArchiveResult(const std::string& text);
    static void OnBlockedWordResult(bool succeeded, bool found);

    engine::Handle<engine::Button> getQueryGameDateURL, setGameArchive, getGameArchive, UmCustomEvent,
        UmCustomEvents, getBlockedWords, clearGameArchive, requestChannelValue, selectmutualPush;

public:  // life cycle
    void Start() override;
};

// Placeholder pictures for the ad events of the client event bus; the game
// itself never dispatches them.
class ADManagerSDK : public engine::Component, public IClientEventListener {
    ENGINE_COMPONENT(ADManagerSDK, engine::Component)
public:
    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;

    engine::Handle<engine::GameObject> banner, inter, video, bigNative;

public:  // life cycle
    void Start() override;
    void OnDestroy() override;
};
