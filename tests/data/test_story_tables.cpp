// The shipped story and chat tables read against everything their rows name:
// chapter keys and titles, every resource a row plays (skeleton animations,
// atlas pictures, sound clips, items), the requirements, and a shipped chapter
// for every kind of row the story player knows, so each is seen in play. A
// failure names the table, the row and the cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/text/text.h"
#include "tests/support/shipped_tables.h"

using engine::Json;
using testing_support::CellPieces;
using testing_support::CellText;
using testing_support::ShippedTable;

namespace {

// Chapters() opens two tables for each name here, so a customer missing from this list has no
// story or chat row looked at by these tests.
const std::vector<std::string> kCustomers = {"customer6",  "customer7",  "customer8", "customer9",
                                             "customer10", "customer11", "customer12"};

// Exactly the templates the player acts on; a misspelt one would end the story there.
const std::set<std::string> kTemplates = {"Title",  "TalkLeft", "TalkRight", "Table1", "Table2", "Table3", "Table4",
                                          "Table5", "Table6",   "Talkpop",   "Mini",   "Get",    "Sound",  "End"};

// What a customer can be handed that is no item: a doll, and serving a gloomy customer.
const std::set<std::string> kKeywords = {"인형", "우울", "우울이"};

struct Row {
    std::string where;  // "customer6 Chapter3_02"
    std::string chapter;
    std::string templet;
    std::vector<std::string> resource;  // empty when the cell is empty
    std::string text;
    // Borrowed from the static tables inside Chapters(), which live as long as the program; used
    // for cells that have no field of their own, such as Key or RequireItem.
    const Json* json = nullptr;
};

// One unbroken run of rows with the same customer, table and Chapter cell. If a key comes back
// after another chapter, it makes a second Chapter with the same key.
struct Chapter {
    std::string customer;
    std::string key;
    bool chat = false;
    std::vector<Row> rows;
};

// For customer6 with chat set this gives MySelfJson/Json_customer6_Chat_cn.json.
std::string TableFile(const std::string& customer, bool chat) {
    return "MySelfJson/Json_" + customer + (chat ? "_Chat_cn.json" : "_Story_cn.json");
}

// Every chapter of every story and chat table, rows in play order.
const std::vector<Chapter>& Chapters() {
    // The lambda runs on the first call only; later calls return the same list, so every test
    // shares one reading of the tables.
    static const std::vector<Chapter> chapters = [] {
        // Static because Row::json keeps addresses into these tables after the lambda has
        // returned.
        static std::vector<Json> tables;  // the rows point into these
        // Seven customers with two tables each make 14 slots, one per push_back below, so the
        // vector never regrows while rows hold pointers into it. A third table per customer needs
        // a larger factor.
        tables.reserve(kCustomers.size() * 2);
        std::vector<Chapter> out;
        for (const std::string& customer : kCustomers)
            for (bool chat : {false, true}) {
                tables.push_back(ShippedTable(TableFile(customer, chat)));
                if (!tables.back().is_object()) continue;
                // The object's own iteration order becomes the row order, and both the grouping
                // below and the numbering check on Key and SubInfo depend on it.
                for (auto it = tables.back().begin(); it != tables.back().end(); ++it) {
                    const Json& cells = it.value();
                    // With a row key of Chapter3_02 the place reads "customer6 story Chapter3_02",
                    // or "customer6 chat ..." for the other table.
                    Row row{customer + (chat ? " chat " : " story ") + it.key(),
                            CellText(cells, "Chapter"),
                            CellText(cells, "Templet"),
                            {},
                            CellText(cells, "KorContext"),
                            &cells};
                    // An empty cell is not split, so resource.empty() reliably means that the row
                    // names nothing.
                    if (const std::string res = CellText(cells, "Resource"); !res.empty())
                        row.resource = CellPieces(res);
                    // Chapter cells A, A, B, A in one table give three chapters. Comparing the
                    // chat flag too keeps the last story chapter and the first chat apart even if
                    // their keys were equal.
                    if (out.empty() || out.back().customer != customer || out.back().chat != chat ||
                        out.back().key != row.chapter)
                        out.push_back({customer, row.chapter, chat, {}});
                    // Comes after the chapter was opened with row.chapter, because the move
                    // empties the row. Every chapter therefore holds at least one row, which the
                    // front() calls in the tests need.
                    out.back().rows.push_back(std::move(row));
                }
            }
        return out;
    }();
    return chapters;
}

// The item table re-keyed by VariableName and built once. Of two items with the same name, the
// later one wins.
const Json& Items() {
    static const Json items = [] {
        Json byName = Json::object();
        for (const Json& item : ShippedTable("MySelfJson/JsonItemData_cn.json"))
            byName[CellText(item, "VariableName")] = item;
        return byName;
    }();
    return items;
}
bool IsItem(const std::string& name) { return Items().contains(name); }
// IsItem has to come first: Items() is const, and the const operator[] of the JSON library
// requires the key to exist.
bool IsTea(const std::string& name) { return IsItem(name) && CellText(Items()[name], "Category") == "Tea"; }
bool IsSetDoll(const std::string& name) {
    return IsItem(name) && name.starts_with("Doll_") && CellText(Items()[name], "SubCategory") == "doll" &&
           CellText(Items()[name], "SubInfo") == "spine";
}

// Reads the whole atlas table on each call; InAtlas keeps the result so that an atlas is read
// once.
std::set<std::string> SpritesOf(const std::string& atlas) {
    std::set<std::string> names;
    const Json table = ShippedTable("Atlases/" + atlas + ".json");
    for (const Json& sprite : table["sprites"]) names.insert(CellText(sprite, "name"));
    return names;
}
bool InAtlas(const std::string& atlas, const std::string& name) {
    static std::map<std::string, std::set<std::string>> atlases;
    if (!atlases.contains(atlas)) atlases[atlas] = SpritesOf(atlas);
    return atlases[atlas].contains(name);
}

// Looks for the file itself, so bgm_main resolves when Sound/bgm_main.wav is in the data
// directory.
bool IsClip(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(CAFE_GAME_DATA_DIR) / "Sound" / (name + ".wav"));
}

