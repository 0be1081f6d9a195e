// The per-category save files: items, hall seats, interior, harvest slots,
// dolls and quests. Each record lies at the root of its file under its key.
#include <algorithm>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/items/save_values.h"

using engine::Json;
using namespace save_values;

// Pairs of item code and starting count, which Set_InitItemData searches from the front. A count
// of 0 is a real entry: code 102 still gets a record, bought and with nothing in stock, whereas a
// code that isn't listed gets no record.
const std::vector<std::pair<int, int>>& SaveManager::StartingItems() {
    static const std::vector<std::pair<int, int>> items = {
        {101, 20000}, {102, 0},    {1901, 1},  {1001, 30},  {1614, 1},  {20001, 1}, {20201, 1},
        {20501, 1},   {21003, 1}, {21004, 1}, {26001, 1}, {27501, 1}, {27001, 1},
    };
    return items;
}

// The first value of each piece becomes its key in the file, while reading numbers the pieces by
// position. The indices therefore have to stay 0, 1, 2 and so on in list order. Each item code
// here also stands in StartingItems with a count of 1.
const std::vector<SaveManager::SaveInteriorInfo>& SaveManager::DefaultInterior() {
    static const std::vector<SaveInteriorInfo> pieces = {
        {0, 20201, "Hall_First", 2.32f, -1.6f, true},  {1, 20501, "Hall_First", -1.52f, 4.48f, true},
        {2, 21003, "Hall_First", -2.48f, 5.28f, true}, {3, 21004, "Hall_First", 0.08f, 5.76f, true},
        {4, 26001, "Hall_First", 1.84f, 8.0f, true},
    };
    return pieces;
}

// The ten zeros make CustomerJson write a DollCodes array. A record with an empty vector would
// leave that member out and read back with no codes.
SaveManager::SaveCustomerInfo SaveManager::BlankSeat() {
    SaveCustomerInfo seat;
    seat.m_iDollCodes.assign(10, 0);
    return seat;
}

// ---- items -----------------------------------------------------------------------

Json SaveManager::ItemJson(const SaveItemInfo& info) {
    // The item code is not part of the entry, because callers use it as the key. The member names
    // must match ReadItem letter for letter, "Enduarance" included: a name changed on one side
    // reads as 0 or false without any error.
    Json entry = Json::object();
    entry["Count"] = info.m_iItemCount;
    entry["Buying"] = info.m_isBuying;
    entry["Enduarance"] = info.m_iEnduarance;
    return entry;
}

// Only an entry that isn't an object counts as no item. Missing or mistyped members fall back one
// by one, so {"Count": 12} reads as count 12, not bought, Enduarance 0.
std::optional<SaveManager::SaveItemInfo> SaveManager::ReadItem(int code, const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    return SaveItemInfo{code, ToInt(Member(entry, "Count")), ToBool(Member(entry, "Buying")),
                        ToInt(Member(entry, "Enduarance"))};
}

// Items were always read from the file itself; the held tree stands for it
// only while the file is the one the game last read or wrote.
const Json& SaveManager::CurrentItems() {
    // The first Tree call is made for its effect and its result is dropped. m_refused is tested
    // only after that call, and the reference handed out comes from the call after Refresh, so it
    // is never one obtained before the refresh.
    const std::string& items = File(SAVE_FILES::ItemInfo);
    Tree(items);
    if (!m_refused) Refresh(items);
    return Tree(items);
}

// An absent code reaches ReadItem as a null value and comes back as nullopt, which lets callers
// tell an item never recorded from one recorded with count 0.
std::optional<SaveManager::SaveItemInfo> SaveManager::Get_SaveItemInfo(int code) {
    return ReadItem(code, Member(CurrentItems(), engine::ToText(code)));
}

std::unordered_map<int, SaveManager::SaveItemInfo> SaveManager::Get_SaveItemInfos() {
    std::unordered_map<int, SaveItemInfo> items;
    for (const auto& [key, entry] : CurrentItems().items()) {
        int code = 0;
        // A key that isn't an integer is skipped and doesn't spoil the rest. If two keys parse to
        // the same code, emplace keeps the one met first.
        if (!engine::TryParseInt(key, code)) continue;
        if (std::optional<SaveItemInfo> item = ReadItem(code, entry)) items.emplace(code, *item);
    }
    return items;
}

