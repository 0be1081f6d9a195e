// The garden's shipped data read together: every seed grows by a "Plant" row
// and every leaf it gives dries by a "Dry" row; every picture, skin and
// animation the slots ask for by name exists; the popups and texts the garden
// opens are rows; the shelves, soils, seeds and pots are for sale.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/items/item_services.h"
#include "game/ui/widgets/fixed_texts.h"
#include "tests/support/shipped_tables.h"

using engine::Json;

namespace {

Json Table(const std::string& path) { return testing_support::ShippedTable(path); }
std::string Cell(const Json& row, const char* key) { return testing_support::CellText(row, key); }
int Number(const Json& row, const char* key) { return testing_support::CellNumber(row, key); }
std::vector<std::string> Split(const std::string& text) { return testing_support::CellPieces(text); }
// What the slots do to a picture name before using it as a skin or sprite key.
std::string Cleaned(std::string name) {
    // Removes each occurrence wherever it stands, not only at the front, and searches from the
    // start again after every erase. "seed_x" and "tree_x" both come out as "x", which is what
    // lets one seed picture lead to its tree pictures and its pot skin.
    for (const char* part : {"seed_", "tree_"})
        for (size_t at; (at = name.find(part)) != std::string::npos;) name.erase(at, std::string(part).size());
    return name;
}

// Reads the tables afresh for each test and indexes them so that tests can join them: an item's
// name gives its row, the row's ItemCode gives its "Plant" or "Dry" row, and that row's rewards
// are item names again. Tests only read the maps after SetUp, so references returned by Item stay
// valid for the whole test.
class GardenData : public ::testing::Test {
protected:
    void SetUp() override {
        // Fills both directions at once, name to row and code to name, because the process rows
        // are keyed by code while their rewards are names. If a name or a code came twice, the
        // later row would win.
        for (const Json& row : Table("MySelfJson/JsonItemData_cn.json")) {
            m_items[Cell(row, "VariableName")] = row;
            m_names[Number(row, "ItemCode")] = Cell(row, "VariableName");
        }
        // The table needs a name of its own: items() only refers to it, so a temporary would be
        // gone before the loop reads its first row.
        const Json post = Table("JsonPlain/JsonPostProcess.json");
        // Category comes first because one item code can have a row in more than one process. The
        // row's own key in the table is not used.
        for (const auto& [key, row] : post.items()) m_post[Cell(row, "Category")][Number(row, "ItemCode")] = row;
        for (const char* atlas : {"Harvest", "Item_Harvest", "Item_Kitchen", "Item_Doll", "Item_SpecialShop", "Item_Temp"}) {
            const Json file = Table(std::string("Atlases/") + atlas + ".json");
            for (const Json& sprite : file.at("sprites")) m_sprites[atlas].insert(sprite.at("name").get<std::string>());
        }
        for (const Json& row : Table("MySelfJson/JsonOutput_cn.json")) m_texts.insert(Cell(row, "Code"));
    }
    // An unknown name throws from at(), which ends the test as failed, so callers use the row
    // without checking it.
    const Json& Item(const std::string& name) { return m_items.at(name); }
    // An atlas that SetUp did not load counts as empty, so a new atlas name must be added to the
    // list there before its pictures can be found.
    bool Has(const char* atlas, const std::string& sprite) { return m_sprites[atlas].contains(sprite); }
    // Leaves out "Harvest", which is loaded too: an item picture found only there does not count.
    bool InAnItemAtlas(const std::string& sprite) {
        for (const char* atlas : {"Item_Doll", "Item_Harvest", "Item_Kitchen", "Item_SpecialShop", "Item_Temp"})
            if (Has(atlas, sprite)) return true;
        return false;
    }
    // Names come back in the map's sorted order, not in the table's order.
    std::vector<std::string> Harvest(const char* subCategory) {
        std::vector<std::string> names;
        for (const auto& [name, row] : m_items)
            if (Cell(row, "Category") == "harvest" && Cell(row, "SubCategory") == subCategory) names.push_back(name);
        return names;
    }
    // In spite of the column's name, the pieces are item names, looked up in m_items and not in
    // m_names.
    std::vector<std::string> Rewards(const Json& row) { return Split(Cell(row, "RewardItemCode")); }
    // Uses EXPECT because ASSERT can only stand in a function returning void. A failed load
    // therefore still returns null, and each caller must assert the pointer before using it.
    static std::shared_ptr<const engine::SkeletonData> Skeleton(const char* name) {
        std::string error;
        auto data = engine::SkeletonData::FromFile(std::string(CAFE_GAME_DATA_DIR) + "/Skeletons/" + name + ".json",
                                                   &error);
        EXPECT_TRUE(data) << error;
        return data;
    }

