/*
 * Builds and dresses one wall section: a grid of wallpaper cells cloned from a template, plus
 * table, gradient and coaster renderers that are only recoloured or given a new sprite. Initialize
 * creates the cells and then applies the wallpaper, in that order, because Change_Wall can only
 * dress cells already in m_wallList. The Change_ methods look an item code up in the item table
 * and push its sprite, tints or pattern word straight to the renderers. Change_Wall relies on
 * m_iIndex and m_iCountX to work out each cell's mirroring from its place in the list.
 */
#include "game/hall/interior_wall_parent.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "game/core/resource_manager.h"
#include "game/hall/hall_coster.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(Interior_WallParent) {
    t.Field("m_iIndex", &Interior_WallParent::m_iIndex);
    t.Field("m_wallList", &Interior_WallParent::m_wallList, false);
    t.Field("m_iCountX", &Interior_WallParent::m_iCountX, false);
    t.Field("m_iCountY", &Interior_WallParent::m_iCountY, false);
    t.Field("m_coasters", &Interior_WallParent::m_coasters);
    t.Field("m_spriteUpperTables", &Interior_WallParent::m_spriteUpperTables);
    t.Field("m_spriteMiddleTables", &Interior_WallParent::m_spriteMiddleTables);
    t.Field("m_spriteDownTables", &Interior_WallParent::m_spriteDownTables);
    t.Field("m_spriteDownLines", &Interior_WallParent::m_spriteDownLines);
    t.Field("m_spriteWallGradation", &Interior_WallParent::m_spriteWallGradation);
}

namespace {

// A mirror pattern's flips: whether x and y are mirrored in a cell.
struct Flip {
    bool x;
    bool y;
};
using PatternRule = Flip (*)(int parity, int row, int column);

struct PatternRow {
    const char* name;
    // A plain function pointer, so only lambdas without captures fit; a rule can depend on nothing
    // but parity, row and column.
    PatternRule rule;
};

// Testing the low bit also works for negative n, where n % 2 would give -1.
bool Odd(int n) { return (n & 1) != 0; }

// Only check and mirrorstripe read the parity; the other patterns look the same on every section.
// With check and parity 0, cell (0,0) is upright and (0,1) is flipped in y; with parity 1 the two
// swap.
constexpr PatternRow kPatterns[] = {
    {"check", [](int p, int r, int c) { return Flip{false, Odd(r + c + p)}; }},
    {"stripe", [](int, int r, int) { return Flip{false, Odd(r)}; }},
    {"pinstripe", [](int, int, int c) { return Flip{false, Odd(c)}; }},
    {"mirrorstripe", [](int p, int, int c) { return Flip{Odd(c + p), false}; }},
    // y follows x on even rows and is its opposite on odd rows.
    {"dualmirror", [](int, int r, int c) { return Flip{Odd(c), Odd(c) != Odd(r)}; }},
};

// Logs a miss here, so callers only have to return on null; the word in what serves the log line
// alone.
ItemManager::ItemInfoPtr ItemOf(int itemCode, const char* what) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) engine::Debug::LogWarning(std::string("Interior_WallParent: ") + what + " " + std::to_string(itemCode) +
                                         " is not in the item table; nothing changes");
    return item;
}

std::shared_ptr<engine::Sprite> InteriorSprite(const ItemManager::ItemInfo& item) {
    return ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Interior, item.m_strMainSpriteName);
}

// Tint entry i as "#" + entry; false for a missing, empty or unreadable entry.
bool TintOf(const ItemManager::ItemInfo& item, size_t i, engine::Color& out) {
    // A missing or empty entry is refused quietly; only text that does not parse as a colour is
    // logged.
    if (i >= item.m_colTint.size() || item.m_colTint[i].empty()) return false;
    if (engine::TryParseHtmlColor("#" + item.m_colTint[i], out)) return true;
    engine::Debug::LogWarning("Interior_WallParent: tint \"" + item.m_colTint[i] + "\" of " + item.m_strVariableName +
                              " is no colour; left as it was");
    return false;
}

