#pragma once
// The popup layer of scene "Main": the one entry point through which every
// subsystem shows a confirmation, a toast, an item card, an acquisition card,
// the reward roulette, the not-enough and tip panels and the information
// popups; the full-screen blocker behind open popups ("RightBox"), which a
// tap or the back key uses to close them; and the game's text table (text
// code -> text), which also answers TextTable::Resolve for every row loader.
//
// Failures are not fatal: a missing table gives an empty one (every code then
// shows as itself); a popup code a table lacks opens nothing, logs the code
// and reports false; a popup the scene lacks is skipped with a log line.
// Table texts are filled with engine::FormatSafe only, so a stray brace in a
// table never throws.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/resource_manager.h"
#include "game/core/singleton.h"
#include "game/core/tables/popup_rows.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/popups/popup_notice.h"
#include "game/ui/popups/random_scroll_effect.h"
#include "game/ui/widgets/popup_types.h"

class PopupSimple;
class PopupToast;
class PopupItem;
class PopupTerms;
class PopupPhoto;

// The back key is released to one consumer per press: its handlers take
// their turns in this execution order, and the first that acts on a release
// consumes it (engine::Input::ConsumeBack), so each later handler judges the
// state from before the release. Popups close first, then the topmost
// screen, and only with nothing open does the game manager ask to quit.
namespace BackKeyOrder {
constexpr int Popups = -300;
constexpr int Screens = -200;
constexpr int QuitQuestion = -100;
}  // namespace BackKeyOrder

class PopupManager : public Singleton<PopupManager> {
    ENGINE_COMPONENT(PopupManager, engine::Component)
public:
    using Click_Func = PopupClickFunc;
    using ATLAS = ResourceManager::ATLAS;
    using Texts = std::vector<std::string>;
    using ItemInfoPtr = ItemManager::ItemInfoPtr;
    // Layer sprite name -> anchored position.
    using LayerPositions = std::map<std::string, engine::Vector2>;

    // One row of the text table.
    struct OutputData {
        std::string m_strCode, m_strKind, m_strOwner, m_strContext;
    };

    // The scene's popup layer, without making one (the row loaders' texts
    // must not create it in a scene that has none); null then.
    static PopupManager* Existing();

    // ---- texts ------------------------------------------------------------------
    // The text of a code; a code the table lacks comes back unchanged, so
    // ready text passes through. Loads the table first when it is empty.
    std::string GetOutputContext(const std::string& code);
    // The whole row, or null.
    const OutputData* GetOutputData(const std::string& code);
    // "JsonOutput_<language>.json"; nothing when rows are already held.
    void GetToastPopupDataFromJson(LanguageManager::Language language);
    size_t OutputRowCount() const { return m_outputData.size(); }

    // ---- simple popups (false: unknown code or no simple popup) ----------------
    bool Initiate_SimplePopup(const std::string& popupCode, Click_Func left, Click_Func right, ATLAS atlas,
                              const std::string& priceType, int price, const std::string& name, Click_Func ad = {});
    bool Initiate_SimplePopup(const std::string& popupCode, Click_Func left, Click_Func right, ATLAS atlas,
                              const std::string& priceType, int price, const Texts& texts);
    bool Initiate_SimplePopup(const ItemInfoPtr& info, const std::string& popupCode, Click_Func left, Click_Func right,
                              ATLAS atlas, const std::string& priceType, int price);
    bool Initiate_SimplePopup(int itemCode, const std::string& popupCode, Click_Func left, Click_Func right,
                              ATLAS atlas, const std::string& priceType, int price);
    bool Initiate_SimplePopup(int itemCode, const std::string& popupCode, Click_Func left, Click_Func right,
                              ATLAS atlas, const std::string& priceType, int price, const Texts& texts);
    // The shop item's confirmation; prices are the shop row's price texts.
    bool Initiate_SimplePopup(const ItemInfoPtr& info, const std::string& popupCode, Click_Func left, Click_Func right,
                              const std::string& priceType, const Texts& prices, ATLAS atlas);
    bool Initiate_SimplePopup_changeIcon(const std::string& popupCode, Click_Func left, Click_Func right, ATLAS atlas,
                                         const std::string& spriteName);
    bool Initiate_SimplePopup_forReproduct(const std::string& popupCode, Click_Func left, Click_Func right,
                                           const ItemInfoPtr& info, const Texts& names, int heartPrice,
                                           int dollarPrice);
    // Looks the code up and shows nothing (the tall popup is not used).
    bool Initiate_SimplePopup_long(const std::string& popupCode, Click_Func left, Click_Func right, ATLAS atlas,
                                   const std::string& priceType, int price, const std::string& imageName);
    void Change_ButtonType_inSimplePopup(const std::string& leftType, const std::string& rightType);
    void Set_SimplepopupTimer(float seconds);
    std::shared_ptr<SimplePopupData> SimplePopupRow(const std::string& popupCode) const;

