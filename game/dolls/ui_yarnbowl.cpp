/*
 * Runs the yarn bowl screen, where held items are fed for points and a full bowl wins one prize
 * from a pack of slots. The table is sorted into two maps, what can be fed and what each slot can
 * give; slot draws fill the pack, whose codes, winnable flags and points the data controller
 * keeps. A feed press takes the basket's pieces out of the inventory, adds their points and, once
 * m_maxCost is reached, runs Recive_Item, which grants before it spends. m_changeCost counts only
 * the points still waiting in the basket, so it returns to 0 after each take.
 */
#include "game/dolls/ui_yarnbowl.h"

#include <algorithm>
#include <cstdint>

#include "engine/math/random.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/tables/table_fill.h"
#include "game/core/time_manager.h"
#include "game/dolls/yarnbowl_pack.h"
#include "game/dolls/yarnbowl_services.h"
#include "game/dolls/yarnbowl_widgets.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/object_shown.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(UI_Yarnbowl) {
    t.Field("m_changeCost", &UI_Yarnbowl::m_changeCost, false);
    t.Field("m_currentGainItemList", &UI_Yarnbowl::m_currentGainItemList, false);
    t.Field("m_item", &UI_Yarnbowl::m_item);
    t.Field("m_root", &UI_Yarnbowl::m_root);
    t.Field("m_scroll", &UI_Yarnbowl::m_scroll);
    t.Field("m_packUI", &UI_Yarnbowl::m_packUI);
    t.Field("m_gaugeUI", &UI_Yarnbowl::m_gaugeUI);
    t.Field("m_effect", &UI_Yarnbowl::m_effect);
    t.Field("m_howto", &UI_Yarnbowl::m_howto);
    t.Field("m_title", &UI_Yarnbowl::m_title);
    t.Field("m_subTitle", &UI_Yarnbowl::m_subTitle);
    t.Field("m_buttonText", &UI_Yarnbowl::m_buttonText);
    t.Field("m_warningText", &UI_Yarnbowl::m_warningText);
    t.Field("m_chooseText", &UI_Yarnbowl::m_chooseText);
    t.Field("m_dateText", &UI_Yarnbowl::m_dateText);
    t.Field("m_noItemsText", &UI_Yarnbowl::m_noItemsText);
    t.Field("m_background", &UI_Yarnbowl::m_background);
    t.Field("m_edge", &UI_Yarnbowl::m_edge);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_FillYarnbowl", &UI_Yarnbowl::OnClick_FillYarnbowl);
    engine::DeclareMethod(t, "OnClick_Back", &UI_Yarnbowl::OnClick_Back);
    engine::DeclareMethod(t, "OnClick_Howto", &UI_Yarnbowl::OnClick_Howto);
    engine::DeclareMethod(t, "Open_PackUI", &UI_Yarnbowl::Open_PackUI);
    engine::DeclareMethod(t, "Close_Howto", &UI_Yarnbowl::Close_Howto);
}

namespace {

constexpr const char* kTable = "JsonYarnBowlData.json";
// Rows of this category are feed; Load_Table reads a row of any other category as a prize.
constexpr const char* kFill = "Fill";
// Compared with the variable name of the grand prize's item; a match recolours the screen in
// ShowGrandPrizeColours.
constexpr const char* kGrandPrizeName = "back_a_3";
constexpr engine::Color kGrandPrizeBackground{0.815f, 0.945f, 1.0f, 0.8f};
constexpr engine::Color kGrandPrizeEdge{0.619f, 0.607f, 0.89f, 1.0f};

void Warn(const std::string& text) { engine::Debug::LogWarning("UI_Yarnbowl: " + text); }

// A table number; none for a text that is not a decimal integer.
std::optional<int> Number(const TableText& text) {
    int value = 0;
    if (engine::TryParseInt(TextOf(text), value)) return value;
    return std::nullopt;
}

}  // namespace

// A missing row or an unreadable count gives 0. A negative number passes through unchanged, so
// callers must cope with it, as Grant does by testing for 0 or less.
int UI_Yarnbowl::CountOf(const Row& row) {
    if (!row) return 0;
    if (std::optional<int> count = Number(row->Count())) return *count;
    Warn("the count \"" + TextOf(row->Count()) + "\" of item " + TextOf(row->Itemcode()) + " is no number; 0");
    return 0;
}

// Searches the parents only while the caller's own handle is empty, then keeps the result there,
// so repeated calls stay cheap and a handle that has gone empty is filled again.
UI_Yarnbowl* UI_Yarnbowl::Above(const engine::Component& from, engine::Handle<UI_Yarnbowl>& cache) {
    if (!cache.get()) cache = from.GetComponentInParent<UI_Yarnbowl>(true);
    return cache.get();
}

