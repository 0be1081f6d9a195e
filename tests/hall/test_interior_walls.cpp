// The hall's wallpaper, tables and coasters: mirrored wallpapers flip by
// section parity, previews and commits of the three choices with their save
// record, and the pale look and hidden drinks while the hall is furnished.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "game/hall/interior_manager.h"
#include "game/hall/interior_wall_parent.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using Type = InteriorManager::InteriorType;
// The uses below add a std::string first, because two character pointers cannot be joined with a
// plus.
constexpr const char* kWalls = "AreaManager/Hall_First/Hall/Walls/";

// The look-ups here find objects by their path in the scene, so the names and the nesting in those
// paths are part of what is tested.
class WallScene : public hall_test::HallScene {
protected:
    // The result of the look-up is used unchecked, so the name has to be that of a known item.
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    static InteriorManager* Interior() { return InteriorManager::instance(); }
    // A missing cell is recorded as a failure and gives null. The fatal ASSERT form cannot be used
    // here, as it works only in functions that return void.
    engine::Transform* Cell(int section, int n) {
        engine::GameObject* go = H().Find(kWalls + std::string("Wall") + std::to_string(section) + "/Cell" + std::to_string(n));
        EXPECT_NE(go, nullptr) << section << " " << n;
        return go ? go->transform() : nullptr;
    }
    engine::SpriteRenderer* Renderer(const std::string& path) {
        engine::GameObject* go = H().Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
    }
    // Gives the name of the picture a cell shows. When there is no cell, renderer or picture it
    // gives a text that matches no wallpaper, so the comparison fails without a crash.
    std::string CellSprite(int section, int n) {
        engine::Transform* cell = Cell(section, n);
        auto* r = cell ? cell->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!r || !r->sprite()) return "<none>";
        std::string name = r->sprite()->name;
        const std::string clone = "(Clone)";  // atlas look-ups give copies
        // One suffix of seven characters is cut off: "wall_2(Clone)" becomes "wall_2". A name made
        // of the suffix alone stays as it is.
        if (name.size() > clone.size() && name.ends_with(clone)) name.resize(name.size() - clone.size());
        return name;
    }
    // The order is wall, table, coaster, and the expected lists in these tests follow it.
    static std::vector<int> Saved() { return SaveManager::instance()->Get_StaticInteiorInfo(); }
    // The parts of section 0 whose look the mode changes: a table's four and a coaster.
    std::vector<engine::SpriteRenderer*> PaleParts() {
        std::vector<engine::SpriteRenderer*> parts;
        for (const char* part : {"Upper", "Middle", "Down", "DownLine"})
            parts.push_back(Renderer(kWalls + std::string("Wall0/Table1/") + part));
        parts.push_back(Renderer("AreaManager/Hall_First/Hall/Coasters/Coaster0/Plate"));
        return parts;
    }
};

TEST_F(WallScene, SectionsCoverTheScreenWithCellsRowByRow) {
    LaunchSettled();
    auto* section = Get<Interior_WallParent>(kWalls + std::string("Wall0"));
    ASSERT_NE(section, nullptr);
    // 5 columns by 9 rows make the 45 cells. They are numbered from the top left along each row,
    // so cell 5 begins the second row and cell 44 is the bottom right one.
    EXPECT_EQ(section->m_iCountX, 5);
    EXPECT_EQ(section->m_iCountY, 9);
    EXPECT_EQ(section->m_wallList.size(), 45u);
    struct Case {
        int cell;
        float x, y;
    } cases[] = {{0, -4.32f, 8.52f}, {4, 4.32f, 8.52f}, {5, -4.32f, 6.36f}, {44, 4.32f, -8.76f}};
    // Cells are 2.16 apart both ways: -4.32 + 4 x 2.16 = 4.32 for the last column, and 8.52 - 8 x
    // 2.16 = -8.76 for the last row.
    for (const Case& c : cases) {
        const engine::Vector3 p = Cell(0, c.cell)->localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.cell;
        EXPECT_NEAR(p.y, c.y, 1e-4) << c.cell;
    }
    EXPECT_EQ(CellSprite(0, 0), "wall_1");
}

