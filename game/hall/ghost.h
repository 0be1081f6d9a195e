#pragma once
// The gloomy soul some customers bring: a ghost above the seat that the
// player taps until its hit points are gone. Each press costs it 10 and
// flinches it; the release that finds none left catches it (buff points, the
// soul item and its card, the gloom recorded for the customer's chapters,
// quest, package and achievement counts). Nothing of it is saved: the seat
// keeps the ghost, with its hit points, only for the running game.
//
// A press over a popup or screen is not a tap on the soul. Art that lacks
// an animation only skips that animation (one log line); an
// "OolCount" that is not a number counts as 0, logged, and is rewritten.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world_physics.h"
#include "game/items/item_services.h"

class Hall_Customer;

class Ghost : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(Ghost, engine::Component)
public:
    enum class TYPE { Nightmare = 0, Saddy, Downy };
    static constexpr int kTypes = 3;
    static constexpr int kHitPerPress = 10;
    static constexpr int kCatchBuff = 2;
    static constexpr const char* kCountKey = "OolCount";

    struct TypeInfo {
        int hitPoints;
        const char* idle;
        const char* hit;
        const char* caught;
        const char* item;
    };
    static const TypeInfo& Info(TYPE type);
    // The catch achievements a count has reached, highest first.
    static std::vector<Achievement> AchievementsAt(int count);

    // Shows the soul and readies it for taps.
    void Init(TYPE type);
    // Counts one more catch in "OolCount" and reports the achievements reached.
    void Achivement();

    int HP() const { return m_currentHP; }
    TYPE Type() const { return m_type; }
    bool Catchable() const;

    engine::Handle<engine::SkeletonAnimation> m_spine;
    int m_currentHP = 0;
    TYPE m_type = TYPE::Nightmare;
    std::string m_customerName;

public:  // life cycle
    void Awake() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    void Play(const char* animation, bool loop);
    bool m_isPressed = false;  // the press reached the soul, not a screen over it
    void Catch();
    Hall_Customer* Customer() const;
    engine::Collider2D* Collider() const;
};

// Marks the ghost holder above a seat; it does nothing itself.
class Ghost_Creator : public engine::Component {
    ENGINE_COMPONENT(Ghost_Creator, engine::Component)
};
