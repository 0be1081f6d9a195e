// The bill buttons and the bill popup as the player meets them: a tea bill's
// lines revealed one by one and kept across openings, the recipe hint, the
// reject fee, the doll bill and its sale, and the price of a doll.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/harness.h"
#include "engine/text/format.h"
#include "game/core/tables/table_fill.h"
#include "game/hall/bill_chat_box.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_bill_services.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/hall_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using hall_test::State;

constexpr const char* kLeft = "Canvas/UI_Hall/LeftBill";
constexpr const char* kPopup = "Canvas/UI_Hall/BillPopup";

// An unknown name gives 0, which is also the number the recipes and doll parts in these tests use
// for an empty slot. A misspelt item name therefore looks like a missing material instead of
// failing at once.
int Code(const std::string& name) {
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(name);
    return item ? item->m_iItemCode : 0;
}
std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
// The expected hint is built from the same text entry as the popup's, so the cases below check
// which materials are listed and in what order, not the wording around them.
std::string Hint(const std::string& list) { return engine::FormatSafe(Text("system_0251"), list); }

// Letters take the whole font size, while digits, the dot and the space take a third of it. Every
// character is cut to an integer before it is added: "1.0" at 40 gives 13 + 13 + 13 = 39, where
// cutting only the sum would give 40. "a b" gives 40 + 13 + 40 = 93.
TEST(BillLayout, LineWidthCountsNarrowCharactersAsAThird) {
    struct Case {
        const char* line;
        float fontSize;
        int width;
    } cases[] = {{"abc", 30.0f, 90},
                 {"1.0", 40.0f, 39},
                 {"a b", 40.0f, 93},
                 {"", 40.0f, 0},
                 // The integer parts: 40.9 counts 40 and 13.
                 {"x.", 40.9f, 53},
                 // One UTF-16 unit per character as the player's script writes it.
                 {"\xE8\x8C\xB6", 30.0f, 30}};
    for (const Case& c : cases) EXPECT_EQ(BillChatBox::LineWidth(c.line, c.fontSize), c.width) << c.line;
}

// The name replaces everything from the start of the line up to the first closing brace, not just
// the braces: "Lead {Tea} end" loses its "Lead". Later placeholders stay as they are, and a line
// without braces comes back unchanged.
TEST(BillLayout, PlaceholderGivesWayToTheName) {
    struct Case {
        const char* line;
        const char* filled;
    } cases[] = {{"{Tea}, please!", "Green Tea, please!"},
                 {"No placeholder here", "No placeholder here"},
                 {"{A} and {B}", "Green Tea and {B}"},
                 {"Lead {Tea} end", "Green Tea end"}};
    for (const Case& c : cases) EXPECT_EQ(Hall_BillPopupUI::FillPlaceholder(c.line, "Green Tea"), c.filled) << c.line;
}

// Tutorials that may start, and a workshop whose repair may be open.
class PendingTutorials : public BillTutorials {
public:
    // Every tutorial other than plant answers with the spinningHelp flag, so a newly asked
    // tutorial would follow that flag too.
    bool Can_Start_Tuto(Tuto tuto) override { return tuto == Tuto::plant ? plant : spinningHelp; }
    // Planting counts as pending in the cases below only when this condition and the plant flag
    // both hold, which the row "planting flag only" proves by keeping its line.
    bool Check_TutoCondition_withData(Tuto tuto) override { return tuto == Tuto::plant && gardenClosed; }
    bool plant = false, gardenClosed = false, spinningHelp = false;
};
class Repair : public VisitServices {
public:
    // Every feature number except 11 is reported as closed, whatever repairOpen says.
    bool CanUseHere(int feature) override { return feature == 11 && repairOpen; }
    bool repairOpen = false;
};

