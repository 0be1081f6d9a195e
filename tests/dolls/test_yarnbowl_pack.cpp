// The yarn bowl's reward pack over a small draw table and saved states: what
// the 17 cells show and save, how a vanished prize is treated, and the paid
// redraw of the whole pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/text.h"
#include "game/dolls/ui_yarnbowl.h"
#include "game/dolls/yarnbowl_data_controller.h"
#include "game/dolls/yarnbowl_pack.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using State = YarnbowlDataController;
constexpr int kSlots = State::kSlotCount;
constexpr int kPrize = 101;  // a starting item: the item table knows it

// The saved form of a pack is one comma-separated field per slot, in slot order. The length is not
// checked here, which lets the "16 codes" case write a list that is one field short.
std::string Join17(const std::vector<std::string>& fields) { return engine::Join(fields, ","); }
std::vector<std::string> Same17(const std::string& field) { return std::vector<std::string>(kSlots, field); }

constexpr int kRibbon = 6101;  // a doll accessory ("ear_a_1")

// Every slot offers the one prize, slot 5 `slotFive`; slot N grants N + 1 pieces.
engine::Json PackTable(int slotFive = kPrize) {
    engine::Json rows = engine::Json::array();
    // The count differs from slot to slot, so a cell filled from another slot's row fails its
    // check: slot 0 grants 1 piece, slot 16 grants 17. With a single row per slot the drawn code
    // is fixed, and no random script is needed.
    for (int slot = 0; slot < kSlots; ++slot)
        rows.push_back({{"Category", "Gain"}, {"SubCategory", std::to_string(slot)}, {"Rate", ""},
                        {"ItemCode", std::to_string(slot == 5 ? slotFive : kPrize)},
                        {"Count", std::to_string(slot + 1)}, {"Sesson", ""}});
    return rows;
}

class YarnbowlPack : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        Launch();
        // The result is dereferenced without a check, so the item table must hold this name.
        m_other = ItemManager::instance()->Get_ItemInfo(std::string("spethread_18"))->m_iItemCode;
    }
    static SaveManager& Saves() { return *SaveManager::instance(); }
    // Tests call this before NewPack, so that the state created there starts from these strings. A
    // flag of "1" means already received, the reverse of m_canRecive.
    static void Save(const std::vector<std::string>& codes, const std::vector<std::string>& flags) {
        Saves().Save_GeneralInfo(State::m_yarnbowlItemCodesKey, Join17(codes));
        Saves().Save_GeneralInfo(State::m_yarnbowlItemReciveKey, Join17(flags));
    }
    // The screen kept inactive, so only the table given here counts.
    UI_YarnbowlPack& NewPack(int slotFive = kPrize) {
        engine::GameObject* screen = engine::GameObject::Create("Yarnbowl");
        screen->SetActive(false);
        m_state = screen->AddComponent<State>();
        m_screen = screen->AddComponent<UI_Yarnbowl>();
        // The screen and the fixture share one state object, so a win made through a cell can be
        // read back from m_state.
        m_screen->m_dataController = m_state;
        // The table ends with this function while Show_Pack and Reset_Pack draw later, so
        // Load_Table must not rely on the pointer after it returns.
        const engine::Json table = PackTable(slotFive);
        m_screen->Load_Table(&table, 20260101);
        engine::GameObject* pack = engine::Instantiate(engine::Resources::LoadTemplate("YarnbowlPack"),
                                                       screen->transform());
        return *pack->GetComponent<UI_YarnbowlPack>();
    }
    static UI_YarnbowlPack_Item& Cell(UI_YarnbowlPack& pack, int slot) { return *pack.m_itemsList[slot].get(); }
    static std::string Saved(const char* key) { return Saves().Get_GeneralInfo(key); }

    State* m_state = nullptr;
    UI_Yarnbowl* m_screen = nullptr;
    int m_other = 0;  // an item the table offers in no slot
};

