// Which story, chat and diary chapters are open: restored from the saved bit
// masks (or derived from what the customers were handed), opened on arrival
// and by mail gifts, and Hana's counters with the diary flags they give.
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/story_manager.h"

// The open flags and counters as scene fields, so plays can read them.
namespace engine {
// Shared by the two FieldTraits below, which differ in the value type alone. The JSON has two
// levels, such as {"Rose": {"Chapter1": true}}.
template <class V>
struct NestedTableMapTraits {
    using Map = TableMap<std::string, TableMap<std::string, V>>;
    static void Read(Map& v, const Json& j, LoadContext& ctx) {
        // A wrong outer shape returns before the clear, so the map keeps what it held.
        if (!j.is_object()) {
            detail::WrongShape(ctx, j, "an object of customers or chapters");
            return;
        }
        v.clear();
        for (const auto& [outer, inner] : j.items()) {
            // The row is added before its shape is tested, so an outer key with a bad value stays
            // in the map with an empty row and reading goes on with the next key.
            auto& row = v.GetOrAdd(outer);
            if (!inner.is_object()) {
                detail::WrongShape(ctx, inner, "an object");
                continue;
            }
            for (const auto& [key, value] : inner.items()) FieldTraits<V>::Read(row.GetOrAdd(key), value, ctx);
        }
    }
    static Json Write(const Map& v) {
        Json out = Json::object();
        for (const auto& [outer, inner] : v) {
            Json row = Json::object();
            for (const auto& [key, value] : inner) row[key] = FieldTraits<V>::Write(value);
            out[outer] = std::move(row);
        }
        return out;
    }
    // The values are plain bools and ints, so assignment copies the whole state and the clone
    // context has nothing to remap.
    static void Copy(const Map& s, Map& d, const CloneContext&) { d = s; }
};
template <>
struct FieldTraits<StoryManager::OpenMap> : NestedTableMapTraits<bool> {};
template <>
struct FieldTraits<StoryManager::HanaInfo> : NestedTableMapTraits<int> {};
}  // namespace engine

void StoryManager::DeclareChapterFields(engine::TypeBuilder<StoryManager>& t) {
    t.Field("m_StoryOpen", &StoryManager::m_StoryOpen, false);
    t.Field("m_ChatOpen", &StoryManager::m_ChatOpen, false);
    t.Field("m_hanaStoryInfo", &StoryManager::m_hanaStoryInfo, false);
}

