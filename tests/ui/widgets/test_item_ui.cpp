// The item icon in scene "Main": icons copied from the shipped template under
// the canvas, drawn from records of the shipped table (changed in place where
// a case needs an item the table does not ship, as records are shared).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/mathf.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/ui/ui.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/dolls/ui_spinning.h"
#include "game/items/item_manager.h"
#include "game/ui/book/item_popup_ui.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/select_scroll.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Info = ItemManager::ItemInfo;
using Edit = std::function<void(Info&)>;

// Item codes of the shipped table. Record() dereferences its lookup unchecked, so a code passed to
// it has to exist there.
constexpr int kDollar = 101, kHeart = 102, kIce = 1003, kHoney = 1202, kPaperEar = 5113, kThread = 5227, kPlant = 21003,
              kTable = 27501, kSeasonPass = 952;

// What the picture's sprite is: "" for none, else its name without "(Clone)".
std::string SpriteName(const engine::Sprite* sprite) {
    if (!sprite) return "";
    std::string name = sprite->name;
    // Cuts from the suffix to the end, so "item_heart1(Clone)" compares as "item_heart1" and a
    // name without the suffix stays whole.
    if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    return name;
}
// A missing image and an image without a sprite both give "", which lets the tables write "no
// picture" in one way.
std::string SpriteName(const engine::Image* image) { return SpriteName(image ? image->sprite().get() : nullptr); }

// The tolerance covers expected values written with three decimals and tints that come from bytes,
// such as 7F = 127/255 = 0.498.
void ExpectColour(engine::Color actual, engine::Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 0.002f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.002f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.002f) << what;
    EXPECT_NEAR(actual.a, expected.a, 0.002f) << what;
}

// Fixture that launches the scene for every test and makes icons on demand. Item records are
// shared, so a test that edits one keeps a copy and writes it back; otherwise later cases would
// draw from the changed record.
class ItemIcon : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        Launch();
    }
    // A fresh icon from the template under `parent` (the canvas when empty).
    Item_UI& NewIcon(engine::GameObject* parent = nullptr) {
        engine::GameObject* under = parent ? parent : H().Find("Canvas");
        engine::GameObject* copy = engine::Instantiate(engine::Resources::LoadTemplate("Item_UI"), under->transform());
        // Activates the copy explicitly, so a case does not depend on the active state saved in
        // the template.
        copy->SetActive(true);
        return *copy->GetComponent<Item_UI>();
    }
    // Makes a bare object under the canvas. With a component type it can play the popup or wheel
    // that an icon is placed in; with null it is only a container.
    engine::GameObject* Holder(const std::string& name, const engine::TypeInfo* type) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(H().Find("Canvas")->transform(), false);
        if (type) go->AddComponent(*type);
        return go;
    }
    // Returns a reference into the shared table, not a copy: an edit through it is seen by
    // whatever draws that code next.
    static Info& Record(int code) { return *ItemManager::instance()->Get_ItemInfo(code); }
    // Takes the hex digits without "#", as the records store them, and fails the test if they do
    // not parse.
    static engine::Color Tint(const std::string& hex) {
        engine::Color c;
        EXPECT_TRUE(engine::TryParseHtmlColor("#" + hex, c));
        return c;
    }
    // Null when the icon has no overlay object; SpriteName turns that into "", the tables' mark
    // for no overlay.
    static engine::Image* Line(Item_UI& icon) {
        engine::GameObject* line = icon.m_line.get();
        return line ? line->GetComponent<engine::Image>() : nullptr;
    }
};

// A plain thread of the sort the shipped table lacks: sub-info "normal".
void NormalThread(Info& i) {
    i.m_strSubInfo = "normal";
    i.m_strMainSpriteName = "thread_pink";
    i.m_colTint = {"7F7F7F"};
}

