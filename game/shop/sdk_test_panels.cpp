/*
 * Builds the SDK test canvas and answers its buttons. Each panel's start walks a static table that
 * ties a button handle to a click method, and a click calls either the facade or, where the facade
 * has no forward, the aggregator itself. Answers come back through handler slots on the
 * aggregator, so a click that expects one installs its handler before making the call; the pay
 * panel instead fills its two slots once at start. The ad placeholders are separate and react only
 * to the client event bus.
 */
#include "game/shop/sdk_test_panels.h"

#include <utility>

#include "engine/text/text.h"
#include "game/core/json_text.h"
#include "game/shop/sdk_manager.h"
#include "platform/sdk_aggregator.h"

// Each row pairs a text name with a member, as in the registrations below. The handles are only
// read in the rest of the code and never assigned there, so every use first checks for null.
ENGINE_REGISTER(CanvasManager) {
    t.Field("GamePanel", &CanvasManager::GamePanel);
    t.Field("LoginButton", &CanvasManager::LoginButton);
    t.Field("LoginPanel", &CanvasManager::LoginPanel);
    t.Field("AdsButton", &CanvasManager::AdsButton);
    t.Field("AdsPanel", &CanvasManager::AdsPanel);
    t.Field("PayButton", &CanvasManager::PayButton);
    t.Field("PayPanel", &CanvasManager::PayPanel);
    t.Field("OtherMethodsButton", &CanvasManager::OtherMethodsButton);
    t.Field("OtherMethodsPanel", &CanvasManager::OtherMethodsPanel);
}

ENGINE_REGISTER(LoginPanel) {
    t.Field("LoginButton", &LoginPanel::LoginButton);
    t.Field("LogoutButton", &LoginPanel::LogoutButton);
    t.Field("SwitchAccountButton", &LoginPanel::SwitchAccountButton);
}

ENGINE_REGISTER(AdsPanel) {
    t.Field("ShowBannerAD", &AdsPanel::ShowBannerAD);
    t.Field("HideBannerAD", &AdsPanel::HideBannerAD);
    t.Field("GetInterFlag", &AdsPanel::GetInterFlag);
    t.Field("ShowInterAD", &AdsPanel::ShowInterAD);
    t.Field("GetRewardADFlag", &AdsPanel::GetRewardADFlag);
    t.Field("ShowRewardAD", &AdsPanel::ShowRewardAD);
    t.Field("GetBigNativeAD", &AdsPanel::GetBigNativeAD);
    t.Field("ShowBigNativeAD", &AdsPanel::ShowBigNativeAD);
    t.Field("GetHiddenVideoFlag", &AdsPanel::GetHiddenVideoFlag);
    t.Field("ShowHiddenVideo", &AdsPanel::ShowHiddenVideo);
}

ENGINE_REGISTER(PayPanel) {
    t.Field("PayCoin1", &PayPanel::PayCoin1);
    t.Field("PayCoin5", &PayPanel::PayCoin5);
    t.Field("ResertButton", &PayPanel::ResertButton);
    t.Field("ExchangeButton", &PayPanel::ExchangeButton);
    t.Field("GetGiftInputField", &PayPanel::GetGiftInputField);
    t.Field("CoinSum", &PayPanel::CoinSum);
    t.Field("CoinCount", &PayPanel::CoinCount);
}

ENGINE_REGISTER(OtherPanel) {
    t.Field("getQueryGameDateURL", &OtherPanel::getQueryGameDateURL);
    t.Field("setGameArchive", &OtherPanel::setGameArchive);
    t.Field("getGameArchive", &OtherPanel::getGameArchive);
    t.Field("UmCustomEvent", &OtherPanel::UmCustomEvent);
    t.Field("UmCustomEvents", &OtherPanel::UmCustomEvents);
    t.Field("getBlockedWords", &OtherPanel::getBlockedWords);
    t.Field("clearGameArchive", &OtherPanel::clearGameArchive);
    t.Field("requestChannelValue", &OtherPanel::requestChannelValue);
    t.Field("selectmutualPush", &OtherPanel::selectmutualPush);
}

ENGINE_REGISTER(ADManagerSDK) {
    t.Field("banner", &ADManagerSDK::banner);
    t.Field("inter", &ADManagerSDK::inter);
    t.Field("video", &ADManagerSDK::video);
    t.Field("bigNative", &ADManagerSDK::bigNative);
}

