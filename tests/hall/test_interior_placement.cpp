// Interior placement on small grids: where a piece may stand, how its mask is
// read, the staged check of a whole layout, the hold that lifts a piece, and
// buying and selling one piece in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/hall/interior_test.h"
#include "tests/support/test_support.h"

namespace {

using hall_test::MaskTexture;
using hall_test::Mode;
using State = InteriorManager::State;

// Throughout these tests a tile index is column, then row, with row 0 at the bottom. A piece
// stands centred on its index: three tiles at column 1 cover columns 0 to 2, and two tiles at
// column 6 cover 5 and 6. The strings of a mask run from its lowest row upward.
class InteriorPlacement : public hall_test::InteriorScene {};

// A piece of even size snaps half a tile off the tile under the finger; its
// footprint must still lie centred under it, whatever the rounding.
TEST_F(InteriorPlacement, TheFootprintOfASnappedPieceLiesUnderItForEveryParity) {
    Enter();
    EmptyBoard(39);
    for (int w = 1; w <= 4; ++w)
        for (int h = 1; h <= 4; ++h) {
            // Every tile of the mask is solid, so the size is what varies from round to round.
            std::vector<std::string> grid(static_cast<size_t>(h), std::string(static_cast<size_t>(w), 'R'));
            Item_Interior* piece = Place(grid, "funiture", {0, 0});
            // The last index is the top right tile of a board 39 columns wide. Larger pieces hang
            // over the edge there, and the centring must hold all the same.
            for (const std::array<int, 2> index : {std::array<int, 2>{3, 19}, {17, 44}, {29, 25}, {38, 59}}) {
                MoveTo(piece, index);
                // The piece's index is turned back into its lowest left tile. The opposite corner
                // lies w - 1 columns and h - 1 rows further, and the midpoint of the two corner
                // centres must be the piece's own position.
                const std::array<int, 2> first = InteriorManager::Footprint_Origin(M()->Get_Interior_Index(*piece), w, h);
                const engine::Vector3 low = InteriorManager::Get_CurrentTile_Position(first[0], first[1]);
                const engine::Vector3 high = InteriorManager::Get_CurrentTile_Position(first[0] + w - 1, first[1] + h - 1);
                EXPECT_NEAR((low.x + high.x) / 2, piece->POSITION().x, 1e-3f) << w << " x " << h << " at " << index[0];
                EXPECT_NEAR((low.y + high.y) / 2, piece->POSITION().y, 1e-3f) << w << " x " << h << " at " << index[1];
            }
            M()->Remove_Interior(piece);
        }
}

// One placement on a board with columns 0 to 5. The name states the reason for the expected result
// and is printed when the case fails.
struct CollisionCase {
    const char* name;
    std::vector<std::string> grid;
    const char* kind;
    std::array<int, 2> index;
    bool collides;
};

TEST_F(InteriorPlacement, TilesOutsideTheGridCollideExceptAboveTheCeilingForCeilingPieces) {
    // Three tiles centred on row 59 reach row 60, and three centred on row 0 reach row -1. The
    // width cases use a single mask row at row 30, so neither of those edges can affect them.
    const CollisionCase cases[] = {
        {"width 3 at column 0 reaches column -1", {"RRR"}, "funiture", {0, 30}, true},
        {"width 3 at column 1 fits", {"RRR"}, "funiture", {1, 30}, false},
        {"an empty mask column past the last column", {"R."}, "funiture", {6, 30}, true},
        {"the last column itself", {"R"}, "funiture", {5, 30}, false},
        {"a ceiling piece above row 59", {"MMM", "MMM", "MMM"}, "ceiling", {2, 59}, false},
        {"another piece above row 59", {"RRR", "RRR", "RRR"}, "walldeco", {2, 59}, true},
        {"below row 0", {"R", "R", "R"}, "deco", {2, 0}, true},
    };
    Enter();
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The width cases share row 30, so a piece left from one could collide with the next.
        // Starting afresh leaves the edge of the grid as the cause.
        EmptyBoard(6);
        Item_Interior* piece = Place(c.grid, c.kind, c.index);
        EXPECT_EQ(M()->Is_Collision(*piece, piece->m_colStates), c.collides);
    }
}