TEST(BillTutorialLines, PendingTutorialsKeepTheTeaLineShort) {
    struct Case {
        const char* name;
        bool plant, gardenClosed, spinningHelp, repairOpen;
        const char* customer;
        int line, kept;
    } cases[] = {
        {"no tutorial", false, false, false, false, "customer1", 3, 3},
        {"planting pending", true, true, false, false, "customer1", 3, 0},
        {"planting flag only", true, false, false, false, "customer1", 3, 3},
        {"spinning help", false, false, true, false, "customer1", 3, 1},
        {"spinning help, line 1", false, false, true, false, "customer1", 1, 1},
        {"spinning help, repair open", false, false, true, true, "customer1", 3, 3},
        {"quest customer", false, false, false, false, "questman", 2, 0},
    };
    for (const Case& c : cases) {
        PendingTutorials tutorials;
        tutorials.plant = c.plant;
        tutorials.gardenClosed = c.gardenClosed;
        tutorials.spinningHelp = c.spinningHelp;
        Repair repair;
        repair.repairOpen = c.repairOpen;
        // Bind hands back the service bound before. Both fakes live only for one pass of the loop,
        // so the old services have to be bound again before the pass ends, or the game would keep
        // pointers to dead objects.
        BillTutorials* previousTutorials = Provided<BillTutorials>::Bind(&tutorials);
        VisitServices* previousVisits = Provided<VisitServices>::Bind(&repair);
        // This has to stay an EXPECT: a failing ASSERT would leave the test at once and skip the
        // two lines that bind the old services again.
        EXPECT_EQ(Hall_BillButton::TeaLine(c.customer, c.line), c.kept) << c.name;
        Provided<BillTutorials>::Bind(previousTutorials);
        Provided<VisitServices>::Bind(previousVisits);
    }
}

// ---- scenes ------------------------------------------------------------------------

class Bills : public hall_test::HallScene {
protected:
    // The button and the popup are looked up on each call instead of being kept, because several
    // tests launch the game again for every case.
    Hall_BillButton* Left() { return Get<Hall_BillButton>(kLeft); }
    Hall_BillPopupUI* Popup() { return Get<Hall_BillPopupUI>(kPopup); }
    // Lines() also holds the lines that are not revealed yet, so its size is the length of the
    // whole bill and only the active objects tell how much the player sees.
    int Shown() {
        int n = 0;
        for (engine::GameObject* line : Popup()->Lines()) n += line->activeSelf() ? 1 : 0;
        return n;
    }
    // A missing line or label comes back as a marker text, so a bill that is too short shows up as
    // a readable mismatch and not as a crash.
    std::string LineText(size_t i) {
        const std::vector<engine::GameObject*> lines = Popup()->Lines();
        if (i >= lines.size()) return "<no line>";
        engine::Transform* label = lines[i]->transform()->Find("MiddleTextNormal");
        return label ? label->gameObject()->GetComponent<engine::Text>()->text() : "<no label>";
    }
    // Seat 0 waits for a cup of hot water; its tea bill is up.
    void OrderWater(int line) {
        Occupy(0);
        // The order is written twice, to the seat here and to the bill through Init_Tea. Both must
        // carry the same code, since the popup works from the bill while the reject test reads the
        // seat.
        Seat(0)->m_iMenuCode = Code("Water_1");
        Left()->m_index = 0;
        Left()->Init_Tea("customer1", 0, Code("Water_1"), line);
        H().Step();
    }
    // Shelf key "11" holds a doll that seat 0 wants; its doll bill is up.
    void OrderDoll(const std::string& name, int hp = -1) {
        // The doll's name goes to the shelf, the seat and the bill, and all three start out equal.
        // Tests that need a mismatch change one of them after this call.
        SaveDoll("11", name, hp);
        Occupy(0);
        Seat(0)->m_strDollCode = "11";
        Seat(0)->m_strDollName = name;
        Left()->m_index = 0;
        Left()->Init_Doll("customer1", 0, "11", name);
        H().Step();
    }
    // Stores a complete doll: five bunny papers and five equal threads. Saving under a key already
    // in use replaces the doll there, which is how a test swaps the shelf's doll behind an open
    // order.
    void SaveDoll(const std::string& key, const std::string& name, int hp) {
        const std::vector<int> papers = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"),
                                         Code("paper_leg_1"), Code("paper_tail_1")};
        SaveManager::instance()->Save_DollInfo(key, name, papers, std::vector<int>(5, Code("thread_27")), hp, false);
    }
    void Tap(const std::string& path) {
        std::string error;
        // A failing ASSERT only leaves this helper, not the test that called it, so the test's
        // later checks still run and may fail as well. The first failure is the one to read.
        ASSERT_TRUE(H().Tap(path, &error)) << path << ": " << error;
    }
    static engine::Color FaceOf(engine::GameObject* button) {
        return button->transform()->Find("Face")->gameObject()->GetComponent<engine::Image>()->color();
    }
};