namespace {

using Aggregator = platform::SdkAggregator;

// Defined by a static initializer, so the setting exists before PlaceSdkTestCanvas asks for it.
// The lambda returns true only to give the constant a value; nobody reads it.
[[maybe_unused]] const bool s_setting = [] {
    engine::Config::Define(kSdkPanelSetting, "false",
                           "maintainers: each start of \"Main\" shows the SDK test canvas over the game (its pay "
                           "panel takes over the pay and redeem answers)",
                           false, engine::Config::Kind::Bool);
    return true;
}();

// Dereferenced without a check because Instance makes the object on first use. A click can
// therefore be what creates the SDKManager object.
SDKManager& Sdk() { return *SDKManager::Instance(); }

// No aggregator counts as logged out: the login button then still calls the facade, while logout
// and account switch do nothing.
bool LoggedIn() {
    const Aggregator* sdk = Aggregator::Current();
    return sdk && sdk->IsLoggedIn();
}

// One button of a panel and what it does.
template <class Panel>
struct ButtonRow {
    // Pointers to members rather than to one object's fields, so a single static table serves
    // every instance of the panel. The name is used only in the warning of Wire.
    engine::Handle<engine::Button> Panel::*button;
    const char* name;
    void (Panel::*action)();
};

// The row count N is deduced from the array, so a row added to a table is wired without changing a
// number anywhere.
template <class Panel, size_t N>
void Wire(Panel& panel, const ButtonRow<Panel> (&rows)[N]) {
    for (const ButtonRow<Panel>& row : rows) {
        // The member pointer is applied to this panel and the handle resolved once. An unset
        // button costs one warning and the loop goes on, so the remaining rows are still wired.
        if (engine::Button* button = (panel.*row.button).get())
            button->onClick.AddListener(&panel, row.action);
        else
            engine::Debug::LogWarning(panel.GetType().name + ": no button " + row.name + " is set");
    }
}

// The running aggregator, for the calls the facade has no forward of.
Aggregator* Direct() {
    // Asked anew at every use instead of being kept, since there may be none. Callers test the
    // result, and on null they skip their handler after this one warning.
    Aggregator* sdk = Aggregator::Current();
    if (!sdk) engine::Debug::LogWarning("SDK test canvas: no SDK aggregator runs");
    return sdk;
}

}  // namespace

engine::GameObject* PlaceSdkTestCanvas() {
    // Read at each call rather than stored. When off, it returns before the template is even
    // loaded.
    if (!engine::Config::GetBool(kSdkPanelSetting)) return nullptr;
    engine::GameObject* source = engine::Resources::LoadTemplate(kSdkTestCanvasTemplate);
    // A missing template is no hard failure: the caller gets null, as with the setting off, but
    // with a warning that tells the two apart.
    if (!source) {
        engine::Debug::LogWarning(std::string("sdk.panel: no template \"") + kSdkTestCanvasTemplate + "\"");
        return nullptr;
    }
    engine::GameObject* canvas = engine::Instantiate(source);
    // Set explicitly, so the copy carries the template's name whatever name Instantiate gives it.
    canvas->SetName(kSdkTestCanvasTemplate);
    // Shows the canvas even when the template itself is stored switched off.
    canvas->SetActive(true);
    engine::Debug::LogWarning(
        "sdk.panel: the SDK test canvas lies over the game; its pay panel takes the pay and redeem answers");
    return canvas;
}

// ---- the canvas ---------------------------------------------------------------

void CanvasManager::Show(engine::GameObject* panel) {
    // Hiding must come first: the panel to show is normally in GamePanel too, and the reverse
    // order would switch it off again. Empty entries are skipped, and a null panel leaves them all
    // hidden.
    for (const engine::Handle<engine::GameObject>& each : GamePanel)
        if (engine::GameObject* go = each.get()) go->SetActive(false);
    if (panel) panel->SetActive(true);
}