// All three fields are sent from info, so the caller must fill in each of them: a field left at
// its default is written as that default.
bool SaveManager::Save_ItemInfo(const SaveItemInfo& info) {
    return Commit(File(SAVE_FILES::ItemInfo), {Change{"", engine::ToText(info.m_iItemCode), ItemJson(info)}});
}

// For code 101 this saves and returns count 20000, bought, Enduarance -1. It doesn't look for an
// existing record first, so calling it for an item already owned puts the count back to the
// starting one. A code outside StartingItems writes nothing.
std::optional<SaveManager::SaveItemInfo> SaveManager::Set_InitItemData(int code) {
    for (const auto& [startCode, count] : StartingItems()) {
        if (startCode != code) continue;
        SaveItemInfo info{code, count, true, -1};
        Save_ItemInfo(info);
        return info;
    }
    return std::nullopt;
}

// ---- hall seats ------------------------------------------------------------------

Json SaveManager::CustomerJson(const SaveCustomerInfo& info) {
    Json entry = Json::object();
    entry["Customer"] = info.m_iCustomer;
    entry["State"] = info.m_strState;
    // Goes through FromFloat so that the file holds the short decimal text of the float; a value
    // that isn't finite is written as 0.
    entry["DeltaTime"] = FromFloat(info.m_fTimeDelta);
    entry["OrderCode"] = info.m_iOrderCode;
    entry["CupCode"] = info.m_iCupCode;
    entry["TeaCode"] = info.m_iTeaCode;
    entry["MenuPrice"] = info.m_iMenuPrice;
    entry["DollSlotCode"] = info.m_strDollSlotCode;
    entry["DollName"] = info.m_strDollName;
    // No codes stays no codes when read back.
    if (!info.m_iDollCodes.empty()) {
        Json codes = Json::array();
        for (int c : info.m_iDollCodes) codes.push_back(c);
        entry["DollCodes"] = std::move(codes);
    }
    return entry;
}

bool SaveManager::Save_CustomerInfo(int seat, const SaveCustomerInfo& info) {
    return Commit(File(SAVE_FILES::CustomerInfo), {Change{"", engine::ToText(seat), CustomerJson(info)}});
}

// Reading can write: a seat with no entry, or an empty one, is saved as a blank seat before it is
// returned.
SaveManager::SaveCustomerInfo SaveManager::Get_SaveCustomerInfo(int seat) {
    // This is a reference into the held tree. The save in the blank branch may change that tree,
    // so entry must not be used after it.
    const Json& entry = Member(Tree(File(SAVE_FILES::CustomerInfo)), engine::ToText(seat));
    if (!entry.is_object() || entry.empty()) {
        SaveCustomerInfo blank = BlankSeat();
        Save_CustomerInfo(seat, blank);
        return blank;
    }
    SaveCustomerInfo info;
    info.m_iCustomer = ToInt(Member(entry, "Customer"));
    info.m_strState = ToText(Member(entry, "State"));
    info.m_fTimeDelta = ToFloat(Member(entry, "DeltaTime"));
    info.m_iOrderCode = ToInt(Member(entry, "OrderCode"));
    info.m_iCupCode = ToInt(Member(entry, "CupCode"));
    info.m_iTeaCode = ToInt(Member(entry, "TeaCode"));
    info.m_iMenuPrice = ToInt(Member(entry, "MenuPrice"));
    info.m_strDollSlotCode = ToText(Member(entry, "DollSlotCode"));
    info.m_strDollName = ToText(Member(entry, "DollName"));
    // The contains test has to come first, since indexing a const object with an absent key is not
    // allowed. When the member is there, the result has exactly ten codes: [5, 6] gives 5, 6 and
    // eight zeros, and an eleventh code is dropped.
    if (entry.contains("DollCodes") && !entry["DollCodes"].is_null()) info.m_iDollCodes = FixedInts(entry["DollCodes"], 10);
    return info;
}

// ---- interior --------------------------------------------------------------------

