// Script commands of the stories.
//   story open CUSTOMER CHAPTER    a story chapter, as a mail gift opens it
//   story chat CUSTOMER CHAPTER    a chat chapter
#include <algorithm>
#include <ostream>

#include "engine/core/harness.h"
#include "game/core/database_manager.h"
#include "game/story/story_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "story open|chat CUSTOMER CHAPTER";

std::string Story(const Args& a, std::ostream&) {
    if (a.size() != 3 || (a[0] != "open" && a[0] != "chat")) return kUsage;
    const bool chat = a[0] == "chat";
    DataBaseManager* db = DataBaseManager::instance();
    const auto chapters = chat ? db->Get_Chapters_Chat(a[1]) : db->Get_Chapters(a[1]);
    const int n = static_cast<int>(std::find(chapters.begin(), chapters.end(), a[2]) - chapters.begin());
    if (chat) StoryManager::instance()->Restore_Chat(a[1], n);
    else StoryManager::instance()->Restore_Story(a[1], n);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("story", {kUsage, "opens a customer's story or chat chapter"}, Story);
    });
    return true;
}();

}  // namespace
