#pragma once
// The game guide: one shortcut per feature that takes the player there and
// starts that feature's replayable guide, and one button per how-to page.
// Buttons are children found by name when the guide starts: "TeaShop",
// "Harvest", "DollMake", "DollFix", "Adventure", "Spin" and "HowTo_<page>".
// A shortcut whose feature is still locked toasts why and leaves the guide
// open; the others close the open popups first.
#include <string>

#include "engine/ui/ui.h"

// What the shortcuts need from later folders. The defaults are the least
// behaviour: every feature locked, every call logged once per call. The
// feature gates are the quests' (bound in game/main).
class GuideServices {
public:
    static constexpr const char* kServiceName = "GuideServices";
    virtual ~GuideServices() = default;
    enum class Feature { Harvest, MakeDoll, FixDoll, Adventure, Spinning };
    enum class Guide { TeaShop, Harvest, CreateDoll, FixDoll, Adventure, Spin };
    // QuestManager::CanUseHere of the feature.
    virtual bool CanUseHere(Feature feature);
    // The material shop on its tea ingredients, all of them.
    virtual void Open_MaterialShop();
    // The workshop hub's making page (UI_Doll::OnClick_DollCreate) or repair page (OnClick_DollFix).
    virtual void Open_DollScreen(bool repair);
    // TODO(tutorial): Tutorial_Area::Start_* on the popup manager's guide object.
    virtual void Start_Guide(Guide guide);
    // The main screen's adventure screen.
    virtual void Show_Adventure();
};

class Popup_GameInfo : public engine::Component {
    ENGINE_COMPONENT(Popup_GameInfo, engine::Component)
public:
    void OnClick_TeaShopTuto();
    void OnClick_Harvest();
    void OnClick_DollMake();
    void OnClick_DollFix();
    void OnClick_Adventure();
    void OnClick_Spin();
    void OnClick_HowTo(const std::string& name);

    void Start() override;

private:
    void Bind(const std::string& button, void (Popup_GameInfo::*handler)());
};
