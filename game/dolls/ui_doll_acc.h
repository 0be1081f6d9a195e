#pragma once
// The doll dressing screen: the player picks a shelf doll, tries owned
// accessories on its live skeleton, takes them off or swaps them, and
// confirms. Confirming uses up one of each newly worn accessory and saves the
// doll record with its decorations. Accessories the doll already wore were
// paid for: taking one off or swapping it throws it away, nothing returns to
// the bag. The screen also holds its how-to page and the "+" entry that leads
// to the decoration shop.
//
// Two forms of a doll's decorations: the record's (slot name -> code) and
// the editing form (accessory SubCategory -> code, one per SubCategory).
// Two SubCategories may share a slot; the record keeps the one put on last,
// and only the codes the record keeps are charged.
//
// How it fails: with no doll chosen a tap on an accessory, Reset and Confirm
// do nothing; a doll key without a record, or an empty one, loads no doll
// (logged); an accessory code the item table lacks is dropped from the
// editing form with a log line; an accessory the bag no longer holds is
// neither charged nor saved (logged); a doll that left its key before the
// confirmation is not written back and nothing is charged (logged).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/dolls/select_scroll_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/widgets/buttons_category.h"
#include "game/ui/widgets/item_ui.h"

class UI_DollAcc_Howto;

// One owned accessory of the list.
class UI_DollAcc_Item : public Item_UI {
    ENGINE_COMPONENT(UI_DollAcc_Item, Item_UI)
public:
    // Bound to the cell's button: the screen above tries the accessory on.
    void OnClick_Item();
    // Selected: light grey with its frame; otherwise white without.
    void Set_Select(bool isSelect);
    void ShowCount(int count);

    engine::Handle<engine::GameObject> m_select;
};

// A how-to page: three labels filled from their text codes when it starts;
// the upper label only when the page has one. The decoration shop uses it too.
class UI_DollAcc_Howto : public engine::Component {
    ENGINE_COMPONENT(UI_DollAcc_Howto, engine::Component)
public:
    void Start() override;
    void OnClick_Close() { gameObject()->SetActive(false); }

    engine::Handle<engine::Text> m_title, m_info, m_upper;
    std::string m_titleCode, m_contextCode, m_upperCode;
};

class UI_DollAcc : public engine::Component, public TabOwner, public DollAccEditor {
    ENGINE_COMPONENT(UI_DollAcc, engine::Component)
public:
    using DecoMap = SaveManager::DecoMap;
    static constexpr const char* kCategoryPrefix = "dolldeco_";
    static constexpr const char* kAllCategory = "dolldeco_all";

    // Record form to editing form: each code under its SubCategory, the last
    // entry winning; codes the item table lacks are dropped (logged).
    static DecoMap TransDecoDict_forDeco(const DecoMap& stored);
    // Editing form to record form: each code under its SubInfo, the last entry winning.
    static DecoMap TransDecoDict_forSave(const DecoMap& editing);
    // The category a tab word names: "dolldeco_" + word, "back" read as "ect".
    static std::string CategoryOf(const std::string& word);

    // ---- tabs (TabOwner) --------------------------------------------------------
    Kind TabOwnerKind() const override { return Kind::DollAcc; }
    void Change_Category(const std::string& word) override;
    void ChangeSubCategory(const std::string& category, const std::string& subCategory) override;
    void OnClick_GotoDecoShop() override;

    // ---- the doll (DollAccEditor) --------------------------------------------------
    void Init_Doll(const std::string& code, bool isRefresh) override;
    void OnClick_AddDoll();

    // ---- dressing ------------------------------------------------------------------
    void Set_Acc(const ItemManager::ItemInfoPtr& info);
    void Change_Parts(const std::string& key, const std::string& slot, const std::string& attachment, int code,
                      bool isDelete);
    void Replace_Acc();
    void Reset_Doll();
    void Confirm();
    void Release();

    void OnClick_Reset();
    void OnClick_Confrim();
    void OnClick_Delete();
    void OnClick_Back();
    void OnClick_Info();

    // The count a cell shows: owned, less the one tried on, kept by the record
    // form and not yet paid for.
    int ShownCount(const ItemManager::ItemInfo& info) const;
    bool IsWorn(int code) const;
    const std::string& DollKey() const { return m_code; }
    bool HasDoll() const { return m_dollInfo.has_value() && m_saveDollInfo.has_value(); }

    // ---- scene fields ----------------------------------------------------------------
    engine::Handle<engine::SkeletonGraphic> m_dollSpine;
    engine::Handle<SelectScroll_DollAcc> m_dollSelectScroll;
    engine::Handle<engine::GameObject> m_accRoot, m_itemObject;
    engine::Handle<engine::GameObject> m_buttonRoot;
    engine::Handle<engine::GameObject> m_subCategoryRoot, m_subCategoryBtn;
    engine::Handle<engine::GameObject> m_addIcon;
    engine::Handle<UI_DollAcc_Howto> m_howto;

    // ---- state ------------------------------------------------------------------------
    std::optional<UI_DollMake::DollInfo> m_dollInfo;
    std::optional<SaveManager::SaveDollInfo> m_saveDollInfo;
    std::string m_code;  // shelf key of the chosen doll
    std::vector<engine::Handle<engine::GameObject>> m_objectList;
    DecoMap m_decoCodes;
    std::vector<int> m_currentItemList;
    std::vector<int> m_itemCodeList;
    std::vector<engine::Handle<ButtonCategory>> m_categoryButtons;
    std::vector<engine::Handle<engine::GameObject>> m_subCategoryButtonList;
    std::vector<std::string> m_subCategoryList;
    std::string m_category = kAllCategory;
    ItemManager::ItemInfoPtr m_selectInfo;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowEmpty();
    void FindCategoryButtons();
    void ClearCells();
    void RefreshCells();
    UI_DollAcc_Item* CellOf(engine::GameObject* cell) const;
    engine::Skeleton* Skeleton() const;
    void ShowSpine(bool shown);
    // After a slot is cleared, the accessory the record would still keep there shows again.
    void ShowKeptInSlot(const std::string& slot);
    std::string AllText() const;
};
