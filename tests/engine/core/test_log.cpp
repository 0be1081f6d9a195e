// The captured debug log: bounded to the newest lines, which the harness's
// log look-ups still search.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {
std::string Line(size_t i) { return "line " + std::to_string(i) + "."; }
}  // namespace

TEST(DebugLog, KeepsTheNewestLinesAndListenersStillSeeEveryOne) {
    Harness h(testing_support::Options());
    size_t heard = 0;
    int listener = Debug::AddListener([&](const LogLine&) { ++heard; });
    const size_t written = Debug::kKeptLines + 5;
    for (size_t i = 0; i < written; ++i) Debug::Log(Line(i));
    Debug::RemoveListener(listener);

    EXPECT_EQ(heard, written);
    ASSERT_EQ(Debug::lines().size(), Debug::kKeptLines);
    // Numbers 0 to 4 were pushed out, along with anything logged before the loop.
    EXPECT_EQ(Debug::lines().front().text, Line(5));
    EXPECT_EQ(Debug::lines().back().text, Line(written - 1));
    EXPECT_FALSE(h.LogContains(Line(4)));
    EXPECT_TRUE(h.LogContains(Line(5)));
    EXPECT_TRUE(h.LogContains(Line(written - 1)));

    Debug::Clear();
    EXPECT_TRUE(Debug::lines().empty());
    Debug::LogError("after the clear");
    EXPECT_TRUE(h.LogContains("after the clear"));
    EXPECT_EQ(Debug::lines().size(), 1u);
}
