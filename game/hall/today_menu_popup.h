#pragma once
// The popup in which the player picks today's menu: the teas of the tea book
// that may be featured, by tab (all, hot, iced), greyed while the kitchen
// cannot make them; a "no tea" entry that ends the running menu; a confirm
// button whose look says whether the choice can be confirmed, and a how-to
// page. Confirming spends one "item_todaymenu" and starts 600 s.
//
// How it fails: nothing is spent unless a ticket is owned at the moment of
// confirming; an entry without an item record counts as the no-tea entry; a
// missing part of the scene (tabs, panel, count label) is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"

class ButtonPopup;
class UI_Today_Howto;

class UI_TodayMenu_CategoryButton : public engine::Component {
    ENGINE_COMPONENT(UI_TodayMenu_CategoryButton, engine::Component)
public:
    void OnClick();
    // The tab's caption code for its category.
    static const char* CaptionCode(const std::string& context);

    std::string m_context;
    engine::Handle<engine::Text> m_text;

public:  // life cycle
    void OnEnable() override;
};

class UI_Today_Howto : public engine::Component {
    ENGINE_COMPONENT(UI_Today_Howto, engine::Component)
public:
    void Close() { gameObject()->SetActive(false); }

    engine::Handle<engine::Text> m_title, m_context;

public:  // life cycle
    void OnEnable() override;
};

class UI_TodayMenuPopup : public engine::Component {
    ENGINE_COMPONENT(UI_TodayMenuPopup, engine::Component)
public:
    static constexpr int kNoTea = -10;

    // The teas a category lists, in recipe-table order: in the tea book,
    // allowed as a menu, and of the tab's temperature ("all" takes both).
    struct Tea {
        int itemCode = 0;
        bool hot = false;
        bool inBook = false;
        std::string variableName;
    };
    static std::vector<int> Listed(const std::vector<Tea>& teas, const std::string& category);

    void Init_TodayMenu(int menuCode);
    void Show_List(const std::string& category);
    void Select_Menu(int itemCode);
    void OnClick_NonTea() { Select_Menu(kNoTea); }
    void OnClick_Confirm();
    void OnClick_Howto();
    void OnClick_Close();
    // True when neither the how-to page nor the popup is shown.
    bool IsTurnOff_UI() const;
    void Refresh_Count();
    // The entry made for a tea; null when the list has none.
    engine::GameObject* Entry(int itemCode) const;

    engine::Handle<engine::Text> m_titleText, m_teaName;
    engine::Handle<engine::Image> m_teaImage;
    engine::Handle<engine::GameObject> m_nonTea;
    engine::Handle<engine::GameObject> m_teaObjs;
    std::vector<engine::Handle<engine::GameObject>> m_teaList;
    engine::Handle<engine::Transform> m_root;
    engine::Handle<ButtonPopup> m_button;
    engine::Handle<engine::Text> m_itemCount;
    std::vector<engine::Handle<UI_TodayMenu_CategoryButton>> m_buttons;
    engine::Handle<UI_Today_Howto> m_howto;
    int m_menuCode = 0;
    int m_selectMenuCode = 0;

public:  // life cycle
    void Update() override;

private:
    void Confirm();
    void Ask(const std::string& popupCode, const std::string& name, std::function<void(UI_TodayMenuPopup&)> then);
    void Set_TeaPanel(int itemCode);
    void Refresh_TitleButtons();
    void Clear_List();
    std::vector<Tea> Teas() const;
};