    // ---- toast and item popups ---------------------------------------------------
    // One line for 3 s of frame time; position and time are not used. False
    // without a toast in the scene.
    bool Initiate_ToastPopup(const std::string& text, engine::Vector3 position = {}, float time = 0.0f);
    bool Initiate_ItemPopup(const std::string& popupCode, int itemCode, Click_Func left, Click_Func context,
                            Click_Func right, bool isRedPrice, const Texts& iconNames = {},
                            const Texts& iconTexts = {});
    bool Initiate_ItemPopup(const std::string& popupCode, int itemCode, const Texts& layerNames, Click_Func left,
                            Click_Func context, Click_Func right, bool isRedPrice, const Texts& iconNames = {},
                            const Texts& iconTexts = {});
    bool Initiate_ItemPopup(const std::string& popupCode, const LayerPositions& positions, int itemCode,
                            const Texts& upperIcons, int stockItemCode, const Texts& layerNames, Click_Func left,
                            Click_Func context, Click_Func right, bool isRedPrice, const Texts& iconNames = {},
                            const Texts& iconTexts = {});
    bool Initiate_ItemPopup(const std::string& popupCode, const LayerPositions& positions,
                            const std::vector<int>& itemCodes, const Texts& upperIcons, int stockItemCode,
                            const Texts& layerNames, Click_Func left, Click_Func context, Click_Func right,
                            bool isRedPrice, const Texts& iconNames = {}, const Texts& iconTexts = {});
    void Set_ItemPopup_Upper(bool supplement, bool timer);
    std::shared_ptr<ItemPopupData> ItemPopupRow(const std::string& popupCode) const;

    // ---- acquisition cards (each shows the blocker and plays "sfx_new") ---------
    using POPUP_TYPE = PopupNotice::POPUP_TYPE;
    using SaveDollInfo = SaveManager::SaveDollInfo;
    bool Initiate_GettingPopup(const std::string& title, const std::string& textCode, const std::vector<int>& itemCodes,
                               POPUP_TYPE type, const std::string& context);
    bool Initiate_GettingPopup(const std::string& title, const std::string& textCode, int itemCode, POPUP_TYPE type);
    bool Initiate_GettingPopup(const std::string& title, const std::string& textCode, int itemCode, POPUP_TYPE type,
                               const Texts& imageNames);
    bool Initiate_GettingPopup_Doll(const std::string& key, const std::string& title, const SaveDollInfo& doll,
                                    const std::string& name, bool isSpecial, bool isOpenPopupBase, bool isInputBoxOpen);
    bool Initiate_GettingPopup_Doll(const std::string& key, const std::string& title, const Texts& partImages,
                                    const Texts& colorCodes, const std::string& name, bool isSpecial,
                                    bool isOpenPopupBase, bool isInputBoxOpen);
    bool Initiate_GettingPopup_Doll(const std::string& key, const std::string& title, const std::string& textCode,
                                    const Texts& partImages, const Texts& colorCodes, const std::string& name,
                                    bool isSpecial, bool isOpenPopupBase, bool isInputBoxOpen);
    bool Initiate_GettingPopup_Doll(const std::string& key, const std::string& title, const std::string& textCode,
                                    const SaveDollInfo& doll, const std::string& name, bool isSpecial,
                                    bool isOpenPopupBase, bool isInputBoxOpen);
    bool Initiate_GettingPopupDisplay_Doll(const std::string& key, const SaveDollInfo& doll, bool isNote);
    bool Initiate_GettingPopupDisplay_Doll(const std::string& key, const DollMakeInfo& doll, bool isNote);
    bool Initiate_GettingPopupDisplay_Doll(int itemCode, const Texts& imageNames, const Texts& codes, bool isNote);
    bool Initiate_GettingPopupDisplay_Doll_noHP(const std::string& key, const std::string& titleCode,
                                                const SaveDollInfo& doll, bool isNote);
    // Plays no sound.
    bool Initiate_GettingPopupDisplay_DollDeco(const std::string& titleCode, int itemCode, const DollMakeInfo& doll);
    bool Initiate_GettingPopupDisplay_Tea(int itemCode, const Texts& imageNames);

    // ---- reward roulette -----------------------------------------------------------
    // Up to five distinct rows that have not expired (the last day a row may
    // be drawn is its "ExpireDate", yyyyMMdd on the game clock + 9 hours),
    // in draw order; every valid row once when fewer are valid. The count
    // argument is not used.
    RowList<RandomRewardData> Get_RandomItemList(int count = 5);
    // Shows the blocker with its button off and starts the roulette; with no
    // valid row it shows nothing and logs.
    void Init_RandomRoullet(RandomScrollEffect::Click_Func onReward);
    // With displayOnly the caller has granted and saved the reward already.
    void Init_RandomRoullet_dollDeco(const std::vector<int>& itemCodes, RandomScrollEffect::Click_Func onReward,
                                     bool displayOnly = false);
    void Init_RandomRoullet_dollDeco(const std::vector<int>& itemCodes, const std::vector<int>& counts,
                                     RandomScrollEffect::Click_Func onReward, bool displayOnly = false);
    const RowList<RandomRewardData>& RandomRewards();

