// Placement: the grid, the tests and the three sets of placed pieces.
#include "game/hall/interior_manager.h"

#include <algorithm>
#include <cmath>

#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/interior_wall_parent.h"
#include "game/ui/main/area_manager.h"

ENGINE_REGISTER(InteriorManager) {
    t.Field("m_interiorOrigin", &InteriorManager::m_interiorOrigin);
    t.Field("m_Hall_Inerior1", &InteriorManager::m_Hall_Inerior1);
    t.Field("m_fTileCountX", &InteriorManager::m_fTileCountX);
    t.Field("m_vStartOriginPos", &InteriorManager::m_vStartOriginPos);
    t.Field("m_isInteriorMode", &InteriorManager::m_isInteriorMode);
    t.Field("m_InitButton", &InteriorManager::m_InitButton);
    t.Field("gm", &InteriorManager::gm);
    t.Field("m_bMouseMoving", &InteriorManager::m_bMouseMoving);
    t.Field("m_wallOrigin", &InteriorManager::m_wallOrigin);
    t.Field("m_wallParent", &InteriorManager::m_wallParent);
    t.Field("m_iCurrentCoaster", &InteriorManager::m_iCurrentCoaster, false);
    t.Field("m_iOriginCoaster", &InteriorManager::m_iOriginCoaster, false);
    t.Field("m_iCurrentTable", &InteriorManager::m_iCurrentTable, false);
    t.Field("m_iOriginTable", &InteriorManager::m_iOriginTable, false);
    t.Field("m_iCurrentWall", &InteriorManager::m_iCurrentWall, false);
    t.Field("m_iOriginWall", &InteriorManager::m_iOriginWall, false);
}

using State = InteriorManager::State;
using Type = InteriorManager::InteriorType;

namespace {

// A value between -1 and 0 also becomes 0, so a point less than one tile left of or below the grid
// still lands in column or row 0.
int Truncate(float v) { return static_cast<int>(v); }  // toward zero, as the index rules ask

// A destroyed piece gives a null handle and a hidden one is inactive; neither may occupy tiles.
// Check_Inteirior_Confirm relies on this when it hides pieces to take them off the grid.
bool Live(const engine::Handle<Item_Interior>& h) {
    const Item_Interior* piece = h.get();
    return piece && piece->gameObject()->activeSelf();
}

bool Contains(const std::vector<engine::Handle<Item_Interior>>& list, const Item_Interior* piece) {
    if (!piece) return false;
    return std::any_of(list.begin(), list.end(), [piece](const auto& h) { return h.get() == piece; });
}

// Handles whose piece is already destroyed are dropped in the same pass, so the lists do not
// collect dead entries.
void Erase(std::vector<engine::Handle<Item_Interior>>& list, const Item_Interior* piece) {
    std::erase_if(list, [piece](const auto& h) { return h.get() == piece || !h.get(); });
}

}  // namespace

// ---- grid ------------------------------------------------------------------------------

InteriorManager::State InteriorManager::Tile(int column, int row) const {
    if (column < 0 || column >= m_fTileCountX || row < 0 || row >= m_fTileCountY) return State::Empty;
    // Columns are stored one after another, 60 rows each: column 2, row 5 is element 2 * 60 + 5 =
    // 125.
    const size_t i = static_cast<size_t>(column) * m_fTileCountY + static_cast<size_t>(row);
    // The vector is empty until the grid is first sized or filled, so the index is checked against
    // its real size too.
    return i < m_iTiles.size() ? m_iTiles[i] : State::Empty;
}

void InteriorManager::Size_Grid() {
    ItemManager::ItemInfoPtr hall2 = ItemManager::instance()->Get_ItemInfo(std::string(kSecondHallItem));
    // The count is only ever raised here; without the second hall it keeps the value it had, then
    // is clamped to 1..73.
    if (hall2 && hall2->m_iItemCount >= 1) m_fTileCountX = kColumnsTwoHalls;
    m_fTileCountX = std::clamp(m_fTileCountX, 1, kColumnsTwoHalls);
    m_iTiles.assign(static_cast<size_t>(m_fTileCountX) * m_fTileCountY, State::Empty);
}

