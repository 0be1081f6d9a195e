// Packs: kits and bundles from the package table or the fixed table, doll
// pattern sets and cotton packs. Every grant is saved by the item registry
// and general info as it happens.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/shop/store_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"

// The mail call ends in one log line: nothing is saved or sent. The date is the yyyyMMdd number
// Pack_Item_fromData gets from Parse_Date, so -1 is possible here.
void StoreMail::Add_Mail_forKit(int date) {
    engine::Debug::Log("StoreMail: no post box; no kit mail for " + std::to_string(date));
}

namespace {

// 30 * 24 * 3600 seconds. A float holds this number exactly.
constexpr float kThirtyDays = 2592000.0f;
constexpr float kToastSeconds = 3.0f;
constexpr std::string_view kBuff = "_buff";

ItemManager& Items() { return *ItemManager::instance(); }
std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
void Toast(const std::string& text) { PopupManager::instance()->Initiate_ToastPopup(text, {}, kToastSeconds); }

std::string GameDayStamp() { return TimeManager::instance()->Get_GameDay_By_String(); }

// Used by the fixed packs. An unknown name is logged and skipped while the rest of the pack is
// still granted, whereas a package row is refused whole by CheckedPairs.
void Add(const std::string& name, uint32_t count) {
    if (const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(name)) Items().Add_Item(info, count);
    else engine::Debug::LogWarning("StoreManager: a pack names \"" + name + "\", which the item table lacks");
}
// Saturating, as the registry adds: a huge purse stops at the largest count.
void AddHearts(int n) { Items().SetHeart(engine::SaturatingAdd32(Items().Heart(), n)); }
void AddDollars(int n) { Items().SetDollar(engine::SaturatingAdd32(Items().Dollar(), n)); }

// The hall buff runs that many seconds from now; the hall starts its fever on reload.
void RunHallBuff(float seconds) {
    // The save comes first and does not depend on the hall: when no hall component is found the
    // buff is still saved, and otherwise the reload follows the new value.
    Area_Hall::Save_BuffGauge(0, seconds);
    if (auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First)))
        hall->ReLoad_Buff();
}

// The popup shows the Heart item; code 0 is passed when the item table has no "Heart".
void SubscriptionPopup() {
    const ItemManager::ItemInfoPtr heart = Items().Get_ItemInfo(std::string("Heart"));
    PopupManager::instance()->Initiate_GettingPopup(Text("system_0237"), "system_0238", heart ? heart->m_iItemCode : 0,
                                                    PopupManager::POPUP_TYPE::NORMAL);
}

// Both subscription kits write the one end stamp; the first daily mail
// follows at the next day roll-over.
void StartSubscription() {
    SubscriptionPopup();
    SaveManager* save = SaveManager::instance();
    save->Save_GeneralInfo("kit_subscription", TimeManager::instance()->Calculate_DestTime(kThirtyDays));
    save->Save_GeneralInfo("kit_subscription_Take", GameDayStamp());
}

// What the two fixed subscription kits share. Only the hearts (30 or 32) and the kit item added at
// the end differ.
void Subscription(int hearts, const std::string& kit) {
    Add("item_AdSkip1", 80);
    AddDollars(50000);
    AddHearts(hearts);
    StartSubscription();
    Add(kit, 1);
}

using Grant = std::function<void()>;
// The name is taken by value and moved into the closure, because the grant runs long after the
// caller's string is gone.
Grant AddLater(std::string name, uint32_t n) {
    return [name = std::move(name), n] { Add(name, n); };
}

