#pragma once
// The tab bar of the area strip: one NavigationButton per area, locked while
// its area is closed. A tap on an open tab moves to its area; a tap on a
// locked one explains, for the areas a quest opens, what opens it.
//
// The bar gathers its buttons when it is created or first used, whichever
// comes first. A flag without a button and an index outside the bar change
// nothing (the latter with a log line).
#include <memory>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "game/ui/main/area_manager.h"

class NavigationButton;

class Navigation : public engine::Component {
    ENGINE_COMPONENT(Navigation, engine::Component)
public:
    void Active_Button(AreaManager::Area_Flag flag, bool on);
    // Closes every tab, then opens the flag's.
    void Change_ButtonState(AreaManager::Area_Flag flag);
    void Set_AllButton_Close();
    void SetActive_NewIcon(AreaManager::Area_Flag flag);
    // Scrolls the bar so the tab at index shows: the first fully left, the last fully right.
    void Set_Value(int index);
    NavigationButton* Button(AreaManager::Area_Flag flag);

    std::vector<engine::Handle<NavigationButton>> m_buttonList;
    engine::Handle<engine::Scrollbar> m_scrollbar;

public:  // life cycle
    void Awake() override { Init_Buttons(); }

private:
    void Init_Buttons();
};

class NavigationButton : public engine::Component {
    ENGINE_COMPONENT(NavigationButton, engine::Component)
public:
    // Bound to the tab's button.
    void OnClick();
    void Init_Navi(bool use);
    bool IsOpen() const;
    // Open also clears the tab's "new" badge.
    void Set_Open();
    void Set_Close();
    void Set_Index(int index) { m_index = index; }
    void Set_NewIcon(bool shown);

    AreaManager::Area_Flag m_areaFlag = AreaManager::Area_Flag::Title;
    engine::Handle<engine::GameObject> m_lock;
    bool m_isUse = false;
    int m_index = 0;
    engine::Handle<engine::Animator> m_animator;
    engine::Handle<Navigation> m_navi;
    engine::Handle<engine::Image> m_areaImage;

public:  // life cycle
    void OnEnable() override;

private:
    void OnClick_Locked();
    engine::Animator* Anim();
};