// Reads the colour back and replaces only its alpha, so a tint set by Change_Table survives the
// mode switch.
void SetAlpha(engine::SpriteRenderer* renderer, float alpha) {
    engine::Color c = renderer->color();
    c.a = alpha;
    renderer->SetColor(c);
}

}  // namespace

// A flip is a scale of -1 on that axis. For mirrorstripe with parity 1, cell (0,0) gives Odd(0 +
// 1), so the scale is (-1, 1, 1). A word that matches no row exactly, the empty one included,
// leaves the cell unmirrored.
engine::Vector3 Interior_WallParent::CellScale(const std::string& pattern, int parity, int row, int column) {
    for (const PatternRow& p : kPatterns)
        if (pattern == p.name) {
            const Flip f = p.rule(parity, row, column);
            return {f.x ? -1.0f : 1.0f, f.y ? -1.0f : 1.0f, 1.0f};
        }
    return engine::Vector3::one();
}

void Interior_WallParent::Initialize(int index, int wallCode, int cellSize, engine::GameObject* cellTemplate) {
    // Set first, because Change_Wall takes the parity from it.
    m_iIndex = index;
    Create_Wall(cellSize, cellTemplate);
    Change_Wall(wallCode);
}

void Interior_WallParent::Create_Wall(int cellSize, engine::GameObject* cellTemplate) {
    for (const auto& cell : m_wallList)
        if (engine::SpriteRenderer* r = cell.get()) engine::Destroy(r->gameObject());
    // Cleared before the early return, so a refused rebuild leaves an empty list and no handles to
    // destroyed cells.
    m_wallList.clear();
    if (!cellTemplate || cellSize <= 0) {
        engine::Debug::LogWarning("Interior_WallParent: section " + std::to_string(m_iIndex) +
                                  " has no cell template or size; no wallpaper");
        return;
    }
    const float s = static_cast<float>(cellSize);
    // Rounded up so that a partly covered last column or row still gets a cell: a width of 1000
    // with cells of 300 gives 4 columns. The size is a float because integer division would round
    // down before ceil sees the result.
    m_iCountX = static_cast<int>(std::ceil(Constant::g_iStandardScreenX / s));
    m_iCountY = static_cast<int>(std::ceil(Constant::g_iStandardScreenY / s));
    // Half the screen in local units: 0.005 is half of the 0.01 units per pixel used for the
    // positions below.
    const float halfWidth = Constant::g_iStandardScreenX * 0.005f;
    const float halfHeight = Constant::g_iStandardScreenY * 0.005f;
    for (int d = 0; d < m_iCountY; ++d)
        for (int i = 0; i < m_iCountX; ++i) {
            engine::GameObject* cell = engine::Instantiate(cellTemplate, transform());
            cell->SetName(kCellPrefix + std::to_string(d * m_iCountX + i));
            // Cells are placed by their centres, half a cell in from the left and top edges. With
            // 100-pixel cells, column 0 sits 0.5 units right of the left edge; any overhang falls
            // on the right and bottom.
            cell->transform()->SetLocalPosition(
                {(s / 2 + s * i) * 0.01f - halfWidth, halfHeight - (s / 2 + s * d) * 0.01f, 0.0f});
            cell->SetActive(true);
            // Pushed without a check, so that the list position stays row * m_iCountX + column;
            // Change_Wall skips null entries.
            m_wallList.push_back(cell->GetComponent<engine::SpriteRenderer>());
        }
}

