#pragma once
// Base of every area of the café strip (rooms and stations). The area
// manager initialises, selects and deselects areas through these virtuals;
// the stations override them. The base only shows or hides the area's own
// user interface and tells the main screen and the tab bar which area is
// current. An area without its own interface (m_area_UI unset) shows nothing
// and reports itself as not enabled.
#include "engine/core/engine.h"
#include "game/ui/main/area_manager.h"

class Area : public engine::Component {
    ENGINE_COMPONENT(Area, engine::Component)
public:
    virtual void Initiate_Area(AreaManager::Area_Flag flag) { m_eFlag = flag; }
    // Shows the area's interface, then tells the main screen and the tabs.
    virtual void Select_Area();
    virtual void UnSelect_Area() { Active_UI(false); }
    // True when the area's own user interface exists and is shown.
    virtual bool Is_EnableArea() const;
    virtual void Active_UI(bool active);
    virtual void Inventory_Enable_Check() {}
    virtual void LoadData() {}

    engine::Handle<engine::GameObject> m_area_UI;
    AreaManager::Area_Flag m_eFlag = AreaManager::Area_Flag::Title;

protected:
    // The main screen's serving tray, which each area shows or hides when selected.
    static void Show_Tray(bool shown);
};
