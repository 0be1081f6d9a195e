#pragma once
// The one pointer of scene "Main", read once a frame: it moves a dragged
// item's copy with the finger, turns a horizontal swipe over the world into a
// move along the area strip (and an upward one into the first hall), closes
// the hall after 300 s without a touch, and casts the pointer's ray into the
// world for the stations. A press that started over the user interface never
// becomes a swipe; a release over it puts the strip back. ACTING_CANCLE tells
// the stations that the press moved the strip, so the release that ends it is
// no tap.
//
// It lives with the screens because it moves the strip and talks to popups.
// A drag whose item was destroyed meanwhile still destroys its copy.
#include <optional>

#include "engine/world/world.h"
#include "game/core/singleton.h"

class Item;

class InputManager : public Singleton<InputManager> {
    ENGINE_COMPONENT(InputManager, engine::Component)
public:
    static constexpr int POINTER_ID() { return 0; }
    static constexpr float kRayDistance = 11.0f;
    static constexpr float kIdleSeconds = 300.0f;
    // World units: a press that moved the strip more than kActingMove is a
    // swipe; kChangeMove (a fifth of the spacing) changes the area; an
    // upward move past kUpMove goes to the first hall.
    static constexpr float kActingMove = 0.1f;
    static constexpr float kChangeMove = 2.16f;
    static constexpr float kUpMove = -3.84f;

    // The object of the first world collider under the pointer, within kRayDistance.
    engine::GameObject* RayCast() const;
    void DragItemStart(Item* item);
    void Drag_ItemEnd();
    bool ACTING_CANCLE() const { return m_isActingCancle; }
    void SetACTING_CANCLE(bool value) { m_isActingCancle = value; }
    // The first hall stops and reopens taking customers.
    void Pause_Hall();
    void Reset_Hall();
    bool Swiping() const { return m_bMouseMoving; }
    Item* CloneItem() const;

    int m_iPointerID = 0;
    float m_fRayDistance = kRayDistance;
    engine::Handle<Item> m_iPickItem;
    engine::Handle<Item> m_iCloneItem;
    bool m_bMouseMoving = false;
    std::optional<engine::Vector2> m_vMousePos;
    engine::Vector3 m_vOriginPos;
    bool m_isActingCancle = false;
    float m_fPauseDeltaTime = kIdleSeconds;
    float m_fPauseDeltaTimeMax = kIdleSeconds;

public:  // life cycle
    void Update() override;

private:
    void Step_IdleTimer();
    void Step_Held();
    void Step_Drag();
    void Step_Swipe();
    void Swipe_End();
    void Strip_Back(bool clearPress);
};
