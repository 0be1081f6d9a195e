#pragma once
// The hall's interior: decoration pieces placed on a tile grid over the first
// (and, once bought, second) hall, the mode in which the player moves, buys
// and sells them, and the saved layout.
//
// A piece covers w x h tiles of 32 px and carries a collision mask read once
// from "Tex/<sprite>_tex" (pure red, green, blue and magenta sampled at the
// cell centres). The grid is rebuilt from every placed piece before each test;
// nothing is kept up to date incrementally.
//
// Placed pieces live in three sets: the saved layout (as last written), the
// owned placed pieces and the copies placed beyond what the player owns. Only
// a commit, a reset followed by a commit, or a sale writes the interior file.
//
// How it fails: an item code the item table lacks creates no piece; a missing
// mask makes the whole piece solid; a tile outside the grid counts as a
// collision (rows above the top only for pieces that are not ceiling pieces);
// a write that fails is logged and the layout in the hall stays as it is.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/painter.h"
#include "engine/world/world.h"
#include "game/core/singleton.h"
#include "game/items/item.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class Area_Hall;
class Interior_WallParent;
class Item_Interior;
class InteriorMenu;

class InteriorManager : public Singleton<InteriorManager> {
    ENGINE_COMPONENT(InteriorManager, engine::Component)
public:
    // A tile's content, also a mask cell's value.
    enum class State { Empty = 0, RED = 1, GREEN = 2, BLUE = 4, MAGENTA = 8 };
    // A piece's kind.
    enum class InteriorType { Wall = 0, Furniture, WallFurniture, Deco, WallDeco, Celling, Table, Coaster };
    // The hall that holds a piece; every piece is created in the first.
    enum class Parent { Hall_First = 0, Hall_Second };

    static constexpr int m_iUnitSize = 32;
    static constexpr int m_fTileCountY = 60;
    static constexpr int kFloorRows = 19;
    static constexpr int kColumnsOneHall = 39;
    static constexpr int kColumnsTwoHalls = 73;
    static constexpr float kUnit = 0.32f;
    static constexpr float kCeilingY = 9.6f;
    // How far the view may pan toward the second hall.
    static constexpr float kPanWidth = 10.8f;
    static constexpr float kStep = 0.1f;
    static constexpr const char* kSecondHallItem = "item_addhall";
    static constexpr const char* kResetKey = "InteriorReset";
    static constexpr const char* kResetButtonPath = "Shop/Interior/InteriorResetButton";  // under the canvas

    bool MODE() const { return m_isInteriorMode; }
    const std::vector<engine::Handle<Item_Interior>>& List_Interior_Installing() const {
        return m_list_Interior_Installing;
    }

    // ---- placement -------------------------------------------------------------
    // A piece of that item at a local position; null for a code the item table
    // lacks. Loading (isSaveing) puts it in the saved and owned sets, put down;
    // otherwise it is owned while fewer copies than the player owns are placed,
    // else it waits to be bought.
    engine::GameObject* Create_Interior(int itemCode, engine::Vector3 position, bool isSaveing);
    // Placed copies of an item, owned or waiting to be bought.
    int Get_InteriorCount(int itemCode) const;
    // Rebuilds the grid from every placed piece.
    void Refresh(bool isDelay = false);
    // Rebuilds the grid without one piece (null: none left out).
    void Set_Interior(const Item_Interior* excluded);

    // Tile (column, row) under a screen point for a piece's footprint.
    std::array<int, 2> Get_Interior_Index(engine::Vector3 screenPoint, const Item_Interior& piece) const;
    std::array<int, 2> Get_Interior_Index(const Item_Interior& piece) const;
    // Tile (column, row) under a world point for a footprint of w x h.
    std::array<int, 2> Index_AtWorld(engine::Vector3 world, int w, int h) const;
    // The local centre of a tile, and the snapped position under a screen point.
    static engine::Vector3 Get_CurrentTile_Position(int column, int row);
    engine::Vector3 Get_CurrentTile_Position(engine::Vector3 screenPoint, const Item_Interior& piece) const;
    static engine::Vector3 Snapped_Position(std::array<int, 2> index, int w, int h);
    // First column and row of the footprint of a piece at that index.
    static std::array<int, 2> Footprint_Origin(std::array<int, 2> index, int w, int h);

    bool Is_Collision(const Item_Interior& piece, const std::vector<State>& states);
    bool Is_BottomTouch(const Item_Interior& piece) const;
    bool Is_CeilingTouch(const Item_Interior& piece, float marginPixels) const;
    // Tests every piece in three stages (furniture first, then pieces with
    // shelf space, then the rest) and colours each; true when all may stay.
    bool Check_Inteirior_Confirm();

