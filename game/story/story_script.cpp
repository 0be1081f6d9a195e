// Script command of the story stand-in: opens a chapter as finishing the
// story before it would.
//   story open CUSTOMER CHAPTER    a story chapter
//   story chat CUSTOMER CHAPTER    a chat chapter
#include <ostream>

#include "engine/core/harness.h"
#include "game/story/story_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "story open|chat CUSTOMER CHAPTER";

std::string Story(const Args& a, std::ostream&) {
    if (a.size() != 3 || (a[0] != "open" && a[0] != "chat")) return kUsage;
    StoryManager::instance()->Open_Chapter(a[1], a[2], a[0] == "chat");
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("story", {kUsage, "opens a customer's story or chat chapter"}, Story);
    });
    return true;
}();

}  // namespace
