/*
 * Turns a chosen shelf doll or repair item, plus a chosen thread and cotton, into a doll saved at
 * full hp, and charges for it. A choice enters through one of the two Init_DollFixUI overloads,
 * which set the needed counts, draw the doll and clear the materials. Set_ItemCodes then fills in
 * the materials, and Change_CostText keeps the price in m_cost. OnClick_DollFix follows the shelf
 * path or the item path depending on whether m_code is empty; it pays only after the doll is
 * saved, and resets only after paying, because Reset wipes the codes Pay reads.
 */
#include "game/dolls/ui_doll_fix.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "engine/ui/ui_events.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/select_scroll_doll_fix.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/hall/serving_services.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

// The quoted names stand apart from the C++ members: renaming a member here does not rename what
// is looked up by its string, so the two have to be kept in step by hand.
ENGINE_REGISTER(UI_DollFix) {
    t.Field("m_titleText", &UI_DollFix::m_titleText);
    t.Field("m_durabilityGauge", &UI_DollFix::m_durabilityGauge);
    t.Field("m_durabilityText", &UI_DollFix::m_durabilityText);
    t.Field("m_dollSelectScroll", &UI_DollFix::m_dollSelectScroll);
    t.Field("m_threadChoose", &UI_DollFix::m_threadChoose);
    t.Field("m_doll", &UI_DollFix::m_doll);
    t.Field("m_code", &UI_DollFix::m_code);
    t.Field("m_itemCode", &UI_DollFix::m_itemCode);
    t.Field("m_isHere", &UI_DollFix::m_isHere);
    t.Field("m_dollarText", &UI_DollFix::m_dollarText);
    t.Field("m_threadCountText", &UI_DollFix::m_threadCountText);
    t.Field("m_cottonCountText", &UI_DollFix::m_cottonCountText);
    t.Field("m_resetButtonText", &UI_DollFix::m_resetButtonText);
    t.Field("m_detailContextText", &UI_DollFix::m_detailContextText);
    t.Field("m_categoryText", &UI_DollFix::m_categoryText);
    t.Field("m_gotoCreateButtonText", &UI_DollFix::m_gotoCreateButtonText);
    t.Field("m_fixButtonText", &UI_DollFix::m_fixButtonText);
    t.Field("m_costText", &UI_DollFix::m_costText);
    t.Field("m_threadCount", &UI_DollFix::m_threadCount);
    t.Field("m_cottonCount", &UI_DollFix::m_cottonCount);
    t.Field("m_threadCode", &UI_DollFix::m_threadCode);
    t.Field("m_cottonCode", &UI_DollFix::m_cottonCode);
    t.Field("m_cost", &UI_DollFix::m_cost);
    t.Field("m_dollSpine", &UI_DollFix::m_dollSpine);
    engine::DeclareMethod(t, "OnClick_DollFix", &UI_DollFix::OnClick_DollFix);
    engine::DeclareMethod(t, "Reset", &UI_DollFix::Reset);
    engine::DeclareMethod(t, "OnClick_GoToMake", &UI_DollFix::OnClick_GoToMake);
}

ENGINE_REGISTER(UI_DollFix_ChooseDoll) {
    t.Field("m_currentCodeList", &UI_DollFix_ChooseDoll::m_currentCodeList);
    t.Field("m_currentItemList", &UI_DollFix_ChooseDoll::m_currentItemList);
    engine::DeclareMethod(t, "OnClick_AddIcon", &UI_DollFix_ChooseDoll::OnClick_AddIcon);
}

