// The item panel as the player meets it in scene "Main", on the shipped
// tables: what the material shop's panel and the bag's show for each kind of
// item, and what a tap on `Action` or on `Garvage` does to the counts, the
// balances, the kitchen displays, the garden's saved slots and the machines,
// read back from the save after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/format.h"
#include "game/hall/today_menu.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/popup_shop_info.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kShopPanel = "Canvas/Shop/Material/StorePopup";
constexpr const char* kBagPanel = "Canvas/Bag/ItemPanel";

using Setup = std::function<void()>;

class PanelTest : public ui_test::MainScene {
protected:
    PanelTest() { m_season = "none"; }
    void SetUp() override {
        MainScene::SetUp();
        NewGame();
    }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static ItemManager::ItemInfoPtr Info(const std::string& name) { return Items().Get_ItemInfo(name); }
    static int Code(const std::string& name) { return Info(name)->m_iItemCode; }
    static int Count(const std::string& name) { return Info(name)->m_iItemCount; }
    static std::string Out(const std::string& code) { return Popups()->GetOutputContext(code); }
    // Count and "ever acquired" on the registry's own record, saved as a
    // purchase would save them.
    static void Own(const std::string& name, int count, bool acquired = true) {
        ItemManager::ItemInfoPtr item = Info(name);
        ASSERT_TRUE(item) << name;
        item->m_iItemCount = count;
        item->m_isBuying = acquired;
        if (acquired) SaveManager::instance()->Save_ItemInfo(*item);
    }
    // A new game in which the player may move between areas.
    void NewGame() {
        FreshSave();
        Launch();
        AreaManager::instance()->SetMOVEABLE(true);
    }
    static int AreaOf(AreaManager::Area_Flag flag) { return AreaManager::instance()->Get_UseAreaIndex(flag); }
    static int CurrentArea() { return AreaManager::instance()->GetCurrentAreaIndex(); }
    static Area_Kitchen* Kitchen() {
        return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
    }
    static void Unlock(QuestManager::OPEN feature) {
        QuestManager::instance()->Open_Somthing(static_cast<int>(feature));
    }

    // Opens the material shop and lets one frame pass before the panel is fetched. It may be null,
    // which the callers check before they use it.
    PopupShopInfo* ShopPanel() {
        StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::material);
        H().Step();
        return Get<PopupShopInfo>(kShopPanel);
    }
    PopupShopInfo* BagPanel() {
        StoreManager::instance()->Open_Bag();
        H().Step();
        return Get<PopupShopInfo>(kBagPanel);
    }
    // Shows the item in the material shop's panel and taps its action button.
    void TapAction(const std::string& name) {
        // Opening the shop on every call lets a test tap several items in a row, even after an
        // action that closed the shop or moved the player.
        PopupShopInfo* panel = ShopPanel();
        ASSERT_TRUE(panel && panel->DisplayItemInfo(Code(name))) << name;
        ASSERT_TRUE(H().Tap(std::string(kShopPanel) + "/Action")) << name;
        H().Step();
    }
    void TapDiscard(const std::string& panel) { ASSERT_TRUE(H().Tap(panel + "/Garvage")); }
    void AnswerLeft() {
        ASSERT_TRUE(Active(ui_test::kSimple));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
    }
    // The simple popup of that code is the one shown.
    bool Asks(const std::string& popupCode) {
        // The title identifies the question: for "simplepopup55" the shown title must be the text
        // stored under "simplepopup55_title".
        return Active(ui_test::kSimple) &&
               TextAt(std::string(ui_test::kSimple) + "/Title") == Out(popupCode + "_title");
    }

    // The look a ButtonPopup was given, told from its face and outline colours.
    std::string Look(const std::string& button) {
        // The face colour sits on a child, the outline colour on the button object itself.
        const engine::Color face = Get<engine::Image>(button + "/Face")->color();
        const engine::Color outline = Get<engine::Image>(button)->color();
        struct Known {
            const char* type;
            engine::Color face, outline;
        };
        // Both colours are needed. The normal and the green shop button share a white face, and
        // the normal and the green one share their outline, so neither colour names the look
        // alone.
        for (const Known& k : {Known{"button_normal", Constant::g_colRealWhite, Constant::g_colMain},
                               Known{"button_green", Constant::g_colGreen, Constant::g_colMain},
                               Known{"button_green_shop", Constant::g_colRealWhite, Constant::g_colGreen},
                               Known{"button_null", Constant::g_colLightGrey, Constant::g_colGrey}})
            if (face == k.face && outline == k.outline) return k.type;
        return "<unknown look>";
    }
    std::string MoneyIcon(const std::string& panel) {
        if (!Active(panel + "/Money/Image")) return "hidden";
        const auto& sprite = Get<engine::Image>(panel + "/Money/Image")->sprite();
        if (!sprite) return "<none>";
        // The atlas hands out copies.
        const std::string suffix = "(Clone)";
        std::string name = sprite->name;
        // Cuts the ending off "icon_money(Clone)": 17 characters less 7 leave "icon_money". The
        // length is compared first because the sizes are unsigned and the subtraction would wrap
        // around for a shorter name.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
        return name;
    }
    // The floating money change under the panel's anchor: sign and amount.
    std::string FloatingMoney(const std::string& panel) {
        engine::GameObject* anchor = H().Find(panel + "/MoneyPos");
        if (!anchor) return "<no anchor>";
        // Takes the first active child, since a finished change may remain under the anchor
        // switched off. Sign and amount are joined, as in "-1.50"; with nothing floating the
        // result is empty.
        for (engine::Transform* child : anchor->transform()->children())
            if (child->gameObject()->activeSelf())
                return TextAt(panel + "/MoneyPos/" + child->gameObject()->name() + "/Sign") +
                       TextAt(panel + "/MoneyPos/" + child->gameObject()->name() + "/Amount");
        return "";
    }
};