// The kits and bundles every build grants, whether or not the package table lists them.
const std::map<std::string, Grant>& FixedPacks() {
    // Built once, on the first call, and kept until exit. Building grants nothing: each entry is a
    // closure that runs when Pack_Item calls it. Keys are item variable names compared exactly, so
    // the capital K of "Kit_PreReservation" matters.
    static const std::map<std::string, Grant> table = [] {
        std::map<std::string, Grant> t;
        t["kit_startertea"] = [] {
            AddHearts(25); AddDollars(50000); Add("item_hint", 3); Add("item_supplement1", 3);
            Add("item_timer1", 1); Add("kit_startertea", 1);
        };
        t["kit_starterplant"] = [] {
            Add("Freshtea_Leaf", 30); Add("Greentea_Leaf", 50); Add("item_supplement1", 6); Add("item_timer1", 5);
        };
        t["Kit_PreReservation"] = [] {
            AddHearts(10); AddDollars(30000); Add("item_hint", 10); Add("item_supplement1", 5); Add("deco_1", 1);
            Add("Pot_S_9", 1); Add("Pot_M_19", 1); Add("Pot_L_8", 1);
        };
        t["kit_servebuster1"] = [] { Add("kit_servebuster1", 1); Add("item_hint", 10); RunHallBuff(900.0f); };
        t["kit_servebuster2"] = [] {
            // This kit extends a running buff, so the time left has to be read before RunHallBuff
            // overwrites it. With 600 s left the buff becomes 2400 s; a negative rest counts as 0,
            // or it would shorten the new 1800 s.
            const float left = std::max(0.0f, Area_Hall::Get_BuffTime());
            Add("kit_servebuster2", 1); Add("item_hint", 20); RunHallBuff(left + 1800.0f);
        };
        t["kit_adless"] = [] {
            Add("kit_adless", 1);
            SaveManager::instance()->Save_GeneralInfo("kit_adless",
                                                      TimeManager::instance()->Calculate_DestTime(kThirtyDays));
        };
        t["kit_subscription"] = [] { Subscription(30, "kit_subscription"); };
        t["kit_subscription2"] = [] { Subscription(32, "kit_subscription2"); };
        // The two arrays run in step, and index i serves the names ending in i + 1: "item_heart1"
        // gives 27 hearts and "item_dollar5" gives 329900 dollars.
        const std::array<int, 5> hearts{27, 95, 145, 580, 870};
        const std::array<int, 5> dollars{9900, 39900, 79900, 129900, 329900};
        for (size_t i = 0; i < 5; ++i) {
            const int h = hearts[i], d = dollars[i];
            // The amounts are captured by value; a reference to h or d would dangle once this loop
            // turn ends.
            t["item_heart" + std::to_string(i + 1)] = [h] { AddHearts(h); };
            t["item_dollar" + std::to_string(i + 1)] = [d] { AddDollars(d); };
        }
        // Pack name, item granted, count: "item_supplement3" adds 18 of "item_supplement1". Keep
        // the array size equal to the number of rows, since a missing row would leave null names
        // for the loop below.
        const std::array<std::tuple<const char*, const char*, uint32_t>, 12> bundles{{
            {"item_hint10", "item_hint", 10},
            {"item_hint50", "item_hint", 50},
            {"item_supplement2", "item_supplement1", 6},
            {"item_supplement3", "item_supplement1", 18},
            {"item_supplement4", "item_supplement1", 42},
            {"item_timer2", "item_timer1", 6},
            {"item_timer3", "item_timer1", 12},
            {"item_AdSkip2", "item_AdSkip1", 10},
            {"item_AdSkip3", "item_AdSkip1", 30},
            {"item_AdSkip4", "item_AdSkip1", 100},
            {"item_SpecialShop_2", "item_SpecialShop_1", 1},
            {"item_SpecialShop_3", "item_SpecialShop_1", 10},
        }};
        for (const auto& [pack, item, n] : bundles) t[pack] = AddLater(item, n);
        return t;
    }();
    return table;
}

// One name and count cell of a package row. For "_buff" the count is a number of seconds.
struct Pair {
    std::string name;
    int count = 0;
};

// The row's seven pairs, or none when one of them is no item or "_buff" or
// its count no whole number.
std::optional<std::vector<Pair>> CheckedPairs(const PackageData& row) {
    // Pointers into the row, not copies, so the caller must hold the row until this returns.
    const std::array<std::pair<const TableText*, const TableText*>, 7> cells{{
        {&row.Itemcode1(), &row.Count1()},
        {&row.Itemcode2(), &row.Count2()},
        {&row.Itemcode3(), &row.Count3()},
        {&row.Itemcode4(), &row.Count4()},
        {&row.Itemcode5(), &row.Count5()},
        {&row.Itemcode6(), &row.Count6()},
        {&row.Itemcode7(), &row.Count7()},
    }};
    std::vector<Pair> pairs;
    for (const auto& [nameCell, countCell] : cells) {
        const std::string& name = TextOf(*nameCell);
        // An empty name skips the pair before its count is read, so a gap between pairs is allowed
        // and a stray count beside it cannot refuse the row.
        if (name.empty()) continue;
        int count = 0;
        // "_buff" is accepted by name, without an item lookup. A count of 0 passes the test below;
        // -1 refuses the row.
        const bool known = name == kBuff || Items().Get_ItemInfo(name) != nullptr;
        if (!known || !engine::TryParseInt(TextOf(*countCell), count) || count < 0) {
            engine::Debug::LogWarning("StoreManager: package \"" + TextOf(row.Code()) + "\" pair \"" + name + "\" / \"" +
                                      TextOf(*countCell) + "\" is no item with a whole count; nothing granted");
            return std::nullopt;
        }
        pairs.push_back({name, count});
    }
    // A row whose names are all empty gives an empty list, not nullopt. Pack_Item_fromData then
    // reports success, and the fixed table is not tried.
    return pairs;
}

