#pragma once
// The note book's detail popup. Item icons look for it among their parents:
// inside it their buttons stay on and a tap shows the item's name.
#include "engine/core/engine.h"

// TODO(ui): the detail popup (big icon, texts, recipe slots, delete button)
// comes with the note book; until then it only marks its subtree.
class ItemPopupUI : public engine::Component {
    ENGINE_COMPONENT(ItemPopupUI, engine::Component)
};
