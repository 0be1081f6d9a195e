#pragma once
// The popup layer. Stand-in: the blocker behind popups, closing every popup,
// the back key's first turn, and the one question start-up asks.
#include <functional>
#include <string>

#include "game/core/resource_manager.h"
#include "game/core/singleton.h"

class PopupSimple;

// The back key is released to one consumer per press: its handlers take
// their turns in this execution order, and the first that acts on a release
// consumes it (engine::Input::ConsumeBack), so each later handler judges the
// state from before the release. Popups close first, then the topmost
// screen, and only with nothing open does the game manager ask to quit.
namespace BackKeyOrder {
constexpr int Popups = -300;
constexpr int Screens = -200;
constexpr int QuitQuestion = -100;
}  // namespace BackKeyOrder

// TODO(ui): the text table (GetOutputContext), the simple-popup
// table, the toast, item, acquisition, photo, vote and notice popups, the
// how-to lock, Set_MainUI on closing and the tutorial's Replay_Game come
// with the popup framework. Initiate_SimplePopup knows only the codes below.
class PopupManager : public Singleton<PopupManager> {
    ENGINE_COMPONENT(PopupManager, engine::Component)
public:
    using Click_Func = std::function<void()>;

    // While set, neither the blocker, the back key nor OnClick_RightBox
    // closes anything; the popup's own buttons clear it.
    bool CantTurnOff() const { return m_cantTurnOff; }
    void SetCantTurnOff(bool value) { m_cantTurnOff = value; }

    // True when neither the blocker nor the how-to page is shown.
    bool IsTurnOff_All() const;
    // Closes every popup and the blocker, unless CantTurnOff is set.
    void OnClick_RightBox();
    // Hides the blocker only.
    void Disable_RightBox();
    // While the blocker's button is off a tap on it does nothing; it still covers the screen.
    void TurnOffButton_RightBox();
    void TurnOnButton_RightBox();

    // Shows the blocker and the simple popup of that code. False, with a log
    // line, when the scene has no simple popup.
    bool Initiate_SimplePopup(const std::string& popupCode, Click_Func left, Click_Func right,
                              ResourceManager::ATLAS atlas, const std::string& priceType, int price,
                              const std::string& name, Click_Func ad = {});

    // Scene fields; left empty, they are found among the children by name
    // ("RightBox", "HowTo") and type, hidden ones included.
    engine::Handle<engine::GameObject> m_rightBox;
    engine::Handle<engine::GameObject> m_howtoImage;
    engine::Handle<PopupSimple> m_popupSimple;
    bool m_cantTurnOff = false;

public:  // life cycle
    void Awake() override;
    void Update() override;
};
