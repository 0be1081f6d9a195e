#pragma once
// The one reading of a count in the story tables (quest gifts and rewards, a
// diary page's reward): a whole number from 1 to kMaxStoryCount. Anything
// else gives 1, with a warning naming `where` unless the cell is empty, so a
// table typo never grants thousands nor throws.
#include <string>

#include "engine/text/text.h"
#include "game/core/singleton.h"

inline constexpr int kMaxStoryCount = 9999;

inline int StoryCount(const std::string& text, const std::string& where) {
    if (text.empty()) return 1;
    int count = 0;
    if (engine::TryParseInt(text, count) && count >= 1 && count <= kMaxStoryCount) return count;
    engine::Debug::LogWarning(where + ": the count \"" + text + "\" is no whole number from 1 to " +
                              std::to_string(kMaxStoryCount) + "; read as 1");
    return 1;
}