TEST_F(Bills, ATeaBillShowsItsLinesOneByOneAndKeepsTheCount) {
    // The last line of each bill is the recipe hint.
    struct Case {
        int line;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"Cup of Hot Water, please! Whenever you're ready."}},
        {2, {"Could I have some hot water? I'm warming my hands.", "Cup of Hot Water, please! Whenever you're ready."}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.line);
        FreshSave();
        LaunchSettled();
        // The hint is added here and not in the table because its text comes from the
        // PopupManager, which is asked only after this case's launch.
        c.texts.push_back(Hint("water"));
        OrderWater(c.line);
        Tap(std::string(kLeft) + "/Bill_tea");
        ASSERT_TRUE(Active(kPopup));
        ASSERT_EQ(Popup()->Lines().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(LineText(i), c.texts[i]) << i;
        EXPECT_EQ(Shown(), 1);
        EXPECT_TRUE(Active(std::string(kPopup) + "/Paper/Lines/Marker"));

        // Each "Next" shows one more line and counts it for the seat.
        for (size_t shown = 2; shown <= c.texts.size(); ++shown) {
            // The count is one less than the number of visible lines, since the first line needs
            // no tap. A bill of three lines goes from 1 line and count 0 to 3 lines and count 2.
            Tap(std::string(kPopup) + "/Next");
            EXPECT_EQ(Shown(), static_cast<int>(shown));
            EXPECT_EQ(Left()->Get_OpenCount(0), static_cast<int>(shown) - 1);
        }
        // All shown: the hint line takes the marker's look and the marker goes.
        EXPECT_FALSE(Active(std::string(kPopup) + "/Paper/Lines/Marker"));
        EXPECT_FALSE(Active(std::string(kPopup) + "/Next"));
        // The marker is hidden by now, but its colour can still be read and compared with the last
        // line, which is the hint.
        engine::GameObject* last = Popup()->Lines().back();
        const engine::Color marker =
            H().Find(std::string(kPopup) + "/Paper/Lines/Marker")->GetComponent<engine::Image>()->color();
        EXPECT_EQ(last->GetComponent<engine::Image>()->color(), marker);
        EXPECT_TRUE(last->transform()->Find("MiddleTextNormal")->gameObject()->GetComponent<engine::Text>()->bold());

        // Opened again, the bill shows what was already read.
        Tap(std::string(kPopup) + "/Close");
        EXPECT_FALSE(Active(kPopup));
        Tap(std::string(kLeft) + "/Bill_tea");
        EXPECT_EQ(Shown(), static_cast<int>(c.texts.size()));
    }
}

TEST_F(Bills, ASavedOpenCountOfOneShowsTwoLinesAtOnce) {
    LaunchSettled();
    OrderWater(2);
    // This is written after the bill was set up and before it is opened, so the test also shows
    // that the count is taken from the save when the popup opens.
    SaveManager::instance()->Save_GeneralInfo("order_Tea0", "customer1/" + std::to_string(Code("Water_1")) + "/2/1");
    Tap(std::string(kLeft) + "/Bill_tea");
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Active(std::string(kPopup) + "/Paper/Lines/Marker"));
}

// A missing field, or a code or line that is no number, makes the whole order invalid. An
// unreadable or negative open count is milder: the order is restored and the count starts at 0.
// The first row leaves a count of 1 behind, so the zeros after it also show that no old count
// lingers.
TEST_F(Bills, DamagedSavedOrdersRestoreNothing) {
    LaunchSettled();
    struct Case {
        const char* saved;
        bool restored;
        int openCount;
    } cases[] = {{"customer1/3001/2/1", true, 1},  {"", false, 0},
                 {"customer1/3001/2", false, 0},   {"customer1/abc/2/0", false, 0},
                 {"customer1/3001/x/0", false, 0}, {"customer1/3001/2/many", true, 0},
                 {"customer1/3001/2/-4", true, 0}};
    for (const Case& c : cases) {
        SaveManager::instance()->Save_GeneralInfo("order_Tea1", c.saved);
        EXPECT_EQ(Left()->Load_TeaBill(1), c.restored) << c.saved;
        EXPECT_EQ(Left()->Get_OpenCount(1), c.openCount) << c.saved;
    }
}