namespace {

using Records = StoryManager::Records;
using Flags = TableMap<std::string, bool>;

constexpr int kMaxChapters = 31;  // bits 0 .. 30 of a mask that must stay a positive 32-bit number
constexpr const char* kGloom = "우울";
constexpr const char* kEnding = "Ending";

SaveManager* Save() { return SaveManager::instance(); }
DataBaseManager* Db() { return DataBaseManager::instance(); }
std::string General(const std::string& key) { return Save()->Get_GeneralInfo(key); }

// Without an underscore find gives npos and substr returns the whole name: "Mint_1" becomes
// "Mint", and "Mint" stays as it is.
std::string BeforeUnderscore(const std::string& name) { return name.substr(0, name.find('_')); }

// A table or record count: empty is 1, anything but a whole number 0 (logged
// when `where` names it; records are told once, when they are read).
int ReadCount(const std::string& text, const std::string& where) {
    // Makes "Mint," mean the same as a bare "Mint": one of it.
    if (text.empty()) return 1;
    int count = 0;
    if (engine::TryParseInt(text, count)) return count;
    if (!where.empty())
        engine::Debug::LogWarning("StoryManager: " + where + ": the count \"" + text + "\" is no number; read as 0");
    return 0;
}

// A saved counter: empty is "not saved", anything but a whole number 0 (logged).
std::optional<int> ReadCounter(const std::string& key) {
    const std::string text = General(key);
    if (text.empty()) return std::nullopt;
    int value = 0;
    if (!engine::TryParseInt(text, value))
        engine::Debug::LogWarning("StoryManager: the counter " + key + " \"" + text + "\" is no number; read as 0");
    return value;
}

struct Entry {
    std::string name;
    int count = 1;
};

// "name,count"; `where` names it in a log line ("" tells nothing).
Entry ReadEntry(const std::string& text, const std::string& where) {
    // The cut is at the first comma: "Mint_1,3" gives the name "Mint_1" and the count 3, while
    // "Mint_1" alone gives the count 1.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return {text, 1};
    const std::string name = text.substr(0, comma);
    return {name, ReadCount(text.substr(comma + 1), where.empty() ? "" : where + " " + name)};
}

std::vector<Entry> ReadEntries(const std::vector<std::string>& texts, const std::string& where) {
    std::vector<Entry> entries;
    entries.reserve(texts.size());
    for (const std::string& text : texts) entries.push_back(ReadEntry(text, where));
    return entries;
}

// Saved records were told of when they were read (Read_Records).
std::vector<Entry> ReadRecords(const Records& texts) { return ReadEntries(texts, ""); }

// No record, a first record "," or an empty first record: nothing was handed.
bool NoRecords(const Records& records) { return records.empty() || records.front().empty() || records.front() == ","; }

// A kind absent or led by "," asks for nothing.
const std::vector<std::string>* Asked(const DataBaseManager::RequireInfo& info, const char* kind) {
    // Null means that there is nothing to meet. The result points to the list inside info, so info
    // has to outlive it; ItemCheck keeps it in a local.
    const std::vector<std::string>* entries = info.Find(kind);
    if (!entries || entries->empty() || entries->front() == ",") return nullptr;
    return entries;
}

bool IsTea(const std::string& name) {
    // A name unknown to the item table is not a tea, so RequireItemMet compares it by name
    // instead.
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    return info && info->m_strCategory == "Tea";
}

// Either grade of a tea counts: the records of the same drink are summed.
bool TeaMet(const Entry& need, const std::vector<Entry>& records) {
    // For "Mint_1,3" the records "Mint_0,1" and "Mint_1,2" both reduce to "Mint" and add up to 3,
    // which meets the need.
    const std::string drink = BeforeUnderscore(need.name);
    // Summed in 64 bits so that large saved counts cannot overflow an int.
    int64_t sum = 0;
    for (const Entry& record : records)
        if (BeforeUnderscore(record.name) == drink) sum += record.count;
    return sum >= need.count;
}

// "우울" and "우울이" are one name in the data.
bool SameName(const std::string& need, const std::string& record) {
    if (need == record) return true;
    // An empty record is ruled out first, since an empty text is contained in any text. The need
    // itself must hold the gloom word, so other names that contain one another, such as "Rose" and
    // "Rosemary", stay apart.
    return !record.empty() && engine::Contains(need, kGloom) &&
           (engine::Contains(need, record) || engine::Contains(record, need));
}

// One record must carry the whole count: two records of 1 do not meet a need of 2, unlike the sum
// in TeaMet. The gloom rule loosens the name, not the count.
bool NameMet(const Entry& need, const std::vector<Entry>& records, bool gloomRule) {
    for (const Entry& record : records)
        if ((gloomRule ? SameName(need.name, record.name) : need.name == record.name) && record.count >= need.count)
            return true;
    return false;
}

// Every entry is met once, however many records would meet it.
bool RequireItemMet(const std::vector<std::string>& asked, const Records& texts, bool teaRule,
                    const std::string& where) {
    // Called when something is asked, so having no records is a failure here and not a pass.
    if (NoRecords(texts)) return false;
    const std::vector<Entry> records = ReadRecords(texts);
    for (const Entry& need : ReadEntries(asked, where + " requirement")) {
        // teaRule switches two things. With it, teas are summed over their grades and other names
        // follow the gloom rule; without it, names must be equal. Stories pass true and chats pass
        // false.
        const bool met = teaRule && IsTea(need.name) ? TeaMet(need, records) : NameMet(need, records, teaRule);
        if (!met) return false;
    }
    return true;
}

// Presents are compared by exact name for stories and chats alike, with no summing and no gloom
// rule.
bool RequirePresentMet(const std::vector<std::string>& asked, const Records& texts, const std::string& where) {
    if (NoRecords(texts)) return false;
    const std::vector<Entry> records = ReadRecords(texts);
    for (const Entry& need : ReadEntries(asked, where + " present requirement"))
        if (!NameMet(need, records, false)) return false;
    return true;
}

// The two kinds of customer chapters differ only in these.
struct Kind {
    bool chat;
    // A pointer to the member map, so that one helper can serve both kinds through
    // (stories.*kind.open).
    StoryManager::OpenMap StoryManager::*open;
    const char* mask;     // "<customer>" + mask
    const char* require;  // "<customer>" + require
    const char* present;
};
constexpr Kind kStory{false, &StoryManager::m_StoryOpen, "_StoryChapter", "_require", "_present"};
constexpr Kind kChat{true, &StoryManager::m_ChatOpen, "_ChatChapter", "_requireChat", "_presentChat"};

// Chapter n's key; "" past the list.
std::string ChapterAt(const Flags& flags, int n) {
    // A negative n must be stopped here, because the countdown below looks for 0 and would run
    // through the whole list.
    if (n < 0) return {};
    for (const auto& [key, open] : flags)
        if (n-- == 0) return key;
    return {};
}

// Opens chapter n for each bit n set; bits past the list are ignored.
void OpenBits(Flags& flags, int64_t mask) {
    // A chapter's number is its place in the map, and that number is its bit. Reordering the
    // chapters, or putting one in the middle, would therefore change what existing saves open.
    int n = 0;
    for (const std::string& chapter : flags.Keys()) {
        // The shift binds before the &, so this tests bit n: a mask of 5 opens chapters 0 and 2. A
        // clear bit leaves the flag as it was.
        if (n < kMaxChapters && (mask >> n & 1)) *flags.Find(chapter) = true;
        ++n;
    }
}

// The inverse of OpenBits: open, closed, open gives 1 + 4 = 5. Chapters from number 31 on are left
// out, which keeps the result within the range that ReadMask accepts.
int64_t MaskOf(const Flags& flags) {
    int64_t mask = 0;
    int n = 0;
    for (const auto& [key, open] : flags) {
        if (open && n < kMaxChapters) mask |= int64_t{1} << n;
        ++n;
    }
    return mask;
}

// A saved mask: nothing when empty; a mask that is no number, negative or
// wider than 31 bits is cleared (logged) and reads as nothing too.
std::optional<int64_t> ReadMask(const std::string& key) {
    const std::string text = General(key);
    if (text.empty()) return std::nullopt;
    int64_t mask = 0;
    // Accepts 0 to 2147483647. A saved "0" is a valid mask with no chapter open and differs from
    // empty text, which means that no mask exists.
    if (engine::TryParseInt64(text, mask) && mask >= 0 && mask < (int64_t{1} << kMaxChapters)) return mask;
    engine::Debug::LogWarning("StoryManager: the saved chapters " + key + " \"" + text +
                              "\" do not read; they are derived again");
    Save()->Save_GeneralInfo(key, "");
    return std::nullopt;
}

bool IsCustomerOfTable(const std::string& customer) {
    const std::vector<std::string> customers = Db()->Get_Customers();
    return std::find(customers.begin(), customers.end(), customer) != customers.end();
}

// The diary chapter that a story chapter "ChapterN" (N 3 .. 10) feeds, with its counter.
struct DiaryFeed {
    const char* chapter;
    const char* diary;
    const char* counter;
};
// The diary numbers do not run in step with the chapters: Chapter3 feeds number 1 and Chapter4
// feeds number 3. Number 2 is missing here because it runs on "openChapter" and "diaryCount".
constexpr DiaryFeed kDiaryFeeds[] = {
    {"Chapter3", "HanaStory_1_title", "chapter3Count"},  {"Chapter4", "HanaStory_3_title", "chapter4Count"},
    {"Chapter5", "HanaStory_4_title", "chapter5Count"},  {"Chapter6", "HanaStory_5_title", "chapter6Count"},
    {"Chapter7", "HanaStory_6_title", "chapter7Count"},  {"Chapter8", "HanaStory_7_title", "chapter8Count"},
    {"Chapter9", "HanaStory_8_title", "chapter9Count"},  {"Chapter10", "HanaStory_9_title", "chapter10Count"},
};

// The counters kept in general info, and the diary chapters that share each one.
struct SavedCounter {
    // The name inside m_hanaStoryInfo, while key is the name in general info. The two differ for
    // "diaryCount", which is saved as "hana_diaryCount".
    const char* counter;
    const char* key;
    std::vector<const char*> chapters;
};
const std::vector<SavedCounter>& SavedCounters() {
    // Must stand before kTable, which copies this list into three of its rows.
    static const std::vector<const char*> kPresents = {"HanaStory_7_title", "HanaStory_8_title", "HanaStory_9_title",
                                                       "HanaStory_10_title"};
    static const std::vector<SavedCounter> kTable = {
        {"diaryCount", "hana_diaryCount", {"HanaStory_2_title"}},
        {"presentHana_BraveTea", "presentHana_BraveTea", kPresents},
        {"presentHana_SupportTea", "presentHana_SupportTea", kPresents},
        {"presentHana_SincerityTea", "presentHana_SincerityTea", kPresents},
        {"adventureHanaCount", "adventureHanaCount", {"HanaStory_8_title", "HanaStory_9_title", "HanaStory_10_title"}},
        {"harvestHeartCount", "harvestHeartCount", {"HanaStory_10_title"}},
    };
    return kTable;
}

// Null marks a counter that is not kept in general info, such as "chapter3Count" or "openChapter".
// Those are worked out again from the open chapters at each start.
const SavedCounter* SavedCounterOf(const std::string& counter) {
    for (const SavedCounter& saved : SavedCounters())
        if (counter == saved.counter) return &saved;
    return nullptr;
}

constexpr const char* kDiaryKey = "HanaStory_2_title";
constexpr int kNoteDolls = 15;  // "Note_0" .. "Note_14"

}  // namespace

