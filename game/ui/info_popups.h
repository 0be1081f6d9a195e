#pragma once
// The information popups the popup layer opens: the terms popup (consent at
// first start; a second copy shows the shop's withdrawal notice), the how-to
// page and the photo card. Stand-ins: each records what it was asked to show
// and shows its title; the blocker closes the notice, the page and the cards.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/items/save_manager.h"

// TODO(ui): the four consent rows, the full terms texts and the saved
// "SignTerms" and "Night" come with the information popups. Confirming here
// only closes the popup and gives the game clock back.
class PopupTerms : public engine::Component {
    ENGINE_COMPONENT(PopupTerms, engine::Component)
public:
    void Init_Terms();
    void Init_Terms_FosShop();
    void OnClick_Confirm();

    engine::Handle<engine::Text> m_title, m_context;
    int m_iOpenCount = 0;
};

// TODO(ui): the how-to pictures and their placed labels come with the
// information popups.
class PopupHowto : public engine::Component {
    ENGINE_COMPONENT(PopupHowto, engine::Component)
public:
    void Init_Howto(const std::string& code);

    engine::Handle<engine::Text> m_title;
    std::string m_strCode;
};

// TODO(ui): the framed doll and tea cards, the logo and the capture for
// sharing come with the information popups.
class PopupPhoto : public engine::Component {
    ENGINE_COMPONENT(PopupPhoto, engine::Component)
public:
    void Init_Photo_Doll(const SaveManager::SaveDollInfo& doll);
    void Init_Photo_Doll(int itemCode);
    void Init_Photo_Tea(int itemCode);

    // What the card was last asked to show ("doll record", "doll 5401", "tea 3002").
    std::string m_strShown;
};