std::vector<SaveManager::SaveInteriorInfo> SaveManager::Get_All_SaveInteriorInfo() {
    // Unsaved, the room still shows its default pieces; the next read tries again.
    if (Tree(File(SAVE_FILES::InteriorInfo)).empty() && !Save_InteriorInfo_All(DefaultInterior()))
        return DefaultInterior();
    std::vector<SaveInteriorInfo> records;
    // Entries stored under the keys "3" and "7" alone would come back as indices 0 and 1. An entry
    // that isn't an object still takes up a place, with code 0 and not in use, so the pieces after
    // it keep their numbers.
    int index = 0;
    // By position: the index is the entry's place in the file, not its key.
    for (const auto& [key, entry] : Tree(File(SAVE_FILES::InteriorInfo)).items()) {
        SaveInteriorInfo r;
        r.m_iInteriorIndex = index++;
        r.m_iItemCode = ToInt(Member(entry, "ItemCode"));
        r.m_strParent = ToText(Member(entry, "Parent"));
        r.m_fPosX = ToFloat(Member(entry, "xPos"));
        r.m_fPosY = ToFloat(Member(entry, "yPos"));
        r.m_isUse = ToBool(Member(entry, "Use"));
        records.push_back(std::move(r));
    }
    return records;
}

namespace {
// The index is left out because it serves as the key of the entry.
Json InteriorJson(const SaveManager::SaveInteriorInfo& info) {
    Json entry = Json::object();
    entry["ItemCode"] = info.m_iItemCode;
    entry["Parent"] = info.m_strParent;
    entry["xPos"] = FromFloat(info.m_fPosX);
    entry["yPos"] = FromFloat(info.m_fPosY);
    entry["Use"] = info.m_isUse;
    return entry;
}
}  // namespace

// Use the next free index or an existing one. With keys 0 to 4 in the file, a piece saved under 9
// is the sixth entry and reads back as index 5.
bool SaveManager::Save_InteriorInfo(const SaveInteriorInfo& info) {
    return Commit(File(SAVE_FILES::InteriorInfo),
                  {Change{"", engine::ToText(info.m_iInteriorIndex), InteriorJson(info)}});
}

// The saved list supplies only the length; the loop overwrites every field. With five saved and
// three placed, records 0 to 2 hold the placed pieces and 3 and 4 are freed with code -1. With
// seven placed, the list grows to seven. An empty file counts as the five default pieces, because
// reading it yields those.
std::vector<SaveManager::SaveInteriorInfo> SaveManager::Get_SaveInteriorInfoList(const std::vector<PlacedInterior>& placed) {
    std::vector<SaveInteriorInfo> records = Get_All_SaveInteriorInfo();
    if (records.size() < placed.size()) records.resize(placed.size());
    // The file never shrinks: indices beyond the placed pieces become freed entries.
    for (size_t i = 0; i < records.size(); ++i) {
        SaveInteriorInfo& r = records[i];
        r.m_iInteriorIndex = static_cast<int>(i);
        if (i < placed.size()) {
            r.m_iItemCode = placed[i].m_iItemCode;
            r.m_strParent = placed[i].m_strParent;
            r.m_fPosX = placed[i].m_position.x;
            r.m_fPosY = placed[i].m_position.y;
            r.m_isUse = true;
        } else {
            r.m_iItemCode = -1;
            r.m_strParent.clear();
            r.m_fPosX = 0.0f;
            r.m_fPosY = 0.0f;
            r.m_isUse = false;
        }
    }
    return records;
}

// Builds the full list first, freed entries included, so that pieces taken away since the last
// save are also overwritten in the file.
bool SaveManager::Save_InteriorInfo_All(const std::vector<PlacedInterior>& placed) {
    return Save_InteriorInfo_All(Get_SaveInteriorInfoList(placed));
}

// One rewrite for the whole room: a kill or a failed write never leaves part
// of it saved.
bool SaveManager::Save_InteriorInfo_All(const std::vector<SaveInteriorInfo>& records) {
    // All entries travel in a single Commit. Calling Save_InteriorInfo for each record instead
    // would give up the all-or-nothing write.
    std::vector<Change> changes;
    changes.reserve(records.size());
    for (const SaveInteriorInfo& r : records) changes.push_back({"", engine::ToText(r.m_iInteriorIndex), InteriorJson(r)});
    return Commit(File(SAVE_FILES::InteriorInfo), std::move(changes));
}

// ---- harvest slots ---------------------------------------------------------------

bool SaveManager::Save_HarvestInfo(const std::string& slotKey, int pot, int dirt, int item, const std::string& level,
                                   const std::string& condition, const std::string& lastTime) {
    // The slot is a bare array, so position is the only label: pot 0, dirt 1, item 2, level 3,
    // condition 4, lastTime 5. Get_SaveHarvestInfo reads the same places, so a new value can only
    // go at the end without shifting those in existing files.
    Json slot = Json::array({pot, dirt, item, level, condition, lastTime});
    return Commit(File(SAVE_FILES::HarvestInfo), {Change{"", slotKey, std::move(slot)}});
}