// ---- the shop's panel --------------------------------------------------------------------

struct ShopViewCase {
    const char* what;
    const char* item;
    // Runs after the new game has started and before the shop opens, so the panel is built from
    // the state it leaves behind.
    Setup setup;
    // An empty code skips the look as well as the label, for rows that are only about the discard
    // button.
    const char* action;  // text code
    const char* look;
    const char* money;  // "" leaves it unchecked
    const char* icon;   // sprite, "hidden", or "" unchecked
    const char* count;  // literal; "" unchecked
    // The one expectation without an "unchecked" value: every row states whether the discard
    // button shows.
    bool discard;
};

TEST_F(PanelTest, ShopPanelShowsEachKindOfItem) {
    const std::vector<ShopViewCase> cases = {
        {"dollar ingredient not held", "Greentea_Leaf", [] { Own("Greentea_Leaf", 0, false); }, "toast_0053",
         "button_green", "1.50", "icon_money", "0/999", false},
        {"held and on a display", "Greentea_Leaf",
         [] {
             Own("Greentea_Leaf", 2);
             // Puts the ingredient on a kitchen display directly. This alone turns the action into
             // "toast_0078" with the green shop look; the Honey row, held but on no display, gets
             // "toast_0054" and the normal look.
             Kitchen()->Set_Display_Menu(Code("Greentea_Leaf"), true, false);
         },
         "toast_0078", "button_green_shop", "1.50", "icon_money", "2/999", true},
        {"held, on no display", "Honey", [] { Own("Honey", 1); }, "toast_0054", "button_normal", "4.00", "icon_money",
         "", true},
        {"heart ingredient", "Maple_Syrup", [] { Own("Maple_Syrup", 0, false); }, "toast_0053", "button_green", "2.00",
         "icon_cash", "", false},
        {"hot water is never discarded", "Water_Hot", [] { Own("Water_Hot", 1); }, "", "", "", "", "", false},
        {"nor a cup", "Cup1", [] { Own("Cup1", 1); }, "", "", "", "", "", false},
        {"heart tea without hearts", "HeartTea", [] { Items().SetHeart(0); }, "system_0274", "button_null", "", "", "",
         false},
        {"fruit without a refrigerator", "Lemon", [] { Own("Lemon", 0, false); }, "system_0224", "button_null", "2.50",
         "icon_money", "", false},
        {"held fruit without a refrigerator", "Lemon", [] { Own("Lemon", 3); }, "system_0224", "button_null", "", "",
         "", true},
        {"worn ice machine", "machine_ice",
         [] {
             Own("machine_ice", 1);
             // 60 of the 100 points are missing, and at a use price of 5 each that makes 300,
             // shown as 3.00. The count line shows the durability as a percentage here, not a
             // number of pieces.
             Info("machine_ice")->m_iEnduarance = 40;
             Info("machine_ice")->m_iUsePrice = 5;
         },
         "toast_0116", "button_green", "3.00", "icon_money", "40%", false},
        {"full ice machine", "machine_ice",
         [] {
             Own("machine_ice", 1);
             // Nothing is missing, so the repair costs 0.00 and the button takes the disabled
             // look.
             Info("machine_ice")->m_iEnduarance = 100;
         },
         "toast_0116", "button_null", "0.00", "icon_money", "100%", false},
        // The repair of a broken machine costs the whole shop price: what it charges.
        {"broken ice machine", "machine_ice",
         [] {
             Own("machine_ice", 1);
             Info("machine_ice")->m_iEnduarance = 0;
         },
         "toast_0116", "button_green", "150.00", "icon_money", "0%", false},
        {"worn roaster", "machine_roast",
         [] {
             Own("machine_roast", 1);
             // The roaster is repaired for hearts, and its count line shows the bare durability
             // without a percent sign. It holds up to 1000 points, so 150 means worn.
             Info("machine_roast")->m_iEnduarance = 150;
         },
         "toast_0116", "button_green", "5.00", "icon_cash", "150", false},
        {"broken roaster", "machine_roast",
         [] {
             Own("machine_roast", 1);
             // At zero the price rises from 5.00 to 10.00 hearts; a broken roaster costs more than
             // a worn one, just as the ice machine does.
             Info("machine_roast")->m_iEnduarance = 0;
         },
         "toast_0116", "button_green", "10.00", "icon_cash", "0", false},
        {"made in the garden, not held", "Azalea_Flower", [] { Own("Azalea_Flower", 0, false); }, "system_0222",
         "button_null", "Free", "hidden", "", false},
        {"season item not held", "Cherry_Blossom", [] { Own("Cherry_Blossom", 0, false); }, "system_0302",
         "button_null", "", "hidden", "", false},
        {"spun, not held", "Soul_Downy", [] { Own("Soul_Downy", 0, false); }, "toast_0077", "button_null", "", "hidden",
         "", false},
        {"spun, held", "Soul_Downy",
         [] {
             Own("Soul_Downy", 1);
             // With doll making open the held item can be used. The Cotton row leaves the feature
             // locked, and there the action stays disabled although the item is held.
             Unlock(QuestManager::OPEN::MAKE_DOLL);
         },
         "toast_0079", "button_normal", "", "hidden", "", true},
        {"doll making locked", "Cotton", [] { Own("Cotton", 1); }, "toast_0053", "button_null", "2.00", "icon_money",
         "1/999", true},
        {"dead tea tree", "DiedTeatree",
         [] {
             Own("DiedTeatree", 1);
             Unlock(QuestManager::OPEN::HARVEST);
         },
         "toast_0079", "button_green", "Free", "hidden", "", false},
    };
    for (const ShopViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets its own game, because setups change the registry, open features and fill
        // displays.
        NewGame();
        c.setup();
        PopupShopInfo* panel = ShopPanel();
        ASSERT_TRUE(panel && panel->DisplayItemInfo(Code(c.item)));
        const std::string p = kShopPanel;
        EXPECT_EQ(TextAt(p + "/Name"), Info(c.item)->m_strKorName);
        if (*c.action) {
            EXPECT_TRUE(Active(p + "/Action"));
            EXPECT_EQ(TextAt(p + "/Action/Label"), Out(c.action));
            EXPECT_EQ(Look(p + "/Action"), c.look);
        }
        // The expected price goes through the same text lookup as the labels, so "Free" is
        // compared in the language on show.
        if (*c.money) EXPECT_EQ(TextAt(p + "/Money/Text"), Out(c.money));
        if (*c.icon) EXPECT_EQ(MoneyIcon(p), c.icon);
        if (*c.count) EXPECT_EQ(TextAt(p + "/Count"), c.count);
        EXPECT_EQ(Active(p + "/Garvage"), c.discard);
    }
}

