/*
 * Works out which drinks customers may order from the recipe table, the materials bought and those
 * standing on the displays, and passes display and cup requests on to their own components.
 * Initialize_Recipe builds everything anew: bought and stocked materials first, then AddRow tests
 * each row against both. The menu draws rebuild before they answer, so they follow the present
 * save; Get_Recipe_BookCode reads the last build. The display is looked up on demand, so calls to
 * it need not wait for Start.
 */
#include "game/production/area_kitchen.h"

#include <algorithm>
#include <array>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/tables/table_fill.h"
#include "game/hall/hall_services.h"
#include "game/hall/today_menu.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/item_display_slot.h"
#include "game/production/kitchen_display.h"
#include "game/production/kitchen_manufactory.h"
#include "game/production/ui_kitchen.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Area_Kitchen) {
    t.Field("m_display", &Area_Kitchen::m_display);
    t.Field("m_UI_Kitchen", &Area_Kitchen::m_UI_Kitchen);
    t.Field("m_iOrderList", &Area_Kitchen::m_iOrderList, false);
    t.Field("m_hasRefridge", &Area_Kitchen::m_hasRefridge, false);
    t.Field("kitchenHas", &Area_Kitchen::kitchenHas, false);
    t.Field("m_iRecipeRebuilds", &Area_Kitchen::m_iRecipeRebuilds, false);
}

namespace {

constexpr const char* kRecipeFile = "JsonRecipeData.json";
constexpr std::array<const char*, 5> kMaterialKeys = {"Material1", "Material2", "Material3", "Material4", "Material5"};
constexpr std::array<const char*, 3> kCategoryKeys = {"CategoryMaterial1", "CategoryMaterial2", "CategoryMaterial3"};
constexpr int kDisplaySlots = 12;
// A first draw and 50 more, as the hall's own order choice.
constexpr int kQuestDraws = 51;
// 0..99 at most 40: today's menu wins 41 draws in 100.
constexpr int kTodayMenuChance = 40;

bool Contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool IsSpecialDrink(const std::string& name) {
    static const std::array<const char*, 7> kSpecial = {
        "BraveTea_1", "BraveTea_2", "SupportTea_1", "SupportTea_2", "SincerityTea_1", "SincerityTea_2", "HeartTea_1"};
    return std::find(kSpecial.begin(), kSpecial.end(), name) != kSpecial.end();
}

}  // namespace

// ---- life cycle ------------------------------------------------------------------

void Area_Kitchen::Start() {
    // The kitchen screen lives under the hub, outside the area strip.
    if (!m_area_UI)
        if (UI_Kitchen* panel = UIManager::instance()->Get_Panel<UI_Kitchen>()) m_area_UI = panel->gameObject();
    if (engine::GameObject* ui = m_area_UI.get()) m_UI_Kitchen = ui->GetComponent<UI_Kitchen>();
    Display();
    Read_Refridge();
    // Runs once the screen is known, because it hands the recipes over, and before
    // Start_Manufactory, so the screen has been given them by then.
    Initialize_Recipe();
    if (UI_Kitchen* screen = m_UI_Kitchen.get()) screen->Start_Manufactory();
}

void Area_Kitchen::LoadData() {
    Initialize_Recipe();
    Change_Display(0);
}

void Area_Kitchen::Select_Area() {
    Area::Select_Area();
    // The open cup panel keeps the tray hidden (it covers the same place).
    const UI_Kitchen* screen = m_UI_Kitchen.get();
    const Kitchen_Manufactory* cup = screen ? screen->m_kitchen_Manufactory.get() : nullptr;
    if (!cup || !cup->IsActive()) Show_Tray(true);
    Refresh_Display();
}

// ---- the recipe table --------------------------------------------------------------

