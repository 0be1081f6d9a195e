#pragma once
// A shop screen's slot list (currency, material or interior): the category
// tabs of its shop, a row of sub-category tabs and pooled slots filled with
// the items of the chosen tab. Items this player may not see yet (or any
// more) are hidden; after a purchase ResetDatas brings back what is now
// allowed. The material list keeps three containers, "banner", "long" and
// "item", each with its own pool; the other lists hold their slots directly.
//
// Slots are made once and reused, never destroyed; a pool grows one slot at
// a time when a tab needs more. A slot showing an item is named Slot_<code>
// (a banner Banner_<code>); a hidden slot loses the code from its name.
//
// How it fails: a code the item table lacks leaves its slot as the widget
// leaves it (the widget logs); a material code without a row is skipped; a
// missing scene part (template, container, scroll bar) is skipped. Nothing
// is reported to the player.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/items/item_manager.h"

class ShopScroll : public engine::Component {
    ENGINE_COMPONENT(ShopScroll, engine::Component)
public:
    static constexpr const char* kSlotPrefix = "Slot_";
    static constexpr const char* kBannerPrefix = "Banner_";
    static constexpr const char* kTabPrefix = "Category_";
    static constexpr const char* kSubTabPrefix = "Sub_";

    enum class FILTER { EVERYTHING = 0, SOMETHING_HAVE = 1, SOMETHING_HAVENT = 2, SOMETHING_UNSALE = 3 };

    // Once, when the shop manager starts: the slot pools.
    void Init_ShopScroll(ItemManager::SHOP_TYPE type);
    // Each opening: the tabs rebuilt, the first tab listed.
    void InitStoreSlotList(ItemManager::SHOP_TYPE type);
    void ChangeCategory(const std::string& category);
    void ChangeSubCategory(const std::string& category, const std::string& subCategory);
    // The material shop's "new" badges on its tabs.
    void TurnOff_Category(const std::string& category);
    void TurnOff_SubCategory(const std::string& subCategory);
    void TurnOff_New(int itemCode);
    // After a purchase or any change of counts.
    void ResetDatas();
    void VisibleByFilter(FILTER filter);
    // The interior list only: the items whose interior row's Note is that
    // season code; of a season other than the running one, only owned items.
    void Visible_AboutCode(const std::string& seasonCode);
    // The first shown slot of that item; (0, 0, 0) when none shows it.
    engine::Vector3 Get_Pos(int itemCode) const;
    // Scrolls so that the item's slot is in view; cancels a pending reset to
    // the top, so a scroll right after a tab change stays.
    void ChangeScrollValue_ItemName_currency(const std::string& variableName);
    bool IsSlotActive(int itemCode) const;
    // The first shown slot with a buy button; -1 when none.
    int Get_FirstSlotCode() const;
    // Clears every slot's select mark.
    void Item_UnselectedMode();

    // No caller in the game; kept for checks and tools.
    const std::vector<int>& GetCurrentShopTypeItemCode() const { return m_currentShopTypeItemsCodes; }
    void ScrollSizeReset();
    bool IsCategoryItemExist(const std::string& category) const;
    bool IsSubCategoryItemExist(const std::string& subCategory) const;
    void ChangeShopType(ItemManager::SHOP_TYPE ignored);

    // Display rules (true: may be shown). The interior rule is also the
    // decoration carousel's.
    static bool Judge_CanDisplay_Currency(const std::string& variableName);
    static bool Judge_CanDisplay_Mat(const std::string& variableName);
    static bool CanDisplay_Interior(int itemCode);
    // A Note of another season: begun by now, and owned or still on sale.
    static bool PastSeasonAllows(const std::string& note, bool owned);

    ItemManager::SHOP_TYPE TYPE() const { return m_shopType; }
    const std::string& CATEGORY() const { return m_category; }
    const std::string& SUBCATEGORY() const { return m_subCategory; }