// Only wires the tabs and calls Show for none of them, so until the first click the panels keep
// the active state they came with.
void CanvasManager::Start() {
    // Each pair ties a tab button to the object it opens; a new tab needs a pair here, its two
    // fields and their registration.
    const std::pair<engine::Handle<engine::Button> CanvasManager::*, engine::Handle<engine::GameObject> CanvasManager::*>
        tabs[] = {{&CanvasManager::LoginButton, &CanvasManager::LoginPanel},
                  {&CanvasManager::AdsButton, &CanvasManager::AdsPanel},
                  {&CanvasManager::PayButton, &CanvasManager::PayPanel},
                  {&CanvasManager::OtherMethodsButton, &CanvasManager::OtherMethodsPanel}};
    for (const auto& [buttonField, panelField] : tabs) {
        engine::Button* button = (this->*buttonField).get();
        // Only a missing button is reported. A missing panel object passes unnoticed here, and
        // clicking its tab then hides all the others and shows nothing.
        if (!button) {
            engine::Debug::LogWarning("CanvasManager: a tab button is not set");
            continue;
        }
        // The listener captures handles by value, not this, and resolves them at the click: with
        // the canvas gone the click does nothing. The panel handle is the one held at start, so
        // changing the field later does not redirect the tab.
        engine::Handle<CanvasManager> self = this;
        engine::Handle<engine::GameObject> panel = this->*panelField;
        button->onClick.AddListener([self, panel] {
            if (CanvasManager* canvas = self.get()) canvas->Show(panel.get());
        });
    }
}

// ---- login --------------------------------------------------------------------------

void LoginPanel::Start() {
    // Built once and shared by all instances, which works because the rows hold only member
    // pointers and literals. The order of rows has no meaning.
    static const ButtonRow<LoginPanel> rows[] = {
        {&LoginPanel::LoginButton, "LoginButton", &LoginPanel::OnClick_Login},
        {&LoginPanel::LogoutButton, "LogoutButton", &LoginPanel::OnClick_Logout},
        {&LoginPanel::SwitchAccountButton, "SwitchAccountButton", &LoginPanel::OnClick_SwitchAccount},
    };
    Wire(*this, rows);
}

void LoginPanel::OnClick_Login() {
    // The login state is checked at the click, not at start, so the same button follows a login or
    // logout made elsewhere.
    if (!LoggedIn()) Sdk().Login();
}
void LoginPanel::OnClick_Logout() {
    if (LoggedIn()) Sdk().Logout();
}
void LoginPanel::OnClick_SwitchAccount() {
    if (LoggedIn()) Sdk().switchAccount();
}

// ---- ads ------------------------------------------------------------------------------

void AdsPanel::Start() {
    static const ButtonRow<AdsPanel> rows[] = {
        {&AdsPanel::ShowBannerAD, "ShowBannerAD", &AdsPanel::OnClick_ShowBanner},
        {&AdsPanel::HideBannerAD, "HideBannerAD", &AdsPanel::OnClick_HideBanner},
        {&AdsPanel::GetInterFlag, "GetInterFlag", &AdsPanel::OnClick_GetInterFlag},
        {&AdsPanel::ShowInterAD, "ShowInterAD", &AdsPanel::OnClick_ShowInter},
        {&AdsPanel::GetRewardADFlag, "GetRewardADFlag", &AdsPanel::OnClick_GetRewardFlag},
        {&AdsPanel::ShowRewardAD, "ShowRewardAD", &AdsPanel::OnClick_ShowReward},
        {&AdsPanel::GetBigNativeAD, "GetBigNativeAD", &AdsPanel::OnClick_GetBigNative},
        {&AdsPanel::ShowBigNativeAD, "ShowBigNativeAD", &AdsPanel::OnClick_ShowBigNative},
        {&AdsPanel::GetHiddenVideoFlag, "GetHiddenVideoFlag", &AdsPanel::OnClick_GetHiddenVideoFlag},
        {&AdsPanel::ShowHiddenVideo, "ShowHiddenVideo", &AdsPanel::OnClick_ShowHiddenVideo},
    };
    Wire(*this, rows);
}

// Static, so the handler needs no living panel and can stay in the slot after the canvas is gone.
// Any code other than "1" is logged as a failed playback; the payload is ignored.
void AdsPanel::OnVideoResult(const std::string& code, const std::string&) {
    engine::Debug::Log(code == "1" ? "激励视频播放成功" : "激励视频播放失败");
}