// The first material leads, the kinds follow, and the other materials close the list, which is why
// Milk comes after Fruit Tea in the first row. A material slot of 0 is skipped without ending the
// list, unlike an empty kind. Kinds such as "water" appear as the plain word.
TEST_F(Bills, TheHintListsMaterialsAndKindsInRecipeOrder) {
    LaunchSettled();
    Hall_BillPopupUI* popup = Popup();
    const int tea = Code("Greentea_1");
    struct Case {
        std::array<int, 5> materials;
        std::array<std::string, 3> categories;
        std::string list;
    } cases[] = {
        {{Code("Greentea_Leaf"), Code("Milk"), 0, 0, 0}, {"fruit", "", ""}, "Green Tea Leaves, Fruit Tea, Milk"},
        {{0, 0, 0, 0, 0}, {"sweet", "peppermint", "flower"}, "Sweets, Peppermint, Flower Tea"},
        // An empty kind ends the kinds; later materials still count.
        {{Code("Milk"), 0, Code("Milk"), 0, 0}, {"", "fruit", ""}, "Milk, Milk"},
        {{Code("Milk"), 0, 0, 0, 0}, {"water", "ice", ""}, "Milk, water, ice"},
    };
    for (const Case& c : cases) {
        Hall_BillPopupUI::RecipeData recipe;
        recipe.m_itemCode = tea;
        recipe.m_matCode = c.materials;
        recipe.m_matCategory = c.categories;
        // The whole dictionary is replaced for each row, so no recipe from an earlier row or from
        // the shipped table can answer for this tea.
        popup->m_recipeDic = {{tea, recipe}};
        EXPECT_EQ(popup->Make_Hint("Greentea_1"), Hint(c.list)) << c.list;
    }
    // The dictionary gets an entry that matches no tea, rather than being emptied, because an
    // empty one is filled from the shipped table, as the end of this test relies on.
    popup->m_recipeDic = {{-1, {}}};
    EXPECT_EQ(popup->Make_Hint("Greentea_1"), Hint("")) << "a tea without recipe";
    // These three names have fixed texts of their own, and the text numbers do not follow the
    // order of the names.
    EXPECT_EQ(popup->Make_Hint("NothingTea1"), Text("system_0290"));
    EXPECT_EQ(popup->Make_Hint("NothingTea2"), Text("system_0289"));
    EXPECT_EQ(popup->Make_Hint("NothingTea3"), Text("system_0291"));
    // An unknown tea gives an empty string, while a known tea without a recipe still gets the hint
    // sentence with an empty list in it.
    EXPECT_EQ(popup->Make_Hint("NoSuchTea"), "");
    // The shipped table gives green tea its leaves and hot water.
    popup->m_recipeDic.clear();
    EXPECT_EQ(popup->Make_Hint("Greentea_1"), Hint("Green Tea Leaves, water"));
}