// Back to front: the room, the wallpaper and its gradient, the placed
// pieces, then the hall's tables, so the furniture stands on the wallpaper.
TEST_F(WallScene, PiecesDrawOverTheWallpaperAndUnderTheTables) {
    LaunchSettled();
    // The order is taken once, so all positions compared below come from the same list.
    const std::vector<engine::Renderer*> order = engine::Renderer::DrawOrder();
    // Gives the place of a renderer in the draw order, where a smaller number is drawn earlier and
    // so lies further back.
    auto at = [&](const std::string& path) {
        engine::SpriteRenderer* r = Renderer(path);
        const auto it = std::find(order.begin(), order.end(), r);
        EXPECT_NE(it, order.end()) << path;
        return it - order.begin();
    };
    const auto piece = at("AreaManager/Hall_First/Interior/Piece_21003/Sprite");
    EXPECT_LT(at("AreaManager/Hall_First/Room"), at(kWalls + std::string("Wall0/Cell0")));
    EXPECT_LT(at(kWalls + std::string("Wall0/Cell0")), at(kWalls + std::string("Wall0/Gradation")));
    EXPECT_LT(at(kWalls + std::string("Wall0/Gradation")), piece);
    EXPECT_LT(piece, at(kWalls + std::string("Wall0/Table1/Upper")));
}

TEST_F(WallScene, MirroredWallpapersFlipBySectionParity) {
    LaunchSettled();
    // Cell n lies in row n / 5, column n % 5; scales (x, y) of sections 0 and 1.
    struct Case {
        const char* wall;
        int cell;
        float x0, y0, x1, y1;
    } cases[] = {
        {"wall_2", 0, 1, 1, 1, -1},    // check: row + column + parity odd flips y
        {"wall_2", 1, 1, -1, 1, 1},
        {"wall_2", 6, 1, 1, 1, -1},
        {"wall_3", 5, 1, -1, 1, -1},   // stripe: odd rows
        {"wall_3", 1, 1, 1, 1, 1},
        {"wall_4", 1, 1, -1, 1, -1},   // pinstripe: odd columns
        {"wall_5", 0, 1, 1, -1, 1},    // mirrorstripe: column + parity odd flips x
        {"wall_5", 1, -1, 1, 1, 1},
        {"wall_6", 1, -1, -1, -1, -1}, // dualmirror: y follows x on even rows
        {"wall_6", 6, -1, 1, -1, 1},   // and is its opposite on odd rows
        {"wall_6", 5, 1, -1, 1, -1},
        {"wall_1", 6, 1, 1, 1, 1},     // plain
    };
    for (const Case& c : cases) {
        // The wallpapers are changed on the same cells, so an old flip must not remain. Cell 6 is
        // mirrored in x under wall_6 and has to be upright again under wall_1. For wall_2, cell 6
        // has row 1 + column 1 = 2, even in section 0, and with parity 1 the sum is 3, which flips
        // y in section 1.
        Interior()->Change_InteriorDeco(Type::Wall, Code(c.wall));
        const engine::Vector3 s0 = Cell(0, c.cell)->localScale();
        const engine::Vector3 s1 = Cell(1, c.cell)->localScale();
        const engine::Vector3 s2 = Cell(2, c.cell)->localScale();
        // The scales are whole numbers, so exact comparison works. The depth scale has to stay 1
        // whatever is mirrored.
        EXPECT_EQ(s0, (engine::Vector3{c.x0, c.y0, 1})) << c.wall << " " << c.cell;
        EXPECT_EQ(s1, (engine::Vector3{c.x1, c.y1, 1})) << c.wall << " " << c.cell;
        EXPECT_EQ(s2, s0) << "sections 0 and 2 alike: " << c.wall << " " << c.cell;
        EXPECT_EQ(CellSprite(1, c.cell), c.wall);
    }
}

TEST_F(WallScene, GradientFollowsTheWallsTint) {
    LaunchSettled();
    engine::SpriteRenderer* gradient = Renderer(kWalls + std::string("Wall1/Gradation"));
    ASSERT_NE(gradient, nullptr);
    // The tinted wallpaper comes first, so that the untinted one after it has a visible gradient
    // to switch off.
    Interior()->Change_InteriorDeco(Type::Wall, Code("wall_2"));
    EXPECT_TRUE(gradient->gameObject()->activeSelf());
    EXPECT_EQ(engine::ToHtmlRGB(gradient->color()), "D8E4D0");
    Interior()->Change_InteriorDeco(Type::Wall, Code("wall_4"));  // no tint
    EXPECT_FALSE(gradient->gameObject()->activeSelf());
}

