#pragma once
// The accessory shop: four tabs (all, head, body, etc), each selling one
// random doll accessory for a fixed price in dollars or hearts from its rows
// of "JsonShopData_DollDeco.json". A draw rolls a grade S to E; a grade with
// nothing on offer today gives its turn to the nearest better grade that has
// something (the nearest worse one when none is better). The prize is granted
// and the price paid before the roulette runs, which only shows it. The rate
// page lists each accessory on offer with the chance the draw really gives.
//
// How it fails: a tab with nothing on offer today refuses before anything is
// paid (toast "toast_0271"); too little money opens "simplepopup96" and
// nothing is paid; a row whose "Note" does not read as a date, a date window
// or the running season, or whose "Rate" is no grade S to E, is never offered
// (a malformed date or grade is logged when the tab loads); a row whose item
// the registry lacks is never offered; a missing table leaves the tabs empty,
// so every purchase is refused.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/tables/shop_rows.h"

class ButtonPopup;
class GettingEffect;
class UI_DollAccShop;
class UI_DollAccShop_Percent;

// The shop's tabs and grades, and the rules of the draw, apart from the scene.
namespace DollDecoDraw {
enum class TYPE { all = 0, head, body, etc };
enum class RATE { S = 0, A, B, C, D, E };
inline constexpr int kTypes = 4;
inline constexpr int kRates = 6;
// A roll is 0..999; these are the draw's real widths per 1000 (S 0..80 is
// 81 rolls, E 801..999 is 199), which the rate page shows too.
inline constexpr std::array<int, kRates> kRateWidths = {81, 150, 170, 200, 200, 199};
inline constexpr int kRolls = 1000;
// The roulette's strip and where its prize stands.
inline constexpr int kStripLength = 23;
inline constexpr int kPrizePlace = kStripLength - 3;

// "all", "head", "body", "etc"; a value outside TYPE gives "".
std::string TypeName(TYPE type);
// "S" .. "E".
std::string RateName(RATE rate);
// The grade of a roll; a roll outside 0..999 is clamped into it.
RATE RateOfRoll(int roll);
using Offered = std::array<bool, kRates>;
// The grade that takes a drawn grade's turn: itself when offered, else the
// nearest better offered grade, else the nearest worse; none when no grade is.
std::optional<RATE> TurnOf(RATE drawn, const Offered& offered);
// Rolls per 1000 that end on each grade once empty grades gave their turns away.
std::array<int, kRates> RateShares(const Offered& offered);
// Whether a row with this "Note" is offered on `today` (yyyyMMdd) while
// `season` runs ("" for none): an empty note or the running season's code
// always; a day "yyMMdd" from that day on; "yyMMdd/yyMMdd" from the first day
// up to the day before the second; anything else never.
bool IsOnOffer(const std::string& note, int today, const std::string& season);
// Whether a note reads as one of the forms above, or as a season code ("SP_...").
bool IsReadableNote(const std::string& note);
// A roulette strip of `count` codes over `offered` (distinct while there are
// enough, else every code repeated in a drawn order), with `prize` third from
// the end (kPrizePlace of kStripLength). Empty when nothing is offered or
// count is below 3.
std::vector<int> RouletteStrip(const std::vector<int>& offered, int prize, int count = kStripLength);
}  // namespace DollDecoDraw

// One tab: its rows of the draw table and the button that selects it.
class UI_DollAcc_Category : public engine::Component {
    ENGINE_COMPONENT(UI_DollAcc_Category, engine::Component)
public:
    using TYPE = DollDecoDraw::TYPE;
    using RATE = DollDecoDraw::RATE;

    // Selects this tab in its shop.
    void OnClick();
    // The selected look, or the plain one.
    void Set(bool isOpen);
    // The tab's codes of that grade on offer today, in table order (the rows
    // are read first when the tab holds none).
    std::vector<int> Get_Value_byRank(RATE rate);
    // Every code of the tab the draw can land on today, in table order.
    std::vector<int> Get_OfferedCodes();
    // Which grades have a code on offer today.
    DollDecoDraw::Offered Get_OfferedRates();
    std::vector<int> Make_RandomList_forRandomEffect(int count, int itemCode);
    // Reads the tab's rows again; a missing table keeps what the tab had.
    void Load_JsonData_DollDecoShop(TYPE type);
    void Init_CategoryDict();

