#pragma once
// The doll workshop's hub, shown with its area: the buttons to the making
// page, the repair page, the shelf screen, the accessory editor and the
// special shop, each shown or greyed by the quests' feature unlocks every
// time the hub is enabled or refreshed; and the sale of the sign board's
// "faster" item (100 hearts, kept) or its 300 s rewarded video. The hub lays
// over the room without covering it, so the sign board stays tappable.
//
// How it fails: a button or page the scene leaves unset is skipped; too few
// hearts toast "toast_0002" and buy nothing; a video not watched grants
// nothing; with no sign board the fast-mode time reads as 0.
#include <string>

#include "engine/core/engine.h"
#include "game/dolls/ui_doll_make.h"

class SignBoard;
class UI_DollShelf;

class UI_Doll : public engine::Component {
    ENGINE_COMPONENT(UI_Doll, engine::Component)
public:
    static constexpr int kFasterPrice = 100;
    static constexpr float kFixToCreateSeconds = 0.3f;
    static constexpr const char* kFasterItem = "item_faster";

    // False while the making or the repair page is shown; otherwise true
    // exactly when the shelf screen is not shown.
    bool IsTurnOff_UI() const;
    // Hides the making and repair pages (a bubble's tap), one debug line.
    void Hide_Panels();

    // The accessory button shown when unlocked, hidden otherwise; the special-shop button as unlocked.
    void Refresh();
    void TurnOn_DecoShop();
    // The shelf screen back on shelf 1 (after a shelf is bought, after accessories are confirmed).
    void ShelfButtonReset();
    void Reset_Shelf();

    // The making page when unlocked, else toast "toast_0218"; nothing during the scripted opening.
    void OnClick_DollCreate();
    // The repair page when unlocked; a locked repair ignores the tap.
    void OnClick_DollFix();
    // The making page at once, the repair page hidden 0.3 s later.
    void OnClick_FixToCreate();
    // Shows the shelf screen unless the scripted opening's panel is active.
    void OnClick_ButtonShelfUI();
    void OnClick_DollDeco();
    void OnClick_SpecialShop();

    // The "faster" sale from the sign board's buy icon.
    void OnClick_BuyIcon();
    void Buy_Popup();
    void Buy();
    void Show_AD();
    void Hall_Faster();
    void Open_Shop();

    void Add_Doll_InShelf(const UI_DollMake::DollInfo& doll, const std::string& key, int setCode);
    std::string Get_shelfKey();
    void Set_DollCanSell(const std::string& key, bool canSell);
    void Update_Shelf() {}
    void Play_ButtonSFX() {}
    UI_DollShelf* Shelf() const;

    engine::Handle<engine::GameObject> m_dollMakeUI, m_dollFixUI, m_shelf;
    engine::Handle<engine::GameObject> m_dollMakeButton, m_dollDecoButton, m_dollMakeWantButton, m_specialShopButton;

    void Awake() override;
    // Each showing sets the buttons up again and gives the ad cat its chance.
    void OnEnable() override;

private:
    void Setup_Buttons();
    void Show_MakePage();
    void Show_FixPage();
    engine::Routine Fix_Tick();
    // Its twin the other way: hides the making page 0.3 s on. Nothing starts it yet.
    engine::Routine Create_Tick();
    SignBoard* Board() const;
};
