// The quest page's item icon in scene "Main" of a new game: copies of the
// shipped template "QuestItem" under the canvas, drawn from the shipped item
// table, with the player's items and shelf dolls set as each case needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/dolls/doll_object.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/item_quest.h"
#include "game/ui/popups/popup_toast.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using TYPE = Item_Quest::TYPE;

// Gives "" without an image or sprite. The name is cut from "(Clone)" to its end, so
// "thread_27(Clone)" compares equal to "thread_27".
std::string SpriteName(const engine::Image* image) {
    if (!image || !image->sprite()) return "";
    std::string name = image->sprite()->name;
    if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    return name;
}

class QuestIcon : public ui_test::MainScene {
protected:
    // The save is made fresh before the launch, so that the game starts from it and no items or
    // dolls of another test count towards a need.
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    // A fresh copy of the template under the canvas, named "TestQuestIcon".
    Item_Quest& NewIcon() {
        if (engine::GameObject* old = H().Find("Canvas/TestQuestIcon")) {
            // The old copy lives until the frame ends, so it gives up its name first; otherwise
            // the path "Canvas/TestQuestIcon" could still lead to it and the checks would read the
            // wrong icon.
            old->SetName("Gone");  // destroyed at the frame's end
            engine::Destroy(old);
        }
        engine::GameObject* copy =
            engine::Instantiate(engine::Resources::LoadTemplate("QuestItem"), H().Find("Canvas")->transform());
        copy->SetName("TestQuestIcon");
        copy->SetActive(true);
        copy->transform()->SetLocalScale({0.5f, 0.5f, 0.8f});
        // The reference is good only until the next NewIcon(), which destroys this copy.
        return *copy->GetComponent<Item_Quest>();
    }
    bool Shown(const std::string& child) {
        engine::GameObject* go = H().Find("Canvas/TestQuestIcon/" + child);
        // Reads the child's own switch and not its parents'. A child that does not exist also
        // reads as hidden, so a misspelt name would pass an EXPECT_FALSE.
        return go && go->activeSelf();
    }
    // Gives 0 for a name that is not in the item table, which is how the cases with plain icon
    // names reach Initialize.
    static int Code(const std::string& name) {
        ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
        return info ? info->m_iItemCode : 0;
    }
    // The player holds exactly n of the item.
    static void Hold(const std::string& name, int n) {
        ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
        ASSERT_NE(info, nullptr) << name;
        // Everything held is removed first and n added after, so the result is exactly n whatever
        // an earlier case left; with n of 0 nothing is added.
        ItemManager::instance()->Remove_Item(info, info->m_iItemCount);
        if (n > 0) ItemManager::instance()->Add_Item(info, static_cast<uint32_t>(n));
    }
    // A bunny doll (set 1) on shelf key `key`; hp -1 is an ordinary doll.
    static void ShelfDoll(const std::string& key, int hp, bool locked) {
        // Two lists in step, one paper and one thread for each of the five parts. All the papers
        // are of set 1, which is what makes the doll count as "Doll_1".
        std::vector<int> papers, threads;
        for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
            papers.push_back(Code(std::string("paper_") + part + "_1"));
            threads.push_back(Code("thread_27"));
        }
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "Bunny", papers, threads, hp, locked));
        // The doll is written to the save, so a shelf that is already there has to load again to
        // have it. Saving under the same key replaces the doll of the case before.
        if (DollShelf* shelf = DollShelf::OfWorkshop()) shelf->Load_Data();
    }
    static bool MarkShown(engine::SkeletonGraphic& doll, const std::string& slot) {
        // A mark shows when its slot holds an attachment; a skeleton without that slot counts as
        // not showing it.
        const engine::Slot* s = doll.skeleton().FindSlot(slot);
        return s && s->GetAttachment() != nullptr;
    }
};

