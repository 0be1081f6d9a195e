#include "game/production/area_harvest.h"

ENGINE_REGISTER(Area_Harvest) {}

void Area_Harvest::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}

void Area_Harvest::Change_Section(Section section) {
    engine::Debug::Log("Area_Harvest: Change_Section " + std::to_string(static_cast<int>(section)) + " (no shelves yet)");
}

bool Area_Harvest::Is_Contain(int itemCode) const {
    engine::Debug::Log("Area_Harvest: Is_Contain " + std::to_string(itemCode) + " false (no plant slots yet)");
    return false;
}