TEST_F(PanelTest, APatternSetShowsNoCountAndAnUnknownCodeLeavesThePanel) {
    PopupShopInfo* panel = ShopPanel();
    ASSERT_TRUE(panel->DisplayItemInfo(Code("paper_set_1")));
    // The set hides the count line, and the ordinary item shown next has to bring it back. The
    // panel is reused, so a part that was switched off would otherwise stay off.
    EXPECT_FALSE(Active(std::string(kShopPanel) + "/Count"));
    ASSERT_TRUE(panel->DisplayItemInfo(Code("Greentea_Leaf")));
    EXPECT_TRUE(Active(std::string(kShopPanel) + "/Count"));

    engine::Debug::Clear();
    EXPECT_FALSE(panel->DisplayItemInfo(987654));
    // Code 0 is refused in the same way as a number that no item has.
    EXPECT_FALSE(panel->DisplayItemInfo(0));
    EXPECT_TRUE(LogContains("no item 987654"));
    // A refused code must not leave the panel half changed: code and name still belong to the item
    // shown before.
    EXPECT_EQ(panel->ItemCode(), Code("Greentea_Leaf"));
    EXPECT_EQ(TextAt(std::string(kShopPanel) + "/Name"), Info("Greentea_Leaf")->m_strKorName);
}

// ---- the bag's panel ---------------------------------------------------------------------

struct BagViewCase {
    const char* item;
    int count;
    bool action;
    const char* label;  // text code when the action shows
    bool discard;
    const char* note;  // text code of the note line; "" when hidden
};