    std::map<std::string, Json> m_items;
    std::map<int, std::string> m_names;
    // Category, then ItemCode, then the process row.
    std::map<std::string, std::map<int, Json>> m_post;
    std::map<std::string, std::set<std::string>> m_sprites;
    std::set<std::string> m_texts;
};

// ---- rows ------------------------------------------------------------------------------

TEST_F(GardenData, EverySeedGrowsInThreeStagesIntoItemsThatExist) {
    const std::set<std::string> sizes = {"small", "middle", "large"};
    for (const std::string& seed : Harvest("seed")) {
        SCOPED_TRACE(seed);
        const int code = Number(Item(seed), "ItemCode");
        // Has to be an ASSERT, since at() on the next line would throw for a missing code. It also
        // ends the whole test, so seeds later in the order are not looked at.
        ASSERT_TRUE(m_post["Plant"].contains(code));
        const Json& row = m_post["Plant"].at(code);
        const std::vector<std::string> times = Split(Cell(row, "Time"));
        // Loading and healing step through three stages.
        ASSERT_EQ(times.size(), 3u);
        for (const std::string& t : times) EXPECT_GT(std::stoi(t), 0);
        for (const std::string& reward : Rewards(row)) EXPECT_TRUE(m_items.contains(reward)) << reward;
        // The picker refuses a pot size a seed's note does not list: each must be a real size.
        const std::string note = Cell(Item(seed), "Note");
        // An empty note is allowed and names no size to check.
        if (!note.empty()) {
            for (const std::string& size : Split(note)) EXPECT_TRUE(sizes.contains(size)) << size;
        }
    }
    // The order of the rewards matters: the first one decides the ripe crop's bubble, and "Heart"
    // has a picture name of its own there.
    EXPECT_EQ(Rewards(m_post["Plant"].at(Number(Item("Heart_Seed"), "ItemCode"))).front(), "Heart");
    EXPECT_EQ(Cell(Item("Heart_Seed"), "SubInfo"), "special");
    EXPECT_EQ(Cell(Item("Heart_Seed"), "Note"), "large");
}

TEST_F(GardenData, EveryLeafAPotGivesDriesAndEveryDryRowNamesItems) {
    for (const auto& [code, row] : m_post["Plant"])
        for (const std::string& reward : Rewards(row)) {
            const Json& item = Item(reward);
            // Only rewards marked "freshleaf" have to dry; a pot may give other things, which need
            // no "Dry" row.
            if (Cell(item, "SubInfo") != "freshleaf") continue;
            EXPECT_TRUE(m_post["Dry"].contains(Number(item, "ItemCode"))) << reward;
        }
    for (const auto& [code, row] : m_post["Dry"]) {
        // Also a check: a "Dry" row whose code belongs to no item throws here and fails the test.
        SCOPED_TRACE(m_names.at(code));
        EXPECT_FALSE(Split(Cell(row, "Time")).empty());
        for (const std::string& reward : Rewards(row)) EXPECT_TRUE(m_items.contains(reward)) << reward;
    }
    // Mildewed leaves are written back as "Freshtea_Leaf" at its second stage.
    EXPECT_GE(Split(Cell(m_post["Dry"].at(Number(Item("Freshtea_Leaf"), "ItemCode")), "Time")).size(), 2u);
}

TEST_F(GardenData, PotsSoilsAndSeedsAreForSaleAndTheShelvesInTheCurrencyShop) {
    std::map<int, Json> material, currency;
    for (const Json& row : Table("MySelfJson/JsonShopData_Materior_cn.json")) material[Number(row, "ItemCode")] = row;
    for (const Json& row : Table("MySelfJson/JsonShopData_CurrencyShop_cn.json"))
        currency[Number(row, "ItemCode")] = row;
    const std::set<std::string> money = {"dollar", "heart"};
    // Collects the sizes of pots priced in dollars or hearts. Pots with another price type must
    // still have a shop row, but they don't count towards the three sizes compared below.
    std::set<std::string> sizesSold;
    for (const char* sub : {"pot", "dirt", "seed"})
        for (const std::string& name : Harvest(sub)) {
            const int code = Number(Item(name), "ItemCode");
            ASSERT_TRUE(material.contains(code)) << name;
            // The shop row repeats the item's SubInfo, so a change to one table must be made in
            // the other as well.
            EXPECT_EQ(Cell(material.at(code), "SubInfo"), Cell(Item(name), "SubInfo")) << name;
            if (std::string(sub) == "pot" && money.contains(Cell(material.at(code), "PriceType")))
                sizesSold.insert(Cell(Item(name), "SubInfo"));
        }
    // Stricter than for other goods: these four soils must be priced in dollars or hearts, not
    // merely have a row.
    for (const char* soil : {"Dirt1", "Dirt2", "Dirt3", "Dirt4"})
        EXPECT_TRUE(money.contains(Cell(material.at(Number(Item(soil), "ItemCode")), "PriceType"))) << soil;
    EXPECT_EQ(sizesSold, (std::set<std::string>{"small", "middle", "large"}));
    // The screen buys a shelf at its currency-shop row's first price.
    for (const char* shelf : {"item_addharvest1", "item_addharvest2", "item_dry"}) {
        SCOPED_TRACE(shelf);
        const Json& item = Item(shelf);
        ASSERT_TRUE(currency.contains(Number(item, "ItemCode")));
        const Json& row = currency.at(Number(item, "ItemCode"));
        EXPECT_EQ(Cell(row, "CategoryOutput"), "Item");
        EXPECT_EQ(Cell(row, "SubCategoryOutput"), "facility");
        const bool dollars = Cell(row, "PriceType") == "dollar";
        // Price can list several amounts and only the first is compared. With PriceType "dollar"
        // and a first price of 500, the item's DollarPrice must be 500; with another type it is
        // HeartPrice that must match.
        EXPECT_EQ(std::stoi(Split(Cell(row, "Price")).front()), Number(item, dollars ? "DollarPrice" : "HeartPrice"));
    }
}

// ---- pictures, skins, animations --------------------------------------------------------

TEST_F(GardenData, EveryPictureASlotNamesIsInItsAtlas) {
    for (const char* icon : {"want_base", "want_base_2", "want_base_3", "want_water", "want_dry", "want_heal",
                             "dry_mildew", "icon_growth_2", "icon_growth_3", "icon_growth_4"})
        EXPECT_TRUE(Has("Harvest", icon)) << icon;
    for (int level = 1; level <= 4; ++level)
        EXPECT_TRUE(Has("Item_Harvest", "tree_dead_" + std::to_string(level))) << level;
    for (const std::string& seed : Harvest("seed")) {
        const std::string sprite = Cell(Item(seed), "SpriteName");
        EXPECT_TRUE(Has("Item_Harvest", sprite)) << seed;
        // The prefix is required because the tree name is built from what is left: "seed_x"
        // becomes "x", then "tree_x_1" to "tree_x_4".
        EXPECT_EQ(sprite.rfind("seed_", 0), 0u) << seed;
        for (int level = 1; level <= 4; ++level)
            EXPECT_TRUE(Has("Item_Harvest", "tree_" + Cleaned(sprite) + "_" + std::to_string(level))) << seed;
    }
    for (const std::string& pot : Harvest("pot"))
        EXPECT_TRUE(Has("Item_Harvest", Cell(Item(pot), "SpriteName"))) << pot;
    // These pictures may lie in any of the item atlases, while seeds and pots must be in
    // "Item_Harvest".
    for (const char* sub : {"dirt", "etc"})
        for (const std::string& name : Harvest(sub)) EXPECT_TRUE(InAnItemAtlas(Cell(Item(name), "SpriteName"))) << name;
    // A ripe crop's bubble: its first reward's skeleton name, else its picture, + "_icon".
    for (const auto& [code, row] : m_post["Plant"]) {
        // "Heart" is tested by name and overrides both its skeleton name and its picture.
        const Json& reward = Item(Rewards(row).front());
        const std::string base = Cell(reward, "SpineName").empty() ? Cell(reward, "SpriteName") : Cell(reward, "SpineName");
        const std::string icon = Cell(reward, "VariableName") == "Heart" ? "heart_icon" : base + "_icon";
        EXPECT_TRUE(Has("Item_Kitchen", icon)) << icon;
    }
}

TEST_F(GardenData, EveryLeafSkeletonNameHasItsPicturesAndAnimation) {
    auto ingredient = Skeleton("ingredient");
    ASSERT_TRUE(ingredient);
    // Holds both ends of drying, the leaf that goes in and what comes out, since both need a
    // "dry_" picture below.
    std::set<std::string> leaves;
    for (const auto& [code, row] : m_post["Dry"]) {
        leaves.insert(m_names.at(code));
        for (const std::string& reward : Rewards(row)) leaves.insert(reward);
    }
    // The loop below skips items without a skeleton name, so these two are first required to have
    // one.
    for (const char* named : {"Freshtea_Leaf", "Greentea_Leaf"}) EXPECT_FALSE(Cell(Item(named), "SpineName").empty());
    for (const auto& [name, item] : m_items) {
        const std::string spine = Cell(item, "SpineName");
        if (spine.empty() || Cell(item, "Category") != "tea_mat") continue;
        SCOPED_TRACE(name);
        EXPECT_TRUE(ingredient->HasAnimation(spine));
        EXPECT_TRUE(Has("Item_Kitchen", spine + "_icon"));
        // The same icon must be in both atlases; being in one does not cover the other.
        EXPECT_TRUE(Has("Item_Harvest", spine + "_icon"));
        EXPECT_TRUE(Has("Item_Kitchen", spine + "_mat"));
        if (leaves.contains(name)) {
            EXPECT_TRUE(Has("Harvest", "dry_" + Cleaned(spine)));
        }
    }
}

TEST_F(GardenData, ThePotAndTheCanHaveWhatTheSlotsPlay) {
    auto pot = Skeleton("pot");
    auto can = Skeleton("watering");
    ASSERT_TRUE(pot && can);
    const int slot = pot->FindSlotIndex("pot");
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(pot->FindSkin("default"));
    EXPECT_TRUE(pot->FindSkin("default")->GetAttachment(slot, "Pot_M_1"));
    for (const char* animation : {"pot_choose", "dirt_choose", "seed_choose"})
        EXPECT_TRUE(pot->HasAnimation(animation)) << animation;
    // A seed's skin carries the same cleaned name as its tree pictures, so renaming the seed's
    // picture means renaming both.
    for (const std::string& seed : Harvest("seed"))
        EXPECT_TRUE(pot->FindSkin(Cleaned(Cell(Item(seed), "SpriteName")))) << seed;
    EXPECT_TRUE(can->HasAnimation("watering"));
    // Every picture the three skeletons draw is in an atlas.
    for (const char* name : {"pot", "watering", "ingredient"}) {
        // Walks the raw file by skin, slot and attachment, so skins that no test names are covered
        // too. An attachment without a "sprite" field is drawn under its own key.
        const Json file = Table(std::string("Skeletons/") + name + ".json");
        for (const auto& [skin, slots] : file.at("skins").items())
            for (const auto& [slotName, attachments] : slots.items())
                for (const auto& [key, attachment] : attachments.items())
                    EXPECT_TRUE(InAnItemAtlas(attachment.value("sprite", key))) << name << " " << skin << " " << key;
    }
}

// ---- popups and texts -------------------------------------------------------------------

TEST_F(GardenData, TheGardensPopupsAndTextsAreRows) {
    const Json simple = Table("MySelfJson/JsonSimplePopupData_cn.json");
    // Empty codes pass, since a popup may go without a title, a text or a button; a code that is
    // given must be a text row.
    auto expectCodes = [&](const Json& row, const std::string& what) {
        for (const char* key : {"TitleCode", "ContentCode", "LeftButtonCode", "RightButtonCode"}) {
            const std::string code = Cell(row, key);
            if (!code.empty()) {
                EXPECT_TRUE(m_texts.contains(code)) << what << " " << key << " " << code;
            }
        }
    };
    for (const char* code : {"simplepopup2", "simplepopup3", "simplepopup4", "simplepopup5", "simplepopup6",
                             "simplepopup7", "simplepopup16", "simplepopup22", "simplepopup28", "simplepopup29"}) {
        ASSERT_TRUE(simple.contains(code)) << code;
        expectCodes(simple.at(code), code);
        EXPECT_FALSE(Cell(simple.at(code), "LeftButtonCode").empty()) << code << ": left is the main action";
    }
    // This table's rows carry their code in a column, so they are indexed first; the simple popups
    // are already keyed by code.
    std::map<std::string, Json> cards;
    for (const Json& row : Table("JsonPlain/JsonItemPopup.json")) cards[Cell(row, "Code")] = row;
    for (const char* code : {"ItemPopup0005", "ItemPopup0006", "ItemPopup0007", "ItemPopup0017"}) {
        ASSERT_TRUE(cards.contains(code)) << code;
        expectCodes(cards.at(code), code);
    }
    for (const char* code : {"toast_0001", "toast_0002", "toast_0079", "toast_0127", "toast_0171", "toast_0183",
                             "toast_0195", "system_0407", FixedText::kSoil, FixedText::kAdWait})
        EXPECT_TRUE(m_texts.contains(code)) << code;
}

// The time buff is 600 s of growth timers, the supply buff 14400 s of plant food.
TEST_F(GardenData, TheBuffPopupsNameTheBuffTheyGive) {
    const Json simple = Table("MySelfJson/JsonSimplePopupData_cn.json");
    // m_texts keeps only the codes, and this test needs the wording as well.
    std::map<std::string, std::string> texts;
    for (const Json& row : Table("MySelfJson/JsonOutput_cn.json")) texts[Cell(row, "Code")] = Cell(row, "Context");
    struct Case {
        const char* popup;
        const char* title;
        const char* stock;  // Buffcount: 1 growth timers, 2 plant food
        const char* length;
    };
    // The lengths are the buffs' seconds in words: 600 / 60 = 10 minutes and 14400 / 3600 = 4
    // hours. Changing a buff's duration means changing its popup text and this table.
    const Case cases[] = {{"simplepopup6", FixedText::kBuffTimeTitle, "1", "10 minutes"},
                          {"simplepopup7", FixedText::kBuffVitaminTitle, "2", "4 hours"}};
    for (const Case& c : cases) {
        const Json& row = simple.at(c.popup);
        EXPECT_EQ(Cell(row, "TitleCode"), c.title) << c.popup;
        EXPECT_EQ(Cell(row, "Buffcount"), c.stock) << c.popup;
        const std::string content = texts.at(Cell(row, "ContentCode"));
        EXPECT_NE(content.find(c.length), std::string::npos) << content;
        EXPECT_EQ(content.find("30 minutes"), std::string::npos) << content;
    }
}

// ---- achievements ------------------------------------------------------------------------

TEST(GardenAchievements, NamesMapToTheirNumbers) {
    // Each name counts on from its group's first number: HARVEST1 to 16 give 48 to 63, DRY1 to 8
    // give 64 to 71, DEAD_POT1 to 3 give 72 to 74. Numbers outside a group, a leading zero,
    // trailing letters, a missing number and other names give nothing.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"HARVEST1", 48}, {"HARVEST16", 63}, {"DRY1", 64},       {"DRY8", 71},     {"DEAD_POT1", 72},
        {"DEAD_POT3", 74}, {"HARVEST17", {}}, {"HARVEST0", {}},   {"HARVEST01", {}}, {"DRY9", {}},
        {"DEAD_POT4", {}}, {"HARVEST", {}},   {"HARVEST1x", {}},  {"GOLD1", {}},    {"", {}},
    };
    for (const auto& [name, number] : cases) {
        const std::optional<Achievement> id = GardenAchievement(name);
        EXPECT_EQ(id.has_value(), number.has_value()) << name;
        // Both are tested so that a mismatch, already reported above, never reads an empty
        // optional.
        if (id && number) {
            EXPECT_EQ(static_cast<int>(*id), *number) << name;
        }
    }
}

}  // namespace