    TYPE m_type = TYPE::all;
    engine::Handle<engine::GameObject> m_select;
    engine::Handle<engine::GameObject> m_rightBox;
    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Text> m_text;
    std::string m_code;  // the label's text code
    RowMap<int, RandomDolldecoData> m_typeDollDecoDict;
    std::vector<int> m_codeList;

public:  // life cycle
    void Start() override;

private:
    UI_DollAccShop* Shop() const;
    bool IsOffered(int itemCode, int today, const std::string& season);
    void EnsureLoaded();
};

// The rate page of one tab.
class UI_DollAccShop_Percent : public engine::Component {
    ENGINE_COMPONENT(UI_DollAccShop_Percent, engine::Component)
public:
    using TYPE = DollDecoDraw::TYPE;
    using RATE = DollDecoDraw::RATE;

    void Set_PercentPage(UI_DollAcc_Category& tab);
    void Set_RateList(UI_DollAcc_Category& tab, RATE rate, int share);
    void Set_RateText(const std::string& itemName, float percent);
    void Clear_Text();
    // Bound to the page's backdrop.
    void OnClick_Close();

    engine::Handle<engine::GameObject> m_textObject;
    engine::Handle<engine::Transform> m_textRoot;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_contextText;
    std::vector<engine::Handle<engine::GameObject>> m_textObjectList;
};

class UI_DollAccShop : public engine::Component {
    ENGINE_COMPONENT(UI_DollAccShop, engine::Component)
public:
    using TYPE = DollDecoDraw::TYPE;
    using RATE = DollDecoDraw::RATE;
    static constexpr const char* kNothingOffered = "toast_0271";
    // The grades' widths per 1000 rolls, as the draw uses them.
    static constexpr int m_Srank = DollDecoDraw::kRateWidths[0], m_Arank = DollDecoDraw::kRateWidths[1],
                         m_Brank = DollDecoDraw::kRateWidths[2], m_Crank = DollDecoDraw::kRateWidths[3],
                         m_Drank = DollDecoDraw::kRateWidths[4], m_Erank = DollDecoDraw::kRateWidths[5];

    void Set_CategoryItems(TYPE type);
    void Set_Buttons(const std::string& priceType, int price);
    void Set_Category_UnSelect();
    // Refuses (nothing on offer, too little money) before paying; otherwise
    // grants the prize, pays, and starts the roulette that shows it.
    void OnClick_Buy();
    // The roulette's callback: the prize flies to the editor's button.
    void Getting_Item(int itemCode);
    std::vector<int> Get_RateList(TYPE type, RATE rate);
    void OnClick_Percent();
    void OnClick_Right();
    void OnClick_Left();
    void OnClick_GotoDeco();
    void Open_CurrencyShop();
    void OnClick_Info();
    void OnClick_Back();

    UI_DollAcc_Category* Category(TYPE type) const;
    // The price of a tab, in hundredths of a dollar or in hearts.
    static int PriceOf(TYPE type);
    static bool PaysHearts(TYPE type);
    // What the last purchase drew (0 before any).
    int LastPrize() const { return m_lastPrize; }

    engine::Handle<engine::Text> m_titleText, m_nameText, m_contextText, m_costText;
    engine::Handle<engine::Image> m_priceIcon, m_itemImage;
    engine::Handle<ButtonPopup> m_buyButton;
    engine::Handle<GettingEffect> m_gettingEffect;
    engine::Handle<engine::Transform> m_targetPos;
    engine::Handle<engine::GameObject> m_howto;
    std::vector<engine::Handle<UI_DollAcc_Category>> m_categoryButtons;
    engine::Handle<UI_DollAccShop_Percent> m_percentPage;
    TYPE m_type = TYPE::all;
    int m_cost = 0;
    std::string m_priceType;
    int m_lastPrize = 0;

public:  // life cycle
    void OnEnable() override;
    void Update() override;

private:
    bool CanAfford() const;
    // The grade drawn and the prize of that grade's turn; none when nothing is offered.
    std::optional<int> DrawPrize(UI_DollAcc_Category& tab);
    void Pay();
    void Step(int by);
};