void Area_Kitchen::Initialize_Recipe() {
    const std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(kRecipeFile, true);
    // Cleared before the table is judged, so a failed read leaves no old recipes behind and
    // Water_1 becomes the only order.
    m_recipeDict.clear();
    m_recipeOrder.clear();
    m_iOrderList.clear();
    ++m_iRecipeRebuilds;
    const Bought bought = BoughtMaterials();
    // Fills kitchenHas, which IsOrderable looks into, so it has to run before the first AddRow.
    StockedMaterials();
    if (!table || !table->is_array()) {
        ReportOnce(std::string(kRecipeFile) + (table ? " is not a list of rows" : " is missing or unreadable") +
                   "; customers order \"Water_1\" alone");
    } else {
        for (size_t i = 0; i < table->size(); ++i) AddRow((*table)[i], i, bought);
    }
    // Also reached with a good table when nothing can be made now. If the item table lacks Water_1
    // the list stays empty and Get_RendomMenu gives 0.
    if (m_iOrderList.empty()) {
        if (const int water = CodeOf("Water_1")) m_iOrderList.push_back(water);
    }
    if (UI_Kitchen* screen = m_UI_Kitchen.get()) screen->Initialize_Recipe(m_recipeDict, m_recipeOrder);
}

// Read once: the daily quests draw their drinks before the kitchen starts.
void Area_Kitchen::Read_Refridge() {
    if (m_refridgeRead) return;
    // Set before the work, so Milkfoam is listed once and later rebuilds keep the first answer
    // about the refrigerator.
    m_refridgeRead = true;
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr fridge = items->Get_ItemInfo(std::string("machine_refridgerator"));
    m_hasRefridge = fridge && fridge->m_iItemCount > 0;
    if (const ItemManager::ItemInfoPtr foam = items->Get_ItemInfo(std::string("Milkfoam")))
        m_eventRefrigeMatCode.push_back(foam->m_iItemCode);
}

// Codes and categories are separate lists and may differ in length, since a material without a
// category adds none. Two materials of one category leave two entries, which CategoriesMet relies
// on.
Area_Kitchen::Bought Area_Kitchen::BoughtMaterials() {
    Read_Refridge();
    Bought bought;
    for (const ItemManager::ItemInfoPtr& item : ItemManager::instance()->Get_ItemInfos_By_Category("tea_mat")) {
        if (!item->m_isBuying) continue;
        // Event materials keep cold: without a refrigerator at start they do not count.
        if (!m_hasRefridge && Contains(m_eventRefrigeMatCode, item->m_iItemCode)) continue;
        bought.codes.push_back(item->m_iItemCode);
        if (!item->m_strSubInfo.empty()) bought.categories.push_back(item->m_strSubInfo);
    }
    return bought;
}

void Area_Kitchen::StockedMaterials() {
    kitchenHas.clear();
    SaveManager* save = SaveManager::instance();
    for (int display = 0; display < m_iMaxShelfCount; ++display) {
        const std::vector<int> codes = save->Get_KichenDisplayInfo(display);
        for (size_t slot = 0; slot < codes.size() && slot < kDisplaySlots; ++slot)
            if (codes[slot] != 0) kitchenHas.push_back(codes[slot]);
    }
}

// Stores the recipe even when it cannot be made now; only the entry in the order list depends on
// materials.
void Area_Kitchen::AddRow(const engine::Json& row, size_t position, const Bought& bought) {
    if (!row.is_object()) {
        ReportOnce(std::string(kRecipeFile) + " row " + std::to_string(position) + " is not an object; left out");
        return;
    }
    KitchenRecipeData recipe;
    for (const char* key : kMaterialKeys) {
        const int code = NumberCell(row, key, position);
        // The first 0 ends the list: cells 101, 0, 103 give a recipe of 101 alone. IsOrderable
        // reads all five and still wants 103 on a display.
        if (code == 0) break;
        recipe.m_iCodeList.push_back(code);
    }
    for (const char* key : kCategoryKeys) {
        std::string category = TextOf(ReadCell(row, key, kRecipeFile));
        if (category.empty()) break;
        recipe.m_strCategoryList.push_back(std::move(category));
    }
    if (recipe.m_iCodeList.empty() && recipe.m_strCategoryList.empty()) return;

    const int drink = NumberCell(row, "ItemCode", position);
    const std::string where = std::string(kRecipeFile) + " row " + std::to_string(position);
    // Negative keys mark second recipes, so a drink code has to be above 0 for the two not to mix.
    if (drink <= 0) {
        ReportOnce(where + " names no drink (\"ItemCode\" " + std::to_string(drink) + "); the row is left out");
        return;
    }
    // Two recipes per drink at most: the second goes under the negated code.
    const int key = m_recipeDict.contains(drink) ? -drink : drink;
    // Drink 501 goes under 501, its second recipe under -501; a third finds -501 taken and ends
    // here.
    if (m_recipeDict.contains(key)) {
        ReportOnce(where + " is a third recipe of drink " + std::to_string(drink) + "; the row is left out");
        return;
    }
    // The kitchen's reader has always looked the flag up under this spelling.
    recipe.m_isOrder = !row.contains("MustOreder") || NumberCell(row, "MustOreder", position) != 0;
    recipe.iBookCode = NumberCell(row, "Book", position);

    // Having bought the materials is one test, having them on display the next. A recipe of
    // categories alone passes the first part, as an empty list holds no unmet code.
    const bool makeable = std::all_of(recipe.m_iCodeList.begin(), recipe.m_iCodeList.end(),
                                      [&](int code) { return Contains(bought.codes, code); }) &&
                          CategoriesMet(recipe.m_strCategoryList, bought.categories);
    // The plain drink code goes in for either recipe. With both orderable the drink stands in the
    // list twice and is drawn twice as often: 501, 501, 502 gives it two plain draws in three.
    if (makeable && IsOrderable(row, position)) m_iOrderList.push_back(drink);
    m_recipeDict.emplace(key, std::move(recipe));
    m_recipeOrder.push_back(key);
}