void Interior_WallParent::Change_Wall(int itemCode) {
    ItemManager::ItemInfoPtr item = ItemOf(itemCode, "wall");
    if (!item) return;
    std::shared_ptr<engine::Sprite> sprite = InteriorSprite(*item);
    const int parity = m_iIndex % 2;
    // m_iCountX is 0 until Create_Wall has run; 1 keeps the division and modulo below valid.
    const int columns = m_iCountX > 0 ? m_iCountX : 1;
    for (size_t n = 0; n < m_wallList.size(); ++n) {
        engine::SpriteRenderer* cell = m_wallList[n].get();
        if (!cell) continue;
        cell->SetSprite(sprite);
        // Reverses the fill order of Create_Wall: with 4 columns, entry 6 is row 1, column 2.
        const int row = static_cast<int>(n) / columns;
        const int column = static_cast<int>(n) % columns;
        // The scale is replaced outright, so no flip of the previous wallpaper remains.
        cell->transform()->SetLocalScale(CellScale(item->m_strSubInfo, parity, row, column));
    }
    engine::SpriteRenderer* gradient = m_spriteWallGradation.get();
    if (!gradient) return;
    engine::Color tint;
    // The first tint belongs to the gradient; without a readable one the gradient is hidden.
    const bool shown = TintOf(*item, 0, tint);
    gradient->gameObject()->SetActive(shown);
    if (shown) gradient->SetColor(tint);
}

// The order upper, middle, lower matches tint entries 0, 1 and 2 in Change_Table, and the outline
// comes last. The middle and outline pointers may be null, so callers test each part.
std::vector<engine::SpriteRenderer*> Interior_WallParent::TableParts(int i, bool withOutline) const {
    engine::SpriteRenderer* down = m_spriteDownTables[static_cast<size_t>(i)].get();
    engine::SpriteRenderer* upper = m_spriteUpperTables[static_cast<size_t>(i)].get();
    if (!down || !upper) return {};
    std::vector<engine::SpriteRenderer*> parts{upper, m_spriteMiddleTables[static_cast<size_t>(i)].get(), down};
    if (withOutline) parts.push_back(m_spriteDownLines[static_cast<size_t>(i)].get());
    return parts;
}

void Interior_WallParent::Change_Table(int itemCode) {
    ItemManager::ItemInfoPtr item = ItemOf(itemCode, "table");
    if (!item) return;
    for (int i = 0; i < m_iTableCount; ++i) {
        // Fetched without the outline, so item tints do not reach it and k serves as both part and
        // tint index.
        const std::vector<engine::SpriteRenderer*> parts = TableParts(i, false);
        for (size_t k = 0; k < parts.size(); ++k) {
            engine::Color tint;
            // The table's pale or opaque look stays as the mode left it.
            if (parts[k] && TintOf(*item, k, tint)) parts[k]->SetColor({tint.r, tint.g, tint.b, parts[k]->color().a});
        }
    }
}

void Interior_WallParent::Change_Coaster(int itemCode) {
    ItemManager::ItemInfoPtr item = ItemOf(itemCode, "coaster");
    if (!item) return;
    std::shared_ptr<engine::Sprite> sprite = InteriorSprite(*item);
    for (const auto& coaster : m_coasters)
        if (engine::SpriteRenderer* r = coaster.get()) r->SetSprite(sprite);
}

void Interior_WallParent::Set_Interior_Mode(bool on) {
    const float alpha = on ? kInteriorAlpha : 1.0f;
    // Here the outline is included, so it fades together with the rest of its table.
    for (int i = 0; i < m_iTableCount; ++i)
        for (engine::SpriteRenderer* part : TableParts(i, true))
            if (part) SetAlpha(part, alpha);
    for (const auto& coaster : m_coasters)
        if (engine::SpriteRenderer* r = coaster.get()) SetAlpha(r, alpha);
}

void Interior_WallParent::Coaster_Enable(bool on) {
    for (const auto& coaster : m_coasters)
        if (engine::SpriteRenderer* r = coaster.get())
            if (auto* seat = r->GetComponentInParent<Hall_Coster>()) seat->Enable_Drink(on);
}