// The animations of a character's skeleton ("Hana" is hana.json); none when it has no skeleton.
std::set<std::string> AnimationsOf(const std::string& character) {
    static std::map<std::string, std::set<std::string>> known;
    // The cache is keyed by the lower-case file name, so "Hana" and "hana" share one entry.
    const std::string file = engine::ToLowerAscii(character);
    if (!known.contains(file)) {
        // The entry is made before the file is looked for, so a character without a skeleton is
        // remembered as an empty set and not looked up again.
        std::set<std::string>& names = known[file];
        const auto path = std::filesystem::path(CAFE_GAME_DATA_DIR) / "Skeletons" / (file + ".json");
        if (std::filesystem::exists(path)) {
            const Json skeleton = ShippedTable("Skeletons/" + file + ".json");
            for (const auto& [name, animation] : skeleton["animations"].items()) names.insert(name);
        }
    }
    return known[file];
}

// In such a row the first resource is an animation and not a character. It is also a TalkLeft row,
// so IsTalk accepts it too and callers that treat the two differently must ask this first.
bool IsCatRow(const Row& row) {
    return row.templet == "TalkLeft" && !row.resource.empty() && engine::Contains(row.resource[0], "_cat");
}
bool IsCatAnimation(const std::string& name) {
    // The cat actor's own skeleton names every animation a cat row may play.
    return AnimationsOf("cat").contains(name);
}
bool IsTalk(const Row& row) { return row.templet == "TalkLeft" || row.templet == "TalkRight"; }
// Matches by prefix alone; whether the number is one the player knows is left to the kTemplates
// check.
bool IsTable(const Row& row) { return row.templet.starts_with("Table"); }
std::string First(const Row& row) { return row.resource.empty() ? std::string() : row.resource[0]; }

// What a table place lacks to draw an item: a drink's cup picture, a set doll's five papers.
std::string UnresolvedOnTable(const std::string& item) {
    // The item must exist, since Items()[item] is read without a test; UnresolvedIn calls this
    // only after IsItem. The picture is sought under the item's SpriteName, not its own name.
    if (IsTea(item) && !InAtlas("Item_Kitchen", CellText(Items()[item], "SpriteName")))
        return item + " has no cup picture";
    // Anything that is neither a drink nor a doll needs nothing more than its item row.
    if (CellText(Items()[item], "SubCategory") != "doll") return "";
    // The set is what follows the last underscore: Doll_x_07 gives 07, so paper_tail_07 and its
    // four companions must be items. Without an underscore, rfind gives npos, npos + 1 wraps to 0
    // and the whole name is used.
    const std::string set = item.substr(item.rfind('_') + 1);
    for (const char* part : {"tail", "leg", "body", "head", "ear"})
        if (!IsItem(std::string("paper_") + part + "_" + set)) return item + " has no paper_" + part + "_" + set;
    return "";
}