// One bag panel serves all rows. Each row therefore also checks that nothing is left over from the
// item before, such as the cup's note when the pot follows.
TEST_F(PanelTest, BagPanelShowsWhatTheBagCanDo) {
    const BagViewCase cases[] = {
        {"Greentea_Leaf", 2, true, "toast_0054", true, ""},
        {"Cup1", 1, true, "toast_0054", false, "system_0286"},  // a cup costs a little with each use
        {"Pot_S_8", 2, false, "", true, ""},                    // bought for dollars: nothing to do here
        {"item_todaymenu", 1, false, "", false, ""},
        {"Soul_Downy", 1, true, "toast_0202", true, ""},
        {"RestingPot", 1, true, "toast_0079", false, ""},
    };
    Unlock(QuestManager::OPEN::HARVEST);
    // Both features are opened once, since no row starts a new game. Without them the actions of
    // the doll material and the resting pot would not be available.
    Unlock(QuestManager::OPEN::MAKE_DOLL);
    PopupShopInfo* panel = BagPanel();
    const std::string p = kBagPanel;
    for (const BagViewCase& c : cases) {
        SCOPED_TRACE(c.item);
        Own(c.item, c.count);
        ASSERT_TRUE(panel->DisplayInfo_Inven(Code(c.item)));
        // The bag sells nothing, so the price line stays hidden for every item.
        EXPECT_FALSE(Active(p + "/Money"));
        EXPECT_EQ(Active(p + "/Action"), c.action);
        if (c.action) EXPECT_EQ(TextAt(p + "/Action/Label"), Out(c.label));
        EXPECT_EQ(Active(p + "/Garvage"), c.discard);
        EXPECT_EQ(Active(p + "/Note"), *c.note != '\0');
        if (*c.note) EXPECT_EQ(TextAt(p + "/Note"), Out(c.note));
    }
}

TEST_F(PanelTest, BagActionPutsOnAndTakesOffTheDisplayAndMovesToTheKitchen) {
    Own("Honey", 1);
    PopupShopInfo* panel = BagPanel();
    ASSERT_TRUE(panel->DisplayInfo_Inven(Code("Honey")));
    // One tap does two things: it puts the honey on a display and moves the player to the kitchen.
    // The label changes at once to the text for taking it off again.
    ASSERT_TRUE(H().Tap(std::string(kBagPanel) + "/Action"));
    EXPECT_TRUE(Kitchen()->Is_Display_Contain(Code("Honey")));
    EXPECT_EQ(CurrentArea(), AreaOf(AreaManager::Area_Flag::Kitchen));
    EXPECT_EQ(TextAt(std::string(kBagPanel) + "/Action/Label"), Out("toast_0078"));
    // The same button now undoes the first tap. The honey leaves the display and the label returns
    // to where it began, without the panel being opened again.
    ASSERT_TRUE(H().Tap(std::string(kBagPanel) + "/Action"));
    EXPECT_FALSE(Kitchen()->Is_Display_Contain(Code("Honey")));
    EXPECT_EQ(TextAt(std::string(kBagPanel) + "/Action/Label"), Out("toast_0054"));
}

// ---- buying ----------------------------------------------------------------------------------

struct BuyCase {
    const char* what;
    const char* item;
    Setup setup;
    // Dollars are counted in hundredths, so 150 here is the 1.50 the panel shows. Hearts are
    // counted whole: the syrup priced at 2.00 takes 2.
    int dollars, hearts;  // balances before the tap
    int countAfter;
    int dollarsAfter, heartsAfter;
    // The name of the panel expected to open. An empty text means that neither of the two may
    // show, so a purchase that is blocked for another reason must not ask for money.
    const char* refusal;  // the not-enough panel shown, or ""
    bool card;            // the acquisition card of a first-owned ingredient
    // Whether the ingredient stands on a kitchen display after the tap. A tap on held honey puts
    // it there even in the rows where nothing is bought.
    bool displayed;
};

