/*
 * Keeps running counts of what each customer has received, as text entries in the general save
 * data. AddReceipt takes a handed-over item, translates its name into the one the customer's
 * requirement list uses, and drops it when the list has no such name. Add then reads the
 * customer's record, lets RaiseCount rewrite the one entry concerned, and saves the whole text
 * again, so nothing is held in memory between calls.
 */
#include "game/items/customer_records.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

namespace customer_records {

namespace {

constexpr const char* kGloom = "우울";
constexpr const char* kGloomItem = "우울이";

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string BeforeUnderscore(const std::string& name) { return name.substr(0, name.find('_')); }

int ReadCount(const std::string& count, const std::string& name) {
    int n = 0;
    if (!count.empty() && !engine::TryParseInt(count, n))
        engine::Debug::Log("customer records: the count '" + count + "' of '" + name +
                           "' is not a whole number; it counts again from 0");
    return n;
}

}  // namespace

// Raises the first entry with this name and leaves the others in place: "Milk,2/Ice,1" raised for
// "Ice" by 3 becomes "Milk,2/Ice,4". An entry without a count part starts from 0.
std::string RaiseCount(const std::string& list, const std::string& name, int count) {
    std::vector<std::string> entries = list.empty() ? std::vector<std::string>{} : engine::Split(list, '/');
    for (std::string& entry : entries) {
        const std::vector<std::string> parts = engine::Split(entry, ',');
        if (parts.empty() || parts[0] != name) continue;
        const int held = ReadCount(parts.size() > 1 ? parts[1] : "", name);
        entry = name + "," + std::to_string(engine::SaturatingAdd32(held, count));
        return engine::Join(entries, "/");
    }
    entries.push_back(name + "," + std::to_string(count));
    return engine::Join(entries, "/");
}

void Add(const std::string& customer, const std::string& name, const std::string& suffix, int count) {
    const std::string key = customer + suffix;
    if (count <= 0) {
        engine::Debug::Log("customer records: " + std::to_string(count) + " of '" + name + "' for " + key +
                           " is nothing to record");
        return;
    }
    SaveManager* save = SaveManager::instance();
    save->Save_GeneralInfo(key, RaiseCount(save->Get_GeneralInfo(key), name, count));
}

void AddReceipt(const std::string& customer, const std::string& itemName, const std::string& key, int count) {
    const std::string who = engine::ToLowerAscii(customer);
    DataBaseManager* db = DataBaseManager::instance();
    const std::vector<std::string> list =
        key.empty() ? db->Get_CustomerRequireItemList(who) : db->Get_CustomerRequireItemList_Chat(who);
    if (list.empty()) return;
    // The registry look-up below uses the longer name; the shorter one is put back afterwards when
    // the list asks for it.
    std::string item = itemName == kGloom ? kGloomItem : itemName;
    const std::string base = BeforeUnderscore(item);
    int matches = 0;
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(item);
    if (info && info->m_strCategory == "Tea") {
        // Either grade of a drink counts for the grades the chapters ask for.
        for (const std::string& entry : list)
            if (BeforeUnderscore(entry) == base) {
                // With one match the receipt takes the listed grade: serving "Milk_2" when the
                // list has only "Milk_1" is recorded as "Milk_1".
                item = entry;
                ++matches;
            }
    }
    if (item == kGloomItem && Holds(list, kGloom)) item = kGloom;
    if (!Holds(list, item)) return;
    const std::string suffix = "_require" + key;
    // With "Milk_1" and "Milk_2" both listed, a count of 3 adds 3 to each of them.
    if (matches > 1) {
        Add(who, base + "_1", suffix, count);
        item = base + "_2";
    }
    Add(who, item, suffix, count);
}

}  // namespace customer_records