namespace {

// Stored order of a doll's parts.
constexpr std::array<const char*, 5> kStoredParts = {"head", "body", "ear", "leg", "tail"};

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// Compares the object's own active flag, not that of its parents, so a page can be prepared while
// something above it is still hidden. A null object is skipped.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Both a missing item and an item without tints give an empty string, so callers can pass a lookup
// result straight in.
std::string FirstTint(const ItemManager::ItemInfoPtr& item) {
    return item && !item->m_colTint.empty() ? item->m_colTint.front() : std::string();
}

// Null when there is no area manager or the area is not an Area_Doll; both callers test for it.
Area_Doll* Workshop() {
    AreaManager* areas = AreaManager::instance();
    return areas ? engine::ComponentAs<Area_Doll>(areas->Get_Area(AreaManager::Area_Flag::Doll_Create)) : nullptr;
}

// The last special thread, in table order, of this tint (an exact text match); 0 for none.
int SpecialThreadOfTint(const std::string& tint) {
    ItemManager* items = ItemManager::instance();
    int found = 0;
    for (int code : items->Get_ItemCodes_By_SubInfo("doll", "thread", "special"))
        if (FirstTint(items->Get_ItemInfo(code)) == tint) found = code;
    return found;
}

// The storage index read again from the saves (the area's own load also
// restores its sign board and unloads assets, which a page must not do).
void RebuildIndex() {
    if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
}

// Codes of 0 or below mean "nothing chosen" and skip the lookup; an unknown code also counts as 0
// owned.
int Owned(int code) {
    const ItemManager::ItemInfoPtr item = code > 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
    return item ? item->m_iItemCount : 0;
}

}  // namespace

// ---- rules -----------------------------------------------------------------------

std::optional<UI_DollFix::Needs> UI_DollFix::NeedsFor(int hp) {
    struct Row {
        int lowest, highest;
        Needs needs;
    };
    // The ranges are inclusive at both ends and leave no gap between 0 and 99, so the first match
    // is the only one. For example hp 45 falls in 40 to 59 and needs 3 thread and 1 cotton, while
    // hp 19 needs 5 and 2 and hp 20 needs 4 and 2.
    static constexpr Row kRows[] = {
        {0, 19, {5, 2}}, {20, 39, {4, 2}}, {40, 59, {3, 1}}, {60, 79, {2, 1}}, {80, 99, {1, 0}},
    };
    for (const Row& row : kRows)
        if (hp >= row.lowest && hp <= row.highest) return row.needs;
    // A doll at hp 100 ends here, as does a negative hp.
    return std::nullopt;
}

// Only the shortfall is charged: at a unit price of 250 with 5 needed and 3 owned, 2 are missing
// and the result is 500. A price of 0 or less costs nothing, and owning exactly the needed number
// costs nothing either.
int64_t UI_DollFix::PartCost(int64_t unitPrice, int64_t need, int64_t owned) {
    if (unitPrice <= 0 || owned >= need) return 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // owned < need here, so the difference is positive; it only overflows upward.
    int64_t missing = 0;
    if (__builtin_sub_overflow(need, owned, &missing)) return kMax;
    int64_t cost = 0;
    // A product too large for 64 bits becomes the largest value, which no balance reaches, so the
    // repair is refused instead of becoming cheap.
    return engine::CheckedMul64(unitPrice, missing, cost) ? cost : kMax;
}

std::vector<std::string> UI_DollFix::RepairPapers(const std::string& n) {
    std::vector<std::string> papers;
    // The position in this list matters as much as the name: the replacements below address the
    // ear as index 2 and the tail as index 4, and RepairImages and RepairedRecord rely on the same
    // order.
    for (const char* part : kStoredParts) papers.push_back(std::string("paper_") + part + "_" + n);
    if (UI_DollMake::IsEarHere(n)) papers[2] = "paper_ear_0";
    if (UI_DollMake::IsTailHere(n)) papers[4] = "paper_tail_0";
    return papers;
}

std::vector<std::string> UI_DollFix::RepairImages(const std::string& n) {
    const std::vector<std::string> stored = RepairPapers(n);
    // Picks by stored index, so any change to the order of kStoredParts has to be carried over to
    // these five numbers.
    return {stored[4], stored[3], stored[1], stored[0], stored[2]};
}

