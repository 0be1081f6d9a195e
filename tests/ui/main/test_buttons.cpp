// The shared buttons: tab captions, which owner a tab reports to, the back
// buttons on a tap and on the back key, and the carousel's re-centring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/buttons.h"
#include "game/ui/widgets/buttons_category.h"
#include "game/ui/widgets/scroller.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/ui/main/main_scene_test.h"

// A screen above this folder that owns a tab row.
class FakeTabOwner : public engine::Component, public TabOwner {
    // Calls are kept as text such as "category doll" or "sub doll/paper", so comparing one vector
    // checks which method ran, its arguments, the order and the number of calls.
    ENGINE_COMPONENT(FakeTabOwner, engine::Component)
public:
    Kind TabOwnerKind() const override { return kind; }
    void Change_Category(const std::string& category) override { calls.push_back("category " + category); }
    void ChangeSubCategory(const std::string& category, const std::string& sub) override {
        calls.push_back("sub " + category + "/" + sub);
    }
    // Bag holds until a test sets another kind; the Owner helper writes it right after adding the
    // component.
    Kind kind = Kind::Bag;
    std::vector<std::string> calls;
};
ENGINE_REGISTER(FakeTabOwner) {}

namespace {

// Takes the place of the real shop for these tests and records what reaches it. It hides nothing
// on Close_Shop, so a screen in the shop stays active unless the button itself hides it.
class RecordingShop : public ShopService {
public:
    // Recognises the shop by object name alone, and a null screen counts as not the shop.
    bool IsShopScreen(engine::GameObject* screen) override { return screen && screen->name() == "Shop"; }
    void Close_Shop() override { calls.push_back("close"); }
    void ChangeCategory(const std::string& category) override { calls.push_back("category " + category); }
    void ChangeSubCategory(const std::string& category, const std::string& sub) override {
        calls.push_back("sub " + category + "/" + sub);
    }
    std::vector<std::string> calls;
};

class ButtonsTest : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // Bind hands back the service bound before, which is kept for TearDown. Binding after the
        // base SetUp makes this recorder the one in force when a test launches.
        m_previous = Provided<ShopService>::Bind(&shop);
    }
    void TearDown() override {
        // The old service goes back before the fixture is destroyed. The recorder is a member, so
        // leaving it bound would keep a pointer to a dead object for the next test.
        Provided<ShopService>::Bind(m_previous);
        MainScene::TearDown();
    }
    // With a null parent the new object stays at the top level, which is how the tests build a tab
    // that has no owner above it.
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        return go;
    }
    static FakeTabOwner* Owner(engine::GameObject* go, TabOwner::Kind kind) {
        auto* owner = go->AddComponent<FakeTabOwner>();
        owner->kind = kind;
        return owner;
    }

    RecordingShop shop;

private:
    ShopService* m_previous = nullptr;
};

