#pragma once
// The penguin merchant's special shop: four categories (a free gift, dolls,
// tea materials, harvest goods), each opening a pack of up to five drawn
// offers once its cool time has run out. One offer of a pack is taken (free)
// or bought (dollars or hearts); the rest is then sold out. The pack, the
// taken offers and each cool time's end survive a restart in the general info
// (CAT + "shop", CAT + "_buy", "Buy_*", "CoolTime_*").
//
// How it fails: a saved pack entry that does not parse (or prices below 0,
// no items, a total past int) is dropped with a log line, the rest stays;
// a row without any price is left out of a pack; a draw that runs out of
// picks gives a smaller pack; an item at its maximum is neither paid for nor
// marked ("toast_0035"); too little money toasts "toast_0121" and opens the
// currency shop with nothing changed.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class ButtonPopup;
class Item_UI;
class SpecialShopData;

namespace special_shop {

enum class CATEGORY { FREE = 0, DOLL = 1, TEA = 2, HARVEST = 3, NONE = 4 };

// The enumerator's name: the stem of the saved keys ("FREEshop", "TEA_buy").
const char* Name(CATEGORY category);

// "HH : MM : SS" of seconds left, the seconds counted up one (0.5 s reads
// 00 : 00 : 01, 59.5 s 00 : 01 : 00, 60 s 00 : 01 : 01).
std::string ClockText(float seconds);

// One offer: [type ("Dollar" or "Heart"), unit cost, item count].
using Offer = std::array<std::string, 3>;
// Item code -> offer, in draw order (a code appears once).
using PackData = std::vector<std::pair<int, Offer>>;

// "code,type,cost,count" entries joined by "/".
std::string WritePack(const PackData& pack);
// The saved text back; an entry that does not read as four fields (an integer
// code, "Dollar" or "Heart", a cost of 0 or more and at least one item,
// their product within int) or repeats a code is dropped with a log line
// naming `key`.
PackData ReadPack(const std::string& text, const std::string& key);

// The taken list: item codes joined by ","; whole entries are compared.
bool ListHolds(const std::string& list, int code);
std::string ListWith(const std::string& list, int code);

// One value from a step list: one entry gives it; two or more give a uniform
// integer from the first to the second, both included (swapped when given
// the wrong way round). An empty list gives 1.
int PickFromRange(const std::vector<int>& values);

// The seconds, saved key, colour and feature of a category.
struct CategoryRule {
    CATEGORY category;
    float coolSeconds;
    const char* coolKey;
    const char* colour;
    const char* tableCategory;  // "" for the free table
    const char* titleCode;      // the category text
    const char* lockedCode;     // "" when never locked
};
const CategoryRule& RuleOf(CATEGORY category);

// True when the category's feature is not open yet (DOLL before making
// dolls, HARVEST before the garden).
bool IsLocked(CATEGORY category);
// The running cool time (the shop manager's) and its setter.
float CoolTime(CATEGORY category);
void SetCoolTime(CATEGORY category, float seconds);
// The running cool time set to `seconds` and its end stamp saved with it, so
// a restart reads the same end.
void StartCoolTime(CATEGORY category, float seconds);
// The row of the category's table; null when it lacks the code.
const SpecialShopData* RowOf(CATEGORY category, int code);
// "Buy_FreeShopItem" for FREE, "Buy_" + CAT otherwise.
std::string SpentKey(CATEGORY category);

}  // namespace special_shop

class SpecialShopUI;

// One category's tab: its countdown, lock and badge, and the pack it draws.
class SpecialShop_CategoryButton : public engine::Component {
    ENGINE_COMPONENT(SpecialShop_CategoryButton, engine::Component)
public:
    using CATEGORY = special_shop::CATEGORY;
    static constexpr int kPackSize = 5;
    static constexpr int kMaxPicks = 100;

    void Init();
    void Update_UI();
    void Set_LockUI();
    void OnClick();
    void TurnOff_Selected();
    // A new pack drawn, priced and saved.
    void Set_Data();
    // Cool time back to its full length, its end stamp saved.
    void Reset_CoolTime();

