/*
 * Carries a tray of drying leaves from choice to harvest on top of the base slot's levels and
 * timer. Set_Item copies the stage times and reward codes of the item's database row into the slot
 * and starts at level FIRST, and Care or Heal moves it on a level. A tap on finished leaves goes
 * to Take, which hands out the rewards before it sets REST, because RestStrat empties the tray at
 * once. Both the seconds left and the end stamp describe the timer, so code that shortens it must
 * update the two together.
 */
#include "game/production/harvest_slot_dry.h"

#include <random>

#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/production/area_harvest.h"
#include "game/production/harvest_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(Harvest_Slot_Dry) {
    t.Field("m_spriteTray", &Harvest_Slot_Dry::m_spriteTray);
    t.Field("m_spriteLeefs", &Harvest_Slot_Dry::m_spriteLeefs);
}

namespace {

ItemManager* Items() { return ItemManager::instance(); }
HarvestHooks& Hooks() { return Provided<HarvestHooks>::Get(); }

// Each threshold reached is reported, not just the highest: a count of 50 sends DRY3, DRY2 and
// DRY1. The same names go out again on later harvests.
constexpr std::pair<int, const char*> kDryAchievements[] = {
    {500, "DRY8"}, {400, "DRY7"}, {300, "DRY6"}, {200, "DRY5"}, {100, "DRY4"}, {50, "DRY3"}, {10, "DRY2"}, {1, "DRY1"},
};

// Strips each occurrence of both prefixes, so "seed_greentea" becomes "greentea", and a name with
// neither comes back unchanged. The search starts again from the front after each cut.
std::string LeafName(std::string name) {
    for (const std::string cut : {"seed_", "tree_"})
        for (size_t at = name.find(cut); at != std::string::npos; at = name.find(cut)) name.erase(at, cut.size());
    return name;
}

int DryCount() {
    static std::mt19937 draw{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, 2)(draw);
}

}  // namespace

void Harvest_Slot_Dry::Leaves(const std::string& sprite) {
    if (engine::SpriteRenderer* leaves = m_spriteLeefs.get())
        leaves->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Harvest, sprite));
}

bool Harvest_Slot_Dry::Set_Item(int itemCode) {
    if (itemCode == 0) return false;
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(itemCode);
    if (!info) return false;
    // This item is not dried. It writes a record of tea leaves already dead at SECOND, with no end
    // stamp, and is used up; the tray's own fields stay as they are, since its state comes from
    // the record on the next load. If the leaf item is unknown the code is 0, which Load_Harvest
    // treats as an empty tray.
    if (info->m_strVariableName == "Dry_mildew") {
        ItemManager::ItemInfoPtr leaf = Items()->Get_ItemInfo(std::string("Freshtea_Leaf"));
        SaveManager::instance()->Save_HarvestInfo(m_strSlotKey, leaf ? leaf->m_iItemCode : 0, "SECOND", "DEAD", "");
        Items()->Remove_Item(itemCode);
        if (Area_Harvest* garden = Harvest()) garden->Change_Section(Area_Harvest::Section::PLANT_1);
        return true;
    }
    const DataBaseManager::PostProcessInfo* row = nullptr;
    // A missing row throws; swallowing it leaves row null, so it meets the same refusal as a row
    // without stage times, before any field has changed.
    try {
        row = &DataBaseManager::instance()->Get_DryInfo(itemCode);
    } catch (const MissingKeyError&) {
    }
    if (!row || row->m_Time.empty()) {
        // Refused: the tray stays as it was, the picker gives the item back.
        engine::Debug::LogError("Initialize Harvest_Slot Plant is Failed. ItemCode is : " + std::to_string(itemCode));
        return false;
    }
    m_iItemCode = itemCode;
    Show(m_spriteTray.get(), true);
    Show(m_spriteLeefs.get(), true);
    m_strSpriteName = LeafName(info->m_strSpineName);
    Leaves("dry_" + m_strSpriteName);
    m_fGrowTime.assign(row->m_Time.begin(), row->m_Time.end());
    m_iItemRewardCode = row->m_iRewardCode;
    m_fLastTime = m_fGrowTime.front();
    if (HarvestSlotView* overlay = Overlay()) overlay->Add_Set(false);
    m_strCareIcon = "want_dry";
    Change_Level(LEVEL::FIRST);
    Change_Condition(CONDITION::NORMAL, m_isLoading);
    // The level and condition changes above may touch the timer, so a fresh tray is put back to
    // its full first stage. While loading, the time left belongs to the record and must not be
    // reset.
    if (!m_isLoading) m_fLastTime = m_fGrowTime.front();
    return Harvest_Slot::Set_Item(itemCode);
}

