#pragma once
// The thread and cotton chooser of the doll pages. A thread panel
// (UI_Doll_ThreatChoose) holds one slot button (Button_Threat) per doll part,
// named "head", "body", "ear", "leg", "tail", and one named "cotton", under
// its child "RecipeSlots". A tap on a slot opens the panel's horizontal list
// (SelectScroll_Threat) of the owned threads or cottons, ending in the "+"
// cell that leads to the material shop; the centred cell is applied in every
// frame, a release on it confirms it and closes the list.
//
// The page that carries the panel answers ThreatChooserPage; the chooser
// finds it among its parents. The making page offers every owned thread (tabs
// All, Basic, Special) and cotton; a page answering IsRepairPage() true (the
// repair page) gets special threads and special cotton only, no tabs:
//   - the page derives from engine::Component and ThreatChooserPage and
//     returns true from IsRepairPage(), false from CanChoose() while no doll
//     is placed (the tap toasts "toast_0149");
//   - NeedOf(CATEGORY) gives its thread count or cotton count: a centred item
//     with at least that many is handed over with Take(part, code), where the
//     part is the slot's name ("thread" slot names are the parts, the cotton
//     slot is "cotton"); fewer toasts "toast_0102" on release;
//   - the choice is read back from Take or from each slot's m_itemInfo;
//   - Change_CostText() is called whenever the list's scroll bar moves.
//
// How it fails: a list of one cell sits at position 0 (no division by zero,
// no non-finite scroll value); an item code the table lacks is dropped; a
// chooser without a page, panel or template does nothing and logs.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/dolls/item_ui_pickable.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/select_scroll.h"

class Button_Threat;
class UI_Doll_ThreatChoose;

// What a page carrying a thread panel answers its chooser.
class ThreatChooserPage {
public:
    virtual ~ThreatChooserPage() = default;
    // True: special items only, no tabs, items handed over by Take.
    virtual bool IsRepairPage() const = 0;
    // False while the page has nothing to choose for (the tap toasts "toast_0149").
    virtual bool CanChoose() const { return true; }
    // How many parts of the doll being made already use a thread.
    virtual int Get_CurrentUseItemCount(int itemCode) const { return 0; }
    // Making page: the cotton need (threads need none); repair page: the
    // thread count or the cotton count.
    virtual int NeedOf(int category) const = 0;
    // The item chosen for a part, -1 to clear it.
    virtual void Take(const std::string& part, int itemCode) = 0;
    // Shows an item on the doll without taking it.
    virtual void Preview(const std::string& part, int itemCode) {}
    virtual void Change_CostText() {}
    // A tap beside the list (the making page shows its add icons and redraws).
    virtual void OnChooserClosed() {}
};

