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
// entry; an item the table lacks is no paper and is never taken.
#include <string>
#include <vector>

#include "game/items/item_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/select_scroll.h"

class UI_DollMake;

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
    UI_DollMake* Page() const;
    void Look(bool chosen);
};

class Item_UI_Paper : public Item_UI {
    ENGINE_COMPONENT(Item_UI_Paper, Item_UI)
public:
    // Owned (count above 0): selectable, count shown, buy mark hidden;
    // otherwise the buy mark shows and the picture is at half alpha.
    bool Initialize(int itemCode, SelectScroll* list) override;
    void OnClick_Add();
    bool CanSelect() const { return m_canSelect; }

    engine::Handle<engine::GameObject> m_addIcon;
    bool m_canSelect = false;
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
    UI_DollMake* Page() const;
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
};

// What the accessory editor answers its doll list (the editor is built
// with the decoration screens); found among the list's parents.
class DollAccEditor {
public:
    virtual ~DollAccEditor() = default;
    // Shows the doll of a key; the doll already shown is not drawn again.
    virtual void Init_Doll(const std::string& key, bool forceRefresh) = 0;
};