// What is wrong with the names a row plays, or "" when all of them resolve.
std::string UnresolvedIn(const Row& row) {
    const std::string first = First(row);
    // Tested before IsTalk, which would take the animation name for a character and look for its
    // skeleton.
    if (IsCatRow(row)) {
        if (!row.text.empty()) return "the cat shows no balloon, so its line is never read";
        return IsCatAnimation(first) ? "" : "the cat has no animation " + first;
    }
    if (IsTalk(row)) {
        // A talk row reads as character, animation, drink. The last two may be left out, and an
        // empty animation piece is accepted.
        if (first.empty()) return "no character";
        const std::set<std::string> animations = AnimationsOf(first);
        // AnimationsOf gives the same empty set for a missing file and for a skeleton without
        // animations, so both end here.
        if (animations.empty()) return "no skeleton for " + first;
        if (row.resource.size() > 1 && !row.resource[1].empty() && !animations.contains(row.resource[1]))
            return first + " has no animation " + row.resource[1];
        if (row.resource.size() > 2 && !IsTea(row.resource[2])) return row.resource[2] + " is no drink";
        return "";
    }
    // Items are settled before pictures, so a name that is both an item and a Story picture is
    // checked as an item.
    if (IsTable(row) && IsItem(first)) return UnresolvedOnTable(first);
    if (IsTable(row) || row.templet == "Mini") {
        const bool picture = InAtlas("Story", first);
        // A Mini row needs a Story picture; being an item is not enough for it.
        if (row.templet == "Mini" ? picture : picture || IsItem(first)) return "";
        return first.empty() ? "nothing to show" : first + " is no Story picture";
    }
    if (row.templet == "Talkpop") return InAtlas("Customer", first) ? "" : "no Customer head " + first;
    if (row.templet == "Sound") return IsClip(first) ? "" : "no sound clip " + first;
    if (row.templet == "Get") {
        if (row.resource.empty()) return "nothing to give";
        // Each piece is a separate reward, and the first one that is no item is reported.
        for (const std::string& name : row.resource)
            if (!IsItem(name)) return name + " is no item";
    }
    // Title and End rows land here, and so does an unknown template, which
    // ChaptersAreKeyedTitledAndClosed reports.
    return "";
}

TEST(StoryTables, ChaptersAreKeyedTitledAndClosed) {
    const Json profiles = ShippedTable("MySelfJson/JsonCustomerInfo_cn.json");
    std::map<std::string, int> chats;
    for (const Chapter& chapter : Chapters()) {
        const std::string where = chapter.customer + " " + chapter.key;
        if (chapter.chat) {
            // The counter starts at 0 for each customer and is raised before use, so the chats
            // must read Chat1, Chat2 and so on in table order, without gaps or repeats.
            EXPECT_EQ(chapter.key, "Chat" + std::to_string(++chats[chapter.customer])) << where;
        }
        // An ASSERT and not an EXPECT, because front() and back() below are undefined on an empty
        // list.
        ASSERT_FALSE(chapter.rows.empty()) << where;
        const Row& title = chapter.rows.front();
        EXPECT_EQ(title.templet, "Title") << title.where;
        // The title must end in a slash and the customer's NameKor, with something before the
        // slash: "A/B" passes for a customer named B, "/B" fails. The customer needs an entry in
        // profiles, which is const and read by operator[].
        EXPECT_TRUE(title.text.ends_with("/" + CellText(profiles[chapter.customer], "NameKor")) &&
                    title.text.find('/') > 0)
            << title.where << ": title \"" << title.text << "\" does not name the customer";
        EXPECT_EQ(chapter.rows.back().templet, "End") << chapter.rows.back().where;
        for (std::size_t i = 0; i < chapter.rows.size(); ++i) {
            const Row& row = chapter.rows[i];
            const std::string n = std::to_string(i + 1);
            // Rows count from 1 and are padded to two digits: i = 8 expects "_09", i = 9 expects
            // "_10". SubInfo holds the same number without padding.
            EXPECT_EQ(CellText(*row.json, "Key"), chapter.key + (i < 9 ? "_0" : "_") + n) << row.where;
            EXPECT_EQ(CellText(*row.json, "SubInfo"), n) << row.where;
            EXPECT_EQ(CellText(*row.json, "TitleCode"), chapter.customer + "_" + chapter.key) << row.where;
            EXPECT_TRUE(kTemplates.contains(row.templet)) << row.where << ": unknown template " << row.templet;
            if (i > 0) {
                EXPECT_NE(row.templet, "Title") << row.where;
            }
        }
    }
}