std::string UI_DollFix::RepairSet(const std::string& variableName) {
    // A name without a whole number there sews nothing rather than a guess.
    const std::vector<std::string> pieces = engine::Split(variableName, '_');
    int set = 0;
    // The number has to be the second piece: "Repair_18" splits into "Repair" and "18", while
    // "Repair" alone or "Repair_x" gives an empty string, which callers treat as a refusal.
    if (pieces.size() < 2 || !engine::TryParseInt(pieces[1], set) || set < 0) return std::string();
    // Returns the text as written, not the parsed number, since it is pasted into paper names such
    // as "paper_head_18".
    return pieces[1];
}

// ---- showing ---------------------------------------------------------------------

void UI_DollFix::OnEnable() { Init(); }

void UI_DollFix::OnDisable() {
    // Found, not made: the page also goes when the scene is torn down.
    if (auto* areas = engine::FindObjectOfType<AreaManager>()) areas->SetMOVEABLE(true);
    auto* hub = GetComponentInParent<UI_Doll>(true);
    engine::GameObject* making = hub ? hub->m_dollMakeUI.get() : nullptr;
    // When the making page is already showing, the player has only switched pages, so the HUD that
    // Init hid stays hidden. Otherwise the workshop is being left and the HUD comes back.
    if (making && making->activeInHierarchy()) return;
    if (auto* ui = engine::FindObjectOfType<UIManager>())
        if (UI_Main* main = ui->UI_MAIN()) main->Set_MainUI(true, true);
}

// Runs from OnEnable and again when the hub calls it, so each step has to bear repeating. It also
// drops any choice made so far, through Reset.
void UI_DollFix::Init() {
    if (UIManager* ui = UIManager::instance())
        if (UI_Main* main = ui->UI_MAIN()) main->Set_MainUI(false, false);
    Reset();
    SetText(m_titleText, TextTable::Resolve("system_0013"));
    SetText(m_resetButtonText, TextTable::Resolve("system_0110"));
    SetText(m_fixButtonText, TextTable::Resolve("system_0113"));
    SetText(m_categoryText, TextTable::Resolve("system_0112"));
    SetText(m_gotoCreateButtonText, "< " + TextTable::Resolve("system_0391"));
}

// Returns the page to "nothing chosen". The cost is zeroed before ShowCost runs, because that
// method prints m_cost. The needed counts keep their numbers; only their labels go back to the
// plain captions, and the next choice sets them again.
void UI_DollFix::Reset() {
    // CanChoose reports this flag, so from here the thread panel is told that nothing may be
    // chosen until a doll or item is picked.
    m_isHere = false;
    m_code.clear();
    m_itemCode = 0;
    m_threadCode = 0;
    m_cottonCode = 0;
    m_cost = 0;
    SetText(m_threadCountText, TextTable::Resolve("system_0088"));
    SetText(m_cottonCountText, TextTable::Resolve("system_0089"));
    ShowCost(m_costText.get());
    ShowCost(m_dollarText.get());
    if (UI_Doll_ThreatChoose* panel = Panel())
        for (Button_Threat* slot : panel->Slots()) slot->Change_Icon();
    if (engine::Slider* gauge = m_durabilityGauge.get()) SetShown(gauge->gameObject(), false);
    ShowDoll(false);
}

// The doll object and its skeleton graphic are separate scene fields, so both are switched
// together here.
void UI_DollFix::ShowDoll(bool shown) {
    SetShown(m_doll.get(), shown);
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) SetShown(spine->gameObject(), shown);
}

void UI_DollFix::OnClick_GoToMake() {
    auto* hub = GetComponentInParent<UI_Doll>(true);
    if (!hub) {
        engine::Debug::LogWarning("UI_DollFix: no workshop above the repair page; the making page stays closed");
        return;
    }
    // Called by name as the scene would: the hub owns the switch between its pages.
    engine::PersistentCall{hub->gameObject(), "OnClick_FixToCreate", "", nullptr}.Invoke(nullptr);
}

void UI_DollFix::Show_ThreadPanel() { SetShown(m_threadChoose.get(), true); }

// Looked up afresh on each call; null when the panel is not set or lacks the component.
UI_Doll_ThreatChoose* UI_DollFix::Panel() const {
    engine::GameObject* panel = m_threadChoose.get();
    return panel ? panel->GetComponent<UI_Doll_ThreatChoose>() : nullptr;
}

