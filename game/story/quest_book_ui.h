#pragma once
// The note book's quest page: on the left one row per quest the player holds
// (the daily quest, the final daily quest, the listed quests, then empty
// places up to five), on the right the shown quest's owner, title, request,
// needed items, rewards, the items handed over at its start, a how-to button
// and the main button that hands a cleared quest in or offers to drop a side
// or repeat quest. While shown the hall takes no customer; hiding the page
// gives the hall back the open flag it had.
//
// The page's list is the quest engine's own active list (a reference, not a
// copy), so a quest handed in, dropped or timed out here leaves the engine at
// once. How it fails: a missing template or scene part is skipped (one log
// line); a hand-in whose quest is no longer clear when checked again takes
// and gives nothing; the main button without a row for its quest does nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/core/tables/quest_rows.h"
#include "game/story/item_quest.h"

class ButtonQuest;

class QuestBookUI : public engine::Component {
    ENGINE_COMPONENT(QuestBookUI, engine::Component)
public:
    // ---- showing
    void Init(const std::string& code, int itemCode);
    void ResetQuestButtons();
    void AddQuest(const std::string& code, const std::string& endStamp, int randItemCode);
    void RemoveQuestButton(const std::string& code);
    void RemoveQuest();  // the drop question's left button
    void TurnOnUI();
    void TurnOffUI();
    void ChangeQuestCode(const std::string& code) { Init(code, -1); }

    // ---- buttons
    void OnClick();
    void OnClick_HowTo();
    void OnClick_GiveItemChat();
    void InitButtonSelectedState();
    void ChangeButtonState(bool clear);
    void DisplayGettingPopup(const std::vector<int>& itemCodes);
    void DisplayGettingPopup(int itemCode);
    // Whether the quest is still clear when judged again now (the poll and the
    // doll checks run first): a hand-in never completes on a stale flag.
    static bool StillClear(const std::string& code);
    // A quest whose countdown ran out: a listed one is dropped as the page's
    // drop does, a daily one only taken off.
    void TimeOut(const std::string& code);
    // Bound to no control: reports the last quest given to Init.
    void Test_Clear_Quest();

    // ---- look-ups (the note book passes these on)
    std::shared_ptr<questData> GetQuestData(const std::string& code);
    std::string GetQuestCode(int number);
    int Get_CurrentQuestCount();
    std::vector<std::string>& Get_CurrentQuestCodeList();
    int Get_QuestNumber() { return 0; }
    int Get_TotalClearCount();
    static std::string MakeContext(const std::string& context, const std::string& content);

    const std::string& CurrentQuestCode() const { return m_currentQuestCode; }
    int QuestNumber() const { return m_questNumber; }
    bool IsClear() const { return m_isClear; }
    // Rows in creation order: listed quests, empty places, final daily, daily.
    std::vector<ButtonQuest*> Rows() const;
    // The row of a quest; null without one.
    ButtonQuest* RowOf(const std::string& code) const;

    // Scene parts (docs/scene-names.md), found by name when unset.
    engine::Handle<engine::Image> m_cover;
    engine::Handle<engine::GameObject> m_giveItemIcon, m_howtoButton, m_giveItemChat;
    engine::Handle<engine::Transform> m_needItemRoot, m_gainItemRoot, m_giveItemRoot, m_buttonRoot;
    engine::Handle<engine::GameObject> m_itemObject, m_buttonQuest, m_button;
    engine::Handle<engine::Text> m_titleText, m_contextText, m_needItemText, m_rewardItemText, m_questRibbonText;
    engine::Handle<engine::SkeletonGraphic> m_skeletonGraphic;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Read by the plays: the quest shown and whether it is clear.
    std::string m_currentQuestCode;
    bool m_isClear = false;

private:
    using Icons = std::vector<engine::Handle<engine::GameObject>>;
    using IconType = Item_Quest::TYPE;
    std::vector<std::string>& List();
    bool Holds(const std::string& code) const;  // listed, daily or final daily
    std::string NextShown() const;
    void ShowNext();
    void FindParts();
    void ClearIcons(Icons& icons);
    void CreateItemUI(std::string name, int count, IconType type, engine::Transform* parent, Icons& list,
                      const std::string& kind);
    ButtonQuest* MakeRow(const questData& row, const std::string& endStamp, int randItemCode);
    void MakeDailyRow(int slot);
    void ShowOwner(const std::string& owner);
    void ShowTexts(const std::string& code, const questData& row);
    void ShowGive(const questData& row, bool daily);
    void ShowGain(const std::string& code, const std::shared_ptr<questData>& row, bool daily);
    void ShowNeed(const std::string& code, const questData& row, bool daily);
    void StartCheck();
    void StopCheck();
    void HandIn(const std::string& code);
    void AskDrop(const std::string& code, const std::string& kind);
    engine::Routine CheckClear();

    std::map<std::string, bool> m_clearDatas;
    Icons m_needItemList, m_gainItemList, m_giveItemList;
    std::vector<engine::Handle<engine::GameObject>> m_buttonList;
    int m_randItemCode = -1;
    int m_questNumber = 0;
    std::string m_SelectCode;
    // The hall's open flag when the page was shown, given back when hidden.
    std::optional<bool> m_hallOpenBefore;
};