    // ---- scene fields ----
    engine::Handle<engine::Scrollbar> m_scrollBar;
    engine::Handle<engine::GameObject> m_slotRoot;
    engine::Handle<engine::GameObject> m_bannerRoot;
    engine::Handle<engine::GameObject> m_longRoot;
    engine::Handle<engine::GameObject> m_basicRoot;
    engine::Handle<engine::GameObject> m_storeSlot;
    engine::Handle<engine::GameObject> m_banner;
    engine::Handle<engine::GameObject> m_storeSlot_long;
    engine::Handle<engine::GameObject> m_categoryRoot;
    engine::Handle<engine::GameObject> m_categoryBtn;
    engine::Handle<engine::GameObject> m_subCategoryRoot;
    engine::Handle<engine::GameObject> m_subCategoryBtn;
    std::string m_categoryName;
    // ---- run-time state (readable by checks) ----
    std::vector<engine::Handle<engine::GameObject>> m_slotList;
    std::vector<engine::Handle<engine::GameObject>> m_hideSlotList;
    std::vector<engine::Handle<engine::GameObject>> m_basicSlotList;
    std::vector<engine::Handle<engine::GameObject>> m_bannerSlotList;
    std::vector<engine::Handle<engine::GameObject>> m_longSlotList;
    std::vector<engine::Handle<engine::GameObject>> m_categoryButtonList;
    std::vector<std::string> m_categoryList;
    std::vector<engine::Handle<engine::GameObject>> m_subCategoryButtonList;
    std::vector<std::string> m_subCategoryList;
    std::vector<int> m_currentShopTypeItemsCodes;
    std::vector<int> m_currentItemsCodes;
    ItemManager::SHOP_TYPE m_shopType = ItemManager::SHOP_TYPE::currency;

private:
    using Pool = std::vector<engine::Handle<engine::GameObject>>;
    enum class Layout { Banner, Long, Item };

    void ReadShopCodes();
    void AddCategoryMenu();
    void AddSubCategoryMenu(const std::string& category);
    std::vector<std::string> CategoryNames() const;
    std::vector<int> CodesOf(const std::string& category, const std::string& subCategory) const;
    void ClearTabs(std::vector<engine::Handle<engine::GameObject>>& tabs);
    engine::GameObject* MakeTab(engine::GameObject* root, engine::GameObject* source, const std::string& name);
    void MarkTabs(const std::string& category, const std::string& subCategory);
    void TurnOn_New();
    void SetTabBadge(bool sub, const std::string& name, bool on);

    void ClearStore();
    engine::GameObject* NewSlot(Layout layout);
    engine::GameObject* PoolSlot(Layout layout, size_t index);
    void ListCode(int code, size_t index);
    void FillSlot(engine::GameObject* slot, int code);
    bool AllowedHere(const ItemManager::ItemInfoPtr& item) const;
    void Hide(engine::GameObject* slot, bool remember);
    void Remember(engine::GameObject* slot);
    void Relayout();
    engine::Routine ValueFix();
    void StartValueFix();

    std::string m_category;
    std::string m_subCategory;
};

// The list's filter box: everything, owned, not owned and not for sale, one
// toggle on at a time, applied to the open shop list. A toggle the scene
// lacks is skipped.
class ButtonFilter : public engine::Component {
    ENGINE_COMPONENT(ButtonFilter, engine::Component)
public:
    // Everything on, the others off, the box closed; the list is untouched.
    void InitFilter();
    // The filter button: shows the box when hidden, hides it when shown.
    void OnClick();
    void OnClick_Box() { OnClick(); }
    virtual void Button_Everything();
    virtual void Button_SomethingHave();
    virtual void Button_SomethingHavent();
    virtual void Button_SomethingUnSale();
    void Toggle_Everything();
    void Toggle_SomethingHave();
    void Toggle_SomethingHavent();
    void Toggle_SomethingUnSale();

    engine::Handle<engine::GameObject> m_filterBox;
    engine::Handle<engine::Toggle> m_everythingToggle;
    engine::Handle<engine::Toggle> m_somethingHaveToggle;
    engine::Handle<engine::Toggle> m_somethingHaventToggle;
    engine::Handle<engine::Toggle> m_somethingUnsaleToggle;

    void OnEnable() override;

protected:
    void Choose(ShopScroll::FILTER filter);
    void Apply(ShopScroll::FILTER filter);
    engine::Toggle* ToggleOf(ShopScroll::FILTER filter) const;
};

// The currency shop's notice button: the purchase and withdrawal terms.
class ShopCaution : public engine::Component {
    ENGINE_COMPONENT(ShopCaution, engine::Component)
public:
    void OnClick();
};