// The delay flag is ignored: the grid is rebuilt before the call returns.
void InteriorManager::Refresh(bool) { Set_Interior(nullptr); }

void InteriorManager::Set_Interior(const Item_Interior* excluded) { Fill_Grid(excluded); }

void InteriorManager::Fill_Grid(const Item_Interior* excluded) {
    if (m_fTileCountX < 1) m_fTileCountX = 1;
    m_iTiles.assign(static_cast<size_t>(m_fTileCountX) * m_fTileCountY, State::Empty);
    // The bottom 19 rows (0 to 18) are BLUE before any piece is written. Write_Piece fills Empty
    // tiles only, so no piece can overwrite the floor, and a piece whose lowest row is 19 finds
    // BLUE beneath it.
    for (int c = 0; c < m_fTileCountX; ++c)
        for (int r = 0; r < kFloorRows; ++r) m_iTiles[static_cast<size_t>(c) * m_fTileCountY + r] = State::BLUE;
    // Unbought pieces first: where they overlap an owned piece, theirs is the value kept.
    for (const auto* list : {&m_list_Interior_Installing, &m_list_Interior_Own})
        for (const auto& h : *list)
            if (Live(h) && h.get() != excluded) Write_Piece(*h.get());
}

void InteriorManager::Write_Piece(const Item_Interior& piece) {
    const int w = piece.m_iTileSizeX, h = piece.m_iTileSizeY;
    const std::array<int, 2> first = Footprint_Origin(Get_Interior_Index(piece), w, h);
    for (int j = 0; j < w; ++j)
        for (int k = 0; k < h; ++k) {
            const int c = first[0] + j, r = first[1] + k;
            // Cells that hang over the edge are skipped, since the vector index would otherwise
            // fall outside the grid or wrap into a neighbouring column.
            if (c < 0 || c >= m_fTileCountX || r < 0 || r >= m_fTileCountY) continue;
            State& tile = m_iTiles[static_cast<size_t>(c) * m_fTileCountY + r];
            const State value = piece.Mask(j, k);
            // The first value written to a tile stays, which is why the order of the lists in
            // Fill_Grid decides overlaps.
            if (tile == State::Empty && value != State::Empty) tile = value;
        }
}

// ---- index and positions -------------------------------------------------------------

engine::GameObject* InteriorManager::Strip() const {
    AreaManager* areas = AreaManager::instance();
    return areas ? areas->gameObject() : nullptr;
}

// Turns a world point into a tile by removing the strip's x offset, shifting the origin to the
// grid's lower left and dividing by 0.32. With the strip and start origin at 0, a 1 x 1 piece at
// (-3.76, -3.2) gives 3.44 / 0.32 = 10.75, column 10, and 6.402 / 0.32 = 20.006, row 20.
std::array<int, 2> InteriorManager::Index_AtWorld(engine::Vector3 p, int w, int h) const {
    const engine::GameObject* strip = Strip();
    const float ax = strip ? strip->transform()->position().x : 0.0f;
    const float ex = w % 2 == 0 ? 0.001f : 0.0f;
    const float ey1 = w % 2 == 1 ? 0.001f : 0.0f;
    // Pieces of odd height snap to exact multiples of 0.32 in y, where a rounding error could
    // truncate to the row below. For them the two y nudges add up to at least 0.001, which keeps
    // the row.
    const float ey2 = h % 2 == 1 ? 0.001f : -0.001f;
    const int column = Truncate((m_vStartOriginPos.x + p.x + m_fPosAdjustX - ax - ex) / kUnit);
    const int row = Truncate((p.y + m_fPosAdjustY + ey1 + ey2) / kUnit);
    return {column, row};
}

std::array<int, 2> InteriorManager::Get_Interior_Index(engine::Vector3 screenPoint, const Item_Interior& piece) const {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the screen point is taken as a world point unchanged.
    const engine::Vector3 world = camera ? camera->ScreenToWorldPoint(screenPoint) : screenPoint;
    return Index_AtWorld(world, piece.m_iTileSizeX, piece.m_iTileSizeY);
}

// The piece's own world position; a round trip through the camera would give the same point.
std::array<int, 2> InteriorManager::Get_Interior_Index(const Item_Interior& piece) const {
    return Index_AtWorld(piece.transform()->position(), piece.m_iTileSizeX, piece.m_iTileSizeY);
}

