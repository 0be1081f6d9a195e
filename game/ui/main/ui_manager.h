#pragma once
// The screen hub: the root of the main screen's user interface. When it is
// created it finds the main screen's and every station's panel among its
// children, so the rest of the game reaches them through it; it redraws the
// money display after a currency change, tells whether the scripted
// opening's panel is shown, and keeps the "new" badges of the shop and the
// note book with the item codes behind them (not saved: each scene "Main"
// starts with none).
//
// A panel the scene lacks reads as null; every operation then skips it.
// Shop types and book types outside 0..3 change nothing (with a log line).
#include <array>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/singleton.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/ui_services.h"

class UI_Main;
class UI_Main_Money;
class UI_Title;

class UIManager : public Singleton<UIManager> {
    ENGINE_COMPONENT(UIManager, engine::Component)
public:
    using SHOP_TYPE = ItemManager::SHOP_TYPE;
    using BOOK_TYPE = BookTab;
    static constexpr int kShopFlagCount = 4;  // currency, material, interior, interior_deco

    // ---- panels (found at creation, hidden ones included) -------------------
    ::UI_Main* UI_MAIN() const;
    ::UI_Title* UI_Title() const;
    // The stations' panels and the option screen are types of the folders above
    // this one; they read them as their own type with Get_Panel<T>() or
    // engine::ComponentAs.
    engine::Component* UI_OPTION() const { return m_UI_Option.get(); }
    engine::Component* UI_KITCHEN() const { return m_kitchinUI.get(); }
    engine::Component* UI_HARVEST() const { return m_harvestUI.get(); }
    engine::Component* UI_DOLL() const { return m_UIDoll.get(); }
    engine::Component* UI_HALL() const { return m_hallUI.get(); }
    engine::Component* UI_ROASTING() const { return m_UIRasting.get(); }
    engine::Component* UI_SPINNING() const { return m_UISpinning.get(); }
    engine::Component* UI_TUTO() const { return m_UI_Tuto.get(); }
    engine::RectTransform* MoneyLocation() const { return m_moneyLocation.get(); }
    template <class Panel>
    Panel* Get_Panel() const {
        for (const engine::Handle<engine::Component>* h : StationPanels())
            if (auto* panel = engine::ComponentAs<Panel>(h->get())) return panel;
        return GetComponentInChildren<Panel>(true);
    }

    // ---- screens --------------------------------------------------------------
    // The money display shows the dollars and hearts held.
    void Refresh();
    // True while the scripted opening's panel exists and is shown.
    bool IsTutorialActive() const;
    // Story screens: the money display and the main screen's story buttons.
    void Set_StoryMode_UI(bool on);
    void Set_Active_MainUI(bool active);
    // Closes every popup and every screen over the main screen.
    void TurnOff_UI();

    // ---- badges ---------------------------------------------------------------
    void SetActive_NewIcon_inStore(SHOP_TYPE type, bool active, int itemCode);
    void TurnOn_NewIcon_inStore(SHOP_TYPE type);
    void TurnOff_NewIcon_Store(SHOP_TYPE type);
    void Remove_GetStoreItemList(int itemCode);
    // Removes the codes of that sub-category. The walk advances past every
    // removal, so of two matching neighbours the second stays listed.
    void Clear_GetItemCodeList(const std::string& subCategory);
    void SetActive_NewIcon_inNote(BOOK_TYPE type, bool active, int itemCode);
    bool IsNewActive_Note(BOOK_TYPE type) const;
    void Clear_NewItemCodeList() { m_newItemCodes.clear(); }
    const std::vector<int>& GetItemCodes() const { return m_getItemCodes; }
    const std::vector<int>& NewItemCodes() const { return m_newItemCodes; }
    bool ShopFlag(SHOP_TYPE type) const;

    engine::Handle<::UI_Main> m_mainUI;
    engine::Handle<engine::Component> m_UI_Option;
    engine::Handle<::UI_Title> m_UITitle;
    engine::Handle<engine::Component> m_kitchinUI, m_harvestUI, m_UIDoll, m_hallUI, m_UIRasting, m_UISpinning,
        m_UI_Tuto;
    engine::Handle<UI_Main_Money> m_UIMoney;
    engine::Handle<engine::RectTransform> m_moneyLocation;
    std::array<bool, kShopFlagCount> m_isNewIconActive_Shop{};
    std::vector<int> m_getItemCodes;
    std::array<bool, kBookTabCount> m_isNewIconActive_Note{};
    std::vector<int> m_newItemCodes;

public:  // life cycle
    void Awake() override;

private:
    std::array<const engine::Handle<engine::Component>*, 7> StationPanels() const;
    engine::Component* FindPanel(HubPanel panel) const;
    void ShowShopBadge(bool shown);
    static int ShopIndex(SHOP_TYPE type);
    static int BookIndex(BOOK_TYPE type);
};