// ---- start-up -----------------------------------------------------------------------

void StoryManager::Init_Data() {
    if (m_initialised) return;
    // Set before the work begins: the steps below call IsOpen and other methods that go through
    // Ready, which would otherwise start Init_Data again without end.
    m_initialised = true;
    m_StoryOpen.clear();
    m_ChatOpen.clear();
    m_hanaStoryInfo.clear();
    // The order matters. The maps of every customer must exist before a check looks into another
    // customer's chapters, and stories come before chats because a chat may require an open story.
    // Hana's counters are fed by the restored stories, and her saved mask goes last, adding its
    // open chapters to those the counters gave.
    for (const char* customer : kStoryCustomers) Set_Dict(customer);
    Set_Dict(kHana);
    for (const char* customer : kStoryCustomers) Set_StoryData(customer);
    for (const char* customer : kStoryCustomers) Set_ChatData(customer);
    Init_HanaData();
    Set_StoryData(kHana);
}

// Getters may come before the component's start: the state is built on demand.
void StoryManager::Ready() const {
    // The cast lets const getters build the state on first use; after that the call costs one
    // test.
    if (!m_initialised) const_cast<StoryManager*>(this)->Init_Data();
}

void StoryManager::Set_Dict(const std::string& customer) {
    // The order in which chapters are added here fixes their numbers in the saved mask. TryAdd
    // keeps the first of two equal names, so a repeated name takes no number of its own, and empty
    // names take none either.
    Flags& story = m_StoryOpen.GetOrAdd(customer);
    Flags& chat = m_ChatOpen.GetOrAdd(customer);
    for (const std::string& chapter : Db()->Get_Chapters(customer))
        if (!chapter.empty()) story.TryAdd(chapter, false);
    for (const std::string& chapter : Db()->Get_Chapters_Chat(customer))
        if (!chapter.empty()) chat.TryAdd(chapter, false);
}

