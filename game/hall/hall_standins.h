#pragma once
// The hall's parts that the screens read before the hall's menu parts
// exist: today's menu. Each stand-in writes one
// debug line per call and answers as an empty hall would.
#include <optional>

#include "engine/core/engine.h"
#include "game/core/singleton.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/hall/interior_manager.h"

// TODO(hall): today's menu, its timer and popup come with the hall; no menu
// runs until then.
class TodayMenuController : public Singleton<TodayMenuController> {
    ENGINE_COMPONENT(TodayMenuController, engine::Component)
public:
    // Seconds of today's menu left; 0 or less when no menu runs.
    float m_remainTime = 0.0f;
    // Item code of today's drink; 0 or less when no menu runs.
    int m_menuCode = 0;

    // TODO(hall): whether an ingredient may go while today's menu runs; here
    // only today's drink itself is held back.
    bool Can_Remove(int itemCode);
    // TODO(hall): starts (or, with code 0, ends) today's menu; here only the
    // fields change, nothing is saved.
    void Save_Menu(int itemCode, float seconds);
};