    std::vector<int> GetRandomItemCodes();
    static int Set_Special_Cost(const std::vector<int>& values) { return special_shop::PickFromRange(values); }
    static int Set_Special_Count(const std::vector<int>& values) { return special_shop::PickFromRange(values); }
    static special_shop::Offer Make_Arr(const std::string& type, int cost, int count);
    special_shop::PackData Get_ItemDict(CATEGORY category);
    void Save_ItemDict(CATEGORY category);
    const special_shop::PackData& DATA() const { return m_packData; }

    // ---- scene fields ----
    CATEGORY m_category = CATEGORY::NONE;
    engine::Handle<engine::Text> m_timeText;
    engine::Handle<engine::GameObject> m_lock;
    bool m_canUse = true;
    float m_time = 0.0f;
    std::vector<int> m_currentItemCodes;

public:  // life cycle
    void Update() override;

private:
    SpecialShopUI* Screen() const;
    void ShowChild(const char* name, bool shown);
    void ShowBadge(bool shown);
    void Price(int code);
    special_shop::PackData m_packData;
};

// One slot of the open pack.
class Button_SpecialStoreItem : public engine::Component {
    ENGINE_COMPONENT(Button_SpecialStoreItem, engine::Component)
public:
    using CATEGORY = special_shop::CATEGORY;
    void Initiate(CATEGORY category, int code, int count, const std::string& type, int cost);
    void OnClick();
    // The free take and the paid purchase; each checks room first.
    void Get();
    void Buy();
    void ShowSoldOut(bool shown);
    bool IsSoldOut() const;
    int Code() const { return m_code; }

    // ---- scene fields ----
    CATEGORY m_category = CATEGORY::NONE;
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Image> m_moneyTypeImage;
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<engine::Text> m_itemCount;
    engine::Handle<engine::GameObject> m_soldOut;
    std::string m_priceType;
    int m_totalCost = 0;
    int m_totalCount = 0;

private:
    bool HasRoom() const;
    void Taken(const std::string& titleText, const std::string& contentCode);
    int m_code = 0;
};

class SpecialShopUI : public engine::Component {
    ENGINE_COMPONENT(SpecialShopUI, engine::Component)
public:
    using CATEGORY = special_shop::CATEGORY;
    static constexpr const char* kTicket = "item_SpecialShop_1";

    void OnClick_Button();
    void ChangeUI(CATEGORY category);
    void Open_Pack(CATEGORY category, const special_shop::PackData& pack);
    void Open_PackAnim();
    void Close_PackAnim();
    void TurnOff_Item() { Close_PackAnim(); }
    void Show_AD();
    void Init_Time();
    void Use_PenguinPhone();
    void SoldOut_AllItem();
    void DontSee();
    void Set_NotOpen();
    void Change_baseColor(CATEGORY category);
    bool CanBuyItem(CATEGORY category, int code);
    void Set_BuyList(CATEGORY category, int code);
    void Reset_BuyList(CATEGORY category);
    void SetTimerText(float seconds);
    void PlaySound(const std::string& clip);
    std::vector<SpecialShop_CategoryButton*> CategoryButtons() const;

    // ---- scene fields ----
    CATEGORY m_category = CATEGORY::NONE;
    float m_time = 0.0f;
    bool m_isNotOpen = false;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_categoryText;
    engine::Handle<engine::Text> m_penguinContextText;
    engine::Handle<engine::Text> m_notOpenText;
    engine::Handle<engine::Image> m_baseImage;
    engine::Handle<ButtonPopup> m_button;
    engine::Handle<engine::Image> m_buttonImage;
    engine::Handle<engine::Text> m_buttonText;
    engine::Handle<engine::Text> m_buttonSmallText;
    engine::Handle<engine::GameObject> m_packRoot;
    engine::Handle<engine::GameObject> m_itemListRoot1;
    engine::Handle<engine::GameObject> m_itemListRoot2;
    std::vector<engine::Handle<Button_SpecialStoreItem>> m_itemObjectList;

public:  // life cycle
    void OnEnable() override;
    void Update() override;

private:
    void ShowRows(bool shown);
    void CollectItems(engine::GameObject* row);
    void OpenNewPack();
    void ResetCoolTimeNow();
    void ShowResaleNotice();
    void SetPackClosed(bool closed);
};
