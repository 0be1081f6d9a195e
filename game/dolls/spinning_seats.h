#pragma once
// The two doll seats of the spinning screen. The help seat takes a special
// set doll (5 hp or more) that then runs the wheel by itself for up to 600 s,
// less the wool already spun; the buff seat, shown during an automatic spin,
// takes any special doll (2 hp or more) and cuts the time left to 60 %. A
// seated doll leaves its shelf: its record moves to "SpinnDoll" or
// "BuffDoll" and its shelf key is emptied; the screen gives it back.
//
// How it fails: a seat key already holding another doll (one left resting
// there) is never overwritten: the seating is refused with a log line and
// nothing moves; a seat record that cannot be written leaves the doll on its
// shelf; no doll to offer toasts "toast_0204" (help) or "system_0152" (buff);
// a doll too worn toasts "toast_0205" and the chooser stays open.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

class SelectScroll_Spin;
class UI_Spinning;

class Button_DollAdd : public engine::Component {
    ENGINE_COMPONENT(Button_DollAdd, engine::Component)
public:
    const std::string& CODE() const { return m_code; }
    bool IsItemHere() const { return m_isItemHere; }

    virtual void OnClick();
    virtual void Set_Select();
    virtual void Add_Item(int itemCode) {}
    // The chooser's answer: -1 does nothing.
    void Select_Threat(int itemCode);
    // Moves the seated doll's record from its shelf key onto the seat key.
    // False, with a log line, when the seat key already holds another doll.
    bool Remove_Shelf(const std::string& seatKey);
    void Remove_Doll(const std::string& code);
    // The seat forgets its doll (the doll went back to a shelf).
    void Clear_Seat();

    engine::Handle<engine::GameObject> m_selectScroll;
    int m_itemCode = 0;
    std::string m_code;
    bool m_isItemHere = false;

    void Start() override;

protected:
    UI_Spinning* Screen() const;
    SelectScroll_Spin* Chooser() const;
    void ShowChooser(bool shown);
    bool ChooserOpen() const;
    // True, with a log line, when the seat key holds a doll other than the
    // seated one (a doll left resting there), which a move would overwrite.
    bool SeatHoldsOther(const std::string& seatKey) const;
    // The special-doll keys of the shelves, in shelf order.
    static std::vector<std::string> SpecialShelfKeys();
    static void Toast(const char* code);
    // A doll chosen for a seat: false for no doll, and for one below `minHp`
    // ("toast_0205"; the chooser stays open).
    static bool CanSit(const std::string& key, int minHp);
};

class Button_SpinnDollAdd : public Button_DollAdd {
    ENGINE_COMPONENT(Button_SpinnDollAdd, Button_DollAdd)
public:
    static constexpr float m_maxTime = 600.0f;
    static constexpr int kMinHp = 5;
    float MAX_TIME() const { return m_maxTime; }

    void Init(const std::string& code);
    void OnClick() override;
    void Set_Select() override;
    void Select_Doll(const std::string& key);
    void Add_Item(const std::string& dollCode);
    void Stop_HelpDoll();
    void Start_ColliderTick();

    std::vector<std::string> m_dollKeys;
    std::vector<int> m_dollCode;

    // "run<N>" for the set doll item "Doll_<N>"; "" when it has no such name.
    static std::string RunAnimation(int setItemCode);
    // The automatic spin's length for a gauge percent: 600 s less the share
    // already spun by hand; 600 s when that leaves nothing.
    static float AutoTime(float gaugePercent);
};

class Button_BuffDollAdd : public Button_DollAdd {
    ENGINE_COMPONENT(Button_BuffDollAdd, Button_DollAdd)
public:
    static constexpr int kMinHp = 2;

    void Init(const std::string& code);
    void Set_Select() override;
    void Select_Doll(const std::string& key);
    void Add_Item(const std::string& key);
    void Reset();

    engine::Handle<engine::GameObject> m_doll;  // the seated doll's thumbnail (Item_UI_Doll)

private:
    // The seat's own button (its picture, its press and its "Icon"), hidden
    // while a doll sits; the seated doll and the chooser under it stay.
    void ShowSeatButton(bool shown);
};