int UI_DollFix::NeedOf(int category) const {
    // Any category other than cotton is answered with the thread count.
    return category == static_cast<int>(Button_Threat::CATEGORY::cotton) ? m_cottonCount : m_threadCount;
}

void UI_DollFix::Take(const std::string&, int itemCode) {
    // The part name is ignored, because Set_ItemCodes sorts by the item itself. A code of 0 or
    // below leaves the earlier choice in place.
    if (itemCode > 0) Set_ItemCodes(itemCode);
}

// ---- choosing --------------------------------------------------------------------

void UI_DollFix::SetNeeds(DOLL_TYPE type, int durability) {
    // BASIC draws both counts at random whatever the durability; any other type takes them from
    // the hp table.
    if (type == DOLL_TYPE::BASIC) {
        m_threadCount = engine::Random::Range(1, 4);
        m_cottonCount = engine::Random::Range(1, 4);
    } else if (const std::optional<Needs> needs = NeedsFor(durability)) {
        m_threadCount = needs->thread;
        m_cottonCount = needs->cotton;
    }
    SetText(m_threadCountText, "X" + std::to_string(m_threadCount));
    SetText(m_cottonCountText, "X" + std::to_string(m_cottonCount));
}

// The text is a whole percentage rounded down, so 1 of 3 reads "33%", while the gauge gets the
// unrounded fraction held between 0 and 1. A maximum of 0 or less shows 0% and an empty gauge
// rather than dividing by it.
void UI_DollFix::ShowDurability(int durability, int maxDurability) {
    // Widened to 64 bits before the multiplication by 100, which could overflow an int.
    const int64_t percent = maxDurability > 0 ? int64_t{durability} * 100 / maxDurability : 0;
    SetText(m_durabilityText, std::to_string(percent) + "%");
    if (engine::Slider* gauge = m_durabilityGauge.get())
        gauge->SetValue(maxDurability > 0 ? engine::Clamp01(static_cast<float>(durability) /
                                                                   static_cast<float>(maxDurability))
                                          : 0.0f);
}

// Last step of both choices. Thread and cotton picked for an earlier doll are forgotten, so the
// cost falls to 0 and the repair button does nothing until both are picked again.
void UI_DollFix::AfterChoice() {
    // The child is found by its name, so renaming "ThreadSelect" in the scene would leave it open
    // after a choice.
    if (engine::GameObject* panel = m_threadChoose.get())
        if (engine::Transform* select = panel->transform()->Find("ThreadSelect"))
            select->gameObject()->SetActive(false);
    m_threadCode = 0;
    m_cottonCode = 0;
    Change_CostText();
}

// The image and colour lists are ignored: the doll is drawn from its saved record, found by the
// key.
void UI_DollFix::Init_DollFixUI(DOLL_TYPE type, const std::string& key, const std::vector<std::string>&,
                                const std::vector<std::string>&, int durability, int maxDurability) {
    if (engine::Slider* gauge = m_durabilityGauge.get()) SetShown(gauge->gameObject(), true);
    SetNeeds(type, durability);
    // Exactly one of m_code and m_itemCode is kept per choice. OnClick_DollFix takes a non-empty
    // m_code as a shelf doll, so a key left over from before would send a repair item down the
    // wrong path; the other overload clears it for that reason.
    m_code = key;
    m_itemCode = 0;
    m_isHere = true;
    ShowDoll(true);
    if (const auto saved = SaveManager::instance()->Get_SaveDollInfo(key))
        if (engine::SkeletonGraphic* spine = m_dollSpine.get()) DollObject::Set_Doll_withSpine(*saved, spine);
    ShowDurability(durability, maxDurability);
    AfterChoice();
}

