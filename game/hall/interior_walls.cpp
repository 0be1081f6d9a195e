// The hall's three fixed decoration choices: wallpaper, table colour and
// coaster picture, each shown (current) and committed (origin), the
// committed three saved as general "StaticInterior".
#include <array>

#include "game/hall/interior_manager.h"
#include "game/hall/interior_wall_parent.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

namespace {

using Type = InteriorManager::InteriorType;

constexpr const char* kDefaultWall = "wall_1";
constexpr const char* kDefaultTable = "thumbnail_table_1";
constexpr const char* kDefaultCoaster = "coaster_1";

// Yields 0 for a missing default, the same value Start_Deco skips when it finds it among the saved
// codes.
int CodeOf(const char* variableName) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName);
    if (!item) engine::Debug::LogWarning(std::string("InteriorManager: default decoration ") + variableName +
                                         " is not in the item table");
    return item ? item->m_iItemCode : 0;
}

}  // namespace

// Hands out a pointer to the member so one routine can read and write whichever choice is meant.
// Null marks a type that is not one of the three, and callers leave such types alone.
int* InteriorManager::CurrentDeco(InteriorType type) {
    switch (type) {
    case Type::Wall: return &m_iCurrentWall;
    case Type::Table: return &m_iCurrentTable;
    case Type::Coaster: return &m_iCurrentCoaster;
    default: return nullptr;
    }
}

// Must cover the same types as CurrentDeco: Confirm_InteriorDeco checks only that pointer before
// it writes through this one.
int* InteriorManager::OriginDeco(InteriorType type) {
    switch (type) {
    case Type::Wall: return &m_iOriginWall;
    case Type::Table: return &m_iOriginTable;
    case Type::Coaster: return &m_iOriginCoaster;
    default: return nullptr;
    }
}

// The sections and their cell template lie under the hall's "Hall/Walls";
// slots the scene left empty are filled from there.
void InteriorManager::Find_WallSections() {
    engine::Transform* walls = transform()->Find(kWallsPath);
    if (!walls) return;
    if (!m_wallOrigin)
        if (engine::Transform* cell = walls->Find(kCellTemplate)) m_wallOrigin = cell->gameObject();
    for (int i = 0; i < m_iParentsCount; ++i) {
        auto& slot = m_wallParent[static_cast<size_t>(i)];
        // A slot that is already filled keeps its section. Otherwise slot i takes the child named
        // "Wall" plus i, and that i later becomes the section's index and so its parity.
        if (slot) continue;
        if (engine::Transform* section = walls->Find("Wall" + std::to_string(i)))
            slot = section->GetComponent<Interior_WallParent>();
    }
}

// Shows the defaults first and lays the saved codes over them, so a saved 0 leaves that default in
// place. Saved codes {0, 12, 0} would change only the table.
void InteriorManager::Start_Deco() {
    Find_WallSections();
    Change_InteriorDeco(Type::Wall, CodeOf(kDefaultWall));
    Change_InteriorDeco(Type::Table, CodeOf(kDefaultTable));
    Change_InteriorDeco(Type::Coaster, CodeOf(kDefaultCoaster));
    const std::vector<int> saved = SaveManager::instance()->Get_StaticInteiorInfo();
    if (saved.size() > 2) {
        // The codes are matched by position, so this order has to agree with the argument order in
        // Save_StaticInterior.
        constexpr std::array<Type, 3> kOrder = {Type::Wall, Type::Table, Type::Coaster};
        for (size_t i = 0; i < kOrder.size(); ++i)
            if (saved[i] > 0) Change_InteriorDeco(kOrder[i], saved[i]);
    } else if (!saved.empty()) {
        engine::Debug::LogWarning("InteriorManager: \"StaticInterior\" holds " + std::to_string(saved.size()) +
                                  " codes, not three; the defaults are shown");
    }
    // All three committed before the one write: a record half of zeros is never saved.
    m_iOriginWall = m_iCurrentWall;
    m_iOriginTable = m_iCurrentTable;
    m_iOriginCoaster = m_iCurrentCoaster;
    Save_StaticInterior();
    // The cells are built only now, so wall changes made before this reach no cells on a fresh
    // section; Initialize applies the current wall again. Tables and coasters are not rebuilt and
    // keep what was set above.
    for (int i = 0; i < m_iParentsCount; ++i)
        if (Interior_WallParent* section = m_wallParent[static_cast<size_t>(i)].get())
            section->Initialize(i, m_iCurrentWall, m_iBackCellSize, m_wallOrigin.get());
}

// A preview: it redraws the sections and moves the current code, but leaves the committed code and
// the save alone.
void InteriorManager::Change_InteriorDeco(InteriorType type, int itemCode) {
    int* current = CurrentDeco(type);
    if (!current) return;
    for (const auto& handle : m_wallParent) {
        Interior_WallParent* section = handle.get();
        if (!section) continue;
        // The last branch can only be the coaster, as the null check above has turned away other
        // types.
        if (type == Type::Wall) section->Change_Wall(itemCode);
        else if (type == Type::Table) section->Change_Table(itemCode);
        else section->Change_Coaster(itemCode);
    }
    *current = itemCode;
}

void InteriorManager::Confirm_InteriorDeco(InteriorType type) {
    // The committed code must be updated before the save below, which writes the origin members
    // and not the current ones.
    if (int* current = CurrentDeco(type)) {
        *OriginDeco(type) = *current;
        Change_InteriorDeco(type, *current);
    }
    Save_StaticInterior();
}

void InteriorManager::Save_StaticInterior() {
    // Compares with what the save manager holds, so Start_Deco can call this on each start without
    // causing a write when nothing changed.
    SaveManager* save = SaveManager::instance();
    // The same three codes again leave the save file as it is.
    if (save->Get_StaticInteiorInfo() == std::vector<int>{m_iOriginWall, m_iOriginTable, m_iOriginCoaster}) return;
    if (!save->Save_StaticInteior(m_iOriginWall, m_iOriginTable, m_iOriginCoaster))
        engine::Debug::LogError("InteriorManager: \"StaticInterior\" could not be written");
}

// Shows the committed code again. Nothing is written, since a preview never touched the origin
// members.
void InteriorManager::Cancle_InteriorDeco(InteriorType type) {
    if (int* origin = OriginDeco(type)) Change_InteriorDeco(type, *origin);
}

void InteriorManager::Set_Deco_Transparent(bool on) {
    for (const auto& handle : m_wallParent)
        if (Interior_WallParent* section = handle.get()) section->Set_Interior_Mode(on);
}

// Reaches only coasters with a Hall_Coster on or above their renderer; the others are passed over.
void InteriorManager::Enable_CoasterDrinks(bool shown) {
    for (const auto& handle : m_wallParent)
        if (Interior_WallParent* section = handle.get()) section->Coaster_Enable(shown);
}
