#pragma once
// Base of every area of the café strip. Stand-in: only what start-up reads.
#include "engine/core/engine.h"
#include "game/ui/area_manager.h"

// TODO(ui): the virtual area operations (Initiate_Area, Select_Area,
// UnSelect_Area, LoadData, ...) and the per-frame step come with the area
// framework; start-up only reaches an area through AreaManager::Get_Area.
class Area : public engine::Component {
    ENGINE_COMPONENT(Area, engine::Component)
public:
    // True when the area's own user interface exists and is shown.
    bool Is_EnableArea() const;
    void Active_UI(bool active);

    engine::Handle<engine::GameObject> m_area_UI;
    AreaManager::Area_Flag m_eFlag = AreaManager::Area_Flag::Title;
};