TEST_F(PanelTest, BuyingFromThePanel) {
    // Prices are tested at the edge: 149 buys nothing and 150 buys the leaf and leaves 0. One
    // heart is refused and two are enough.
    const std::vector<BuyCase> cases = {
        {"a dollar short", "Greentea_Leaf", [] {}, 149, 0, 0, 149, 0, "MoneyPop", false, false},
        {"first bought with dollars", "Greentea_Leaf", [] {}, 150, 0, 1, 0, 0, "", true, true},
        {"first bought with hearts", "Maple_Syrup", [] {}, 0, 2, 1, 0, 0, "", false, false},
        {"a heart short", "Maple_Syrup", [] {}, 0, 1, 0, 0, 1, "HeartPop", false, false},
        {"no maximum, held: never bought twice", "Honey",
         [] {
             Own("Honey", 1);
             // A maximum of 0 stands for no maximum. Even so, an ingredient already held is not
             // bought a second time: the count stays at 1 and the 1000 are untouched.
             Info("Honey")->m_iItemMaxCount = 0;
         },
         1000, 0, 1, 1000, 0, "", false, true},
        {"room below the maximum", "Honey",
         [] {
             Own("Honey", 3);
             // With 3 held and room for 5 the tap buys one more: the count goes to 4 and the
             // balance from 1000 to 600.
             Info("Honey")->m_iItemMaxCount = 5;
         },
         1000, 0, 4, 600, 0, "", false, true},
        {"full: the toast, nothing paid", "Honey",
         [] {
             Own("Honey", 5);
             // With 5 of 5 held the maximum is reached, so neither the count nor the balance
             // changes.
             Info("Honey")->m_iItemMaxCount = 5;
         },
         1000, 0, 5, 1000, 0, "", false, true},
        {"fruit without a refrigerator", "Lemon", [] {}, 1000, 0, 0, 1000, 0, "", false, false},
        {"fruit with one", "Lemon",
         [] {
             Own("machine_refridgerator", 1);
             // Own() only edits the item record, so the kitchen has to be told about the
             // refrigerator separately. With it the lemon sells and 1000 drops to 750.
             Kitchen()->Set_RefrigdeBuy(true);
         },
         1000, 0, 1, 750, 0, "", true, true},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame();
        c.setup();
        // Set after the new game and the setup, so that the balances are exactly those of the row
        // when the action is tapped.
        Items().SetDollar(c.dollars);
        Items().SetHeart(c.hearts);
        engine::Debug::Clear();
        TapAction(c.item);
        EXPECT_EQ(Count(c.item), c.countAfter);
        EXPECT_EQ(Items().Dollar(), c.dollarsAfter);
        EXPECT_EQ(Items().Heart(), c.heartsAfter);
        for (const char* panel : {"MoneyPop", "HeartPop"})
            EXPECT_EQ(Active(std::string(ui_test::kPopups) + "/" + panel), std::string(panel) == c.refusal) << panel;
        EXPECT_EQ(Active("Canvas/PopupManager/PopupNotice"), c.card);
        EXPECT_EQ(Kitchen()->Is_Display_Contain(Code(c.item)), c.displayed);
    }
}

TEST_F(PanelTest, ABuyFloatsItsPriceTellsItsNameAndSurvivesARestart) {
    // Exactly the price of one leaf, so the balance read back after the restart must be 0.
    Items().SetDollar(150);
    TapAction("Greentea_Leaf");
    EXPECT_EQ(FloatingMoney(kShopPanel), "-1.50");
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"),
              engine::FormatSafe(Out("toast_0106"), Info("Greentea_Leaf")->m_strKorName));
    // Launches without clearing the save. What follows is thus read from what the purchase itself
    // stored, not from the registry it changed.
    Launch();
    EXPECT_EQ(Count("Greentea_Leaf"), 1);
    EXPECT_EQ(Items().Dollar(), 0);
    ASSERT_TRUE(SaveManager::instance()->Get_SaveItemInfo(Code("Greentea_Leaf")));
    EXPECT_EQ(SaveManager::instance()->Get_SaveItemInfo(Code("Greentea_Leaf"))->m_iItemCount, 1);
}

TEST_F(PanelTest, APatternSetCanBeBoughtAgainAndAgain) {
    Unlock(QuestManager::OPEN::MAKE_DOLL);
    Items().SetDollar(9000);
    // The number of head papers before the purchase. The tail papers are measured against the same
    // number, so both kinds must start out equal.
    const int heads = Count("paper_head_1");
    TapAction("paper_set_1");
    TapAction("paper_set_1");
    EXPECT_EQ(Count("paper_head_1"), heads + 2);
    EXPECT_EQ(Count("paper_tail_1"), heads + 2);
    // Two sets use up the 9000, which is 4500 each. The second purchase is paid and delivered like
    // the first, with no limit from the set already opened.
    EXPECT_EQ(Items().Dollar(), 0);
}

TEST_F(PanelTest, LockedCategoriesRefuseAndMadeItemsSendToTheGarden) {
    Own("Cotton", 0, false);
    // More than the 2.00 the cotton costs, so the refusal comes from the locked feature and not
    // from a lack of money.
    Items().SetDollar(1000);
    TapAction("Cotton");
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Out("toast_0218"));
    EXPECT_EQ(Count("Cotton"), 0);
    TapAction("TeaTree_Seed");
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Out("toast_0219"));

    // Not held, made in the garden: there it goes, and the shop closes.
    AreaManager::instance()->Open_Area(AreaManager::Area_Flag::Tea_Harvest);
    // The garden is opened, then the player is sent back to the kitchen. Otherwise a move to the
    // garden could not be told from having been there all along.
    AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Kitchen);
    Own("Azalea_Flower", 0, false);
    // A gift has no place to be grown, so the tap leaves the shop open and the player in the
    // kitchen. The blossom below closes the shop and leads to the garden.
    TapAction("Azalea_Flower");
    EXPECT_TRUE(Active("Canvas/Shop/Material"));  // the customer's gift is not grown
    EXPECT_EQ(CurrentArea(), AreaOf(AreaManager::Area_Flag::Kitchen));
    Own("Cherry_Blossom", 0, false);
    engine::Debug::Clear();
    TapAction("Cherry_Blossom");
    EXPECT_TRUE(LogContains("StoreManager: Close_Shop"));
    EXPECT_FALSE(Active("Canvas/Shop/Material"));
    EXPECT_EQ(CurrentArea(), AreaOf(AreaManager::Area_Flag::Tea_Harvest));
}

