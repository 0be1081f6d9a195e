/*
 * Builds the request bubble of a hall customer and takes it down again. Init fills the quest's
 * text, cuts it and sizes one of two side boxes to it; from then on Update runs the life down and
 * watches for presses. Expiry and a press both end in Leave, which sends the customer out before
 * the bubble is destroyed. Init has to come first, since the later steps read the quest code, seat
 * index and birth frame it stores. The pending destruction doubles as the mark that a bubble has
 * already been handled this frame.
 */
#include "game/story/button_quest_chat.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_customer.h"
#include "game/items/item_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(ButtonQuestChat) {
    t.Field("m_questCode", &ButtonQuestChat::m_questCode);
    t.Field("m_itemCode", &ButtonQuestChat::m_itemCode);
    t.Field("m_fTimeDelta", &ButtonQuestChat::m_fTimeDelta);
    engine::DeclareMethod(t, "OnClick", &ButtonQuestChat::OnClick);
}

namespace {
constexpr const char* kLabel = "MiddleTextNormal";
// Both limits are compared with the prefix before the next character joins it. A prefix of exactly
// 1298 units still accepts a digit or Latin letter but is cut before any other character.
constexpr int kCutLimitNarrow = 1299;  // before a space, ".", digit or letter
constexpr int kCutLimitOther = 1298;

bool Narrow(char32_t c) { return c == U' ' || c == U'.' || (c >= U'0' && c <= U'9'); }
// Letters measure a full character in CalculateStringLength; only the choice of cut limit groups
// them with the narrow ones.
bool AsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

engine::RectTransform* Side(const engine::Transform* bubble, const char* name) {
    engine::Transform* side = bubble->Find(name);
    return side ? dynamic_cast<engine::RectTransform*>(side) : nullptr;
}
}  // namespace

// Characters inside a tag add nothing until its ">" adds one full width. At font size 30, "A 1"
// measures 30 + 10 + 10 = 50 and "<b>A" measures 60. After a "<" that is never closed, the rest of
// the text counts nothing.
int ButtonQuestChat::CalculateStringLength(std::string_view text) const {
    const int f = engine::FloatToInt(m_fontSize);
    int length = 0;
    bool inTag = false;
    for (const engine::TextChar& c : engine::Utf16Chars(text)) {
        if (inTag || c.codePoint == U'<') {
            inTag = c.codePoint != U'>';
            if (!inTag) length += f;  // a tag counts as one character
            continue;
        }
        length += Narrow(c.codePoint) ? f / 3 : f;
    }
    return length;
}

// The prefix grows one character at a time and is measured anew at each step, so tags and narrow
// characters count exactly as in the first width test. The first character is kept whatever its
// width.
std::string ButtonQuestChat::MakeContext(const std::string& text) const {
    const std::string line = FirstLine(text);
    if (CalculateStringLength(line) <= kCutWidth) return line;
    const std::vector<engine::TextChar> chars = engine::Utf16Chars(line);
    std::string prefix = chars.empty() ? std::string() : chars.front().text;
    for (size_t i = 1; i < chars.size(); ++i) {
        const char32_t next = chars[i].codePoint;
        const int limit = Narrow(next) || AsciiLetter(next) ? kCutLimitNarrow : kCutLimitOther;
        if (CalculateStringLength(prefix) >= limit) return prefix + "...";
        prefix += chars[i].text;
    }
    // Reached when only the last character crosses the limit. At size 30, 44 wide characters
    // measure 1320, but the check before the last one sees 1290, so the whole line gets the dots.
    return line + "...";
}

std::string ButtonQuestChat::FilledText() const {
    QuestManager* quests = QuestManager::instance();
    const QuestManager::QuestRow row = quests->Get_QuestData(m_questCode);
    if (!row) {
        engine::Debug::LogWarning("ButtonQuestChat: the quest table has no quest \"" + m_questCode + "\"");
        return {};
    }
    const std::string context = TextOf(row->Context());
    const int randomItem = quests->Get_RandomItemCode(m_questCode);
    // Without a random item the text is returned unformatted, so any braces in it stay as written.
    if (randomItem <= 0) return context;
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(randomItem);
    const std::string name = info ? info->m_strKorName : std::string();
    const int count = quests->Get_RandomItemCount(m_questCode);
    return count <= 0 ? engine::FormatSafe(context, name) : engine::FormatSafe(context, name, count);
}