void AdsPanel::OnClick_ShowBanner() { Sdk().ShowBanner("0"); }
void AdsPanel::OnClick_HideBanner() { Sdk().HidenBanner(); }
void AdsPanel::OnClick_GetInterFlag() { Sdk().IsInterFlag(); }
void AdsPanel::OnClick_GetRewardFlag() { Sdk().IsVideoFlag(); }
// This and the hidden-video question go to the aggregator directly because the facade offers no
// method for them.
void AdsPanel::OnClick_GetBigNative() {
    if (Aggregator* sdk = Direct()) sdk->IsBigNativeReady();
}
void AdsPanel::OnClick_GetHiddenVideoFlag() {
    if (Aggregator* sdk = Direct()) sdk->IsHiddenVideoReady();
}
void AdsPanel::OnClick_ShowInter() { Sdk().ShowInters(); }
void AdsPanel::OnClick_ShowReward() {
    // Installed before the call, because the answer goes to the handler in the slot. It is
    // installed even when no video turns out to be ready, and stays until another caller, such as
    // Show_Reward_Ad, sets its own.
    if (Aggregator* sdk = Direct()) sdk->SetVideoHandler(&AdsPanel::OnVideoResult);
    Sdk().ShowReward();
}
void AdsPanel::OnClick_ShowBigNative() { SDKManager::ShowBigNative(); }
void AdsPanel::OnClick_ShowHiddenVideo() {
    // Uses the same video slot as the rewarded video, so both kinds of answer end in the same log
    // lines.
    if (Aggregator* sdk = Direct()) sdk->SetVideoHandler(&AdsPanel::OnVideoResult);
    Sdk().ShowHiddenVideo();
}

// ---- pay ---------------------------------------------------------------------------------

const std::vector<PayPanel::Product>& PayPanel::Products() {
    // The order matters: PayCoin1 buys entry 0 and PayCoin5 entry 1. The last number is what
    // OnPayResult adds to CoinCount, 1 or 5, and the id is what it matches on, so ids must differ.
    // The list is static, so the returned reference stays valid.
    static const std::vector<Product> products = {
        {6, "test.energy_6", "60 Energy", "Buy this to get 60 Energy", 1},
        {12, "test.energy_12", "135 Energy", "Buy this to get 135 Energy", 5},
    };
    return products;
}

void PayPanel::Start() {
    static const ButtonRow<PayPanel> rows[] = {
        {&PayPanel::PayCoin1, "PayCoin1", &PayPanel::OnClick_PayCoin1},
        {&PayPanel::PayCoin5, "PayCoin5", &PayPanel::OnClick_PayCoin5},
        {&PayPanel::ResertButton, "ResertButton", &PayPanel::OnClick_Reset},
        {&PayPanel::ExchangeButton, "ExchangeButton", &PayPanel::OnClick_Exchange},
    };
    Wire(*this, rows);
    // The buttons are wired before this check, so without an aggregator they still respond, but no
    // pay or redeem answer can reach the panel.
    Aggregator* sdk = Direct();
    if (!sdk) return;
    // Held by handle: once the panel is gone an answer is logged and left
    // unconfirmed, so the store keeps what it paid.
    engine::Handle<PayPanel> self = this;
    // Forwards the code, product id and order id; the fourth value is not used.
    sdk->SetPayHandler([self](int code, const std::string& productId, const std::string& orderId, const std::string&) {
        if (PayPanel* panel = self.get())
            panel->OnPayResult(code, productId, orderId);
        else
            engine::Debug::LogWarning("PayPanel: a pay answer came after the test panel was gone; left unconfirmed");
    });
    sdk->SetGiftHandler([self](const std::string& number, const std::string& type, const std::string& message) {
        if (PayPanel* panel = self.get())
            panel->OnGiftResult(number, type, message);
        else
            engine::Debug::LogWarning("PayPanel: a redeem answer came after the test panel was gone");
    });
}

// Only sends the request; the coins are added later in OnPayResult. When logged out the facade
// starts a login instead, so the button has to be pressed again afterwards.
void PayPanel::Pay(const Product& product) { Sdk().Pay(product.price, product.id, product.name, product.desc); }
void PayPanel::OnClick_PayCoin1() { Pay(Products()[0]); }
void PayPanel::OnClick_PayCoin5() { Pay(Products()[1]); }

// Clears only this panel's counter and label; nothing is sent to the SDK.
void PayPanel::OnClick_Reset() {
    CoinCount = 0;
    ShowCoins();
}

void PayPanel::OnClick_Exchange() {
    const engine::InputField* field = GetGiftInputField.get();
    // Tests only for a missing field or empty text. A text of blanks counts as a code and is sent
    // as typed.
    if (!field || field->text().empty()) return;
    Sdk().GetGift(field->text());
}

// CoinCount is the real value and the label only a copy of it, so each change of the count is
// followed by this call. Without a label the count still runs.
void PayPanel::ShowCoins() {
    if (engine::Text* label = CoinSum.get()) label->SetText(std::to_string(CoinCount));
}