// Column 10, row 20 gives x = 3.2 + 0.24 - 7.2 = -3.76 and y = 6.4 - 9.6 = -3.2. The strip's
// offset is not added, although Index_AtWorld subtracts it from world points.
engine::Vector3 InteriorManager::Get_CurrentTile_Position(int column, int row) {
    return {column * kUnit + 0.24f - 7.2f, row * kUnit - 9.6f, 0.0f};
}

// The centre of an even-sized piece lies on the border between two tiles, so it moves back half a
// tile (0.16). A piece 2 wide at column 10 is centred at x = -3.92 and covers columns 9 and 10.
engine::Vector3 InteriorManager::Snapped_Position(std::array<int, 2> index, int w, int h) {
    engine::Vector3 p = Get_CurrentTile_Position(index[0], index[1]);
    if (w % 2 == 0) p.x -= 0.16f;
    if (h % 2 == 0) p.y -= 0.16f;
    return p;
}

engine::Vector3 InteriorManager::Get_CurrentTile_Position(engine::Vector3 screenPoint, const Item_Interior& piece) const {
    return Snapped_Position(Get_Interior_Index(screenPoint, piece), piece.m_iTileSizeX, piece.m_iTileSizeY);
}

// Integer division picks the side for even sizes: the index is the right one of the two middle
// columns but the lower one of the two middle rows. Index (10, 20) gives (9, 19) for a 3 x 3 piece
// and (9, 20) for a 2 x 2 piece. Write_Piece and the tests must share this rule, or pieces would
// be tested on other tiles than they fill.
std::array<int, 2> InteriorManager::Footprint_Origin(std::array<int, 2> index, int w, int h) {
    return {index[0] - w / 2, index[1] - (h - 1) / 2};
}

// ---- tests -----------------------------------------------------------------------------

bool InteriorManager::Is_Collision(const Item_Interior& piece, const std::vector<State>& states) {
    // The piece is left out of the grid, otherwise it would collide with its own cells. The grid
    // stays that way after the call, until the next rebuild.
    Set_Interior(&piece);
    const int w = piece.m_iTileSizeX, h = piece.m_iTileSizeY;
    const std::array<int, 2> first = Footprint_Origin(Get_Interior_Index(piece), w, h);
    const bool ceiling = piece.TYPE() == Type::Celling;
    for (int j = 0; j < w; ++j) {
        const int c = first[0] + j;
        // The edge tests come before the mask test, so even an empty mask cell beyond the right
        // edge counts as a collision.
        if (c >= m_fTileCountX) return true;
        for (int k = 0; k < h; ++k) {
            const int r = first[1] + k;
            if (r >= m_fTileCountY) {
                // A ceiling piece may reach above the top row; those cells are not compared with
                // anything.
                if (ceiling) continue;
                return true;
            }
            if (r < 0 || c < 0) return true;
            // Transparent parts of a piece may overlap whatever is there; only its filled cells
            // are compared with the blocking states.
            if (piece.Mask(j, k) == State::Empty) continue;
            if (std::find(states.begin(), states.end(), Tile(c, r)) != states.end()) return true;
        }
    }
    return false;
}

// The grid as it stands (the installability test rebuilt it without the piece).
bool InteriorManager::Is_BottomTouch(const Item_Interior& piece) const {
    const int w = piece.m_iTileSizeX, h = piece.m_iTileSizeY;
    const std::array<int, 2> first = Footprint_Origin(Get_Interior_Index(piece), w, h);
    // Only the row directly under the footprint matters. A piece that starts in row 0 has nothing
    // beneath it and fails.
    const int below = first[1] - 1;
    if (below < 0) return false;
    for (int j = 0; j < w; ++j) {
        const int c = first[0] + j;
        // Every column needs BLUE support, so a piece that overhangs by one tile fails. Past the
        // right edge Tile answers Empty, which fails as well.
        if (c < 0 || Tile(c, below) != State::BLUE) return false;
    }
    return true;
}