namespace {

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

std::string ItemName(int itemCode) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    return info ? info->m_strKorName : std::to_string(itemCode);
}

// Counts what the inventory still has, pieces lying in the basket included, because those leave it
// only in Take_BasketItems. An unknown item counts as 0.
int Held(int itemCode) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    return info ? info->m_iItemCount : 0;
}

// A uniform pick among n; 0 for none.
size_t Pick(size_t n) { return n <= 1 ? 0 : static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n))); }

}  // namespace

// ---- rates ----------------------------------------------------------------------------

std::string UI_Yarnbowl::RateName(RATE rate) {
    // The enum value indexes this array, so its order must follow RATE. The texts must also equal
    // the Rate column of the table, since Get_ItemCode_fromRate compares them as strings.
    static const char* kNames[] = {"S", "A", "B", "C", "D", "E"};
    return kNames[static_cast<int>(rate)];
}

std::string UI_Yarnbowl::RateName(RATE2 rate) {
    static const char* kNames[] = {"A2", "B2", "C2", "D2"};
    return kNames[static_cast<int>(rate)];
}

// Expects a roll of 0..999. With m_Srank 10 and m_Arank 50, for example, the first two bounds are
// 10 and 60: rolls 0..10 give S and 11..60 give A. Because the bounds are inclusive and rolls
// start at 0, S covers one roll more than its number.
std::string UI_Yarnbowl::RateOfRoll(int roll) {
    // The running sums are inclusive upper bounds; E takes the rest.
    const int bounds[] = {m_Srank, m_Srank + m_Arank, m_Srank + m_Arank + m_Brank,
                          m_Srank + m_Arank + m_Brank + m_Crank, m_Srank + m_Arank + m_Brank + m_Crank + m_Drank};
    for (int i = 0; i < 5; ++i)
        if (roll <= bounds[i]) return RateName(static_cast<RATE>(i));
    return RateName(RATE::E);
}

// Expects a roll of 0..99. Unlike RateOfRoll, nothing is summed here: the three fields are
// themselves the upper bounds and must rise from A2 to C2, or a later class can never be reached.
// D2 takes the rest.
std::string UI_Yarnbowl::Rate2OfRoll(int roll) {
    if (roll <= m_A2rank) return RateName(RATE2::A2);
    if (roll <= m_B2rank) return RateName(RATE2::B2);
    if (roll <= m_C2rank) return RateName(RATE2::C2);
    return RateName(RATE2::D2);
}

// Turns eight digits of year, month and day into the short label, so "20310405" becomes "~
// 31.04.05". Only the form is checked, not whether the day exists; any other text gives an empty
// label, with a warning unless it was empty already.
std::string UI_Yarnbowl::SeasonEndText(const std::string& sesson) {
    const bool date = sesson.size() == 8 && std::all_of(sesson.begin(), sesson.end(), [](char c) {
                          return c >= '0' && c <= '9';
                      });
    if (!date) {
        if (!sesson.empty()) Warn("the grand prize's last day \"" + sesson + "\" is no date");
        return {};
    }
    return "~ " + sesson.substr(2, 2) + "." + sesson.substr(4, 2) + "." + sesson.substr(6, 2);
}

// ---- the table ----------------------------------------------------------------------------

int UI_Yarnbowl::Today() {
    // Must yield the same number form as the table's last days, because Load_Table and the slot
    // draw compare the two as plain integers.
    return Provided<ShopService>::Get().Parse_Date(TimeManager::instance()->Get_GameDay_By_String());
}

void UI_Yarnbowl::GetYarnBowlData() {
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(kTable, true);
    if (!doc) Warn(std::string(kTable) + " could not be read; nothing to feed or win");
    // A failed read still goes through Load_Table: that empties both maps and leaves only the
    // generated feed, so stale prizes never outlive the failure.
    Load_Table(doc ? &*doc : nullptr, Today());
}

