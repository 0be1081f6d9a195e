/*
 * Holds the item registry: one shared record for each usable row of the language's item table,
 * found by code or by variable name, with the saved count, acquired flag and endurance laid over
 * it. Look-ups load the table when the registry is empty. The add, remove and currency methods
 * change the shared record, save it and report to ItemEvents; writing a record's fields directly
 * skips the last two. Hearts appear in two records, where "HeartTea" takes its count from "Heart".
 * The queries walk the registry in table order or filter a code list in the order given.
 */
#include "game/items/item_manager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/text/format.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/core/tables/text_lookup.h"
#include "game/core/time_manager.h"
#include "game/core/provided.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"

using engine::Json;
using ACHICVE = Achievement;

ENGINE_REGISTER(ItemManager) {}

namespace {

constexpr const char* kNoItemInfo = "There is no ItemInfo. Please Check itemCode";

struct Threshold {
    int value;
    ACHICVE id;
};

// Reached at the value itself, so 30001 means more than 30000 dollars held. These are compared
// with the current balance, not with what was earned over time.
constexpr std::array<Threshold, 5> kGold = {{{30001, ACHICVE::GOLD1},
                                             {100001, ACHICVE::GOLD2},
                                             {1000001, ACHICVE::GOLD3},
                                             {10000001, ACHICVE::GOLD4},
                                             {100000001, ACHICVE::GOLD5}}};
// Compared with a strict "greater than", unlike the table above: 999999901 is the first balance
// that counts.
constexpr int kGold6Above = 999999900;

// Measured in hundreds of the saved earnings total: the first entry, 10, is reached at a total of
// 1000. Dollar_Achivement does the division.
constexpr std::array<Threshold, 14> kEarnings = {{{10, ACHICVE::EARNINGS1},
                                                  {100, ACHICVE::EARNINGS2},
                                                  {300, ACHICVE::EARNINGS3},
                                                  {500, ACHICVE::EARNINGS4},
                                                  {1000, ACHICVE::EARNINGS5},
                                                  {5000, ACHICVE::EARNINGS6},
                                                  {10000, ACHICVE::EARNINGS7},
                                                  {50000, ACHICVE::EARNINGS8},
                                                  {100000, ACHICVE::EARNINGS9},
                                                  {1000000, ACHICVE::EARNINGS10},
                                                  {5000000, ACHICVE::EARNINGS11},
                                                  {10000000, ACHICVE::EARNINGS12},
                                                  {50000000, ACHICVE::EARNINGS13},
                                                  {100000000, ACHICVE::EARNINGS14}}};

// The items whose every use is counted in general "use_" + name.
struct UseCounter {
    // Views a string literal, which lives as long as the program. A name built at run time would
    // leave this dangling.
    std::string_view name;
    std::vector<Threshold> thresholds;
};
const std::vector<UseCounter>& UseCounters() {
    // Built on the first call and then shared, so the references handed out stay valid.
    static const std::vector<UseCounter> counters = {
        {"item_hint",
         {{1, ACHICVE::USE_ITEM_HINT1}, {10, ACHICVE::USE_ITEM_HINT2}, {50, ACHICVE::USE_ITEM_HINT3},
          {100, ACHICVE::USE_ITEM_HINT4}}},
        {"item_supplement1",
         {{1, ACHICVE::USE_ITEM_SUPP1}, {10, ACHICVE::USE_ITEM_SUPP2}, {50, ACHICVE::USE_ITEM_SUPP3},
          {100, ACHICVE::USE_ITEM_SUPP4}, {500, ACHICVE::USE_ITEM_SUPP5}}},
        {"item_timer1",
         {{1, ACHICVE::USE_ITEM_TIMER1}, {10, ACHICVE::USE_ITEM_TIMER2}, {50, ACHICVE::USE_ITEM_TIMER3},
          {100, ACHICVE::USE_ITEM_TIMER4}, {500, ACHICVE::USE_ITEM_TIMER5}}},
    };
    return counters;
}

bool IsSoul(const std::string& name) {
    return name == "Soul_Downy" || name == "Soul_Saddy" || name == "Soul_Nightmare";
}

// A whole number in the 32-bit range: a JSON integer, an integral float or a
// decimal text. Nothing for anything else.
std::optional<int> WholeNumber(const Json& cell) {
    // Tested before the signed case, because is_number_integer also accepts unsigned cells. Read
    // as signed 64 bits, the largest unsigned value would become -1 and pass the range check
    // below.
    if (cell.is_number_unsigned()) {
        const uint64_t v = cell.get<uint64_t>();
        if (v <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(v);
        return std::nullopt;
    }
    if (cell.is_number_integer()) {
        const int64_t v = cell.get<int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        return std::nullopt;
    }
    if (cell.is_number_float()) {
        const double d = cell.get<double>();
        // The range is checked before the cast, since converting a double outside the int range is
        // undefined. 12.0 gives 12, while 12.5, infinity and NaN give nothing.
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
        return std::nullopt;
    }
    if (cell.is_string()) {
        int v = 0;
        if (engine::TryParseInt(cell.get_ref<const std::string&>(), v)) return v;
    }
    return std::nullopt;
}

std::string RowLabel(const std::string& table, size_t position) {
    return table + " row " + std::to_string(position);
}

// A number column: 0 when the row lacks it or holds the empty text; anything
// that is not a whole number is logged and read as 0.
int ReadNumber(const Json& row, const char* column, const std::string& label) {
    // A missing column, a null and an empty text are ordinary blanks and read as 0 without a log
    // line. The warning is kept for cells that hold something unreadable, such as "12a".
    auto it = row.find(column);
    if (it == row.end() || it->is_null()) return 0;
    if (it->is_string() && it->get_ref<const std::string&>().empty()) return 0;
    if (std::optional<int> v = WholeNumber(*it)) return *v;
    engine::Debug::LogWarning("ItemManager: " + label + " \"" + column + "\" is not a whole number (" + it->dump() +
                              "); read as 0");
    return 0;
}

// Turns a cell that ReadCell has nothing for into an empty text, so the records do not tell a
// missing column from an empty one.
std::string ReadText(const Json& row, const char* column, const std::string& table) {
    return ReadCell(row, column, table).value_or(std::string());
}

// "ColorTint", "ShopType": the cell cut at ","; no list when the row lacks it.
std::vector<std::string> ReadList(const Json& row, const char* column, const std::string& table) {
    TableText text = ReadCell(row, column, table);
    if (!text) return {};
    return engine::Split(*text, ',');
}

// "SpeDollarPrice" / "SpeHeartPrice": prices "/" counts, each a list of decimal
// numbers joined by ",". An entry that is no number leaves both lists empty, so
// a price never pairs with the wrong count.
void ReadSpecialPrices(const Json& row, const char* column, const std::string& label, const std::string& table,
                       std::vector<int>& prices, std::vector<int>& counts) {
    // "100,180/1,2" gives prices 100 and 180 with counts 1 and 2; "100" alone gives one price and
    // no counts. Both lists are emptied first, so a blank cell leaves no earlier values in them.
    prices.clear();
    counts.clear();
    TableText text = ReadCell(row, column, table);
    if (!text || text->empty()) return;
    const std::vector<std::string> halves = engine::Split(*text, '/');
    auto numbers = [](const std::string& part, std::vector<int>& out) {
        if (part.empty()) return true;
        for (const std::string& entry : engine::Split(part, ',')) {
            int v = 0;
            if (!engine::TryParseInt(entry, v)) return false;
            // Numbers are stored as they are read, so a bad entry can leave earlier ones behind:
            // "100,x/1" has already stored 100 when "x" fails. That is why the failure branch
            // clears both lists again.
            out.push_back(v);
        }
        return true;
    };
    if (!numbers(halves[0], prices) || (halves.size() > 1 && !numbers(halves[1], counts))) {
        engine::Debug::LogWarning("ItemManager: " + label + " \"" + column + "\" \"" + *text +
                                  "\" is not prices/counts of whole numbers; no special prices");
        prices.clear();
        counts.clear();
    }
}

template <class T>
void PushDistinct(std::vector<T>& list, const T& value) {
    // A linear search that keeps first-seen order, which a set would lose; the lists of categories
    // it builds are short.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// ---- names ---------------------------------------------------------------------

std::string ItemManager::CategoryName(CATEGORY category) {
    // The spelling and letter case matter, because categories are compared as exact text:
    // "tea_mat" and "Tea" are different categories. A value outside the enum gives the empty text.
    switch (category) {
        case CATEGORY::Currency: return "Currency";
        case CATEGORY::Cup: return "Cup";
        case CATEGORY::tea_mat: return "tea_mat";
        case CATEGORY::Tea: return "Tea";
    }
    return "";
}

std::string ItemManager::SubCategoryName(TeaMat_SUB_CATEGORY sub) {
    switch (sub) {
        case TeaMat_SUB_CATEGORY::cup: return "cup";
        case TeaMat_SUB_CATEGORY::add: return "add";
        case TeaMat_SUB_CATEGORY::dilution: return "dilution";
        case TeaMat_SUB_CATEGORY::etc: return "etc";
        case TeaMat_SUB_CATEGORY::nontea: return "nontea";
        case TeaMat_SUB_CATEGORY::fruittea: return "fruittea";
        case TeaMat_SUB_CATEGORY::flowertea: return "flowertea";
        case TeaMat_SUB_CATEGORY::tea: return "tea";
    }
    return "";
}

std::string ItemManager::ShopTypeName(SHOP_TYPE type) {
    // Get_ItemCodes_By_ShopType looks for these exact texts among the entries of the "ShopType"
    // column, so a change here has to match the tables.
    switch (type) {
        case SHOP_TYPE::currency: return "currency";
        case SHOP_TYPE::material: return "material";
        case SHOP_TYPE::interior: return "interior";
        case SHOP_TYPE::interior_deco: return "interior_deco";
        case SHOP_TYPE::special: return "special";
    }
    return "";
}

std::string ItemManager::TableName(LanguageManager::Language language) {
    return "JsonItemData_" + LanguageManager::Get_LanguageName(language) + ".json";
}

// ---- life cycle ------------------------------------------------------------------

void ItemManager::Awake() {
    // The save manager comes first: loading reads the saved counts through it.
    SaveManager::instance();
    Load_JsonData(LanguageManager::instance()->CURRENT_LANGUAGE());
    TakeCurrencies();
    // Overrides whatever count was saved for "HeartTea" with the hearts just loaded. Without a
    // "Heart" record there is nothing to copy, and the saved count stands.
    if (m_iHeartInfo) MirrorHeartTea(m_iHeartInfo->m_iItemCount);
}

void ItemManager::Start() {
    // A game that never had the ice machine holds no ice, so no recipe that
    // needs ice is offered to customers.
    ItemInfoPtr machine = Get_ItemInfo(std::string("machine_ice"));
    ItemInfoPtr ice = Get_ItemInfo(std::string("Ice"));
    // A count of 0 alone does not mean the machine was never owned. Add_Item sets m_isBuying and
    // Remove_Item leaves it set, so both have to be checked.
    if (machine && ice && machine->m_iItemCount <= 0 && !machine->m_isBuying) {
        Remove_Item(ice->m_iItemCode);
        // Remove_Item has already saved the record, but with the flag as it was. The flag is
        // cleared afterwards and needs the second save, or the ice would load as acquired next
        // time.
        ice->m_isBuying = false;
        Save(*ice);
        Provided<ItemEvents>::Get().IceTakenAway();
    }

    // The bigger starter kit brought its timers and plant food only from a
    // later release on; buyers from before get them once.
    ItemInfoPtr kit = Get_ItemInfo(std::string("kit_startertea2"));
    SaveManager* save = SaveManager::instance();
    // Any text under this key means the grant was made. Without the mark, each start with a kit
    // held would add another 50 of both items.
    if (kit && kit->m_iItemCount > 0 && save->Get_GeneralInfo("kit_startertea2_0701").empty()) {
        if (ItemInfoPtr timer = Get_ItemInfo(std::string("item_timer1"))) Add_Item(timer, 50);
        if (ItemInfoPtr food = Get_ItemInfo(std::string("item_supplement1"))) Add_Item(food, 50);
        save->Save_GeneralInfo("kit_startertea2_0701", "True");
    }
}

// ---- loading ---------------------------------------------------------------------

bool ItemManager::Load_JsonData(LanguageManager::Language language) {
    // Everything is built in local containers and moved into the members at the end, so an
    // unreadable table returns false with the present registry untouched. A readable table without
    // usable rows still returns true and leaves the registry empty.
    const std::string table = TableName(language);
    std::optional<Json> json = JsonManager::instance()->Get_JsonData(table, true);
    if (!json) {
        engine::Debug::LogError("ItemManager: the item table " + table + " could not be read; the registry is kept");
        return false;
    }
    if (!json->is_array() && !json->is_object()) {
        engine::Debug::LogError("ItemManager: the item table " + table + " is " + json->type_name() +
                                ", not a list of rows; the registry is kept");
        return false;
    }

    std::vector<ItemInfoPtr> list;
    std::unordered_map<int, ItemInfoPtr> byCode;
    std::unordered_map<std::string, int> byName;
    // One read of "ItemInfo.json" for the whole table.
    const std::unordered_map<int, SaveManager::SaveItemInfo> savedItems = SaveManager::instance()->Get_SaveItemInfos();
    ForEachTableRow(*json, VisitOrder::InOrder, table, [&](const TableRowRef& ref) {
        const Json& row = ref.cells;
        // Only the number 0 switches a row off; "0" as text does not.
        auto isUse = row.find("IsUse");
        if (isUse != row.end() && isUse->is_number() && isUse->get<double>() == 0.0) return;

        ItemInfoPtr info = FillRecord(row, table, ref.position);
        if (!info) return;
        // Checked before the saved values are applied and before anything is stored, so a repeated
        // code leaves no trace in any of the three containers. The containers therefore agree on
        // one record per code.
        if (byCode.contains(info->m_iItemCode)) {
            engine::Debug::LogWarning("ItemManager: " + RowLabel(table, ref.position) + " repeats item code " +
                                      std::to_string(info->m_iItemCode) + "; the first row is kept");
            return;
        }
        // An item with no saved entry keeps the values FillRecord gave it: none held, not
        // acquired, endurance 100.
        if (auto saved = savedItems.find(info->m_iItemCode); saved != savedItems.end()) {
            info->m_iItemCount = saved->second.m_iItemCount;
            info->m_isBuying = saved->second.m_isBuying;
            info->m_iEnduarance = saved->second.m_iEnduarance;
        }
        byCode.emplace(info->m_iItemCode, info);
        list.push_back(info);
        // emplace leaves an existing name alone. If items 10 and 20 share a name, looking it up
        // gives item 10, while item 20 stays in the list and can be reached by its code.
        if (!byName.emplace(info->m_strVariableName, info->m_iItemCode).second)
            engine::Debug::LogWarning("ItemManager: " + RowLabel(table, ref.position) + " repeats the name \"" +
                                      info->m_strVariableName + "\"; found by its code only");
    });

    // The members are replaced before TakeCurrencies runs, because it searches them. Records held
    // elsewhere stay alive through shared ownership but are no longer the registry's, so counts
    // changed here later do not show in them.
    m_itemList = std::move(list);
    m_itemDict = std::move(byCode);
    m_itemKeyDict = std::move(byName);
    // Callers hold the records; the currencies must be the new ones.
    TakeCurrencies();
    return true;
}

// Reads one row into a fresh record, or returns null when the code or the name is unusable, since
// those two are the keys of the registry. Other faulty cells do not cost the row: a bad number is
// read as 0 and a bad special price as no special price.
ItemManager::ItemInfoPtr ItemManager::FillRecord(const Json& row, const std::string& table, size_t position) const {
    const std::string label = RowLabel(table, position);
    auto codeCell = row.find("ItemCode");
    // The code goes through WholeNumber rather than ReadNumber, so that a missing or unreadable
    // code rejects the row instead of becoming item 0.
    std::optional<int> code = codeCell == row.end() ? std::nullopt : WholeNumber(*codeCell);
    if (!code) {
        engine::Debug::LogError("ItemManager: " + label + " has no usable \"ItemCode\"; the row is skipped");
        return nullptr;
    }
    std::string name = ReadText(row, "VariableName", table);
    if (name.empty()) {
        engine::Debug::LogError("ItemManager: " + label + " (item " + std::to_string(*code) +
                                ") has no \"VariableName\"; the row is skipped");
        return nullptr;
    }

    auto info = std::make_shared<ItemInfo>();
    info->m_iItemCode = *code;
    info->m_strCategory = ReadText(row, "Category", table);
    info->m_strSubCategory = ReadText(row, "SubCategory", table);
    info->m_strVariableName = std::move(name);
    info->m_strSubInfo = ReadText(row, "SubInfo", table);
    info->m_strKorName = ReadText(row, "KorName", table);
    info->m_strEngName = ReadText(row, "EngName", table);
    info->m_strKorInfo = ReadText(row, "ItemInfo", table);
    info->m_strSpineName = ReadText(row, "SpineName", table);
    info->m_strMainSpriteName = ReadText(row, "SpriteName", table);
    info->m_colTint = ReadList(row, "ColorTint", table);
    info->m_iPriceDollar = ReadNumber(row, "DollarPrice", label);
    info->m_iPriceHeart = ReadNumber(row, "HeartPrice", label);
    ReadSpecialPrices(row, "SpeDollarPrice", label, table, info->m_iSpecialDollarPrice, info->m_iSpecialDollarCount);
    ReadSpecialPrices(row, "SpeHeartPrice", label, table, info->m_iSpecialHeartPrice, info->m_iSpecialHeartCount);
    info->m_iUsePrice = ReadNumber(row, "UsePrice", label);
    info->m_strShopType = ReadList(row, "ShopType", table);
    info->m_strNote = ReadText(row, "Note", table);
    info->m_iItemMaxCount = ReadNumber(row, "ItemMaxCount", label);
    info->m_strPrerequisite = ReadText(row, "Prerequisite", table);
    // Only the text "True": a JSON true is how a sheet export marks nothing.
    auto del = row.find("Delete");
    info->m_canDelete = del != row.end() && del->is_string() && del->get_ref<const std::string&>() == "True";
    // Not saved yet: nothing held, never acquired, whole.
    info->m_iItemCount = 0;
    info->m_isBuying = false;
    info->m_iEnduarance = 100;
    return info;
}

// An empty list stands for "not loaded". While the table cannot be read or yields no rows, each
// call that comes through here tries again.
void ItemManager::EnsureLoaded() {
    if (m_itemList.empty()) Load_JsonData(LanguageManager::instance()->CURRENT_LANGUAGE());
}

void ItemManager::TakeCurrencies() {
    // Uses Find, not Get_ItemInfo. Load_JsonData calls this method, and a look-up that loads on
    // demand would start another load for a table without usable rows, and so on without end. A
    // missing row leaves the pointer null.
    m_iDollarInfo = Find(std::string("Dollar"));
    m_iHeartInfo = Find(std::string("Heart"));
}

// Searches without loading or logging, so a caller has to make sure the registry is loaded and
// decide for itself what a null means.
ItemManager::ItemInfoPtr ItemManager::Find(int code) const {
    auto it = m_itemDict.find(code);
    return it == m_itemDict.end() ? nullptr : it->second;
}

ItemManager::ItemInfoPtr ItemManager::Find(const std::string& variableName) const {
    auto it = m_itemKeyDict.find(variableName);
    // Goes from name to code to record, so a name and its code lead to the same shared record.
    return it == m_itemKeyDict.end() ? nullptr : Find(it->second);
}

// ---- look-up ---------------------------------------------------------------------

ItemManager::ItemInfoPtr ItemManager::Get_ItemInfo(int code) {
    EnsureLoaded();
    ItemInfoPtr info = Find(code);
    // A code that is not found is logged, whereas an unknown name in the overload below returns
    // null quietly. Code that probes for an item that may be absent can use the name.
    if (!info) engine::Debug::LogWarning(std::to_string(code) + "Code  is not assigned to ItemInfo. Please Check itemCode");
    return info;
}

int ItemManager::Get_ItemCount(const std::string& variableName) {
    const ItemInfoPtr info = Get_ItemInfo(variableName);
    // An item missing from the table reads the same as one of which none are held.
    return info ? info->m_iItemCount : 0;
}

ItemManager::ItemInfoPtr ItemManager::Get_ItemInfo(const std::string& variableName) {
    EnsureLoaded();
    auto it = m_itemKeyDict.find(variableName);
    if (it == m_itemKeyDict.end()) return nullptr;
    ItemInfoPtr info = Find(it->second);
    if (!info)
        engine::Debug::LogError("Getting ItemCode Error VariableName : " + variableName +
                                " Error is : item code " + std::to_string(it->second) + " has no record");
    return info;
}

// ---- counts ----------------------------------------------------------------------

bool ItemManager::Add_Item(int code, uint32_t n) {
    EnsureLoaded();
    ItemInfoPtr info = Find(code);
    if (!info) {
        engine::Debug::LogWarning(std::string(kNoItemInfo) + " : " + std::to_string(code));
        return false;
    }
    engine::Debug::Log("xxxxx:" + std::to_string(code));
    return Add_Item(info, n);
}

// Marks the item acquired, adds, reports, caps and then saves, so the save holds the final count.
// It returns true even when the cap swallows the whole amount.
bool ItemManager::Add_Item(const ItemInfoPtr& info, uint32_t n) {
    if (!info) {
        engine::Debug::LogWarning(kNoItemInfo);
        return false;
    }
    info->m_isBuying = true;
    // Counts are 32-bit; a huge grant stops at the largest count instead of
    // wrapping round to a debt.
    info->m_iItemCount = engine::SaturatingAdd32(info->m_iItemCount, static_cast<int64_t>(n));
    if (IsSoul(info->m_strVariableName))
        Provided<ItemEvents>::Get().SoulsCaught(static_cast<int>(std::min<uint32_t>(n, INT_MAX)));
    // A maximum of 0 or less means no cap. With 95 held, a maximum of 99 and 10 added, the count
    // goes to 105 and back to 99.
    if (info->m_iItemMaxCount > 0 && info->m_iItemCount > info->m_iItemMaxCount)
        info->m_iItemCount = info->m_iItemMaxCount;
    if (info->m_strVariableName == "Heart") {
        MirrorHeartTea(info->m_iItemCount);
        RefreshMoney();
    }
    Save(*info);
    return true;
}

bool ItemManager::Remove_Item(int code, int n) {
    EnsureLoaded();
    ItemInfoPtr info = Find(code);
    if (!info) {
        engine::Debug::LogWarning(std::string(kNoItemInfo) + " : " + std::to_string(code));
        return false;
    }
    return Remove_Item(info, n);
}

bool ItemManager::Remove_Item(int code) {
    EnsureLoaded();
    ItemInfoPtr info = Find(code);
    if (!info) {
        engine::Debug::LogWarning(std::string(kNoItemInfo) + " : " + std::to_string(code));
        return false;
    }
    // Subtracts the held count from itself, so the result is 0 even if the count was negative: -5
    // less -5 is 0.
    return Remove_Item(info, info->m_iItemCount);
}

// The subtraction has no floor at 0: 3 held less 5 leaves -2, so a caller that must not overdraw
// compares the count first. The amount is widened to 64 bits before it is negated, because the
// smallest 32-bit value has no positive counterpart in 32 bits.
bool ItemManager::Remove_Item(const ItemInfoPtr& info, int n) {
    if (!info) {
        engine::Debug::LogWarning(kNoItemInfo);
        return false;
    }
    if (info->m_strVariableName == "HeartTea") {
        // Heart drops are the hearts themselves.
        SetHeart(engine::SaturatingAdd32(Heart(), -static_cast<int64_t>(n)));
        info->m_iItemCount = Heart();
    } else {
        info->m_iItemCount = engine::SaturatingAdd32(info->m_iItemCount, -static_cast<int64_t>(n));
    }
    if (info->m_strVariableName == "Heart") MirrorHeartTea(info->m_iItemCount);
    // Counts one use per call, whatever the amount: removing 5 hints at once is one use. Names
    // without a counter pass through unchanged.
    CountUse(info->m_strVariableName);
    Save(*info);
    return true;
}

bool ItemManager::Change_Enduarance(int code, int delta) {
    EnsureLoaded();
    ItemInfoPtr info = Find(code);
    if (!info) {
        engine::Debug::LogWarning(std::string(kNoItemInfo) + " : " + std::to_string(code));
        return false;
    }
    // The delta may be negative for wear. Endurance stops at 0: 10 with a delta of -25 gives 0,
    // not -15.
    info->m_iEnduarance = std::max(0, static_cast<int>(engine::SaturatingAdd32(info->m_iEnduarance, delta)));
    Save(*info);
    return true;
}

bool ItemManager::Change_Enduarance_Max(int code, int value) {
    EnsureLoaded();
    ItemInfoPtr info = Find(code);
    if (!info) {
        engine::Debug::LogWarning(std::string(kNoItemInfo) + " : " + std::to_string(code));
        return false;
    }
    // Replaces the current endurance instead of adding to it, and turns a negative value into 0.
    info->m_iEnduarance = std::max(0, value);
    Save(*info);
    return true;
}

// ---- currencies ------------------------------------------------------------------

ItemManager::ItemInfoPtr ItemManager::DollarRecord() {
    // Normally set by the load. A null pointer triggers another attempt, and the result is still
    // null when the table has no "Dollar" row, so callers check it.
    if (!m_iDollarInfo) {
        EnsureLoaded();
        TakeCurrencies();
    }
    return m_iDollarInfo;
}

ItemManager::ItemInfoPtr ItemManager::HeartRecord() {
    if (!m_iHeartInfo) {
        EnsureLoaded();
        TakeCurrencies();
    }
    return m_iHeartInfo;
}

int ItemManager::Dollar() {
    ItemInfoPtr dollar = DollarRecord();
    return dollar ? dollar->m_iItemCount : 0;
}

void ItemManager::SetDollar(int value) {
    ItemInfoPtr dollar = DollarRecord();
    if (!dollar) {
        engine::Debug::LogError("ItemManager: the item table has no \"Dollar\" row; the dollars are not changed");
        return;
    }
    // The new balance is stored and saved before anyone is told, so a listener that reads Dollar()
    // during the refresh gets the new value. The value is an absolute balance, not a change.
    dollar->m_iItemCount = value;
    Save(*dollar);
    RefreshMoney();
    Report_MoneyAchivement(value);
}

int ItemManager::Heart() {
    ItemInfoPtr heart = HeartRecord();
    return heart ? heart->m_iItemCount : 0;
}

void ItemManager::SetHeart(int value) {
    ItemInfoPtr heart = HeartRecord();
    if (!heart) {
        engine::Debug::LogError("ItemManager: the item table has no \"Heart\" row; the hearts are not changed");
        return;
    }
    // Compared before the count is overwritten, so that a drop can be told from a gain: going from
    // 50 to 40 stamps the time, going from 40 to 50 does not.
    if (value < heart->m_iItemCount)
        SaveManager::instance()->Save_GeneralInfo("UseHeartDate : ", TimeManager::instance()->Get_LocalTime_By_String());
    heart->m_iItemCount = value;
    // Mirrored before RefreshMoney, so a display that reads either heart record shows the same
    // number.
    MirrorHeartTea(value);
    Save(*heart);
    RefreshMoney();
}

void ItemManager::MirrorHeartTea(int hearts) {
    // Changes the record in memory and does not save it; Awake derives the number again from the
    // hearts. Find is enough here, and a table without "HeartTea" is simply skipped.
    if (ItemInfoPtr tea = Find(std::string("HeartTea"))) tea->m_iItemCount = hearts;
}

// Adds to a lifetime total kept in the general save data, apart from the dollars held. Amounts of
// 0 or less are ignored, so spending does not lower it.
void ItemManager::Dollar_Achivement(int amount) {
    if (amount <= 0) return;
    SaveManager* save = SaveManager::instance();
    const std::string saved = save->Get_GeneralInfo("EarningAmount");
    int previous = 0;
    if (!saved.empty() && !engine::TryParseInt(saved, previous))
        engine::Debug::LogWarning("ItemManager: general \"EarningAmount\" \"" + saved +
                                  "\" is not a whole number; the earnings count again from 0");
    // A long-running café must not wrap its earnings round to a negative total.
    const int total = engine::SaturatingAdd32(previous, amount);
    save->Save_GeneralInfo("EarningAmount", engine::ToText(total));

    // Brings the total down to the hundreds that kEarnings is written in: a total of 2550 gives
    // about 25, which reaches the entry for 10 but not the one for 100.
    const int whole = engine::FloatToInt(static_cast<float>(total) * 0.01f);
    ItemEvents& server = Provided<ItemEvents>::Get();
    for (const Threshold& t : kEarnings)
        if (whole >= t.value) server.Achieved(t.id);
}

void ItemManager::Report_MoneyAchivement(int dollars) const {
    ItemEvents& server = Provided<ItemEvents>::Get();
    // Runs for each SetDollar call with the whole balance: 150000 reports GOLD1 and GOLD2 every
    // time. Changes made through Add_Item or Remove_Item do not come through here.
    for (const Threshold& t : kGold)
        if (dollars >= t.value) server.Achieved(t.id);
    if (dollars > kGold6Above) server.Achieved(ACHICVE::GOLD6);
}

void ItemManager::CountUse(const std::string& variableName) const {
    for (const UseCounter& counter : UseCounters()) {
        // The names in the table are distinct, so at most one counter matches and the loop ends
        // after handling it.
        if (counter.name != variableName) continue;
        SaveManager* save = SaveManager::instance();
        const std::string key = "use_" + variableName;
        const std::string saved = save->Get_GeneralInfo(key);
        int uses = 0;
        if (!saved.empty() && !engine::TryParseInt(saved, uses))
            engine::Debug::LogWarning("ItemManager: general \"" + key + "\" \"" + saved +
                                      "\" is not a whole number; the uses count again from 0");
        // The new number is saved before it is compared. When the tenth hint is used, the
        // thresholds for 1 and 10 are both reported.
        uses = engine::SaturatingAdd32(uses, 1);
        save->Save_GeneralInfo(key, engine::ToText(uses));
        ItemEvents& server = Provided<ItemEvents>::Get();
        for (const Threshold& t : counter.thresholds)
            if (uses >= t.value) server.Achieved(t.id);
        return;
    }
}

void ItemManager::Save(const ItemInfo& info) const { SaveManager::instance()->Save_ItemInfo(info); }

void ItemManager::RefreshMoney() const { Provided<ItemEvents>::Get().MoneyChanged(); }

// ---- queries ---------------------------------------------------------------------

std::vector<int> ItemManager::Get_ItemCodes_By_Category(const std::string& category) {
    EnsureLoaded();
    std::vector<int> codes;
    for (const ItemInfoPtr& info : m_itemList)
        if (info->m_strCategory == category) codes.push_back(info->m_iItemCode);
    return codes;
}

// Filters the caller's list, keeping its order and any repeated codes. Codes the registry does not
// know are dropped without a warning.
std::vector<int> ItemManager::Get_ItemCodes_By_Category(const std::vector<int>& codes, const std::string& category) {
    EnsureLoaded();
    std::vector<int> out;
    for (int code : codes)
        if (ItemInfoPtr info = Find(code); info && info->m_strCategory == category) out.push_back(code);
    return out;
}

std::vector<int> ItemManager::Get_ItemCodes_By_CategoryContains(const std::string& text) {
    EnsureLoaded();
    std::vector<int> codes;
    for (const ItemInfoPtr& info : m_itemList)
        if (info->m_strCategory.find(text) != std::string::npos) codes.push_back(info->m_iItemCode);
    return codes;
}

std::vector<ItemManager::ItemInfoPtr> ItemManager::Get_ItemInfos_By_Category(const std::string& category) {
    EnsureLoaded();
    std::vector<ItemInfoPtr> out;
    for (const ItemInfoPtr& info : m_itemList)
        if (info->m_strCategory == category) out.push_back(info);
    return out;
}

std::vector<int> ItemManager::Get_ItemCodes_By_SubCategory(const std::string& subCategory, bool onlyBuy) {
    (void)onlyBuy;
    EnsureLoaded();
    std::vector<int> codes;
    for (const ItemInfoPtr& info : m_itemList)
        if (info->m_strSubCategory == subCategory) codes.push_back(info->m_iItemCode);
    return codes;
}

std::vector<int> ItemManager::Get_ItemCodes_By_SubCategory(const std::vector<int>& codes,
                                                            const std::string& subCategory) {
    EnsureLoaded();
    // The shop tabs group the finer kinds of ingredient under two tabs.
    auto matches = [&](const std::string& sub) {
        if (sub == subCategory) return true;
        if (subCategory == "tea") return sub == "flowertea";
        if (subCategory == "etc") return sub == "nontea" || sub == "dilution" || sub == "add";
        return false;
    };
    std::vector<int> out;
    for (int code : codes)
        if (ItemInfoPtr info = Find(code); info && matches(info->m_strSubCategory)) out.push_back(code);
    return out;
}

std::vector<int> ItemManager::Get_ItemCodes_By_SubInfo(const std::string& category, const std::string& subCategory,
                                                       const std::string& subInfo) {
    std::vector<int> out;
    // Narrows by category, then sub-category, then sub-info. The middle step uses the grouped
    // matching, so "tea" lets "flowertea" items through to the last test. The inner calls load the
    // registry, which is why Find can be used directly.
    for (int code : Get_ItemCodes_By_SubCategory(Get_ItemCodes_By_Category(category), subCategory))
        if (ItemInfoPtr info = Find(code); info && info->m_strSubInfo == subInfo) out.push_back(code);
    return out;
}

std::vector<std::string> ItemManager::Get_SubCategorys_InCategory(const std::vector<int>& codes) {
    EnsureLoaded();
    // The all-tab caption is the text table's, through TextTable.
    std::vector<std::string> tabs{TextTable::Resolve("system_0136")};
    // Kept apart from the tabs, because the first tab is a translated caption. A sub-category that
    // happened to read like the caption would otherwise be taken for a repeat and lost.
    std::vector<std::string> seen;
    for (int code : codes) {
        ItemInfoPtr info = Find(code);
        if (!info || info->m_strSubCategory.empty()) continue;
        if (std::find(seen.begin(), seen.end(), info->m_strSubCategory) != seen.end()) continue;
        seen.push_back(info->m_strSubCategory);
        tabs.push_back(info->m_strSubCategory);
    }
    return tabs;
}

std::vector<std::string> ItemManager::Get_SubCategorys_InCategory(const std::vector<int>& codes,
                                                                   const std::string& category) {
    EnsureLoaded();
    std::vector<std::string> tabs{TextTable::Resolve("system_0136")};
    std::vector<std::string> seen;
    for (int code : codes) {
        ItemInfoPtr info = Find(code);
        if (!info || info->m_strCategory != category) continue;
        const std::string& sub = info->m_strSubCategory;
        // These four get no tab of their own: the filter by sub-category shows their items under
        // "tea" or "etc".
        if (sub.empty() || sub == "flowertea" || sub == "nontea" || sub == "dilution" || sub == "add") continue;
        if (std::find(seen.begin(), seen.end(), sub) != seen.end()) continue;
        seen.push_back(sub);
        tabs.push_back(sub);
    }
    return tabs;
}

std::vector<std::string> ItemManager::Get_Categorys_InShop(const std::vector<int>& codes) {
    EnsureLoaded();
    std::vector<std::string> out;
    for (int code : codes)
        if (ItemInfoPtr info = Find(code)) PushDistinct(out, info->m_strCategory);
    return out;
}

std::vector<std::string> ItemManager::Get_SubInfo_InCategory(const std::string& category) {
    EnsureLoaded();
    std::vector<std::string> out;
    for (const ItemInfoPtr& info : m_itemList)
        if (info->m_strCategory == category) PushDistinct(out, info->m_strSubInfo);
    return out;
}

std::vector<int> ItemManager::Get_ItemCodes_By_ShopType(SHOP_TYPE type) {
    EnsureLoaded();
    const std::string name = ShopTypeName(type);
    std::vector<int> codes;
    for (const ItemInfoPtr& info : m_itemList)
        if (std::find(info->m_strShopType.begin(), info->m_strShopType.end(), name) != info->m_strShopType.end())
            codes.push_back(info->m_iItemCode);
    return codes;
}

// ---- development helpers ---------------------------------------------------------

void ItemManager::Set_TestStarpowder() {
    // Sets the count in memory without saving; it reaches the save data when something later saves
    // this record.
    if (ItemInfoPtr star = Get_ItemInfo(std::string("Starpowder"))) star->m_iItemCount = 3230;
}

void ItemManager::Save_TestDoll_Rabbit() { Save_TestDoll("11", 1, "spethread_27", "Doll_1"); }

void ItemManager::Save_TestDoll_Bear() { Save_TestDoll("12", 6, "spethread_18", "Doll_6"); }

// Builds a doll from five paper parts of one pattern and a single thread, and saves it in the
// given slot. Pattern 1 looks for "paper_head_1", "paper_body_1" and so on, and the codes are
// stored in the order head, body, ear, leg, tail.
void ItemManager::Save_TestDoll(const std::string& slotKey, int pattern, const std::string& thread,
                                const std::string& dollItem) {
    ItemInfoPtr doll = Get_ItemInfo(dollItem);
    ItemInfoPtr threadInfo = Get_ItemInfo(thread);
    std::vector<int> parts;
    for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
        ItemInfoPtr paper = Get_ItemInfo("paper_" + std::string(part) + "_" + std::to_string(pattern));
        // Stopping at the first missing part leaves fewer than five codes, which the check below
        // turns into a refusal, so no partial doll is saved.
        if (!paper) break;
        parts.push_back(paper->m_iItemCode);
    }
    if (!doll || !threadInfo || parts.size() != 5) {
        engine::Debug::LogWarning("ItemManager: the test doll " + dollItem + " lacks items in the table; not saved");
        return;
    }
    SaveManager* save = SaveManager::instance();
    std::optional<SaveManager::SaveDollInfo> existing = save->Get_SaveDollInfo(slotKey);
    // The slot stores the doll under its Korean name, so that is what is compared. Running the
    // helper again leaves the same doll untouched, while a different doll in the slot is replaced.
    if (existing && existing->m_strDollName == doll->m_strKorName) return;
    // The one thread code is repeated five times to give each part its own entry.
    save->Save_DollInfo(slotKey, doll->m_strKorName, parts, std::vector<int>(5, threadInfo->m_iItemCode), 100, false);
}