TEST_F(QuestIcon, CountsAndOkMarksFollowTheNeedTheKindAndTheItem) {
    struct Case {
        const char* what;
        const char* name;
        int held;  // -1: left as it is
        int count;
        TYPE type;
        const char* kind;
        bool ok, countShown;
        std::string countText;  // checked when shown
        bool clear;
    };
    // A plain need is clear when enough is held, and then the Ok mark takes the place of the
    // count. A need of 0 is clear but shows neither. Rewards, items handed over and daily needs
    // are not clear here even with 9 held, and dollars are counted in hundredths, so 1250 reads
    // "12.50".
    const Case cases[] = {
        {"needed tea, enough held", "Greentea_1", 3, 3, TYPE::NEED, "", true, false, "", true},
        {"needed tea, one short", "Greentea_1", 2, 3, TYPE::NEED, "", false, true, "3", false},
        {"needed tea, more than enough", "Greentea_1", 9, 3, TYPE::NEED, "", true, false, "", true},
        {"dollars as a reward", "Dollar", -1, 1250, TYPE::GAIN, "", false, true, "12.50", false},
        {"hearts as a reward", "Heart", -1, 5, TYPE::GAIN, "", false, true, "5", false},
        {"daily need of count 0", "Greentea_1", 0, 0, TYPE::NEED, "DailyQuest", false, false, "", false},
        {"daily need with a count keeps the check of its own", "Greentea_1", 9, 4, TYPE::NEED, "DailyQuest", false,
         true, "4", false},
        {"need of count 0", "Greentea_1", 0, 0, TYPE::NEED, "", false, false, "", true},
        {"handed over at the start", "Greentea_1", 9, 2, TYPE::GIVE, "", false, true, "2", false},
        {"an icon name the table lacks", "guide_hand", -1, 1, TYPE::NEED, "", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -1 leaves money and hearts alone, and it keeps "guide_hand" away from Hold(), which
        // asserts that the name is an item.
        if (c.held >= 0) Hold(c.name, c.held);
        Item_Quest& icon = NewIcon();
        ASSERT_TRUE(icon.Initialize(Code(c.name), c.count, c.type, c.name, c.kind));
        EXPECT_EQ(Shown("Ok"), c.ok);
        EXPECT_EQ(Shown("Count"), c.countShown);
        if (c.countShown) {
            EXPECT_EQ(TextAt("Canvas/TestQuestIcon/Count"), c.countText);
        }
        EXPECT_EQ(icon.IsClear(), c.clear);
        // Later siblings are drawn above earlier ones, so the touch area has to stay the last
        // child; a layer put in after it would cover it.
        EXPECT_EQ(H().Find("Canvas/TestQuestIcon/Touch")->transform()->GetSiblingIndex(),
                  icon.transform()->childCount() - 1)
            << "the touch area lies on top";
    }
}

TEST_F(QuestIcon, ADollSetIsMetOnlyByAnUnlockedOrdinaryShelfDoll) {
    struct Case {
        const char* what;
        int hp;
        bool locked, met;
    };
    // Only hp -1 together with unlocked meets the need. The special doll is unlocked as well, so
    // its hp of 60 alone is what rules it out.
    const Case cases[] = {{"ordinary, unlocked", -1, false, true},
                          {"ordinary, locked", -1, true, false},
                          {"special", 60, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfDoll("11", c.hp, c.locked);
        Item_Quest& icon = NewIcon();
        ASSERT_TRUE(icon.Initialize(Code("Doll_1"), 1, TYPE::NEED, "Doll_1", ""));
        EXPECT_EQ(icon.IsClear(), c.met);
        EXPECT_EQ(Shown("Ok"), c.met);
        EXPECT_TRUE(Shown("Doll")) << "a set doll is a live preview";
        EXPECT_FALSE(Shown("Sprite"));
    }
}

TEST_F(QuestIcon, PicturesOfTheTableAndOfTheIconAtlas) {
    struct Case {
        const char* name;
        std::string layer, sprite;  // the child drawn and its picture
        engine::Vector3 scale;      // of the main sprite
    };
    // The scale is that of the main sprite even where another layer is shown: the tea is drawn in
    // its cup and leaves the sprite at 1. The picture "paper_ear" lacks the set number of
    // "paper_ear_1".
    const Case cases[] = {
        {"Greentea_1", "Cup/CupImage", "tea_greentea_1", {1, 1, 1}},
        {"Dollar", "Sprite", "icon_money", {3, 3, 3}},
        {"Heart", "Sprite", "icon_cash", {3, 3, 3}},
        {"thread_27", "Sprite", "thread_27", {1, 1, 1}},
        {"paper_ear_1", "Sprite", "paper_ear", {1, 1, 1}},
        {"guide_hand", "Sprite", "guide_hand", {2, 2, 1}},
        {"cup_silhouette", "Sprite", "cup_silhouette", {1, 1, 1}},
        {"icon_random", "Sprite", "icon_random", {2.2f, 2.2f, 1}},
        {"icon_adventure", "Sprite", "icon_adventure", {1.8f, 1.8f, 1.8f}},
        {"icon_ad", "Sprite", "icon_ad", {3, 3, 1}},
    };
    // Both ways of drawing have to give the same picture and scale, though a row's reward is given
    // by name alone, without code, count or type.
    for (const bool display : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (display ? " as a row's reward" : " on the page"));
            Item_Quest& icon = NewIcon();
            ASSERT_TRUE(display ? icon.Initialize_ForDisplay(c.name)
                                : icon.Initialize(Code(c.name), 1, TYPE::GAIN, c.name, ""));
            // The layer's top child is what gets switched: "Cup/CupImage" is cut to "Cup", and a
            // name without a slash stays whole because find gives npos.
            EXPECT_TRUE(Shown(c.layer.substr(0, c.layer.find('/'))));
            EXPECT_EQ(SpriteName(Get<engine::Image>("Canvas/TestQuestIcon/" + c.layer)), c.sprite);
            const engine::Vector3 scale = icon.m_sprite->transform()->localScale();
            EXPECT_NEAR(scale.x, c.scale.x, 1e-4f);
            // z is checked apart from x because it does not always follow it: "icon_ad" is 3 wide
            // with a z of 1, while "Dollar" has 3 in both.
            EXPECT_NEAR(scale.z, c.scale.z, 1e-4f);
            EXPECT_FALSE(Shown("Base"));
        }
    }
}

