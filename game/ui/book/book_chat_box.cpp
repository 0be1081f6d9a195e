#include "game/ui/book/book_chat_box.h"

#include <exception>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/ui/book/book_services.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(StoryChatBox) {
    t.Field("m_numberText", &StoryChatBox::m_numberText);
    t.Field("m_titleText", &StoryChatBox::m_titleText);
    t.Field("m_requireText", &StoryChatBox::m_requireText);
    engine::DeclareMethod(t, "OnClick", &StoryChatBox::OnClick);
}

namespace {

constexpr const char* kUnknown = "???";

// "RequireItem: tea_1,2" lines; the table's cells as they stand.
std::string RequireText(const DataBaseManager::RequireInfo& require) {
    std::string text;
    for (const auto& [kind, entries] : require)
        for (const std::string& entry : entries)
            if (!entry.empty()) text += (text.empty() ? "" : "\n") + kind + ": " + entry;
    return text.empty() ? kUnknown : text;
}

}  // namespace

void StoryChatBox::Init(int number, const std::string& customer, const std::string& chapter, bool isOpen,
                        bool isDisplay) {
    m_customer = customer;
    m_chapter = chapter;
    m_isChat = false;
    m_isOpen = isOpen;
    if (engine::Text* label = m_numberText.get()) {
        label->gameObject()->SetActive(number > 0);
        const std::string twoDigits = (number < 10 ? "0" : "") + std::to_string(number);
        label->SetText(engine::FormatSafe(PopupManager::instance()->GetOutputContext("system_0305"), twoDigits));
    }
    Show(isDisplay);
}

void StoryChatBox::Init_Chat(const std::string& customer, const std::string& chapter, bool isOpen, bool isDisplay) {
    m_customer = customer;
    m_chapter = chapter;
    m_isChat = true;
    m_isOpen = isOpen;
    if (engine::Text* label = m_numberText.get()) label->gameObject()->SetActive(false);
    Show(isDisplay);
}

void StoryChatBox::Show(bool isDisplay) {
    engine::Text* title = m_titleText.get();
    engine::Text* require = m_requireText.get();
    if (require) require->gameObject()->SetActive(!m_isOpen && isDisplay);
    if (!title) return;
    title->SetText(m_isOpen ? engine::RichTextLiteral(ChapterName()) : kUnknown);
    if (!require || m_isOpen || !isDisplay) return;
    // A chapter the tables lack shows no requirement rather than failing the popup.
    try {
        DataBaseManager* db = DataBaseManager::instance();
        require->SetText(engine::RichTextLiteral(RequireText(m_isChat ? db->Get_RequireInfo_Chat(m_customer, m_chapter)
                                                                      : db->Get_RequireInfo(m_customer, m_chapter))));
    } catch (const std::exception& ex) {
        engine::Debug::Log("StoryChatBox: no requirements for " + m_customer + " " + m_chapter + ": " + ex.what());
        require->SetText(kUnknown);
    }
}

std::string StoryChatBox::ChapterName() const {
    // A chapter the tables lack keeps its key as its name.
    try {
        DataBaseManager* db = DataBaseManager::instance();
        const std::string name =
            m_isChat ? db->Get_ChapterName_Chat(m_customer, m_chapter) : db->Get_ChapterName(m_customer, m_chapter);
        return name.empty() ? m_chapter : name;
    } catch (const std::exception& ex) {
        engine::Debug::Log("StoryChatBox: no name for " + m_customer + " " + m_chapter + ": " + ex.what());
        return m_chapter;
    }
}

void StoryChatBox::OnClick() {
    if (!m_isOpen) return;
    Provided<BookStories>::Get().Play_Story(m_customer, m_chapter, m_isChat);
}
