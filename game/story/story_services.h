#pragma once
// What the quest engine and the cut-scene player ask of the folders above
// the stories: the tutorials (tutorial) and analytics (online). Bound in those
// folders' registration; unbound, each answers with the least default below.
#include <string>

class StoryTutorials {
public:
    static constexpr const char* kServiceName = "StoryTutorials";
    virtual ~StoryTutorials() = default;
    // Whether the tutorial of that category can no longer start (a quest
    // prerequisite). Unbound: true, so no quest waits on a tutorial.
    virtual bool IsClear(const std::string& category) { return true; }
    // The opening's next popup after the cut scene "FirstEncounter".
    virtual void Instantiate_Popup() {}
};

class StoryAnalytics {
public:
    static constexpr const char* kServiceName = "StoryAnalytics";
    virtual ~StoryAnalytics() = default;
    // An analytics report; it has no effect in this edition.
    virtual void Analytics(const std::string& event, const std::string& name, const std::string& value) {}
};

// The season pass (online), for the season notice. Bound in online;
// unbound, no season runs.
class StorySeason {
public:
    static constexpr const char* kServiceName = "StorySeason";
    virtual ~StorySeason() = default;
    virtual std::string CurrentSeasonCode() { return ""; }
};

// The shops the quest page's how-to button opens (shop). Bound in game/main;
// unbound, nothing opens.
class StoryShops {
public:
    static constexpr const char* kServiceName = "StoryShops";
    virtual ~StoryShops() = default;
    // A shop of an ItemManager::SHOP_TYPE value at one tab.
    virtual void Open_Shop(int shopType, const std::string& category, const std::string& subCategory) {}
    // The currency shop at a tab, scrolled to an item.
    virtual void Open_CurrencyShop(const std::string& category, const std::string& subCategory,
                                   const std::string& scrollTo) {}
    virtual void Open_SpecialShop() {}
};
