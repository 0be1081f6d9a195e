#pragma once
// The re-sale event. Stand-in: the back-key question about its screens.
#include "game/core/singleton.h"

// TODO(shop): packages, the re-sale list and screen, Open_Reproduct
// come with the re-sale event; here one object stands for both screens.
class ReproductManager : public Singleton<ReproductManager> {
    ENGINE_COMPONENT(ReproductManager, engine::Component)
public:
    // False while the re-sale list or screen is shown.
    bool IsClose_ReproductUI() const;

    engine::Handle<engine::GameObject> m_reproductUI;
};
