#pragma once
// The strip of areas. The open areas lie side by side in world space, in
// increasing flag order, 10.8 units apart, with wrap-around at both ends; the
// camera stays at rest and the strip is placed so that the current area sits
// in front of it. The manager keeps the open set as bit flags, moves between
// areas (tabs, swipes, quests), and selects and deselects them.
//
// Areas are placed by world position, so they stand right whatever offset a
// swipe leaves on the manager's own object. A scene slot without an area
// counts as open but is skipped; with nothing open no move happens.
// MOVEABLE false (tutorial, modal screens) freezes every move.
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "game/core/singleton.h"
#include "game/ui/widgets/screen_services.h"

class Area;
class Navigation;

// A full screen laid over the café (the adventure screen, the yarn bowl):
// while it covers, the current area's own screen is hidden, since it would
// draw and take taps over it, and swipes stop; uncovering restores both.
// Covering twice, or uncovering what is not covered, does nothing.
class AreaCover {
public:
    void Cover();
    void Uncover();

private:
    bool m_covered = false;
    bool m_wasMoveable = true;
};

class AreaManager : public Singleton<AreaManager>, public engine::ColliderHandler {
    ENGINE_COMPONENT(AreaManager, engine::Component)
public:
    using Area_Flag = AreaFlag;
    static constexpr int m_iAreaCount = 8;
    static constexpr float kAreaSpacing = 10.8f;

    // Number of the flag's lowest set bit; -1 for a flag <= 0.
    static int Get_AreaIndex(Area_Flag flag);
    // The flag of that name ("Kitchen"), when there is one.
    static bool TryParseFlag(const std::string& name, Area_Flag& flag);
    static std::string FlagName(Area_Flag flag);
    // The area of that flag, or null when the scene does not set one.
    Area* Get_Area(Area_Flag flag) const;
    // Index of the flag's area on the strip; -1 when it is not open.
    int Get_UseAreaIndex(Area_Flag flag) const;
    bool IsOpen(Area_Flag flag) const { return (m_iUseAreaFlag & static_cast<int>(flag)) != 0; }

    // Opens or closes an area's bit and locks or unlocks its tab; the strip
    // is rebuilt only by Refresh_Area.
    void Set_Area(Area_Flag flag, bool on);
    void Refresh_Area();
    // A negative index goes to the last area, one past the end to the first.
    void Change_Area(int index);
    // A closed area's flag moves to the last area of the strip.
    void Change_Area(Area_Flag flag);
    // Opens an area for good. The current index keeps its number, so it may
    // now name the area left of the former one; nothing is selected again.
    void Open_Area(Area_Flag flag);
    void ChangeNext() { Change_Area(m_iCurrentArea + 1); }
    void ChangeBefore() { Change_Area(m_iCurrentArea - 1); }
    void Active_Area_UI(bool active);
    void LoadAllData();

    int GetCurrentAreaIndex() const { return m_iCurrentArea; }
    Area* CurrentArea() const;
    const std::vector<engine::Handle<Area>>& UseAreaList() const { return m_UseAreaList; }
    Navigation* Navi();

    // While false no move between areas happens.
    bool MOVEABLE() const { return m_isMoveable; }
    void SetMOVEABLE(bool value) { m_isMoveable = value; }

    // Element i is the area of flag 1 << i; set on the scene object.
    std::vector<engine::Handle<Area>> m_Area;
    engine::Handle<Navigation> m_navi;
    int m_iUseAreaFlag = 0;
    std::vector<engine::Handle<Area>> m_UseAreaList;
    int m_iCurrentArea = 0;
    bool m_isMoveable = true;
    engine::Handle<engine::Transform> m_transformMainCam;
    engine::Vector3 m_vCamOriginPos{0.0f, 0.0f, -10.0f};
    bool m_bMouseDown = false;
    engine::Vector2 m_vMousePos;

public:  // life cycle
    void Awake() override;
    void Start() override;
    // A second swipe path through the manager's own collider; live only when
    // the scene gives the manager's object one.
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

private:
    // The areas the setting "areas.open" names.
    void Open_Configured();
    void PlaceStrip(int current);
    void MoveCamera(engine::Vector3 position);
};

// The world point under a screen point, through the main camera; the screen
// point itself without a camera.
engine::Vector3 PointerWorldPoint(engine::Vector2 screenPoint);