    // Off the hall (deactivated); stays in the saved layout until a commit.
    void Remove_Interior(Item_Interior* piece);
    // Out of all three sets and off the save file at once; the object goes.
    void Sell_Interior(Item_Interior* piece);
    void Refresh_BuyList(Item_Interior* piece);
    void Add_Interior_To_Own_From_Installing(Item_Interior* piece);
    bool Is_Own(const Item_Interior* piece) const;
    bool Is_Installing(const Item_Interior* piece) const;
    bool Is_Saved(const Item_Interior* piece) const;
    bool Install_Interior(Item_Interior*) { return false; }
    bool Is_LineX_Collision(Item_Interior*) { return true; }

    // The grid's content at a tile; Empty outside.
    State Tile(int column, int row) const;
    int Columns() const { return m_fTileCountX; }
    // Sizes the grid (73 columns once the second hall is owned) with every tile Empty.
    void Size_Grid();

    // ---- mode and saved layout -------------------------------------------------------
    void Set_InteriorMode(bool isOpen);
    engine::Routine Set_InteriorMode_Cor(bool isOpen);
    // Reloads the saved layout into the saved and owned sets.
    void Initialize();
    // Writes the owned pieces plus the bought ones as the saved layout.
    void Add_Own_Interior_By_List(const std::vector<engine::Handle<Item_Interior>>& bought);
    // Puts the saved layout back, dropping every change since.
    void Interior_Cancle();
    void OnClick_Reset();
    void Reset_Interior();
    // The first-run layout has never been committed: its pieces snap to tiles, unwritten.
    void Snap_FirstRun();

    // ---- walls, tables and coasters (their own part builds these) ----------------------
    void Change_InteriorDeco(InteriorType type, int itemCode);
    void Confirm_InteriorDeco(InteriorType type);
    void Cancle_InteriorDeco(InteriorType type);
    void Set_Deco_Transparent(bool on);
    void Enable_CoasterDrinks(bool on);
    // Sets the wall, table and coaster choices when the hall starts: the
    // defaults, then the saved "StaticInterior" codes above 0, all committed;
    // then the four sections get their cells.
    void Start_Deco();
    int Get_Coaster() const { return m_iCurrentCoaster; }
    int Get_Table() const { return m_iCurrentTable; }
    int Get_Wall() const { return m_iCurrentWall; }

    // ---- scene values and state, in declaration order -------------------------------
    engine::Handle<engine::GameObject> m_interiorOrigin;
    std::vector<engine::Handle<Item_Interior>> m_list_Interior_Origin;
    std::vector<engine::Handle<Item_Interior>> m_list_Interior_Own;
    std::vector<engine::Handle<Item_Interior>> m_list_Interior_Installing;
    engine::Handle<engine::GameObject> m_Hall_Inerior1;
    engine::Handle<Area_Hall> m_area_Hall;
    int m_fTileCountX = kColumnsOneHall;
    std::vector<State> m_iTiles;  // column-major: m_iTiles[c * 60 + r]
    float m_fPosAdjustX = 7.2f;
    float m_fPosAdjustY = 9.6f;
    engine::Vector3 m_vStartOriginPos;
    bool m_isInteriorMode = false;
    engine::Handle<engine::GameObject> m_InitButton;
    engine::Handle<engine::GameObject> gm;
    std::optional<engine::Vector2> m_vMousePos;
    engine::Vector3 m_vOriginPos;
    bool m_bMouseMoving = false;
    // Set when this manager sits beside a hall and may run.
    bool m_isReady = false;
    // The walls, tables and coasters: current (shown) and origin (committed) codes.
    static constexpr int m_iParentsCount = 4;
    static constexpr int m_iBackCellSize = 216;
    static constexpr const char* kWallsPath = "Hall/Walls";
    static constexpr const char* kCellTemplate = "CellTemplate";
    engine::Handle<engine::GameObject> m_wallOrigin;
    std::array<engine::Handle<Interior_WallParent>, m_iParentsCount> m_wallParent;
    int m_iCurrentCoaster = 0;
    int m_iOriginCoaster = 0;
    int m_iCurrentTable = 0;
    int m_iOriginTable = 0;
    int m_iCurrentWall = 0;
    int m_iOriginWall = 0;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Write_Piece(const Item_Interior& piece);
    void Fill_Grid(const Item_Interior* excluded);
    void Clear_Sets(bool destroyObjects);
    void Confirm_Others(const engine::GameObject* under);
    bool Tap_Rule();
    void Pan();
    bool Write_Saved();
    engine::GameObject* Strip() const;
    bool SecondHallInUse() const;
    bool HasPieceAt(const engine::GameObject* hit) const;
    void Find_WallSections();
    // Writes the committed wall, table and coaster unless the save holds them already.
    void Save_StaticInterior();
    // The current or committed code of a wall, table or coaster; null for other kinds.
    int* CurrentDeco(InteriorType type);
    int* OriginDeco(InteriorType type);
};