void StoryManager::Set_StoryData(const std::string& customer) {
    Flags* flags = m_StoryOpen.Find(customer);
    if (!flags) return;
    const std::string key = customer + kStory.mask;
    // A mask that reads settles the matter: the flags come from it and the requirements are not
    // looked at.
    if (const std::optional<int64_t> mask = ReadMask(key)) {
        OpenBits(*flags, *mask);
        return;
    }
    // Gone through twice: a chapter may ask for one of a customer further on.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* each : kStoryCustomers) Set_OpenChapter(each);
    // Written even when nothing opened: "0" is a mask that reads, so the next start takes it and
    // does not derive again. The pointer flags is still good here, since the passes change flags
    // but add no customer.
    Save()->Save_GeneralInfo(key, std::to_string(MaskOf(*flags)));
}

void StoryManager::Set_ChatData(const std::string& customer) {
    Flags* flags = m_ChatOpen.Find(customer);
    if (!flags) return;
    if (const std::optional<int64_t> mask = ReadMask(customer + kChat.mask)) {
        OpenBits(*flags, *mask);
        return;
    }
    // Reached when no usable mask was saved; the chats are then worked out from the records of
    // what was handed over.
    Set_OpenChats(customer);
}

void StoryManager::Set_OpenChats(const std::string& customer) {
    const Flags* flags = m_ChatOpen.Find(customer);
    if (!flags) return;
    // Two passes as for the stories, followed by a save of this customer's mask alone.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* each : kStoryCustomers) Set_OpenChapter_Chat(each);
    Save()->Save_GeneralInfo(customer + kChat.mask, std::to_string(MaskOf(*flags)));
}

// ---- bulk opening and the checks --------------------------------------------------------

void StoryManager::Set_OpenChapter(const std::string& customer) {
    // Hana is left out because her chapters open through counters, not through records of items.
    if (customer == kHana || !IsCustomerOfTable(customer)) return;
    Flags* flags = m_StoryOpen.Find(customer);
    if (!flags) return;
    // Read once for the whole loop, which does not change them.
    const Records require = Read_Records(customer + kStory.require);
    const Records present = Read_Records(customer + kStory.present);
    // Opens as many chapters as pass and goes on after one that fails, unlike Open_Chapter, which
    // stops at the first closed one. It neither saves the mask nor clears the records. Open
    // chapters are skipped, so none is closed here.
    for (const std::string& chapter : flags->Keys())
        if (!*flags->Find(chapter) && Check_CanOpen_item(customer, chapter, require, present) &&
            Check_CanOpen_story(customer, chapter))
            *flags->Find(chapter) = true;
}

