#pragma once
// Customer stories and Hana's picture stories. Stand-in: the player of a
// chapter that the notice bubbles and the note book ask for.
#include <set>
#include <string>

#include "game/core/singleton.h"

// TODO(story): the story and chat tables, chapter opening, the story mode
// and Hana's cut scenes come with the stories. Play_Story here remembers the
// last chapter asked for and writes one debug line.
class StoryManager : public Singleton<StoryManager> {
    ENGINE_COMPONENT(StoryManager, engine::Component)
public:
    // Nothing for an empty chapter.
    void Play_Story(const std::string& customerName, const std::string& chapterName, bool isHall, bool isChat);
    const std::string& LastPlayed() const { return m_lastPlayed; }
    // TODO(story): Hana's counters and chapter opening; here one debug line.
    void Set_HanaData(const std::string& chapter, const std::string& counter);
    // TODO(story): no chapter opens yet: false, with one debug line.
    bool CanDisplayStory(const std::string& customer, const std::string& chapter);
    // TODO(story): chapters open only when a script opens them ("story open|chat");
    // each of these writes one debug line.
    void Open_Chapter(const std::string& customer, const std::string& chapter, bool isChat);
    bool IsOpen(const std::string& customer, const std::string& chapter);
    bool IsOpen_Chat(const std::string& customer, const std::string& chapter);
    // Open story chapters of the customer's chapter list, 0..100, truncated.
    int Get_CustomerStoryPercent(const std::string& customer);

private:
    std::string m_lastPlayed;
    std::set<std::string> m_openStories;  // "customer/chapter"
    std::set<std::string> m_openChats;
};
