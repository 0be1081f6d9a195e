#pragma once
// The doll workshop's area: its world shelf with the storage index of shelf
// keys, the key queries the hall, spinning, repair and adventures use, and
// the ad cat that now and then visits. Its screen is the hub's UI_Doll panel
// unless the scene names another, shown while the area is current.
//
// How it fails: without a world shelf object the index lives on the area
// itself (DollShelf::OfWorkshop); without a cat object Spawn_Cat does nothing;
// a scene without the workshop screen shows none.
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "game/ui/main/area.h"

class DollShelf;

class Area_Doll : public Area {
    ENGINE_COMPONENT(Area_Doll, Area)
public:
    void Select_Area() override;
    void LoadData() override;

    // Keys a hall customer may buy: unlocked, hp -1 or at least 16, for sale.
    std::vector<std::string> Get_DollKey_inShelf();
    std::vector<std::string> Get_Exist_DollKey_inShelf();
    std::vector<std::string> Get_SpecialDollKey_inShelf();
    // Free keys for dolls coming back, slots 1 to 9 in order.
    std::vector<std::string> Get_Keys();
    // One unlocked occupied key, uniformly; "" when none.
    std::string Get_RandomDollKey_inShelf();
    // The cat shows on 10 draws of 100 (0 to 9).
    void Spawn_Cat();
    static bool CatComes(int draw) { return draw <= 9; }

    DollShelf* Shelf();

    engine::Handle<engine::GameObject> m_shelf;
    engine::Handle<engine::GameObject> m_cat;

public:  // life cycle
    void Awake() override;
};

// The sign board's buy icon: a tap offers the hub's "faster" sale. A tap that
// lands on the screen's own widgets, or a swipe, is no tap.
class SignBoard_BuyIcon : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(SignBoard_BuyIcon, engine::Component)
public:
    void OnMouseDown() override;
    void OnMouseUpAsButton() override;

private:
    bool m_isClick = false;
};
