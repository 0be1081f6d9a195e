// TODO(story): stand-ins of the repeat quests' random-item getters until the
// repeat quests land; they read m_QuestRandomItems minimally ("<code>/<count>"
// or "<code>,<code>,<code>/<count>,<count>,<count>"). Delete this file then.
#include <string>
#include <vector>

#include "engine/text/text.h"
#include "game/story/quest_manager.h"

namespace {

// The codes (first) or the counts (second) part of a quest's random items.
std::vector<int> Part(const std::map<std::string, std::string>& items, const std::string& key, size_t part) {
    auto it = items.find(key);
    if (it == items.end() || it->second.empty()) return {};
    const std::vector<std::string> halves = engine::Split(it->second, '/');
    if (halves.size() <= part) return {};
    std::vector<int> values;
    for (const std::string& piece : engine::Split(halves[part], ',')) values.push_back(engine::ParseIntOr(piece, 0));
    return values;
}

}  // namespace

int QuestManager::Get_RandomItemCode(const std::string& key) const {
    const std::vector<int> codes = Part(m_QuestRandomItems, key, 0);
    return codes.size() == 1 ? codes.front() : -1;
}

int QuestManager::Get_RandomItemCount(const std::string& key) const {
    const std::vector<int> counts = Part(m_QuestRandomItems, key, 1);
    return counts.size() == 1 ? counts.front() : -1;
}

std::vector<int> QuestManager::Get_RandomItemCodes(const std::string& key) const {
    std::vector<int> codes = Part(m_QuestRandomItems, key, 0);
    return codes.size() > 1 ? codes : std::vector<int>{};
}

std::vector<int> QuestManager::Get_RandomItemCounts(const std::string& key) const {
    std::vector<int> counts = Part(m_QuestRandomItems, key, 1);
    return counts.size() > 1 ? counts : std::vector<int>{};
}