// Rebuilds both maps from nothing, so calling it again is harmless. Pointers from an earlier
// GroupOf must not be kept across the call, as the groups they name are cleared.
void UI_Yarnbowl::Load_Table(const engine::Json* table, int today) {
    m_yarnbowlFillDatas.clear();
    m_yarnbowlGainDatas.clear();
    if (table) {
        // Table order matters: for slots 0 and 9 the first row that has not ended takes the slot
        // and later ones are ignored.
        ForEachTableRow(*table, VisitOrder::InOrder, kTable, [&](const TableRowRef& ref) {
            Row row = FillYarnbowlRow(ref.cells, kTable);
            const std::optional<int> code = Number(row->Itemcode());
            if (!code) {
                Warn("a row without an item code (\"" + TextOf(row->Itemcode()) + "\") is left out");
                return;
            }
            if (row->Category() == kFill) {
                // A worthless piece would be eaten for nothing: such a row is left out.
                const std::optional<int> points = Number(row->Rate());
                if (!points || *points <= 0) {
                    Warn("feed row " + std::to_string(*code) + " is worth \"" + TextOf(row->Rate()) + "\"; left out");
                    return;
                }
                m_yarnbowlFillDatas.TryAdd(*code, row);
                return;
            }
            // A prize the item table lacks could never be granted nor shown.
            if (!ItemManager::instance()->Get_ItemInfo(*code)) {
                Warn("reward row " + std::to_string(*code) + " names no item; left out");
                return;
            }
            // An empty last day means the prize does not end. Otherwise the last day itself still
            // counts: a row ending on 20310405 is kept on that day and dropped on 20310406. A text
            // that is no number drops the row too.
            const std::string& sesson = TextOf(row->Sesson());
            if (!sesson.empty()) {
                const std::optional<int> lastDay = Number(row->Sesson());
                if (!lastDay || *lastDay < today) return;
            }
            const std::string& slot = TextOf(row->Subcategory());
            if (slot == "0" || slot == "9") {
                // The season prizes: only the first counting row of the table.
                if (m_yarnbowlGainDatas.Contains(slot)) return;
                m_yarnbowlGainDatas.GetOrAdd(slot).TryAdd(*code, row);
                return;
            }
            m_yarnbowlGainDatas.GetOrAdd(slot).TryAdd(*code, row);
        });
    }
    // Runs after the table rows because Add_GeneratedFill skips codes already present: a feed row
    // in the table sets its own worth and overrides the flat one. Among the three lists, an item
    // found in two keeps the points of the earlier.
    ItemManager* items = ItemManager::instance();
    Add_GeneratedFill(items->Get_ItemCodes_By_SubInfo("doll", "thread", "special"), m_cost_speThread);
    Add_GeneratedFill(items->Get_ItemCodes_By_SubCategory("Soul", false), m_cost_Soul);
    Add_GeneratedFill(items->Get_ItemCodes_By_CategoryContains("dolldeco"), m_cost_Deco);
}

void UI_Yarnbowl::Add_GeneratedFill(const std::vector<int>& codes, int points) {
    for (int code : codes) {
        if (m_yarnbowlFillDatas.Contains(code)) continue;
        // Built in the shape of a table row so that FillPoints and Set_Inven need not tell
        // generated feed from listed feed.
        auto row = std::make_shared<RandomYarnbowlData>();
        row->Category(std::string(kFill));
        row->Subcategory(std::string());
        row->Rate(std::to_string(points));
        row->Itemcode(std::to_string(code));
        row->Count(std::string("1"));
        m_yarnbowlFillDatas.TryAdd(code, std::move(row));
    }
}

// Gives 0 for an item that is no feed, which Add_Item_Scroll takes as a refusal. The clamp keeps a
// negative worth from lowering the bowl's points.
int UI_Yarnbowl::FillPoints(int itemCode) const {
    const Row* row = m_yarnbowlFillDatas.Find(itemCode);
    if (!row) return 0;
    return std::max(0, Number((*row)->Rate()).value_or(0));
}

const UI_Yarnbowl::Group* UI_Yarnbowl::GroupOf(int slotNum) const {
    return m_yarnbowlGainDatas.Find(std::to_string(slotNum));
}

// ---- slot draws -----------------------------------------------------------------------------