void Harvest_Slot_Dry::Change_Level(LEVEL level) {
    if (HarvestSlotView* overlay = Overlay()) overlay->Gliter_Set(false);
    Harvest_Slot::Change_Level(level);
}

void Harvest_Slot_Dry::Care() {
    m_fLastTime = 0.0f;
    Change_Level(static_cast<LEVEL>(static_cast<int>(m_eLevel) + 1));
    Change_Condition(CONDITION::NORMAL, false);
}

void Harvest_Slot_Dry::Change_Condition(CONDITION condition, bool isLoading, float time) {
    if (m_iItemCode && *m_iItemCode == 0) return;
    // The default time of -1 marks a change made without a given time, and only then does the
    // supply buff turn the leaves by itself. Care comes back through here with NORMAL, which fails
    // this test, so the call does not loop.
    if (condition == CONDITION::CARE && time < 0 && SupplyBuffRuns()) {
        m_eCondition = CONDITION::CARE;
        m_fLastTime = m_fCareLimitTime;
        Care();
        return;
    }
    Harvest_Slot::Change_Condition(condition, isLoading, time);
}

void Harvest_Slot_Dry::RestStrat() {
    Set_Empty(true);
    if (HarvestSlotView* overlay = Overlay()) overlay->Gliter_Set(false);
}

void Harvest_Slot_Dry::Set_Empty(bool isSave) {
    Harvest_Slot::Set_Empty(true);
    m_iItemCode.reset();
    m_fLastTime = -1.0f;
    Show(m_spriteTray.get(), false);
    Show(m_spriteLeefs.get(), false);
    if (isSave) Save_Harvest();
}

// Only the picture changes; m_strSpriteName keeps the leaf's name, which Heal needs to draw the
// healthy leaves again.
void Harvest_Slot_Dry::Dead() {
    Leaves("dry_mildew");
    if (HarvestSlotView* overlay = Overlay())
        overlay->Set_IconWant("want_heal", ResourceManager::ATLAS::Harvest, 0.0f, 0.0f, true);
}

void Harvest_Slot_Dry::Complete() {
    ItemManager::ItemInfoPtr reward = m_iItemRewardCode.empty() ? nullptr : Items()->Get_ItemInfo(m_iItemRewardCode.front());
    if (reward) Leaves("dry_" + reward->m_strSpineName);
    Harvest_Slot::Complete();
}

void Harvest_Slot_Dry::Load_Harvest(const std::optional<SaveManager::SaveHarvestInfo>& record) {
    if (record && record->m_iItemCode != 0) {
        Harvest_Slot::Load_Harvest(record);
        if (!m_iItemCode) engine::Debug::Log("Harvest_Slot_Dry " + m_strSlotKey + ": record kept as written");
    } else {
        Set_Empty(true);
    }
}

// A tray has neither pot nor soil, hence the zeros. Unlike a pot's save, this one keeps the end
// stamp of a timer that has run out.
void Harvest_Slot_Dry::Save_Harvest() { Write(0, 0, false); }

void Harvest_Slot_Dry::Initialize(const std::string& spriteName, CONDITION condition, float time) {
    Show(m_spriteTray.get(), true);
    Show(m_spriteLeefs.get(), true);
    m_strSpriteName = LeafName(spriteName);
    Leaves("dry_" + m_strSpriteName);
    m_fLastTime = time;
    Change_Condition(condition, true, time);
}

