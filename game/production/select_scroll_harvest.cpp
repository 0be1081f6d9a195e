/*
 * Lets the player choose a held harvest item and takes its price, one piece of stock, or both.
 * Opening the list stores the mode, filters the codes by stock, builds the cells and appends the
 * shop cell; the tabs rebuild the cells with the same mode and callback. On release, Func_MouseUp
 * acts on the cell at m_currentIndex: a held item goes to Buy_HarvestItem, an unheld one opens its
 * shops. Look decides which of these applies, so a cell has to be refreshed after its stock
 * changes.
 */
#include "game/production/select_scroll_harvest.h"

#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/items/item_services.h"
#include "game/production/ui_harvest.h"
#include "game/production/ui_harvest_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/widgets/ui_scroll_add_icon.h"

ENGINE_REGISTER(SelectScroll_Harvest) {
    t.Field("m_addButton", &SelectScroll_Harvest::m_addButton);
    t.Field("m_potButtons", &SelectScroll_Harvest::m_potButtons);
    t.Field("m_seedButtons", &SelectScroll_Harvest::m_seedButtons);
    engine::DeclareMethod(t, "OnClick_All", &SelectScroll_Harvest::OnClick_All);
    engine::DeclareMethod(t, "OnClick_NormalSeed", &SelectScroll_Harvest::OnClick_NormalSeed);
    engine::DeclareMethod(t, "OnClick_SpecialSeed", &SelectScroll_Harvest::OnClick_SpecialSeed);
    engine::DeclareMethod(t, "OnClick_SmallPot", &SelectScroll_Harvest::OnClick_SmallPot);
    engine::DeclareMethod(t, "OnClick_MiddlePot", &SelectScroll_Harvest::OnClick_MiddlePot);
    engine::DeclareMethod(t, "OnClick_LargePot", &SelectScroll_Harvest::OnClick_LargePot);
}
ENGINE_REGISTER(Item_HarvestScroll) {
    t.Field("m_addIcon", &Item_HarvestScroll::m_addIcon);
    t.Field("CanSelect", &Item_HarvestScroll::m_canSelect, false);
    t.Field("m_moneyEffect", &Item_HarvestScroll::m_moneyEffect);
    engine::DeclareMethod(t, "OnClick_Add", &Item_HarvestScroll::OnClick_Add);
}
ENGINE_REGISTER(HarvestScrollText) {}

namespace {

constexpr const char* kCategory = "harvest";
constexpr const char* kHarvestSeed = "TeaTree_Seed";
constexpr const char* kHarvestQuest = "MQuest_0008";

ItemManager* Items() { return ItemManager::instance(); }

// The shop sub-tab of what a slot asks for.
std::string SubCategoryOf(garden::Mode mode) {
    // These names must match the items' m_strSubCategory, since OnClick_All filters by them and
    // the shop cell is given them as its sub-tab.
    switch (mode) {
        case garden::Mode::Plant: return "seed";
        case garden::Mode::Pot: return "pot";
        case garden::Mode::Dirt: return "dirt";
        case garden::Mode::Dry: return "dry";
        default: return "none";
    }
}

const char* PickSound(const std::string& subCategory) {
    if (subCategory == "dirt") return "sfx_dirt";
    if (subCategory == "pot") return "sfx_pot";
    return "sfx_plant";
}

void Play(const char* clip) { SoundManager::instance()->Play_Audio(clip); }

void ShowTabRow(SelectScroll_Category* row, bool shown) {
    if (!row) return;
    row->gameObject()->SetActive(shown);
    if (!shown) return;
    row->Change_UnSelectButtons();
    if (!row->m_btns.empty())
        if (SelectScroll_CategoryBtn* first = row->m_btns.front().get()) first->Set_Select(true);
}

}  // namespace

// ---- the list ----------------------------------------------------------------------

void SelectScroll_Harvest::Awake() {
    SelectScroll::Awake();
    m_iPaddingSize = 490;
}

std::vector<int> SelectScroll_Harvest::Held(const std::vector<int>& codes) {
    std::vector<int> held;
    for (int code : codes) {
        // Codes without an item record are dropped along with those at 0; the order of the rest is
        // kept.
        const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code);
        if (item && item->m_iItemCount > 0) held.push_back(code);
    }
    return held;
}

