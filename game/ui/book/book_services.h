#pragma once
// What the note book asks of the folders above it: the roaster's and the
// kitchen's state when the book closes (production), the customers'
// chapters and the quest page (story). Bound by the folders that provide them; unbound, nothing
// is running, no chapter is open and no quest is in progress.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "game/core/tables/quest_rows.h"
#include "game/ui/book/book_pages.h"

class BookProduction {
public:
    static constexpr const char* kServiceName = "BookProduction";
    virtual ~BookProduction() = default;
    // The roaster's own flags; the book reads which areas are enabled itself.
    virtual bool RoastingAuto() { return true; }
    virtual float RoastingTime() { return 0.0f; }
    virtual bool KitchenRelocating() { return false; }
};

// A tea entry tapped outside the note book: a popup above the book that
// lists entries (today's menu, hall) takes the tap as its choice. Unbound,
// no such popup exists and the entry acts as in the book.
class BookEntryPicker {
public:
    static constexpr const char* kServiceName = "BookEntryPicker";
    virtual ~BookEntryPicker() = default;
    // True when a popup holding the entry took the tap.
    virtual bool Pick(const engine::Component* entry, int itemCode) { return false; }
};

class BookStories {
public:
    static constexpr const char* kServiceName = "BookStories";
    virtual ~BookStories() = default;
    virtual bool IsOpen(const std::string& customer, const std::string& chapter) { return false; }
    virtual bool IsOpen_Chat(const std::string& customer, const std::string& chapter) { return false; }
    virtual int Get_CustomerStoryPercent(const std::string& customer) { return 0; }
    // A Hana counter of a diary chapter; 0 when it has none.
    virtual int Get_CurrentCount_Hana(const std::string& chapter, const std::string& kind) { return 0; }
    // Replays a chapter from its box on the customer page.
    virtual void Play_Story(const std::string& customer, const std::string& chapter, bool isChat) {}
    // The quest page's answers, which the hall's bill and the quest chats ask the book for.
    virtual int Get_CurrentQuestCount() { return 0; }
    virtual int Get_QuestNumber() { return 0; }
    virtual std::string GetQuestCode(int number) { return ""; }
    virtual std::shared_ptr<questData> GetQuestData(const std::string& code) { return nullptr; }
};