TEST_F(ItemIcon, PicturesCountsAndColoursOfTheReferenceCases) {
    // Each row runs in the order edit, act, compare: the record is changed first because the icon
    // reads it while drawing.
    struct Case {
        const char* what;
        int code;
        Edit edit;
        std::function<void(Item_UI&)> act;
        std::string main, line, icon, count;  // "" line: no overlay; "-": not checked
        // The overlay colour counts only for rows that have an overlay; white is the default so
        // that most rows can omit it.
        engine::Color mainColour, lineColour = engine::Color::white();
    };
    const engine::Color white = engine::Color::white();
    // The grey of inactive pass items. On a tinted thread it is subtracted from the tint: 0.498 -
    // 0.619 = -0.121 for red, likewise -0.164 and -0.149, with alpha set to 0.5. The overlay gets
    // the grey itself.
    const engine::Color greyHalf{0.619f, 0.662f, 0.647f, 0.5f};
    const engine::Color grey7F = Tint("7F7F7F");
    // Dollar amounts are in hundredths, so 12345 reads "123.45", while hearts show the number as
    // it is. For threads, sub-info "normal" names the overlay after the picture ("line_" +
    // "thread_pink"); the shipped sub-info gives "line_special_thread" whatever the picture.
    const Case cases[] = {
        {"dollars 12345", kDollar, nullptr, [](Item_UI& i) { i.Init_roulette(kDollar, 12345); }, "item_dollar2", "",
         "-", "123.45", white},
        {"dollars 1234567", kDollar, nullptr, [](Item_UI& i) { i.Init_roulette(kDollar, 1234567); }, "item_dollar2", "",
         "-", "12,345.67", white},
        {"hearts stay plain", kHeart, nullptr, [](Item_UI& i) { i.Init_roulette(kHeart, 5); }, "item_heart1", "", "-",
         "5", white},
        {"list form: white overlay over the tinted thread", kThread, NormalThread,
         [](Item_UI& i) { i.Initialize(kThread, nullptr); }, "thread_pink", "line_thread_pink", "-", "", grey7F, white},
        {"one argument: the overlay carries the tint", kThread, NormalThread, [](Item_UI& i) { i.Initialize(kThread); },
         "thread_pink", "line_thread_pink", "-", "", grey7F, grey7F},
        {"special thread", kThread, [](Info& i) { i.m_strMainSpriteName = "thread_blue"; },
         [](Item_UI& i) { i.Initialize(kThread, nullptr); }, "thread_blue", "line_special_thread", "-", "",
         Tint("F2A7BB")},
        {"a tint that is no colour is transparent", kThread,
         [](Info& i) { i.m_strMainSpriteName = "thread_blue", i.m_colTint = {"pink"}; },
         [](Item_UI& i) { i.Initialize(kThread, nullptr); }, "thread_blue", "line_special_thread", "-", "",
         engine::Color::clear()},
        // Three parts a_b_c give the icon "Icon_" + a + "_" + c.
        {"paper ear of three parts", kPaperEar, [](Info& i) { i.m_strMainSpriteName = "paper_ear_set"; },
         [](Item_UI& i) { i.Initialize(kPaperEar, nullptr); }, "paper_ear", "", "Icon_paper_set", "", white},
        {"pass item inactive: grey at half", kHoney, [](Info& i) { i.m_strMainSpriteName = "sugar"; },
         [](Item_UI& i) { i.Init_PassItem(kHoney, 3, false); }, "sugar", "", "-", "3", greyHalf},
        {"pass thread active keeps its tint", kThread, NormalThread,
         [](Item_UI& i) { i.Init_PassItem(kThread, 2, true); }, "thread_pink", "line_thread_pink", "-", "2", grey7F,
         white},
        // Not clamped: the tint minus the grey goes below zero.
        {"pass thread inactive",
         kThread,
         NormalThread,
         [](Item_UI& i) { i.Init_PassItem(kThread, 2, false); },
         "thread_pink",
         "line_thread_pink",
         "-",
         "2",
         {-0.121f, -0.164f, -0.149f, 0.5f},
         greyHalf},
        {"category picture", kHoney, nullptr, [](Item_UI& i) { i.InitUI_SubInfo("fruit"); }, "category_fruit", "", "-",
         "", white},
    };
    for (const Case& c : cases) {
        Info& record = Record(c.code);
        // A full copy taken before the edit, written back at the end of the loop body so that the
        // next row starts from shipped data.
        const Info saved = record;
        if (c.edit) c.edit(record);
        // A new icon per row, so that no sprite, colour or count can survive from the row before.
        Item_UI& icon = NewIcon();
        c.act(icon);
        engine::Image* main = icon.m_sprite.get();
        EXPECT_EQ(SpriteName(main), c.main) << c.what;
        EXPECT_TRUE(main->gameObject()->activeSelf()) << c.what;
        ExpectColour(main->color(), c.mainColour, c.what);
        EXPECT_EQ(SpriteName(Line(icon)), c.line) << c.what;
        // Without this guard a row that has no overlay would dereference null.
        if (Line(icon)) ExpectColour(Line(icon)->color(), c.lineColour, std::string(c.what) + " (overlay)");
        if (c.icon != "-") EXPECT_EQ(SpriteName(icon.m_spriteIcon.get()), c.icon) << c.what;
        EXPECT_EQ(icon.m_textCount->text(), c.count) << c.what;
        record = saved;
    }
    // Checked after all rows, so it also covers the tint "pink": text that is no colour has to end
    // in a transparent picture without an error in the log.
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

TEST_F(ItemIcon, TheOneArgumentFormDiffersOnlyWhereItShould) {
    // The season's picture, or the placeholder when it has none.
    const std::string seasonPicture =
        SpriteName(ResourceManager::instance()
                       ->Get_Sprite(ResourceManager::ATLAS::Item_Dummy,
                                    "SeasonPass_" + Provided<SeasonService>::Get().CurrentSeasonCode())
                       .get());
    // Compares two overloads for the same code: Initialize(code, list), here with a null list, and
    // Initialize(code).
    struct Case {
        const char* what;
        int code;
        Edit edit;
        std::string list, one;      // main sprite of each form
        float listWidth, oneWidth;  // 0: not checked
    };
    // In the table row both forms give the same sprite name, so only the width tells the atlases
    // apart: 200 for the thumbnail, 400 for the interior picture. The wall row gives 200 twice
    // because both forms use the thumbnail.
    const Case cases[] = {
        {"table: thumbnail atlas against the interior atlas", kTable,
         [](Info& i) { i.m_strMainSpriteName = "table_1"; }, "table_1", "table_1", 200, 400},
        {"wall: thumbnail in both", 20001, nullptr, "thumbnail_wall_1", "thumbnail_wall_1", 200, 200},
        {"ice: the machine against the item's own", kIce, nullptr, "machine_ice", "Ice", 0, 0},
        {"season pass", kSeasonPass, [](Info& i) { i.m_strMainSpriteName = "Starpowder"; }, seasonPicture, "Starpowder",
         0, 0},
        {"paper set is the list form's only", kPaperEar, [](Info& i) { i.m_strSubInfo = "set"; }, "paper_set", "", 0,
         0},
    };
    for (const Case& c : cases) {
        Info& record = Record(c.code);
        const Info saved = record;
        if (c.edit) c.edit(record);
        Item_UI& listForm = NewIcon();
        // Two separate icons, so that neither form can pass by keeping what the other one drew.
        Item_UI& oneForm = NewIcon();
        ASSERT_TRUE(listForm.Initialize(c.code, nullptr)) << c.what;
        ASSERT_TRUE(oneForm.Initialize(c.code)) << c.what;
        EXPECT_EQ(SpriteName(listForm.m_sprite.get()), c.list) << c.what;
        // An expected "" means this form sets no picture at all, as for the paper set.
        EXPECT_EQ(SpriteName(oneForm.m_sprite.get()), c.one) << c.what;
        if (c.listWidth > 0) {
            EXPECT_EQ(listForm.m_sprite->rectTransform()->sizeDelta().x, c.listWidth) << c.what;
            EXPECT_EQ(oneForm.m_sprite->rectTransform()->sizeDelta().x, c.oneWidth) << c.what;
        }
        record = saved;
    }
}

// Checks when an icon's button is enabled. Binding follows the list: on with one, off without,
// except inside the detail popup or on the spinning wheel, where it is on. Drawing without a list
// follows the same rule, but drawing with a list leaves the button alone.
TEST_F(ItemIcon, ButtonsFollowTheListAndThePopupsAround) {
    engine::GameObject* popup = Holder("DetailPopup", &ItemPopupUI::StaticType());
    engine::GameObject* spinning = Holder("Spinning", &UI_Spinning::StaticType());
    engine::GameObject* listObject = Holder("List", nullptr);
    listObject->SetActive(false);  // a list that never starts: only its identity counts here
    SelectScroll* list = listObject->AddComponent<SelectScroll>();

    // ListForm draws an item and binds the list in one call; BindOnly uses the overload that takes
    // just the list and draws nothing new.
    enum class Form { ListForm, BindOnly };
    struct Case {
        const char* what;
        Form form;
        engine::GameObject* parent;
        SelectScroll* list;
        // Where a change is expected, `before` is the opposite of `after`, so a call that does
        // nothing fails. The two "left as they were" rows use equal values, once off and once on,
        // to show that neither state is forced.
        bool before, after;
    };
    const Case cases[] = {
        {"drawn without a list", Form::ListForm, nullptr, nullptr, true, false},
        {"drawn without a list in the detail popup", Form::ListForm, popup, nullptr, false, true},
        {"drawn with a list: left as they were (off)", Form::ListForm, nullptr, list, false, false},
        {"drawn with a list: left as they were (on)", Form::ListForm, nullptr, list, true, true},
        {"bound to a list", Form::BindOnly, nullptr, list, false, true},
        {"bound to no list", Form::BindOnly, nullptr, nullptr, true, false},
        {"bound to no list in the detail popup", Form::BindOnly, popup, nullptr, false, true},
        {"bound to no list on the spinning wheel", Form::BindOnly, spinning, nullptr, false, true},
    };
    for (const Case& c : cases) {
        Item_UI& icon = NewIcon(c.parent);
        engine::Button* button = icon.GetComponent<engine::Button>();
        // Has to come after NewIcon and before the call under test, since it sets the state that
        // the call may change.
        button->SetEnabled(c.before);
        if (c.form == Form::ListForm)
            ASSERT_TRUE(icon.Initialize(kHoney, c.list)) << c.what;
        else
            icon.Initialize(c.list);
        EXPECT_EQ(button->enabled(), c.after) << c.what;
        // The list is remembered in every case, a null one included, even where the button is left
        // untouched.
        EXPECT_TRUE(icon.m_selectScroll == c.list) << c.what;
    }
}

TEST_F(ItemIcon, NamesAndTheDetailPopupsToast) {
    engine::GameObject* popup = Holder("DetailPopup", &ItemPopupUI::StaticType());
    struct Case {
        const char* subInfo;  // nullptr: the item itself
        std::string name;
    };
    // The item itself answers with its record's name, and a category with a text from the popup
    // manager. "tea" has no text, so its name is empty.
    const Case cases[] = {{nullptr, Record(kHoney).m_strKorName},
                          {"fruit", Popups()->GetOutputContext("system_0264")},
                          {"peppermint", Popups()->GetOutputContext("system_0263")},
                          {"tea", ""}};
    for (const Case& c : cases) {
        Item_UI& icon = NewIcon(popup);
        ASSERT_TRUE(icon.Initialize(kHoney, nullptr));
        // Applied on top of an item that is already bound: from here on the category, not honey,
        // has to decide the name.
        if (c.subInfo) icon.InitUI_SubInfo(c.subInfo);
        EXPECT_EQ(icon.Set_Name(), c.name);
        // An empty name leaves nothing to compare in the toast, so the click is skipped.
        if (c.name.empty()) continue;
        // Inside the detail popup a click puts the same text in the toast that Set_Name returned.
        icon.OnClick();
        EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), c.name);
    }
    EXPECT_EQ(NewIcon().Set_Name(), "");  // bound to nothing
}