// Each bill is tried one dollar below its fee and exactly at it: 1000 for a tea and 2000 for a
// doll. Having exactly the fee is enough.
TEST_F(Bills, RejectingNeedsTheWholeFee) {
    struct Case {
        bool doll;
        int dollars;
        bool taken;
    } cases[] = {{false, 999, false}, {false, 1000, true}, {true, 1999, false}, {true, 2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doll ? "doll " : "tea ") + std::to_string(c.dollars));
        FreshSave();
        LaunchSettled();
        // The money is set before the bill opens because the button's colour is checked right
        // after opening, before any tap.
        ItemManager::instance()->SetDollar(c.dollars);
        if (c.doll)
            OrderDoll("Bo");
        else
            OrderWater(0);
        Tap(std::string(kLeft) + (c.doll ? "/Bill_doll" : "/Bill_tea"));
        engine::GameObject* reject = H().Find(std::string(kPopup) + "/Reject");
        ASSERT_NE(reject, nullptr);
        EXPECT_EQ(FaceOf(reject) == Constant::g_colLightGrey, !c.taken) << "grey while the fee is short";

        // The grey button can still be tapped. With too little money the tap brings up the money
        // popup and leaves the bill open, and neither the dollars nor the seat's order change.
        Tap(std::string(kPopup) + "/Reject");
        EXPECT_EQ(ItemManager::instance()->Dollar(), c.taken ? c.dollars - Popup()->RejectFee() : c.dollars);
        EXPECT_EQ(Active("Canvas/PopupManager/MoneyPop"), !c.taken);
        EXPECT_EQ(Active(kPopup), !c.taken);
        // A paid rejection puts the seat into its reject state and wipes the order. An empty tea
        // order is the code -1, while an empty doll order is an empty string.
        EXPECT_EQ(Seat(0)->GetCurrentState() == State::REJECT, c.taken);
        if (c.doll)
            EXPECT_EQ(Seat(0)->DOLLCODE().empty(), c.taken);
        else
            EXPECT_EQ(Seat(0)->MENUCODE() == -1, c.taken);
    }
}

TEST_F(Bills, SellingTheOrderedDollPaysAndEmptiesTheShelfKey) {
    LaunchSettled();
    ItemManager::instance()->SetDollar(0);
    OrderDoll("Bo");
    // The price has to be taken before the sale, because selling empties the parts under key "11"
    // that it is calculated from.
    const int price = Hall_BillPopupUI::Calculate_DollPrice(std::string("11"));
    EXPECT_EQ(price, 11900) << "the shipped bunny set: 8500 of materials times 1.4";
    Tap(std::string(kLeft) + "/Bill_doll");
    ASSERT_TRUE(Active(std::string(kPopup) + "/Sell"));
    Tap(std::string(kPopup) + "/Sell");
    EXPECT_EQ(ItemManager::instance()->Dollar(), price);
    EXPECT_FALSE(Active(kPopup));
    EXPECT_TRUE(Seat(0)->m_isGetDoll);
    EXPECT_TRUE(Seat(0)->DOLLCODE().empty());
    // The shelf key survives the sale. Its entry stays in the save with all five parts at 0 and hp
    // at -1, so a reader has to look at the parts, not at the presence of the key, to know that
    // the place is empty.
    const std::optional<SaveManager::SaveDollInfo> left = SaveManager::instance()->Get_SaveDollInfo("11");
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->m_iPartsCodes, std::vector<int>(5, 0));
    EXPECT_EQ(left->m_hp, -1);
}

// The doll is paid for and taken off the shelf only if the seat accepts it. A refusal still closes
// the popup, but the dollars stay at 0 and the stored parts stay whole.
TEST_F(Bills, ASaleTheCustomerRefusesTakesNothing) {
    LaunchSettled();
    ItemManager::instance()->SetDollar(0);
    OrderDoll("Bo");
    Tap(std::string(kLeft) + "/Bill_doll");
    // Meanwhile the customer got the doll from the tray and wants none any more.
    Seat(0)->m_strDollCode.clear();
    Tap(std::string(kPopup) + "/Sell");
    EXPECT_FALSE(Active(kPopup));
    EXPECT_EQ(ItemManager::instance()->Dollar(), 0);
    const std::optional<SaveManager::SaveDollInfo> kept = SaveManager::instance()->Get_SaveDollInfo("11");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->m_iPartsCodes[0], Code("paper_head_1"));
}