// Sends 0 for pot and dirt and doesn't look up what the slot held, so it is no partial update. Use
// the longer overload when those two must be kept.
bool SaveManager::Save_HarvestInfo(const std::string& slotKey, int item, const std::string& level,
                                   const std::string& condition, const std::string& lastTime) {
    return Save_HarvestInfo(slotKey, 0, 0, item, level, condition, lastTime);
}

// Only a value that isn't an array means no slot. A short array is accepted and its missing places
// read as 0 or empty text.
std::optional<SaveManager::SaveHarvestInfo> SaveManager::Get_SaveHarvestInfo(const std::string& slotKey) {
    const Json& slot = Member(Tree(File(SAVE_FILES::HarvestInfo)), slotKey);
    if (!slot.is_array()) return std::nullopt;
    return SaveHarvestInfo{slotKey,
                           ToInt(Element(slot, 0)),
                           ToInt(Element(slot, 1)),
                           ToInt(Element(slot, 2)),
                           ToText(Element(slot, 3)),
                           ToText(Element(slot, 4)),
                           ToText(Element(slot, 5))};
}

// ---- dolls -----------------------------------------------------------------------

bool SaveManager::Save_DollInfo(const std::string& slotKey, const SaveDollInfo& doll) {
    // The slotKey argument decides where the doll goes; the m_strSlotKey inside the record is not
    // consulted.
    return Save_DollInfo(slotKey, doll.m_strDollName, doll.m_iPartsCodes, doll.m_iThreadCodes, doll.m_hp, doll.m_isLock,
                         doll.m_decoCodes);
}

bool SaveManager::Save_DollInfo(const std::string& slotKey, const std::string& name, const std::vector<int>& parts,
                                const std::vector<int>& threads, int hp, bool isLock, const DecoMap& decos) {
    if (parts.size() > 5 || threads.size() > 5) return false;
    if (hp == 0) Provided<ItemEvents>::Get().Achieved(Achievement::DOWN_DOLL);
    SaveDollInfo record;
    record.m_strSlotKey = slotKey;
    record.m_strDollName = name;
    std::copy(parts.begin(), parts.end(), record.m_iPartsCodes.begin());
    std::copy(threads.begin(), threads.end(), record.m_iThreadCodes.begin());
    record.m_hp = hp;
    record.m_isLock = isLock;
    record.m_decoCodes = decos;

    Json doll = Json::array();
    doll.push_back(name);
    for (int c : record.m_iPartsCodes) doll.push_back(c);
    for (int c : record.m_iThreadCodes) doll.push_back(c);
    for (const auto& [slot, code] : decos) doll.push_back(slot + "," + engine::ToText(code));
    doll.push_back(hp);
    doll.push_back(isLock);
    // The map follows the file: a doll that is nowhere saved is not in it.
    if (!Commit(File(SAVE_FILES::DollInfo), {Change{"", slotKey, std::move(doll)}})) return false;

    if (m_dollDict) (*m_dollDict)[slotKey] = std::move(record);
    return true;
}

std::optional<SaveManager::SaveDollInfo> SaveManager::ReadDoll(const Json& doll, const std::string& slotKey) const {
    if (!doll.is_array() || doll.empty()) return std::nullopt;
    SaveDollInfo r;
    r.m_strSlotKey = slotKey;
    r.m_strDollName = ToText(doll[0]);
    for (size_t i = 0; i < 5; ++i) {
        r.m_iPartsCodes[i] = ToInt(Element(doll, 1 + i));
        r.m_iThreadCodes[i] = ToInt(Element(doll, 6 + i));
    }
    const size_t n = doll.size();
    if (n > 13) {
        // Decorations lie between the fixed places and the last two elements, hence i + 2 < n:
        // with 15 elements the loop visits 11 and 12 and leaves hp and the lock alone.
        for (size_t i = 11; i + 2 < n; ++i) {
            if (!doll[i].is_string()) continue;
            std::vector<std::string> pieces = engine::Split(doll[i].get_ref<const std::string&>(), ',');
            int code = 0;
            // The first decoration of a slot counts; malformed ones are skipped.
            if (pieces.size() < 2 || r.m_decoCodes.contains(pieces[0]) ||
                !engine::TryParseInt(pieces[1], code))
                continue;
            r.m_decoCodes[pieces[0]] = code;
        }
    }
    // A short array (older or damaged) keeps fixed places and reads the rest as 0 / false.
    r.m_hp = ToInt(Element(doll, n >= 13 ? n - 2 : 11));
    r.m_isLock = ToBool(Element(doll, n >= 13 ? n - 1 : 12));
    return r;
}

