// The shipped doll data read as files: every paper's cotton note and tint,
// the ordinary threads and their special twins, the sets their papers and
// repair items make, the skins and bones the doll skeleton holds for every
// shipped paper, the material shop's rows and the workshop's simple popups.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/text.h"
#include "game/dolls/ui_doll_make.h"

namespace {

using nlohmann::json;

// A file that cannot be opened records a failure and yields a null value, over which a direct
// range loop runs zero times. Malformed JSON throws from parse instead and ends the test.
json Read(const std::string& relative) {
    std::ifstream in(std::string(CAFE_GAME_DATA_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    return in ? json::parse(in) : json();
}

// Expects six hex digits with no leading "#". The cast to unsigned char is needed because isxdigit
// is undefined for negative char values.
bool IsHtmlHex(const std::string& tint) {
    if (tint.size() != 6) return false;
    for (char c : tint)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The number after the last "_", "" for none.
std::string NumberOf(const std::string& name) {
    // "Doll_5" gives "5" and "paper_ear_0" gives "0". A name that ends in "_" also gives an empty
    // string, the same as a name without one.
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? "" : name.substr(cut + 1);
}

class ShippedDolls : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows are keyed by VariableName, so of two rows with one name the later wins, and rows
        // without a name would share the empty key. The range loop keeps the temporary returned by
        // Read alive until it ends.
        for (const json& row : Read("MySelfJson/JsonItemData_cn.json"))
            if (row.value("Category", "") == "doll") byName[row.value("VariableName", "")] = row;
    }
    // Returns copies in name order. The match is case-sensitive: the repair items are asked for as
    // "Repair", the others in lower case.
    std::vector<json> Rows(const std::string& sub) const {
        std::vector<json> out;
        for (const auto& [name, row] : byName)
            if (row.value("SubCategory", "") == sub) out.push_back(row);
        return out;
    }
    static bool IsPartPaper(const json& row) {
        static const std::set<std::string> parts = {"head", "body", "ear", "leg", "tail"};
        // Papers whose SubInfo is not one of the five parts are left out, which lets later code
        // look the part up in its tables without a fallback.
        return row.value("SubCategory", "") == "paper" && parts.count(row.value("SubInfo", ""));
    }
    std::map<std::string, json> byName;
};

TEST_F(ShippedDolls, EveryPaperHasAWholeCottonNoteAndALightTint) {
    // Counts the papers really examined, since with no matching rows every check in the loop would
    // pass without having run.
    int papers = 0;
    for (const json& row : Rows("paper")) {
        if (!IsPartPaper(row)) continue;
        ++papers;
        const std::string name = row.value("VariableName", "");
        int cotton = -1;
        // The parse is tested first, so the range check only looks at a number that was read. A
        // missing Note arrives as an empty string and is reported with the paper's name.
        EXPECT_TRUE(engine::TryParseInt(row.value("Note", ""), cotton) && cotton >= 0 && cotton <= 5)
            << name << " note '" << row.value("Note", "") << "'";
        EXPECT_TRUE(IsHtmlHex(row.value("ColorTint", ""))) << name;
        EXPECT_EQ(row.value("SpriteName", ""), name) << "the renderer picks the skin by the sprite name";
    }
    EXPECT_GE(papers, 20) << "four sets of five papers";
}

TEST_F(ShippedDolls, EveryOrdinaryThreadHasASpecialTwinOfItsTint) {
    std::set<std::string> colours, specialTints;
    for (const json& row : Rows("thread")) {
        const std::string name = row.value("VariableName", "");
        if (row.value("SubInfo", "") == "special") {
            // Tints are compared in lower case, so "FFAA00" and "ffaa00" count as one colour here
            // and in the paper check below.
            specialTints.insert(engine::ToLowerAscii(row.value("ColorTint", "")));
            continue;
        }
        EXPECT_EQ(row.value("SubInfo", ""), "normal") << name;
        // rfind with position 0 is a starts-with test. It secures the naming rule the next lookup
        // relies on: "thread_27" must have its twin under "spethread_27".
        ASSERT_EQ(name.rfind("thread_", 0), 0u) << name;
        const auto twin = byName.find("spe" + name);
        // Has to stop the test, because the iterator is dereferenced right after it.
        ASSERT_NE(twin, byName.end()) << name << " has no special twin";
        EXPECT_EQ(twin->second.value("SubInfo", ""), "special") << twin->first;
        EXPECT_EQ(engine::ToLowerAscii(twin->second.value("ColorTint", "")),
                  engine::ToLowerAscii(row.value("ColorTint", "")))
            << twin->first;
        EXPECT_GT(twin->second.value("UsePrice", 0), 0) << twin->first << ": a missing thread is paid in dollars";
        colours.insert(engine::ToLowerAscii(row.value("ColorTint", "")));
    }
    EXPECT_GE(colours.size(), 5u);
    // Every set can be sewn, and repaired, in its own colour.
    for (const json& row : Rows("paper"))
        if (IsPartPaper(row)) {
            // Runs after the thread loop, which fills both colour sets. A paper needs its tint
            // among the ordinary threads for sewing and among the special ones for repair.
            EXPECT_TRUE(colours.count(engine::ToLowerAscii(row.value("ColorTint", "")))) << row["VariableName"];
            EXPECT_TRUE(specialTints.count(engine::ToLowerAscii(row.value("ColorTint", "")))) << row["VariableName"];
        }
}

TEST_F(ShippedDolls, EverySetDollAndRepairItemHasItsFivePapers) {
    std::set<std::string> sets;
    for (const json& row : Rows("doll")) {
        const std::string name = row.value("VariableName", "");
        EXPECT_EQ(row.value("SubInfo", ""), "spine") << name;
        // The set numbers come from the doll names, and the papers and repair items below are
        // checked against them. A new doll therefore brings its own requirements without a change
        // here.
        sets.insert(NumberOf(name));
    }
    EXPECT_TRUE(sets.count("5")) << "a main quest asks for Doll_5";
    EXPECT_GE(sets.size(), 4u);
    bool sharedEar = false;
    for (const std::string& n : sets) {
        for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
            const std::string own = std::string("paper_") + part + "_" + n;
            // The judgement looks the set's own paper up even where the shared one is sewn.
            EXPECT_TRUE(byName.count(own)) << own;
        }
        if (UI_DollMake::IsEarHere(n)) {
            sharedEar = true;
            EXPECT_TRUE(byName.count("paper_ear_0"));
        }
        // The shared tail is required only if some set uses it. Unlike the ear, no set has to.
        if (UI_DollMake::IsTailHere(n)) {
            EXPECT_TRUE(byName.count("paper_tail_0"));
        }
    }
    EXPECT_TRUE(sharedEar) << "one set is sewn with the shared ear";
    const std::vector<json> repairs = Rows("Repair");
    EXPECT_GE(repairs.size(), 2u);
    for (const json& row : repairs) {
        // The set number is the second piece between underscores, not the last as in NumberOf, so
        // a repair item's name may go on after it. The size check guards the index.
        const std::vector<std::string> pieces = engine::Split(row.value("VariableName", ""), '_');
        ASSERT_GE(pieces.size(), 2u) << row["VariableName"];
        EXPECT_TRUE(sets.count(pieces[1])) << row["VariableName"] << " makes no shipped set";
        EXPECT_FALSE(row.value("KorName", "").empty()) << "the new doll's name";
    }
}

TEST_F(ShippedDolls, TheSkeletonHoldsEveryShippedPapersSkinAndBones) {
    const json skeleton = Read("Skeletons/doll.json");
    std::set<std::string> bones;
    for (const json& bone : skeleton["bones"]) bones.insert(bone.value("name", ""));
    const json& skins = skeleton["skins"];
    // Each of the five parts has an entry here, so at() cannot throw for a paper that passed
    // IsPartPaper. The bone table below has none for body, hence the count check before its
    // lookup.
    const std::map<std::string, std::vector<std::string>> slots = {
        {"head", {"head_back"}},          {"body", {"body_back"}}, {"ear", {"ear_back", "ear_B_back"}},
        {"leg", {"leg_F_back", "leg_B_back"}}, {"tail", {"tail_back"}}};
    const std::map<std::string, std::vector<std::string>> refs = {
        {"head", {"ear", "eye", "nose", "cheek_L", "neck"}}, {"ear", {"ear_side"}}, {"leg", {"hand"}},
        {"tail", {"tail_root"}}};
    bool someCheekR = false;
    for (const json& row : Rows("paper")) {
        if (!IsPartPaper(row)) continue;
        const std::string part = row.value("SubInfo", "");
        const std::string n = NumberOf(row.value("SpriteName", ""));
        // The skin group for legs is plural while the part is not: a leg paper of set 1 needs the
        // skin "legs/1", a head paper "head/1".
        const std::string skin = (part == "leg" ? "legs" : part) + "/" + n;
        // Must be fatal: the skins are read through a const reference, and indexing a const JSON
        // object by a missing key is undefined. The contains chain below is ordered for the same
        // reason.
        ASSERT_TRUE(skins.contains(skin)) << skin;
        for (const std::string& slot : slots.at(part)) {
            // The attachment has to carry the name of its slot, as in skin "ear/1", slot
            // "ear_back", attachment "ear_back".
            EXPECT_TRUE(skins[skin].contains(slot) && skins[skin][slot].contains(slot)) << skin << " " << slot;
        }
        if (refs.count(part)) {
            for (const std::string& bone : refs.at(part)) EXPECT_TRUE(bones.count(bone + "_" + n)) << bone << "_" << n;
        }
        // The second cheek bone is optional per head, so its presence is gathered over all papers
        // and asked for once at the end.
        if (part == "head") someCheekR = someCheekR || bones.count("cheek_R_" + n);
    }
    EXPECT_TRUE(someCheekR) << "some head carries the second cheek bone";
}

TEST_F(ShippedDolls, TheMaterialShopSellsEveryPaperAndThreadItLists) {
    std::set<int> rows;
    for (const json& row : Read("MySelfJson/JsonShopData_Materior_cn.json")) rows.insert(row.value("ItemCode", 0));
    for (const auto& [name, row] : byName)
        if (row.value("ShopType", "") == "material") {
            // Checks one direction only: each doll item marked for the material shop needs a row.
            // Shop rows that match no doll item pass unnoticed.
            EXPECT_TRUE(rows.count(row.value("ItemCode", 0))) << name << " has no material-shop row";
        }
}

TEST_F(ShippedDolls, TheWorkshopsSimplePopupsAreTitledApart) {
    const json popups = Read("MySelfJson/JsonSimplePopupData_cn.json");
    std::map<std::string, std::string> texts;
    for (const json& row : Read("MySelfJson/JsonOutput_cn.json"))
        texts[row.value("Code", "")] = row.value("English", "");
    std::set<std::string> titles;
    for (const char* key : {"simplepopup13", "simplepopup52", "simplepopup71", "simplepopup72", "simplepopup101", "simplepopup115"}) {
        ASSERT_TRUE(popups.contains(key)) << key;
        // Indexing the map by an unknown code inserts an empty text, so a missing code and an
        // untranslated one both fail the check below.
        const std::string title = texts[popups[key].value("TitleCode", "")];
        EXPECT_FALSE(title.empty()) << key;
        EXPECT_FALSE(texts[popups[key].value("ContentCode", "")].empty()) << key;
        // Compares the resolved English titles and not their codes, so two different codes with
        // the same wording are caught too.
        EXPECT_TRUE(titles.insert(title).second) << key << " shares its title";
    }
}

// A doll item without its picture draws the engine's missing-sprite pattern in
// every list, slot and shop row that shows it.
TEST_F(ShippedDolls, EveryDollItemHasItsPicture) {
    std::set<std::string> atlas;
    // The sheet is held in a variable because looping over a member of a temporary would leave the
    // reference dangling.
    const json sheet = Read("Atlases/Item_Doll.json");
    for (const json& sprite : sheet["sprites"]) atlas.insert(sprite.value("name", ""));
    for (const auto& [name, row] : byName) {
        const std::string sub = row.value("SubCategory", "");
        const std::string sprite = row.value("SpriteName", "");
        EXPECT_TRUE(atlas.count(sprite)) << name << " draws \"" << sprite << "\"";
        // Only the ordinary threads need a second picture, found under "line_" plus the sprite
        // name.
        if (sub == "thread" && row.value("SubInfo", "") == "normal") {
            EXPECT_TRUE(atlas.count("line_" + sprite)) << name << " has no outline";
        }
    }
}

}  // namespace