UI_Yarnbowl::Row UI_Yarnbowl::Get_RandomItem_fromGroupItemList(int slotNum, int& itemCode) {
    // Stays 0 when the slot has no rows; Refresh_ItemList_toSaveData then stores the slot as one
    // that cannot be won.
    itemCode = 0;
    if (m_yarnbowlGainDatas.empty()) GetYarnBowlData();
    const Group* group = GroupOf(slotNum);
    if (!group || group->empty()) {
        Warn("slot " + std::to_string(slotNum) + " has no reward rows; it stays empty");
        return nullptr;
    }
    // The season slots hold a single row, so there is nothing to roll. A row that ends today, or
    // has no last day, is not caught by this test and goes on to the draw below, which returns the
    // same row because it is the only one.
    if (slotNum == 0 || slotNum == 9) {
        const int today = Today();
        for (const auto& [code, row] : *group) {
            const std::optional<int> lastDay = Number(row->Sesson());
            if (lastDay && *lastDay > today) {
                itemCode = code;
                return row;
            }
        }
    }
    // The first row decides how the whole slot is drawn, so all rows of a slot should use one
    // family of rates. "N" or an empty rate needs no roll: every row with that same text has an
    // equal chance.
    const std::string scheme = TextOf(group->begin()->second->Rate());
    std::string rate;
    if (scheme == "N" || scheme.empty()) rate = scheme;
    else if (scheme == "A2" || scheme == "B2" || scheme == "C2" || scheme == "D2")
        rate = Rate2OfRoll(engine::Random::Range(0, 100));
    else rate = RateOfRoll(engine::Random::Range(0, 1000));
    itemCode = Get_ItemCode_fromRate(*group, rate);
    if (itemCode == 0) {
        // A class the slot has no row of: any row of the slot, so a draw always ends.
        const std::vector<int> codes = group->Keys();
        itemCode = codes[Pick(codes.size())];
    }
    return group->Get(itemCode);
}

// Rows sharing a class split its chance evenly: with three B rows, a B roll gives each one third.
// The 0 for no match tells the caller to fall back, so 0 cannot serve as an item code.
int UI_Yarnbowl::Get_ItemCode_fromRate(const Group& group, const std::string& rate) {
    std::vector<int> codes;
    for (const auto& [code, row] : group)
        if (TextOf(row->Rate()) == rate) codes.push_back(code);
    if (codes.empty()) return 0;
    return codes[Pick(codes.size())];
}

UI_Yarnbowl::Row UI_Yarnbowl::Get_Data(int slotNum, int itemCode) {
    if (m_yarnbowlGainDatas.empty()) GetYarnBowlData();
    const Group* group = GroupOf(slotNum);
    return group ? group->Get(itemCode) : nullptr;
}

// Writes one drawn slot into the pack and saves it. A positive code also makes the slot winnable
// again, so calling this for a slot already won reopens it.
void UI_Yarnbowl::Refresh_ItemList_toSaveData(int slotNum, int itemCode) {
    YarnbowlDataController* controller = DataController();
    if (!controller) return;
    controller->GetItemCode_fromSlot(slotNum);  // loads the lists when empty
    controller->CanRecive_fromSlot(slotNum);
    if (slotNum < 0 || slotNum >= YarnbowlDataController::kSlotCount) return;
    // A slot left without an item cannot be won.
    controller->m_yarnbowlPack_itemCodeList[slotNum] = std::max(0, itemCode);
    controller->m_yarnbowlPack_reciveList[slotNum] = itemCode > 0;
    controller->Refresh_SaveData();
}

std::string UI_Yarnbowl::Get_CurrentSeasonEndDay() {
    if (m_yarnbowlGainDatas.empty()) GetYarnBowlData();
    const Group* group = GroupOf(0);
    if (!group || group->empty()) return {};
    return SeasonEndText(TextOf(group->begin()->second->Sesson()));
}

// ---- basket and feeding -------------------------------------------------------------------

YarnbowlDataController* UI_Yarnbowl::DataController() {
    if (!m_dataController) {
        // Added to the object on first need when the scene has none, then cached.
        m_dataController = GetComponent<YarnbowlDataController>();
        if (!m_dataController) m_dataController = gameObject()->AddComponent<YarnbowlDataController>();
    }
    return m_dataController.get();
}

int UI_Yarnbowl::Points() {
    YarnbowlDataController* controller = DataController();
    return controller ? controller->CurrentCost() : 0;
}

bool UI_Yarnbowl::Add_Item_Scroll(int itemCode) {
    // The test looks at the points before this piece, so the last one may overshoot: with a
    // maximum of 1000, 600 saved and 390 in the basket, a piece worth 50 still goes in and makes
    // 1040, and the next is refused. The sum is made in 64 bits so it cannot overflow.
    if (static_cast<int64_t>(Points()) + m_changeCost >= m_maxCost) {
        PopupManager::instance()->Initiate_ToastPopup(Text("toast_0251"));
        return false;
    }
    const int points = FillPoints(itemCode);
    UI_Yarnbowl_Scroll* scroll = m_scroll.get();
    if (points <= 0 || !scroll) {
        Warn("item " + std::to_string(itemCode) + " cannot be fed");
        return false;
    }
    return scroll->Add_Item(itemCode, points);
}

void UI_Yarnbowl::Change_GaugeValue(int points) {
    // This running sum is what Add_Item_Scroll adds to the saved points. It must stay in step with
    // the basket's contents, or the limit there is judged wrongly.
    m_changeCost += points;
    if (UI_Yarnbowl_Gauge* gauge = m_gaugeUI.get()) gauge->Change_Gauge(points, m_changeCost);
}