TEST_F(PanelTest, HeartTeaWithoutHeartsOpensTheCurrencyShop) {
    Items().SetHeart(0);
    TapAction("HeartTea");
    // The tap changes the kind of shop that is open; it does not merely show the panel for missing
    // hearts. Both the shop type and the category have to follow.
    EXPECT_EQ(StoreManager::instance()->OpenShopType(), ItemManager::SHOP_TYPE::currency);
    EXPECT_EQ(StoreManager::instance()->Category(), "currency");
}

// ---- usable items ----------------------------------------------------------------------------------

TEST_F(PanelTest, PotsGoToTheLastShelfWithAPotlessSlot) {
    SaveManager& save = *SaveManager::instance();
    Unlock(QuestManager::OPEN::HARVEST);
    Own("item_addharvest1", 1);
    Own("item_addharvest2", 1);
    // A pot code of 0 marks a slot without a pot. Two are left free, one on the first shelf and
    // one on the third, to see which is taken first.
    for (const char* key : {"12", "35"}) save.Save_HarvestInfo(key, 0, 0, 0, "", "", "");
    // Shelf 1 is shown, so its slots write their records: the others hold pots.
    for (const char* key : {"11", "13", "14", "15", "16", "21"}) save.Save_HarvestInfo(key, Code("Pot_S_8"), 0, 0, "", "", "");
    Own("RestingPot", 1);
    TapAction("RestingPot");
    // The resting pot went to "35" although "12" was free too: the search prefers the last shelf.
    // It brings a pot, a seed, the REST condition and a time stamp with it.
    auto slot = save.Get_SaveHarvestInfo("35");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->m_iPotCode, Code("Pot_S_8"));
    EXPECT_EQ(slot->m_iItemCode, Code("Lavender_Seed"));
    EXPECT_EQ(slot->m_strCondition, "REST");
    EXPECT_NE(slot->m_strLastTime, "");
    // The free slot on the first shelf is untouched, which leaves exactly one place for the dead
    // tree that comes next.
    EXPECT_EQ(save.Get_SaveHarvestInfo("12")->m_iPotCode, 0);
    EXPECT_EQ(Count("RestingPot"), 0);

    Own("DiedTeatree", 1);
    TapAction("DiedTeatree");
    // With the third shelf now taken, the dead tree falls back to the first shelf. Its slot gets a
    // different pot and the DEAD condition.
    EXPECT_EQ(save.Get_SaveHarvestInfo("12")->m_strCondition, "DEAD");
    EXPECT_EQ(save.Get_SaveHarvestInfo("12")->m_iPotCode, Code("Pot_S_1"));

    // No potless slot left: the toast, and the tree stays.
    Own("DiedTeatree", 1);
    TapAction("DiedTeatree");
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Out("toast_0170"));
    // An item that finds no place is not used up, so the player can try again later.
    EXPECT_EQ(Count("DiedTeatree"), 1);
}

TEST_F(PanelTest, MildewGoesOnTheFirstEmptyDryingTray) {
    SaveManager& save = *SaveManager::instance();
    Unlock(QuestManager::OPEN::HARVEST);
    Own("item_addharvest1", 1);
    // Empties one drying tray on each of two shelves. Unlike the pots above, the mildew is
    // expected on the first of them, so "27" stays empty.
    for (const char* key : {"17", "27"}) save.Save_HarvestInfo(key, 0, 0, 0, "", "", "");
    Own("Dry_mildew", 2);
    TapAction("Dry_mildew");
    auto tray = save.Get_SaveHarvestInfo("17");
    EXPECT_EQ(tray->m_iItemCode, Code("Freshtea_Leaf"));
    EXPECT_EQ(tray->m_strLevel, "SECOND");
    EXPECT_EQ(tray->m_strCondition, "DEAD");
    EXPECT_EQ(save.Get_SaveHarvestInfo("27")->m_iItemCode, 0);
    // Two were held and a single tap leaves none, although only one tray was filled.
    EXPECT_EQ(Count("Dry_mildew"), 0);
}

// ---- machines ------------------------------------------------------------------------------------