// Works as Set_OpenChapter does, but on the chat flags and the "_requireChat" and "_presentChat"
// records, so goods handed over for a story do not count for a chat.
void StoryManager::Set_OpenChapter_Chat(const std::string& customer) {
    if (customer == kHana || !IsCustomerOfTable(customer)) return;
    Flags* flags = m_ChatOpen.Find(customer);
    if (!flags) return;
    const Records require = Read_Records(customer + kChat.require);
    const Records present = Read_Records(customer + kChat.present);
    for (const std::string& chapter : flags->Keys())
        if (!*flags->Find(chapter) && Check_CanOpen_item_Chat(customer, chapter, require, present) &&
            Check_CanOpen_chat(customer, chapter))
            *flags->Find(chapter) = true;
}

StoryManager::Records StoryManager::Read_Records(const std::string& key) {
    const std::string text = SaveManager::instance()->Get_GeneralInfo(key);
    if (text.empty()) return {};
    // "Mint_1,2/Rose,1" becomes two records. They stay as texts because NoRecords has to see
    // whether the first one is empty or a lone ",".
    Records records = engine::Split(text, '/');
    for (const std::string& record : records) ReadEntry(record, key);  // tells a count that is no number
    return records;
}

namespace {

// "<customer>_<chapter>" names a story chapter that must be open.
bool StoryRequirementMet(const StoryManager& stories, const DataBaseManager::RequireInfo& info) {
    // The first entry alone is looked at; a chapter without this kind has no story to wait for.
    const std::vector<std::string>* entries = info.Find("RequireStory");
    if (!entries || entries->empty()) return true;
    const std::string& named = entries->front();
    // The cut is at the first underscore, so the customer's name cannot contain one while the
    // chapter's may: "Rose_Chapter_3" gives "Rose" and "Chapter_3". Without an underscore the
    // requirement counts as unmet and the chapter stays closed.
    const size_t cut = named.find('_');
    if (cut == std::string::npos) return false;
    // This asks for a story chapter even when the chapter being tested is a chat.
    return stories.IsOpen(named.substr(0, cut), named.substr(cut + 1));
}

bool ItemCheck(const StoryManager& stories, const Kind& kind, const std::string& customer,
               const std::string& chapter, const Records& require, const Records& present) {
    const auto* flags = (stories.*kind.open).Find(customer);
    // An unknown chapter must fail here; with no requirements to its name it would otherwise fall
    // through to true.
    if (customer == StoryManager::kHana || !flags || !flags->Contains(chapter)) return false;
    const DataBaseManager::RequireInfo info =
        kind.chat ? Db()->Get_RequireInfo_Chat(customer, chapter) : Db()->Get_RequireInfo(customer, chapter);
    // The required story, the items and the presents must all be met. A kind that asks for nothing
    // is passed over, so a known chapter without requirements may open at once.
    if (!StoryRequirementMet(stories, info)) return false;
    const std::string where = customer + (kind.chat ? " chat " : " story ") + chapter;
    if (const auto* asked = Asked(info, "RequireItem"); asked && !RequireItemMet(*asked, require, !kind.chat, where))
        return false;
    if (const auto* asked = Asked(info, "RequirePresent"); asked && !RequirePresentMet(*asked, present, where))
        return false;
    return true;
}

// Answers for the required story alone, whatever was handed over. ItemCheck contains the same test
// and adds the items and presents.
bool StoryCheck(const StoryManager& stories, const Kind& kind, const std::string& customer,
                const std::string& chapter) {
    const auto* flags = (stories.*kind.open).Find(customer);
    if (customer == StoryManager::kHana || !flags || !flags->Contains(chapter)) return false;
    return StoryRequirementMet(stories, kind.chat ? Db()->Get_RequireInfo_Chat(customer, chapter)
                                                  : Db()->Get_RequireInfo(customer, chapter));
}

}  // namespace

// The records are passed in, so a caller that tries many chapters reads the save once. As with the
// three checks after it, a true answer changes no flag.
bool StoryManager::Check_CanOpen_item(const std::string& customer, const std::string& chapter, const Records& require,
                                      const Records& present) const {
    Ready();
    return ItemCheck(*this, kStory, customer, chapter, require, present);
}

bool StoryManager::Check_CanOpen_item_Chat(const std::string& customer, const std::string& chapter,
                                           const Records& require, const Records& present) const {
    Ready();
    return ItemCheck(*this, kChat, customer, chapter, require, present);
}

bool StoryManager::Check_CanOpen_story(const std::string& customer, const std::string& chapter) const {
    Ready();
    return StoryCheck(*this, kStory, customer, chapter);
}

