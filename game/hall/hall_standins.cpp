#include "game/hall/hall_standins.h"

#include "game/hall/area_hall.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"

ENGINE_REGISTER(InteriorManager) { t.Field("m_isInteriorMode", &InteriorManager::m_isInteriorMode); }
ENGINE_REGISTER(InteriorShop_Table) {}

int InteriorManager::Get_InteriorCount(int itemCode) {
    int count = 0;
    for (const SaveManager::SaveInteriorInfo& piece : SaveManager::instance()->Get_All_SaveInteriorInfo())
        count += piece.m_isUse && piece.m_iItemCode == itemCode;
    engine::Debug::Log("InteriorManager: Get_InteriorCount " + std::to_string(itemCode) + " " +
                       std::to_string(count) + " (from the saved pieces)");
    return count;
}

void InteriorManager::Set_InteriorMode(bool open) {
    engine::Debug::Log(std::string("InteriorManager: Set_InteriorMode ") + (open ? "true" : "false"));
    m_isInteriorMode = open;
    if (auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaFlag::Hall_First)))
        hall->Set_InteriorMode(open);
}

void InteriorManager::Cancle_InteriorDeco(InteriorType type) {
    engine::Debug::Log("InteriorManager: Cancle_InteriorDeco " + std::to_string(static_cast<int>(type)));
}