void UI_Yarnbowl::Start_Effect_Remain() {
    if (UI_Yarnbowl_Effect* effect = m_effect.get()) effect->Start_RemainEffect();
}

void UI_Yarnbowl::End_Effect() {
    if (UI_Yarnbowl_Effect* effect = m_effect.get()) effect->End_RemainEffect();
}

void UI_Yarnbowl::Refresh_Items() {
    UI_Yarnbowl_Scroll* scroll = m_scroll.get();
    for (const auto& handle : m_items)
        if (Item_UI_Yarnbowl* cell = handle.get()) {
            // Cells show what is left to add: 7 held with 3 in the basket shows 4. The clamp
            // covers a basket that holds more than the inventory still has.
            const int inBasket = scroll ? scroll->Count_InScroll(cell->ITEM_CODE()) : 0;
            cell->Refresh_Inven(std::max(0, Held(cell->ITEM_CODE()) - inBasket));
        }
}

// Turns the basket into points and is the one step here that removes fed items. If 5 pieces worth
// 10 are in the basket but only 3 are still held, 3 are removed for 30 points; a refused removal
// earns nothing. The basket is not emptied, so the caller must clear it afterwards or the same
// pieces could be fed twice.
int UI_Yarnbowl::Take_BasketItems() {
    // Points follow what is really taken, should a count have dropped since.
    UI_Yarnbowl_Scroll* scroll = m_scroll.get();
    if (!scroll) return 0;
    int64_t points = 0;
    for (const auto& [code, pieces] : scroll->InputItems()) {
        const int taken = std::min(pieces, Held(code));
        if (taken <= 0) continue;
        if (ItemManager::instance()->Remove_Item(code, taken)) points += static_cast<int64_t>(taken) * FillPoints(code);
    }
    return static_cast<int>(std::min<int64_t>(points, INT32_MAX));
}

void UI_Yarnbowl::OnClick_FillYarnbowl() {
    UI_Yarnbowl_Scroll* scroll = m_scroll.get();
    UI_Yarnbowl_Gauge* gauge = m_gaugeUI.get();
    YarnbowlDataController* controller = DataController();
    if (!controller) return;
    if (scroll) scroll->Disable_Scroll();
    // Below the maximum, the basket is fed first and a prize follows only if that fills the bowl.
    // The inventory is rebuilt after the take because the held counts have just changed, and the
    // basket's list is cleared last because the take reads it.
    if (controller->CurrentCost() < m_maxCost) {
        controller->Update_Cost(Take_BasketItems());
        Set_Inven();
        m_changeCost = 0;
        if (gauge) gauge->Set_Gauge(controller->CurrentCost());
        if (controller->CurrentCost() >= m_maxCost) {
            // The result is not needed: after a refusal the points are still saved, the gauge
            // shows the bowl full, and Settle_Basket leaves the button out for another try.
            Recive_Item();
            if (gauge) gauge->Set_Gauge(controller->CurrentCost());
            End_Effect();
        } else if (UI_Yarnbowl_Effect* effect = m_effect.get()) {
            effect->Start_GoEffect();
        }
        if (scroll) scroll->Celar_InputItemData();
        Settle_Basket();
        return;
    }
    // A bowl that was already full collects its prize before anything is fed. If the prize is
    // refused, the return leaves the basket's pieces in the inventory, so nothing is spent on a
    // bowl that cannot pay out.
    if (!Recive_Item()) return;
    controller->Update_Cost(Take_BasketItems());
    Set_Inven();
    if (gauge) gauge->Set_Gauge(controller->CurrentCost());
    m_changeCost = 0;
    if (scroll) scroll->Celar_InputItemData();
    End_Effect();
    Settle_Basket();
}

void UI_Yarnbowl::Settle_Basket() {
    // Our animator poses no slide, so a closed basket would stay on screen:
    // the empty one is put away, unless the bowl is still full, whose feed
    // button stays out so that a press collects again.
    UI_Yarnbowl_Scroll* scroll = m_scroll.get();
    YarnbowlDataController* controller = DataController();
    if (!scroll || !controller) return;
    if (controller->CurrentCost() < m_maxCost) {
        SetShown(m_scroll, false);
        return;
    }
    // Reached when the prize was refused, or when the points left after a win are enough for
    // another one.
    scroll->Enable_Scroll();
    scroll->TurnOn_Button();
}

// ---- the reward draw ----------------------------------------------------------------------

