#pragma once
// The main screen's "more" menu and its entries. The entries lie beneath the
// shop button: the season pass re-runs the set-up of the first entry found
// there, and the opening tutorial points at the second, which must be STORE.
//
// While a tutorial runs only STORE reacts (and tells the tutorial); an entry
// hidden because its feature has nothing to show stays hidden until the
// scene loads again. A tap that is refused plays no sound.
#include <string>

#include "engine/ui/ui.h"

class UI_Main_More : public engine::Component {
    ENGINE_COMPONENT(UI_Main_More, engine::Component)
public:
    enum class TYPE {
        INTERIOR = 0, STORE = 1, BAG = 2, SEASONPASS = 3, POST = 4,
        SAVE = 5, INFO = 6, YARNBOWL = 7, DAILY_CHECK = 8, REPRODUCT = 9
    };
    static std::string TypeName(TYPE type);

    // Opens the menu, or closes it when it is open.
    void OnClick_More();
    void Disable_More();
    void MoreButton_Refresh();
    // The menu is open exactly while the entries' root is shown.
    bool IsOpen() const;

    engine::Handle<engine::GameObject> m_buttonRoot, m_lightBox;
    // Its animator's bool "isOpen" follows the menu.
    engine::Handle<engine::GameObject> m_anim;

private:
    void SetOpenLook(bool open);
};

class UI_Main_MoreButton : public engine::Component {
    ENGINE_COMPONENT(UI_Main_MoreButton, engine::Component)
public:
    using TYPE = UI_Main_More::TYPE;

    // Caption, picture and visibility; the tap is bound on the first run only.
    void Init_Button();
    // Each opening: a daily check that cannot be shown hides its entry.
    void Refresh();
    void OnClick();

    void OnClick_Interior();
    void OnClick_Store();
    void OnClick_Bag();
    void OnClick_SeasonPass();
    void OnClick_Post();
    void OnClick_Save();
    void OnClick_Info();
    void OnClick_Yarnbowl();
    void OnClick_DailyCheck();
    void OnClick_Reproduct();
    // The interior shop with category "interior", unless the hall is being decorated.
    void GoTo_Interior();
    void Save();
    void Load();

    TYPE m_type = TYPE::INTERIOR;
    engine::Handle<engine::Text> m_text;

public:  // life cycle
    void Start() override { Init_Button(); }

private:
    void CloseMenu();
    void SetPicture(const std::string& sprite);
    bool m_isBound = false;
};
