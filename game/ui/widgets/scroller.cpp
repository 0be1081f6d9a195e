/*
 * Builds a row of cloned cells in Awake and, once scrolling settles, turns their order so that the
 * cell the scroll bar points at takes the middle slot. On_Scrolling raises two flags: m_isScroll
 * while events are still coming, m_isRealScroll while a re-centre is owed. ScrollSettle lowers the
 * first; Update then re-centres once and lowers the second. After Awake only the order in
 * m_objectList and the positions change, not the set of cells.
 */
#include "game/ui/widgets/scroller.h"

#include <algorithm>

#include "engine/math/mathf.h"

ENGINE_REGISTER(Scroller) {
    t.Field("m_itemOrigin", &Scroller::m_itemOrigin);
    t.Field("m_objectList", &Scroller::m_objectList);
    t.Field("m_iCount", &Scroller::m_iCount);
    t.Field("m_parent", &Scroller::m_parent);
    t.Field("m_isScroll", &Scroller::m_isScroll);
    t.Field("m_isRealScroll", &Scroller::m_isRealScroll);
    t.Field("m_fWidth", &Scroller::m_fWidth);
    t.Field("m_rectParent", &Scroller::m_rectParent);
    t.Field("m_scroll", &Scroller::m_scroll);
    t.Field("m_middlePos", &Scroller::m_middlePos);
    t.Field("m_iMiddleIndex", &Scroller::m_iMiddleIndex);
    engine::DeclareMethod(t, "On_Scrolling", &Scroller::On_Scrolling);
}

void Scroller::Awake() {
    engine::GameObject* origin = m_itemOrigin.get();
    engine::GameObject* parent = m_parent.get();
    if (!origin || !parent) {
        engine::Debug::Log("Scroller '" + gameObject()->name() + "' has no cell template or content row; no cells");
        return;
    }
    // A negative count from the scene would otherwise give a negative middle index and row width.
    m_iCount = std::max(m_iCount, 0);
    m_rectParent = engine::RectTransformOf(parent);
    for (int i = 0; i < m_iCount; ++i) {
        engine::GameObject* cell = engine::Instantiate(origin, parent->transform());
        cell->SetActive(true);
        cell->transform()->SetLocalScale(engine::Vector3::one());
        cell->SetName(std::to_string(i));
        m_objectList.push_back(cell);
    }
    m_iMiddleIndex = engine::FloatToInt(static_cast<float>(m_iCount) * 0.5f);
    LayoutCells();
}

void Scroller::Start() {
    if (m_iCount > 1) SizeRow(m_fWidth);
    MoveRowToMiddle();
}

void Scroller::Update() {
    if (m_isScroll || !m_isRealScroll) return;
    SettingPosition();
    m_isRealScroll = false;
}

void Scroller::On_Scrolling() {
    m_isScroll = true;
    StartRoutine(ScrollSettle());
    m_isRealScroll = true;
}

// Settles once a pair of frames passes without a new value-changed event.
engine::Routine Scroller::ScrollSettle() {
    while (m_isScroll) {
        co_await engine::NextFrame();
        m_isScroll = false;
        co_await engine::NextFrame();
    }
}

void Scroller::SettingPosition() {
    engine::Scrollbar* bar = m_scroll.get();
    if (!bar) return;
    // The bar's 0 to 1 becomes 0 to m_iCount. At 1 the index is one past the last cell, which the
    // modulo in Set_ItemIndex accepts.
    Set_ItemIndex(engine::FloatToInt(bar->value() * static_cast<float>(m_iCount)));
}

void Scroller::Set_ItemIndex(int index) {
    const int count = static_cast<int>(m_objectList.size());
    if (count == 0) return;
    // A shift of the whole ring or more is the same ring turned fewer times.
    const int shift = (index - m_iMiddleIndex) % count;
    // A negative shift brings cells from the back to the front, a positive one sends the front
    // cells to the back. With 20 cells and middle 10, index 15 gives shift 5, so the cell at 15
    // moves to 10.
    if (shift <= 0) std::rotate(m_objectList.begin(), m_objectList.end() + shift, m_objectList.end());
    else std::rotate(m_objectList.begin(), m_objectList.begin() + shift, m_objectList.end());
    SizeRow(kRecentrePitch);
    MoveRowToMiddle();
    LayoutCells();
}

void Scroller::LayoutCells() {
    const float half = m_iCount % 2 == 0 ? m_fWidth / 2.0f : 0.0f;
    for (size_t i = 0; i < m_objectList.size(); ++i) {
        engine::GameObject* cell = m_objectList[i].get();
        if (!cell) continue;
        // Cell 0 is the rightmost. An even count has no cell at the exact centre, so the row moves
        // by half a cell: 20 cells of width 180 run from 1710 down to -1710.
        const float x = m_fWidth * static_cast<float>(m_iMiddleIndex - static_cast<int>(i)) - half;
        cell->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    }
}

void Scroller::SizeRow(float pitch) {
    if (engine::RectTransform* row = m_rectParent.get())
        row->SetSizeWithCurrentAnchors(0, pitch * static_cast<float>(m_iCount));
}

void Scroller::MoveRowToMiddle() {
    engine::GameObject* row = m_parent.get();
    engine::GameObject* middle = m_middlePos.get();
    if (row && middle) row->transform()->SetPosition(middle->transform()->position());
}
