#pragma once
// The season vote: the candidates of the running season (rows of the vote
// table whose state is the season code), one entry each, and two buttons that
// cast a vote for the selected one for 1 heart or 100.00 dollars. The server
// never answers in this edition, so every count starts at 0 when the popup
// opens and rises only with the votes cast in it; nothing is stored.
//
// How it fails: a vote without a selection shows "toast_0169" and spends
// nothing; too few hearts or dollars opens the not-enough panel and spends
// nothing; a second vote within a second of engine time is ignored. A missing
// or unreadable table leaves every entry as the scene has it (one log line);
// missing labels, icons or anchors are skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/language_manager.h"
#include "game/core/tables/event_rows.h"

class ButtonPopup;
class PopupVote_Item;

class PopupVote : public engine::Component {
    ENGINE_COMPONENT(PopupVote, engine::Component)
public:
    static constexpr int kHeartCost = 1;
    static constexpr int kDollarCost = 10000;  // hundredths: 100.00
    static constexpr float kLockSeconds = 1.0f;

    void Init_PopupVote();
    // Once per life of the popup: nothing when candidates are held.
    void GetSeasonPassVoteDataFromJson(LanguageManager::Language language);
    void Set_Items();
    void Refresh();
    void Select_Vote(const std::string& code);
    void Button_Active();
    void OnClick_Vote_heart();
    void OnClick_Vote_dollar();
    void Increase_Count(const std::string& code);
    // The floating amount at the dollar anchor ("Dollar") or the heart anchor.
    void Instantiate_Toast(const std::string& type, int amount);

    bool CanVote() const { return m_canVote; }
    const std::string& CurrentCode() const { return m_currentCode; }
    const RowList<SeasonPassVoteData>& Candidates() const { return m_seasonPassData; }

    std::string m_currentCode;
    engine::Handle<ButtonPopup> m_heartButton, m_dollorButton;
    engine::Handle<engine::Text> m_title, m_context;
    engine::Handle<engine::GameObject> m_moneyEffect;
    engine::Handle<engine::Transform> m_dollarPos, m_heartPos;
    // False during the second after a vote.
    bool m_canVote = true;

private:
    // The entries in hierarchy order, inactive ones included.
    std::vector<PopupVote_Item*> Entries() const;
    void StyleButtons(const std::string& type);
    void Vote(const std::string& type, int cost);
    engine::Routine Tick();

    RowList<SeasonPassVoteData> m_seasonPassData;
};

// One candidate of the vote; a tap selects it.
class PopupVote_Item : public engine::Component {
    ENGINE_COMPONENT(PopupVote_Item, engine::Component)
public:
    void Init_VoteItem(const std::string& code, const std::string& name, const std::string& imageName, int count);
    // The server's count for a candidate (never called in this edition).
    void Refresh(const std::string& code, int count);
    void Increase_Vote();
    void OnClick();
    void Set_Select(bool isSelect);

    std::string m_code;
    engine::Handle<engine::GameObject> m_select;
    engine::Handle<engine::Text> m_name, m_voteCount;
    engine::Handle<engine::Image> m_iconImage;
    int m_count = 0;

private:
    void Show_Count();
};
