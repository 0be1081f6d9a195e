#pragma once
// The re-sale event's two screens: the bundle screen of the current week (the
// all-in-one bundle and its tea, doll and interior sub-package panels, each
// listing its items) and the week list with the seven weeks' dates.
//
// Every look comes from item counts: a bundle or sub-package is bought when
// its own item is owned. Before a purchase the screens check the bundle
// (ReproductManager::Buy_Checker) and warn which owned once-only items would
// be refunded, through the manager's one classification; the purchase goes
// to the purchase manager and the grant comes back through the manager.
//
// How it fails: a week without its bundle leaves the screen as it was, a
// sub-package without items hides its panel, a bundle the check refuses
// makes its button do nothing (buy-all logs it), a missing scene part is
// skipped. Nothing throws.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/shop/reproduct_manager.h"

class ButtonPopup;
class Item_UI;

// "yyyyMMdd" as "yy.MM.dd"; a window as "first~last", nothing without one.
std::string ReproductDateText(int yyyyMMdd);
std::string ReproductWindowText(const std::optional<ReproductManager::Window>& window);

// One item cell of a panel.
class ReproductItemSlot : public engine::Component {
    ENGINE_COMPONENT(ReproductItemSlot, engine::Component)
public:
    // Draws the item and its count; no count for a one-of-a-kind item.
    void Init_ItemUI(int code, int count);

    engine::Handle<Item_UI> m_itemUI;
};

// One sub-package panel: its items and its own buy button.
class ReproductItemScroll : public engine::Component {
    ENGINE_COMPONENT(ReproductItemScroll, engine::Component)
public:
    static constexpr const char* kCellPrefix = "Cell_";

    void Set_ScrollInfo(int itemCode, const std::string& pictureCode, const std::string& title,
                        const std::string& colour, const ReproductManager::ItemList& items);
    void Init_ScrollItems(const ReproductManager::ItemList& items);
    void Clear_Slot();
    void Refresh();
    // Its item exists and is owned.
    bool IsItemHere() const;
    void OnClick_Buy();
    void Buy_Product_includePopup();
    void Buy_Product();

    int m_itemCode = 0;
    ReproductManager::ItemList m_itemDict;
    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Text> m_ribbonText;
    engine::Handle<engine::GameObject> m_itemSlot;
    std::vector<engine::Handle<ReproductItemSlot>> m_itemSlotList;
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<engine::Text> m_costText;
    engine::Handle<ButtonPopup> m_button;
    engine::Handle<engine::Image> m_buttonIcon;

private:
    std::string VariableName() const;
};

// The bundle screen of the current week.
class ReproductUI : public engine::Component {
    ENGINE_COMPONENT(ReproductUI, engine::Component)
public:
    void Init_PackageScroll(const std::string& name);
    void Refresh();
    void OnClick_BuyAllProduct();
    void Buy_AllProduct();
    // True when it opened the refund warning over all three sub-packages.
    bool Check_OverlapItem_All();
    // True when it opened the refund warning of one sub-package, whose left button runs `action`.
    static bool Check_OverlapItem_eachPack(int itemCode, std::function<void()> action);
    static bool Check_OverlapItem_eachPack(const std::string& name, std::function<void()> action);
    static std::string NumberToDate(int yyyyMMdd) { return ReproductDateText(yyyyMMdd); }
    void OnClick_Info();
    void OnClick_DateInfo();
    void OnClick_Close();

    // Bought: the all-in-one item or any shown panel's own item is owned.
    bool IsBought() const;

    int m_itemCode = 0;
    engine::Handle<engine::Text> m_title, m_date, m_warning, m_costText;
    engine::Handle<engine::Image> m_backGroundUIImage, m_backGroundImage, m_allPackageImage, m_buttonIcon;
    engine::Handle<ButtonPopup> m_button;
    engine::Handle<ReproductItemScroll> m_teaPackage, m_dollPackage, m_interiorPackage;
    engine::Handle<engine::RectTransform> m_layout;

public:  // life cycle
    void OnEnable() override;

private:
    std::vector<ReproductItemScroll*> Panels() const;
    std::string Suffix() const;
    // The three sub-packages' checks all pass.
    bool Checks_Pass();
    void Rebuild_Layout();
    engine::Routine Set_Layout();
};

// One row of the week list.
class ReproductListSlot : public engine::Component {
    ENGINE_COMPONENT(ReproductListSlot, engine::Component)
public:
    void Init_Slot(const std::optional<ReproductManager::Window>& window, const std::string& title,
                   const std::string& iconName, const std::string& colour);
    static std::string NumberToDate(int yyyyMMdd) { return ReproductDateText(yyyyMMdd); }

    engine::Handle<engine::Text> m_title, m_date;
    engine::Handle<engine::Image> m_icon, m_ribbon;
};

// The week list: one row per bundle of the table, filled once.
class ReproductListUI : public engine::Component {
    ENGINE_COMPONENT(ReproductListUI, engine::Component)
public:
    static constexpr const char* kRowPrefix = "Week_";

    void Init_List(const std::map<std::string, ReproductManager::PackageData>& bundles);
    void Set_List(const std::map<std::string, ReproductManager::PackageData>& bundles);
    void OnClick_Close();

    engine::Handle<engine::GameObject> m_slot;
    std::vector<engine::Handle<ReproductListSlot>> m_slotList;
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<engine::Text> m_smallTitle, m_title, m_warning;
};
