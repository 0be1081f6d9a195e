#pragma once
// One chapter box of the customer popup: its number ("Number", story boxes
// only), the chapter's name when open, and "???" or, for the first closed
// story box and closed chats, what the chapter still asks for ("Require").
// A tap on an open box replays the chapter.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

// TODO(story): Hana's counters and the requirements as the stories word them
// come with the stories; here a closed box lists the chapter's requirement
// cells as the story table has them.
class StoryChatBox : public engine::Component {
    ENGINE_COMPONENT(StoryChatBox, engine::Component)
public:
    void Init(int number, const std::string& customer, const std::string& chapter, bool isOpen, bool isDisplay);
    void Init_Chat(const std::string& customer, const std::string& chapter, bool isOpen, bool isDisplay);
    void OnClick();
    bool IsOpen() const { return m_isOpen; }

    engine::Handle<engine::Text> m_numberText;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_requireText;

private:
    void Show(bool isDisplay);
    std::string ChapterName() const;

    std::string m_customer;
    std::string m_chapter;
    bool m_isChat = false;
    bool m_isOpen = false;
};
