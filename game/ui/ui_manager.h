#pragma once
// The screen hub. Stand-in: the panels the game manager reaches through it.
#include "game/core/singleton.h"

class UI_Main;
class UI_Option;
class UI_Title;

// TODO(ui): the station panels, the money display, the tutorial
// panel (IsTutorialActive), Refresh and the "new" badges come with the hub.
class UIManager : public Singleton<UIManager> {
    ENGINE_COMPONENT(UIManager, engine::Component)
public:
    // Found among the hub's children, hidden ones included; null when absent.
    ::UI_Main* UI_MAIN() const;
    ::UI_Option* UI_OPTION() const;
    ::UI_Title* UI_Title() const;
    // A station's panel among the hub's children, hidden ones included. The
    // stations' folders sit above this one, so they name their own type.
    template <class Panel> Panel* Get_Panel() const { return GetComponentInChildren<Panel>(true); }

    // TODO(ui): redraws the money display (UI_Main_Money::Refresh)
    // with the dollars and hearts held. Until the screens exist it only counts
    // the requests, so the currency changes that ask for it can be checked.
    void Refresh() { ++m_iRefreshCount; }
    int m_iRefreshCount = 0;

    engine::Handle<::UI_Main> m_mainUI;
    engine::Handle<::UI_Option> m_UI_Option;
    engine::Handle<::UI_Title> m_UITitle;

public:  // life cycle
    void Awake() override;
};
