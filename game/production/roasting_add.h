#pragma once
// The leaf slot on the roasting pot: empty (a plus icon and the basket) or
// holding one kind of leaf (its widget, the tea in the pot, a reset icon).
// A tap on an empty slot opens the leaf picker with the roastable leaves the
// player owns; a tap on a filled one empties it. Nothing is taken from the
// player here: the screen removes the leaves when a batch starts.
//
// How it fails: with no roastable leaf owned the picker stays shut with a
// toast; a pick the player does not own, or the picker's -1 on closing, is
// ignored. Missing scene parts are skipped.
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class RoastingPot;
class SelectScroll_Roasting;
class UI_Roasting;

class Button_RoastingAdd : public engine::Component {
    ENGINE_COMPONENT(Button_RoastingAdd, engine::Component)
public:
    void Init(int itemCode);
    void Add_Item(int itemCode);
    void OnClick();
    void Set_Select();
    void Select_Threat(int itemCode);
    void SetIcon_PlusMode();
    void SetIcon_Reset();
    void TurnOff_basket();
    void TurnOn_basket();

    bool IsItemHere() const { return m_isItemHere; }
    int ItemCode() const { return m_itemCode; }

    engine::Handle<engine::GameObject> m_itemSelect;
    engine::Handle<engine::GameObject> m_itemSlot;
    engine::Handle<engine::GameObject> m_basket;
    engine::Handle<engine::Image> m_buttonImage;
    int m_itemCode = 0;
    bool m_isItemHere = false;

private:
    UI_Roasting* Screen() const;
    RoastingPot* Pot() const;
    SelectScroll_Roasting* Picker() const;
    void Empty();
    void ShowPicker(bool shown);
};
