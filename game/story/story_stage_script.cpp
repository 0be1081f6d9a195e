// Script command of the story stage (test-only):
//   stage play CUSTOMER CHAPTER [chat] [book]   plays a chapter as the hall
//                                               would, or as the note book's
//                                               replay with "book"
#include <algorithm>
#include <ostream>

#include "engine/core/harness.h"
#include "game/story/story_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "stage play CUSTOMER CHAPTER [chat] [book]";

std::string Stage(const Args& a, std::ostream&) {
    if (a.size() < 3 || a[0] != "play") return kUsage;
    bool chat = false, book = false;
    for (std::size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "chat") chat = true;
        else if (a[i] == "book") book = true;
        else return kUsage;
    }
    StoryManager::instance()->Play_Story(a[1], a[2], !book, chat);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("stage", {kUsage, "plays a story or chat chapter on the hall; tap StoryManager/Next through"},
                          Stage);
    });
    return true;
}();

}  // namespace