void Harvest_Slot_Dry::MouseClickEvt() {
    if (m_eCondition == CONDITION::DEAD) {
        // The popup's buttons are pressed later, when the slot may be gone, so they hold a handle
        // and do nothing once it is empty.
        engine::Handle<Harvest_Slot_Dry> self = this;
        if (PopupManager* popups = PopupManager::instance())
            popups->Initiate_SimplePopup(
                "simplepopup3",
                [self] {
                    if (auto* slot = self.get()) slot->Reset_Item();
                },
                [self] {
                    if (auto* slot = self.get()) slot->OnClick_HealAD();
                },
                ResourceManager::ATLAS::Icon, "", 0, PopupManager::Texts{});
    } else if (m_eCondition == CONDITION::Complete) {
        Take();
    }
    Harvest_Slot::MouseClickEvt();
}

void Harvest_Slot_Dry::Take() {
    m_fLastTime = 0.0f;
    ItemManager::ItemInfoPtr first = m_iItemRewardCode.empty() ? nullptr : Items()->Get_ItemInfo(m_iItemRewardCode.front());
    const std::string firstName = first ? first->m_strVariableName : std::string();
    Hooks().Init_Popup(firstName, true);
    int count = 0;
    const std::vector<int> rewards = m_iItemRewardCode;
    for (int code : rewards) {
        count = DryCount();
        Items()->Add_Item(code, count);
    }
    if (HarvestSlotView* overlay = Overlay()) overlay->Fly_Items(count);
    Hooks().Get_Star_forPopup(1, gameObject()->transform()->position());
    for (int code : rewards) UIManager::instance()->SetActive_NewIcon_inStore(ItemManager::SHOP_TYPE::material, true, code);
    Hooks().Increase_RequireCount_Daily(HarvestHooks::Daily::Dry, firstName, count);
    SoundManager::instance()->Play_Audio("sfx_sweep");
    Change_Condition(CONDITION::REST, false);
    Achivement();
}

// The base method of this name is not virtual, so a call through a Harvest_Slot pointer counts
// crops, not dryings. An unreadable counter reads as 0 and this harvest becomes the first.
void Harvest_Slot_Dry::Achivement() {
    const int count = Counter("DryCount") + 1;
    SaveManager::instance()->Save_GeneralInfo("DryCount", std::to_string(count));
    for (const auto& [least, name] : kDryAchievements)
        if (count >= least) Hooks().Achive(name);
}

void Harvest_Slot_Dry::OnMouseUp() {
    // A press counts only if it began on this tray and the pointer has not left it since.
    if (!m_isClick) return;
    m_isClick = false;
    ReleaseTap();
}

void Harvest_Slot_Dry::OnClick_HealAD() {
    engine::Handle<Harvest_Slot_Dry> self = this;
    Provided<AdService>::Get().Show_Reward_Ad([self] {
        if (auto* slot = self.get()) slot->Heal();
    });
}

// Leaves that died at FIRST go on to SECOND and dry further; from SECOND upwards they are finished
// at once.
void Harvest_Slot_Dry::Heal() {
    if (m_eLevel > LEVEL::FIRST) {
        Change_Condition(CONDITION::Complete, false);
    } else {
        Change_Level(static_cast<LEVEL>(static_cast<int>(m_eLevel) + 1));
        Change_Condition(CONDITION::NORMAL, false);
        Leaves("dry_" + m_strSpriteName);
    }
    Hooks().Check_ClearQuest("MQuest_0018");
}

void Harvest_Slot_Dry::OnClick_AD() {
    engine::Debug::Log("OnClick_AD");
    Ad_Success_Harvest_Reduce();
}

void Harvest_Slot_Dry::Ad_Success_Harvest_Reduce() {
    // Ten minutes come off, so 1500 s left become 900. The stamp must be rewritten before
    // Get_LastTime, which works the seconds out from it.
    m_fLastTime -= 600.0f;
    m_strLastTime = TimeManager::instance()->Calculate_DestTime(m_fLastTime);
    Get_LastTime();
    Save_Harvest();
}
