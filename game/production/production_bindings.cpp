// Binds the hall's KitchenMenu and the ui's BookProduction and RoastingState
// to the kitchen and roasting areas.
#include "game/production/production_bindings.h"

#include "game/core/provided.h"
#include "game/hall/hall_services.h"
#include "game/items/item_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/area_roasting.h"
#include "game/ui/book/book_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/options/option_services.h"

namespace {

// Looks the area up again on each call, so no pointer is kept between calls. The callers below
// test the result for null before they use it.
template <class T>
T* Room(AreaManager::Area_Flag flag) {
    return engine::ComponentAs<T>(AreaManager::instance()->Get_Area(flag));
}
Area_Kitchen* Kitchen() { return Room<Area_Kitchen>(AreaManager::Area_Flag::Kitchen); }
Area_Roasting* Roaster() { return Room<Area_Roasting>(AreaManager::Area_Flag::Tea_Roasting); }

// The hall's order draws, answered by the kitchen area; a scene without one
// orders "Water_1" alone.
class KitchenRecipes : public KitchenMenu {
public:
    void Initialize_Recipe() override {
        if (Area_Kitchen* kitchen = Kitchen()) kitchen->Initialize_Recipe();
    }
    // If the item table has no "Water_1" either, the fallback is an empty list, so code 0 is never
    // offered as an order.
    std::vector<int> Get_OrderMenu() override {
        if (Area_Kitchen* kitchen = Kitchen()) return kitchen->Get_OrderMenu();
        return Water() ? std::vector<int>{Water()} : std::vector<int>{};
    }
    int Get_RendomMenu() override {
        Area_Kitchen* kitchen = Kitchen();
        return kitchen ? kitchen->Get_RendomMenu() : Water();
    }
    // Without a kitchen the answer is -1, unlike the draws above, which fall back to water.
    int Get_Recipe_BookCode(int itemCode) override {
        Area_Kitchen* kitchen = Kitchen();
        return kitchen ? kitchen->Get_Recipe_BookCode(itemCode) : -1;
    }

private:
    // Finds the drink by name and gives its item code, or 0 when the table lacks it; Get_OrderMenu
    // relies on that 0 to tell the two cases apart.
    static int Water() {
        auto water = ItemManager::instance()->Get_ItemInfo(std::string("Water_1"));
        return water ? water->m_iItemCode : 0;
    }
};

class BookAreas : public BookProduction {
public:
    // With no roasting area the pair reads as automatic with time 0, which matches the false that
    // IsManualRoastRunning gives in that case.
    bool RoastingAuto() override { return Roaster() ? Roaster()->m_isAuto : true; }
    float RoastingTime() override { return Roaster() ? Roaster()->m_time : 0.0f; }
    bool KitchenRelocating() override {
        Area_Kitchen* kitchen = Kitchen();
        return kitchen && kitchen->IsRelocatedMode();
    }
};

// A batch by hand is running while the roasting screen is shown.
class Roasting : public RoastingState {
public:
    // All three conditions must hold: with the area enabled and m_isAuto false, an m_time of 2.5
    // gives true and 0 gives false. The same 2.5 gives false once the area is not enabled.
    bool IsManualRoastRunning() override {
        Area_Roasting* room = Roaster();
        return room && room->Is_EnableArea() && !room->m_isAuto && room->m_time > 0.0f;
    }
};

}  // namespace

// Binding touches no area, since the bound classes look theirs up only when a call arrives.
void BindProductionServices() {
    Provided<BookProduction>::BindStatic<BookAreas>();
    Provided<KitchenMenu>::BindStatic<KitchenRecipes>();
    Provided<RoastingState>::BindStatic<Roasting>();
}
