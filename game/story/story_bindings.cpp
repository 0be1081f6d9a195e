// Binds the items folder's QuestQueries and the ui's StoryScreens, BookStories
// and RewardStory to the quest and story managers and the quest page.
#include "game/story/story_bindings.h"

#include "game/core/provided.h"
#include "game/items/item_services.h"
#include "game/story/button_quest.h"
#include "game/story/quest_book_ui.h"
#include "game/story/quest_manager.h"
#include "game/story/story_manager.h"
#include "game/ui/book/book_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/popups/reward_services.h"

namespace {

// Searched for on each call and not kept. It gives null when there is no such page, so the callers
// test the result.
QuestBookUI* QuestPage() { return engine::FindObjectOfType<QuestBookUI>(true); }

// The engine's hand-in (and the scripts' "quest hand") takes and gives as a
// row of the quest page does: a row bound to the quest, off screen.
void HandInAsRow(const std::string& code) {
    const QuestManager::QuestRow row = QuestManager::instance()->Get_QuestData(code);
    // A code without a row ends here, before an object is created.
    if (!row) return;
    // ButtonQuest is a component and needs an object to live on; this one serves a single hand-in
    // and is destroyed at the end.
    engine::GameObject* holder = engine::GameObject::Create("QuestHandIn");
    auto* button = holder->AddComponent<ButtonQuest>();
    // The button must have its row before it can clear the quest, and the quest is cleared before
    // the reward is fetched.
    button->Bind(row, -1);
    button->ClearQuest();
    button->GetReward();
    engine::Destroy(holder);
}

// Keeps no state: QuestManager::instance() is asked at the time of each call, so binding this
// class does not need the manager yet.
class QuestAnswers : public QuestQueries {
public:
    bool IsCurrent(const std::string& code) override { return QuestManager::instance()->IsCurrent(code); }
    bool IsQuestClear(const std::string& code) override { return QuestManager::instance()->IsQuestClear(code); }
    void Check_ClearQuest(const std::string& code) override { QuestManager::instance()->Check_ClearQuest(code); }
};

class Stories : public StoryScreens {
public:
    std::optional<std::string> QuestKind(const std::string& code) override {
        return QuestManager::instance()->Kind(code);
    }
    void ShowQuestPage(const std::string& code, int itemCode) override {
        // With no quest page to be found, the request is dropped without a log line.
        if (QuestBookUI* page = QuestPage()) page->Init(code, itemCode);
    }
    void Play_Story(const std::string& customer, const std::string& chapter, bool isHall, bool isChat) override {
        StoryManager::instance()->Play_Story(customer, chapter, isHall, isChat);
    }
};

// Draws on two sources: chapters, percentages and Hana's counters come from StoryManager, while
// the quest list comes from the quest page.
class BookChapters : public BookStories {
public:
    bool IsOpen(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->IsOpen(customer, chapter);
    }
    bool IsOpen_Chat(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->IsOpen_Chat(customer, chapter);
    }
    int Get_CustomerStoryPercent(const std::string& customer) override {
        return StoryManager::instance()->Get_CustomerStoryPercent(customer);
    }
    int Get_CurrentCount_Hana(const std::string& chapter, const std::string& kind) override {
        return StoryManager::instance()->Get_CurrentCount_Hana(chapter, kind);
    }
    // BookStories has no hall argument, so false is passed on for isHall.
    void Play_Story(const std::string& customer, const std::string& chapter, bool isChat) override {
        StoryManager::instance()->Play_Story(customer, chapter, false, isChat);
    }
    // This and the next three answers need the page. Without it callers get 0, an empty code or a
    // null row and must be ready for them.
    int Get_CurrentQuestCount() override { return QuestPage() ? QuestPage()->Get_CurrentQuestCount() : 0; }
    int Get_QuestNumber() override { return QuestPage() ? QuestPage()->Get_QuestNumber() : 0; }
    std::string GetQuestCode(int number) override { return QuestPage() ? QuestPage()->GetQuestCode(number) : ""; }
    std::shared_ptr<questData> GetQuestData(const std::string& code) override {
        return QuestPage() ? QuestPage()->GetQuestData(code) : nullptr;
    }
};

class RewardQuests : public RewardStory {
public:
    void Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts) override {
        QuestManager::instance()->Increase_QuestCurrentCount(code, counts);
    }
    // No value is passed because the manager adds one to the named counter; calling this twice for
    // one event would count it twice.
    void Set_HanaData(const std::string& chapter, const std::string& counter) override {
        StoryManager::instance()->Set_HanaData(chapter, counter);
    }
    // True while the chapter is open and general info has no text under "<customer>_<chapter>".
    bool CanDisplayStory(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->CanDisplayStory(customer, chapter);
    }
};

}  // namespace

// Besides the four services, this gives QuestManager the hand-in function. HandInAsRow sits in the
// unnamed namespace above, so the manager reaches it through this pointer and needs no knowledge
// of ButtonQuest.
void BindStoryServices() {
    Provided<QuestQueries>::BindStatic<QuestAnswers>();
    Provided<StoryScreens>::BindStatic<Stories>();
    Provided<BookStories>::BindStatic<BookChapters>();
    Provided<RewardStory>::BindStatic<RewardQuests>();
    QuestManager::s_handInItems = &HandInAsRow;
}
