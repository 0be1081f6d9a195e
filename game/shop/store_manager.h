#pragma once
// The shops. Stand-in: the back-key question about an open shop.
#include "game/core/singleton.h"

// TODO(shop): the shop screens, catalogue, bag, Open_Shop and
// Close_Shop come with the shops. The real answer is false while the shop
// screen is shown together with one of its lists (special shop, interior
// list, doll decoration, long list, bag); here the shop screen alone counts.
class StoreManager : public Singleton<StoreManager> {
    ENGINE_COMPONENT(StoreManager, engine::Component)
public:
    bool IsTurnOff_All() const;

    engine::Handle<engine::GameObject> m_shopUI;
};