// Every non-zero material key, also those after a 0, must stand on a display.
bool Area_Kitchen::IsOrderable(const engine::Json& row, size_t position) {
    // Categories are not looked at here, so a row naming only categories passes whatever is on
    // display.
    for (const char* key : kMaterialKeys) {
        const int code = NumberCell(row, key, position);
        if (code != 0 && !Contains(kitchenHas, code)) return false;
    }
    return true;
}

// Each wanted category takes one bought entry out, so two equal categories
// need two bought materials of that kind.
bool Area_Kitchen::CategoriesMet(const std::vector<std::string>& wanted, const std::vector<std::string>& bought) {
    // Marks stand in for removal, so the list shared by all rows stays whole. When one category is
    // wanted twice and bought once, the second search runs to the end and fails.
    std::vector<bool> taken(bought.size(), false);
    for (const std::string& category : wanted) {
        size_t i = 0;
        while (i < bought.size() && (taken[i] || bought[i] != category)) ++i;
        if (i == bought.size()) return false;
        taken[i] = true;
    }
    return true;
}

// Empty text is 0 without a report, other text that is no whole number is 0 with one. A bad
// material cell therefore ends the recipe's list early, and an empty "MustOreder" turns the flag
// off, while a row without that key has it on.
int Area_Kitchen::NumberCell(const engine::Json& row, const char* key, size_t position) {
    const std::string text = TextOf(ReadCell(row, key, kRecipeFile));
    if (text.empty()) return 0;
    int value = 0;
    if (engine::TryParseInt(text, value)) return value;
    ReportOnce(std::string(kRecipeFile) + " row " + std::to_string(position) + " \"" + key + "\" \"" + text +
               "\" is not a whole number; read as 0");
    return 0;
}

int Area_Kitchen::CodeOf(const std::string& variableName) {
    if (const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName))
        return item->m_iItemCode;
    ReportOnce("the item table has no \"" + variableName + "\"");
    return 0;
}

// The table is rebuilt for each draw, so without the set of past messages one bad row would fill
// the log.
void Area_Kitchen::ReportOnce(const std::string& fault) {
    if (m_reported.insert(fault).second) engine::Debug::LogWarning("Area_Kitchen: " + fault);
}

int Area_Kitchen::Get_RendomMenu() {
    Initialize_Recipe();
    if (m_iOrderList.empty()) return 0;
    const int today = TodayMenuController::instance()->m_menuCode;
    // Today's menu has to be orderable to win here; if it does not win, the plain draw follows, in
    // which it can still come up. Standing once among ten orders it is chosen about 47 times in
    // 100: 0.41 + 0.59 x 0.1.
    if (today > 0 && engine::Random::Range(0, 100) <= kTodayMenuChance && Contains(m_iOrderList, today)) return today;
    return m_iOrderList[engine::Random::Index(m_iOrderList.size())];
}

std::vector<int> Area_Kitchen::Get_OrderMenu() {
    Initialize_Recipe();
    return m_iOrderList;
}