// The order remembers the doll as it was, and the shelf must still match when the bill opens.
// Another name ("Bob" for "Bo") or another hp (40 for -1) takes away the sell button, while the
// doll panel is shown in each case.
TEST_F(Bills, ADollChangedOnTheShelfCannotBeSold) {
    struct Case {
        const char* name;
        const char* storedName;
        int storedHp;
        bool sellable;
    } cases[] = {{"same doll", "Bo", -1, true}, {"renamed", "Bob", -1, false}, {"worn", "Bo", 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        LaunchSettled();
        OrderDoll("Bo");
        // The seat and the bill keep the ordered "Bo", and only the stored doll is replaced,
        // before the popup is opened.
        SaveDoll("11", c.storedName, c.storedHp);
        Tap(std::string(kLeft) + "/Bill_doll");
        EXPECT_TRUE(Active(std::string(kPopup) + "/Paper/DollPanel"));
        EXPECT_EQ(Active(std::string(kPopup) + "/Sell"), c.sellable);
    }
}

// The names contain rich text tags that must appear as letters. The third one brings its own
// closing noparse tag, so just wrapping the name in noparse would not keep its italic tag from
// working.
TEST_F(Bills, TheDollLineShowsThePlayersNameAsWritten) {
    const char* const names[] = {"<b>Bo</b>", "<color=#FF0000>red</color>", "a</noparse><i>b</i>"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        FreshSave();
        LaunchSettled();
        OrderDoll(name);
        Tap(std::string(kLeft) + "/Bill_doll");
        ASSERT_EQ(Popup()->Lines().size(), 1u);
        EXPECT_EQ(Shown(), 1);
        // Stripping the tags that really take effect must leave the name complete. If a tag of the
        // name were live, it would vanish here and the texts would differ.
        EXPECT_EQ(engine::WithoutRichTextTags(LineText(0)),
                  std::string(name) + "... Could that one come home with me?");
    }
}

// ---- doll prices ---------------------------------------------------------------------

// A material shop whose rows the case writes: code -> (price type, first price).
class PricedShop : public ShopRows {
public:
    // A code without a row gives null, which is how the cases stage a material the shop does not
    // know. Prices are handed over as strings and go through FillRow, so they are parsed like
    // table data.
    std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode) override {
        auto it = rows.find(itemCode);
        if (it == rows.end()) return nullptr;
        return FillRow<MateriorShopData>(engine::Json{
            {"ItemCode", std::to_string(itemCode)}, {"PriceType", it->second.first}, {"Price", it->second.second}});
    }
    std::map<int, std::pair<std::string, std::string>> rows;
};

class DollPrices : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // The fake shop is bound before the launch, so the game never starts on other prices.
        m_previous = Provided<ShopRows>::Bind(&m_shop);
        Launch();
    }
    void TearDown() override {
        // The shop is a member of this fixture and dies with it, so the earlier service has to be
        // bound again here.
        Provided<ShopRows>::Bind(m_previous);
        MainScene::TearDown();
    }
    // Bunny papers with five threads of the given names.
    static SaveManager::SaveDollInfo Bunny(const std::vector<std::string>& threads) {
        SaveManager::SaveDollInfo doll;
        doll.m_iPartsCodes = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"), Code("paper_leg_1"),
                              Code("paper_tail_1")};
        // Exactly five slots are filled without a length check, so callers must pass at least five
        // names.
        for (size_t i = 0; i < 5; ++i) doll.m_iThreadCodes[i] = Code(threads[i]);
        doll.m_hp = -1;
        return doll;
    }
    // Prices every bunny paper, both ordinary threads and cotton in dollars.
    void Prices(const std::string& paper, const std::string& thread, const std::string& cotton) {
        // Every call starts from an empty shop, so changes made by an earlier case are gone.
        // Special threads get no row here.
        m_shop.rows.clear();
        for (const char* name : {"paper_head_1", "paper_body_1", "paper_ear_1", "paper_leg_1", "paper_tail_1"})
            m_shop.rows[Code(name)] = {"dollar", paper};
        m_shop.rows[Code("thread_27")] = {"dollar", thread};
        m_shop.rows[Code("thread_18")] = {"dollar", thread};
        m_shop.rows[Code("Cotton")] = {"dollar", cotton};
    }

    PricedShop m_shop;
    ShopRows* m_previous = nullptr;
};

const std::vector<std::string> kSetThreads(5, "thread_27");  // the head paper's pink
const std::vector<std::string> kMixedThreads = {"thread_27", "thread_18", "thread_27", "thread_27", "thread_27"};