// The 31 doll pattern sets: those whose ear or tail is the blank part 0.
std::optional<std::array<std::string, 5>> SetParts(const std::string& name) {
    static const std::string prefix = "paper_set_";
    // True only when the name starts with the prefix; a match further in does not count.
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string n = name.substr(prefix.size());
    // Compared as text, so "01" is no set, and neither are the absent numbers such as 13 and 19.
    static const std::vector<std::string> sets{"1",  "2",  "3",  "4",  "5",   "6",   "7",   "8",   "9",   "10", "11",
                                               "12", "14", "15", "16", "17",  "18",  "20",  "21",  "22",  "23", "26",
                                               "27", "800", "801", "802", "803", "900", "901", "902", "903"};
    if (std::find(sets.begin(), sets.end(), n) == sets.end()) return std::nullopt;
    // Set 14 gives paper_head_14, paper_body_14, paper_ear_0, paper_tail_14 and paper_leg_14; set
    // 17 takes paper_tail_0 instead. GrantSet looks up and adds a blank part like the others.
    const bool noEar = n == "14" || n == "18", noTail = n == "17";
    return std::array<std::string, 5>{"paper_head_" + n, "paper_body_" + n, "paper_ear_" + (noEar ? "0" : n),
                                      "paper_tail_" + (noTail ? "0" : n), "paper_leg_" + n};
}

struct Cotton {
    const char* item;
    uint32_t count;
};
std::optional<Cotton> CottonPack(const std::string& name) {
    if (name == "Cotton50") return Cotton{"Cotton", 50};
    if (name == "Cotton10") return Cotton{"Cotton", 10};
    if (name == "Cotton_Special10") return Cotton{"Cotton_Special", 10};
    return std::nullopt;
}

// No maximum means room.
bool HasRoom(const ItemManager::ItemInfoPtr& info) {
    return info && (info->m_iItemMaxCount <= 0 || info->m_iItemCount < info->m_iItemMaxCount);
}

std::string NameOf(const std::string& variableName) {
    const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(variableName);
    return info ? info->m_strKorName : variableName;
}

// Two passes keep the set whole: every part is looked up and tested first, and the adding starts
// only when all five exist and have room.
bool GrantSet(const std::array<std::string, 5>& parts, const std::string& setNumber) {
    std::vector<ItemManager::ItemInfoPtr> infos;
    bool room = true;
    for (const std::string& part : parts) {
        infos.push_back(Items().Get_ItemInfo(part));
        if (!infos.back()) {
            engine::Debug::LogWarning("StoreManager: set part \"" + part + "\" is not in the item table; nothing granted");
            return false;
        }
        // A full part does not end the loop, so a later part missing from the table is still found
        // and logged.
        room = room && HasRoom(infos.back());
    }
    if (!room) {
        for (const auto& info : infos)
            if (!HasRoom(info)) Toast(engine::FormatSafe(Text("system_0346"), info->m_strKorName));
        return false;
    }
    for (const auto& info : infos) Items().Add_Item(info, 1);
    Toast(engine::FormatSafe(Text("toast_0198"), NameOf("Doll_" + setNumber)));
    return true;
}

bool GrantCotton(const Cotton& pack, const ItemManager::ItemInfoPtr& packInfo) {
    const ItemManager::ItemInfoPtr cotton = Items().Get_ItemInfo(std::string(pack.item));
    // This also stops a cotton item the table lacks, so the add below never gets a null item.
    if (!HasRoom(cotton)) {
        Toast(Text("toast_0035"));
        return false;
    }
    Items().Add_Item(cotton, pack.count);
    Toast(engine::FormatSafe(Text("toast_0106"), packInfo->m_strKorName));
    return true;
}

}  // namespace

