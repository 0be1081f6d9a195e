#pragma once
// The reward slots of the season pass screen. A stage (SeasonPassItem_Pair) is
// a free slot and a pay slot with the stage number and three progress dots; the
// final, repeatable stage is one slot on its own. A slot shows its reward icon
// (and copies "Item2", "Item3" ... for further items), a receive button while
// the reward can be taken and, on the pay track, a lock while the pass is not
// owned. A tap takes the reward, offers the pass or the season's decoration,
// or explains in an item popup why nothing can be taken.
//
// How it fails: a reward item the item table lacks shows no icon, grants
// nothing and is left out of the acquisition card's names; a missing popup
// row, shop row or scene part makes its step do nothing. Nothing throws.
#include <string>
#include <vector>

#include "engine/ui/ui.h"

class Item_UI;
class PopupSeasonPass;

class SeasonPassItem : public engine::Component {
    ENGINE_COMPONENT(SeasonPassItem, engine::Component)
public:
    // Deco rewards offered for sale in place of the pass.
    static bool IsDecoItem(const std::string& variableName);
    static constexpr const char* kReciveCosterKey = "SP_2112_ReciveCoster";

    // isOpen: the pay track is locked (no pass owned).
    void Init_PassItem(int itemCode, int count, int stage, bool isActive, bool canRecive, bool isOpen,
                       bool isLastItem);
    void Init_PassItem(const std::vector<int>& itemCodes, int count, int stage, bool isActive, bool canRecive,
                       bool isOpen, bool isLastItem);
    void Refresh(bool isActive, bool canRecive, bool isOpen, bool isLastItem);
    void Clear_Tmp();
    void Set_Refresh_SP2112Exception(bool isActive);

    void OnClick_Receive();
    void Buy();
    void Buy_SeasonPass();
    // The season decoration's offer and purchase.
    void Buy_SP();
    void Buy_SpecialItem();
    void DontGetToast();

    bool IsPaySlot() const { return m_locker.get() != nullptr; }
    bool CanTakeNow() const;
    const std::vector<int>& Codes() const { return m_codes; }

    engine::Handle<Item_UI> m_item;
    std::vector<engine::Handle<Item_UI>> m_itemTmp;
    engine::Handle<engine::GameObject> m_locker;
    engine::Handle<engine::Image> m_buttonImage;
    engine::Handle<engine::Image> m_buttonGiftImage;
    engine::Handle<engine::Text> m_stageText;
    int m_stageNum = 0;
    int m_itemCount = 0;
    bool m_isLastItem = false;
    bool m_isActive = false;
    bool m_canRecive = false;

private:
    void ShowState(bool canRecive, bool isOpen);
    void SetButtonEnabled();
    bool IsStage28Exception() const;
    void Grant();
    void GrantStage28();
    void GrantLateCoaster();
    void OfferDeco();
    void RefreshScreen();
    std::string MainItemName() const;

    // The reward codes: the main item first, then one per copy.
    std::vector<int> m_codes;
};

class SeasonPassItem_Pair : public engine::Component {
    ENGINE_COMPONENT(SeasonPassItem_Pair, engine::Component)
public:
    void Init_SeasonPassItem(int stage, int freeCode, int freeCount, int payCode, int payCount, bool isActive,
                             bool freeCanRecive, bool payCanRecive, bool isOpen);
    void Init_SeasonPassItem(int stage, int freeCode, int freeCount, const std::vector<int>& payCodes, int payCount,
                             bool isActive, bool freeCanRecive, bool payCanRecive, bool isOpen);
    void Refresh(bool isActive, bool freeCanRecive, bool payCanRecive, bool isOpen);
    int STAGE() const { return m_stageNum; }

    engine::Handle<engine::Text> m_stageText;
    engine::Handle<SeasonPassItem> m_freeItem, m_payItem;
    engine::Handle<engine::Image> m_freeDot, m_payDot, m_stageDot;
    int m_stageNum = 0;

private:
    void InitFree(int stage, int freeCode, int freeCount, bool isActive, bool freeCanRecive, bool isOpen);
    void SetDots(bool isActive, bool payLocked);
};