bool UI_Yarnbowl::Grant(int itemCode, int count) {
    if (count <= 0) {
        Warn("the prize " + std::to_string(itemCode) + " grants no pieces");
        // Reported as granted, so Recive_Item goes on to spend the points and close the slot; a
        // refusal would leave the same empty prize in the pack to be drawn again.
        return true;
    }
    YarnbowlShop& shop = Provided<YarnbowlShop>::Get();
    if (shop.Is_PackDollItem(itemCode)) return shop.Pack_DollItems(itemCode, count);
    return ItemManager::instance()->Add_Item(itemCode, static_cast<uint32_t>(count));
}

// Replaces prizes that the loaded table no longer lists for their slot, such as one whose last day
// has passed. Slots already won are left alone, or they would become winnable a second time. The
// prize map must be loaded first, otherwise every open slot would look lost.
void UI_Yarnbowl::Redraw_LostSlots() {
    YarnbowlDataController* controller = DataController();
    for (int slot = 0; slot < YarnbowlDataController::kSlotCount; ++slot) {
        if (!controller->CanRecive_fromSlot(slot)) continue;
        const int code = controller->GetItemCode_fromSlot(slot);
        if (code > 0 && Get_Data(slot, code)) continue;
        Warn("slot " + std::to_string(slot) + " holds " + std::to_string(code) + ", which it cannot give; drawn again");
        int drawn = 0;
        Get_RandomItem_fromGroupItemList(slot, drawn);
        Refresh_ItemList_toSaveData(slot, drawn);
    }
}

bool UI_Yarnbowl::Recive_Item() {
    YarnbowlDataController* controller = DataController();
    if (!controller) return false;
    if (m_yarnbowlGainDatas.empty()) GetYarnBowlData();
    // A receivable slot must name a prize the table still has.
    Redraw_LostSlots();
    std::vector<int> slots = ReceivableSlots();
    if (slots.empty()) {
        // A pack with nothing left to win (a damaged save) would hold the points for ever.
        Warn("no slot can be won; the pack is drawn again");
        Check_Reset();
        slots = ReceivableSlots();
    }
    if (slots.empty()) {
        Warn("no slot can be won; the points stay");
        return false;
    }
    // Taken before the win is recorded, so a value of 1 further down means that this prize was the
    // pack's last.
    const size_t receivable = slots.size();
    auto countOf = [&](int slot) {
        Row row = Get_Data(slot, controller->GetItemCode_fromSlot(slot));
        return row ? CountOf(row) : 1;
    };

    // The strip shows every slot when there are few, else any of them.
    m_stripCodes.clear();
    m_stripCounts.clear();
    auto addToStrip = [&](int slot) {
        m_stripCodes.push_back(controller->GetItemCode_fromSlot(slot));
        m_stripCounts.push_back(countOf(slot));
    };
    // With four slots or fewer, each is certain to appear at least once; the remaining entries are
    // random repeats. The strip is only for show and has no say in who wins.
    if (receivable <= 4)
        for (int slot : slots) addToStrip(slot);
    while (m_stripCodes.size() < kStripLength) addToStrip(slots[Pick(slots.size())]);

    std::vector<int> draw = slots;
    // Slots are listed in ascending order, so an open slot 0 is at the front. A draw of 0..99
    // above kGrandPrizeStays takes it out; if that limit were 9, it would stay in 10 of 100 draws
    // and then share evenly, about 2 in 100 overall with five open slots. When it is the only slot
    // left, it is won without this test.
    if (draw.size() > 1 && draw.front() == 0 && engine::Random::Range(0, 100) > kGrandPrizeStays)
        draw.erase(draw.begin());
    const int winner = draw[Pick(draw.size())];
    const int code = controller->GetItemCode_fromSlot(winner);
    const int count = countOf(winner);
    // The roulette stops on this entry, so it must hold the real winner whatever the random
    // filling put there. It requires kStripWinner to be less than kStripLength.
    m_stripCodes[kStripWinner] = code;
    m_stripCounts[kStripWinner] = count;

    // Granted first: a refused prize spends neither points nor the slot.
    if (!Grant(code, count)) {
        Warn("the prize " + std::to_string(code) + " of slot " + std::to_string(winner) + " was refused; nothing spent");
        return false;
    }
    const int points = controller->CurrentCost();
    // Update_Cost adds a difference, so this one leaves just the surplus: 1040 points with a
    // maximum of 1000 gives 40 - 1040 = -1000, and 40 remain for the next round.
    controller->Update_Cost(std::max(0, points - m_maxCost) - points);
    controller->Recive_Item(winner);
    m_lastWonSlot = winner;

    // With one slot left there is nothing to spin for, so the prize is announced directly.
    if (receivable == 1) {
        End_Effect(code);
        PopupManager::instance()->Initiate_ToastPopup(Text("system_0411"));
    } else {
        // The roulette only shows the prize. It drops counts outside 1..9999,
        // which would move the prize off entry 20, so those show clamped.
        std::vector<int> shown = m_stripCounts;
        for (int& n : shown) n = std::clamp(n, 1, RandomScrollEffect::kMaxCount);
        // The roulette may finish after this screen is gone, so the callback holds a handle and
        // checks it. Skipping it loses only the announcement, since the prize was granted above.
        engine::Handle<UI_Yarnbowl> self(this);
        PopupManager::instance()->Init_RandomRoullet_dollDeco(
            m_stripCodes, shown,
            [self](int reward) {
                if (UI_Yarnbowl* bowl = self.get()) bowl->End_Effect(reward);
            },
            true);
    }
    // Comes after the slot is recorded as won, so that winning the last slot draws a new pack
    // straight away.
    Check_Reset();
    return true;
}

