/*
 * Fills one speech balloon and fits its size to the text. Init and Init_Chat store the names, load
 * the requirement lists and the title, then hand over to Set_Box or Set_Box_forHana, which pick
 * the requirements, the title or the unknown mark. The names and m_requireInfo have to be in place
 * before that hand-over, because the line builders read them from the object. Progress numbers
 * come from saved records, except Hana's, which come from BookStories. A tap later uses the same
 * stored names and flags.
 */
#include "game/ui/book/book_chat_box.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/tables/table_row.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

// m_requireInfo is not registered: it is loaded from the tables when the box is set up.
ENGINE_REGISTER(StoryChatBox) {
    t.Field("m_customerName", &StoryChatBox::m_customerName);
    t.Field("m_chapterName", &StoryChatBox::m_chapterName);
    t.Field("m_isOpen", &StoryChatBox::m_isOpen);
    t.Field("m_isChat", &StoryChatBox::m_isChat);
    t.Field("m_fontSize", &StoryChatBox::m_fontSize);
    t.Field("m_emptySpace", &StoryChatBox::m_emptySpace);
    t.Field("m_contextText", &StoryChatBox::m_contextText);
    t.Field("m_chapterText", &StoryChatBox::m_chapterText);
    engine::DeclareMethod(t, "OnClick", &StoryChatBox::OnClick);
}