// The sprite's upper edge is compared, not the tile footprint. The margin counts 100 pixels to a
// world unit: with a margin of 20, a top at 9.45 reaches 9.65 and passes the 9.6 limit.
bool InteriorManager::Is_CeilingTouch(const Item_Interior& piece, float marginPixels) const {
    const engine::SpriteRenderer* sprite = piece.Get_Sprite();
    if (!sprite) return false;
    return sprite->bounds().max().y + marginPixels * 0.01f >= kCeilingY;
}

bool InteriorManager::Check_Inteirior_Confirm() {
    std::vector<Item_Interior*> failed, green, plain;
    for (const auto* list : {&m_list_Interior_Installing, &m_list_Interior_Own})
        for (const auto& h : *list) {
            Item_Interior* piece = h.get();
            if (!piece) continue;
            // The verdict counts only for furniture and wall furniture; the other kinds are tested
            // again in their own stage below.
            const bool passed = piece->Get_Installable(true);
            if (piece->TYPE() == Type::Furniture || piece->TYPE() == Type::WallFurniture) {
                if (!passed) failed.push_back(piece);
                continue;
            }
            // Hiding the piece removes it from the next grid rebuild, so furniture is finally
            // judged without decorations in the way.
            piece->gameObject()->SetActive(false);
            (piece->DECO_GREEN() ? green : plain).push_back(piece);
        }
    Refresh();
    bool result = true;
    // Furniture that failed may only have been blocked by decorations not yet hidden, so it gets a
    // second test. The call stands left of && so that it runs for each piece even after one has
    // failed.
    for (Item_Interior* piece : failed) result = piece->Get_Installable(true) && result;
    // Green pieces return first and are tested without the plain ones; the plain ones are then
    // tested with the green ones in place, so they can use their space.
    for (const auto* stage : {&green, &plain}) {
        for (Item_Interior* piece : *stage) piece->gameObject()->SetActive(true);
        Refresh();
        for (Item_Interior* piece : *stage) result = piece->Get_Installable(true) && result;
    }
    // Whatever the result, all pieces in the two lists end up active.
    for (const auto* list : {&m_list_Interior_Installing, &m_list_Interior_Own})
        for (const auto& h : *list)
            if (Item_Interior* piece = h.get()) piece->gameObject()->SetActive(true);
    return result;
}

// ---- sets ------------------------------------------------------------------------------

engine::GameObject* InteriorManager::Create_Interior(int itemCode, engine::Vector3 position, bool isSaveing) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    engine::GameObject* origin = m_interiorOrigin.get();
    engine::GameObject* parent = m_Hall_Inerior1.get();
    if (!info || !origin || !parent) {
        engine::Debug::Log("InteriorManager: no piece for item " + std::to_string(itemCode) +
                           (info ? " (no template or parent)" : " (not in the item table)"));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(origin, parent->transform());
    go->SetName("Piece_" + std::to_string(itemCode));
    go->SetActive(true);
    Item_Interior* piece = go->GetComponent<Item_Interior>();
    if (!piece) {
        engine::Debug::LogError("InteriorManager: the piece template has no Item_Interior");
        // The clone is already in the scene under the hall, so it must be destroyed before giving
        // up.
        engine::Destroy(go);
        return nullptr;
    }
    const engine::Handle<Item_Interior> handle(piece);
    // A loaded piece goes into both sets without comparing it with the number owned.
    if (isSaveing) {
        piece->Initialize(itemCode, position, Parent::Hall_First, Item_Interior::Mode::EQUIP);
        m_list_Interior_Origin.push_back(handle);
        m_list_Interior_Own.push_back(handle);
        return go;
    }
    piece->Initialize(itemCode, position, Parent::Hall_First, Item_Interior::Mode::SETTING);
    // The count is taken before the new piece joins a list, so it covers the other copies only.
    const int owned = static_cast<int>(std::count_if(m_list_Interior_Own.begin(), m_list_Interior_Own.end(), [&](const auto& h) {
        return h.get() && h.get()->ITEM_CODE() == itemCode;
    }));
    // With 2 copies owned and 1 placed, the new one is the player's own; with 2 already placed,
    // the third waits to be bought.
    if (owned >= info->m_iItemCount) {
        m_list_Interior_Installing.push_back(handle);
        go->transform()->SetPosition(position);
    } else {
        m_list_Interior_Own.push_back(handle);
    }
    return go;
}

