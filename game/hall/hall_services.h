#pragma once
// What the hall asks of the kitchen, the doll workshop and the shop, which
// lie above it: the drinks customers may order now and their book codes, the
// set-doll judgement of a stored doll, and the shop's rows and screens. Bound by the folders that provide them; unbound, each
// answers as a kitchen with nothing stocked and a workshop with no set dolls
// would (no drink, book code -1, judgement -1), so a hall test that links no
// kitchen never crashes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/tables/shop_rows.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

// The kitchen's recipe table, rebuilt on every call (nothing is cached).
class KitchenMenu {
public:
    static constexpr const char* kServiceName = "KitchenMenu";
    virtual ~KitchenMenu() = default;
    // Rebuilds the recipe table and the order list from the table, the bought
    // materials and the saved displays.
    virtual void Initialize_Recipe() {}
    // The drinks customers may order now, one entry per orderable recipe row;
    // the kitchen's answer is never empty ("Water_1" at least).
    virtual std::vector<int> Get_OrderMenu() { return {}; }
    // One orderable drink, today's menu preferred; 0 without a kitchen.
    virtual int Get_RendomMenu() { return 0; }
    // The tea book's code of a drink; 1 or more enters the drink in the book.
    virtual int Get_Recipe_BookCode(int itemCode) { return -1; }
};

// The doll workshop's reading of a stored doll record.
class DollJudge {
public:
    static constexpr const char* kServiceName = "DollJudge";
    virtual ~DollJudge() = default;
    // The item code of the set doll "Doll_<N>" the record makes, or -1.
    virtual int JudgeSetDoll(const SaveManager::SaveDollInfo& doll) { return -1; }
    // Whether a doll key holds a doll: a record whose head paper code is not 0.
    virtual bool HoldsDoll(const std::optional<SaveManager::SaveDollInfo>& doll) {
        return doll && !doll->m_iPartsCodes.empty() && doll->m_iPartsCodes[0] != 0;
    }
};

// The shop's catalogue rows (prices of dolls' materials and of extra shelves)
// and its screens. Unbound: no rows, nothing opens.
class ShopRows {
public:
    static constexpr const char* kServiceName = "ShopRows";
    virtual ~ShopRows() = default;
    // The material-shop or currency-shop row of an item code; null when the table lacks it.
    virtual std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode) { return nullptr; }
    virtual std::shared_ptr<const CurrencyShopData> Get_CurrencyShopData(int itemCode) { return nullptr; }
    // Opens the shop of that type on a category ("" keeps the shop's own).
    virtual void Open_Shop(ItemManager::SHOP_TYPE type, const std::string& category) {}
    // Opens the bag on the ingredients for an empty slot of the kitchen's shown display.
    virtual void Open_Shop_forKitchenDisplay(int slotIndex) {}
};
