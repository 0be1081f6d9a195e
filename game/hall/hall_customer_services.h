#pragma once
// What a hall seat asks of the folders above the hall while a customer
// visits: story and chat chapters (story), quests (story), the tutorial's
// arrival count (tutorial) and the shelf dolls for sale (dolls). Bound in
// game/main; unbound, each answers with the harmless default below: no
// chapter opens, no quest is offered, no feature is open, no doll is for sale.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class VisitServices {
public:
    static constexpr const char* kServiceName = "VisitServices";
    virtual ~VisitServices() = default;

    // ---- story: the chapter's name, or "" when none opens for the data key.
    virtual std::string Open_Chapter(const std::string& customerKey) { return {}; }
    virtual std::string Open_ChatChapter(const std::string& customerKey) { return {}; }
    virtual void Play_Story(const std::string& customerKey, const std::string& chapter, bool isHall, bool isChat) {}
    virtual void Set_TableItem(const std::string& animation, const std::string& item) {}

    // ---- quests
    virtual void Increase_Term() {}
    virtual bool Can_Quest() { return false; }
    virtual std::string Get_QuestCode() { return {}; }
    virtual bool Can_RepeatQuest() { return false; }
    virtual std::string Get_RandomQuestCode() { return {}; }
    // The quest's owner in the quest table, lower-cased; "" for an unknown code.
    virtual std::string QuestOwner(const std::string& code) { return {}; }
    virtual void Add_Quest(const std::string& code) {}
    virtual void Init_MainTerm() {}
    virtual void Init_RepeatTerm() {}
    // QuestManager::OPEN value.
    virtual bool CanUseHere(int feature) { return false; }
    // The daily quest's drink code; 0 or less for none.
    virtual int Get_DailyQuestMenu() { return 0; }

    // ---- tutorial: the CUSTOMER_COME condition.
    virtual void CustomerCome() {}
    // A fever started from the gauge: the guided tutorial of the buff is offered.
    virtual void Offer_BuffTutorial() {}

    // ---- story: fills a quest balloon (ButtonQuestChat::Init); false when
    // nothing filled it, and the hall then shows the quest's text itself.
    virtual bool Init_QuestChat(engine::GameObject* balloon, const std::string& questCode, int seat, bool isLeft,
                                int itemCode) {
        return false;
    }

    // ---- dolls: the shelf keys whose dolls stand for sale.
    virtual std::vector<std::string> Get_DollKey_inShelf() { return {}; }
    // A shelf key changed under the hall (a doll sold from the bill popup):
    // the workshop's storage index and shelf screen are rebuilt.
    virtual void Refresh_Shelves() {}
};