TEST_F(InteriorPlacement, DecoStandsOnAShelfBoardInItsSpaceWhereOtherKindsMayNot) {
    Enter();
    EmptyBoard(8);
    // A wall shelf: rows 40-41 solid, row 42 its board, rows 43-44 free space above it.
    Place({"GGGGG", "GGGGG", "BBBBB", "RRRRR", "RRRRR"}, "wall_funiture", {3, 42});
    struct Case {
        const char* kind;
        bool installable;
    } cases[] = {{"deco", true}, {"walldeco", false}, {"funiture", false}};
    // All three kinds get the same mask on the same tiles, so the kind alone decides the answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Three tiles centred on row 44 cover rows 43 to 45: the lowest rests on the board in row
        // 42, two stand in the shelf's space and one rises above it.
        Item_Interior* piece = Place({"R", "R", "R"}, c.kind, {2, 44});
        EXPECT_EQ(piece->Get_Installable(), c.installable);
        // A piece left here would occupy the tiles that the next kind is tried on.
        M()->Remove_Interior(piece);
    }
}

TEST_F(InteriorPlacement, AFloorPieceTouchesBottomOnRow19OrOnABoardUnderEveryColumn) {
    Enter();
    EmptyBoard(10);
    // Three rows centred on row 20 are rows 19 to 21, so the lowest one stands directly on the
    // floor.
    Item_Interior* chair = Place({"RR", "RR", "RR"}, "funiture", {5, 20});
    EXPECT_EQ(InteriorManager::Footprint_Origin(M()->Get_Interior_Index(*chair), 2, 3)[1], 19);
    EXPECT_TRUE(chair->Get_Installable()) << "row 18 below is floor";
    // One row higher the chair covers rows 20 to 22, which leaves a gap of one row above the
    // floor.
    MoveTo(chair, {5, 21});
    EXPECT_FALSE(chair->Get_Installable()) << "row 19 below is empty";
    // A single board tile lies under one of the chair's two columns, and half a support must not
    // count.
    Item_Interior* board = Place({"B"}, "walldeco", {4, 19});
    EXPECT_FALSE(chair->Get_Installable());
    M()->Remove_Interior(board);
    // With the chair's own width and column, this board lies under both of its columns. The chair
    // has not moved since the last check, so its answer must follow what changes around it.
    Place({"BB"}, "walldeco", {5, 19});
    EXPECT_TRUE(chair->Get_Installable());
}

TEST_F(InteriorPlacement, WhereAnUnboughtAndAnOwnedPieceOverlapTheGridHoldsTheUnbought) {
    Enter();
    EmptyBoard(6);
    // The last argument tells whether the piece is owned. Both pieces cover columns 1 to 3 of row
    // 30, so the tile read below is claimed by two colours.
    Place({"RRR"}, "funiture", {2, 30}, true);
    Place({"GGG"}, "walldeco", {2, 30}, false);
    M()->Refresh();
    EXPECT_EQ(M()->Tile(2, 30), State::GREEN);
    EXPECT_EQ(M()->Tile(2, 18), State::BLUE) << "floor rows never change";
}

