#pragma once
// The doll workshop screen: its making and repair pages and its shelf screen
// (m_shelf, carrying UI_DollShelf). The back key closes it only while no page
// and no shelf screen is shown.
#include <string>

#include "engine/core/engine.h"
#include "game/dolls/ui_doll_make.h"

class UI_DollShelf;

// TODO(dolls): doll making and repair come with the doll workshop.
class UI_Doll : public engine::Component {
    ENGINE_COMPONENT(UI_Doll, engine::Component)
public:
    // False while the making or the repair panel is shown; otherwise true
    // exactly when the shelf screen is not shown.
    bool IsTurnOff_UI() const;
    // Hides the making and repair panels (a bubble's tap), one debug line.
    void Hide_Panels();

    // Shows the shelf screen unless the scripted opening's panel is active.
    void OnClick_ButtonShelfUI();
    // Refreshes the shelf screen's cells and tabs.
    void Reset_Shelf();
    // TODO(dolls): redraws the shelf tabs after a shelf is bought; logged only.
    void ShelfButtonReset();
    void Add_Doll_InShelf(const UI_DollMake::DollInfo& doll, const std::string& key, int setCode);
    std::string Get_shelfKey();
    void Set_DollCanSell(const std::string& key, bool canSell);
    UI_DollShelf* Shelf() const;

    engine::Handle<engine::GameObject> m_dollMakeUI, m_dollFixUI, m_shelf;

    // Each showing gives the workshop's ad cat its chance.
    void OnEnable() override;
};
