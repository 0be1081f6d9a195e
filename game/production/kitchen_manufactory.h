#pragma once
// The brewing cup: a chosen cup of two to five layers, poured bottom first
// from the ingredient displays or the ice machine, matched against the recipe
// table when the brew button is pressed. The cup and its layers are saved as
// "Manufactory" (cup code, then positions 0..4) so a half-built drink
// survives a restart.
//
// How it fails: a cup whose SubInfo names no size is refused and the previous
// cup stays; a saved code the item table lacks, or a restored ingredient now
// out of stock, is left out with a log line (the stock toast for the latter).
// Pouring never takes stock itself: the display slot does that.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
#include "engine/world/world_audio.h"
#include "game/items/item_manager.h"
#include "game/production/area_kitchen.h"

// One layer of the cup.
class Kitchen_ManufactorySlot : public engine::Component {
    ENGINE_COMPONENT(Kitchen_ManufactorySlot, engine::Component)
public:
    void Awake() override;
    void OnEnable() override;

    int ITEMCODE() const { return m_iItemCode.value_or(0); }
    bool Filled() const { return m_iItemCode.has_value(); }
    // The SubInfo of the layer's ingredient; "" for an empty layer.
    std::string SUBCATEGORY() const;
    bool CAN_SET() const { return m_canSet; }
    std::shared_ptr<engine::Sprite> Get_Sprite() const;

    bool Set_Height(float fHeight);
    bool Set_Menu(int itemCode, std::shared_ptr<engine::Sprite> sprite);
    void Reset_Slot();
    // Copies another layer's ingredient and picture, shown at full height.
    void Take_From(const Kitchen_ManufactorySlot& other);
    // Height of the layer picture now; the fill animates it towards m_fMatHeight.
    float PictureHeight() const;

    engine::Handle<engine::Image> m_imgMaterial;
    std::optional<int> m_iItemCode;
    bool m_canSet = false;
    static constexpr float m_fMataterialAdd = 59.f;
    float m_fMatHeight = 0.f;
    engine::Handle<engine::RectTransform> m_rectTrans;
    engine::Handle<engine::AudioSource> m_sfx;
    engine::Handle<engine::Text> m_text;
    float m_fFillUpTime = 0.8f;
    float m_fFillUpTick = 0.1f;

private:
    engine::Routine FillUp_Effect();
    void ShowFull();
    void CacheParts();
    engine::RoutineHandle m_fill;
};

class Kitchen_Manufactory : public engine::Component {
    ENGINE_COMPONENT(Kitchen_Manufactory, engine::Component)
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Creates the layers and restores the saved cup; runs once.
    void Start_Up();
    int CUPCODE() const { return m_iCupCode.value_or(0); }
    bool HasCup() const { return m_iCupCode.has_value(); }
    int CupSize() const { return m_cupSize; }

    bool Add_Manufactory_Item(const ItemManager::ItemInfoPtr& itemInfo);
    bool Change_Cup(const ItemManager::ItemInfoPtr& itemInfo);
    bool Set_SlotMenu(const ItemManager::ItemInfoPtr& itemInfo);
    bool Set_SlotMenu(int iIndex, const ItemManager::ItemInfoPtr& itemInfo);
    // From a display slot holding slotItem: shows the cup panel and takes the
    // item; saves the cup on success, runs `release` (unmark the slot) on failure.
    bool DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& slotItem, const std::function<void()>& release);
    // From the ice machine: no save.
    bool DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& itemInfo);
    bool Manufactory_Contain(int iItemCode) const;
    int Get_UseSlot_Count() const;
    std::optional<int> Find_Beverage();
    void Reset_Manufactory();
    bool Remove_Manufactory_Item(int iIndex) { return false; }
    // The table and the order its rows were read in (map order when empty).
    void Initialize_Recipe(const Area_Kitchen::RecipeDict& dicRecipe, const std::vector<int>& order = {});
    // Shown or hidden, with the tray and the brew button following.
    void Set_Active(bool isActive);
    bool IsActive() const;
    // Writes the cup and positions 0..4 as they stand now.
    void Save_Record() const;
    // The ingredient at a position (0 for empty or outside the cup).
    int LayerCode(int position) const;
    // The layer objects, for scripts and tests.
    engine::Handle<Kitchen_ManufactorySlot> Layer(int position) const;

    engine::Handle<Kitchen_ManufactorySlot> m_slotOrigin;
    engine::Handle<engine::GameObject> m_cupbase;
    static constexpr int m_iMaxSlotCount = 5;
    float m_fHeight = 0.f;
    float m_fSlotHeight = 0.f;
    static constexpr float m_fCupBottomPadding = 35.f;
    int m_cupSize = 0;
    std::array<engine::Handle<Kitchen_ManufactorySlot>, 5> m_slots;
    engine::Handle<engine::GameObject> btn_Cook;
    engine::Handle<Area_Kitchen> m_area_Kitchen;
    int m_iNothing_Three = 0;
    int m_iNothing_Two = 0;
    int m_iNothing_Four = 0;
    std::optional<int> m_iCupCode;
    Area_Kitchen::RecipeDict m_recipeDict;
    std::vector<int> m_recipeOrder;
    bool m_init = false;

private:
    void ShiftLayers(int oldSize, int newSize);
    void Size_Layers(int size);
    void Restore();
    void ShowIceActive();
    void ShowIceIdle();
    engine::Handle<UI_Kitchen> Screen() const;
};

// Recipe matching on its own, so it can be checked without a scene.
struct CupMatch {
    std::array<int, 5> positions{};  // ingredient codes of positions 0..4, 0 for empty
    int count = 0;                   // filled layers counted from the bottom
    int nothingTwo = 0, nothingThree = 0, nothingFour = 0;
    int heartTeaItem = 0;   // the "HeartTea" ingredient
    int heartTeaDrink = 0;  // "HeartTea_1"
};
// The drink the layers make: the first row (in `order`) of `count` entries whose
// materials and categories the layers meet, made positive; else the fallback;
// none for an empty cup. `subInfo` gives an ingredient's SubInfo.
std::optional<int> Match_Beverage(const CupMatch& cup, const Area_Kitchen::RecipeDict& recipes,
                                  const std::vector<int>& order,
                                  const std::function<std::string(int)>& subInfo);