bool StoreManager::Pack_Item(int itemCode) {
    const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(itemCode);
    // The package row is tried first, even when the item table lacks the code. A missing row and a
    // refused one both give false, so either falls through to the fixed pack of the same name.
    bool granted = Pack_Item_fromData(itemCode);
    if (!granted && info) {
        const auto fixed = FixedPacks().find(info->m_strVariableName);
        if (fixed != FixedPacks().end()) {
            fixed->second();
            granted = true;
        }
    }
    if (!granted)
        engine::Debug::LogWarning("StoreManager: item " + std::to_string(itemCode) + " is no pack; nothing granted");
    PopupManager::instance()->Initiate_GettingPopup(Text("system_0188"), "system_0233", itemCode,
                                                    PopupManager::POPUP_TYPE::NORMAL);
    // Comes after the grant so that the list is redrawn with the new counts.
    Refresh();
    return granted;
}

bool StoreManager::Pack_Item_fromData(int itemCode) {
    const std::shared_ptr<const PackageData> row = Get_PackageData(itemCode);
    if (!row) return false;
    // All pairs are checked before the first is added; a bad seventh pair would otherwise leave
    // six already granted and saved.
    const std::optional<std::vector<Pair>> pairs = CheckedPairs(*row);
    if (!pairs) {
        engine::Debug::Log("뭔가 잘못된 아이템이 들어간 것 같아!");
        return false;
    }
    for (const Pair& pair : *pairs) Add_Item_fromData(pair.name, pair.count);
    const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(itemCode);
    // With no item info the name is empty and fails the "kit_" test, which keeps the null info
    // away from Add_Item below.
    const std::string name = info ? info->m_strVariableName : std::string();
    // Matches "kit_" anywhere in the name, in lower case only.
    if (name.find("kit_") != std::string::npos) {
        if (name == "kit_subscription") {
            SubscriptionPopup();
            Provided<StoreMail>::Get().Add_Mail_forKit(Parse_Date(GameDayStamp()));
            // The same two keys StartSubscription writes, so a subscription is stored alike
            // whether it came from the package table or the fixed one.
            SaveManager::instance()->Save_GeneralInfo("kit_subscription",
                                                      TimeManager::instance()->Calculate_DestTime(kThirtyDays));
            SaveManager::instance()->Save_GeneralInfo("kit_subscription_Take", GameDayStamp());
        }
        Items().Add_Item(info, 1);
        if (name == "kit_startertea2") SaveManager::instance()->Save_GeneralInfo("kit_startertea2_0701", "True");
    }
    engine::Debug::Log("구성품 다 잘 들어왔다!");
    return true;
}

bool StoreManager::Add_Item_fromData(const std::string& itemName, int itemCount) {
    if (itemName.empty()) return true;
    // Must come before the cast to unsigned below, where -1 would turn into 4294967295.
    if (itemCount < 0) return false;
    if (itemName == kBuff) {
        RunHallBuff(static_cast<float>(itemCount));
        return true;
    }
    const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(itemName);
    if (!info) return false;
    Items().Add_Item(info, static_cast<uint32_t>(itemCount));
    return true;
}

// Tests the name only; a full item still counts as a doll pack here and is refused later by
// Pack_DollItem.
bool StoreManager::Is_PackDollItem(int itemCode) {
    const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(itemCode);
    return info && (SetParts(info->m_strVariableName) || CottonPack(info->m_strVariableName));
}

bool StoreManager::Pack_DollItem(int itemCode) {
    const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(itemCode);
    if (!info) return false;
    // SetParts has already matched the prefix, so cutting it off is in range: "paper_set_14"
    // passes "14", which names "Doll_14" in the toast.
    if (const auto parts = SetParts(info->m_strVariableName))
        return GrantSet(*parts, info->m_strVariableName.substr(std::string("paper_set_").size()));
    if (const auto cotton = CottonPack(info->m_strVariableName)) return GrantCotton(*cotton, info);
    return false;
}

bool StoreManager::Pack_DollItems(int itemCode, int count) {
    if (!Pack_DollItem(itemCode)) return false;
    // Starts at 1 because the call above was the first grant: a count of 3 makes three calls, and
    // a count of 0 or less still makes one. Later calls can be refused once a part or the cotton
    // is full, each with its own toast.
    for (int i = 1; i < count; ++i) Pack_DollItem(itemCode);
    return true;
}