TEST_F(ButtonsTest, CaptionsFollowTheTableExactlyAndPerTabKind) {
    Launch();
    // Looks a caption up in the popup manager's texts, so it can be used only after Launch.
    auto text = [](const char* code) { return PopupManager::instance()->GetOutputContext(code); };
    struct Case {
        // A row whose expected caption equals its code means that the code passes through
        // untranslated. The match is case-sensitive (Item is translated, item is not) and the two
        // tab kinds differ: back has a caption only as a sub-category, letter only as a category.
        const char* code;
        std::string category, sub;
    };
    const Case cases[] = {
        {"nontea", text("system_0085"), text("system_0085")},
        {"etc", text("system_0085"), text("system_0085")},
        {"flowertea", text("system_0084"), text("system_0084")},
        {"fruittea", text("system_0084"), text("system_0084")},
        {"Item", text("system_0069"), text("system_0069")},
        {"item", "item", "item"},
        {"back", "back", text("system_0376")},
        {"letter", text("system_0137"), "letter"},
        {"add", "Additives", "Additives"},
        {"dilution", "Mixers", "Mixers"},
        {"unknown_tab", "unknown_tab", "unknown_tab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonCategory::TranslateCategory_Kor(c.code), c.category) << c.code;
        EXPECT_EQ(ButtonSubCategory::TranslateCategory_Kor(c.code), c.sub) << c.code;
    }
    // The rows take their expected captions from the same lookup as the code under test. This line
    // proves that the lookup yields a real text for a code, rather than handing the code back on
    // both sides.
    EXPECT_NE(text("system_0376"), "system_0376");
}

TEST_F(ButtonsTest, TabsReportToTheFirstOwnerKindInTheirOrder) {
    Launch();
    // The editor sits above the bag, yet category tabs ask the editor first and
    // sub-category tabs the bag first.
    engine::GameObject* editorRoot = Child(nullptr, "Editor");
    // The bag lies between the tabs and the editor. A search that simply took the nearest owner
    // would send both clicks to the bag, so the first expectation below would fail.
    engine::GameObject* bagRoot = Child(editorRoot, "Bag");
    FakeTabOwner* editor = Owner(editorRoot, TabOwner::Kind::DollAcc);
    FakeTabOwner* bag = Owner(bagRoot, TabOwner::Kind::Bag);
    auto* tab = Child(bagRoot, "Tab")->AddComponent<ButtonCategory>();
    tab->m_category = "doll";
    auto* sub = Child(bagRoot, "Sub")->AddComponent<ButtonSubCategory>();
    sub->SetSubCategory("doll", "paper");
    tab->ClickCategoryButton();
    sub->ClickSubCategoryButton();
    // Comparing whole vectors also shows that neither owner received the other one's click.
    EXPECT_EQ(editor->calls, std::vector<std::string>{"category doll"});
    EXPECT_EQ(bag->calls, std::vector<std::string>{"sub doll/paper"});

    // Without an owner the shop takes both.
    auto* shopTab = Child(nullptr, "ShopTab")->AddComponent<ButtonCategory>();
    shopTab->m_category = "tea_mat";
    auto* shopSub = Child(nullptr, "ShopSub")->AddComponent<ButtonSubCategory>();
    shopSub->SetSubCategory("tea_mat", "add");
    shopTab->ClickCategoryButton();
    shopSub->ClickSubCategoryButton();
    // Exactly two entries also means that the earlier clicks, which had owners, never reached the
    // shop.
    EXPECT_EQ(shop.calls, (std::vector<std::string>{"category tea_mat", "sub tea_mat/add"}));
}

// A plain screen is hidden by its button and the shop hears nothing. Beneath an object named Shop
// the button calls Close_Shop instead and leaves the hiding to the service, which is why hidden is
// false in those rows.
TEST_F(ButtonsTest, BackButtonClosesItsScreenByTapAndByTheBackKey) {
    Launch();
    engine::GameObject* canvas = H().Find("Canvas");
    struct Case {
        const char* what;
        const char* parent;  // "Shop" carries the shop manager
        bool byKey;
        bool hidden;
        std::vector<std::string> shopCalls;
    };
    const Case cases[] = {
        {"screen, key", "Screens", true, true, {}},
        {"screen, tap", "Screens", false, true, {}},
        {"shop, key", "Shop", true, false, {"close"}},
        {"shop, tap", "Shop", false, false, {"close"}},
    };
    for (const Case& c : cases) {
        // The recorder outlives a row, so it is emptied to compare this row's calls alone.
        shop.calls.clear();
        engine::GameObject* screen = Child(Child(canvas, c.parent), "Screen");
        auto* back = Child(screen, "Back")->AddComponent<ButtonBack>();
        back->m_UIObject = screen;
        // Movement is frozen beforehand, so finding it allowed again afterwards proves that the
        // button released it.
        AreaManager::instance()->SetMOVEABLE(false);
        // Gives the new button a frame in the scene before the key is pressed.
        H().Step();
        // The key goes through the harness like a player's press, while the tap row calls the
        // handler directly and needs no pointer position.
        if (c.byKey) H().PressBack();
        else back->OnClick();
        EXPECT_EQ(!screen->activeSelf(), c.hidden) << c.what;
        EXPECT_EQ(shop.calls, c.shopCalls) << c.what;
        EXPECT_TRUE(AreaManager::instance()->MOVEABLE()) << c.what;
        // Destroys the row's parent with everything beneath it. The step lets the removal happen,
        // so an old back button cannot answer the next row's key.
        engine::Destroy(screen->transform()->parent()->gameObject());
        H().Step();
    }
}

TEST_F(ButtonsTest, BackKeyWithAPopupOpenIsLeftToThePopups) {
    Launch();
    engine::GameObject* screen = Child(H().Find("Canvas"), "Screen");
    Child(screen, "Back")->AddComponent<ButtonBack>()->m_UIObject = screen;
    Popups()->Initiate_SimplePopup("simplepopup36", nullptr, nullptr, ResourceManager::ATLAS::Icon, "", 0, "");
    H().Step();
    // Makes sure that a popup is really open; otherwise the first press would belong to the screen
    // and the test would check nothing about precedence.
    ASSERT_FALSE(Popups()->IsTurnOff_All());
    H().PressBack();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(Popups()->IsTurnOff_All());
    // The next press is the screen's.
    H().PressBack();
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(ButtonsTest, CarouselMovesCellsRoundTheRingOnReCentring) {
    Launch();
    engine::GameObject* root = Child(H().Find("Canvas"), "Carousel");
    engine::GameObject* origin = Child(root, "Cell");
    origin->SetActive(false);
    engine::GameObject* row = Child(root, "Row");
    // The root is switched off while the component is added, which holds back its start until the
    // template and the row are set. Switching it on again builds the cells from them.
    root->SetActive(false);
    auto* carousel = root->AddComponent<Scroller>();
    carousel->m_itemOrigin = origin;
    carousel->m_parent = row;
    root->SetActive(true);
    H().Step();
    // Writes the names in list order with a space after each one, so the expected strings end in a
    // space too.
    auto names = [&] {
        std::string out;
        for (const auto& cell : carousel->m_objectList) out += cell->name() + " ";
        return out;
    };
    ASSERT_EQ(carousel->m_iMiddleIndex, 10);
    // Place 0 stands at 180 * 10 - 90 = 1710.
    EXPECT_FLOAT_EQ(carousel->m_objectList[0]->transform()->localPosition().x, 180.0f * 10 - 90.0f);
    // The argument is a place in the current list, and the cell there moves to middle place 10.
    // Place 7 is 3 short of it, so the last 3 of the 20 cells go to the front and the list begins
    // at 17.
    carousel->Set_ItemIndex(7);
    EXPECT_EQ(names(), "17 18 19 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ");
    // Place 12 now holds cell 9, not cell 12. It lies 2 past the middle, so the first two cells,
    // 17 and 18, go to the end and 9 arrives at place 10.
    carousel->Set_ItemIndex(12);
    EXPECT_EQ(names(), "19 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ");
    // Positions belong to places, not to cells: the front cell is now 19, yet it stands at the
    // same 1710.
    EXPECT_FLOAT_EQ(carousel->m_objectList[0]->transform()->localPosition().x, 180.0f * 10 - 90.0f);
}

}  // namespace