bool StoryManager::Check_CanOpen_chat(const std::string& customer, const std::string& chapter) const {
    Ready();
    return StoryCheck(*this, kChat, customer, chapter);
}

// ---- opening -----------------------------------------------------------------------------

std::string StoryManager::Open_Chapter(const std::string& customer) {
    // Returns the key of the chapter it opened, or an empty text when none opened; at most one
    // opens in a call.
    Ready();
    if (customer == kHana || !IsCustomerOfTable(customer)) return {};
    Flags* flags = m_StoryOpen.Find(customer);
    if (!flags) return {};
    const Records require = Read_Records(customer + kStory.require);
    const Records present = Read_Records(customer + kStory.present);
    // Counts the open chapters in front, which makes it the number of the first closed one. With
    // open, open, closed it reaches 2, and Save_Chatper then sets bit 2, the value 4.
    int n = 0;
    for (const std::string& chapter : flags->Keys()) {
        if (*flags->Find(chapter)) {
            ++n;
            continue;
        }
        // Only the first closed chapter is tried: the story is told in order.
        if (!Check_CanOpen_item(customer, chapter, require, present) || !Check_CanOpen_story(customer, chapter))
            return {};
        *flags->Find(chapter) = true;
        Save_Chatper(customer, n);
        // The story records start afresh, so what paid for this chapter does not also count
        // towards the next. The chat records are left alone.
        Clear_CustomerData(customer);
        return chapter;
    }
    // Reached when this customer has no closed chapter left, which is the moment at which the
    // whole story may be complete.
    Open_AllStory();
    return {};
}

std::string StoryManager::Open_ChatChapter(const std::string& customer) {
    Ready();
    if (customer == kHana || !IsCustomerOfTable(customer)) return {};
    Flags* flags = m_ChatOpen.Find(customer);
    // A customer without chats leaves before the save is read.
    if (!flags || flags->empty()) return {};
    const Records require = Read_Records(customer + kChat.require);
    const Records present = Read_Records(customer + kChat.present);
    // Goes up for open chapters and for those that fail, so it stays the chapter's place in the
    // list and thus its bit.
    int n = 0;
    for (const std::string& chapter : flags->Keys()) {
        // Closed chapters that fail are passed over: any chat may come next.
        if (!*flags->Find(chapter) && Check_CanOpen_item_Chat(customer, chapter, require, present) &&
            Check_CanOpen_chat(customer, chapter)) {
            *flags->Find(chapter) = true;
            // The chat records are not cleared here, so they still count when the next chat is
            // tried.
            Save_ChatChatper(customer, n);
            return chapter;
        }
        ++n;
    }
    return {};
}

// An empty text is what Read_Records takes for no records.
void StoryManager::Clear_CustomerData(const std::string& customer) {
    Save()->Save_GeneralInfo(customer + kStory.present, "");
    Save()->Save_GeneralInfo(customer + kStory.require, "");
}

namespace {

// Sets bit n of the saved mask. A saved mask that does not read is rebuilt
// from the open flags rather than dropped, so no other chapter is lost.
void SaveBit(const Kind& kind, const Flags* flags, const std::string& customer, int n) {
    // Bit 30 is the highest that ReadMask accepts. A higher one would make the whole saved mask
    // unreadable, so the chapter is left unsaved and logged.
    if (n < 0 || n >= kMaxChapters) {
        engine::Debug::LogWarning("StoryManager: " + customer + " chapter number " + std::to_string(n) +
                                  " does not fit in the saved chapters");
        return;
    }
    const std::string key = customer + kind.mask;
    // Must be asked before ReadMask, which wipes a text that does not read; afterwards a broken
    // mask and a missing one would look alike.
    const bool saved = !General(key).empty();
    const std::optional<int64_t> mask = ReadMask(key);
    int64_t base = 0;
    // The new bit is added to what was saved: "3" and n = 2 give 3 | 4 = "7". With nothing saved
    // the base stays 0 and this bit is written alone.
    if (mask) base = *mask;
    else if (saved && flags) base = MaskOf(*flags);
    Save()->Save_GeneralInfo(key, std::to_string(base | (int64_t{1} << n)));
}

}  // namespace

void StoryManager::Save_Chatper(const std::string& customer, int n) {
    SaveBit(kStory, m_StoryOpen.Find(customer), customer, n);
}

void StoryManager::Save_ChatChatper(const std::string& customer, int n) {
    SaveBit(kChat, m_ChatOpen.Find(customer), customer, n);
}

