#pragma once
// The title area: its door opens when the game starts and, 1.1 s later, the
// strip moves on to the first hall (unless moves are frozen, as during the
// opening tutorial). The opening effect runs on the game manager's object, so
// it finishes even when the title area is hidden meanwhile. The door logo
// follows the language, falling back to the first logo; without logos the
// logo keeps its picture.
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/world/world.h"
#include "game/ui/main/area.h"

// What the title asks of the folders above the screens: the component that
// hosts its opening effect (the game manager), and today's-menu board.
class TitleServices {
public:
    static constexpr const char* kServiceName = "TitleServices";
    virtual ~TitleServices() = default;
    // Null hosts the effect on the title area itself.
    virtual engine::Component* EffectHost() { return nullptr; }
    virtual void Refresh_TodayMenuBoard(engine::GameObject* board) {}
    // Seconds left of today's menu; 0 or less when none runs.
    virtual float TodayMenuRemainingTime() { return 0.0f; }
    // Whether today's-menu popup and its how-to page are both closed; the
    // plain shown test without the hall.
    virtual bool IsTodayMenuClosed(engine::GameObject* popup) { return !popup || !popup->activeInHierarchy(); }
};

class Area_Title : public Area {
    ENGINE_COMPONENT(Area_Title, Area)
public:
    static constexpr float m_fEffectTime = 1.1f;
    static constexpr const char* kDoorAnimation = "title_dooropen";

    void Select_Area() override;
    void Refresh_TodayMenu();
    // The terms popup while they were never signed; true when it was asked
    // (the door then waits for the confirm, which calls Anim_Start).
    bool GameTerm();
    // The door opens and, 1.1 s later, the strip moves on to the first hall.
    void Anim_Start();
    void Set_DoorLogo();

    engine::Handle<engine::Animator> m_anim;
    engine::Handle<engine::GameObject> m_objDoor;
    engine::Handle<engine::GameObject> m_objLight;
    engine::Handle<engine::GameObject> m_objNotice;
    engine::Handle<engine::SpriteRenderer> m_doorLogo;
    std::vector<std::shared_ptr<engine::Sprite>> m_doorLogos;
    engine::Handle<engine::GameObject> m_todayMenuTitle;
    bool m_isEffectDone = false;

public:  // life cycle
    void Start() override;

private:
    static engine::Routine OpeningEffect(engine::Handle<Area_Title> title);
    void End_OpeningEffect();
};
