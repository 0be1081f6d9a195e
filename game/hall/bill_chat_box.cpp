/*
 * Sizes and fills one two-sided speech balloon and lets a timed one destroy itself. InitChatBox
 * does the whole layout in one pass: it picks a body, measures the text, then sizes body, tail and
 * label and sets the text last. Start launches the countdown, and Get_Height reads back the height
 * that InitChatBox set.
 */
#include "game/hall/bill_chat_box.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(BillChatBox) {
    t.Field("m_fontSize", &BillChatBox::m_fontSize);
    t.Field("m_emptySpace", &BillChatBox::m_emptySpace);
    t.Field("m_tail", &BillChatBox::m_tail);
    t.Field("m_time", &BillChatBox::m_time);
    t.Field("m_index", &BillChatBox::m_index);
    t.Field("m_context", &BillChatBox::m_context);
}

namespace {
constexpr const char* kLabel = "MiddleTextNormal";

bool NarrowChar(char32_t c) { return c == U' ' || c == U'.' || (c >= U'0' && c <= U'9'); }

}  // namespace

void BillChatBox::Start() {
    // A balloon without a time (the quest balloon) is removed by its owner.
    if (m_time > 0.0f) StartRoutine("Remove_AfterTime", Remove_AfterTime());
}

// The tutorial is asked about once, when the wait ends, so a balloon whose time runs out during it
// is not tried again and stays until something else removes it.
engine::Routine BillChatBox::Remove_AfterTime() {
    co_await engine::WaitForSeconds(m_time);
    // The scripted opening talks over the hall: its balloons stay.
    if (!UIManager::instance()->IsTutorialActive()) engine::Destroy(gameObject());
}

engine::RectTransform* BillChatBox::Body(const char* side) const {
    engine::Transform* body = transform()->Find(side);
    return body ? dynamic_cast<engine::RectTransform*>(body) : nullptr;
}

// At font size 30 "A 5." measures 30 + 10 + 10 + 10 = 60; at size 20 a narrow character counts 6,
// as the division drops the remainder.
int BillChatBox::LineWidth(std::string_view line, float fontSize) {
    const int wide = engine::FloatToInt(fontSize);
    int length = 0;
    for (const engine::TextChar& c : engine::Utf16Chars(line)) length += NarrowChar(c.codePoint) ? wide / 3 : wide;
    return length;
}

void BillChatBox::InitChatBox(const std::string& text, bool isLeft, int index) {
    m_context = text;
    m_index = index;
    const std::vector<std::string> lines = engine::Split(text, '\n');
    engine::RectTransform* body = Body(isLeft ? "left" : "right");
    if (engine::RectTransform* other = Body(isLeft ? "right" : "left")) other->gameObject()->SetActive(false);
    if (body) body->gameObject()->SetActive(true);

    const auto [widest, extraLines] =
        MeasureLines(lines, [this](const std::string& line) { return CalculateStringLength(line); });
    const int w = engine::FloatToInt(2.0f * m_emptySpace + static_cast<float>(widest));
    // With m_emptySpace 20 a widest line of 300 gives 340 and is raised to 410, 605 gives 645 and
    // stays, and 620 gives 660, which is past kBodyWide and becomes kBodyMax.
    const int width = w > kBodyWide ? kBodyMax : std::max(w, kBodyMin);
    // One spare line is added as margin: two lines that do not wrap give 2 * 50 + 50 = 150, while
    // the label below gets 100.
    const float height = static_cast<float>(static_cast<int>(lines.size()) + extraLines) * kLineHeight + kLineHeight;
    if (body) body->SetSizeDelta({static_cast<float>(width), height});

    if (engine::GameObject* tail = m_tail.get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(tail->transform())) {
            const engine::Vector2 at = rect->anchoredPosition();
            // The sign is forced rather than flipped, so filling the balloon again for the same
            // side leaves the tail in place.
            const float x = isLeft ? -std::abs(at.x) : std::abs(at.x);
            rect->SetAnchoredPosition({x, at.y});
        }
    engine::Transform* labelAt = body ? body->Find(kLabel) : nullptr;
    engine::Text* label = labelAt ? labelAt->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    label->SetJustified(!lines.empty());
    // The label holds the wrapped lines too, or a long line would be cut off.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(label->transform()))
        rect->SetSizeDelta({static_cast<float>(std::min(widest, kLabelMax)),
                            static_cast<float>(static_cast<int>(lines.size()) + extraLines) * kLineHeight});
    label->SetText(text);
}

float BillChatBox::Get_Height() const {
    engine::RectTransform* right = Body("right");
    engine::RectTransform* body = right && right->gameObject()->activeSelf() ? right : Body("left");
    return body ? body->height() : 0.0f;
}