void ButtonQuestChat::Init(const std::string& questCode, int index, bool isLeft, int itemCode) {
    // FilledText reads m_questCode, so it must be set before the text is built.
    m_questCode = questCode;
    m_index = index;
    m_itemCode = itemCode;
    m_bornFrame = engine::Time::frameCount();
    m_context = MakeContext(FilledText());
    const std::vector<std::string> lines = engine::Split(m_context, '\n');

    engine::RectTransform* side = Side(transform(), isLeft ? "left" : "right");
    if (engine::RectTransform* other = Side(transform(), isLeft ? "right" : "left"))
        other->gameObject()->SetActive(false);
    if (side) side->gameObject()->SetActive(true);

    const auto [widest, extraLines] =
        MeasureLines(lines, [this](const std::string& line) { return CalculateStringLength(line); });
    // With m_emptySpace 20, a widest line of 300 gives 340 and is raised to 380, 600 gives 640 and
    // stays, and 620 gives 660. Anything from 651 up snaps to 660.
    const int a = engine::FloatToInt(2.0f * m_emptySpace + static_cast<float>(widest));
    const int width = a >= kBoxWide ? kBoxMax : std::max(a, kBoxMin);
    const float height = static_cast<float>(static_cast<int>(lines.size()) + extraLines) * kLineHeight + kLineHeight;
    if (side) side->SetSizeDelta({static_cast<float>(width), height});

    engine::Transform* labelAt = side ? side->Find(kLabel) : nullptr;
    engine::Text* label = labelAt ? labelAt->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (label) label->SetJustified(!lines.empty());
    // The tail is mirrored by negating its current x, so a second Init on the left side would turn
    // it back.
    if (isLeft)
        if (engine::GameObject* tail = m_tail.get())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(tail->transform()))
                rect->SetAnchoredPosition({-rect->anchoredPosition().x, rect->anchoredPosition().y});
    if (!label) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(label->transform()))
        rect->SetSizeDelta(
            {static_cast<float>(std::min(widest, kTextMax)), static_cast<float>(lines.size()) * kLineHeight});
    label->SetText(m_context);
}

void ButtonQuestChat::SendCustomerOut() const {
    auto* hall =
        engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    // A seat that is hidden or already empty is left alone, so no state change is forced on it.
    Hall_Customer* customer = hall ? hall->Customer(m_index) : nullptr;
    if (!customer || !customer->gameObject()->activeInHierarchy() ||
        customer->GetCurrentState() == Hall_Customer::State::Empty)
        return;
    customer->Change_State(Hall_Customer::State::OUT);
}

void ButtonQuestChat::Update() {
    m_fTimeDelta -= TimeManager::instance()->DELTA_TIME();
    // A bubble that expires here is already pending destruction, so the press test below no longer
    // counts for it.
    if (m_fTimeDelta <= 0.0f) Leave();
    if (engine::Input::GetMouseButtonDown(0) && PressedNow()) PressAll();
}

// The press that brought the hall into view (and this bubble with it) is not
// a press on the bubble.
bool ButtonQuestChat::PressedNow() const {
    return engine::Time::frameCount() != m_bornFrame && !gameObject()->destroyPending();
}

// One press is every bubble's: opening the book hides the hall, and a bubble
// hidden before its own turn this frame would miss the press.
void ButtonQuestChat::PressAll() {
    // The list is gathered before the first OnClick can hide the hall. Bubbles handled here fail
    // PressedNow in their own Update, so one press opens the page once per bubble.
    for (ButtonQuestChat* bubble : engine::FindObjectsOfType<ButtonQuestChat>())
        if (bubble->PressedNow()) bubble->OnClick();
}

void ButtonQuestChat::OnClick() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Open_QuestPage(m_questCode, m_itemCode);
    Leave();
}

void ButtonQuestChat::Leave() {
    SendCustomerOut();
    if (!gameObject()->destroyPending()) engine::Destroy(gameObject());
}

engine::Routine ButtonQuestChat::Timer() {
    co_await engine::WaitForSeconds(m_time);
    Leave();
}