// Announces a prize and opens the pack. It shares its name with the overload without arguments,
// which only stops the bowl's glow, so the argument decides which one runs.
void UI_Yarnbowl::End_Effect(int rewardCode) {
    PopupManager* popups = PopupManager::instance();
    popups->Initiate_GettingPopup(engine::FormatSafe(Text("system_0194"), ItemName(rewardCode)), "", rewardCode,
                                  PopupNotice::POPUP_TYPE::NORMAL);
    Open_PackUI();
}

std::vector<int> UI_Yarnbowl::ReceivableSlots() {
    YarnbowlDataController* controller = DataController();
    std::vector<int> slots;
    for (int slot = 0; slot < YarnbowlDataController::kSlotCount; ++slot)
        if (controller->CanRecive_fromSlot(slot)) slots.push_back(slot);
    return slots;
}

// Does nothing while a slot can still be won, so it may be called after every win.
void UI_Yarnbowl::Check_Reset() {
    if (!ReceivableSlots().empty()) return;
    if (UI_YarnbowlPack* pack = m_packUI.get()) pack->Reset_PackItems();
    else Reset_Pack();
}

// Draws every slot anew, including those still open. A slot without rows is saved with code 0 and
// cannot be won.
void UI_Yarnbowl::Reset_Pack() {
    for (int slot = 0; slot < YarnbowlDataController::kSlotCount; ++slot) {
        int code = 0;
        Get_RandomItem_fromGroupItemList(slot, code);
        Refresh_ItemList_toSaveData(slot, code);
    }
}

// ---- screen ---------------------------------------------------------------------------------

void UI_Yarnbowl::Set_Text() {
    SetLabel(m_title, Text("system_0353"));
    SetLabel(m_chooseText, Text("system_0356"));
    SetLabel(m_buttonText, Text("system_0354"));
    SetLabel(m_warningText, Text("system_0355"));
    SetLabel(m_noItemsText, Text("toast_0234"));
    SetLabel(m_dateText, Get_CurrentSeasonEndDay());
    // Needs m_grandPrizeCode, so OnEnable must draw slot 0 before it calls Set_Text.
    SetLabel(m_subTitle, Text("system_0361") + "\n" + (m_grandPrizeCode > 0 ? ItemName(m_grandPrizeCode) : ""));
}

void UI_Yarnbowl::Clear_Inven() {
    for (const auto& handle : m_items)
        if (Item_UI_Yarnbowl* cell = handle.get()) engine::Destroy(cell->gameObject());
    m_items.clear();
}

void UI_Yarnbowl::Set_Inven() {
    SetShown(m_noItemsText, false);
    Clear_Inven();
    // Every known feed is tried and Add_Item skips what is not held, so an empty m_items
    // afterwards means the player has nothing to feed.
    for (const auto& [code, row] : m_yarnbowlFillDatas) Add_Item(code);
    SetShown(m_noItemsText, m_items.empty());
}

void UI_Yarnbowl::Add_Item(int itemCode) {
    const int held = Held(itemCode);
    engine::GameObject* source = m_item.get();
    engine::Transform* root = m_root.get();
    if (held < 1 || !source || !root) return;
    engine::GameObject* copy = engine::Instantiate(source, root);
    copy->SetName("Feed_" + std::to_string(itemCode));
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    Item_UI_Yarnbowl* cell = copy->GetComponent<Item_UI_Yarnbowl>();
    if (!cell) {
        Warn("the inventory cell template has no Item_UI_Yarnbowl");
        // The copy is destroyed and not listed, so a broken template still ends in the "no items"
        // text.
        engine::Destroy(copy);
        return;
    }
    cell->Init_Item(itemCode, FillPoints(itemCode), held, false);
    m_items.emplace_back(cell);
}

