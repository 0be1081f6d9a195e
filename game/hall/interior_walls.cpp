// The wall, table and coaster choices of the hall. Their own code fills these
// in; until then each answers with the least behaviour and one debug line.
#include "game/hall/interior_manager.h"

void InteriorManager::Change_InteriorDeco(InteriorType type, int itemCode) {
    engine::Debug::Log("InteriorManager: Change_InteriorDeco " + std::to_string(static_cast<int>(type)) + " " +
                       std::to_string(itemCode) + " (walls not built yet)");
}

void InteriorManager::Confirm_InteriorDeco(InteriorType type) {
    engine::Debug::Log("InteriorManager: Confirm_InteriorDeco " + std::to_string(static_cast<int>(type)) +
                       " (walls not built yet)");
}

void InteriorManager::Cancle_InteriorDeco(InteriorType type) {
    engine::Debug::Log("InteriorManager: Cancle_InteriorDeco " + std::to_string(static_cast<int>(type)) +
                       " (walls not built yet)");
}

void InteriorManager::Set_Deco_Transparent(bool on) {
    engine::Debug::Log(std::string("InteriorManager: Set_Deco_Transparent ") + (on ? "true" : "false") +
                       " (walls not built yet)");
}

void InteriorManager::Enable_CoasterDrinks(bool on) {
    engine::Debug::Log(std::string("InteriorManager: Enable_CoasterDrinks ") + (on ? "true" : "false") +
                       " (walls not built yet)");
}

void InteriorManager::Start_Deco() { engine::Debug::Log("InteriorManager: Start_Deco (walls not built yet)"); }