// The saved set is left out because a loaded piece is also in the owned set and would count twice.
// Destroyed pieces add 0.
int InteriorManager::Get_InteriorCount(int itemCode) const {
    int count = 0;
    for (const auto* list : {&m_list_Interior_Own, &m_list_Interior_Installing})
        for (const auto& h : *list) count += h.get() && h.get()->ITEM_CODE() == itemCode;
    return count;
}

// Leaving the owned set frees that copy: the next Create_Interior of the same item may count as
// owned again. The object is hidden and not destroyed, because the saved set may still refer to
// it.
void InteriorManager::Remove_Interior(Item_Interior* piece) {
    if (!piece) return;
    Erase(m_list_Interior_Own, piece);
    Erase(m_list_Interior_Installing, piece);
    piece->gameObject()->SetActive(false);
}

void InteriorManager::Refresh_BuyList(Item_Interior* piece) {
    // A piece that is not waiting to be bought is ignored, so a second call cannot enter it twice
    // in the owned set.
    if (!piece || !Is_Installing(piece)) return;
    Erase(m_list_Interior_Installing, piece);
    m_list_Interior_Own.emplace_back(piece);
}

void InteriorManager::Add_Interior_To_Own_From_Installing(Item_Interior* piece) { Refresh_BuyList(piece); }

bool InteriorManager::Is_Own(const Item_Interior* piece) const { return Contains(m_list_Interior_Own, piece); }
bool InteriorManager::Is_Installing(const Item_Interior* piece) const {
    return Contains(m_list_Interior_Installing, piece);
}
bool InteriorManager::Is_Saved(const Item_Interior* piece) const { return Contains(m_list_Interior_Origin, piece); }

// The saved records are rewritten without the sold one: the live layout may
// hold blocked or unbought pieces and must not become the saved one.
void InteriorManager::Sell_Interior(Item_Interior* piece) {
    if (!piece) return;
    if (Is_Saved(piece) && piece->m_iSaveIndex >= 0) {
        // The index is copied first because it decides both which saved pieces shift and which
        // record is dropped.
        const int sold = piece->m_iSaveIndex;
        Erase(m_list_Interior_Origin, piece);
        // Pieces loaded from later records follow those records up by one: after selling index 2,
        // index 3 becomes 2 and 4 becomes 3. Otherwise a later sale would drop the wrong record.
        for (const auto& h : m_list_Interior_Origin)
            if (Item_Interior* saved = h.get(); saved && saved->m_iSaveIndex > sold) --saved->m_iSaveIndex;
        SaveManager* save = SaveManager::instance();
        std::vector<SaveManager::SaveInteriorInfo> records = save->Get_All_SaveInteriorInfo();
        std::vector<SaveManager::SaveInteriorInfo> kept;
        // Records in use are expected to sit together at the front; reading stops at the first
        // free one.
        for (size_t i = 0; i < records.size() && records[i].m_isUse; ++i)
            if (static_cast<int>(i) != sold) kept.push_back(records[i]);
        // Later records move up; the last one in use becomes free.
        for (size_t i = 0; i < records.size(); ++i) {
            SaveManager::SaveInteriorInfo& r = records[i];
            // With 5 records in use and index 2 sold, 4 are kept: slots 0 to 3 take them, slot 4
            // is cleared, and from slot 5 on only the index is rewritten.
            if (i < kept.size()) r = kept[i];
            else if (i <= kept.size()) r = SaveManager::SaveInteriorInfo{0, -1, "", 0.0f, 0.0f, false};
            // The copied records still carry their old index, so each is renumbered to match its
            // slot.
            r.m_iInteriorIndex = static_cast<int>(i);
        }
        if (!save->Save_InteriorInfo_All(records)) engine::Debug::LogError("InteriorManager: the sale could not be saved");
    }
    // A loaded piece is in the owned set as well, and an unsaved one may be in either list, so
    // both are cleared before the object is destroyed.
    Erase(m_list_Interior_Own, piece);
    Erase(m_list_Interior_Installing, piece);
    engine::Destroy(piece->gameObject());
}