    // ---- regional panels (they close themselves) ---------------------------------
    void ShowHeartNoEnoughPop();
    void ShowMoneyNoEnoughPop();
    void ShowTipPop();

    // ---- information popups and banners ------------------------------------------
    // Pauses the game clock and opens the terms popup; no blocker.
    void Display_GameTerms();
    void Display_Terms_ForShop();
    void Display_PopupVote();
    // Neither opens a page the how-to table lacks: nothing is shown or locked.
    void Display_HowTo(const std::string& name);
    // The how-to page a feature shows the first time: a tap on the blocker
    // within a second of it closes nothing.
    void Display_HowTo_first(const std::string& name);
    void OnClick_Tuto();
    void Display_Photo_Doll(const SaveDollInfo& doll);
    void Display_Photo_Doll(int itemCode);
    void Display_Photo_Tea(int itemCode);
    void Show_Notice(const std::string& key, const std::string& title, const std::string& text, bool isOption);
    // The fever banner for 1.5 s.
    void Start_PeverEffect();
    void Start_PeverEffect_TodayMenu();
    bool IsGameTermsShown() const;

    // ---- blocker and closing -------------------------------------------------------
    bool CantTurnOff() const { return m_cantTurnOff; }
    void SetCantTurnOff(bool value) { m_cantTurnOff = value; }
    // True when neither the blocker nor the how-to page is shown.
    bool IsTurnOff_All() const;
    // Closes every popup and shows the main screen's buttons again, unless
    // CantTurnOff is set; during a first how-to page's second it only starts
    // the page's lock again.
    void OnClick_RightBox();
    void Disable_RightBox();
    // While the blocker's button is off a tap on it does nothing; it still covers the screen.
    void TurnOffButton_RightBox();
    void TurnOnButton_RightBox();

    // ---- scene fields (found among the children when left empty) -------------------
    engine::Handle<PopupToast> m_popupToast;
    engine::Handle<PopupSimple> m_popupSimple, m_popupSimple_long;
    engine::Handle<PopupItem> m_popupItem;
    engine::Handle<PopupNotice> m_popupNotice;
    engine::Handle<PopupTerms> m_Withdrawalterms, m_GameTermsObject;
    engine::Handle<PopupPhoto> m_photoForShare, m_photoForDisplay;
    engine::Handle<engine::GameObject> m_popupTuto, m_PopupServerNotice, m_noticeObject;
    engine::Handle<engine::GameObject> m_rightBox, m_howtoImage, m_peverEffect, m_vote;
    engine::Handle<RandomScrollEffect> m_randomEffect;
    engine::Handle<engine::GameObject> heartPop, moneyPop, tipPop;
    bool m_cantTurnOff = false;
    bool m_isFirst = false;
    std::string m_key;
    static constexpr const char* m_noticeKey = "NoticeKey";

public:  // life cycle
    void Awake() override;
    void Update() override;

private:
    void FindChildren();
    void LoadSimplePopups();
    void LoadItemPopups();
    void GetRandomItemDataFromJson();
    void ShowBlocker();
    // True when the how-to page has a row for `name`; else one log line.
    bool HowToPageExists(const std::string& name);
    void CloseAll();
    bool OpenCheck(const char* what, bool present, const std::string& code);
    PopupSimple* SimpleFor(const std::string& popupCode, std::shared_ptr<SimplePopupData>& row);
    PopupItem* ItemFor(const std::string& popupCode, std::shared_ptr<ItemPopupData>& row);
    PopupNotice* NoticeCard();
    // Shows the blocker and fills the acquisition popup; false without one.
    bool OpenCard(const std::function<void(PopupNotice&)>& fill, bool withSound = true);
    void StartRoulette(const std::function<void(RandomScrollEffect&)>& start);
    void ShowRegionalPanel(const engine::Handle<engine::GameObject>& panel);
    void NewNotice(bool isFirst, bool isOption, const std::string& key, const std::string& title,
                   const std::string& text);
    void ShowPever(bool today);
    engine::Routine HidePever();
    engine::Routine HowtoLock();

    RowMap<std::string, OutputData> m_outputData;
    RowMap<std::string, SimplePopupData> m_simplePopupDict;
    RowMap<std::string, ItemPopupData> m_itemPopupDict;
    RowList<RandomRewardData> m_randomDataList;
};