TEST_F(YarnbowlPack, CellsShowTheSavedPackOrDrawTheEmptySlots) {
    struct Case {
        const char* name;
        std::vector<std::string> codes, flags;
        std::vector<bool> wantReceivable;
    };
    std::vector<std::string> fourGone = Same17("0");
    fourGone[4] = "1";
    std::vector<bool> allOpen(kSlots, true), fourShut = allOpen;
    fourShut[4] = false;
    // A code of "0" marks an empty slot, and 16 codes leave one slot without any; both must end as
    // a full pack. In the third case slot 4 still shows its prize and its count of 5, and just
    // m_canRecive turns false.
    const std::vector<Case> cases = {
        {"nothing saved", Same17("0"), Same17("0"), allOpen},
        {"16 codes", std::vector<std::string>(16, std::to_string(kPrize)), Same17("0"), allOpen},
        {"slot 4 received", Same17(std::to_string(kPrize)), fourGone, fourShut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save(c.codes, c.flags);
        UI_YarnbowlPack& pack = NewPack();
        pack.Show_Pack();
        for (int slot = 0; slot < kSlots; ++slot) {
            UI_YarnbowlPack_Item& cell = Cell(pack, slot);
            EXPECT_EQ(cell.m_slotNum, slot);
            EXPECT_EQ(cell.ItemCode(), kPrize) << slot;
            EXPECT_EQ(cell.m_itemCount, slot + 1) << slot;
            EXPECT_EQ(cell.m_canRecive, c.wantReceivable[slot]) << slot;
        }
        // The saved codes end up alike in all three cases, so showing the pack also writes back
        // what was drawn. The flags come out as they went in.
        EXPECT_EQ(Saved(State::m_yarnbowlItemCodesKey), Join17(Same17(std::to_string(kPrize))));
        EXPECT_EQ(Saved(State::m_yarnbowlItemReciveKey), Join17(c.flags));
    }
}

TEST_F(YarnbowlPack, PrizeWhoseRowIsGoneIsDrawnAgainOrShownEmpty) {
    std::vector<std::string> codes = Same17(std::to_string(kPrize));
    // Both slots hold a code that no row offers. Their flags decide what happens: slot 3 is still
    // open and is redrawn, slot 7 is already won and stays.
    codes[3] = codes[7] = std::to_string(m_other);
    std::vector<std::string> flags = Same17("0");
    flags[7] = "1";
    Save(codes, flags);
    UI_YarnbowlPack& pack = NewPack();
    pack.Show_Pack();

    EXPECT_EQ(Cell(pack, 3).ItemCode(), kPrize) << "still to be won: drawn again";
    EXPECT_TRUE(Cell(pack, 3).m_canRecive);
    EXPECT_EQ(Cell(pack, 3).m_itemCount, 4);
    EXPECT_EQ(Cell(pack, 7).ItemCode(), m_other) << "won: kept as it was";
    EXPECT_FALSE(Cell(pack, 7).m_canRecive);
    // The count is not part of the save but comes from the slot's row. No row matches m_other, so
    // it is 0, where slot 7 would otherwise grant 8.
    EXPECT_EQ(Cell(pack, 7).m_itemCount, 0);
    codes[3] = std::to_string(kPrize);
    EXPECT_EQ(Saved(State::m_yarnbowlItemCodesKey), Join17(codes));
}

TEST_F(YarnbowlPack, ResetCostsTenHeartsAndRedrawsEverySlot) {
    // Starting with every slot won makes a reset visible in the flags as well as in the cells.
    std::vector<std::string> flags = Same17("1");
    Save(Same17(std::to_string(kPrize)), flags);
    UI_YarnbowlPack& pack = NewPack();
    pack.Show_Pack();
    ItemManager& items = *ItemManager::instance();

    items.SetHeart(9);
    pack.Reset_Pack();
    EXPECT_EQ(items.Heart(), 9);
    EXPECT_EQ(Saved(State::m_yarnbowlItemReciveKey), Join17(flags)) << "short of hearts, nothing changes";
    EXPECT_FALSE(Cell(pack, 0).m_canRecive);

    items.SetHeart(10);
    pack.Reset_Pack();
    EXPECT_EQ(items.Heart(), 0);
    EXPECT_EQ(Saved(State::m_yarnbowlItemReciveKey), Join17(Same17("0")));
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_TRUE(Cell(pack, slot).m_canRecive) << slot;

    // A won slot's prize goes to the inventory once.
    const int before = items.Get_ItemInfo(kPrize)->m_iItemCount;
    // Slot 2 grants 2 + 1 = 3 pieces. The first call closes the slot and the second adds nothing;
    // without that rule the total would rise by 6.
    Cell(pack, 2).Get_Item();
    Cell(pack, 2).Get_Item();
    EXPECT_EQ(items.Get_ItemInfo(kPrize)->m_iItemCount, before + 3);
    EXPECT_FALSE(m_state->CanRecive_fromSlot(2));
}

TEST_F(YarnbowlPack, DecorationPrizeIsShownOnASampleDoll) {
    Save(Same17("0"), Same17("0"));
    // Slot 5 alone offers the ribbon, so slot 4 serves as the plain item to compare it with.
    UI_YarnbowlPack& pack = NewPack(kRibbon);
    pack.Show_Pack();
    const std::string card = "Canvas/PopupManager/PopupNotice";

    EXPECT_FALSE(Cell(pack, 4).m_speButton.get()->activeSelf());
    EXPECT_TRUE(Cell(pack, 5).m_speButton.get()->activeSelf());
    // The handler is called directly although the button is hidden, so the refusal has to come
    // from OnClick_Spe itself.
    Cell(pack, 4).OnClick_Spe();
    EXPECT_FALSE(Active(card)) << "no decoration, no card";
    ASSERT_EQ(Cell(pack, 5).ItemCode(), kRibbon);
    Cell(pack, 5).OnClick_Spe();
    EXPECT_TRUE(Active(card));
    EXPECT_EQ(TextAt(card + "/Title"), "Yarn Bowl Packs");
}

}  // namespace
