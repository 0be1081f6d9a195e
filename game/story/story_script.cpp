// Script commands of the stories:
//   story open|chat CUSTOMER CHAPTER          a story or chat chapter opens as a mail gift opens it
//   story arrive CUSTOMER                     the customer arrives: prints (and logs) the chapter that opens
//   story play CUSTOMER CHAPTER [chat] [book] plays a chapter, from the hall unless "book"
//   story hana CHAPTER COUNTER                one more on a Hana counter
//   story state                               open flags, saved masks, Hana counters and the stage as JSON
// A customer, chapter or counter the tables lack is a script error, so a typo
// does not pass unseen.
#include <algorithm>
#include <ostream>

#include "engine/core/harness.h"
#include "game/core/database_manager.h"
#include "game/items/save_manager.h"
#include "game/story/story_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
using engine::Json;
constexpr const char* kUsage =
    "story open|chat CUSTOMER CHAPTER | story arrive CUSTOMER | story play CUSTOMER CHAPTER [chat] [book] | "
    "story hana CHAPTER COUNTER | story state";

// The chapter state built, even when the component has not started yet.
StoryManager* Stories() {
    StoryManager* stories = StoryManager::instance();
    stories->Init_Data();
    return stories;
}

// The chapter's number in the customer's list, or -1.
int ChapterNumber(const StoryManager::OpenMap& map, const std::string& customer, const std::string& chapter) {
    const auto* flags = map.Find(customer);
    if (!flags) return -1;
    const std::vector<std::string> keys = flags->Keys();
    const auto at = std::find(keys.begin(), keys.end(), chapter);
    return at == keys.end() ? -1 : static_cast<int>(at - keys.begin());
}

std::string NoChapter(const std::string& customer, const std::string& chapter, bool chat) {
    return std::string("story: ") + customer + " has no " + (chat ? "chat" : "story") + " chapter '" + chapter + "'";
}

std::string Open(const Args& a) {
    const bool chat = a[0] == "chat";
    StoryManager* stories = Stories();
    const int n = ChapterNumber(chat ? stories->m_ChatOpen : stories->m_StoryOpen, a[1], a[2]);
    if (n < 0) return NoChapter(a[1], a[2], chat);
    if (chat) stories->Restore_Chat(a[1], n);
    else stories->Restore_Story(a[1], n);
    return "";
}

// Printed and logged alike, so a play can expect it.
void Tell(std::ostream& out, const std::string& line) {
    out << line << "\n";
    engine::Debug::Log(line);
}

std::string Arrive(const std::string& customer, std::ostream& out) {
    StoryManager* stories = Stories();
    if (!stories->m_StoryOpen.Contains(customer)) return "story: no story customer '" + customer + "'";
    if (const std::string story = stories->Open_Chapter(customer); !story.empty())
        Tell(out, "story arrive " + customer + ": story " + story);
    else if (const std::string chat = stories->Open_ChatChapter(customer); !chat.empty())
        Tell(out, "story arrive " + customer + ": chat " + chat);
    else Tell(out, "story arrive " + customer + ": none");
    return "";
}

std::string Play(const Args& a) {
    bool chat = false, book = false;
    for (size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "chat") chat = true;
        else if (a[i] == "book") book = true;
        else return kUsage;
    }
    StoryManager* stories = Stories();
    if (ChapterNumber(chat ? stories->m_ChatOpen : stories->m_StoryOpen, a[1], a[2]) < 0)
        return NoChapter(a[1], a[2], chat);
    stories->Play_Story(a[1], a[2], !book, chat);
    return "";
}

std::string Hana(const Args& a) {
    StoryManager* stories = Stories();
    const auto* counters = stories->m_hanaStoryInfo.Find(a[1]);
    if (!counters || !counters->Contains(a[2])) return "story: the diary chapter '" + a[1] + "' has no counter '" + a[2] + "'";
    stories->Set_HanaData(a[1], a[2]);
    return "";
}

Json Flags(const StoryManager::OpenMap& map) {
    Json out = Json::object();
    for (const auto& [customer, flags] : map) {
        Json row = Json::object();
        for (const auto& [chapter, open] : flags) row[chapter] = open;
        out[customer] = std::move(row);
    }
    return out;
}

Json State(const StoryManager& stories) {
    SaveManager* save = SaveManager::instance();
    Json masks = Json::object();
    for (const auto& [customer, flags] : stories.m_StoryOpen)
        masks[customer] = {{"story", save->Get_GeneralInfo(customer + "_StoryChapter")},
                           {"chat", save->Get_GeneralInfo(customer + "_ChatChapter")}};
    Json hana = Json::object();
    for (const auto& [chapter, counters] : stories.m_hanaStoryInfo) {
        Json row = Json::object();
        for (const auto& [counter, value] : counters) row[counter] = value;
        hana[chapter] = std::move(row);
    }
    return {{"story", Flags(stories.m_StoryOpen)},
            {"chat", Flags(stories.m_ChatOpen)},
            {"masks", masks},
            {"hana", hana},
            {"IsStory", stories.IsStory()},
            {"row", stories.m_currentSceneNumber}};
}

std::string Story(const Args& a, std::ostream& out) {
    if (a.size() == 3 && (a[0] == "open" || a[0] == "chat")) return Open(a);
    if (a.size() == 2 && a[0] == "arrive") return Arrive(a[1], out);
    if (a.size() >= 3 && a.size() <= 5 && a[0] == "play") return Play(a);
    if (a.size() == 3 && a[0] == "hana") return Hana(a);
    if (a.size() == 1 && a[0] == "state") {
        out << State(*Stories()).dump() << "\n";
        return "";
    }
    return kUsage;
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("story",
                          {kUsage,
                           "opens a story or chat chapter as a mail gift does, lets a customer arrive, plays a "
                           "chapter, feeds a Hana counter or prints the chapter state"},
                          Story);
    });
    return true;
}();

}  // namespace