// A set is worth 1.4 times its materials and a mixed doll 1.1 times, with the fraction cut off: 45
// x 1.1 = 49.5 gives 49. The set factor must stay in single precision, because the same product in
// double is slightly under 63 and would be cut to 62. Five papers at 2000000000 pass the int range
// and stop at INT_MAX.
TEST_F(DollPrices, SetDollsFetchMoreInSinglePrecision) {
    // The bunny papers need 3 + 3 + 1 + 2 + 1 = 10 cotton.
    struct Case {
        const char* paper;
        const char* thread;
        const char* cotton;
        const std::vector<std::string>* threads;
        int price;
    } cases[] = {
        {"5", "2", "1", &kSetThreads, 63},  // 25 + 10 + 10 = 45; 45 x 1.4f is exactly 63
        {"5", "2", "1", &kMixedThreads, 49},
        {"200", "100", "50", &kSetThreads, 2800},  // 1000 + 500 + 500 = 2000
        {"200", "100", "50", &kMixedThreads, 2200},
        {"2000000000", "0", "0", &kMixedThreads, INT_MAX},  // clamped, never wrapped
    };
    for (const Case& c : cases) {
        Prices(c.paper, c.thread, c.cotton);
        EXPECT_EQ(Hall_BillPopupUI::Calculate_DollPrice(Bunny(*c.threads)), c.price) << c.paper << " " << c.price;
    }
}

// Each row leaves one price of 500 in an otherwise free doll that is no set, so 500 x 1.1 = 550.
// In the cotton row that 500 is the head paper's own dollar price: cotton without a row adds
// nothing and is only logged, as even one more 500 would give 1100.
TEST_F(DollPrices, MaterialsWithoutADollarPriceCountFiveHundred) {
    struct Case {
        const char* name;
        std::vector<std::string> threads;
        std::function<void(PricedShop&)> change;
        int price;
        const char* logged;
    } cases[] = {
        // A special thread is priced by its ordinary twin, here a heart price.
        {"heart thread",
         {"thread_18", "thread_18", "spethread_27", "thread_18", "thread_18"},
         [](PricedShop& s) {
             s.rows[Code("thread_27")] = {"heart", "3"};
         },
         550,
         ""},
        {"paper priced in hearts", kMixedThreads,
         [](PricedShop& s) {
             s.rows[Code("paper_head_1")] = {"heart", "2"};
         },
         550, ""},
        {"thread without row", kMixedThreads, [](PricedShop& s) { s.rows.erase(Code("thread_18")); }, 550,
         "has no material-shop row"},
        {"cotton without row", kMixedThreads,
         [](PricedShop& s) {
             s.rows.erase(Code("Cotton"));
             s.rows[Code("paper_head_1")] = {"dollar", "500"};
         },
         550, "\"Cotton\" has no material-shop row"},
    };
    for (const Case& c : cases) {
        Prices("0", "0", "100");
        // Cotton is free in the other rows. At 100 each, the ten pieces would add 1000 and hide
        // the single price under test.
        if (std::string(c.name) != "cotton without row") m_shop.rows[Code("Cotton")] = {"dollar", "0"};
        c.change(m_shop);
        EXPECT_EQ(Hall_BillPopupUI::Calculate_DollPrice(Bunny(c.threads)), c.price) << c.name;
        // An empty text means that the row makes no claim about the log.
        if (*c.logged) EXPECT_TRUE(LogContains(c.logged)) << c.name;
    }
}

// The result is the item code of the set's doll, or -1 if the doll is no set. A special thread
// counts as its ordinary twin, so it keeps the bunny a set, but a single thread of another colour
// or a single foreign paper breaks it.
TEST_F(DollPrices, SetJudgementTakesNoSubstitutes) {
    SaveManager::SaveDollInfo mixedPapers = Bunny(kSetThreads);
    // Index 3 is the leg, following the order in which Bunny lists the papers.
    mixedPapers.m_iPartsCodes[3] = Code("paper_leg_6");
    struct Case {
        const char* name;
        SaveManager::SaveDollInfo doll;
        int set;
    } cases[] = {{"bunny in pink", Bunny(kSetThreads), Code("Doll_1")},
                 {"special pink thread", Bunny({"spethread_27", "thread_27", "thread_27", "thread_27", "thread_27"}),
                  Code("Doll_1")},
                 {"one blue thread", Bunny(kMixedThreads), -1},
                 {"a bear leg", mixedPapers, -1}};
    for (const Case& c : cases) EXPECT_EQ(Hall_BillPopupUI::JudgeSetDoll(c.doll), c.set) << c.name;
}

}  // namespace