TEST_F(InteriorPlacement, AMaskIsSampledAtTileCentresInPureColoursFromAPng) {
    // 65 x 40 pixels: three columns (the last one pixel wide) and two rows.
    engine::Texture drawn(65, 40);
    // The upper bounds are excluded, so 16 to 17 is one pixel. Later fills overwrite earlier ones,
    // which makes the order of the calls below matter.
    auto fill = [&drawn](int x0, int y0, int x1, int y1, engine::Rgba8 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) drawn.SetPixel8(x, y, c);
    };
    fill(0, 0, 32, 32, {0, 0, 255, 255});    // bottom left: blue
    fill(32, 0, 64, 32, {250, 0, 0, 255});   // bottom middle: nearly red, not red
    fill(0, 32, 32, 40, {0, 255, 0, 255});   // top left: green up to y 40, centre y 48 lies outside
    fill(40, 10, 41, 11, {255, 0, 0, 255});  // a red speck away from any centre
    // Pixel (16, 16) is the centre of the first 32-pixel tile. It has to be drawn after the blue
    // fill, which would otherwise cover it.
    fill(16, 16, 17, 17, {255, 0, 255, 255});
    // The picture goes through a file so that the colours compared are the ones that survive
    // saving and loading.
    const std::filesystem::path file = std::filesystem::path(testing_support::FreshDir(testing_support::TestName())) / "mask.png";
    ASSERT_TRUE(drawn.SavePNG(file.string()));
    const engine::Texture read = engine::Texture::LoadPNG(file.string());

    Enter();
    Item_Interior* piece = Place({"R"}, "deco", {5, 30});
    // With 0.32 units to a tile, 0.65 / 0.32 = 2.03 gives three columns and 0.40 / 0.32 = 1.25
    // gives two rows: a partial tile counts as a whole one.
    piece->Read_Mask(&read, {0.65f, 0.40f});
    EXPECT_EQ(piece->m_iTileSizeX, 3);
    EXPECT_EQ(piece->m_iTileSizeY, 2);
    EXPECT_EQ(piece->Mask(0, 0), State::MAGENTA) << "the pixel at the centre decides";
    // The centre of this tile, pixel (48, 16), holds 250 red. A colour that is merely close reads
    // as empty and is not rounded to the nearest state.
    EXPECT_EQ(piece->Mask(1, 0), State::Empty);
    EXPECT_EQ(piece->Mask(0, 1), State::Empty);
    // The green area touches no sampled centre, so it must not mark the piece either.
    EXPECT_FALSE(piece->DECO_GREEN());
    // This size is exactly two tiles by one. Tile (1, 0) was empty a moment ago, so finding it
    // solid also shows that a new reading replaces the old mask.
    piece->Read_Mask(nullptr, {0.64f, 0.32f});
    EXPECT_EQ(piece->Mask(1, 0), State::RED) << "no texture: solid";
}

TEST_F(InteriorPlacement, TheFirstRunLayoutPassesTheStagedCheckAndABlockedPieceFailsIt) {
    Enter();
    // The list positions used below, such as 3 for the lamp, rely on these five pieces.
    ASSERT_EQ(M()->m_list_Interior_Own.size(), 5u);
    // The bookshelf fails while its plant and lamp stand in its space, and passes alone.
    EXPECT_TRUE(M()->Check_Inteirior_Confirm());
    // The check tries pieces apart from one another, so afterwards all of them must be switched on
    // again and carry the confirm colour.
    for (const auto& h : M()->m_list_Interior_Own) {
        EXPECT_TRUE(h.get()->gameObject()->activeSelf());
        EXPECT_EQ(h.get()->Get_Sprite()->color(), Constant::g_colConfirm);
    }
    Item_Interior* lamp = M()->m_list_Interior_Own[3].get();
    MoveTo(lamp, {22, 30});  // in mid-air
    // One piece without support fails the whole layout, and its colour shows the player which one
    // it is.
    EXPECT_FALSE(M()->Check_Inteirior_Confirm());
    EXPECT_EQ(lamp->Get_Sprite()->color(), Constant::g_colCantMoveConst);
}

TEST_F(InteriorPlacement, ShortHoldsAddUpToLiftAPiece) {
    Enter();
    Item_Interior* counter = M()->m_list_Interior_Own[0].get();
    const std::string path = "AreaManager/Hall_First/Interior/" + counter->gameObject()->name();
    ASSERT_EQ(counter->MODE(), Mode::EQUIP);
    ASSERT_TRUE(H().Press(path));
    // This hold ends before the piece lifts. Its time has to outlast the release, or the second
    // press would start again from nothing.
    H().Step(1);
    H().Release();
    EXPECT_EQ(counter->MODE(), Mode::EQUIP) << "0.05 s is not enough";
    ASSERT_TRUE(H().Press(path));
    H().Step(3);
    EXPECT_EQ(counter->MODE(), Mode::MOVING) << "another 0.1 s at most";
    // Letting go of a lifted piece leaves it waiting for a confirmation. It does not return to
    // EQUIP by itself.
    H().Release();
    EXPECT_EQ(counter->MODE(), Mode::SETTING);
}

