#pragma once
// The yarn bowl's reward pack: 17 slot cells, slot 0 the season's grand
// prize. Each cell shows its saved item and count and whether it can still be
// won; a cell without a code draws one through the screen and saves it. The
// panel also sells a redraw of the whole pack for 10 hearts.
//
// How it fails: nothing throws. A count that does not parse reads as 0. A
// receivable slot whose row the table no longer has is drawn again as if it
// were empty; a received one shows a count of 0. A draw that finds no row
// leaves the slot received with code 0 (logged), so nothing can be won from
// it. Without the screen above it a cell keeps what it shows (logged once).
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/items/item_manager.h"

class Item_UI;
class UI_Yarnbowl;
class YarnbowlDataController;

class UI_YarnbowlPack_Item : public engine::Component {
    ENGINE_COMPONENT(UI_YarnbowlPack_Item, engine::Component)
public:
    // The slot from the saved state; an empty slot is drawn first.
    void Set_ItemUI();
    // A new draw for the slot, saved and receivable.
    void Init_Item();
    void Update_Recive(bool isRecive);
    // Grants a receivable slot's prize and marks it received.
    void Get_Item();
    void OnClick_Item();
    // The decoration prize worn by a sample doll.
    void OnClick_Spe();

    int ItemCode() const { return m_itemCode; }
    // Every thread of the sample doll that wears a decoration prize.
    static constexpr const char* kSampleThread = "thread_27";

    int m_slotNum = 0;
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Image> m_base;
    engine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_itemCount = 0;
    bool m_canRecive = false;
    engine::Handle<UI_Yarnbowl> m_yarnbowl;
    // The button of OnClick_Spe, shown only for a decoration prize.
    engine::Handle<engine::GameObject> m_speButton;

private:
    UI_Yarnbowl* Yarnbowl();
    YarnbowlDataController* Controller();
    ItemManager::ItemInfoPtr DecorationPrize();
    void ShowIcon(bool active);

    int m_itemCode = 0;
    bool m_isMissingLogged = false;
};

class UI_YarnbowlPack : public engine::Component {
    ENGINE_COMPONENT(UI_YarnbowlPack, engine::Component)
public:
    static constexpr int kResetPrice = 10;
    static constexpr const char* kResetPopup = "simplepopup100";

    void OnEnable() override;

    // Every cell from the saved state, then the texts.
    void Show_Pack();
    void Set_Text();
    void OnClick_Reset();
    void OnClick_Close();
    // Takes 10 hearts and redraws, or shows that hearts are short.
    void Reset_Pack();
    // Every cell draws again.
    void Reset_PackItems();
    engine::Vector3 Get_Pos_Items(int slotNum);

    std::vector<engine::Handle<UI_YarnbowlPack_Item>> m_itemsList;
    engine::Handle<engine::Text> m_title, m_date, m_buttonText, m_warning;
    engine::Handle<UI_Yarnbowl> m_yarnbowl;

private:
    UI_Yarnbowl* Yarnbowl();
};
