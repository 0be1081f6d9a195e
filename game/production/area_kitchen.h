#pragma once
// The kitchen's area and its recipe table. Every request for an order (the
// hall's draws, its order list, a purchase) rebuilds the table from
// "JsonRecipeData.json", the bought "tea_mat" items and the five saved
// displays; nothing of it is cached or saved, so a purchase or a display
// change counts from the next request on.
//
// How it fails: a missing or unreadable recipe file leaves the table empty and
// customers order "Water_1" alone. A number cell that is not a whole number
// reads 0; a row that names no drink, and a third row of a drink that already
// has two, are left out. Each such fault is logged once per kitchen.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/main/area.h"

class UI_Kitchen;

class Item_DisplaySlot;
class Kitchen_Display;

class Area_Kitchen : public Area {
    ENGINE_COMPONENT(Area_Kitchen, Area)
public:
    enum class ShelfType { SHELF_1 = 0, SHELF_2, SHELF_3, REFREGIRATOR, REFREGIRATOR2, END };

    // One recipe row.
    class KitchenRecipeData {
    public:
        std::vector<int> m_iCodeList;                // "Material1".. up to the first 0
        std::vector<std::string> m_strCategoryList;  // "CategoryMaterial1".. up to the first ""
        bool m_isOrder = true;
        int iBookCode = 0;
    };
    using RecipeDict = std::map<int, KitchenRecipeData>;

    void Start() override;
    void LoadData() override;
    void Select_Area() override;

    // ---- the recipe table ------------------------------------------------------
    void Initialize_Recipe();
    // One orderable drink, today's menu preferred 41 times in 100; 0 only when
    // the item table lacks "Water_1".
    int Get_RendomMenu();
    std::vector<int> Get_OrderMenu();
    // As Get_RendomMenu, never a special drink: at most 51 draws, then "Water_1".
    int Get_RendomMenu_forQuest();
    // From the table as last built; "NothingTea1"/"NothingTea2" without a row
    // answer their own code, every other code without a row -1.
    int Get_Recipe_BookCode(int iCode);

    // ---- the displays, the cup and the screen ------------------------------------
    bool Is_Display_Contain(int iItemCode);
    // Automatic placement (or removal) on the displays; "toast_0111" when it fails.
    bool Set_Display_Menu(int iItemcode, bool isSetting, bool isRefri);
    void Set_RefrigdeBuy(bool value);
    bool IsRelocatedMode();
    void Select_Menu_By_ItemCode(int code, bool isSelect);
    void Change_Display(int iIndex);
    bool Set_RelocateMode();
    bool Manufactory_Contain(int code);
    void Reset_Display();
    void Refresh_Display();
    // Hands a tapped ingredient to the cup.
    bool DisplaySlot_Clicked(Item_DisplaySlot& slot);
    void Set_NameDisplay(bool isDisplay);
    void Refresh_Names();
    // The bag, opened on the ingredients for an empty slot of the shown display.
    void Open_Shop_forKitchenDisplay(int slotIndex);
    int MAX_SHELF_COUNT() const { return m_iMaxShelfCount; }

    engine::Handle<Kitchen_Display> m_display;
    engine::Handle<UI_Kitchen> m_UI_Kitchen;
    RecipeDict m_recipeDict;
    // The keys in the order their rows were read: the cup matches in this order.
    std::vector<int> m_recipeOrder;
    std::vector<int> m_iOrderList;
    bool m_hasRefridge = false;
    std::vector<int> m_eventRefrigeMatCode;
    bool m_refridgeRead = false;
    static constexpr int m_iMaxShelfCount = 5;
    std::vector<int> kitchenHas;
    // Rebuilds so far; scripts and tests read it to see a request rebuild.
    int m_iRecipeRebuilds = 0;

private:
    struct Bought {
        std::vector<int> codes;
        std::vector<std::string> categories;  // one entry per bought material
    };
    Bought BoughtMaterials();
    void Read_Refridge();  // whether the refrigerator was owned at start
    void StockedMaterials();
    void AddRow(const engine::Json& row, size_t position, const Bought& bought);
    int NumberCell(const engine::Json& row, const char* key, size_t position);
    bool IsOrderable(const engine::Json& row, size_t position);
    static bool CategoriesMet(const std::vector<std::string>& wanted, const std::vector<std::string>& bought);
    int CodeOf(const std::string& variableName);
    Kitchen_Display* Display();
    void ReportOnce(const std::string& fault);

    // Faults already logged: a draw rebuilds the table up to 51 times.
    std::set<std::string> m_reported;
    // The screen's name setting, applied again to every redrawn display.
    bool m_isNameDisplay = false;
};