// Code 0 is a paid order and 1 a failed one. For example, code 0 with "test.energy_12" adds 5
// coins, refreshes the label and then confirms the order id.
void PayPanel::OnPayResult(int code, const std::string& productId, const std::string& orderId) {
    engine::Debug::Log("支付回调调用");
    if (code == 1) {
        engine::Debug::Log("支付失败");
        engine::Debug::Log("Payment failed");
        return;
    }
    // Any other code ends here without a log line, with no coins added and the order unconfirmed.
    if (code != 0) return;
    // The id is a std::string, so this compares text, not addresses. An id outside the test list,
    // such as one of the game's own products, adds nothing, yet the order is still confirmed
    // below.
    for (const Product& product : Products())
        if (productId == product.id) CoinCount += product.coins;
    ShowCoins();
    engine::Debug::Log("支付成功");
    engine::Debug::Log("Payment successful");
    // Comes last, after the coins are counted, so an order is reported as delivered only once the
    // panel has handled it.
    Sdk().SetPropDeliveredComplete(orderId);
}

// The message decides success, the type whether it concerns coins, and only then is the number
// read. "success" with "golds" and "25" raises CoinCount by 25.
void PayPanel::OnGiftResult(const std::string& number, const std::string& type, const std::string& message) {
    if (message != "success") {
        engine::Debug::Log("道具下放失败");
        return;
    }
    engine::Debug::Log("道具下放成功");
    // Another type still counts as a successful redeem in the log but leaves the counter alone.
    if (type != "golds") return;
    int count = 0;
    // The order of the two tests matters: count is meaningful only after a successful parse. A
    // negative number is refused so that a redeem can never lower the counter; 0 passes and
    // changes nothing.
    if (!engine::TryParseInt(number, count) || count < 0) {
        engine::Debug::LogWarning("PayPanel: the redeem answer's count is no whole number of 0 or more; nothing added");
        return;
    }
    CoinCount += count;
    ShowCoins();
}

// ---- other calls ---------------------------------------------------------------------------

void OtherPanel::Start() {
    static const ButtonRow<OtherPanel> rows[] = {
        {&OtherPanel::getQueryGameDateURL, "getQueryGameDateURL", &OtherPanel::OnClick_QueryGameDate},
        {&OtherPanel::setGameArchive, "setGameArchive", &OtherPanel::OnClick_SetGameArchive},
        {&OtherPanel::getGameArchive, "getGameArchive", &OtherPanel::OnClick_GetGameArchive},
        {&OtherPanel::UmCustomEvent, "UmCustomEvent", &OtherPanel::OnClick_CustomEvent},
        {&OtherPanel::UmCustomEvents, "UmCustomEvents", &OtherPanel::OnClick_CustomEvents},
        {&OtherPanel::getBlockedWords, "getBlockedWords", &OtherPanel::OnClick_BlockedWords},
        {&OtherPanel::clearGameArchive, "clearGameArchive", &OtherPanel::OnClick_ClearGameArchive},
        {&OtherPanel::requestChannelValue, "requestChannelValue", &OtherPanel::OnClick_ChannelValue},
        {&OtherPanel::selectmutualPush, "selectmutualPush", &OtherPanel::OnClick_MutualPush},
    };
    Wire(*this, rows);
}

void OtherPanel::OnResourceResult(const std::string& text) {
    engine::Debug::Log("url地址：" + text);
    engine::Debug::Log("URL address:：" + text);
}

// The raw answer is logged before it is parsed, so it can be read even when the checks below give
// up.
void OtherPanel::OnArchiveResult(const std::string& text) {
    engine::Debug::Log("游戏数据" + text);
    engine::Debug::Log("Game data" + text);
    engine::Json answer;
    std::string why;
    // The object test is needed besides the parse: text such as [1] is valid JSON but has no
    // members to look up. The reason in why is not logged.
    if (!ParseJsonText(text, answer, why) || !answer.is_object()) {
        engine::Debug::LogWarning("OtherPanel: the archive answer is no JSON object; nothing more is read");
        return;
    }
    const auto member = answer.find("gameArchive");
    if (member == answer.end()) {
        engine::Debug::LogWarning("OtherPanel: the archive answer has no \"gameArchive\"");
        return;
    }
    // A string member is taken as its bare text, since dump would add quotes and escapes; any
    // other kind is written as JSON. So "abc" is logged as abc, and {"a":1} as {"a":1}.
    const std::string archive = member->is_string() ? member->get<std::string>() : member->dump();
    engine::Debug::Log("存档数据" + archive);
    engine::Debug::Log("archived data" + archive);
}