TEST(StoryTables, EveryNameARowPlaysResolves) {
    for (const Chapter& chapter : Chapters()) {
        // Starts afresh for each chapter, so music left on in one is not charged to the next.
        bool borrowedMusic = false;  // a tune other than the café's own is playing
        for (const Row& row : chapter.rows) {
            // Comparing with "" instead of testing for emptiness makes a failure print the reason
            // itself.
            EXPECT_EQ(UnresolvedIn(row), "") << row.where << " (" << row.templet << ")";
            // Only clips with "bgm" in their name touch the flag: bgm_carol sets it, bgm_main
            // clears it, and a sound effect in between leaves it alone.
            if (row.templet == "Sound" && engine::Contains(First(row), "bgm")) borrowedMusic = First(row) != "bgm_main";
        }
        EXPECT_FALSE(borrowedMusic) << chapter.customer << " " << chapter.key
                                    << " leaves its music playing: give bgm_main back before the end";
    }
}

TEST(StoryTables, EveryKindOfRowIsShippedSomewhere) {
    using Case = std::function<bool(const Row& row, const Row* next)>;
    // Each case pairs the words shown on failure with a test of one row; next is the following row
    // of the same chapter, or null after the last.
    const std::vector<std::pair<std::string, Case>> cases = {
        {"Hana standing on the left",
         [](const Row& r, const Row*) { return r.templet == "TalkLeft" && First(r) == "Hana"; }},
        {"Hana on the left keeping her last animation",
         [](const Row& r, const Row*) {
             return r.templet == "TalkLeft" && First(r) == "Hana" && r.resource.size() < 2;
         }},
        {"tutoman standing on the left",
         [](const Row& r, const Row*) { return r.templet == "TalkLeft" && First(r) == "tutoman"; }},
        {"the cat's mew", [](const Row& r, const Row*) { return IsCatRow(r) && First(r) == "mya_cat"; }},
        {"another cat animation", [](const Row& r, const Row*) { return IsCatRow(r) && First(r) != "mya_cat"; }},
        {"a seated customer drinking",
         [](const Row& r, const Row*) {
             // The size test guards resource[1] as well, and must stay in front of it.
             return IsTalk(r) && r.resource.size() > 2 && engine::Contains(r.resource[1], "drink");
         }},
        {"Table1", [](const Row& r, const Row*) { return r.templet == "Table1"; }},
        {"Table2", [](const Row& r, const Row*) { return r.templet == "Table2"; }},
        {"Table3", [](const Row& r, const Row*) { return r.templet == "Table3"; }},
        {"Table4", [](const Row& r, const Row*) { return r.templet == "Table4"; }},
        {"Table5", [](const Row& r, const Row*) { return r.templet == "Table5"; }},
        {"Table6", [](const Row& r, const Row*) { return r.templet == "Table6"; }},
        {"a heart on a table", [](const Row& r, const Row*) { return IsTable(r) && First(r) == "Heart"; }},
        {"a drink on a table", [](const Row& r, const Row*) { return IsTable(r) && IsTea(First(r)); }},
        {"a set doll on a table", [](const Row& r, const Row*) { return IsTable(r) && IsSetDoll(First(r)); }},
        {"a picture on a table", [](const Row& r, const Row*) { return IsTable(r) && !IsItem(First(r)); }},
        {"music", [](const Row& r, const Row*) { return r.templet == "Sound" && First(r) == "bgm_carol"; }},
        {"the café's music back",
         [](const Row& r, const Row*) { return r.templet == "Sound" && First(r) == "bgm_main"; }},
        {"a sound effect",
         [](const Row& r, const Row*) { return r.templet == "Sound" && !engine::Contains(First(r), "bgm"); }},
        {"a thought followed by a sound",
         [](const Row& r, const Row* next) { return r.templet == "Talkpop" && next && next->templet == "Sound"; }},
        {"a hint picture", [](const Row& r, const Row*) { return r.templet == "Mini"; }},
        {"a reward", [](const Row& r, const Row*) { return r.templet == "Get"; }},
    };
    for (const auto& [name, matches] : cases) {
        bool found = false;
        for (const Chapter& chapter : Chapters())
            for (std::size_t i = 0; i < chapter.rows.size() && !found; ++i)
                found = matches(chapter.rows[i], i + 1 < chapter.rows.size() ? &chapter.rows[i + 1] : nullptr);
        EXPECT_TRUE(found) << "no shipped chapter has " << name;
    }
}