std::optional<SaveManager::SaveDollInfo> SaveManager::Get_SaveDollInfo(const std::string& slotKey) {
    return ReadDoll(Member(Tree(File(SAVE_FILES::DollInfo)), slotKey), slotKey);
}

// Built from the file on first use and then kept, with Save_DollInfo updating it after each
// successful write. A doll written by another route would not show up here.
const SaveManager::DollDict& SaveManager::Get_AllDollInfo() {
    if (!m_dollDict) m_dollDict = Get_AllDollInfo_fromJson();
    return *m_dollDict;
}

SaveManager::DollDict SaveManager::Get_AllDollInfo_fromJson() {
    DollDict dolls;
    // An entry that ReadDoll refuses still gets its key, with an empty value, so users of the map
    // must check the value and not just the key.
    for (const auto& [key, doll] : Tree(File(SAVE_FILES::DollInfo)).items()) dolls[key] = ReadDoll(doll, key);
    return dolls;
}

// ---- quests ----------------------------------------------------------------------

namespace {
std::string JoinCounts(const std::vector<int>& counts) {
    std::string out;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i) out += ",";
        out += engine::ToText(counts[i]);
    }
    return out;
}

// Reverses JoinCounts: "3,0,5" gives 3, 0, 5. Empty text is answered before the split so that no
// counts come back as no counts. A piece that isn't a number becomes 0 and isn't dropped, which
// keeps later counts at their positions.
std::vector<int> SplitCounts(const Json& text) {
    std::vector<int> out;
    if (!text.is_string() || text.get_ref<const std::string&>().empty()) return out;
    for (const std::string& piece : engine::Split(text.get_ref<const std::string&>(), ','))
        out.push_back(engine::ParseIntOr(piece, 0));
    return out;
}
}  // namespace

// The code is stored twice, as the key and as QuestCode. Lookup by code uses the key, but
// ReadQuest fills m_strCode from the member.
bool SaveManager::Save_Quest(const std::string& code, const std::string& time, int number, int complete,
                             const std::vector<int>& require, const std::vector<int>& current) {
    Json entry = Json::object();
    entry["QuestCode"] = code;
    entry["DestTime"] = time;
    entry["CompleteCount"] = complete;
    entry["Number"] = number;
    entry["RequireCounts"] = JoinCounts(require);
    entry["CurrentCounts"] = JoinCounts(current);
    return Commit(File(SAVE_FILES::QuestInfo), {Change{"", code, std::move(entry)}});
}

std::optional<SaveManager::QuestSaveInfo> SaveManager::ReadQuest(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    QuestSaveInfo q;
    q.m_strCode = ToText(Member(entry, "QuestCode"));
    q.m_strTime = ToText(Member(entry, "DestTime"));
    q.m_iNumber = ToInt(Member(entry, "Number"));
    q.m_iCompleteCount = ToInt(Member(entry, "CompleteCount"));
    q.m_iRequireCount = SplitCounts(Member(entry, "RequireCounts"));
    q.m_iCurrentCount = SplitCounts(Member(entry, "CurrentCounts"));
    return q;
}

std::optional<SaveManager::QuestSaveInfo> SaveManager::Get_QuestInfo(const std::string& code) {
    return ReadQuest(Member(Tree(File(SAVE_FILES::QuestInfo)), code));
}

std::optional<SaveManager::QuestSaveInfo> SaveManager::Get_QuestInfo(int number) {
    std::optional<QuestSaveInfo> found;
    for (const auto& [key, entry] : Tree(File(SAVE_FILES::QuestInfo)).items()) {
        // The type test is needed because ToInt turns a missing value into 0: without it, a search
        // for number 0 would match quests that have no Number. The scan doesn't stop at a hit, so
        // when several quests share a number the last one is returned.
        const Json& n = Member(entry, "Number");
        if (n.is_number() && ToInt(n) == number) found = ReadQuest(entry);
    }
    return found;
}