void SelectScroll_Harvest::Initialize(const std::vector<int>& codes, Func func, engine::Vector3 position,
                                      garden::Mode mode) {
    m_mode = mode;
    // Both rows are hidden while the cells are rebuilt, and the last step shows at most one of
    // them again.
    ShowTabs(garden::Mode::NONE);
    SelectScroll::Initialize(Held(codes), std::move(func), position, false);
    if (mode != garden::Mode::Dry) Init_AddButton(mode);
    CentreFirst();
    ShowTabs(mode);
}

void SelectScroll_Harvest::Initialize(const std::vector<int>& codes) {
    // The base gets a copy, so the move does not empty m_func itself. The tab rows are left as
    // they are, unlike when the picker opens.
    Func kept = m_func;
    SelectScroll::Initialize(Held(codes), std::move(kept), false);
    if (m_mode != garden::Mode::Dry) Init_AddButton(m_mode);
    CentreFirst();
}

void SelectScroll_Harvest::ShowTabs(garden::Mode mode) {
    ShowTabRow(m_potButtons.get(), mode == garden::Mode::Pot);
    ShowTabRow(m_seedButtons.get(), mode == garden::Mode::Plant);
}

void SelectScroll_Harvest::CentreFirst() {
    m_currentIndex = 0;
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(0.0f);
}

void SelectScroll_Harvest::Init_AddButton(garden::Mode mode) {
    Append_AddCell(m_addButton.get(), "PickAdd", 0.8f, ItemManager::SHOP_TYPE::material, kCategory, SubCategoryOf(mode));
}

void SelectScroll_Harvest::OnClick_All() {
    // Other modes have no tab row; an empty list leaves just the shop cell, or nothing at all in
    // Dry mode.
    if (m_mode != garden::Mode::Pot && m_mode != garden::Mode::Plant) {
        Initialize(std::vector<int>{});
        return;
    }
    const std::vector<int> harvest = Items()->Get_ItemCodes_By_Category(kCategory);
    Initialize(Items()->Get_ItemCodes_By_SubCategory(harvest, SubCategoryOf(m_mode)));
}

void SelectScroll_Harvest::Change_SubInfo(const std::string& subCategory, const std::string& subInfo) {
    // m_mode is not changed here, so the shop cell still leads to the sub-tab the picker was
    // opened for.
    Initialize(Items()->Get_ItemCodes_By_SubInfo(kCategory, subCategory, subInfo));
}

engine::GameObject* SelectScroll_Harvest::Centred() const {
    // The index can point at no cell, as when a rebuild leaves the list empty and CentreFirst
    // still sets 0.
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_itemObjectList.size())) return nullptr;
    return m_itemObjectList[static_cast<size_t>(m_currentIndex)].get();
}

void SelectScroll_Harvest::Func_MouseUp() {
    engine::GameObject* centred = Centred();
    if (!centred) return;
    if (auto* cell = centred->GetComponent<Item_HarvestScroll>()) {
        if (cell->CanSelect()) Buy_HarvestItem(cell);
        else cell->OnClick_Add();
        return;
    }
    if (auto* add = centred->GetComponent<UI_ScrollAddIcon>()) {
        add->GoToShop();
        gameObject()->SetActive(false);
    }
}