// Changes no chapter flag: it returns at the first closed story and starts the ending when it
// finds none. Customers of the table without story flags are passed over, and chats do not count.
void StoryManager::Open_AllStory() {
    Ready();
    for (const std::string& customer : Db()->Get_Customers())
        if (const Flags* flags = m_StoryOpen.Find(customer))
            for (const auto& [chapter, open] : *flags)
                if (!open) return;
    // Any text under this key means that the ending has been started before, so further calls do
    // nothing.
    if (!General(kEnding).empty()) return;
    // Saved before it plays, so the ending starts once even if the game stops inside it.
    Save()->Save_GeneralInfo(kEnding, "True");
    CutSceneManager::instance()->Initiate_CutScene(kEnding);
}

namespace {

void Restore(StoryManager& stories, const Kind& kind, const std::string& customer, int n) {
    Flags* flags = (stories.*kind.open).Find(customer);
    // A number outside the list changes and saves nothing. Past this test ChapterAt is sure to
    // find a key, so the lookup below cannot give null.
    if (!flags || n < 0 || n >= static_cast<int>(flags->size())) return;
    *flags->Find(ChapterAt(*flags, n)) = true;
    if (kind.chat) stories.Save_ChatChatper(customer, n);
    else stories.Save_Chatper(customer, n);
}

}  // namespace

// Opens chapter n by its number without looking at any requirement, and saves its bit. Ready comes
// first because Restore works on the maps directly and would find no customer in empty ones.
void StoryManager::Restore_Story(const std::string& customer, int n) {
    Ready();
    Restore(*this, kStory, customer, n);
}

void StoryManager::Restore_Chat(const std::string& customer, int n) {
    Ready();
    Restore(*this, kChat, customer, n);
}

// ---- queries -------------------------------------------------------------------------------

namespace {

// An unknown customer or chapter reads as closed, so callers need not test the names first.
bool FlagOf(const StoryManager::OpenMap& map, const std::string& customer, const std::string& chapter) {
    const Flags* flags = map.Find(customer);
    const bool* open = flags ? flags->Find(chapter) : nullptr;
    return open && *open;
}

}  // namespace

bool StoryManager::IsOpen(const std::string& customer, const std::string& chapter) const {
    Ready();
    return FlagOf(m_StoryOpen, customer, chapter);
}

bool StoryManager::IsOpen_Chat(const std::string& customer, const std::string& chapter) const {
    Ready();
    return FlagOf(m_ChatOpen, customer, chapter);
}

int StoryManager::Get_CustomerStoryPercent(const std::string& customer) const {
    Ready();
    const Flags* flags = m_StoryOpen.Find(customer);
    if (!flags || flags->empty()) return 0;
    int open = 0;
    // A true flag adds 1 and a false one adds 0.
    for (const auto& [chapter, isOpen] : *flags) open += isOpen;
    // Whole numbers: 7 of 10 is 70, where a float product could give 69.
    return open * 100 / static_cast<int>(flags->size());
}

bool StoryManager::CanDisplayStory(const std::string& customer, const std::string& chapter) const {
    Ready();
    // Two conditions: the chapter is open, and general info still has no text under a key such as
    // "Rose_Chapter3".
    return FlagOf(m_StoryOpen, customer, chapter) && General(customer + "_" + chapter).empty();
}

// ---- Hana's counters ---------------------------------------------------------------------------

namespace {

// A saved counter value for a chapter that has the counter, and the chapter's flag again.
void Put_HanaCounter(StoryManager& stories, const std::string& chapter, const std::string& counter, int value) {
    // A chapter whose thresholds do not name the counter has no slot for it and is left alone.
    auto* counters = stories.m_hanaStoryInfo.Find(chapter);
    int* slot = counters ? counters->Find(counter) : nullptr;
    if (!slot) return;
    *slot = value;
    // The flag is assigned from the check, so it follows the counter in both directions.
    if (Flags* diary = stories.m_StoryOpen.Find(StoryManager::kHana); diary && diary->Contains(chapter))
        *diary->Find(chapter) = stories.CanOpen_Hana(chapter);
}

// A game from before the note was counted: its dolls count once, and the count is saved.
void CountNoteDolls(StoryManager& stories, const SavedCounter& diary) {
    int dolls = 0;
    for (int i = 0; i < kNoteDolls; ++i) {
        const auto doll = Save()->Get_SaveDollInfo("Note_" + std::to_string(i));
        // A doll that is missing, has no parts or has 0 as its first part code does not count.
        if (!doll || doll->m_iPartsCodes.empty() || doll->m_iPartsCodes.front() == 0) continue;
        ++dolls;
        // Each doll goes through the normal path, which raises the counter by one and works out
        // the diary chapter's flag again.
        stories.Set_HanaData(kDiaryKey, diary.counter);
    }
    // Written even for 0 dolls, so that the next start finds a saved count and does not come here
    // again.
    Save()->Save_GeneralInfo(diary.key, std::to_string(dolls));
}

}  // namespace