void UI_DollFix::Init_DollFixUI(DOLL_TYPE type, int itemCode, int durability, int maxDurability) {
    if (engine::Slider* gauge = m_durabilityGauge.get()) SetShown(gauge->gameObject(), true);
    SetNeeds(type, durability);
    m_itemCode = itemCode;
    m_code.clear();
    m_isHere = true;
    ShowDoll(true);
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    const std::string n = item ? RepairSet(item->m_strVariableName) : std::string();
    engine::SkeletonGraphic* spine = m_dollSpine.get();
    // The item stays chosen even though nothing can be drawn; the press on the repair button is
    // what refuses it, in RepairedRecord.
    if (n.empty()) {
        engine::Debug::LogWarning("UI_DollFix: repair item " + std::to_string(itemCode) +
                                  " carries no set number; nothing to draw");
        if (spine) SetShown(spine->gameObject(), false);
    } else if (spine) {
        const std::vector<std::string> images = RepairImages(n);
        std::vector<std::string> tints;
        // Built by walking the images, so tint and image share an index. A paper the item table
        // lacks adds an empty tint, which keeps the two lists the same length.
        for (const std::string& paper : images) tints.push_back(FirstTint(ItemManager::instance()->Get_ItemInfo(paper)));
        DollObject::Set_Doll_withSpine(images, tints, spine);
        DollObject::Set_Attachment_Spec(spine->skeleton(), 10);
    }
    ShowDurability(durability, maxDurability);
    AfterChoice();
}

void UI_DollFix::Set_ItemCodes(int itemCode) {
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    // An unknown code changes neither the choice nor the cost.
    if (!item) return;
    if (item->m_strSubCategory == "thread") m_threadCode = itemCode;
    else m_cottonCode = itemCode;
    Change_CostText();
}

// ---- cost ------------------------------------------------------------------------

void UI_DollFix::Change_CostText() {
    // Leaves its result in m_cost, which the repair button and Pay use without working it out
    // again. With 3 thread and 1 cotton needed, 1 of each owned and thread at 200, two threads are
    // missing and the cost is 400. A material not yet chosen adds 0.
    ItemManager* items = ItemManager::instance();
    int64_t threadPart = 0, cottonPart = 0;
    if (const ItemManager::ItemInfoPtr thread = m_threadCode > 0 ? items->Get_ItemInfo(m_threadCode) : nullptr)
        threadPart = PartCost(thread->m_iUsePrice, m_threadCount, thread->m_iItemCount);
    // Cotton is priced by m_iPriceDollar, whereas thread above is priced by m_iUsePrice.
    if (const ItemManager::ItemInfoPtr cotton = m_cottonCode > 0 ? items->Get_ItemInfo(m_cottonCode) : nullptr)
        cottonPart = PartCost(cotton->m_iPriceDollar, m_cottonCount, cotton->m_iItemCount);
    // Each part may already be at the 64-bit limit, so the sum is checked too and stays at that
    // limit.
    if (!engine::CheckedAdd64(threadPart, cottonPart, m_cost)) m_cost = std::numeric_limits<int64_t>::max();
    ShowCost(m_costText.get());
    ShowCost(m_dollarText.get());
}

void UI_DollFix::ShowCost(engine::Text* label) const {
    if (!label) return;
    label->SetText(engine::FormatMoney(m_cost));
    // The same comparison as in OnClick_DollFix, so a red price is one the button refuses. A
    // balance equal to the cost is enough.
    const bool tooFew = int64_t{ItemManager::instance()->Dollar()} < m_cost;
    label->SetColor(tooFew ? Constant::g_colRed : Constant::g_colMain);
}

// ---- repairing -------------------------------------------------------------------

void UI_DollFix::OnClick_DollFix() {
    // Both materials have to be chosen, even when the doll's hp calls for no cotton, as at 80 to
    // 99.
    if (m_threadCode <= 0 || m_cottonCode <= 0) return;
    if (m_cost > 0 && int64_t{ItemManager::instance()->Dollar()} < m_cost) {
        PopupManager::instance()->ShowMoneyNoEnoughPop();
        // Nothing was repaired here, but the shelf is refreshed all the same. The choice is kept,
        // so the player can try again.
        AfterRepair();
        return;
    }
    const bool repaired = m_code.empty() ? RepairItem() : RepairShelfDoll();
    if (!repaired) return;
    // Comes after the save, so a refused repair takes nothing, and before Reset, which clears the
    // cost and the material codes read here.
    Pay();
    Reset();
    AfterRepair();
}