// A drink hides the table place that shows the same drink until the next
// animation; a chapter that drinks one shows it first, or the hiding is never seen.
TEST(StoryTables, ADrinkOnATableIsDrunkInItsChapter) {
    // One chapter anywhere is enough; the test does not ask this of every chapter that has a
    // drink.
    bool seen = false;
    for (const Chapter& chapter : Chapters()) {
        // Filled in row order and renewed for each chapter, so a drink counts only if an earlier
        // row of the same chapter put it on a table.
        std::set<std::string> onTables;
        for (const Row& row : chapter.rows) {
            if (IsTable(row) && IsTea(First(row))) onTables.insert(First(row));
            if (IsTalk(row) && row.resource.size() > 2 && engine::Contains(row.resource[1], "drink"))
                seen = seen || onTables.contains(row.resource[2]);
        }
    }
    EXPECT_TRUE(seen) << "no chapter drinks the tea it put on a table";
}

// Dearest drink a first chapter may ask for, in cents: one a new café can brew.
constexpr int kCheapDrink = 500;

TEST(StoryTables, RequirementsNameThingsAPlayerCanGive) {
    for (const Chapter& chapter : Chapters()) {
        const Row& title = chapter.rows.front();
        // The two cells of a pair are parallel lists: the count at position i belongs to the name
        // at position i.
        for (const auto& [names, counts] :
             {std::pair{"RequireItem", "RequireItemCount"}, std::pair{"RequirePresent", "RequirePresentCount"}}) {
            const std::string cell = CellText(*title.json, names);
            // An empty name cell means nothing is asked for, and its count cell is then not looked
            // at.
            if (cell.empty()) continue;
            const std::vector<std::string> asked = CellPieces(cell);
            const std::vector<std::string> many = CellPieces(CellText(*title.json, counts));
            // Stops the test on a mismatch, since the loop below reads many[i] for every index of
            // asked.
            ASSERT_EQ(asked.size(), many.size()) << title.where << " " << names << " and " << counts;
            for (std::size_t i = 0; i < asked.size(); ++i) {
                int n = 0;
                EXPECT_TRUE(engine::TryParseInt(many[i], n) && n >= 1)
                    << title.where << " " << counts << " " << many[i];
                // names is a plain character pointer, so it is wrapped in a string to compare text
                // and not addresses. Keywords count only for RequireItem; a present must be a real
                // item.
                const bool keyword = std::string(names) == "RequireItem" && kKeywords.contains(asked[i]);
                EXPECT_TRUE(IsItem(asked[i]) || keyword) << title.where << " " << names << " names " << asked[i];
            }
        }
        if (chapter.key == "Chapter1") {
            // The whole cell is taken as one name, so a list of two drinks fails IsTea.
            const std::string drink = CellText(*title.json, "RequireItem");
            // IsTea comes first because it proves the item exists before its price is read. A
            // price of 500 still passes and 501 does not.
            EXPECT_TRUE(IsTea(drink) && Items()[drink].at("DollarPrice").get<int>() <= kCheapDrink &&
                        CellText(*title.json, "RequireItemCount") == "1" &&
                        CellText(*title.json, "RequirePresent").empty() &&
                        CellText(*title.json, "RequireStory").empty())
                << title.where << ": a new game opens the first chapter with one drink";
        }
    }
}

}  // namespace
