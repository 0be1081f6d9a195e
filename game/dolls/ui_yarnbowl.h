#pragma once
// The yarn bowl screen: surplus items go into a basket, each piece worth a
// fixed number of points, and are fed to the bowl; every 1000 points one
// reward of the 17-slot pack is drawn, shown on a roulette and granted. The
// draw table "JsonYarnBowlData.json" lists what can be fed (Category "Fill")
// and each pack slot's reward rows; slot 0 holds the season's grand prize.
// The saved state lives in the YarnbowlDataController on the same object.
//
// How it fails: nothing throws. A table cell that is not a number reads as 0;
// rows without an integer item code, feed rows worth nothing and prizes the
// item table lacks are left out (logged). A slot without rows draws code 0,
// which is received at once; a drawn rate class with no row draws among the
// whole slot. Before a draw, a receivable slot whose row is gone is drawn
// again, and a pack with nothing left to win is drawn again whole. The
// winner is granted before the points and flags are saved, and the roulette
// only shows it; a refused prize (a full cotton pack) spends nothing. A table
// without a slot-0 group closes the screen as it opens (logged).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/tables/shop_rows.h"
#include "game/dolls/yarnbowl_data_controller.h"
#include "game/ui/main/area_manager.h"

class Item_UI_Yarnbowl;
class UI_YarnbowlPack;
class UI_Yarnbowl_Scroll;
class UI_Yarnbowl_Gauge;
class UI_Yarnbowl_Effect;
class UI_Yarnbowl_Howto;

class UI_Yarnbowl : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl, engine::Component)
public:
    enum class RATE { S = 0, A = 1, B = 2, C = 3, D = 4, E = 5 };
    enum class RATE2 { A2 = 0, B2 = 1, C2 = 2, D2 = 3 };

    static constexpr int m_maxCost = 1000;
    static constexpr int m_cost_speThread = 30;
    static constexpr int m_cost_Soul = 20;
    static constexpr int m_cost_Deco = 50;
    static constexpr int m_Srank = 80, m_Arank = 150, m_Brank = 170, m_Crank = 200, m_Drank = 200, m_Erank = 200;
    static constexpr int m_A2rank = 3, m_B2rank = 15, m_C2rank = 32, m_D2rank = 50;
    static constexpr int kStripLength = 23;
    static constexpr int kStripWinner = 20;
    // In 7 of 100 draws slot 0 stays in the running beside other slots.
    static constexpr int kGrandPrizeStays = 6;

    using Row = std::shared_ptr<RandomYarnbowlData>;
    using Group = RowMap<int, RandomYarnbowlData>;

    // The class a roll names: 0..999 for S..E, 0..99 for A2..D2.
    static std::string RateOfRoll(int roll);
    static std::string Rate2OfRoll(int roll);
    // A row's "Count"; 0 (logged) when it is no number, 0 for no row.
    static int CountOf(const Row& row);
    // The screen above a widget, found once and kept in `cache`.
    static UI_Yarnbowl* Above(const engine::Component& from, engine::Handle<UI_Yarnbowl>& cache);
    static std::string RateName(RATE rate);
    static std::string RateName(RATE2 rate);
    // "~ yy.MM.dd" of a date number text; "" when it is no eight-digit date.
    static std::string SeasonEndText(const std::string& sesson);

    // ---- the table --------------------------------------------------------------
    void GetYarnBowlData();
    // Loads from a given table (tests); `today` is the game day's yyyyMMdd.
    void Load_Table(const engine::Json* table, int today);
    // The game day's yyyyMMdd: clock + 9 h.
    static int Today();

    // Draws one slot's item; code 0 and no row for a slot without rows.
    Row Get_RandomItem_fromGroupItemList(int slotNum, int& itemCode);
    int Get_ItemCode_fromRate(const Group& group, const std::string& rate);
    // The slot's row of that item; none when the group lacks it.
    Row Get_Data(int slotNum, int itemCode);
    void Refresh_ItemList_toSaveData(int slotNum, int itemCode);
    std::string Get_CurrentSeasonEndDay();

    // ---- basket and feeding ---------------------------------------------------
    bool Add_Item_Scroll(int itemCode);
    void Change_GaugeValue(int points);
    void Start_Effect_Remain();
    void End_Effect();
    void Refresh_Items();
    void OnClick_FillYarnbowl();
    bool Recive_Item();
    // The reward's card, then the pack panel.
    void End_Effect(int rewardCode);
    void Check_Reset();

    void Set_Text();
    void Set_Inven();
    void Clear_Inven();
    void Add_Item(int itemCode);
    void OnClick_Back();
    void OnClick_Howto();
    void Open_PackUI();
    void Close_Howto();

    YarnbowlDataController* DataController();
    // Points of one piece of a feedable item; 0 for an item that cannot be fed.
    int FillPoints(int itemCode) const;
    int ChangeCost() const { return m_changeCost; }
    const RowMap<int, RandomYarnbowlData>& FillDatas() const { return m_yarnbowlFillDatas; }
    const TableMap<std::string, Group>& GainDatas() const { return m_yarnbowlGainDatas; }
    // The last draw's strip: item codes and counts, the winner at 20.
    const std::vector<int>& StripCodes() const { return m_stripCodes; }
    const std::vector<int>& StripCounts() const { return m_stripCounts; }
    // The slot the last draw won; -1 before any.
    int LastWonSlot() const { return m_lastWonSlot; }
    // Slot 0's prize as the screen last drew it on opening.
    int GrandPrizeCode() const { return m_grandPrizeCode; }

    RowMap<int, RandomYarnbowlData> m_yarnbowlFillDatas;
    TableMap<std::string, Group> m_yarnbowlGainDatas;
    int m_changeCost = 0;
    engine::Handle<YarnbowlDataController> m_dataController;
    std::vector<int> m_currentGainItemList;

    std::vector<engine::Handle<Item_UI_Yarnbowl>> m_items;
    engine::Handle<engine::GameObject> m_item;  // inventory cell template
    engine::Handle<engine::Transform> m_root;
    engine::Handle<UI_Yarnbowl_Scroll> m_scroll;
    engine::Handle<UI_YarnbowlPack> m_packUI;
    engine::Handle<UI_Yarnbowl_Gauge> m_gaugeUI;
    engine::Handle<UI_Yarnbowl_Effect> m_effect;
    engine::Handle<UI_Yarnbowl_Howto> m_howto;
    engine::Handle<engine::Text> m_title, m_subTitle, m_buttonText, m_warningText, m_chooseText, m_dateText,
        m_noItemsText;
    engine::Handle<engine::Image> m_background;
    std::vector<engine::Handle<engine::Image>> m_edge;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    AreaCover m_cover;
    // After a feed: the emptied basket put away, or its button kept for a full bowl.
    void Settle_Basket();
    void Add_GeneratedFill(const std::vector<int>& codes, int points);
    const Group* GroupOf(int slotNum) const;
    int Points();
    // Takes the basket's pieces from the registry; the points of those taken.
    int Take_BasketItems();
    // False when the prize could not be granted.
    bool Grant(int itemCode, int count);
    // Receivable slots whose prize the table no longer has are drawn again.
    void Redraw_LostSlots();
    std::vector<int> ReceivableSlots();
    // The pack drawn again without its panel.
    void Reset_Pack();
    void ShowGrandPrizeColours();

    std::vector<int> m_stripCodes, m_stripCounts;
    int m_lastWonSlot = -1;
    int m_grandPrizeCode = 0;
};
