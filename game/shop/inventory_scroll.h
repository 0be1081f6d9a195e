#pragma once
// The bag: what the player owns, sorted like the shops. Four category tabs,
// a row of sub-category tabs made for the current category, a grid of slots
// and an item panel beside it, with a "+" entry last in the grid that opens
// the matching shop. Its lists are the material and currency shops' tables;
// a slot is the shop's slot (Item_Store, ButtonStoreItem) bound to one item.
//
// A tab's candidates keep their index in the shop's list and that index picks
// the slot, so the grid shows owned items in the shop's order and the slot
// pool only grows. Items hidden from the bag (facilities, kits, sets) pass
// the listing rule, so they count for the item panel, but get no slot.
//
// How it fails: a shop table that is missing lists nothing (the store logs
// it); a listed code the item table lacks is skipped with a log line; a
// missing scene part (a template, the animator, the scroll bar) is skipped.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/world/world_render.h"
#include "game/ui/widgets/buttons_category.h"

class PopupShopInfo;

class InventoryScroll : public engine::Component, public TabOwner {
    ENGINE_COMPONENT(InventoryScroll, engine::Component)
public:
    enum class FILTER { EVERYTHING = 0, SOMETHING_HAVE = 1, SOMETHING_HAVENT = 2, SOMETHING_UNSALE = 3 };

    static constexpr const char* kSlotPrefix = "Slot_";
    static constexpr const char* kSubTabPrefix = "Sub_";

    // False for the facilities, machines, kits and sets, whatever their count.
    static bool Can_Display(const std::string& variableName);

    const std::string& CATEGORY() const { return m_category; }
    // The item panel among the bag's children, hidden ones included.
    PopupShopInfo* popup();

    void ChangeCategory(const std::string& category);
    void ChangeSubCategory(const std::string& category, const std::string& subCategory) override;
    // The current category again, at its first ("all") tab.
    void Init_Datas();
    // After a use or discard: hides slots whose item ran out (tea materials
    // once acquired, and "HeartTea", stay).
    void ResetDatas();
    bool IsSlotActive(int itemCode) const;
    // The first shown slot's item; -1 when none is shown.
    int Get_FirstSlotCode() const;
    void Set_PopupAnim(bool open);
    void OnClick_PopHandle();
    void Item_UnselectedMode();
    // Nothing in the game calls it; see the source for what each filter does.
    void VisibleByFilter(FILTER filter);

    // TabOwner
    Kind TabOwnerKind() const override { return Kind::Bag; }
    void Change_Category(const std::string& category) override { ChangeCategory(category); }

    // ---- scene fields ---------------------------------------------------------
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Scrollbar> m_scrollBar;
    engine::Handle<engine::GameObject> m_addIcon;
    engine::Handle<engine::Animator> m_popupAnim;
    engine::Handle<engine::GameObject> m_slotRoot;
    engine::Handle<engine::GameObject> m_storeSlot;
    engine::Handle<engine::GameObject> m_subCategoryRoot;
    engine::Handle<engine::GameObject> m_subCategoryBtn;
    std::vector<engine::Handle<engine::GameObject>> m_categoryButtonList;
    // ---- run-time state (readable by checks) ------------------------------------
    std::vector<engine::Handle<engine::GameObject>> m_slotList;
    std::vector<std::string> m_categoryList;
    std::vector<engine::Handle<engine::GameObject>> m_subCategoryButtonList;
    std::vector<std::string> m_subCategoryList;
    std::vector<int> m_currentItemsCodes;
    std::string m_category;
    bool m_isOpen = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // Candidates of a tab with the listing rule applied, in list order with
    // their index in the shop's list.
    struct Listed {
        int code;
        size_t index;
    };
    std::vector<Listed> ListedItems(const std::string& category, const std::string& subCategory);
    void AddItem(int itemCode, size_t index);
    engine::GameObject* NewSlot();
    void CreateSlotPool();
    void ClearSubCategoryTabs();
    void MarkTabs(const std::string& subCategory);
    void ShowFirstSlotInPanel();
    void RebuildGrid();
    void ResetScroll();
    engine::Routine ScrollToTop();
    bool MayCloseOnBack() const;
    std::vector<engine::GameObject*> ShownSlots() const;

    engine::Handle<PopupShopInfo> m_popup;
    std::string m_shownSubCategory;
};

// The "+" entry last in the bag's grid: opens the shop of the bag's category.
class AddIcon_Inven : public engine::Component {
    ENGINE_COMPONENT(AddIcon_Inven, engine::Component)
public:
    void OnClick();
    void GoToShop();
};