struct MachineCase {
    const char* what;
    const char* machine;
    int durability;  // -1: not held
    int dollars, hearts;
    int durabilityAfter;
    int dollarsAfter, heartsAfter;
    const char* refusal;
};

TEST_F(PanelTest, MachinesAreBoughtAndRepaired) {
    // Repair prices at their edges. The worn ice machine lacks 60 points at 5 each, so 300 repairs
    // it and 299 does not. Broken, it takes all 15000, and half of that is refused. The roaster
    // goes back to 1000 points for 5 hearts when worn and 10 when broken.
    const MachineCase cases[] = {
        {"ice machine bought", "machine_ice", -1, 15000, 0, 100, 0, 0, ""},
        {"worn ice machine repaired", "machine_ice", 40, 300, 0, 100, 0, 0, ""},
        {"a dollar short of the repair", "machine_ice", 40, 299, 0, 40, 299, 0, "MoneyPop"},
        // Broken: the whole shop price, as the panel shows it.
        {"broken ice machine", "machine_ice", 0, 15000, 0, 100, 0, 0, ""},
        {"broken ice machine, half the price", "machine_ice", 0, 7500, 0, 0, 7500, 0, "MoneyPop"},
        {"worn roaster repaired", "machine_roast", 150, 0, 5, 1000, 0, 0, ""},
        {"a heart short", "machine_roast", 150, 0, 4, 150, 0, 4, "HeartPop"},
        {"broken roaster, 9 hearts", "machine_roast", 0, 0, 9, 0, 0, 9, "HeartPop"},
        {"broken roaster, 10 hearts", "machine_roast", 0, 0, 10, 1000, 0, 0, ""},
    };
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame();
        // The roaster cannot be had while its feature is locked, so the feature is opened for
        // every row.
        Unlock(QuestManager::OPEN::ROASTING);
        if (c.durability >= 0) {
            Own(c.machine, 1);
            Info(c.machine)->m_iEnduarance = c.durability;
            Info(c.machine)->m_iUsePrice = 5;
        } else {
            // A machine that is not held takes the buying path; in the other rows the same button
            // repairs.
            Own(c.machine, 0, false);
        }
        Items().SetDollar(c.dollars);
        Items().SetHeart(c.hearts);
        TapAction(c.machine);
        // Holds for every row: a purchase brings one machine, a repair adds no second, and a
        // refused repair takes none away.
        EXPECT_EQ(Count(c.machine), 1);
        EXPECT_EQ(Info(c.machine)->m_iEnduarance, c.durabilityAfter);
        EXPECT_EQ(Items().Dollar(), c.dollarsAfter);
        EXPECT_EQ(Items().Heart(), c.heartsAfter);
        for (const char* panel : {"MoneyPop", "HeartPop"})
            EXPECT_EQ(Active(std::string(ui_test::kPopups) + "/" + panel), std::string(panel) == c.refusal) << panel;
    }
}

TEST_F(PanelTest, ABoughtIceMachineBringsIceAndTheRoasterWaitsForItsFeature) {
    // The sum of both prices. The balance of 0 after the restart shows that each machine was paid
    // for once and that the refused tap on the roaster cost nothing.
    Items().SetDollar(15000 + 150000);
    TapAction("machine_ice");
    // The ice comes along with the machine; no separate purchase is made for it.
    EXPECT_EQ(Count("Ice"), 1);
    TapAction("machine_roast");
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Out("toast_0221"));
    // The money would have been enough, so the purchase failed on the locked feature alone. The
    // same tap succeeds once the feature is open.
    EXPECT_EQ(Count("machine_roast"), 0);
    Unlock(QuestManager::OPEN::ROASTING);
    TapAction("machine_roast");
    EXPECT_EQ(Count("machine_roast"), 1);
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Roasting"), "-1/-1/True/-1");
    // A restart on the same save: both machines, the roaster's full durability and the empty
    // balance have to come back from it.
    Launch();
    EXPECT_EQ(Count("machine_ice"), 1);
    EXPECT_EQ(Info("machine_roast")->m_iEnduarance, 1000);
    EXPECT_EQ(Items().Dollar(), 0);
}

// ---- discarding ------------------------------------------------------------------------------------

struct DiscardCase {
    const char* what;
    const char* item;
    Setup setup;
    // A gift and an ingredient of today's menu ask twice, and the second question appears after
    // the first has been answered.
    std::vector<const char*> questions;  // in the order asked; the left button answers each
};