// One placed piece.
class Item_Interior : public Item, public engine::ColliderHandler {
    ENGINE_COMPONENT(Item_Interior, Item)
public:
    enum class Mode { NONE = 0, EQUIP = 1, SETTING = 2, MOVING = 4, END = 16 };
    static constexpr float m_fMaxPullTime = 0.1f;

    using State = InteriorManager::State;
    using InteriorType = InteriorManager::InteriorType;

    engine::SpriteRenderer* Get_Sprite() const { return m_Interior.get(); }
    std::string PARENT() const { return m_eParent == InteriorManager::Parent::Hall_First ? "Hall_First" : "Hall_Second"; }
    Mode MODE() const { return m_eMode; }
    InteriorType TYPE() const { return m_eType; }
    bool DECO_GREEN() const { return m_isDeco_Green; }
    engine::Vector3 POSITION() const;

    bool Initialize(int itemCode, engine::Vector3 position, InteriorManager::Parent parent, Mode mode);
    // Reads the mask from a texture (null: every cell solid) of that world size.
    void Read_Mask(const engine::Texture* texture, engine::Vector2 worldSize);
    // Kind, blocking contents and depth from the item's sub-category.
    void Set_Kind(const std::string& subCategory, const std::string& subInfo);
    State Mask(int j, int k) const;

    void Set_Mode(Mode mode);
    void Set_Menu_Enable(bool shown);
    bool Get_Installable();
    bool Get_Installable(bool isCheking);
    bool Get_Normal_Collision();
    bool Get_Bottom_Touch();
    bool Get_Ceiling_Touch();
    void Set_Color(engine::Color color);

    void OnConfirmClick();
    void OnCancleClick();
    void OnBuyClick();
    void Buy_InteriorItem();
    void Sell_InteriorItem();

    // The price of the piece's interior-shop row: hundredths or hearts; 0 without a row.
    struct Price {
        long long amount = 0;
        std::string type;
    };
    Price Get_Price() const;

    engine::Handle<engine::SpriteRenderer> m_Interior;
    engine::Handle<engine::SpriteRenderer> m_InteriorSha;
    engine::Handle<engine::SpriteRenderer> m_InteriorTex;
    InteriorManager::Parent m_eParent = InteriorManager::Parent::Hall_First;
    engine::Handle<InteriorMenu> m_interiorMenu;
    Mode m_eMode = Mode::NONE;
    InteriorType m_eType = InteriorType::Wall;
    float m_fDepthZ = -0.001f;
    std::vector<State> arrTex;  // row-major from the bottom: arrTex[k * w + j]
    bool m_isTexExist = false;
    int m_iTileSizeX = 1;
    int m_iTileSizeY = 1;
    std::vector<State> m_colStates;
    float m_fPullTime = m_fMaxPullTime;
    bool m_isDeco_Green = false;
    // A press began on this piece and has not been let go.
    bool m_isPressed = false;
    // The record of the interior file it was loaded from; -1 when not loaded.
    int m_iSaveIndex = -1;

public:  // life cycle
    void Update() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    void Hold();
    void Follow();
};

// The small menu over a piece: cancel, confirm, buy or sell.
class InteriorMenu : public engine::Component {
    ENGINE_COMPONENT(InteriorMenu, engine::Component)
public:
    void OnCancleClick();
    void OnConfirmClick();
    void OnBuyClick();

    engine::Handle<engine::GameObject> m_btnCancle;
    engine::Handle<engine::GameObject> m_btnConfirm;
    engine::Handle<engine::GameObject> m_btnCancleBuy;
    engine::Handle<Item_Interior> m_itemInterior;
    engine::Vector3 m_vBtnSizeOrigin = engine::Vector3::one();
    engine::Vector3 m_vBtnReverseSize = engine::Vector3::one();

public:  // life cycle
    void Awake() override;
    void Update() override;
};