TEST_F(WallScene, PreviewsCommitsAndCancelsKeepTheirOwnChoice) {
    LaunchSettled();
    EXPECT_EQ(Saved(), (std::vector<int>{Code("wall_1"), Code("thumbnail_table_1"), Code("coaster_1")}))
        << "the hall's start commits the defaults";
    InteriorManager* interior = Interior();
    // All three choices are now previews that differ from the saved ones, so committing one shows
    // whether it drags the others along.
    interior->Change_InteriorDeco(Type::Wall, Code("wall_2"));
    interior->Change_InteriorDeco(Type::Table, Code("thumbnail_table_2"));
    interior->Change_InteriorDeco(Type::Coaster, Code("coaster_2"));
    interior->Confirm_InteriorDeco(Type::Table);
    EXPECT_EQ(Saved(), (std::vector<int>{Code("wall_1"), Code("thumbnail_table_2"), Code("coaster_1")}))
        << "committing the table writes the wall and coaster unchanged";
    // Cancelling goes back to the last committed choice, in the stored code and in the pictures of
    // the cells alike.
    interior->Cancle_InteriorDeco(Type::Wall);
    EXPECT_EQ(interior->m_iCurrentWall, Code("wall_1"));
    EXPECT_EQ(CellSprite(3, 7), "wall_1");
    EXPECT_EQ(interior->m_iCurrentCoaster, Code("coaster_2")) << "a cancelled wall leaves the coaster preview";
    interior->Cancle_InteriorDeco(Type::Coaster);
    // The table was committed before this cancel, so there is no older choice to return to and
    // table 2 has to stay.
    interior->Cancle_InteriorDeco(Type::Table);
    EXPECT_EQ(interior->m_iCurrentTable, Code("thumbnail_table_2")) << "cancelling shows the committed table";
    engine::SpriteRenderer* upper = Renderer(kWalls + std::string("Wall0/Table2/Upper"));
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(engine::ToHtmlRGB(upper->color()), "CDE8DA");

    // A second launch can take its choices from the save record alone, which is where the commit
    // must have put the table.
    Launch();
    H().Wait(1.2);
    EXPECT_EQ(Interior()->m_iCurrentTable, Code("thumbnail_table_2")) << "restored after a restart";
    EXPECT_EQ(Interior()->m_iCurrentWall, Code("wall_1"));
    EXPECT_EQ(engine::ToHtmlRGB(Renderer(kWalls + std::string("Wall1/Table0/Down"))->color()), "7FB59A");
}

TEST_F(WallScene, SavedChoicesOfZeroOrLessKeepTheDefaults) {
    LaunchSettled();
    // The record is written directly, past the manager. The wall is 0 and the coaster -1, and the
    // valid table between them must still be taken over.
    ASSERT_TRUE(SaveManager::instance()->Save_StaticInteior(0, Code("thumbnail_table_2"), -1));
    Launch();
    H().Step();
    EXPECT_EQ(Interior()->m_iCurrentWall, Code("wall_1"));
    EXPECT_EQ(Interior()->m_iCurrentTable, Code("thumbnail_table_2"));
    EXPECT_EQ(Interior()->m_iCurrentCoaster, Code("coaster_1"));
    // The start writes the choices in use back, so the record no longer holds 0 and -1.
    EXPECT_EQ(Saved(), (std::vector<int>{Code("wall_1"), Code("thumbnail_table_2"), Code("coaster_1")}));
}

TEST_F(WallScene, FurnishingPalesTablesAndCoastersAndHidesTheDrinks) {
    LaunchSettled();
    // A seated customer gives the coaster something served, which the furnishing mode can then
    // hide.
    Occupy(0);
    engine::GameObject* served = H().Find("AreaManager/Hall_First/Hall/Coasters/Coaster0/Served");
    ASSERT_NE(served, nullptr);
    Interior()->Set_InteriorMode(true);
    // The change of look is given a second to finish before the alpha is read.
    H().Wait(1.0);
    for (engine::SpriteRenderer* part : PaleParts()) EXPECT_FLOAT_EQ(part->color().a, 0.2f) << part->gameObject()->name();
    EXPECT_FALSE(served->activeSelf());

    // The furnishing mode is still on here. The parts turn opaque with no wait in between, so this
    // call has to act at once.
    Interior()->Set_Deco_Transparent(false);  // the wall, table and coaster panel
    for (engine::SpriteRenderer* part : PaleParts()) EXPECT_FLOAT_EQ(part->color().a, 1.0f);

    Interior()->Set_InteriorMode(false);
    H().Wait(1.0);
    for (engine::SpriteRenderer* part : PaleParts()) EXPECT_FLOAT_EQ(part->color().a, 1.0f);
    // The drink was hidden and not removed: the same object is shown again once furnishing ends.
    EXPECT_TRUE(served->activeSelf());
}

}  // namespace