bool UI_DollFix::RepairShelfDoll() {
    SaveManager* save = SaveManager::instance();
    const auto doll = save->Get_SaveDollInfo(m_code);
    // This test has to catch a missing record as well as an empty one, because the record is
    // dereferenced just below.
    if (UI_DollMake::IsEmpty(doll)) {
        engine::Debug::LogWarning("UI_DollFix: shelf key " + m_code + " holds no doll; nothing repaired");
        return false;
    }
    // A copy of the whole record with only the hp changed, so whatever else the doll carries is
    // written back as it was.
    SaveManager::SaveDollInfo mended = *doll;
    mended.m_hp = kMaxDurability;
    if (!save->Save_DollInfo(m_code, mended)) {
        engine::Debug::LogWarning("UI_DollFix: the doll of key " + m_code + " could not be saved; nothing taken");
        return false;
    }
    m_isHere = false;
    OpenResult(*save->Get_SaveDollInfo(m_code));
    return true;
}

// Builds the record without saving or taking anything, which lets RepairItem call it once just to
// learn whether the item can be sewn.
std::optional<SaveManager::SaveDollInfo> UI_DollFix::RepairedRecord(const std::string& key) const {
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr item = items->Get_ItemInfo(m_itemCode);
    const std::string n = item ? RepairSet(item->m_strVariableName) : std::string();
    if (n.empty()) {
        engine::Debug::LogWarning("UI_DollFix: repair item " + std::to_string(m_itemCode) +
                                  " carries no set number; the repair is refused");
        return std::nullopt;
    }
    SaveManager::SaveDollInfo doll;
    doll.m_strSlotKey = key;
    doll.m_strDollName = item->m_strKorName;
    doll.m_iPartsCodes.clear();
    // Follows the stored order, so the part codes end up as head, body, ear, leg, tail. One
    // missing paper refuses the whole doll instead of saving a partial one.
    for (const std::string& name : RepairPapers(n)) {
        const ItemManager::ItemInfoPtr paper = items->Get_ItemInfo(name);
        if (!paper) {
            engine::Debug::LogWarning("UI_DollFix: repair item " + item->m_strVariableName + " needs the paper " +
                                      name + ", which the item table lacks; the repair is refused");
            return std::nullopt;
        }
        doll.m_iPartsCodes.push_back(paper->m_iItemCode);
    }
    // The first part code is the head, so the head paper's tint picks one thread for all five
    // parts. Without a special thread of that tint, all five codes are 0.
    const int thread = SpecialThreadOfTint(FirstTint(items->Get_ItemInfo(doll.m_iPartsCodes.front())));
    doll.m_iThreadCodes.assign(5, thread);
    doll.m_hp = kMaxDurability;
    return doll;
}

bool UI_DollFix::RepairItem() {
    // Chosen while held, but it may have gone since: no doll from nothing.
    if (Owned(m_itemCode) <= 0) {
        engine::Debug::LogWarning("UI_DollFix: repair item " + std::to_string(m_itemCode) +
                                  " is no longer held; the repair is refused");
        return false;
    }
    // A trial run with an empty key: an item that cannot be sewn is refused before the shelf index
    // is touched or a key is looked for.
    if (!RepairedRecord("")) return false;
    // Read again before asking for keys, so that the free ones are judged by what is saved now.
    RebuildIndex();
    Area_Doll* workshop = Workshop();
    const std::vector<std::string> free = workshop ? workshop->Get_Keys() : std::vector<std::string>{};
    // A workshop that cannot be found ends here too, as if no key were free.
    if (free.empty()) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0166");
        return false;
    }
    m_isHere = false;
    // Dereferenced without a test because the trial above succeeded for the same item, and only
    // the key differs.
    const SaveManager::SaveDollInfo doll = *RepairedRecord(free.front());
    SaveManager* save = SaveManager::instance();
    if (!save->Save_DollInfo(doll.m_strSlotKey, doll)) {
        engine::Debug::LogWarning("UI_DollFix: the new doll could not be saved; nothing taken");
        return false;
    }
    OpenResult(doll);
    // The item goes only once the new doll is saved, so a failed save costs the player nothing.
    // Pay handles the materials and dollars but not this item.
    ItemManager::instance()->Remove_Item(m_itemCode, 1);
    m_itemCode = 0;
    return true;
}