TEST_F(ItemIcon, AnAnimationTheSkeletonLacksKeepsThePoseAndLogsOnce) {
    Info& plant = Record(kPlant);
    const Info saved = plant;
    Item_UI& icon = NewIcon();
    // Gives the icon a skeleton that has "idle" but not "wave"; the two halves of the test rest on
    // that difference.
    icon.m_spine->SetSkeletonData("customer1");

    // The skeleton rule comes before the interior rows.
    plant.m_strSpineName = "idle";
    ASSERT_TRUE(icon.Initialize(kPlant, nullptr));
    EXPECT_TRUE(icon.m_spine->gameObject()->activeSelf());
    EXPECT_FALSE(icon.m_sprite->gameObject()->activeSelf());
    EXPECT_EQ(icon.m_spine->state().GetCurrentAnimationName(0), "idle");
    EXPECT_EQ(SpriteName(icon.m_spineIcon.get()), ResourceManager::instance()->NONE()->name);

    plant.m_strSpineName = "wave";
    // Taken as a baseline, so messages logged earlier do not disturb the count.
    const int before = LogCount("cannot play \"wave\"");
    ASSERT_TRUE(icon.Initialize(kPlant, nullptr));
    // Both forms ask for the missing animation, and two frames follow. One new message in total
    // shows that neither the second call nor the frame update repeats it.
    ASSERT_TRUE(icon.Initialize(kPlant));
    H().Step(2);
    EXPECT_EQ(LogCount("cannot play \"wave\""), before + 1);
    EXPECT_TRUE(icon.m_spine->gameObject()->activeSelf());
    EXPECT_TRUE(icon.gameObject()->activeSelf());
    plant = saved;
}

