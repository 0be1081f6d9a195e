#pragma once
// The season pass screen on Canvas/SeasonPass: the season's banner, title,
// icon and end date, the points against the next threshold, a scrolling column
// of stages (free and pay slot each, see season_pass_item.h) ending in the
// final, repeatable stage, the pass button, an information panel and a
// shortcut to the season vote. Showing the object rebuilds it from the season
// manager's rows and the saved marks; taps on slots refresh it in place.
//
// How it fails: no rows for the running season builds no stages and sets
// nothing else up; no season row in the vote table leaves title and icon as
// they were; a missing banner or icon sprite is logged and skipped; a reward
// item the item table lacks is logged and its reward skipped (a stage without
// a known free reward is not shown); "SeasonPass" without a currency-shop row
// offers nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/language_manager.h"
#include "game/core/tables/event_rows.h"

class SeasonPassItem;
struct SeasonPassLevel;

class SeasonPassInfo : public engine::Component {
    ENGINE_COMPONENT(SeasonPassInfo, engine::Component)
public:
    void OnEnable() override;
    void TurnOff_Info();

    engine::Handle<engine::Text> m_title, m_context;
};

class PopupSeasonPass : public engine::Component {
    ENGINE_COMPONENT(PopupSeasonPass, engine::Component)
public:
    // Offers the pass ("simplepopup35" with its currency-shop price); onBuy
    // goes on the right button. Nothing without a shop row or pass item.
    static void Offer_Pass(std::function<void()> onBuy);
    // The season's end date ("~ 21.12.26") and its long picture; "" for a code the screen does not know.
    static std::string DateTextOf(const std::string& seasonCode);
    static std::string PictureOf(const std::string& seasonCode);
    // The threshold shown after the points: the Need of the first row above
    // the points, or the last row's once it is reached.
    static int Get_Require(const std::vector<SeasonPassLevel>& rows, int points);
    // The Level of that row; the last row's once its Need is reached; "1" when none is above.
    static std::string Get_Stage(const std::vector<SeasonPassLevel>& rows, int points);
    // The pass item ("SeasonPass") is held.
    static bool OwnsPass();

    void Reset_Data();
    void Refresh();
    void GetSeasonPassVoteDataFromJson(LanguageManager::Language language);
    void Init();
    void Set_ItemList();
    void Clear_Items();
    void Set_Gauge();
    void Set_Gauge_Refresh();
    void Set_Text();
    int Get_Require() const { return Get_Require(Rows(), m_currentEXP); }
    std::string Get_Stage() const { return Get_Stage(Rows(), m_currentEXP); }

    void OnClick_SeasonInco();
    void OnClick_SeasonVote();
    void OnClick_Gauge();
    void OnClick_Pay();
    void OnClick_Info();
    void Buy();
    void Buy_CurrencyItem();

    const std::vector<engine::Handle<engine::GameObject>>& Stages() const { return m_seasonPassItemPairList; }

    engine::Handle<engine::Image> m_title;
    engine::Handle<engine::Text> m_titleText, m_dateText;
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Transform> m_itemRoot, m_contentRoot;
    engine::Handle<engine::Scrollbar> m_scrollbar;
    engine::Handle<engine::GameObject> m_info;
    engine::Handle<engine::GameObject> m_buttonPay;
    engine::Handle<engine::GameObject> m_seasonPassItemPair;
    engine::Handle<SeasonPassItem> m_lastItem;
    engine::Handle<engine::Slider> m_slider;
    engine::Handle<engine::Image> m_pointGauge, m_lastGauge, m_lastStageDot;
    engine::Handle<engine::Text> m_pointText, m_stageText;
    // The label of how many times the final reward can be taken now.
    engine::Handle<engine::Text> m_sticker;
    int m_maxEXP = 0;
    int m_currentEXP = 0;
    // How many times the final reward can be taken now ("" below its last 100 points).
    std::string m_getCount_sticker;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    // A bought pass arrives after the purchase's video, later than the buy's
    // own Refresh: the screen redraws when it does.
    void Update() override;

private:
    const std::vector<SeasonPassLevel>& Rows() const;
    void ShowTexts();
    void SetTitleBanner();
    void BuildStage(int stage, const SeasonPassLevel& row, int freeCode, const std::vector<int>& payCodes, int payCount);
    void SetLastItem();
    // How many of the final reward's main item are owned.
    int LastOwned() const;
    bool LastReached() const;
    void SetLastDot(bool reached);
    void SetGauges();
    engine::Routine ScrollSet();

    std::vector<engine::Handle<engine::GameObject>> m_seasonPassItemPairList;
    bool m_passShown = false;  // the pass was held when the stages were last drawn
    std::shared_ptr<SeasonPassVoteData> m_seasonPassDataData;
    // The main item of the final reward (0 for none or unknown).
    int m_lastCode = 0;
};