TEST_F(QuestIcon, IconFormPlacesLowPicturesLowAndTintsTheSnsIcon) {
    struct Case {
        const char* name;
        engine::Vector2 position;
        bool red;
    };
    const Case cases[] = {
        {"guide_hand", {0, -9}, false}, {"button_shelf", {0, -9}, false}, {"shelf_2", {-5, 57}, false},
        {"icon_sns", {-5, 57}, true},   {"icon_ad", {-5, 57}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item_Quest& icon = NewIcon();
        // Code 0 stands for no item, so the name alone picks the picture. The count of 3 is then
        // not shown and the need is not clear.
        ASSERT_TRUE(icon.Initialize(0, 3, TYPE::NEED, c.name, ""));
        const engine::Vector2 at = engine::RectTransformOf(icon.m_sprite.get())->anchoredPosition();
        EXPECT_NEAR(at.x, c.position.x, 1e-4f);
        EXPECT_NEAR(at.y, c.position.y, 1e-4f);
        // Red is read from a lowered green part; an untinted picture keeps green at 1.
        EXPECT_EQ(icon.m_sprite->color().g < 0.9f, c.red);
        EXPECT_FALSE(Shown("Count"));
        EXPECT_FALSE(icon.IsClear());
        EXPECT_NE(icon.m_sprite->sprite(), ResourceManager::instance()->NONE()) << "the atlas has the picture";
    }
}

TEST_F(QuestIcon, AThreadGetsAWhiteLineAboveItsTintedPictureOnlyOnce) {
    Item_Quest& icon = NewIcon();
    for (int draw = 0; draw < 2; ++draw) ASSERT_TRUE(icon.Initialize_ForDisplay("thread_27"));
    int lines = 0;
    // Counted over the children because a lookup by path would find one line and miss a second. No
    // frame passes between the draws, so an old line merely waiting to be destroyed under its name
    // would be counted too.
    for (engine::Transform* child : icon.transform()->children()) lines += child->gameObject()->name() == "Line";
    EXPECT_EQ(lines, 1) << "a redraw replaces the line";
    EXPECT_EQ(SpriteName(Get<engine::Image>("Canvas/TestQuestIcon/Line")), "line_thread_27");
    EXPECT_EQ(Get<engine::Image>("Canvas/TestQuestIcon/Line")->color().b, 1.0f);
    // The tint is on the picture only; the line above it keeps a blue of 1, which is what makes it
    // white.
    EXPECT_LT(icon.m_sprite->color().b, 0.8f) << "the thread's colour";
    // Directly after the picture in the sibling order, so the line is drawn over the picture with
    // nothing in between.
    EXPECT_EQ(H().Find("Canvas/TestQuestIcon/Line")->transform()->GetSiblingIndex(),
              icon.m_sprite->transform()->GetSiblingIndex() + 1);
    // The same icon drawn again as something else loses the line and the tint.
    ASSERT_TRUE(icon.Initialize_ForDisplay("Heart"));
    EXPECT_EQ(H().Find("Canvas/TestQuestIcon/Line"), nullptr);
    EXPECT_EQ(icon.m_sprite->color().b, 1.0f);
}

TEST_F(QuestIcon, ARepairDollIsSmallWithBothMarksOnThePageAndFullSizeAsAReward) {
    for (const bool display : {false, true}) {
        SCOPED_TRACE(display ? "reward" : "page");
        Item_Quest& icon = NewIcon();
        ASSERT_TRUE(display ? icon.Initialize_ForDisplay("Repair_5")
                            : icon.Initialize(Code("Repair_5"), 1, TYPE::NEED, "Repair_5", ""));
        engine::SkeletonGraphic& doll = *icon.m_dollUI.get();
        EXPECT_TRUE(doll.gameObject()->activeSelf());
        // The same doll is drawn at 0.4 of its size on the page and at full size as a reward; the
        // two marks do not depend on that.
        EXPECT_NEAR(doll.transform()->localScale().x, display ? 1.0f : 0.4f, 1e-4f);
        EXPECT_TRUE(MarkShown(doll, "Doll_Repair"));
        EXPECT_TRUE(MarkShown(doll, "Doll_Special"));
        EXPECT_FALSE(Shown("Sprite"));
    }
    // An ordinary set doll has neither mark.
    Item_Quest& icon = NewIcon();
    ASSERT_TRUE(icon.Initialize_ForDisplay("Doll_5"));
    EXPECT_FALSE(MarkShown(*icon.m_dollUI.get(), "Doll_Repair"));
    EXPECT_FALSE(MarkShown(*icon.m_dollUI.get(), "Doll_Special"));
}

TEST_F(QuestIcon, LayersByRenderType) {
    using RT = Item::Render_Type;
    struct Case {
        RT type;
        bool skeleton, sprite, cup;
    };
    // NONE is not an empty icon: it shows the cup. SPRITE shows the flat picture, and SPINE the
    // two skeleton layers together.
    const Case cases[] = {{RT::NONE, false, false, true}, {RT::SPRITE, false, true, false}, {RT::SPINE, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Item_Quest& icon = NewIcon();
        // The part icon is put on screen first, so that finding it hidden afterwards is the work
        // of Set_RenderType and not the template's own state.
        ASSERT_TRUE(icon.Initialize_ForDisplay("paper_ear_1"));  // shows the part icon
        icon.Set_RenderType(c.type);
        EXPECT_EQ(Shown("Skeleton"), c.skeleton);
        EXPECT_EQ(Shown("SkeletonIcon"), c.skeleton);
        EXPECT_EQ(Shown("Sprite"), c.sprite);
        EXPECT_EQ(Shown("Cup"), c.cup);
        EXPECT_FALSE(Shown("Base"));
        EXPECT_FALSE(Shown("PartIcon"));
        EXPECT_FALSE(Shown("Doll"));
    }
    // Another value only hides the part icon and the doll.
    Item_Quest& icon = NewIcon();
    ASSERT_TRUE(icon.Initialize_ForDisplay("paper_ear_1"));
    // 7 is none of the three types above. The sprite drawn before stays on, so such a value does
    // not choose a layer.
    icon.Set_RenderType(static_cast<RT>(7));
    EXPECT_TRUE(Shown("Sprite"));
    EXPECT_FALSE(Shown("PartIcon"));
}

TEST_F(QuestIcon, ATapShowsTheItemsNameAndAnIconWithoutItemHidesOnRefresh) {
    Item_Quest& icon = NewIcon();
    ASSERT_TRUE(icon.Initialize(Code("Greentea_1"), 2, TYPE::GAIN, "Greentea_1", ""));
    H().Step();
    std::string error;
    ASSERT_TRUE(H().Tap("Canvas/TestQuestIcon/Touch", &error)) << error;
    H().Step(2);
    auto* toast = Get<PopupToast>(ui_test::kToast);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    // The toast gives the name from the item table, not the table key "Greentea_1" that the icon
    // was set up with.
    EXPECT_EQ(toast->m_text->text(), ItemManager::instance()->Get_ItemInfo("Greentea_1")->m_strKorName);

    // Neither the code nor the name belongs to an item, so Initialize reports false, unlike
    // "guide_hand", which is no item but has a picture. The icon is expected to be hidden after
    // the Refresh that follows.
    EXPECT_FALSE(icon.Initialize(999999, 1, TYPE::GAIN, "Nothing", ""));
    icon.Refresh();
    EXPECT_FALSE(icon.gameObject()->activeSelf());
}

}  // namespace
