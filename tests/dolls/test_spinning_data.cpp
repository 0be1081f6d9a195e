// The spinning station's shipped data: every set doll runs on the doll
// skeleton in its own parts, the wool balls have pictures the item lookup
// finds, and the station's texts and its help-doll question are rows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/math/mathf.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "tests/support/test_support.h"

namespace {

using nlohmann::json;

// A missing file marks the test failed and gives null JSON, over which a loop runs zero times.
// Text that is not valid JSON still throws from the parser.
json Read(const std::string& relative) {
    std::ifstream in(std::string(CAFE_GAME_DATA_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    return in ? json::parse(in) : json();
}

// Set number to the first tint of each of its papers, by part.
std::map<std::string, std::map<std::string, std::string>> ShippedSets() {
    std::map<std::string, json> byName;
    const json rows = Read("MySelfJson/JsonItemData_cn.json");
    // All rows are indexed before any set is built, because a doll's row may stand ahead of its
    // papers. If a name occurs twice, the later row wins.
    for (const json& row : rows) byName[row.value("VariableName", "")] = row;
    std::map<std::string, std::map<std::string, std::string>> sets;
    for (const json& row : rows) {
        const std::string name = row.value("VariableName", "");
        if (row.value("SubCategory", "") != "doll" || name.rfind("Doll_", 0) != 0) continue;
        // "Doll_3" gives "3", which leads to "paper_head_3" and the other four papers. A paper
        // without a row comes back as null JSON, on which value() throws, so a broken set cannot
        // pass unnoticed.
        const std::string n = engine::Split(name, '_')[1];
        for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
            const json& paper = byName[std::string("paper_") + part + "_" + n];
            sets[n][part] = engine::Split(paper.value("ColorTint", ""), ',')[0];
        }
    }
    return sets;
}

// Returns a value, so it can only use EXPECT; the fixture asserts on the pointer before a test
// uses it.
std::shared_ptr<const engine::SkeletonData> DollSkeleton() {
    std::string error;
    auto data = engine::SkeletonData::FromFile(std::string(CAFE_GAME_DATA_DIR) + "/Skeletons/doll.json", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Needs a bone that exists and a skeleton whose world transform was updated after the last pose
// change; otherwise the position is that of an older pose.
engine::Vector2 At(const engine::Skeleton& skeleton, const char* bone) {
    return skeleton.FindBone(bone)->GetSkeletonPosition();
}

class ShippedSpinning : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = DollSkeleton();
        ASSERT_TRUE(m_data);
        m_sets = ShippedSets();
        // The tests loop over the sets and would pass without checking a thing if none were found.
        ASSERT_GE(m_sets.size(), 4u);
    }
    std::shared_ptr<const engine::SkeletonData> m_data;
    std::map<std::string, std::map<std::string, std::string>> m_sets;
};

// The wheel plays "run<N>" on a help doll that nobody dressed, or that was
// dressed as another doll before: the run alone must show set N.
TEST_F(ShippedSpinning, EverySetDollRunsInItsOwnPartsFromAnySkin) {
    // Ear and leg fill two slots each, and both slots take the one tint of their paper.
    const std::map<std::string, std::vector<std::string>> slots = {
        {"head", {"head_back"}}, {"body", {"body_back"}}, {"ear", {"ear_back", "ear_B_back"}},
        {"leg", {"leg_F_back", "leg_B_back"}}, {"tail", {"tail_back"}}};
    for (const auto& [n, tints] : m_sets) {
        const std::string name = "run" + n;
        const engine::SkeletonClip* run = m_data->FindAnimation(name);
        ASSERT_TRUE(run) << name;
        EXPECT_GE(run->GetDuration(), 0.4f) << name;
        EXPECT_LE(run->GetDuration(), 0.6f) << name;
        // The empty string stands for a doll without a skin; the other two leave parts of another
        // doll for the run to replace.
        for (const char* skin : {"", "head/6", "legs/18"}) {
            engine::Skeleton skeleton(m_data);
            if (*skin) skeleton.SetSkin(skin);
            // The order matters: skin, setup pose, then the run, so the run has the last word on
            // each slot. World positions are computed after that, for the neck check below.
            skeleton.SetToSetupPose();
            // Time 0 is used because the right parts must show from the first frame, not only once
            // a later key is reached.
            run->Apply(skeleton, 0);
            skeleton.UpdateWorldTransform();
            for (const auto& [part, names] : slots)
                for (const std::string& slotName : names) {
                    const engine::Slot* slot = skeleton.FindSlot(slotName);
                    ASSERT_TRUE(slot && slot->GetAttachment()) << name << " " << slotName << " skin '" << skin << "'";
                    EXPECT_EQ(slot->GetAttachment()->GetSprite(), slotName) << name;
                    engine::Color tint;
                    // The sheet keeps its tints without the leading "#" that the colour parser is
                    // given here. Red and blue are then compared within 0.01, about 2.5 steps of
                    // 255, which leaves room for rounding.
                    ASSERT_TRUE(engine::TryParseHtmlColor("#" + tints.at(part), tint)) << n << " " << part;
                    EXPECT_NEAR(slot->GetAttachment()->GetColor().r, tint.r, 0.01f) << name << " " << slotName;
                    EXPECT_NEAR(slot->GetAttachment()->GetColor().b, tint.b, 0.01f) << name << " " << slotName;
                }
            for (const char* face : {"eye", "nose", "cheek_L"})
                EXPECT_TRUE(skeleton.FindSlot(face)->GetAttachment()) << name << " " << face;
            // The head sits where set N's head reference puts it.
            const engine::Vector2 neck = At(skeleton, "neck"), ref = At(skeleton, ("neck_" + n).c_str());
            EXPECT_NEAR(neck.x, ref.x, 0.01f) << name;
            EXPECT_NEAR(neck.y, ref.y, 0.01f) << name;
        }
    }
}

// A running bob that loops without a jump: the body rises between steps, the
// legs swap, the ears sway, and the last pose is the first.
TEST_F(ShippedSpinning, TheRunBobsSwapsLegsAndLoops) {
    for (const auto& [n, tints] : m_sets) {
        const engine::SkeletonClip* run = m_data->FindAnimation("run" + n);
        ASSERT_TRUE(run);
        const float d = run->GetDuration();
        struct Pose {
            engine::Vector2 body, ear;
            float earAngle;
            std::string front, back;
        };
        // Builds a new skeleton for every sample, so no pose depends on the one taken before it
        // and the samples can be read in any order.
        auto poseAt = [&](float t) {
            engine::Skeleton skeleton(m_data);
            skeleton.SetToSetupPose();
            run->Apply(skeleton, t);
            skeleton.UpdateWorldTransform();
            return Pose{At(skeleton, "body"), At(skeleton, "ear"), skeleton.FindBone("ear")->GetRotation(),
                        skeleton.FindSlot("leg_F_back")->GetAttachment()->GetName(),
                        skeleton.FindSlot("leg_B_back")->GetAttachment()->GetName()};
        };
        // Quarter points of the run: with a length of 0.5 s they fall at 0, 0.125, 0.25, 0.375 and
        // 0.5 s. The body is compared at the first quarter, the legs at the half and the ears at
        // both quarters.
        const Pose start = poseAt(0), rise = poseAt(d / 4), half = poseAt(d / 2), late = poseAt(3 * d / 4),
                   end = poseAt(d);
        EXPECT_GT(rise.body.y, start.body.y + 2) << n;
        EXPECT_GT(rise.ear.y, start.ear.y + 2) << n << ": the head bobs with the body";
        EXPECT_NE(start.front, half.front) << n;
        EXPECT_NE(start.back, half.back) << n;
        // The product is negative only if the two angles have opposite signs; an ear at rest at
        // either moment gives 0 and fails too.
        EXPECT_LT(rise.earAngle * late.earAngle, 0) << n << ": the ears sway to both sides";
        // The pose at full length must meet the pose at 0, or the body would jump each time the
        // run starts over.
        EXPECT_NEAR(end.body.y, start.body.y, 0.01f) << n;
        EXPECT_NEAR(end.earAngle, start.earAngle, 0.01f) << n;
    }
}

TEST(ShippedSpinningTexts, TheStationsTextsAndHelpQuestionAreRows) {
    std::map<std::string, std::string> texts;
    for (const json& row : Read("MySelfJson/JsonOutput_cn.json")) texts[row.value("Code", "")] = row.value("Context", "");
    // The spun thread's name goes in; a toast without the place would name nothing.
    ASSERT_TRUE(texts.count("toast_0187"));
    EXPECT_NE(texts["toast_0187"].find("{0}"), std::string::npos);
    // Looking up an unknown code adds an empty text, so this one check catches both a missing row
    // and a blank one.
    for (const char* code : {"toast_0204", "toast_0205", "toast_0206", "toast_0243", "toast_0166", "toast_0102",
                             "system_0152", "system_0407"})
        EXPECT_FALSE(texts[code].empty()) << code;

    const json popups = Read("MySelfJson/JsonSimplePopupData_cn.json");
    // Asserted first because reading a missing key from constant JSON is undefined.
    ASSERT_TRUE(popups.contains("simplepopup1"));
    const json& help = popups["simplepopup1"];
    // Two steps: the popup row holds a text code, and that code must lead to a text. A code that
    // is absent from the text rows shows up as an empty string.
    for (const char* key : {"TitleCode", "ContentCode", "LeftButtonCode", "RightButtonCode"})
        EXPECT_FALSE(texts[help.value(key, "")].empty()) << key << ": both buttons show, each with its caption";
    // With equal captions the player could not tell yes from no.
    EXPECT_NE(texts[help.value("LeftButtonCode", "")], texts[help.value("RightButtonCode", "")]);
    EXPECT_TRUE(help.value("PriceType", "").empty()) << "the question has no price";
    // Shown with the icon atlas: its picture must be there.
    bool inIcons = false;
    const json icons = Read("Atlases/Icon.json");
    for (const json& sprite : icons["sprites"])
        inIcons = inIcons || sprite.value("name", "") == help.value("IconImage", "");
    EXPECT_TRUE(inIcons) << help.value("IconImage", "");
}

// The wool slot, the chooser and the shop draw a wool through the item lookup.
TEST(ShippedSpinningWool, EveryWoolHasADrawnPictureTheItemLookupFinds) {
    auto options = testing_support::Options();
    options.dataDir = CAFE_GAME_DATA_DIR;
    engine::Harness harness(options);
    // The scene has no objects; it is loaded so that the resource manager runs inside a started
    // game.
    harness.engine().LoadSceneFromJson("Main", engine::Json::parse(R"({"objects": []})"));
    ResourceManager& resources = *ResourceManager::instance();
    std::map<std::string, std::string> sprites;
    for (const json& row : Read("MySelfJson/JsonItemData_cn.json"))
        if (row.value("SubCategory", "") == "Soul") sprites[row.value("VariableName", "")] = row.value("SpriteName", "");
    for (const char* wool : {"Soul_Downy", "Soul_Saddy", "Soul_Nightmare", "Soul_Gloomy"}) {
        // Asserted before the lookup below, which would otherwise add an empty sprite name and
        // hide that the item row is missing.
        ASSERT_TRUE(sprites.count(wool)) << wool;
        const auto sprite = resources.Get_Sprite(ResourceManager::ATLAS::Item_Dummy, sprites[wool], true);
        ASSERT_TRUE(sprite) << wool;
        // The lookup hands out a copy, and the "(Clone)" ending shows that it was made from the
        // sprite named in the item row.
        EXPECT_EQ(sprite->name, sprites[wool] + "(Clone)");
        // A sprite alone is not enough: it can be found by name and still have no texture behind
        // it.
        EXPECT_TRUE(sprite->texture) << wool << " is drawn as a placeholder";
    }
}

}  // namespace