TEST_F(InteriorPlacement, ACopyBeyondWhatIsOwnedIsBoughtInPlace) {
    Enter();
    ItemManager* items = ItemManager::instance();
    items->SetDollar(100000);
    // A piece created this way starts among the installing ones, and buying it moves it to the
    // owned ones.
    Item_Interior* owned = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    ASSERT_TRUE(M()->Is_Installing(owned));
    owned->Buy_InteriorItem();
    ASSERT_TRUE(M()->Is_Own(owned));
    // The second sofa is created after the first is bought, so the count of 2 below is made of one
    // owned and one waiting piece.
    Item_Interior* copy = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    ASSERT_TRUE(M()->Is_Installing(copy)) << "one owned, one placed";
    EXPECT_EQ(M()->Get_InteriorCount(kSofa), 2);
    // The first sofa was bought by a direct call. This one takes the player's way, through a popup
    // whose right button agrees to the purchase.
    copy->OnBuyClick();
    ASSERT_TRUE(Active(ui_test::kSimple));
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
    EXPECT_TRUE(M()->Is_Own(copy));
    EXPECT_EQ(items->Dollar(), 100000 - 2 * 12000);
    EXPECT_EQ(items->Get_ItemInfo(kSofa)->m_iItemCount, 2);
}

TEST_F(InteriorPlacement, BuyingInPlaceWithoutTheMoneyChangesNothing) {
    Enter();
    // A sofa costs 12000, so 100 is far too little.
    ItemManager::instance()->SetDollar(100);
    Item_Interior* copy = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    copy->Buy_InteriorItem();
    EXPECT_TRUE(M()->Is_Installing(copy));
    EXPECT_EQ(ItemManager::instance()->Dollar(), 100);
    // The message may be in the log or still on the screen, and either one is enough.
    EXPECT_TRUE(LogContains("toast_0001") || Active(ui_test::kToast));
}

TEST_F(InteriorPlacement, ACopyOfAnItemOwnedToItsMaximumIsNotPaidFor) {
    Enter();
    ItemManager* items = ItemManager::instance();
    items->SetDollar(100000);
    // The hall already owns the one counter allowed. A second can still be created and stand
    // waiting, so the refusal has to come at the purchase.
    Item_Interior* copy = M()->Create_Interior(kCounter, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    ASSERT_TRUE(M()->Is_Installing(copy));
    copy->Buy_InteriorItem();
    EXPECT_EQ(items->Dollar(), 100000);
    EXPECT_EQ(items->Get_ItemInfo(kCounter)->m_iItemCount, 1);
    EXPECT_TRUE(M()->Is_Installing(copy));
}

TEST_F(InteriorPlacement, SellingRefundsThirtyPercentTruncated) {
    Enter();
    std::shared_ptr<InteriorShopData> row = Provided<ShopService>::Get().Get_InteriorShopData(kCounter);
    ASSERT_NE(row, nullptr);
    // The price is held as text. 1005 x 0.3 = 301.5 tells truncation, 301, from rounding, 302.
    row->Price(std::string("1005"));
    ItemManager* items = ItemManager::instance();
    const int before = items->Dollar();
    Item_Interior* counter = M()->m_list_Interior_Own[0].get();
    counter->Sell_InteriorItem();
    H().Step();
    EXPECT_EQ(items->Dollar(), before + 301);
    EXPECT_EQ(items->Get_ItemInfo(kCounter)->m_iItemCount, 0);
    EXPECT_EQ(M()->m_list_Interior_Own.size(), 4u);
}

// The asks field tells whether a click on the owned piece should open the selling popup.
struct PriceCase {
    const char* name;
    const char* type;
    const char* price;
    bool asks;
};

TEST_F(InteriorPlacement, OnlyADollarPricedOwnedPieceAsksToBeSold) {
    const PriceCase cases[] = {
        {"dollars", "dollar", "20000", true},
        {"hearts", "heart", "40", false},
        {"free", "dollar", "0", false},
        {"not a number", "dollar", "cheap", false},
    };
    Enter();
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one shop row, so both of its fields are set anew in each round.
        std::shared_ptr<InteriorShopData> row = Provided<ShopService>::Get().Get_InteriorShopData(kCounter);
        row->Pricetype(std::string(c.type));
        row->Price(std::string(c.price));
        M()->m_list_Interior_Own[0].get()->OnBuyClick();
        EXPECT_EQ(Active(ui_test::kSimple), c.asks);
        // The left button must close the popup without selling: the next case expects it closed
        // and clicks the same piece at position 0.
        if (c.asks) H().Tap(std::string(ui_test::kSimple) + "/Left");
    }
}

}  // namespace