// Both flags are printed in every case, so the second has to be read together with the first.
void OtherPanel::OnBlockedWordResult(bool succeeded, bool found) {
    const auto word = [](bool value) { return std::string(value ? "True" : "False"); };
    engine::Debug::Log("查询是否成功：" + word(succeeded) + "      是否包括敏感词：" + word(found));
    engine::Debug::Log("Query results：" + word(succeeded) + "      Include sensitive words：" + word(found));
}

namespace {
// Shared by the set, get and clear buttons, whose answers all end in OnArchiveResult. Repeating it
// at each click takes the slot back if another caller has used it since.
void UseArchiveHandler() {
    if (Aggregator* sdk = Direct()) sdk->SetArchiveHandler(&OtherPanel::OnArchiveResult);
}
}  // namespace

void OtherPanel::OnClick_QueryGameDate() {
    // The handler goes in before the query so that the answer finds it.
    if (Aggregator* sdk = Direct()) sdk->SetResourceHandler(&OtherPanel::OnResourceResult);
    Sdk().QueryGameDate("1.0.1");
}
void OtherPanel::OnClick_SetGameArchive() {
    UseArchiveHandler();
    // Save, load and clear all use version "1", so the three buttons work on the same archive and
    // can be tried in turn.
    Sdk().setGameArchive("1", "Game data to be archived");
}
void OtherPanel::OnClick_GetGameArchive() {
    UseArchiveHandler();
    Sdk().getGameArchive("1");
}
void OtherPanel::OnClick_ClearGameArchive() {
    UseArchiveHandler();
    Sdk().ClearGameArchive("1");
}
// The two event buttons install no handler, as nothing here waits for an answer.
void OtherPanel::OnClick_CustomEvent() { Sdk().UmCustomEvent("CustomEvent"); }
void OtherPanel::OnClick_CustomEvents() { Sdk().UmCustomEvents("Coin", "100"); }
void OtherPanel::OnClick_BlockedWords() {
    if (Aggregator* sdk = Direct()) sdk->SetBlockedWordHandler(&OtherPanel::OnBlockedWordResult);
    Sdk().getBlockedWords("sb");
}
// The returned number is dropped; the button only exercises the call.
void OtherPanel::OnClick_ChannelValue() { Sdk().requestChannelValue(); }
void OtherPanel::OnClick_MutualPush() { Sdk().SelectmutualPush(SDKManager::PushStyle::GAME_CENTER); }

// ---- ad placeholders ---------------------------------------------------------------------------

namespace {
// One list drives both registering and unregistering, so the two cannot drift apart. A new ad
// event needs an entry here and a case in OnClientEventHandler.
constexpr ClientEventType kAdEvents[] = {ClientEventType::ShowBanner, ClientEventType::HideBanner,
                                         ClientEventType::ShowInter, ClientEventType::ShowVideo,
                                         ClientEventType::ShowBigNative};
}  // namespace

void ADManagerSDK::Start() {
    for (ClientEventType type : kAdEvents) EventManager::Instance()->RegisterClientEventListener(type, this);
}

// The bus was given a pointer to this component, so every registration has to be taken back before
// the object goes away.
void ADManagerSDK::OnDestroy() {
    for (ClientEventType type : kAdEvents) EventManager::Instance()->UnRegisterClientEventListener(type, this);
}

void ADManagerSDK::OnClientEventHandler(ClientEventType type, const std::vector<std::any>&) {
    // An unset or destroyed placeholder is skipped, so a canvas may carry only some of the
    // pictures.
    const auto set = [](const engine::Handle<engine::GameObject>& placeholder, bool shown) {
        if (engine::GameObject* go = placeholder.get()) go->SetActive(shown);
    };
    // Only the banner has an event that hides it. The other three pictures are switched on here
    // and never off, so they stay until something else hides them.
    switch (type) {
        case ClientEventType::ShowBanner: set(banner, true); break;
        case ClientEventType::HideBanner: set(banner, false); break;
        case ClientEventType::ShowInter: set(inter, true); break;
        case ClientEventType::ShowVideo: set(video, true); break;
        case ClientEventType::ShowBigNative: set(bigNative, true); break;
        // Not in kAdEvents, so this component does not register for it; the case just states that
        // nothing is to be done.
        case ClientEventType::ReturnGame: break;
    }
}
