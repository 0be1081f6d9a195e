#pragma once
// One wall section of the hall: a screen of wallpaper cells, a gradient over
// them, three tables and two coasters. The hall's wall, table and coaster
// choices (InteriorManager) are drawn on every section at once; a section's
// parity decides how its mirrored wallpapers flip, so two sections side by
// side continue one pattern.
//
// How it fails: an item code the table lacks changes nothing (one log line);
// a missing renderer (a table part, a coaster, the gradient) is skipped; a
// tint that is no colour leaves that part's colour as it was.
#include <array>
#include <string>
#include <vector>

#include "engine/world/world.h"

class Interior_WallParent : public engine::Component {
    ENGINE_COMPONENT(Interior_WallParent, engine::Component)
public:
    static constexpr int m_iCosterCount = 2;
    static constexpr int m_iTableCount = 3;
    static constexpr const char* kCellPrefix = "Cell";
    // Alpha of the tables and coasters while the hall is being furnished.
    static constexpr float kInteriorAlpha = 0.2f;

    // Sets the index, makes the cells and shows the wall.
    void Initialize(int index, int wallCode, int cellSize, engine::GameObject* cellTemplate);
    // Cells of cellSize pixels covering the reference screen, row by row from
    // the top; earlier cells are destroyed first, so a second call rebuilds.
    void Create_Wall(int cellSize, engine::GameObject* cellTemplate);
    void Change_Wall(int itemCode);
    void Change_Table(int itemCode);
    void Change_Coaster(int itemCode);
    // Tables and coasters pale (alpha 0.2) while on, opaque while off.
    void Set_Interior_Mode(bool on);
    // Shows or hides the served drinks of the coasters that belong to seats.
    void Coaster_Enable(bool on);

    // The local scale of cell (row, column) for a mirror pattern on a section
    // of that parity (0 or 1).
    static engine::Vector3 CellScale(const std::string& pattern, int parity, int row, int column);

    int m_iIndex = 0;
    std::vector<engine::Handle<engine::SpriteRenderer>> m_wallList;
    int m_iCountX = 0;
    int m_iCountY = 0;
    std::array<engine::Handle<engine::SpriteRenderer>, m_iCosterCount> m_coasters;
    std::array<engine::Handle<engine::SpriteRenderer>, m_iTableCount> m_spriteUpperTables;
    std::array<engine::Handle<engine::SpriteRenderer>, m_iTableCount> m_spriteMiddleTables;
    std::array<engine::Handle<engine::SpriteRenderer>, m_iTableCount> m_spriteDownTables;
    std::array<engine::Handle<engine::SpriteRenderer>, m_iTableCount> m_spriteDownLines;
    engine::Handle<engine::SpriteRenderer> m_spriteWallGradation;

private:
    // The parts of table i whose lower and upper renderers exist; empty otherwise.
    std::vector<engine::SpriteRenderer*> TableParts(int i, bool withOutline) const;
};
