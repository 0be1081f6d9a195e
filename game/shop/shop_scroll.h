#pragma once
// A shop screen's slot list: the category tabs of its shop, a row of
// sub-category tabs for the chosen category and a grid of slots, each an
// Item_Store with its buy button.
//
// TODO(shop): the lists' own rules (pools, filters, "new" badges, sort and
// scroll positions) come with the shop lists. Here a list shows its shop's
// codes of the chosen tab in table order, without filters; a tap on a slot
// fills the material shop's panel or buys from the currency shop.
//
// How it fails: a code the item table lacks gets no slot (one log line); a
// missing scene part (template, root) is skipped.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/items/item_manager.h"

class ShopScroll : public engine::Component {
    ENGINE_COMPONENT(ShopScroll, engine::Component)
public:
    static constexpr const char* kSlotPrefix = "Slot_";
    static constexpr const char* kTabPrefix = "Category_";
    static constexpr const char* kSubTabPrefix = "Sub_";

    void Init_ShopScroll(ItemManager::SHOP_TYPE type);
    // Takes the shop's codes and builds its category tabs, then shows the first.
    void InitStoreSlotList(ItemManager::SHOP_TYPE type);
    void ChangeCategory(const std::string& category);
    void ChangeSubCategory(const std::string& category, const std::string& subCategory);
    // The material shop's "new" badges on its tabs.
    void TurnOff_Category(const std::string& category);
    void TurnOff_SubCategory(const std::string& subCategory);
    // Redraws the shown slots after counts or prices changed.
    void ResetDatas();
    // The shown slot of that item; (0, 0, 0) when none shows it.
    engine::Vector3 Get_Pos(int itemCode) const;
    void ChangeScrollValue_ItemName_currency(const std::string& variableName);
    bool IsSlotActive(int itemCode) const;
    // The first shown slot's item; -1 when none is shown.
    int Get_FirstSlotCode() const;
    // The ownership filter over the current tab's slots.
    enum class Filter { Everything = 0, Have, Havent, UnSale };
    void VisibleByFilter(Filter filter);
    // The interior list only: the slots of the season whose interior-shop
    // note is that code; of a season other than the running one, only owned items.
    void Visible_AboutCode(const std::string& seasonCode);

    ItemManager::SHOP_TYPE TYPE() const { return m_type; }
    const std::string& CATEGORY() const { return m_category; }
    const std::string& SUBCATEGORY() const { return m_subCategory; }

    // ---- scene fields ----
    engine::Handle<engine::GameObject> m_categoryRoot;
    engine::Handle<engine::GameObject> m_categoryBtn;
    engine::Handle<engine::GameObject> m_subCategoryRoot;
    engine::Handle<engine::GameObject> m_subCategoryBtn;
    engine::Handle<engine::GameObject> m_slotRoot;
    engine::Handle<engine::GameObject> m_storeSlot;
    engine::Handle<engine::Scrollbar> m_scrollBar;
    // ---- run-time state (readable by checks) ----
    std::vector<engine::Handle<engine::GameObject>> m_slotList;
    std::vector<std::string> m_categoryList;
    std::vector<std::string> m_subCategoryList;
    std::vector<int> m_currentItemsCodes;

private:
    std::vector<int> CodesOf(const std::string& category, const std::string& subCategory);
    std::vector<std::string> SubCategoriesOf(const std::string& category);
    void BuildSubTabs(const std::string& category);
    void ClearTabs(std::vector<engine::Handle<engine::GameObject>>& tabs);
    engine::GameObject* MakeTab(engine::GameObject* root, engine::GameObject* source, const std::string& name);
    void MarkTabs();
    std::vector<engine::GameObject*> ShownSlots() const;
    engine::GameObject* SlotAt(size_t index);
    void Relayout();

    ItemManager::SHOP_TYPE m_type = ItemManager::SHOP_TYPE::currency;
    std::vector<int> m_itemCodes;
    std::string m_category;
    std::string m_subCategory;
    std::vector<engine::Handle<engine::GameObject>> m_categoryButtonList;
    std::vector<engine::Handle<engine::GameObject>> m_subCategoryButtonList;

public:
    // list helper replaces: every slot's select mark off; the item's "new" badges off.
    void Item_UnselectedMode();
    void TurnOff_New(int itemCode);
};

// The list's filter box: everything, owned, not owned and not for sale, one
// toggle on at a time. TODO(shop): the filter button's own box animation
// comes with the shop lists; here resetting it only closes it.
class ButtonFilter : public engine::Component {
    ENGINE_COMPONENT(ButtonFilter, engine::Component)
public:
    void InitFilter();
    // The filter button: shows or hides the box of toggles.
    void OnClick_Box();
    virtual void Button_Everything();
    virtual void Button_SomethingHave();
    virtual void Button_SomethingHavent();
    virtual void Button_SomethingUnSale();

    engine::Handle<engine::GameObject> m_filterBox;
    engine::Handle<engine::Toggle> m_everythingToggle;
    engine::Handle<engine::Toggle> m_somethingHaveToggle;
    engine::Handle<engine::Toggle> m_somethingHaventToggle;
    engine::Handle<engine::Toggle> m_somethingUnsaleToggle;

    void OnEnable() override;

protected:
    void Choose(ShopScroll::Filter filter);
};

// The currency shop's notice button: the purchase and withdrawal terms.
class ShopCaution : public engine::Component {
    ENGINE_COMPONENT(ShopCaution, engine::Component)
public:
    void OnClick();
};

