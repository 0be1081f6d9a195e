#pragma once
// The doll pages' pickers: the pattern-paper list of the making page
// (SelectScroll_Doll, with its part buttons UI_Doll_AddButton and paper cells
// Item_UI_Paper) and the shelf-doll list of the accessory editor
// (SelectScroll_DollAcc). Entries are named "Entry_<item code>" and
// "Entry_<doll key>", the "+" entry "AddEntry".
//
// The paper list commits an owned paper to the making page the moment it is
// centred; a paper the player does not own is only previewed, so scrolling
// past it never changes the doll being made. How it fails: a list of one
// entry sits at 0 (no division by zero); a key without a saved doll gives no
// entry; an item the table lacks is no paper and is never taken; without a
// making page (or accessory editor) among the list's parents nothing is
// taken and nothing is drawn.
#include <string>
#include <vector>

#include "game/dolls/item_ui_pickable.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/select_scroll.h"

class SelectScroll_Doll;

class UI_Doll_AddButton : public engine::Component {
    ENGINE_COMPONENT(UI_Doll_AddButton, engine::Component)
public:
    enum class BODY_TYPE { ear = 0, head = 1, body = 2, leg = 3, tail = 4 };
    enum class BUTTON_STATE { CHOOSE = 0, CONFIRM = 1 };
    static std::string PartName(BODY_TYPE type);  // "ear", "head", …

    // Bound to the button: opens its part's paper list, or confirms the
    // centred paper when the list is open.
    void OnClick_AddIcon();
    // State CHOOSE; "icon_ok" in green when its part has a paper, else "icon_add" in white.
    void ChooseMode();

    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Image> m_base;
    BODY_TYPE m_type = BODY_TYPE::body;
    BUTTON_STATE m_state = BUTTON_STATE::CHOOSE;
    std::vector<int> m_currentTypeCodeList;
    ItemManager::ItemInfoPtr m_itemInfo;

private:
    void Look(bool chosen);
};

// What the making page answers its paper list and part buttons; found among
// their parents (the page derives from engine::Component and this).
class DollMakePickerPage {
public:
    virtual ~DollMakePickerPage() = default;
    // Takes the paper centred in the paper list into the record for the part
    // and redraws; nothing when the centred entry is no paper.
    virtual void Set_DollInfo(UI_Doll_AddButton::BODY_TYPE type) = 0;
    // Redraws the doll from the record; a previewed paper is not taken.
    virtual void Change_Doll_Preview(UI_Doll_AddButton::BODY_TYPE type, const std::string& name) = 0;
    // Every part button back to CHOOSE with its look.
    virtual void Change_ButtonState_ChooseMode() = 0;
    // Opens the thread panel once all five papers are chosen.
    virtual void Check_ThreatOpen() = 0;
    // Redraws the doll from the record, dropping what was only previewed.
    virtual void Reset() = 0;
    // The paper code of a part: 0 none, -1 outside the enumeration.
    virtual int Get_ThreadCode(UI_Doll_AddButton::BODY_TYPE type) const = 0;
    // The page's paper list, null when the scene has none.
    virtual SelectScroll_Doll* PaperList() const = 0;
    virtual void Show_ThreadPanel(bool shown) = 0;
};

// The making page among the parents of `from`, or null.
DollMakePickerPage* FindMakePickerPage(const engine::Component* from);

class Item_UI_Paper : public Item_UI_Pickable {
    ENGINE_COMPONENT(Item_UI_Paper, Item_UI_Pickable)
public:
    // What is left is the owned count.
    bool Initialize(int itemCode, SelectScroll* list) override;
};

class SelectScroll_Doll : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Doll, SelectScroll)
public:
    static constexpr const char* kCenterSound = "sfx_paper";

    void Initialize(const std::vector<int>& codes, Func func, UI_Doll_AddButton::BODY_TYPE type, int itemCode);
    void Init_AddButton();
    // The paper of the centred entry; null for the "+" entry.
    ItemManager::ItemInfoPtr Get_DollInfo() const;
    // Bound to the backdrop: closes the list, the page back in choose mode.
    void OnClick_Empty();

    void Func_First() override { Func_Center(0); }
    void Func_Center(int index) override;
    void Func_CenterSound() override;
    void Func_MouseUp() override;
    void Func_MouseDown() override {}

    UI_Doll_AddButton::BODY_TYPE m_type = UI_Doll_AddButton::BODY_TYPE::body;
    engine::Handle<engine::GameObject> m_addButton;

private:
    engine::GameObject* EntryAt(int index) const;
    // Owned: taken into the doll; not owned: previewed only.
    void TakeOrPreview(Item_UI_Paper& cell);
};

class SelectScroll_DollAcc : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_DollAcc, SelectScroll)
public:
    // One doll entry per key holding a saved doll; no callback.
    void Initialize(const std::vector<std::string>& keys);
    void Init_Doll(const std::string& key);
    void OnClick_Empty() { gameObject()->SetActive(false); }

    void Func_First() override { Func_Center(0); }
    void Func_Center(int index) override;
    void Func_MouseUp() override;
    void Func_MouseDown() override {}

protected:
    engine::Vector3 EntryScale() const override { return {1.0f, 1.0f, 1.0f}; }

private:
    std::string KeyAt(int index) const;
    std::vector<std::string> m_keys;  // one per entry, in list order
};

// What the accessory editor answers its doll list (the editor is built
// with the decoration screens); found among the list's parents.
class DollAccEditor {
public:
    virtual ~DollAccEditor() = default;
    // Shows the doll of a key; the doll already shown is not drawn again.
    virtual void Init_Doll(const std::string& key, bool forceRefresh) = 0;
};
