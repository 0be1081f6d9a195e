#pragma once
// The icon of one item in lists and popups. Stand-in: the item's main sprite
// in the child "Image"; an item the registry lacks hides the picture.
#include "engine/ui/ui.h"

// TODO(items): the item widget base (Item), the skeletal icons, thread and
// paper overlays, counts, greying and taps come with the item icon widget.
class Item_UI : public engine::Component {
    ENGINE_COMPONENT(Item_UI, engine::Component)
public:
    enum class Render_Type { SPRITE = 0, SPINE = 1 };

    // Draws the item; false (picture hidden) for a code the registry lacks.
    bool Initialize(int itemCode);
    void Set_RenderType(Render_Type type);
    int ITEM_CODE() const { return m_iItemCode; }

    // The main picture; the child "Image" when not set.
    engine::Handle<engine::Image> m_sprite;
    int m_iItemCode = 0;

private:
    engine::Image* Picture();
};