TEST_F(PanelTest, DiscardingAsksThenRemoves) {
    // The question depends on where the item comes from: bought, made or given by a customer, with
    // one more for everything else. The menu row puts its own question in front of the usual one
    // for honey.
    const std::vector<DiscardCase> cases = {
        {"bought ingredient", "Honey", [] {}, {"simplepopup55"}},
        {"made ingredient", "Cherry_Blossom", [] {}, {"simplepopup63"}},
        {"customer's gift", "Azalea_Flower", [] {}, {"simplepopup64", "simplepopup65"}},
        {"today's menu",
         "Honey",
         // Honey is a material of the honey tea, today's menu here.
         [] { TodayMenuController::instance()->m_menuCode = Code("HoneyTea_1"); },
         {"simplepopup99", "simplepopup55"}},
        {"any other item", "Pot_S_8", [] {}, {"simplepopup67"}},
        {"the ice machine", "machine_ice", [] { Own("Ice", 3); }, {"simplepopup55"}},
    };
    Unlock(QuestManager::OPEN::HARVEST);
    for (const DiscardCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame();
        // The new game has closed the feature again, so it is opened here for each row.
        Unlock(QuestManager::OPEN::HARVEST);
        Own(c.item, 2);
        c.setup();
        PopupShopInfo* panel = BagPanel();
        ASSERT_TRUE(panel->DisplayInfo_Inven(Code(c.item)));
        // The bag's panel may hide the button; the discard itself is the same.
        panel->OnClick_Garvage();
        // The item may only go after the last answer. A question that is missing or out of order
        // fails at its own title.
        for (const char* question : c.questions) {
            EXPECT_TRUE(Asks(question)) << question;
            AnswerLeft();
        }
        EXPECT_EQ(Count(c.item), 0);
        EXPECT_FALSE(Info(c.item)->m_isBuying);
        // The saved record still exists, with its flag cleared. If the flag stayed set in the
        // save, the item would count as acquired again after a restart.
        EXPECT_FALSE(SaveManager::instance()->Get_SaveItemInfo(Code(c.item))->m_isBuying);
        // Throwing the machine away takes its ice too, here the 3 pieces given by the setup.
        if (std::string(c.item) == "machine_ice") EXPECT_EQ(Count("Ice"), 0);
        // In the menu row this shows that the drink was taken off today's menu, because one of its
        // materials is gone.
        EXPECT_EQ(TodayMenuController::instance()->m_menuCode, 0);
    }
}

TEST_F(PanelTest, ADiscardedDisplayIngredientLeavesItsDisplay) {
    Own("Honey", 2);
    Kitchen()->Set_Display_Menu(Code("Honey"), true, false);
    PopupShopInfo* panel = BagPanel();
    ASSERT_TRUE(panel->DisplayInfo_Inven(Code("Honey")));
    // Uses the real button, where the table above calls the handler directly, so this also proves
    // that the button can be reached for such an item.
    TapDiscard(kBagPanel);
    AnswerLeft();
    EXPECT_FALSE(Kitchen()->Is_Display_Contain(Code("Honey")));
    // The discard must have been saved as well, or the two portions would be back after the
    // restart.
    Launch();
    EXPECT_EQ(Count("Honey"), 0);
}

// ---- small pieces ----------------------------------------------------------------------------------

TEST_F(PanelTest, MakeContextReplacesTheFirstPlaceholderOnly) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The name goes into the first pair of braces, whatever stands between them: "{0} and {1}"
    // becomes "Tea and {1}". An opening brace without a closing one, or a closing one that comes
    // first, is no placeholder.
    for (const Case& c : {Case{"{0} added.", "Tea added."}, Case{"Got {name}!", "Got Tea!"},
                          Case{"{0} and {1}", "Tea and {1}"}, Case{"no placeholder", "no placeholder"},
                          Case{"open { only", "open { only"}, Case{"} before {", "} before {"}}) {
        engine::Debug::Clear();
        EXPECT_EQ(PopupShopInfo::MakeContext(c.text, "Tea"), c.expected) << c.text;
        // The message is expected exactly when the text comes back unchanged; a text that was
        // filled in must not log it.
        EXPECT_EQ(LogContains("left as it is"), std::string(c.text) == c.expected) << c.text;
    }
}

TEST_F(PanelTest, OnlyAWholePriceOfZeroOrMoreSells) {
    struct Case {
        std::vector<std::string> price;
        std::optional<long long> read;
    };
    // Only the first entry counts, so {"150", "99"} reads as 150. A price of 0 is valid and
    // differs from no price at all. "12abc" is refused as a whole and not read as 12.
    const Case cases[] = {{{"150", "99"}, 150},     {{"0"}, 0},
                          {{}, std::nullopt},       {{""}, std::nullopt},
                          {{"1.5"}, std::nullopt},  {{"-5"}, std::nullopt},
                          {{"12abc"}, std::nullopt}};
    for (const Case& c : cases) {
        MateriorShopData row;
        row.Price(c.price);
        EXPECT_EQ(PopupShopInfo::FirstPrice(row), c.read) << (c.price.empty() ? "<no entry>" : c.price.front());
    }
}

}  // namespace
