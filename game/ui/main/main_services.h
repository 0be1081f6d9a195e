#pragma once
// What the main screen and its bubbles ask of the folders above them: the
// serving tray (hall), the shops and the re-sale event (shop), logins, the
// cloud archive, the daily check-in and the season pass (online), the
// tutorial's flag and hooks (tutorial), the quest book and stories (story)
// and the doll workshop's panels (dolls). Bound by the folders that provide them; unbound, each
// answers with the harmless default below (empty tray, no login, no
// tutorial, nothing opened).
#include <map>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/items/item_manager.h"

class ItemData;

class TrayService {
public:
    static constexpr const char* kServiceName = "TrayService";
    virtual ~TrayService() = default;
    // The tray is the object the main screen holds; the hall's Inventory on it answers.
    virtual bool Inventory_Full(engine::GameObject* tray) { return false; }
    virtual bool Inventory_Add(engine::GameObject* tray, const ItemData& item, ItemManager::CATEGORY category) {
        return false;
    }
    virtual std::optional<int> Select_ItemCode(engine::GameObject* tray) { return std::nullopt; }
    // The selected tray slot's component; null when none is selected.
    virtual engine::Component* Select_ItemSlot(engine::GameObject* tray) { return nullptr; }
    virtual void Select_Empty(engine::GameObject* tray) {}
};

class ShopScreens {
public:
    static constexpr const char* kServiceName = "ShopScreens";
    virtual ~ShopScreens() = default;
    virtual void Open_Shop(ItemManager::SHOP_TYPE type) {}
    virtual void ChangeCategory(const std::string& category) {}
    virtual void Open_Bag() {}
    virtual void Close_Shop() {}
    virtual void Close_SpecialShop() {}
    // Asks before leaving the interior's decoration mode.
    virtual void OnClick_Cancle() {}
    // False while the re-sale event has no package (END).
    virtual bool HasReproductPackage() { return false; }
    virtual void Open_Reproduct() {}
};

class OnlineScreens {
public:
    static constexpr const char* kServiceName = "OnlineScreens";
    virtual ~OnlineScreens() = default;
    virtual bool Is_GoogleLogin() { return false; }
    virtual bool Is_Facebook_Login() { return false; }
    // True when every save file reached the cloud store.
    virtual bool Cloud_Save() { return false; }
    virtual void Cloud_Load_InGame() {}
    virtual void Show_Achive() {}
    // The server's notices, title to body; none without a back end.
    virtual std::map<std::string, std::string> NOTICES() { return {}; }
    // The accessory draw's items to the cloud; no effect in this edition.
    virtual void Cloud_Save_Item() {}
    // DailyCheckManager::m_canDisplay.
    virtual bool CanDisplayDailyCheck() { return false; }
    virtual void Display_DailyCheckPopup() {}
    virtual void Display_SeasonPass() {}
};

class TutorialHooks {
public:
    static constexpr const char* kServiceName = "TutorialHooks";
    virtual ~TutorialHooks() = default;
    // A tutorial or a replayable guide runs.
    virtual bool IsTuto() { return false; }
    virtual void OnClick_Note() {}
    virtual void OnClick_Menu() {}
    virtual void OnClick_Shop() {}
    // The item panel's action button was tapped.
    virtual void OnClick_Buy() {}
    // The opening tutorial's hook when the hall screen is shown.
    virtual void GoBack_Hall() {}
};

class StoryScreens {
public:
    static constexpr const char* kServiceName = "StoryScreens";
    virtual ~StoryScreens() = default;
    // The quest table's Kind of a code; none for a code the table lacks.
    virtual std::optional<std::string> QuestKind(const std::string& code) { return std::nullopt; }
    // The quest page of the note book shows that quest.
    virtual void ShowQuestPage(const std::string& code, int itemCode) {}
    virtual void Play_Story(const std::string& customer, const std::string& chapter, bool isHall, bool isChat) {}
};

class DollScreens {
public:
    static constexpr const char* kServiceName = "DollScreens";
    virtual ~DollScreens() = default;
    // Hides the doll workshop's making and repair panels.
    virtual void HideWorkshopPanels() {}
};