namespace {

// Every placeable interior item as shipped: its pictures, a mask the size of
// its picture on whole tiles, a shop row, and no floor piece one tile wide
// (such a piece could never touch the floor).
TEST_F(InteriorPlacement, EveryShippedPieceHasItsPicturesAMaskOfItsSizeAndAShopRow) {
    Enter();
    const std::vector<std::string> placeable = {"funiture", "wall_funiture", "deco", "walldeco", "ceiling"};
    ResourceManager* resources = ResourceManager::instance();
    int pieces = 0;
    for (int code : ItemManager::instance()->Get_ItemCodes_By_Category("interior")) {
        const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(code);
        // Interior items of other subcategories are passed over, since the rules below are for
        // pieces that stand on the grid.
        if (std::find(placeable.begin(), placeable.end(), info->m_strSubCategory) == placeable.end()) continue;
        SCOPED_TRACE(info->m_strVariableName);
        ++pieces;
        const std::string& name = info->m_strMainSpriteName;
        // The three look-ups share this flag, so it is checked after each one, before the next can
        // overwrite it.
        bool found = false;
        const auto sprite = resources->Get_Sprite(ResourceManager::ATLAS::Interior, name, &found);
        EXPECT_TRUE(found);
        resources->Get_Sprite(ResourceManager::ATLAS::Interior_Shadow, name + "_sha", &found);
        EXPECT_TRUE(found);
        resources->Get_Sprite(ResourceManager::ATLAS::Interior_Thumbnail, "thumbnail_" + name, &found);
        EXPECT_TRUE(found);
        const auto mask = engine::Assets::LoadSprite("Tex/" + name + "_tex");
        // The mask is read just below, so a missing one has to end the test here.
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->size().x, sprite->size().x);
        EXPECT_EQ(mask->size().y, sprite->size().y);
        EXPECT_EQ(static_cast<int>(mask->size().x) % 32, 0);
        EXPECT_EQ(static_cast<int>(mask->size().y) % 32, 0);
        const bool floor = info->m_strSubCategory == "funiture" && info->m_strSubInfo.empty();
        // Widths are multiples of 32, so more than 32 means at least two tiles.
        if (floor || info->m_strSubCategory == "deco") EXPECT_GT(mask->size().x, 32.0f) << "one tile wide";
        EXPECT_NE(Provided<ShopService>::Get().Get_InteriorShopData(code), nullptr);
    }
    // Without a lower bound the test would pass on an empty item list, with nothing checked.
    EXPECT_GE(pieces, 30);
}

}  // namespace

namespace {

// A press in the hall puts down every piece still waiting, except one under
// the finger; a press on a piece's menu leaves them all as they are.
TEST_F(InteriorPlacement, APressElsewhereConfirmsTheWaitingPiecesButNotOnAMenu) {
    Enter();
    Item_Interior* counter = M()->m_list_Interior_Own[0].get();
    Item_Interior* frame = M()->m_list_Interior_Own[4].get();
    // Entered from a waiting mode, as after a move, the menu shows.
    for (Item_Interior* piece : {counter, frame})
        for (int i = 0; i < 2; ++i) piece->Set_Mode(Mode::SETTING);
    H().Step();
    ASSERT_TRUE(Active("AreaManager/Hall_First/Interior/Piece_20201/Menu"));
    // The Confirm button belongs to the counter. The frame is checked while the finger is still
    // down, because the press itself is what puts waiting pieces down elsewhere.
    ASSERT_TRUE(H().Press("AreaManager/Hall_First/Interior/Piece_20201/Menu/Confirm"));
    EXPECT_EQ(frame->MODE(), Mode::SETTING) << "a press on a menu";
    H().Release();
    EXPECT_EQ(counter->MODE(), Mode::EQUIP) << "its own confirm";
    // The counter has just been confirmed, so it is set waiting again. Both pieces then wait, and
    // one press can show the two different results.
    counter->Set_Mode(Mode::SETTING);
    ASSERT_TRUE(H().Press("AreaManager/Hall_First/Interior/Piece_20201"));
    H().Release();
    EXPECT_EQ(counter->MODE(), Mode::SETTING) << "the piece under the finger";
    EXPECT_EQ(frame->MODE(), Mode::EQUIP);
}

}  // namespace