// The first component on `from`'s object or its parents that answers T
// (an interface a page derives from), or null.
template <class T>
T* FindInParents(const engine::Component* from) {
    for (engine::Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (engine::Component* c : t->gameObject()->components())
            if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
}

// The page among the parents of `from`, or null.
inline ThreatChooserPage* FindChooserPage(const engine::Component* from) {
    return FindInParents<ThreatChooserPage>(from);
}

// Centres a list on an entry once the next physics step has laid its
// content out (before, the scroll view's layout puts the bar back); the
// list's own centring is held meanwhile. A list of one sits at 0.
engine::Routine CentreAfterPhysicsStep(SelectScroll& list, int index);

class Item_UI_Thread : public Item_UI_Pickable {
    ENGINE_COMPONENT(Item_UI_Thread, Item_UI_Pickable)
public:
    // What is left is the owned count minus the making page's use.
    bool Initialize(int itemCode, SelectScroll* list) override;
};

// A marker on thread pictures; no behaviour.
class Item_Thread : public engine::Component {
    ENGINE_COMPONENT(Item_Thread, engine::Component)
};

class Button_Threat : public engine::Component {
    ENGINE_COMPONENT(Button_Threat, engine::Component)
public:
    // The name is the item sub-category.
    enum class CATEGORY { thread = 0, cotton = 1 };
    static std::string CategoryName(CATEGORY category);

    void Start() override;
    void InitButton(int code);
    void OnClick();
    // Shows the item in the slot; the same item twice draws once.
    void Change_ButtonState(int itemCode);
    void Change_Icon();
    CATEGORY GetCategory() const { return m_category; }
    // The item code in the slot, 0 for none.
    int ItemCode() const { return m_itemInfo ? m_itemInfo->m_iItemCode : 0; }

    CATEGORY m_category = CATEGORY::thread;
    engine::Handle<engine::GameObject> m_ItemUI;
    engine::Handle<engine::GameObject> m_Icon;
    ItemManager::ItemInfoPtr m_itemInfo;
    std::vector<int> m_categoryItemCodeList;

private:
    UI_Doll_ThreatChoose* Panel() const;
    int m_shownCode = 0;
};

class SelectScroll_Threat : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Threat, SelectScroll)
public:
    static constexpr int kPadding = 865;
    static constexpr const char* kCenterSound = "sfx_down3";

    void Awake() override;
    void Initialize(const std::vector<int>& codes, Func callback, int itemCode, bool isButton);
    void OnClick_All();
    void OnClick_Basic() { Change_SubInfo("normal"); }
    void OnClick_Special() { Change_SubInfo("special"); }
    void Change_SubInfo(const std::string& subInfo);
    void Init_AddButton();
    void Change_Color(int colorCode);
    void Change_Color_preview(int colorCode);
    void Change_ButtonState_Null();
    void OnScrollValueChange();

    void Func_First() override { Func_Center(0); }
    void Func_Center(int index) override;
    void Func_CenterSound() override;
    void Func_MouseUp() override;
    void Func_MouseDown() override {}

    // The codes the list keeps: owned count minus the page's use above 0.
    static std::vector<int> Kept(const std::vector<int>& codes, const ThreatChooserPage* page);

    engine::Handle<engine::GameObject> m_addButton;
    // The index SetValue puts the scroll bar on.
    int m_startIndex = 0;

protected:
    engine::Vector3 EntryScale() const override { return {1.0f, 1.0f, 1.0f}; }

private:
    engine::Routine SetValue();
    UI_Doll_ThreatChoose* Panel() const;
    Button_Threat* CurrentButton() const;
    std::string CurrentPart() const;
    Item_UI_Thread* CellAt(int index) const;
    // Applies (every frame) or confirms (on release) the centred cell.
    void Apply(int index, bool confirm);
    void ApplyMaking(ThreatChooserPage& page, Item_UI_Thread& cell, bool confirm);
    void ApplyRepair(ThreatChooserPage& page, Item_UI_Thread& cell, bool confirm);
};

class UI_Doll_ThreatChoose : public engine::Component {
    ENGINE_COMPONENT(UI_Doll_ThreatChoose, engine::Component)
public:
    // When the panel shows, its list stays closed.
    void OnEnable() override;
    void Init_Scroll(const std::vector<int>& codes, Button_Threat* button, int itemCode);
    void Set_Category(bool isActive);
    std::string Get_CurrentButtonName() const;
    std::string Get_CurrentButtonCategory() const;
    void Change_ButtonState(int code);
    void Change_Icon();
    void Change_tailPos(float x);
    // Bound to the panel's backdrop: closes the list.
    void OnClick_Empty();
    // Every slot empty, then the five part slots show their thread codes.
    void Init_Slots(int head, int body, int tail, int leg, int ear);
    // The slot button of a name ("head" … "tail", "cotton"), or null.
    Button_Threat* Slot(const std::string& name) const;
    std::vector<Button_Threat*> Slots() const;
    SelectScroll_Threat* Scroll() const { return m_scroll.get(); }
    Button_Threat* CurrentButton() const { return m_currentButton.get(); }

    engine::Handle<engine::GameObject> m_tail;
    engine::Handle<SelectScroll_Threat> m_scroll;
    engine::Handle<engine::GameObject> m_slotRoot;
    engine::Handle<Button_Threat> m_currentButton;
};
