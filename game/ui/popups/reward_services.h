#pragma once
// What the acquisition card and the reward effects ask of the folders above
// them: the blocked-word list and doll packs (shop), season points and the
// post box (online), quest counts and Hana's diary (story), dressing a doll
// graphic and the shelf's sell flag (dolls), the tutorial's progress hooks
// (tutorial). Bound by the folders that provide them; unbound, each answers with the harmless
// default below (no word blocked, no pack, nothing reported).
//
// Dressing may fail by throwing (a doll record naming parts the skeleton
// lacks); callers that must go on catch it.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "game/items/save_manager.h"

// The doll workshop's record of a doll, as the card reads it: what the doll
// renderer draws. UI_DollMake::DollInfo lives in the dolls folder; the
// workshop hands its records over in this shape.
struct DollMakeInfo {
    int m_hp = -1;  // -1 ordinary doll, 0..100 special doll
    // "paper_<part>_<N>" or empty.
    std::string m_headImageName, m_bodyImageName, m_earImageName, m_legImageName, m_tailImageName;
    // Thread item codes; 0 or below for none.
    int m_headThreadCode = 0, m_bodyThreadCode = 0, m_earThreadCode = 0, m_legThreadCode = 0, m_tailThreadCode = 0;
    SaveManager::DecoMap m_dollDecos;  // accessory slot name to accessory item code
};

class RewardShop {
public:
    static constexpr const char* kServiceName = "RewardShop";
    virtual ~RewardShop() = default;
    // The blocked-word lines of the packaged list "miganci", as read (one per
    // line, "\r\n" between lines); empty when the list cannot be read.
    virtual std::vector<std::string> BlockedWordLines() { return {}; }
    // Unpacks count packs of the item; false (nothing granted) for an item
    // that is no pack.
    virtual bool Pack_DollItems(int itemCode, int count) { return false; }
};

class RewardOnline {
public:
    static constexpr const char* kServiceName = "RewardOnline";
    virtual ~RewardOnline() = default;
    // While a season runs, adds count season points with the star effect.
    virtual void Get_Star_forPopup(int count) {}
    // An analytics event of the online facade; it has no effect in this edition.
    virtual void Analytics(const std::string& event, const std::string& name, const std::string& value) {}
};

class RewardStory {
public:
    static constexpr const char* kServiceName = "RewardStory";
    virtual ~RewardStory() = default;
    virtual void Increase_QuestCurrentCount(const std::string& questCode, const std::vector<int>& counts) {}
    virtual void Set_HanaData(const std::string& chapter, const std::string& counter) {}
    virtual bool CanDisplayStory(const std::string& customer, const std::string& chapter) { return false; }
};

class DollDressing {
public:
    static constexpr const char* kServiceName = "DollDressing";
    virtual ~DollDressing() = default;
    // Each dresses the graphic; may throw (see above).
    virtual void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic* graphic) {}
    // The workshop's record, as the card receives it.
    virtual void Set_Doll_withSpine(const DollMakeInfo& doll, engine::SkeletonGraphic* graphic) {}
    virtual void Set_Doll_withSpine(const std::vector<std::string>& paperImages,
                                    const std::vector<std::string>& colorCodes, engine::SkeletonGraphic* graphic) {}
    // A set doll that exists only as its item ("Doll_<N>"): its papers in their own tints.
    virtual void Set_SetDoll_withSpine(int setItemCode, engine::SkeletonGraphic* graphic) {}
    // A world skeleton (the hall's coasters).
    virtual void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonAnimation* world) {}
    // The doll workshop shelf's can-sell flag of a key.
    virtual void Set_CantSell(const std::string& shelfKey, bool canSell) {}
};

class RewardTutorial {
public:
    static constexpr const char* kServiceName = "RewardTutorial";
    virtual ~RewardTutorial() = default;
    // TutorialManager::TUTO_CONDITION values the card reports.
    enum class Condition { MAKE_DOLL = 5, MAKE_FIRST_DREAM = 7 };
    virtual void Check_Condition(Condition condition, int count, bool tutoRightNow) {}
    // TutorialManager::Start_Tutorial(adventure, false); false when it did not start.
    virtual bool Start_Tutorial_Adventure() { return false; }
};