void StoryManager::Init_HanaData() {
    // Starts from nothing, since the feeds below add one at a time and a second run would
    // otherwise count the same chapters twice.
    m_hanaStoryInfo.clear();
    if (const Flags* diary = m_StoryOpen.Find(kHana))
        for (const auto& [chapter, open] : *diary) {
            const DataBaseManager::RequireInfo info = Db()->Get_RequireInfo(kHana, chapter);
            // The thresholds stand under a kind named like the chapter itself, as "counter,count".
            // They decide which counters exist: one that is not named gets no slot, and
            // Set_HanaData ignores it.
            const std::vector<std::string>* thresholds = info.Find(chapter);
            if (!thresholds) continue;
            auto& counters = m_hanaStoryInfo.GetOrAdd(chapter);
            for (const std::string& threshold : *thresholds)
                counters.TryAdd(ReadEntry(threshold, "hana " + chapter).name, 0);
        }
    // Each customer with the chapter open adds one, so three customers who have reached Chapter3
    // make "chapter3Count" 3. Set_HanaData changes flags in the map being walked but adds no keys
    // to it.
    for (const auto& [customer, flags] : m_StoryOpen) {
        if (customer == kHana) continue;
        for (const DiaryFeed& feed : kDiaryFeeds)
            if (const bool* open = flags.Find(feed.chapter); open && *open) Set_HanaData(feed.diary, feed.counter);
    }
    // Has to follow the feeds, because they are what can bring the first diary chapter to its
    // threshold.
    if (IsOpen(kHana, "HanaStory_1_title")) Set_HanaData(kDiaryKey, "openChapter");
    for (const SavedCounter& saved : SavedCounters()) {
        // A saved value replaces the 0 and goes to each chapter that shares the counter.
        if (const std::optional<int> value = ReadCounter(saved.key)) {
            for (const char* chapter : saved.chapters) Put_HanaCounter(*this, chapter, saved.counter, *value);
            continue;
        }
        // The note's dolls can be counted again from the save; the other counters simply stay at 0
        // when no value was saved.
        if (std::string(saved.counter) == "diaryCount") CountNoteDolls(*this, saved);
    }
}

// Adds one to the counter that kind names; no value is passed. A chapter without that counter is
// left as it is, and nothing is saved.
void StoryManager::Set_HanaData(const std::string& chapter, const std::string& kind) {
    Ready();
    auto* counters = m_hanaStoryInfo.Find(chapter);
    int* counter = counters ? counters->Find(kind) : nullptr;
    if (!counter) return;
    *counter = engine::SaturatingAdd32(*counter, 1);
    // A shared counter is saved once and copied to its other chapters. If "presentHana_BraveTea"
    // goes from 2 to 3 for HanaStory_7_title, "3" is saved and the chapters 8, 9 and 10 get 3
    // wherever they have that counter.
    if (const SavedCounter* saved = SavedCounterOf(kind)) {
        Save()->Save_GeneralInfo(saved->key, std::to_string(*counter));
        const int value = *counter;
        for (const char* shared : saved->chapters)
            if (auto* other = m_hanaStoryInfo.Find(shared))
                if (int* copy = other->Find(kind)) *copy = value;
    }
    if (Flags* diary = m_StoryOpen.Find(kHana); diary && diary->Contains(chapter))
        *diary->Find(chapter) = CanOpen_Hana(chapter);
}

bool StoryManager::CanOpen_Hana(const std::string& chapter) const {
    Ready();
    const auto* counters = m_hanaStoryInfo.Find(chapter);
    // A chapter without counters or without a list of thresholds stays closed.
    if (!counters) return false;
    const DataBaseManager::RequireInfo info = Db()->Get_RequireInfo(kHana, chapter);
    const std::vector<std::string>* thresholds = info.Find(chapter);
    if (!thresholds) return false;
    for (const std::string& threshold : *thresholds) {
        const Entry need = ReadEntry(threshold, "hana " + chapter);
        const int* have = counters->Find(need.name);
        // Every threshold must be reached: "chapter3Count,5" holds the chapter back at 4 and lets
        // it pass at 5. A bare name asks for 1, and a counter that does not exist counts as 0.
        if ((have ? *have : 0) < need.count) return false;
    }
    return true;
}

// An unknown chapter or counter gives 0, the same as one that has not been raised yet.
int StoryManager::Get_CurrentCount_Hana(const std::string& chapter, const std::string& kind) const {
    Ready();
    const auto* counters = m_hanaStoryInfo.Find(chapter);
    const int* counter = counters ? counters->Find(kind) : nullptr;
    return counter ? *counter : 0;
}
