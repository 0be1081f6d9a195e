#pragma once
// What the screens and popups ask of the subsystems above them: the SDK's
// ads (shop), shop prices, dates and packs (shop), the hall's banner, sign
// board and interior mode (hall), the vote and notice popups (online), the
// opening tutorial's replay (tutorial) and the station panels' types. Bound
// in game/main; unbound, each answers with the harmless default below (no
// ad, no video, no shop screen open, no interior mode).
//
// Objects of the higher folders are handed over as engine objects; the
// implementation finds its own component on them and ignores anything else.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/core/tables/shop_rows.h"

// The SDK aggregator's ads, through SDKManager.
class AdService {
public:
    static constexpr const char* kServiceName = "AdService";
    virtual ~AdService() = default;
    // The large native ad, when the aggregator allows one now.
    virtual void ShowBigNative() {}
    virtual void HideBigNative() {}
    // Runs onSuccess after a watched video, or at once when an ad-skip ticket
    // is spent; a video not watched (or no video at all, as here) runs
    // onNotWatched when given.
    virtual void Show_Reward_Ad(std::function<void()> onSuccess, std::function<void()> onNotWatched = {}) {
        if (onNotWatched) onNotWatched();
    }
    // Hands a redeem code to the SDK; its answer reaches the SDK's redeem
    // handler in a later frame (unbound: no answer ever comes).
    virtual void GetGift(const std::string& code) {}
};

class ShopService {
public:
    static constexpr const char* kServiceName = "ShopService";
    virtual ~ShopService() = default;
    // The interior shop's row of an item; null when the shop has none.
    virtual std::shared_ptr<InteriorShopData> Get_InteriorShopData(int itemCode) { return nullptr; }
    // yyyyMMdd of a "yyyyMMddHHmmss" stamp; -1 for "" or a stamp that does not read.
    virtual int Parse_Date(const std::string& stamp) { return -1; }
    // Grants a pack and shows its acquisition popup; false when nothing was granted.
    virtual bool Pack_Item(int itemCode) { return false; }
    virtual void Close_AllShopUI() {}
    // The price label of a real-money product.
    virtual std::string Get_Pricing(const std::string& productId) { return {}; }
    // True when no shop screen (special, interior, currency or material) is shown.
    virtual bool IsTurnOff_Shop() { return true; }
    // True when the screen's parent carries the shop manager: its back button
    // closes it through Close_Shop.
    virtual bool IsShopScreen(engine::GameObject* screen) { return false; }
    // Closes the open shop screen and shows the main screen's buttons again.
    virtual void Close_Shop() {}
    // Opens the shop of an ItemManager::SHOP_TYPE value.
    virtual void Open_Shop(int shopType) {}
    // The shop's tab rows.
    virtual void ChangeCategory(const std::string& category) {}
    virtual void ChangeSubCategory(const std::string& category, const std::string& subCategory) {}
    // Redraws the open shop list after a grant.
    virtual void Refresh() {}
    // A shop screen holds the game clock (the material shop included).
    virtual bool HoldsClock() { return false; }
};

class HallService {
public:
    static constexpr const char* kServiceName = "HallService";
    virtual ~HallService() = default;
    // Fill the fever banner (the popup layer's child "Pever").
    virtual void Set_Pever_Hall(engine::GameObject* banner) {}
    virtual void Set_Pever_Today(engine::GameObject* banner) {}
    // Seconds left of the sign board's fast mode; none without a sign board.
    virtual std::optional<float> SignBoardTime() { return std::nullopt; }
    virtual bool IsInteriorMode() { return false; }
    // The hall panel's creation step, which the hub runs once more itself.
    virtual void Initiate_HallPanel(engine::Component* hallPanel) {}
    // The first hall's open flag: while false no customer arrives.
    virtual bool IsHallOpen() { return true; }
    virtual void SetHallOpen(bool open) {}
};

class OnlineService {
public:
    static constexpr const char* kServiceName = "OnlineService";
    virtual ~OnlineService() = default;
    // Prepares the season vote popup before the popup layer shows it.
    virtual void Init_PopupVote(engine::GameObject* vote) {}
    // Adds one notice to the server-notice popup.
    virtual void Init_Notice(engine::GameObject* popup, const std::string& key, const std::string& title,
                             const std::string& text, bool isFirst, bool isOption) {}
};

class TutorialService {
public:
    static constexpr const char* kServiceName = "TutorialService";
    virtual ~TutorialService() = default;
    // Ends the scripted opening once it was finished (general "Tuto" True).
    virtual void Replay_Game(engine::Component* openingPanel) {}
    // Hides the opening's slide hint once the player touches the screen.
    virtual void Hide_SlideGuide(engine::Component* openingPanel) {}
};

// The station panels the hub finds among its children.
// The option screen is found the same way, though it is no station.
enum class HubPanel { Kitchen, Harvest, Doll, Hall, Roasting, Spinning, Tuto, Option };

class HubPanelTypes {
public:
    static constexpr const char* kServiceName = "HubPanelTypes";
    virtual ~HubPanelTypes() = default;
    // The component type of a panel; null leaves the panel unfound.
    virtual const engine::TypeInfo* PanelType(HubPanel panel) { return nullptr; }
};