// Stock is tested before money is taken, so a refused pick costs nothing.
bool SelectScroll_Harvest::Buy_HarvestItem(Item_HarvestScroll* cell) {
    const ItemManager::ItemInfoPtr item = cell ? cell->ITEM_INFO() : nullptr;
    if (!item) return false;
    // A maximum of 0 or less means the item is not counted: its stock is neither tested nor used
    // up. The cell's own flag dates from its last refresh, so stock is read afresh here.
    const bool counted = item->m_iItemMaxCount > 0;
    if (counted && item->m_iItemCount <= 0) return false;
    const int price = item->m_iUsePrice;
    // With a price of 50 and 40 dollars the pick ends here, before any sound, toast or stock
    // change; 50 dollars are enough and leave 0.
    if (price > 0 && Items()->Dollar() < price) return false;
    if (price > 0) {
        Play(PickSound(item->m_strSubCategory));
        Items()->SetDollar(Items()->Dollar() - price);
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast("Dollar", -price);
    }
    if (counted) {
        Play(PickSound(item->m_strSubCategory));
        if (item->m_strSubCategory == "seed" && item->m_strVariableName == kHarvestSeed)
            Provided<QuestQueries>::Get().Check_ClearQuest(kHarvestQuest);
        Items()->Remove_Item(item->m_iItemCode, 1);
    }
    // Reached only once price and stock are settled. The refreshes follow, and a cell whose last
    // piece went becomes unselectable.
    Get_SelectItemCode();
    UIManager::instance()->Refresh();
    cell->Refresh();
    return true;
}

void SelectScroll_Harvest::OnDisable() {
    SelectScroll::OnDisable();
    // Runs at every hide, after a choice or a trip to the shop too. A picker outside a harvest
    // screen skips it.
    if (UI_Harvest* screen = GetComponentInParent<UI_Harvest>(true)) screen->Show_AdventureButton();
}

// ---- the cells ----------------------------------------------------------------------

bool Item_HarvestScroll::Initialize(int itemCode, SelectScroll* list) {
    Item_UI::Initialize(itemCode, list);
    if (const ItemManager::ItemInfoPtr& item = ITEM_INFO()) gameObject()->SetName("Pick_" + item->m_strVariableName);
    return true;
}

void Item_HarvestScroll::Refresh() {
    // Look has to come second, so that its count and transparency are the ones that stand.
    Item_UI::Refresh();
    Look();
}

void Item_HarvestScroll::Look() {
    const ItemManager::ItemInfoPtr& item = ITEM_INFO();
    if (!item) return;
    const std::string& sub = item->m_strSubCategory;
    const bool material = sub == "pot" || sub == "dirt" || sub == "seed";
    const bool held = item->m_iItemCount > 0;
    m_canSelect = held;
    if (engine::GameObject* mark = m_addIcon.get()) mark->SetActive(!held && material);
    if (engine::Text* count = m_textCount.get()) {
        // A material with a negative maximum hides its number: a pot with 3 held shows "3" at a
        // maximum of 99 and nothing at -1. Other items show their count whenever held.
        const bool shown = held && (!material || item->m_iItemMaxCount >= 0);
        count->gameObject()->SetActive(shown);
        if (shown) count->SetText(std::to_string(item->m_iItemCount));
    }
    const float alpha = held ? 1.0f : 0.5f;
    // The casts give both pointers one type for the list. A cell may lack either picture, and only
    // alpha changes, so the tint is kept.
    for (engine::Graphic* picture : {static_cast<engine::Graphic*>(m_sprite.get()),
                                     static_cast<engine::Graphic*>(m_spine.get())}) {
        if (!picture) continue;
        engine::Color colour = picture->color();
        colour.a = alpha;
        picture->SetColor(colour);
    }
}

void Item_HarvestScroll::OnClick_Add() {
    const ItemManager::ItemInfoPtr& item = ITEM_INFO();
    if (!item) return;
    // An item sold in two ordinary shops makes two calls, in list order; one listed just under
    // "special" opens nothing.
    for (const std::string& shop : item->m_strShopType)
        if (shop != "special")
            Provided<HarvestScreenHooks>::Get().Open_Shop(shop, item->m_strCategory, item->m_strSubCategory);
}

void Item_HarvestScroll::Instantiate_Toast(const std::string& type, int amount) {
    engine::GameObject* source = m_moneyEffect.get();
    UI_Harvest* screen = GetComponentInParent<UI_Harvest>(true);
    if (!source || !screen) return;
    engine::Vector3 at = transform()->position();
    at.y += 50.0f;
    // Placed under the screen, not under the cell, so the effect can go on after the picker is
    // hidden.
    engine::GameObject* effect = engine::Instantiate(source, screen->transform());
    effect->transform()->SetPosition(at);
    effect->SetActive(true);
    if (auto* toast = effect->GetComponent<GetToastEffect>()) toast->Init_Toast(type, amount);
}