int Area_Kitchen::Get_RendomMenu_forQuest() {
    ItemManager* items = ItemManager::instance();
    for (int draw = 0; draw < kQuestDraws; ++draw) {
        const int code = Get_RendomMenu();
        const ItemManager::ItemInfoPtr drink = code > 0 ? items->Get_ItemInfo(code) : nullptr;
        // A code of 0 or one without an item is returned as it is; only the listed drinks cause
        // another draw. After 51 of those in a row Water_1 is given.
        if (!drink || !IsSpecialDrink(drink->m_strVariableName)) return code;
    }
    return CodeOf("Water_1");
}

// A drink's own code finds its first recipe, the negated code its second. The test for 0 further
// down keeps code 0 from matching an empty-cup drink the item table lacks, for which CodeOf also
// gives 0.
int Area_Kitchen::Get_Recipe_BookCode(int iCode) {
    if (auto found = m_recipeDict.find(iCode); found != m_recipeDict.end()) return found->second.iBookCode;
    // The two empty-cup drinks stand in the book under their own codes.
    if (iCode != 0 && (iCode == CodeOf("NothingTea1") || iCode == CodeOf("NothingTea2"))) return iCode;
    return -1;
}

// ---- the displays, the cup and the screen --------------------------------------------

Kitchen_Display* Area_Kitchen::Display() {
    if (!m_display) m_display = gameObject()->GetComponentInChildren<Kitchen_Display>(true);
    return m_display.get();
}

bool Area_Kitchen::Is_Display_Contain(int iItemCode) {
    Kitchen_Display* display = Display();
    return display && display->Is_Contain(iItemCode);
}

// Only a change that was accepted refreshes the display; a refusal and a missing display show the
// same toast.
bool Area_Kitchen::Set_Display_Menu(int iItemcode, bool isSetting, bool isRefri) {
    Kitchen_Display* display = Display();
    if (display && display->Setting_Display_Menu(iItemcode, isSetting, isRefri)) {
        display->Refresh();
        return true;
    }
    PopupManager::instance()->Initiate_ToastPopup("toast_0111");
    return false;
}

void Area_Kitchen::Set_RefrigdeBuy(bool value) {
    if (Kitchen_Display* display = Display()) display->SetRefridgeBuy(value);
}

bool Area_Kitchen::IsRelocatedMode() {
    Kitchen_Display* display = Display();
    return display && display->RELOCATE_MODE();
}

void Area_Kitchen::Select_Menu_By_ItemCode(int code, bool isSelect) {
    if (Kitchen_Display* display = Display()) display->Select_By_ItemCode(code, isSelect);
}

void Area_Kitchen::Change_Display(int iIndex) {
    if (Kitchen_Display* display = Display()) display->Initiate_Display(iIndex);
}

bool Area_Kitchen::Set_RelocateMode() {
    Kitchen_Display* display = Display();
    return display && display->Set_ReLocateMode();
}

bool Area_Kitchen::Manufactory_Contain(int code) {
    const UI_Kitchen* screen = m_UI_Kitchen.get();
    return screen && screen->Manufactory_Contain(code);
}

void Area_Kitchen::Reset_Display() {
    if (Kitchen_Display* display = Display()) display->Reset_Display();
    if (UI_Kitchen* screen = m_UI_Kitchen.get())
        if (UI_Kitchen_Refrigerator* ice = screen->Refrigerator()) ice->SetUsed(false);
}

void Area_Kitchen::Refresh_Display() {
    if (Kitchen_Display* display = Display()) display->Refresh();
}

// The callback holds the slot by reference, so the slot has to live for as long as the screen may
// call it.
bool Area_Kitchen::DisplaySlot_Clicked(Item_DisplaySlot& slot) {
    UI_Kitchen* screen = m_UI_Kitchen.get();
    return screen && screen->DisplaySlot_Clicked(slot.ITEM_INFO(), [&slot] { slot.Reset_Slot(); });
}

// The wish is stored even when there is no display yet, and Refresh_Names applies it later.
void Area_Kitchen::Set_NameDisplay(bool isDisplay) {
    m_isNameDisplay = isDisplay;
    if (Kitchen_Display* display = Display()) display->Set_Names(isDisplay);
}

void Area_Kitchen::Refresh_Names() {
    if (Kitchen_Display* display = Display()) display->Set_Names(m_isNameDisplay);
}

void Area_Kitchen::Open_Shop_forKitchenDisplay(int slotIndex) {
    Provided<ShopRows>::Get().Open_Shop_forKitchenDisplay(slotIndex);
}
