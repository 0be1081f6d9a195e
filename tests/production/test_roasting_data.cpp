// The roasting station's shipped data read together: every roastable leaf
// has a row with a time, a drain and a reward that exists, and a tint for the
// pot; every picture, skin and animation the screen, the pot and the kitchen
// ask for by name exists; the roaster is for sale in dollars or hearts; the
// popups and texts the screen opens are rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_data.h"
#include "tests/support/shipped_tables.h"

using engine::Json;

namespace {

Json Table(const std::string& path) { return testing_support::ShippedTable(path); }
std::string Cell(const Json& row, const char* key) { return testing_support::CellText(row, key); }
int Number(const Json& row, const char* key) { return testing_support::CellNumber(row, key); }
std::vector<std::string> Split(const std::string& text) { return testing_support::CellPieces(text); }

// A failed load is recorded as a test failure but does not stop the test, and the pointer comes
// back null. Callers must check it before use.
std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& name) {
    std::string error;
    auto data =
        engine::SkeletonData::FromFile(std::string(CAFE_GAME_DATA_DIR) + "/Skeletons/" + name + ".json", &error);
    EXPECT_TRUE(data) << name << ": " << error;
    return data;
}

class RoastingData : public ::testing::Test {
protected:
    // Runs before each test, so every test gets freshly read tables and may add to the maps
    // without disturbing another.
    void SetUp() override {
        for (const Json& row : Table("MySelfJson/JsonItemData_cn.json")) {
            // Items are kept by name because the reward cells hold names, while the roasting and
            // shop rows hold codes. m_names leads from a code back to the name, and so to the
            // item's row.
            m_items[Cell(row, "VariableName")] = row;
            m_names[Number(row, "ItemCode")] = Cell(row, "VariableName");
        }
        const Json post = Table("JsonPlain/JsonPostProcess.json");
        // The table holds other kinds of processing too, so only the Roasting rows are kept. They
        // are filed under the leaf's item code, not under the table's own key.
        for (const auto& [key, row] : post.items())
            if (Cell(row, "Category") == "Roasting") m_rows[Number(row, "ItemCode")] = row;
        // The atlas list comes from the folder, so a new atlas is covered without a change here.
        // If two files share a stem the same table is read twice, and the set absorbs the repeated
        // names.
        for (const auto& file : std::filesystem::directory_iterator(std::string(CAFE_GAME_DATA_DIR) + "/Atlases")) {
            const std::string atlas = file.path().stem().string();
            const Json sprites = Table("Atlases/" + atlas + ".json");
            for (const Json& sprite : sprites.at("sprites")) m_sprites[atlas].insert(sprite.at("name").get<std::string>());
        }
        for (const Json& row : Table("MySelfJson/JsonOutput_cn.json")) m_texts[Cell(row, "Code")] = Cell(row, "Context");
    }
    // An unknown name throws, which fails the test at once. Tests that want a readable message
    // check m_items first.
    const Json& Item(const std::string& name) { return m_items.at(name); }
    // The lookup adds an empty set for an atlas it does not know, so a wrong atlas name gives
    // false instead of throwing.
    bool Has(const std::string& atlas, const std::string& sprite) { return m_sprites[atlas].contains(sprite); }
    bool InAnAtlas(const std::string& sprite) {
        for (const auto& [atlas, names] : m_sprites)
            if (names.contains(sprite)) return true;
        return false;
    }

    std::map<std::string, Json> m_items;
    std::map<int, std::string> m_names;
    // Roasting rows by the code of the leaf that goes in, not of the reward.
    std::map<int, Json> m_rows;
    // Sprite names by atlas. The same name may stand in several atlases, so Has asks one of them
    // and InAnAtlas asks them all.
    std::map<std::string, std::set<std::string>> m_sprites;
    std::map<std::string, std::string> m_texts;
};

// ---- rows ------------------------------------------------------------------------------

