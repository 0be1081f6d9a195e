#pragma once
// A recycling carousel: a fixed ring of cells that, once the player stops
// scrolling, moves the cells round so the scrolled position sits in the
// middle again. Nothing fills the cells; a screen that wants content puts it
// in the template.
//
// Without a template or a content row nothing is built (logged once).
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"

class Scroller : public engine::Component {
    ENGINE_COMPONENT(Scroller, engine::Component)
public:
    // The row's width on a re-centre; the design keeps it whatever m_fWidth is.
    static constexpr float kRecentrePitch = 180.0f;

    // Bound to the scroll view's value-changed event.
    void On_Scrolling();
    void Set_ItemIndex(int index);
    void SettingPosition();

    engine::Handle<engine::GameObject> m_itemOrigin;
    std::vector<engine::Handle<engine::GameObject>> m_objectList;
    int m_iCount = 20;
    engine::Handle<engine::GameObject> m_parent;
    bool m_isScroll = false;
    bool m_isRealScroll = false;
    float m_fWidth = 180.0f;
    engine::Handle<engine::RectTransform> m_rectParent;
    engine::Handle<engine::Scrollbar> m_scroll;
    engine::Handle<engine::GameObject> m_middlePos;
    int m_iMiddleIndex = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine ScrollSettle();
    void LayoutCells();
    void SizeRow(float pitch);
    void MoveRowToMiddle();
};