void UI_Yarnbowl::OnClick_Back() { gameObject()->SetActive(false); }

void UI_Yarnbowl::OnClick_Howto() { SetShown(m_howto, true); }

void UI_Yarnbowl::Open_PackUI() {
    UI_YarnbowlPack* pack = m_packUI.get();
    if (!pack) return;
    if (pack->gameObject()->activeSelf()) pack->Show_Pack();
    else pack->gameObject()->SetActive(true);  // showing it shows the pack
}

void UI_Yarnbowl::Close_Howto() { SetShown(m_howto, false); }

// ---- life cycle -----------------------------------------------------------------------------

void UI_Yarnbowl::Awake() {
    if (YarnbowlDataController* controller = DataController()) {
        // Loads the saved pack before the next line reads it.
        controller->First_Load();
        m_currentGainItemList = controller->Current_YanrbowlPackList();
    }
    if (m_yarnbowlFillDatas.empty()) GetYarnBowlData();
}

void UI_Yarnbowl::OnEnable() {
    m_cover.Cover();
    // Read again at each opening, so that prizes ended since the last one drop out.
    GetYarnBowlData();
    const Group* grand = GroupOf(0);
    if (!grand || grand->empty()) {
        Warn("the table has no grand prize (slot 0); the screen closes");
        gameObject()->SetActive(false);
        return;
    }
    YarnbowlDataController* controller = DataController();
    m_changeCost = 0;
    // Slot 0 holds one row, so this gives the same code for as long as that row stays the table's
    // first valid one. That makes the comparison with the saved code below a test for a changed
    // grand prize rather than a fresh gamble.
    Get_RandomItem_fromGroupItemList(0, m_grandPrizeCode);
    ShowGrandPrizeColours();
    if (m_grandPrizeCode != controller->GetItemCode_fromSlot(0)) {
        // A new season (or the first opening): a whole new pack.
        if (UI_YarnbowlPack* pack = m_packUI.get()) pack->Reset_PackItems();
        else Reset_Pack();
    }
    if (UI_YarnbowlPack* pack = m_packUI.get()) pack->Show_Pack();
    Set_Text();
    Set_Inven();
    if (UI_Yarnbowl_Gauge* gauge = m_gaugeUI.get()) gauge->Init_Gauge(controller->CurrentCost(), m_maxCost);
    if (UI_Yarnbowl_Effect* effect = m_effect.get()) {
        effect->End_RemainEffect();
        effect->Clear_EffectObjects();
    }
    if (UI_Yarnbowl_Scroll* scroll = m_scroll.get()) {
        scroll->Celar_InputItemData();
        // A full bowl keeps the empty basket's feed button out, so a press collects.
        const bool full = controller->CurrentCost() >= m_maxCost;
        SetShown(m_scroll, full);
        if (full) scroll->TurnOn_Button();
    }
}

void UI_Yarnbowl::ShowGrandPrizeColours() {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(m_grandPrizeCode);
    // Only this one prize has its own colours; any other leaves the background and edges as they
    // are.
    if (!info || info->m_strVariableName != kGrandPrizeName) return;
    if (engine::Image* background = m_background.get()) background->SetColor(kGrandPrizeBackground);
    for (const auto& edge : m_edge)
        if (engine::Image* image = edge.get()) image->SetColor(kGrandPrizeEdge);
}

void UI_Yarnbowl::OnDisable() {
    m_cover.Uncover();
    UI_Yarnbowl_Scroll* scroll = m_scroll.get();
    if (!scroll) return;
    auto* animator = scroll->GetComponent<engine::Animator>();
    // A basket already marked as closing is put away together with the screen.
    if (animator && animator->GetBool("isClose")) SetShown(m_scroll, false);
}

void UI_Yarnbowl::Update() {
    using engine::Input;
    // The back key is left alone while a popup or a shop window is open, so that it can serve
    // those first.
    if (!Input::BackReleased() || !PopupManager::instance()->IsTurnOff_All() ||
        !Provided<YarnbowlShop>::Get().IsTurnOff_All())
        return;
    Input::ConsumeBack();
    // One press closes one layer: the how-to page if it is showing, otherwise the screen itself.
    if (UI_Yarnbowl_Howto* howto = m_howto.get(); howto && howto->gameObject()->activeInHierarchy())
        howto->gameObject()->SetActive(false);
    else OnClick_Back();
}
