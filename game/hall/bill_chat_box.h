#pragma once
// One self-sizing speech balloon: the hall's reaction and quest balloons, and
// the story scenes' and tutorials' balloon stacks. It has two bodies,
// "left" and "right", each with a label "MiddleTextNormal"; the one in use
// takes the text and a size from the widest line. A balloon with a time
// removes itself after it, except while the scripted opening is shown; a
// body or label missing from the scene is skipped, so the balloon still
// keeps its text and index.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"

class BillChatBox : public engine::Component {
    ENGINE_COMPONENT(BillChatBox, engine::Component)
public:
    // Body widths: at most kBodyMax once wider than kBodyWide, at least kBodyMin.
    static constexpr int kBodyMin = 410;
    static constexpr int kBodyWide = 650;
    static constexpr int kBodyMax = 660;
    static constexpr int kLabelMax = 560;
    // A line this wide or wider counts extra lines of height.
    static constexpr int kWrapWidth = 620;
    static constexpr float kLineHeight = 50.0f;

    void InitChatBox(const std::string& text, bool isLeft, int index);
    // The height of the body in use ("right" while it is shown).
    float Get_Height() const;
    // Pixels of a line: m_fontSize per character, a third of it for a space, "." or digit.
    int CalculateStringLength(const std::string& line) const { return LineWidth(line, m_fontSize); }
    // Pixel width of a line: a space, full stop or digit counts a third of a
    // character (integer parts); the bill popup's lines measure the same way.
    static int LineWidth(std::string_view line, float fontSize);
    // The widest line (at least 1) and the extra lines of height wrapping
    // adds: once a line reaches kWrapWidth every later line adds its share
    // too, since the count follows the widest so far, not the line itself.
    struct LinesSize {
        int widest = 1;
        int extraLines = 0;
    };
    template <class Width>
    static LinesSize MeasureLines(const std::vector<std::string>& lines, Width width) {
        LinesSize size;
        for (const std::string& line : lines) {
            size.widest = std::max(size.widest, width(line));
            if (size.widest >= kWrapWidth) size.extraLines += size.widest / kWrapWidth;
        }
        return size;
    }
    int Index() const { return m_index; }
    const std::string& GetContext() const { return m_context; }

    float m_fontSize = 30.0f;
    float m_emptySpace = 20.0f;
    engine::Handle<engine::GameObject> m_tail;
    float m_time = 3.0f;
    int m_index = 0;
    std::string m_context;

public:  // life cycle
    void Start() override;

private:
    engine::Routine Remove_AfterTime();
    engine::RectTransform* Body(const char* side) const;
};