TEST_F(RoastingData, EveryRoastingRowHasATimeADrainAndARewardThatExists) {
    // Without this an empty table would pass, since the loop below would check nothing.
    ASSERT_FALSE(m_rows.empty());
    for (const auto& [code, row] : m_rows) {
        // Has to come first and stop the test, because the next line looks the code up with at()
        // and would throw on a missing one.
        ASSERT_TRUE(m_names.contains(code)) << code;
        SCOPED_TRACE(m_names.at(code));
        const std::vector<std::string> times = Split(Cell(row, "Time"));
        // Seconds by hand, then the gauge's drain per second.
        ASSERT_EQ(times.size(), 2u);
        // stoi keeps the whole part only, so a drain of "0.5" would read as 0 and fail, and a
        // piece that is not a number throws.
        EXPECT_GT(std::stoi(times[0]), 0);
        EXPECT_GT(std::stoi(times[1]), 0);
        // The cell holds item names, and only the first is used as the reward.
        const std::string reward = Split(Cell(row, "RewardItemCode")).front();
        ASSERT_TRUE(m_items.contains(reward)) << reward;
        // The pot tints the leaves with the leaf's first colour.
        const std::string tint = Split(Cell(Item(m_names.at(code)), "ColorTint")).front();
        // Six hex digits and nothing else: a leading # would fail both this length check and the
        // digit check after it.
        EXPECT_EQ(tint.size(), 6u) << tint;
        EXPECT_EQ(tint.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << tint;
    }
    // Pins one row to its exact values, so a change in balance shows up here. With "60,4" a full
    // gauge of 100 left alone would be empty after 25 of the 60 seconds.
    const Json& green = m_rows.at(Number(Item("Greentea_Leaf"), "ItemCode"));
    EXPECT_EQ(Cell(green, "Time"), "60,4");
    EXPECT_EQ(Cell(green, "RewardItemCode"), "Roastedtea_Leaf");
}

TEST_F(RoastingData, TheAutoRoasterIsSoldInTheMaterialShopAtItsItemPrice) {
    const Json& machine = Item("machine_roast");
    // The roaster is a single machine, so the player can own no more than one.
    EXPECT_EQ(Number(machine, "ItemMaxCount"), 1);
    std::map<int, Json> material;
    for (const Json& row : Table("MySelfJson/JsonShopData_Materior_cn.json")) material[Number(row, "ItemCode")] = row;
    ASSERT_TRUE(material.contains(Number(machine, "ItemCode")));
    const Json& row = material.at(Number(machine, "ItemCode"));
    const std::string type = Cell(row, "PriceType");
    ASSERT_TRUE(type == "dollar" || type == "heart") << type;
    // The same price stands in two tables and must agree. The shop row's currency decides which of
    // the item's two price columns it is held against.
    EXPECT_EQ(std::stoi(Split(Cell(row, "Price")).front()),
              Number(machine, type == "dollar" ? "DollarPrice" : "HeartPrice"));
}

// ---- pictures, skins, animations --------------------------------------------------------

TEST_F(RoastingData, EveryLeafAndRewardHasThePicturesAndAnimationTheScreenNames) {
    auto ingredient = Skeleton("ingredient");
    ASSERT_TRUE(ingredient);
    for (const auto& [code, row] : m_rows) {
        const std::string leaf = m_names.at(code);
        const std::string reward = Split(Cell(row, "RewardItemCode")).front();
        SCOPED_TRACE(leaf + " -> " + reward);
        // The batch's leaf and count show the leaf's icon.
        EXPECT_TRUE(Has("Item_Harvest", Cell(Item(leaf), "SpineName") + "_icon"));
        // The screen builds its picture names from this one cell by adding an ending, so it must
        // be filled: an empty cell would ask for a sprite called "_icon".
        const std::string spine = Cell(Item(reward), "SpineName");
        ASSERT_FALSE(spine.empty());
        EXPECT_TRUE(ingredient->HasAnimation(spine));
        // The ready bubble, the collect effect and the main screen's notice.
        EXPECT_TRUE(Has("Item_Kitchen", spine + "_icon"));
        // The same icon name is needed in both atlases, as each is asked on its own and one cannot
        // stand in for the other.
        EXPECT_TRUE(Has("Item_Harvest", spine + "_icon"));
        // The cup's layer in the kitchen.
        EXPECT_TRUE(Has("Item_Kitchen", spine + "_mat"));
    }
}

// Every sprite and skeleton the screen's template and the room name is there.
TEST_F(RoastingData, TheScreenAndTheRoomNameOnlyPicturesAndSkeletonsThatExist) {
    std::vector<std::string> missing;
    // Calls itself for the children, so it has to be a std::function with a name it can capture. A
    // node without components or children is simply passed over.
    std::function<void(const Json&)> walk = [&](const Json& node) {
        for (const Json& component : node.value("components", Json::array())) {
            // Missing names are gathered instead of failing at the first, so one run lists them
            // all.
            if (component.contains("sprite") && !InAnAtlas(component.at("sprite").get<std::string>()))
                missing.push_back(component.at("sprite").get<std::string>());
            if (component.contains("skeletonData")) {
                auto skeleton = Skeleton(component.at("skeletonData").get<std::string>());
                const std::string animation = component.value("startingAnimation", std::string());
                // A skeleton that failed to load has already been reported, and one without a
                // starting animation has nothing to check.
                if (skeleton && !animation.empty()) EXPECT_TRUE(skeleton->HasAnimation(animation)) << animation;
            }
        }
        for (const Json& child : node.value("children", Json::array())) walk(child);
    };
    walk(Table("Templates/UI_Roasting.json"));
    // The strip holds all the rooms, so only the pot inside Tea_Roasting is walked. The roasting
    // screen's own template above is walked whole.
    const Json strip = Table("Templates/AreaStrip.json");
    for (const Json& area : strip.at("children"))
        if (area.value("name", std::string()) == "Tea_Roasting")
            for (const Json& part : area.at("children"))
                if (part.value("name", std::string()) == "RoastingPot") walk(part);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    // The fire's own pictures.
    const Json fire = Table("Skeletons/roast_fire.json");
    // Skins hold slots, and slots hold attachments. An attachment that names no sprite uses its
    // own key as the sprite's name.
    for (const auto& [skin, slots] : fire.at("skins").items())
        for (const auto& [slot, attachments] : slots.items())
            for (const auto& [key, attachment] : attachments.items())
                EXPECT_TRUE(InAnAtlas(attachment.value("sprite", key))) << key;
    // Asked of one named atlas, which is stricter than the walk above, where any atlas will do.
    for (const char* icon : {"icon_add", "icon_reset"}) EXPECT_TRUE(Has("Icon", icon)) << icon;
    EXPECT_TRUE(Has("UIButton", "Heart"));
}

// ---- popups and texts -------------------------------------------------------------------

TEST_F(RoastingData, TheScreensPopupsAndTextsAreRows) {
    const Json simple = Table("MySelfJson/JsonSimplePopupData_cn.json");
    for (const char* code :
         {"simplepopup23", "simplepopup31", "simplepopup32", "simplepopup33", "simplepopup37", "simplepopup38"}) {
        ASSERT_TRUE(simple.contains(code)) << code;
        // An empty code is allowed, since a popup may go without a title or a button. A code that
        // is filled in must lead to a text.
        for (const char* key : {"TitleCode", "ContentCode", "LeftButtonCode", "RightButtonCode"}) {
            const std::string text = Cell(simple.at(code), key);
            EXPECT_TRUE(text.empty() || m_texts.contains(text)) << code << " " << key << " " << text;
        }
    }
    // The double offer fills in both totals; the repairs show their price.
    EXPECT_NE(m_texts.at(Cell(simple.at("simplepopup23"), "ContentCode")).find("{1}"), std::string::npos);
    // These repair popups must name a currency in their row.
    for (const char* repair : {"simplepopup32", "simplepopup33", "simplepopup38"})
        EXPECT_FALSE(Cell(simple.at(repair), "PriceType").empty()) << repair;
    for (const char* code : {"toast_0102", "toast_0140", "toast_0141", "toast_0165", "toast_0172", "toast_0206",
                             "system_0042", "system_0047", "system_0048", "system_0049", "system_roasted"}) {
        // Must stop the test when the row is missing, because the next line reads the text with
        // at().
        ASSERT_TRUE(m_texts.contains(code)) << code;
        EXPECT_FALSE(m_texts.at(code).empty()) << code;
    }
}

}  // namespace
