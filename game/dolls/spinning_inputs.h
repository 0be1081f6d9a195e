#pragma once
// The wool and thread inputs of the spinning screen and their choosers. A tap
// on an empty input opens a list of the owned items of its sub-category
// ("Soul" wool; "thread" ordinary threads, ending in a "+" cell to the
// material shop); the chosen item shows in the input (a thread tinted, with
// its outline over it), and filling an empty input sets up a spin by hand. A
// tap on a filled input empties it and resets the spin. The doll choosers of
// the seats share the list (SelectScroll_Spin with doll keys).
//
// A list sits beside its input or seat, not under it: a tap on the list
// would otherwise also reach the button above it and empty the input.
//
// How it fails: no owned wool toasts "toast_0243" and opens nothing; an
// ordinary thread without its "spe" twin is not offered (logged); a code the
// item table lacks still fills the input but draws nothing.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/items/item.h"
#include "game/ui/widgets/select_scroll.h"

class SelectScroll_Spin;
class UI_Spinning;

class Button_SpinningAdd : public engine::Component {
    ENGINE_COMPONENT(Button_SpinningAdd, engine::Component)
public:
    bool IsItemHere() const { return m_isItemHere; }

    void Init(int itemCode);
    void OnClick();
    void Set_Select();
    void Select_Threat(int itemCode);
    void Add_Item(int itemCode);
    void SetIcon_PlusMode();
    void SetIcon_Reset();
    int GetCurrentItemCode() const { return m_itemCode; }
    void Reset();

    engine::Handle<engine::GameObject> m_itemSelect;
    std::string m_strItemType;  // "Soul" or "thread"
    engine::Handle<engine::GameObject> m_itemSlot;
    engine::Handle<engine::Image> m_buttonImage;
    int m_itemCode = 0;
    bool m_isItemHere = false;

    // The items an input of that sub-category offers before counts are
    // looked at: every one of it, and for "thread" the basic threads that
    // have their "spe" twin (one without is logged and left out).
    static std::vector<int> OfferedCodes(const std::string& subCategory);

private:
    UI_Spinning* Screen() const;
    SelectScroll_Spin* Chooser() const;
    void ShowChooser(bool shown);
    void ShowIcon(bool shown);
    void Empty();
};

// The item drawn in an input (also the roasting pot's leaf): its skeleton
// with the "<skeleton>_icon" picture, else its sprite; a thread in its tint
// with the "line_" outline drawn over it.
class Slot_SpinningAdd : public Item {
    ENGINE_COMPONENT(Slot_SpinningAdd, Item)
public:
    bool Initialize(int itemCode) override;
    void Set_RenderType(Render_Type type) override;

    engine::Handle<engine::SkeletonGraphic> m_spine;
    engine::Handle<engine::Image> m_spineIcon;
    engine::Handle<engine::Image> m_sprite;
    engine::Handle<engine::GameObject> m_line;

private:
    void DrawSpine();
    void DrawSprite();
    void DrawThreadLine(engine::Image& sprite);
};

class SelectScroll_Spin : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Spin, SelectScroll)
public:
    // An input's item chooser.
    void Initialize(const std::vector<int>& codes, Func callback, const std::string& category);
    // A seat's doll chooser.
    void Initialize(const std::vector<std::string>& dollKeys, engine::GameObject* seat, Func_doll callback);
    void Init_Doll_withHP(const std::string& code);
    void Init_Doll(const std::string& code);
    void Init_AddButton();
    void Reset_Seat();
    void OnClick_Empty();

    void Func_First() override;
    void Func_Center(int index) override;
    void Func_MouseUp() override;
    void Func_MouseDown() override {}


    engine::Handle<engine::GameObject> m_addButton;
    engine::Handle<engine::GameObject> m_seat;

private:
    engine::GameObject* Centred() const;
    void AddDollCell(const std::string& code, bool repairLook);
};

class SelectScroll_SpinnDoll : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_SpinnDoll, SelectScroll)
public:
    void Initialize(const std::vector<int>& codes, Func callback, int bodyType, int unused);
    void OnClick_Empty();

    void Func_First() override {}
    void Func_Center(int index) override {}
    void Func_MouseUp() override;
    void Func_MouseDown() override {}

};