namespace {

constexpr const char* kUnknown = "???";
// Name of the child object that Paint colours together with the balloon.
constexpr const char* kTail = "Chattail";
constexpr const char* kDoll = "인형";
// A requirement matches when its name contains this; a record has to equal it or its longer
// spelling in Get_Count_Text.
constexpr const char* kGloomy = "우울";
// PresentName drops this mark by cutting four characters, so its length and that cut must change
// together.
constexpr const char* kSpecial = "Spe_";

std::string TextOfCode(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

// "BraveTea_1" gives "BraveTea"; a name without an underscore comes back whole, since find then
// returns npos.
std::string BeforeUnderscore(const std::string& name) { return name.substr(0, name.find('_')); }

// "name,count": an empty or missing count reads 1, one that is no number 0.
struct Entry {
    std::string name;
    int count = 1;
};
// "BraveTea_1,3" gives BraveTea_1 and 3, while "BraveTea_1" and "BraveTea_1," both give 1. The
// same reader serves saved records and table requirements, so a change here moves both sides of a
// progress display.
Entry ReadEntry(const std::string& text) {
    const size_t comma = text.find(',');
    Entry entry{text.substr(0, comma), 1};
    const std::string count = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    if (!count.empty() && !engine::TryParseInt(count, entry.count)) {
        engine::Debug::Log("StoryChatBox: the count of \"" + text + "\" is no number; it reads 0");
        // Set outright, so the result does not depend on what a failed parse left in count.
        entry.count = 0;
    }
    return entry;
}

// Records are separated by "/". Empty pieces are dropped, because ReadEntry would turn each into a
// nameless entry with count 1: "a,2//b,1" gives two records, not three.
std::vector<std::string> ReadRecords(const std::string& key) {
    std::vector<std::string> records;
    for (std::string& record : engine::Split(SaveManager::instance()->Get_GeneralInfo(key), '/'))
        if (!record.empty()) records.push_back(std::move(record));
    return records;
}

// Null for an empty name, without asking the item manager, and callers take null as "not an item".
ItemManager::ItemInfoPtr KnownItem(const std::string& name) {
    return name.empty() ? nullptr : ItemManager::instance()->Get_ItemInfo(name);
}

bool IsTea(const std::string& name) {
    const auto item = KnownItem(name);
    return item && item->m_strCategory == "Tea";
}

// Falls back to the item's key, so a tea line in Hana's list still appears when the table lacks
// the tea.
std::string KorName(const std::string& itemName) {
    if (const auto item = KnownItem(itemName)) return item->m_strKorName;
    engine::Debug::Log("StoryChatBox: the item table has no " + itemName);
    return itemName;
}

// Falls back to the customer's code, so the required-story line is kept without a profile.
std::string CustomerName(const std::string& customer) {
    if (const auto row = DataBaseManager::instance()->Get_CustomerInfoData(customer)) return TextOf(row->Namekor());
    engine::Debug::Log("StoryChatBox: no profile for " + customer);
    return customer;
}

// Gives " (2/5)" and a line break for 2 of 5. Show_Requirements removes exactly one character from
// the end of the joined text, so each line builder has to end its line with a break or return
// nothing at all.
std::string Progress(const std::string& have, int need) { return " (" + have + "/" + std::to_string(need) + ")\n"; }

// The line of a handed item, or "" when it gives none.
std::string ItemLine(const Entry& need, const std::vector<std::string>& records) {
    std::string text;
    // The item table is asked first; only a name it lacks is tried as the doll or the gloomy
    // keyword. A name that fits none of these adds no line.
    if (const auto item = KnownItem(need.name)) {
        // A table entry with a code below 1 gives no line, and the keyword branches are not tried
        // for it.
        if (item->m_iItemCode < 1) return {};
        text = engine::FormatSafe(TextOfCode("system_0183"), item->m_strKorName, need.count);
    } else if (need.name == kDoll) {
        text = engine::FormatSafe(TextOfCode("system_0184"), need.count);
    } else if (engine::Contains(need.name, kGloomy)) {
        text = engine::FormatSafe(TextOfCode("system_0187"), need.count);
    } else {
        return {};
    }
    return text + Progress(StoryChatBox::Get_Count_Text(records, need.name), need.count);
}

// The name a present is shown by: special items by the item they are made of.
std::string PresentName(const std::string& name) {
    if (const auto item = KnownItem(name)) return item->m_strKorName;
    if (!engine::Contains(name, kSpecial) || name.size() < 4) return {};
    // A name such as "Spe_X" is looked up as X and shown as the text of system_0418, a space and
    // X's Korean name. With nothing after the mark, KnownItem gets an empty name and the present
    // has no line.
    const auto base = KnownItem(name.substr(4));
    if (!base || base->m_iItemCode < 1) return {};
    return TextOfCode("system_0418") + " " + base->m_strKorName;
}

// An empty name from PresentName drops the line. The count is still looked up under the full
// requirement name, mark included, because the records are compared with that name.
std::string PresentLine(const Entry& need, const std::vector<std::string>& records) {
    const std::string shown = PresentName(need.name);
    if (shown.empty()) return {};
    return engine::FormatSafe(TextOfCode("system_0185"), shown, need.count) +
           Progress(StoryChatBox::Get_Count_Text(records, need.name), need.count);
}

// ---- Hana's diary ------------------------------------------------------------------

enum class HanaKind { Chapters, Story, Diary, Tea, Adventure, Harvest };
// The pointers refer to string literals, which live as long as the program, so nothing here owns
// or frees them.
struct HanaLine {
    HanaKind kind;
    const char* arg;      // the chapter or tea the text names
    const char* counter;  // the Hana counter shown
    size_t position;      // of the threshold in the chapter's list
};

// Maps a diary chapter to its lines in display order; the table is built on the first call and
// shared by every box. Position is separate from display order: HanaStory_10_title shows BraveTea
// first but takes its threshold from entry 1, while its last line, the adventure, takes entry 0.
// Reordering the lines here is harmless to the thresholds, but reordering the chapter's list in
// the requirement table is not.
const std::map<std::string, std::vector<HanaLine>>& HanaLineTable() {
    static const HanaLine brave{HanaKind::Tea, "BraveTea_1", "presentHana_BraveTea", 1};
    static const HanaLine support{HanaKind::Tea, "SupportTea_1", "presentHana_SupportTea", 2};
    static const HanaLine sincerity{HanaKind::Tea, "SincerityTea_1", "presentHana_SincerityTea", 3};
    static const auto chapters = [](const char* arg, const char* counter) {
        return HanaLine{HanaKind::Chapters, arg, counter, 0};
    };
    static const auto adventure = [](size_t position) {
        return HanaLine{HanaKind::Adventure, "", "adventureHanaCount", position};
    };
    static const std::map<std::string, std::vector<HanaLine>> lines = {
        {"HanaStory_1_title", {chapters("chapter3", "chapter3Count")}},
        {"HanaStory_2_title", {{HanaKind::Story, "chapter1", "", 0}, {HanaKind::Diary, "", "diaryCount", 1}}},
        {"HanaStory_3_title", {chapters("chapter4", "chapter4Count")}},
        {"HanaStory_4_title", {chapters("chapter5", "chapter5Count")}},
        {"HanaStory_5_title", {chapters("chapter6", "chapter6Count")}},
        {"HanaStory_6_title", {chapters("chapter7", "chapter7Count")}},
        {"HanaStory_7_title", {chapters("chapter8", "chapter8Count"), brave, support, sincerity}},
        {"HanaStory_8_title", {chapters("chapter9", "chapter9Count"), brave, support, sincerity, adventure(4)}},
        {"HanaStory_9_title", {chapters("chapter10", "chapter10Count"), brave, support, sincerity, adventure(4)}},
        {"HanaStory_10_title",
         {brave, support, sincerity, {HanaKind::Harvest, "", "harvestHeartCount", 4}, adventure(0)}},
    };
    return lines;
}

// Adds the counts of all records whose name passes the test. The sum runs in 64 bits and is
// clamped at the end, so many large counts stop at the int limit instead of wrapping round to a
// negative number.
int RecordSum(const std::vector<std::string>& records, const std::function<bool(const std::string&)>& counts) {
    long long sum = 0;
    for (const std::string& record : records) {
        const Entry entry = ReadEntry(record);
        if (counts(entry.name)) sum += entry.count;
    }
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------

void StoryChatBox::Init(int _num, const std::string& _customerName, const std::string& _chapterName, bool _isOpen,
                        bool _isDisplay) {
    // Stored before anything is shown: RequireLines builds its record keys from m_customerName,
    // and OnClick passes both names on.
    m_customerName = _customerName;
    m_chapterName = _chapterName;
    m_isChat = false;
    DataBaseManager* db = DataBaseManager::instance();
    std::string title;
    try {
        // Both look-ups share one try block. If the title look-up throws after the requirements
        // were loaded, the handler clears them too, so the box does not mix a missing chapter with
        // loaded requirements.
        m_requireInfo = db->Get_RequireInfo(_customerName, _chapterName);
        title = db->Get_ChapterName(_customerName, _chapterName);
    } catch (const std::exception& ex) {
        engine::Debug::Log("StoryChatBox: no chapter " + _customerName + " " + _chapterName + ": " + ex.what());
        m_requireInfo.clear();
    }
    // Covers a failed look-up as well as an empty table text.
    if (title.empty()) title = _chapterName;
    if (_customerName == "hana")
        Set_Box_forHana(_chapterName, title, _isOpen, _isDisplay);
    else
        Set_Box(title, _isOpen, "_require", "_present", _isDisplay);

    engine::Text* label = m_chapterText.get();
    if (!label) return;
    label->gameObject()->SetActive(_num > 0);
    if (_num <= 0) {
        label->SetText("");
        return;
    }
    // Pads to two digits: 7 becomes "07" and 12 stays "12".
    const std::string twoDigits = (_num < 10 ? "0" : "") + std::to_string(_num);
    label->SetText(engine::FormatSafe(TextOfCode("system_0305"), twoDigits));
}

void StoryChatBox::Init_Chat(const std::string& _customerName, const std::string& _chapterName, bool _isOpen,
                             bool _isDisplay) {
    m_customerName = _customerName;
    m_chapterName = _chapterName;
    // Tells Play_Story that the stored chapter name is a chat's, not a story chapter's.
    m_isChat = true;
    if (engine::Text* label = m_chapterText.get()) {
        label->SetText("");
        label->gameObject()->SetActive(false);
    }
    // Cleared before the early return for Hana, so a tap on such a box does nothing; for other
    // customers Set_Box sets the real state below.
    m_isOpen = false;
    if (_customerName == "hana") return;  // the diary has no chats
    DataBaseManager* db = DataBaseManager::instance();
    std::string title;
    try {
        m_requireInfo = db->Get_RequireInfo_Chat(_customerName, _chapterName);
        title = db->Get_ChapterName_Chat(_customerName, _chapterName);
    } catch (const std::exception& ex) {
        engine::Debug::Log("StoryChatBox: no chat " + _customerName + " " + _chapterName + ": " + ex.what());
        m_requireInfo.clear();
    }
    if (title.empty()) title = _chapterName;
    Set_Box(title, _isOpen, "_requireChat", "_presentChat", _isDisplay);
}

void StoryChatBox::Set_Box(const std::string& title, bool isOpen, const std::string& requireKey,
                           const std::string& presentKey, bool isDisplay) {
    // Kept apart from what is shown. isDisplay wins over isOpen for the content, while a tap
    // follows isOpen alone.
    m_isOpen = isOpen;
    if (isDisplay)
        Show_Requirements(RequireLines(requireKey, presentKey));
    else if (isOpen)
        Show_Title(title);
    else
        Show_Unknown();
}

void StoryChatBox::Set_Box_forHana(const std::string& chapter, const std::string& title, bool isOpen, bool isDisplay) {
    m_isOpen = isOpen;
    if (isDisplay)
        Show_Requirements(HanaLines(chapter));
    else if (isOpen)
        Show_Title(title);
    else
        Show_Unknown();
}

// ---- what the box shows ------------------------------------------------------------

void StoryChatBox::Show_Title(const std::string& title) {
    // Titles are the tables' text; the colours stay as the template has them.
    Calculate_ChatBox(engine::Split(title, '\n'), title);
}

void StoryChatBox::Show_Unknown() {
    // Three characters of 34 make a width of 102, below the wrap width, so with the default font
    // size this box gets one text line plus the margin, a height of 100.
    Calculate_ChatBox({kUnknown}, kUnknown);
    Paint(Constant::g_colGrey);
}

// Takes the text by value because it is shortened here. An empty list is passed on as it is, since
// pop_back on an empty string is undefined.
void StoryChatBox::Show_Requirements(std::string list) {
    if (!list.empty()) list.pop_back();  // the last line's break
    engine::Debug::Log("context:" + list);
    Calculate_ChatBox(engine::Split(list, '\n'), list);
    Paint(Constant::g_colDarkMain);
}

// White text on a balloon and tail of one colour. Each part is optional: a missing label, image or
// tail is skipped and the others are still painted.
void StoryChatBox::Paint(engine::Color body) {
    if (engine::Text* text = m_contextText.get()) text->SetColor(Constant::g_colRealWhite);
    if (auto* image = GetComponent<engine::Image>()) image->SetColor(body);
    if (engine::Transform* tail = transform()->Find(kTail))
        if (auto* image = tail->gameObject()->GetComponent<engine::Image>()) image->SetColor(body);
}

// Joins story, items and presents in that order. The keys pick the story or the chat records, and
// items and presents are counted in separate lists, so a present does not raise the progress of an
// item with the same name.
std::string StoryChatBox::RequireLines(const std::string& requireKey, const std::string& presentKey) const {
    const std::vector<std::string> require = ReadRecords(m_customerName + requireKey);
    const std::vector<std::string> present = ReadRecords(m_customerName + presentKey);
    std::string lines;
    // Only the first required story is shown. It is cut at the first underscore, so an entry
    // "X_chapter3" names customer X and chapter3; without an underscore the whole entry is the
    // customer and the chapter stays empty.
    if (const auto* story = m_requireInfo.Find("RequireStory"); story && !story->empty()) {
        const std::string& entry = story->front();
        const size_t cut = entry.find('_');
        const std::string customer = entry.substr(0, cut);
        const std::string chapter = cut == std::string::npos ? std::string() : entry.substr(cut + 1);
        lines += engine::FormatSafe(TextOfCode("system_0186"), CustomerName(customer), chapter) + "\n";
    }
    if (const auto* items = m_requireInfo.Find("RequireItem"))
        for (const std::string& entry : *items) lines += ItemLine(ReadEntry(entry), require);
    if (const auto* presents = m_requireInfo.Find("RequirePresent"))
        for (const std::string& entry : *presents) lines += PresentLine(ReadEntry(entry), present);
    return lines;
}

// Walks the chapter's lines and pairs each current counter with its threshold. A chapter outside
// the table gives an empty text. The thresholds come from m_requireInfo, so this works only after
// Init has loaded the same chapter.
std::string StoryChatBox::HanaLines(const std::string& chapter) const {
    const auto& table = HanaLineTable();
    const auto found = table.find(chapter);
    if (found == table.end()) return {};
    BookStories& stories = Provided<BookStories>::Get();
    std::string lines;
    for (const HanaLine& line : found->second) {
        const int threshold = Threshold(chapter, line.position);
        // The Story line is the one kind with an empty counter: BookStories is not asked for it
        // and its text carries no progress.
        const std::string have =
            line.counter[0] ? std::to_string(stories.Get_CurrentCount_Hana(chapter, line.counter)) : "";
        switch (line.kind) {
            case HanaKind::Chapters:
                lines += engine::FormatSafe(TextOfCode("system_0395"), line.arg) + Progress(have, threshold);
                break;
            case HanaKind::Story:
                lines += engine::FormatSafe(TextOfCode("system_0186"), TextOfCode("system_0275"), line.arg) + "\n";
                break;
            case HanaKind::Diary: lines += TextOfCode("system_0396") + Progress(have, threshold); break;
            case HanaKind::Tea:
                lines += engine::FormatSafe(TextOfCode("system_0185"), KorName(line.arg), threshold) +
                         Progress(have, threshold);
                break;
            case HanaKind::Adventure:
                lines +=
                    engine::FormatSafe(TextOfCode("21Quest_Adventure"), "[" + TextOfCode("Adventure_hana_1") + "]") +
                    Progress(have, threshold);
                break;
            case HanaKind::Harvest:
                // Written out instead of calling Progress, which would put a space before the
                // bracket; it still ends in the break that Show_Requirements relies on.
                lines += TextOfCode("system_0404") + "(" + have + "/" + std::to_string(threshold) + ")\n";
                break;
        }
    }
    return lines;
}

// Reads the number from the "name,count" entry at that position in the list stored under the
// chapter's own key: with "a,5", "b,3" and "c,7", position 2 gives 7. A missing list or a position
// past its end gives 0, so the line still appears, with 0 as its target.
int StoryChatBox::Threshold(const std::string& chapter, size_t position) const {
    const auto* entries = m_requireInfo.Find(chapter);
    if (!entries || position >= entries->size()) {
        engine::Debug::Log("StoryChatBox: " + chapter + " has no threshold " + std::to_string(position));
        return 0;
    }
    return ReadEntry((*entries)[position]).count;
}

// ---- progress ----------------------------------------------------------------------

std::string StoryChatBox::Get_Count_Text(const std::vector<std::string>& records, const std::string& name) {
    // Tested before the tea and plain cases, so a name containing the keyword is summed here
    // whatever the item table says about it.
    if (engine::Contains(name, kGloomy)) {
        // Both spellings are one keyword; an entry without a count is no receipt.
        std::vector<std::string> counted;
        // ReadEntry would count these as 1, so they are taken out before summing.
        for (const std::string& record : records)
            if (record.find(',') != std::string::npos && record.back() != ',') counted.push_back(record);
        // With "우울이,2", "우울,1" and a bare "우울", the result is 3.
        return std::to_string(RecordSum(counted, [](const std::string& n) { return n == "우울이" || n == kGloomy; }));
    }
    if (IsTea(name)) {
        // Either grade of a tea counts toward it.
        const std::string base = BeforeUnderscore(name);
        // A requirement for BraveTea_1 with records "BraveTea_1,2" and "BraveTea_2,3" gives 5.
        return std::to_string(RecordSum(records, [&](const std::string& n) { return BeforeUnderscore(n) == base; }));
    }
    // Other items are not summed: the first record with exactly this name decides, and later ones
    // of the same name are ignored.
    for (const std::string& record : records) {
        const Entry entry = ReadEntry(record);
        if (entry.name == name) return std::to_string(entry.count);
    }
    return "0";
}

// ---- sizing ------------------------------------------------------------------------

int StoryChatBox::CalculateStringLength(const std::string& line) const {
    // The widths are whole numbers. At the default font size of 34 a wide character is 34 and a
    // narrow one 34 / 3 = 11, so "Tea 10" measures 3 * 34 + 3 * 11 = 135.
    const int wide = engine::FloatToInt(m_fontSize);
    // Measured in characters, not bytes: "인형" counts as two wide characters, 68, however many
    // bytes it takes.
    const std::vector<engine::TextChar> chars = engine::Utf16Chars(line);
    int length = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codePoint;
        if (c == U'<') {
            // A tag counts as one character; a "<" that no ">" closes is plain text.
            const auto close = std::find_if(chars.begin() + static_cast<std::ptrdiff_t>(i), chars.end(),
                                            [](const engine::TextChar& t) { return t.codePoint == U'>'; });
            if (close != chars.end()) {
                // Moves to the closing bracket, and the loop's own step then goes past it, so
                // nothing inside the tag is measured.
                i = static_cast<size_t>(close - chars.begin());
                length += wide;
                continue;
            }
        }
        const bool narrow = c == U' ' || c == U'.' || (c >= U'0' && c <= U'9');
        length += narrow ? wide / 3 : wide;
    }
    return length;
}

// Takes the lines for measuring and the same text unsplit for the label, so callers must pass both
// from one source. The height depends on the line count and the estimated widths, not on what the
// label really lays out.
void StoryChatBox::Calculate_ChatBox(const std::vector<std::string>& lines, const std::string& text) {
    // The extra count follows the widest line so far, so every line after a
    // wide one adds its share too.
    int widest = 1;
    // With widths 700 and 300, the first line adds 700 / 620 = 1 and so does the second, because
    // the widest is still 700. Two lines plus two extra give a label height of 200 and a box
    // height of 250.
    int extra = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, CalculateStringLength(line));
        if (widest >= kWrapWidth) extra += widest / kWrapWidth;
    }
    const float count = static_cast<float>(lines.size());
    // The cast gives null for a plain transform; the box then keeps its size and the label is
    // still filled.
    if (auto* box = dynamic_cast<engine::RectTransform*>(transform()))
        box->SetSizeDelta({kBoxWidth, (count + static_cast<float>(extra)) * kLineHeight + kLineHeight});
    engine::Text* label = m_contextText.get();
    if (!label) return;
    label->SetAlignment(engine::Alignment::MiddleLeft);
    // The label holds the wrapped lines too, or the text would be cut off.
    if (engine::RectTransform* rect = label->rectTransform())
        rect->SetSizeDelta({kTextWidth, (count + static_cast<float>(extra)) * kLineHeight});
    label->SetText(text);
}

void StoryChatBox::OnClick() {
    // Closed boxes carry a listener too, so this check is what keeps a locked chapter from being
    // played.
    if (!m_isOpen) return;
    Provided<BookStories>::Get().Play_Story(m_customerName, m_chapterName, m_isChat);
}
