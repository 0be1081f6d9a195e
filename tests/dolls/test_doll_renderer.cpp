// The doll renderer on a small test skeleton and on the shipped one: the
// skins a doll's papers choose, the face bones a head moves, thread tints that
// stay with their own doll, the special and repair marks, accessories, and a
// doll on the workshop shelf whose head shows its thread's colour on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/render.h"
#include "engine/world/world_camera.h"
#include "game/core/language_manager.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Heads 1 and 2, ears 1 and 2: the references sit apart so a move shows.
// "body_back" is a mesh (never tinted); head 2 lacks "Doll_Repair"'s picture.
const char* kTestSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "ear", "parent": "root", "y": 100},
    {"name": "ear_side", "parent": "root", "y": 90},
    {"name": "eye", "parent": "root", "y": 60},
    {"name": "neck", "parent": "root", "y": 50, "rotation": 5},
    {"name": "cheek_R", "parent": "root", "x": 20, "y": 40},
    {"name": "ear_1", "parent": "root", "x": 1, "y": 110, "rotation": 10, "scaleX": 1.5},
    {"name": "ear_2", "parent": "root", "x": 2, "y": 120},
    {"name": "ear_side_1", "parent": "root", "x": 3, "y": 95},
    {"name": "ear_side_2", "parent": "root", "x": 4, "y": 97},
    {"name": "eye_1", "parent": "root", "x": 5, "y": 61},
    {"name": "eye_2", "parent": "root", "x": 6, "y": 62},
    {"name": "neck_1", "parent": "root", "x": 7, "y": 51, "rotation": 30},
    {"name": "neck_2", "parent": "root", "x": 8, "y": 52, "rotation": 40},
    {"name": "cheek_R_1", "parent": "root", "x": 21, "y": 41}
  ],
  "slots": [
    {"name": "body_back", "bone": "root", "attachment": "body_back"},
    {"name": "head_back", "bone": "neck", "attachment": "head_back"},
    {"name": "ear_back", "bone": "ear", "attachment": "ear_back"},
    {"name": "head_acc_d", "bone": "neck"},
    {"name": "head_acc_d2", "bone": "cheek_R"},
    {"name": "Doll_Special", "bone": "root"},
    {"name": "Doll_Repair", "bone": "root"}
  ],
  "skins": {
    "default": {
      "Doll_Special": {"Doll_Special": {"width": 10, "height": 10}},
      "Doll_Repair": {"Doll_Repair": {"width": 10, "height": 10}},
      "head_acc_d": {"ribbon": {"width": 10, "height": 10}, "ribbon_jp": {"width": 10, "height": 10}},
      "head_acc_d2": {"ribbon": {"width": 10, "height": 10}, "ribbon_jp": {"width": 10, "height": 10}}
    },
    "head/1": {"head_back": {"head_back": {"sprite": "head_back", "width": 50, "height": 50}}},
    "head/2": {"head_back": {"head_back": {"sprite": "head_back", "width": 60, "height": 50}}},
    "ear/1": {"ear_back": {"ear_back": {"sprite": "ear_back", "width": 20, "height": 40}}},
    "ear/2": {"ear_back": {"ear_back": {"sprite": "ear_back", "width": 20, "height": 30}}},
    "body/1": {"body_back": {"body_back": {"type": "mesh", "sprite": "body_back", "width": 50, "height": 60}}}
  }
})";

