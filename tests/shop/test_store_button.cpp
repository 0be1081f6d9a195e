// The shop slot's labels as one table: an item, its row's prices and price
// type, how many are owned, the row's tint and whether the item stands on a
// kitchen display, against the money box's text, colour, alignment and
// currency icon, the count and the ribbon a player sees.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/fixed_texts.h"
#include "tests/shop/slot_fixture.h"

namespace {

using engine::Alignment;
using Prices = ButtonStoreItem::Prices;
using owned_items::SetOwned;

constexpr const char* kSlot = "Canvas/Shop/Orderlist/LongScroll/Grid/Viewport/Slots/Slot_206";

class StoreButton : public slot_test::SlotScene {
protected:
    void SetUp() override {
        SlotScene::SetUp();
        // Green tea leaves stand on the first kitchen display.
        Launch();
        ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(0, {1101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        Launch();
        StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::currency);
        H().Step();
    }
    ButtonStoreItem* Button() { return Get<ButtonStoreItem>(kSlot); }
    std::string Money() { return TextAt(std::string(kSlot) + "/Money/Text"); }
    engine::Text* MoneyLabel() { return Get<engine::Text>(std::string(kSlot) + "/Money/Text"); }
    // The currency icon's sprite, "" while it is hidden.
    std::string Icon() {
        auto* image = Get<engine::Image>(std::string(kSlot) + "/Money/Image");
        if (!image || !image->gameObject()->activeSelf()) return "";
        if (!image->sprite()) return "<none>";
        // The atlas hands out copies, named after their source.
        std::string name = image->sprite()->name;
        if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
        return name;
    }
    // The count as shown, "" while hidden.
    std::string Count() {
        return Active(std::string(kSlot) + "/Count") ? TextAt(std::string(kSlot) + "/Count") : "";
    }
};

TEST_F(StoreButton, EachSlotShowsThePriceOrLabelItsRowOwnershipAndDisplayCallFor) {
    enum Colour { Green, Red, Grey, Main };
    struct Case {
        const char* what;
        const char* item;
        Prices prices;
        const char* priceType;
        int owned;
        const char* tint;
        const char* subscription;  // general "kit_subscription"
        std::string text;
        Colour colour;
        Alignment alignment;
        const char* icon;  // "" hidden
        const char* count;  // "" hidden
    };
    const Alignment C = Alignment::MiddleCenter, R = Alignment::MiddleRight;
    const std::string video = Out(FixedText::kWatchVideo), free = Out(FixedText::kClaimFree);
    const Case cases[] = {
        {"hearts priced", "item_hint", {"5"}, "heart", 0, "", "", "5.00", Green, R, "icon_cash", "0"},
        {"dollars in hundredths", "Greentea_Leaf", {"150"}, "dollar", 0, "", "", "1.50", Green, R, "icon_money", "0"},
        {"a product", "item_heart2", {"0", "0"}, "cash", 0, "", "", Out("fixed_videoprice"), Green, C, "icon_ad", ""},
        {"free, no ingredient", "item_share1", {"0"}, "free", 0, "", "", Out("toast_0056"), Red, C, "<keep>", "0"},
        {"free ingredient off display", "Freshtea_Leaf", {"0"}, "dollar", 0, "", "", Out("toast_0056"), Grey, C, "", "0"},
        {"owned ingredient on display", "Greentea_Leaf", {"150"}, "dollar", 2, "", "", Out("system_0061"), Red, C, "", "2"},
        {"owned ingredient off display", "Freshtea_Leaf", {"150"}, "dollar", 2, "", "", Out("system_0061"), Main, C, "", "2"},
        {"owned upgrade", "item_addtea2", {"80"}, "heart", 1, "", "", Out("system_0061"), Green, C, "", "1"},
        {"owned pack sells again", "item_timer1", {"3"}, "heart", 4, "", "", "3.00", Green, R, "icon_cash", "4"},
        {"buff, none yet", "item_buff", {"10000"}, "dollar", 0, "", "", "100.00", Green, R, "icon_money", "0"},
        {"buff at three", "item_buff", {"10000"}, "dollar", 3, "", "", "133.10", Green, R, "icon_money", "3"},
        {"702 keeps its price, ribbon", "kit_startertea2", {"2500"}, "dollar", 0, "F98060", "", "25.00", Green, R, "icon_money", "0"},
        {"704 is a video", "kit_servebuster1", {"0"}, "cash", 0, "", "", video, Red, C, "icon_ad", "0"},
        {"211 is a free claim", "item_dollar1", {"10"}, "heart", 0, "", "", free, Green, R, "", ""},
        {"the free heart", "item_rewardheart", {"0"}, "free", 0, "", "", free, Red, C, "", ""},
        {"317's video", "item_videotimer", {"0"}, "cash", 0, "", "", video, Red, C, "<keep>", ""},
        {"subscription end", "kit_subscription", {"0", "0"}, "cash", 1, "", "20211224093000", Out("fixed_videoprice"), Green, C, "<keep>", "~2021/12/24"},
        {"subscription, short stamp", "kit_subscription", {"0", "0"}, "cash", 1, "", "2021", Out("fixed_videoprice"), Green, C, "<keep>", ""},
        {"subscription, none", "kit_subscription", {"0", "0"}, "cash", 1, "", "", Out("fixed_videoprice"), Green, C, "<keep>", ""},
    };
    const engine::Color colours[] = {Constant::g_colGreen, Constant::g_colRed, Constant::g_colGrey, Constant::g_colMain};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemManager::ItemInfoPtr item = Items().Get_ItemInfo(c.item);
        ASSERT_NE(item, nullptr);
        SetOwned(c.item, c.owned);
        SaveManager::instance()->Save_GeneralInfo(ButtonStoreItem::kSubscription, c.subscription);
        const std::string before = Icon();
        // The kit's end shows in place of its count, so the kit is given a maximum here.
        const int max = item->m_strVariableName == ButtonStoreItem::kSubscription ? 1 : item->m_iItemMaxCount;
        Button()->SetItemButtonUI(item->m_iItemCode, "Title", "Busy hour +{0} s", c.priceType, c.prices,
                                  item->m_iItemCount, max, c.tint);
        EXPECT_EQ(Money(), c.text);
        EXPECT_EQ(MoneyLabel()->color(), colours[c.colour]);
        EXPECT_EQ(MoneyLabel()->alignment(), c.alignment);
        if (std::string(c.icon) == "<keep>") {
            EXPECT_EQ(Icon().empty(), before.empty()) << "the icon is shown or hidden as before";
        } else {
            EXPECT_EQ(Icon(), c.icon);
        }
        EXPECT_EQ(Count(), c.count);
        EXPECT_EQ(Active(std::string(kSlot) + "/Ribbon"), *c.tint != '\0');
    }
}

TEST_F(StoreButton, TheBuffsTextAndPriceFollowItsCountAndNeverPassTheIntRange) {
    struct Case {
        int count;
        int price;  // hundredths
        const char* value;
    };
    const Case cases[] = {{0, 10000, "20.5"}, {1, 11000, "21"}, {2, 12100, "21.5"}, {3, 13310, "22"}};
    ItemManager::ItemInfoPtr buff = Items().Get_ItemInfo("item_buff");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ButtonStoreItem::BuffPrice(10000, c.count), c.price);
        Button()->SetItemButtonUI(buff->m_iItemCode, "Bell", "Busy hour +{0} s", "dollar", {"10000"}, c.count, 100, "");
        EXPECT_EQ(TextAt(std::string(kSlot) + "/Info"), std::string("Busy hour +") + c.value + " s");
    }
    // Far past any count a player reaches, the price stops at the top of the range.
    EXPECT_EQ(ButtonStoreItem::BuffPrice(10000, 200), 2147483647);
    EXPECT_EQ(ButtonStoreItem::BuffPrice(2147483647, 1), 2147483647);
    EXPECT_EQ(ButtonStoreItem::BuffPrice(10000, 100000), 2147483647);
}

}  // namespace