TEST_F(ItemIcon, AnUnknownCodeLeavesTheIconAsItWas) {
    Item_UI& icon = NewIcon();
    // Gives the icon a known picture, count and colour, against which the failed calls below are
    // compared.
    ASSERT_TRUE(icon.Init_roulette(kHeart, 7));
    EXPECT_FALSE(icon.Init_roulette(999999, 3));
    // Asks for the inactive look on purpose: if the unknown code were not rejected first, the
    // picture would turn half-transparent grey instead of staying white.
    icon.Init_PassItem(999999, 3, false);
    EXPECT_EQ(SpriteName(icon.m_sprite.get()), "item_heart1");
    EXPECT_EQ(icon.m_textCount->text(), "7");
    ExpectColour(icon.m_sprite->color(), engine::Color::white(), "unknown pass item");

    // Unbound and refreshed: the icon hides itself.
    icon.Reset_ItemInfo();
    icon.Refresh();
    EXPECT_FALSE(icon.gameObject()->activeSelf());
    EXPECT_TRUE(LogContains("Item_Kitchen Refresh() : ItemInfo is null"));
}

// The floating amount's stand-in: signed text, money in hundredths, gone after 3 s.
TEST_F(ItemIcon, TheFloatingAmountShowsSignedMoneyAndGoesAway) {
    struct Case {
        const char* type;
        int amount;
        std::string sign, text;
    };
    // Sign and number go to separate texts, so -250 becomes "-" and "2.50". Only an amount above
    // zero gets "+", which puts zero with "-". Hearts are not divided by 100, and thousands are
    // separated by commas.
    const Case cases[] = {{"Dollar", -250, "-", "2.50"},
                          {"Dollar", 0, "-", "0.00"},
                          {"Heart", 3, "+", "3"},
                          {"Dollar", 123456, "+", "1,234.56"}};
    for (const Case& c : cases) {
        engine::GameObject* go = Holder("MoneyEffect", &GetToastEffect::StaticType());
        auto* effect = go->GetComponent<GetToastEffect>();
        // The holder has no text objects of its own, so both are attached by hand; this has to
        // happen before Init_Toast writes to them.
        effect->m_signText = engine::GameObject::Create("Sign")->AddComponent<engine::Text>();
        effect->m_amountText = engine::GameObject::Create("Amount")->AddComponent<engine::Text>();
        effect->Init_Toast(c.type, c.amount);
        EXPECT_EQ(effect->m_signText->text(), c.sign) << c.amount;
        EXPECT_EQ(effect->m_amountText->text(), c.text) << c.amount;
        // A handle turns false once its object is destroyed, which a raw pointer could not show.
        engine::Handle<engine::GameObject> handle(go);
        // Checks on both sides of the 3 s limit: still there at 2.9 s, gone at 3.1 s.
        H().Wait(2.9);
        EXPECT_TRUE(handle) << c.amount;
        H().Wait(0.2);
        EXPECT_FALSE(handle) << c.amount;
    }
}

}  // namespace