// Relies on OnClick_DollFix having compared the balance with m_cost, so the subtraction cannot go
// below 0.
void UI_DollFix::Pay() {
    ItemManager* items = ItemManager::instance();
    if (m_cost > 0) items->SetDollar(static_cast<int>(int64_t{items->Dollar()} - m_cost));
    // What is missing was paid for above; only what is owned is used.
    const int threads = std::min(m_threadCount, Owned(m_threadCode));
    // With 5 needed and 3 owned, 3 are taken here and the other 2 are already in m_cost. The
    // minimum keeps Remove_Item from being asked for more than the bag holds.
    const int cotton = std::min(m_cottonCount, Owned(m_cottonCode));
    if (threads > 0) items->Remove_Item(m_threadCode, threads);
    if (cotton > 0) items->Remove_Item(m_cottonCode, cotton);
}

void UI_DollFix::AfterRepair() {
    // The index is read first, so the hub's shelf and the quest check that follow come after the
    // newly saved doll is in it.
    RebuildIndex();
    if (auto* hub = GetComponentInParent<UI_Doll>(true)) hub->Reset_Shelf();
    Provided<ServingServices>::Get().Check_DollRandomQuest();
}

// Both repair paths call this only after their save has succeeded, and pass the record as saved.
void UI_DollFix::OpenResult(const SaveManager::SaveDollInfo& doll) {
    PopupManager::instance()->Initiate_GettingPopup_Doll(doll.m_strSlotKey, TextTable::Resolve("system_0246"),
                                                         "system_0247", doll, doll.m_strDollName, false, true, false);
}

// ---- the add button --------------------------------------------------------------

void UI_DollFix_ChooseDoll::OnClick_AddIcon() {
    // Both lists are rebuilt on each press, so a doll mended or an item used since the last one is
    // no longer offered.
    m_currentCodeList.clear();
    m_currentItemList.clear();
    // Without a workshop no shelf doll is offered, but owned repair items still are.
    if (Area_Doll* workshop = Workshop()) {
        RebuildIndex();
        SaveManager* save = SaveManager::instance();
        for (const std::string& key : workshop->Get_SpecialDollKey_inShelf()) {
            const auto doll = save->Get_SaveDollInfo(key);
            // Keys without a record are passed over, and Hp::CanRepair decides which hp values
            // count as worn.
            if (doll && UI_DollMake::Hp::CanRepair(doll->m_hp)) m_currentCodeList.push_back(key);
        }
    }
    for (const ItemManager::ItemInfoPtr& item : ItemManager::instance()->Get_ItemInfos_By_Category("doll"))
        if (item->m_strSubCategory == "Repair" && item->m_iItemCount > 0) m_currentItemList.push_back(item->m_iItemCode);
    // Leaves before any panel is switched, so the page looks the same after the toast.
    if (m_currentCodeList.empty() && m_currentItemList.empty()) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0242");
        return;
    }
    UI_DollFix* page = GetComponentInParent<UI_DollFix>(true);
    engine::GameObject* listObject = page ? page->m_dollSelectScroll.get() : nullptr;
    auto* list = listObject ? listObject->GetComponent<SelectScroll_DollFix>() : nullptr;
    if (!list) {
        engine::Debug::LogWarning("UI_DollFix_ChooseDoll: the repair page has no doll list");
        return;
    }
    // A list was found, so page is not null here. The thread panel gives way to the list, and
    // Show_ThreadPanel brings it back when the list closes.
    SetShown(page->m_threadChoose.get(), false);
    listObject->SetActive(true);
    list->SetEnabled(true);
    list->Initialize(m_currentCodeList, m_currentItemList);
}
