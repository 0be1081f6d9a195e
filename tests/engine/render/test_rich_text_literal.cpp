// Literal regions in rich text: player text wrapped by RichTextLiteral is
// drawn, measured and read back exactly as written, whatever tags it holds.
#include <gtest/gtest.h>

#include "engine/core/harness.h"
#include "engine/render/painter.h"
#include "engine/text/text.h"

using namespace engine;

namespace {

// Names a player might type, including ones that try to escape the region.
const char* const kPlayerTexts[] = {
    "Bo",
    "<b>Bo</b>",
    "<color=#FF0000>red</color>",
    "<size=120>big",
    "a</noparse><b>b</b>",
    "x</NOPARSE>y<noparse>z",
    "<noparse>",
    "<",
    "",
};

TEST(RichTextLiteral, DrawsPlayerTextAsWrittenInsideRichText) {
    Painter p(1080, 1920);
    TextStyle rich;
    rich.size = 40;
    TextStyle plain = rich;
    plain.richText = false;
    for (const char* text : kPlayerTexts) {
        const Vector2 literal = p.MeasureText(RichTextLiteral(text), 0, rich);
        const Vector2 asWritten = p.MeasureText(text, 0, plain);
        EXPECT_FLOAT_EQ(literal.x, asWritten.x) << text;
        EXPECT_FLOAT_EQ(literal.y, asWritten.y) << text;
        EXPECT_EQ(WithoutRichTextTags(RichTextLiteral(text)), text) << text;
    }
}

TEST(RichTextLiteral, TagsAroundTheRegionStillStyleAndAnUnclosedRegionRunsToTheEnd) {
    Painter p(1080, 1920);
    TextStyle st;
    st.size = 40;
    TextStyle plain = st;
    plain.richText = false;
    const std::string name = "<b>Bo</b>";
    // Markup of the game's own text keeps working next to the literal part.
    EXPECT_FLOAT_EQ(p.MeasureText("<color=#00FF00>" + RichTextLiteral(name) + "</color>", 0, st).x,
                    p.MeasureText(name, 0, plain).x);
    EXPECT_GT(p.MeasureText("<b>" + RichTextLiteral("MMMM") + "</b>", 0, st).x, p.MeasureText("MMMM", 0, st).x);
    EXPECT_FLOAT_EQ(p.MeasureText("<NoParse><b>x</b>", 0, st).x, p.MeasureText("<b>x</b>", 0, plain).x);
    EXPECT_EQ(WithoutRichTextTags("<b>a</b><noparse><b>c</b>"), "a<b>c</b>");
}

}  // namespace