// Uses EXPECT because an ASSERT cannot leave a function that returns a value. On a parse failure
// the test is marked failed with the loader's message and null is returned.
std::shared_ptr<const engine::SkeletonData> TestData() {
    std::string error;
    auto data = engine::SkeletonData::FromJson(nlohmann::json::parse(kTestSkeleton), "doll_test", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

int Code(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    EXPECT_TRUE(info) << name;
    // A missing item fails the test above but still yields 0, so the caller goes on without
    // dereferencing null.
    return info ? info->m_iItemCode : 0;
}

// Sets image names and not paper codes, and leaves leg and tail unset. The thread goes to head and
// body only. The default durability of -1 shows neither mark.
UI_DollMake::DollInfo Doll(const std::string& head, const std::string& ear, int headThread, int hp = -1) {
    UI_DollMake::DollInfo doll;
    doll.m_headImageName = "paper_head_" + head;
    doll.m_earImageName = "paper_ear_" + ear;
    doll.m_bodyImageName = "paper_body_1";
    doll.m_headThreadCode = headThread;
    doll.m_bodyThreadCode = headThread;
    doll.m_hp = hp;
    return doll;
}

std::string SlotShows(const engine::Skeleton& skeleton, const std::string& slot) {
    const engine::Slot* s = skeleton.FindSlot(slot);
    // "none" stands both for an empty slot and for a slot the skeleton lacks, so a misspelt slot
    // name would satisfy a check for "none".
    return s && s->GetAttachment() ? s->GetAttachment()->GetName() : "none";
}

engine::Color SlotTint(const engine::Skeleton& skeleton, const std::string& slot) {
    const engine::Slot* s = skeleton.FindSlot(slot);
    // Reads the colour of the attachment, not of the slot, since the attachment is where these
    // tests expect the thread tint.
    return s && s->GetAttachment() ? s->GetAttachment()->GetColor() : engine::Color::clear();
}

bool Same(engine::Color a, engine::Color b) {
    // One step of an 8-bit channel is about 0.004, so rounding passes. Alpha is not compared.
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

engine::Vector2 At(const engine::Skeleton& skeleton, const std::string& bone) {
    // The bone is dereferenced unchecked, so the name must exist in the skeleton. The position is
    // relative to the skeleton, not to the parent bone.
    return skeleton.FindBone(bone)->GetSkeletonPosition();
}

class DollRenderer : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // The save is renewed before the scene is launched, so that no earlier test's dolls or
        // items are carried into this one.
        FreshSave();
        Launch();
        data = TestData();
    }
    // Every doll made here or by World is given the same data object, which is what lets a test
    // notice one doll's change leaking into another.
    engine::SkeletonGraphic* Ui(const std::string& name) {
        auto* graphic = engine::GameObject::Create(name)->AddComponent<engine::SkeletonGraphic>();
        graphic->SetSkeletonData(data);
        return graphic;
    }
    engine::SkeletonAnimation* World(const std::string& name) {
        auto* world = engine::GameObject::Create(name)->AddComponent<engine::SkeletonAnimation>();
        world->SetSkeletonData(data);
        return world;
    }
    // Parsed anew for each test and held as const; dressing a doll must leave it untouched.
    std::shared_ptr<const engine::SkeletonData> data;
};

TEST_F(DollRenderer, EachDollKeepsItsOwnThreadTintAndTheSharedDataStaysWhite) {
    engine::SkeletonGraphic* pink = Ui("Pink");
    engine::SkeletonGraphic* blue = Ui("Blue");
    DollObject::Set_Doll_withSpine(Doll("1", "1", Code("thread_27")), pink);
    // Blue is dressed after pink and pink is checked afterwards, so a tint written to shared data
    // would turn pink's head blue.
    DollObject::Set_Doll_withSpine(Doll("1", "1", Code("thread_18")), blue);

    EXPECT_TRUE(Same(SlotTint(pink->skeleton(), "head_back"), DollObject::HtmlColor("F2A7BB")));
    EXPECT_TRUE(Same(SlotTint(blue->skeleton(), "head_back"), DollObject::HtmlColor("9FC3E8")));
    // The mesh "_back" keeps its own colour.
    EXPECT_EQ(SlotShows(pink->skeleton(), "body_back"), "body_back");
    // The body was given the same thread as the head, so white here shows that the mesh was passed
    // over, not that a thread was missing.
    EXPECT_TRUE(Same(SlotTint(pink->skeleton(), "body_back"), engine::Color::white()));
    // Nothing of the shared skeleton data was coloured.
    const int head = data->FindSlotIndex("head_back");
    // Reads the attachment from the skin in the data itself, past both dolls, where a tint written
    // to the shared copy would show.
    EXPECT_TRUE(Same(data->FindSkin("head/1")->GetAttachment(head, "head_back")->GetColor(), engine::Color::white()));
    // A tint survives the setup-pose resets that follow it.
    pink->skeleton().SetSlotsToSetupPose();
    EXPECT_TRUE(Same(SlotTint(pink->skeleton(), "head_back"), DollObject::HtmlColor("F2A7BB")));
}

TEST_F(DollRenderer, TintThatIsNoColourDrawsWhiteAndIsLogged) {
    // Text that cannot be read as a colour gives white instead of failing, and the log names the
    // text so that the item row can be found.
    EXPECT_TRUE(Same(DollObject::HtmlColor("zz12"), engine::Color::white()));
    EXPECT_TRUE(LogContains("tint 'zz12' is no colour"));
    // The three hex pairs F2, A7 and BB are 242, 167 and 187, each divided by 255.
    EXPECT_TRUE(Same(DollObject::HtmlColor("F2A7BB"), engine::Color{242 / 255.f, 167 / 255.f, 187 / 255.f, 1}));
}

TEST_F(DollRenderer, MarksFollowDurability) {
    struct Case {
        int hp;
        const char* repair;
        const char* special;
    };
    // 24 and 25 lie on either side of the repair mark's limit, and -1 is a doll without
    // durability, which shows neither mark.
    const Case cases[] = {{-1, "none", "none"},           {0, "Doll_Repair", "Doll_Special"},
                          {24, "Doll_Repair", "Doll_Special"}, {25, "none", "Doll_Special"},
                          {100, "none", "Doll_Special"}};
    // One graphic is dressed again for every row, so the marks must also be taken away: the repair
    // mark shown at 24 has to be gone at 25.
    engine::SkeletonGraphic* doll = Ui("Marked");
    for (const Case& c : cases) {
        DollObject::Set_Doll_withSpine(Doll("1", "1", 0, c.hp), doll);
        EXPECT_EQ(SlotShows(doll->skeleton(), "Doll_Repair"), c.repair) << c.hp;
        EXPECT_EQ(SlotShows(doll->skeleton(), "Doll_Special"), c.special) << c.hp;
    }
}

TEST_F(DollRenderer, MissingSkinsAndAttachmentsAreSkippedAndTheRestIsDrawn) {
    engine::SkeletonGraphic* doll = Ui("Partial");
    // The test data has no skin for head 9 but does have one for ear 1, and a durability of 10
    // asks for both marks.
    UI_DollMake::DollInfo info = Doll("9", "1", Code("thread_27"), 10);
    info.m_tailImageName = "paper_tail";  // no number: no part
    (*info.m_dollDecos)["head_acc_a"] = Code("thread_27");  // an item with no attachment there
    EXPECT_NO_THROW(DollObject::Set_Doll_withSpine(info, doll));
    // With the head's skin missing the slot stays empty, while the ear and the mark after it are
    // still drawn, so one missing skin must not end the dressing.
    EXPECT_EQ(SlotShows(doll->skeleton(), "head_back"), "none");
    EXPECT_EQ(SlotShows(doll->skeleton(), "ear_back"), "ear_back");
    EXPECT_EQ(SlotShows(doll->skeleton(), "Doll_Special"), "Doll_Special");
    // An unknown slot name must be ignored in the same way.
    EXPECT_NO_THROW(DollObject::Change_Parts(doll->skeleton(), "no_slot", "ribbon", 0, info));
}

TEST_F(DollRenderer, HeadNumberPlacesTheFaceAndEarNumberTheEarSide) {
    engine::SkeletonGraphic* doll = Ui("Faced");
    // Head 1 and ear 2 differ on purpose, so each bone below shows which of the two numbers placed
    // it.
    DollObject::Set_Doll_withSpine(Doll("1", "2", 0), doll);
    const engine::Skeleton& s = doll->skeleton();
    // 4 is the x of ear_side_2, so this bone follows the ear's number; ear_side_1 would give 3.
    EXPECT_NEAR(At(s, "ear_side").x, 4, 0.01);
    // 110 is the y of ear_1, so the ear itself follows the head's number; ear_2 would give 120.
    // Scale and rotation are taken from the same reference.
    EXPECT_NEAR(At(s, "ear").y, 110, 0.01);
    EXPECT_NEAR(s.FindBone("ear")->GetScaleX(), 1.5, 0.01);
    EXPECT_NEAR(s.FindBone("ear")->GetSkeletonRotation(), 10, 0.01);
    EXPECT_NEAR(At(s, "eye").x, 5, 0.01);
    // 7 is the x of neck_1. That reference is turned by 30 degrees, and the check below expects
    // the neck to stay at its own 5, so only the position is copied.
    EXPECT_NEAR(At(s, "neck").x, 7, 0.01);
    // The neck keeps its own rotation.
    EXPECT_NEAR(s.FindBone("neck")->GetSkeletonRotation(), 5, 0.01);
}

TEST_F(DollRenderer, WorldDollDressedTwiceEndsWithTheSecondHeadsBones) {
    engine::SkeletonAnimation* doll = World("Shelved");
    DollObject::Set_Doll_withSpine(Doll("1", "1", 0), doll);
    // Dressing again must place the bones from the references and not add to the first move: the
    // eye's x ends at 6, the value of eye_2, and not at 5 + 6.
    DollObject::Set_Doll_withSpine(Doll("2", "2", 0), doll);
    EXPECT_NEAR(At(doll->skeleton(), "eye").x, 6, 0.01);
    EXPECT_NEAR(At(doll->skeleton(), "neck").x, 8, 0.01);
    EXPECT_EQ(SlotShows(doll->skeleton(), "head_back"), "head_back");
    // The cast picks the overload for world dolls, as a bare nullptr would fit the one for UI
    // graphics too. A null doll is logged and must not crash.
    DollObject::Set_Doll_withSpine(Doll("1", "1", 0), static_cast<engine::SkeletonAnimation*>(nullptr));
    EXPECT_TRUE(LogContains("Null"));
}

TEST_F(DollRenderer, PreviewMovesOnlyTheEarAndShowsNoMarks) {
    engine::SkeletonGraphic* doll = Ui("Preview");
    // Papers and tints are matched by index, so the ear gets the first colour and the head the
    // second. The ear paper comes first although its place depends on the head.
    DollObject::Set_Doll_withSpine({"paper_ear_2", "paper_head_1"}, {"9FC3E8", "F2A7BB"}, doll);
    const engine::Skeleton& s = doll->skeleton();
    // 110 comes from ear_1, chosen by head 1, even though the ear paper itself is number 2.
    EXPECT_NEAR(At(s, "ear").y, 110, 0.01);
    // The eye stays at its setup x of 0; a full dressing with head 1 would have moved it to 5.
    EXPECT_NEAR(At(s, "eye").x, 0, 0.01);
    EXPECT_EQ(SlotShows(s, "Doll_Special"), "none");
    EXPECT_TRUE(Same(SlotTint(s, "head_back"), DollObject::HtmlColor("F2A7BB")));
    EXPECT_TRUE(Same(SlotTint(s, "ear_back"), DollObject::HtmlColor("9FC3E8")));
    // Without codes each paper takes its own tint.
    DollObject::Set_Doll_withSpine({"paper_head_1"}, {}, doll);
    // An item's tint is a list, and the first colour is the one expected on the head.
    const std::string own = ItemManager::instance()->Get_ItemInfo("paper_head_1")->m_colTint.front();
    EXPECT_TRUE(Same(SlotTint(doll->skeleton(), "head_back"), DollObject::HtmlColor(own)));
}

TEST_F(DollRenderer, HeadAccessoryDShowsTwiceOnlyForHeadsWithTheirCheekBoneAndJpTakesItsVariant) {
    engine::SkeletonGraphic* doll = Ui("Dressed");
    DollObject::Set_Doll_withSpine(Doll("1", "1", 0), doll);
    // Head 1 has the bone cheek_R_1 in the test data, so the ribbon also fills head_acc_d2, the
    // slot on the cheek bone.
    DollObject::Change_Parts(doll->skeleton(), "head_acc_d", "ribbon", 0, Doll("1", "1", 0));
    EXPECT_EQ(SlotShows(doll->skeleton(), "head_acc_d"), "ribbon");
    EXPECT_EQ(SlotShows(doll->skeleton(), "head_acc_d2"), "ribbon");

    DollObject::Set_Doll_withSpine(Doll("2", "2", 0), doll);
    DollObject::Change_Parts(doll->skeleton(), "head_acc_d", "ribbon", 0, Doll("2", "2", 0));
    // There is no cheek_R_2. The same graphic showed the second ribbon a moment ago, so this also
    // checks that it was removed.
    EXPECT_EQ(SlotShows(doll->skeleton(), "head_acc_d2"), "none");

    // With Japanese set, the same request for "ribbon" must find "ribbon_jp", which the default
    // skin holds beside the plain one.
    LanguageManager::instance()->Set_Language(LanguageManager::Language::jp);
    DollObject::Change_Parts(doll->skeleton(), "head_acc_d", "ribbon", 0, Doll("2", "2", 0));
    EXPECT_EQ(SlotShows(doll->skeleton(), "head_acc_d"), "ribbon_jp");
}

TEST_F(DollRenderer, UnloadingRunsInTheBackgroundAndEnds) {
    DollObject* renderer = DollObject::instance();
    renderer->UnloadAsset_Destroy();
    // The state is set within the call itself, before any frame has passed.
    EXPECT_TRUE(renderer->Unloading());
    H().Step();
    EXPECT_TRUE(renderer->Unloading()) << "waits 0.1 s first";
    // The limit of 60 frames keeps the test from hanging when the unloading never ends; the check
    // after the loop then fails.
    for (int i = 0; i < 60 && renderer->Unloading(); ++i) H().Step();
    EXPECT_FALSE(renderer->Unloading());
}

// The photo card of a set doll item draws its papers in their own tints; a
// saved doll is drawn with its threads and marks.
TEST_F(DollRenderer, PhotoCardDrawsTheDollSkeleton) {
    const std::string card = "Canvas/PopupManager/PopupPhoto/DollCard/Doll";
    // This overload takes an item code and has no threads to go by, so the head must come out in
    // the tint of its own paper.
    Popups()->Display_Photo_Doll(Code("Doll_1"));
    H().Step();
    auto* spine = Get<engine::SkeletonGraphic>(card);
    // Fetched once and used for the second display too, so the card is expected to keep the same
    // graphic and dress it again.
    ASSERT_TRUE(spine);
    const std::string own = ItemManager::instance()->Get_ItemInfo("paper_head_1")->m_colTint.front();
    EXPECT_EQ(SlotShows(spine->skeleton(), "head_back"), "head_back");
    EXPECT_TRUE(Same(SlotTint(spine->skeleton(), "head_back"), DollObject::HtmlColor(own)));

    SaveManager::SaveDollInfo worn;
    worn.m_strSlotKey = "11";
    worn.m_iPartsCodes = {Code("paper_head_6"), Code("paper_body_6"), Code("paper_ear_6"), Code("paper_leg_6"),
                          Code("paper_tail_6")};
    worn.m_iThreadCodes = std::vector<int>(5, Code("thread_18"));
    // 20 is below the repair mark's limit of 25, so the saved doll must show the mark.
    worn.m_hp = 20;
    Popups()->Display_Photo_Doll(worn);
    H().Step();
    // thread_18 has the tint 9FC3E8, so the saved doll's thread has replaced the paper's own tint
    // left by the first display.
    EXPECT_TRUE(Same(SlotTint(spine->skeleton(), "head_back"), DollObject::HtmlColor("9FC3E8")));
    EXPECT_EQ(SlotShows(spine->skeleton(), "Doll_Repair"), "Doll_Repair");
}

// A set doll item's papers come from the whole number after its last "_".
TEST(DollSetItem, SetNumberIsReadWhole) {
    // "Doll_14" must give "14" and not its last digit. Nothing after the "_", a letter in the
    // number or no "_" at all gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"Doll_1", "1"}, {"Doll_14", "14"}, {"Repair_6", "6"}, {"Doll_", ""}, {"Doll_x1", ""}, {"Doll", ""}};
    for (const auto& [name, set] : cases) EXPECT_EQ(Item_UI_Doll::SetOfItem(name), set) << name;
}

// The shipped skeleton, every shipped pattern: a skin per part and the references its bones need.
TEST_F(DollRenderer, ShippedSkeletonHasEverySkinAndBoneTheShippedPapersNeed) {
    auto doll = engine::SkeletonAssets::Load("doll");
    ASSERT_TRUE(doll);
    for (const auto& row : ItemManager::instance()->Get_ItemInfos_By_Category("doll")) {
        // Items other than papers are skipped, as are rows marked "set", because neither stands
        // for a single part with a skin of its own.
        if (row->m_strSubCategory != "paper" || row->m_strSubInfo == "set") continue;
        const std::string name = row->m_strMainSpriteName;
        const std::string n = DollObject::PatternNumber(name);
        // The skins of the leg papers are filed under "legs" while the item rows say "leg". A leg
        // paper numbered 6 therefore needs the skin "legs/6" and the bone "hand_6".
        const std::string part = row->m_strSubInfo == "leg" ? "legs" : row->m_strSubInfo;
        EXPECT_TRUE(doll->FindSkin(part + "/" + n)) << name;
        // Lists the reference bones by part: the head places most of the face, ear, leg and tail
        // need one each, and a body paper needs none.
        const std::vector<std::string> refs =
            row->m_strSubInfo == "head"   ? std::vector<std::string>{"ear_", "eye_", "nose_", "cheek_L_", "neck_"}
            : row->m_strSubInfo == "ear"  ? std::vector<std::string>{"ear_side_"}
            : row->m_strSubInfo == "leg"  ? std::vector<std::string>{"hand_"}
            : row->m_strSubInfo == "tail" ? std::vector<std::string>{"tail_root_"}
                                          : std::vector<std::string>{};
        // Each reference is the bone prefix followed by the paper's number, so a new head numbered
        // 12 would need "eye_12" among others.
        for (const std::string& ref : refs) EXPECT_TRUE(doll->FindBone(ref + n)) << ref << n;
    }
    for (const char* slot : {"head_back", "body_back", "tail_back", "ear_back", "ear_B_back", "leg_F_back",
                             "leg_B_back", "Doll_Special", "Doll_Repair", "head_acc_d2"})
        EXPECT_TRUE(doll->FindSlot(slot)) << slot;
    // Walks the enum up to its end marker, so an accessory slot added there without a matching
    // slot in the shipped skeleton fails here.
    for (int i = 0; i < static_cast<int>(DollObject::DECO_SLOT::end); ++i)
        EXPECT_TRUE(doll->FindSlot(DollObject::SlotName(static_cast<DollObject::DECO_SLOT>(i))));
}

}  // namespace
