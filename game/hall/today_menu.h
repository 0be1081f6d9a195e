#pragma once
// Today's menu: one featured tea chosen for 600 s with an "item_todaymenu".
// While it runs the kitchen's tea draw favours it and its materials ask again
// before they are thrown away. The controller keeps the menu and its end in
// general "TodayMenu" ("<code>/<end stamp>"), so the time runs on while the
// game is closed; the countdown itself stands still while a tutorial or a
// story scene runs. The board on the title area shows the tea and the time
// left and opens the popup (today_menu_popup.h) when tapped.
//
// How it fails: a saved value that does not parse, an ended time or a code
// the item table lacks restore as no menu (one log line for the damaged
// value); a missing recipe table leaves the rows as they were, so the popup
// lists nothing and every discard is allowed.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/world_physics.h"
#include "game/core/singleton.h"

class UI_TodayMenu_Title;
class UI_TodayMenuPopup;
namespace engine {
class TextMesh;
class SpriteRenderer;
}  // namespace engine

// What today's menu asks of the folders above the hall: whether a story
// scene plays (story) and the currency shop on the menu tickets (shop).
// Unbound: no story plays and no shop opens.
class TodayMenuServices {
public:
    static constexpr const char* kServiceName = "TodayMenuServices";
    virtual ~TodayMenuServices() = default;
    virtual bool IsStoryPlaying() { return false; }
    virtual bool IsShopOpen() { return false; }
    // The currency shop on its "Item" tab, scrolled to the item.
    virtual void Open_CurrencyShop(const std::string& itemName) {}
};

class TodayMenuController : public Singleton<TodayMenuController> {
    ENGINE_COMPONENT(TodayMenuController, engine::Component)
public:
    static constexpr const char* m_saveKey = "TodayMenu";
    static constexpr float m_time = 600.0f;
    static constexpr const char* kTicket = "item_todaymenu";

    struct RecipeData {
        int m_itemCode = 0;
        int m_mustOrder = 0;
        bool m_isHot = false;
        int m_bookCode = 0;  // the tea book's code of the drink; 0 without one
        std::array<int, 5> m_matCode{};
        std::array<std::string, 3> m_matCategory;
    };

    struct Saved {
        int code = 0;
        double seconds = 0.0;
    };
    // The menu a "TodayMenu" value holds now: nothing when it is empty, does
    // not parse, has ended or names no item.
    static std::optional<Saved> Read_Saved(const std::string& value);
    // Whether a tea may be today's menu at all (the special teas may not).
    static bool CanBeMenu(const std::string& variableName);

    int MENU() const { return m_menuCode; }
    const std::map<int, RecipeData>& Get_Dict();
    void Save_Menu(int itemCode, float seconds);
    bool Can_Remove(int itemCode);
    void Load_JsonData();
    // The board, found on the title area when the scene does not set it.
    UI_TodayMenu_Title* Board();

    std::map<int, RecipeData> m_recipeDic;
    std::vector<int> m_recipeOrder;  // the rows' item codes in table order
    engine::Handle<UI_TodayMenu_Title> m_titleUI;
    int m_menuCode = 0;
    float m_remainTime = 0.0f;
    bool m_isFirst = false;

public:  // life cycle
    void Start() override;
    void Update() override;

private:
    void Restore();
    bool Stands() const;
};

// The board on the title area: the tea's name and picture and the time left.
class UI_TodayMenu_Title : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(UI_TodayMenu_Title, engine::Component)
public:
    void Reset();
    void Refresh_Popup();
    // A tap on the board (or its add button) opens the popup on the running menu.
    void Open_Popup();
    UI_TodayMenuPopup* Popup();

    engine::Handle<engine::TextMesh> m_timeText;
    engine::Handle<engine::TextMesh> m_teaName;
    engine::Handle<engine::SpriteRenderer> m_teaImage;
    engine::Handle<engine::GameObject> m_menuPopup;
    float m_time = 0.0f;
    bool m_isFirst = false;

public:  // life cycle
    void Start() override;
    void Update() override;
    void OnMouseUpAsButton() override;

private:
    void Show_Time(float seconds);
    void Show_Tea(int itemCode);
    void Show_None();
};
