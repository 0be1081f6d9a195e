/*
 * Runs a plant pot: pot, soil and seed are chosen in turn, the plant grows through timed levels
 * with care between them, is harvested, and the pot then rests. Set_Item sorts a choice to
 * Set_Pot, Set_Dirt or Set_Plant, and Load_Harvest replays the same setters in that order, because
 * the seed's times depend on the soil and the pot. Change_Level, Complete, Dead and RestStrat set
 * the look that goes with the base slot's state. The timer lives both as seconds left and as an
 * end stamp, and the speed-ups go through Reduce to keep the two and the record in step.
 */
#include "game/production/harvest_slot_plant.h"

#include <cmath>

#include "engine/text/format.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/production/area_harvest.h"
#include "game/production/harvest_services.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/fixed_texts.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(Harvest_Slot_Plant) {
    t.Field("m_spinePot", &Harvest_Slot_Plant::m_spinePot);
    t.Field("m_spineWater", &Harvest_Slot_Plant::m_spineWater);
    t.Field("m_spritePlant", &Harvest_Slot_Plant::m_spritePlant);
    t.Field("isClone", &Harvest_Slot_Plant::isClone);
}

namespace {

ItemManager* Items() { return ItemManager::instance(); }
HarvestHooks& Hooks() { return Provided<HarvestHooks>::Get(); }

// "seed_greentea" and "tree_greentea" both name the plant "greentea".
std::string PlantName(std::string name) {
    for (const std::string cut : {"seed_", "tree_"})
        for (size_t at = name.find(cut); at != std::string::npos; at = name.find(cut)) name.erase(at, cut.size());
    return name;
}

}  // namespace

// A size that is neither large nor middle, an empty one included, rests as a small pot for 300 s.
// Dirt3 cuts the rest to 60 percent, so a large pot takes 1080 s instead of 1800.
float Harvest_Slot_Plant::RestTimeOf(const std::string& potSize, const std::string& dirtName) {
    const float rest = potSize == "large" ? 1800.0f : potSize == "middle" ? 900.0f : 300.0f;
    return dirtName == "Dirt3" ? rest * 0.6f : rest;
}

// The base counts are even, so setting the lowest bit adds exactly one: with Dirt4 the yields 2, 4
// and 6 become 3, 5 and 7.
int Harvest_Slot_Plant::HarvestCountOf(const std::string& potSize, const std::string& dirtName) {
    const int count = potSize == "large" ? 6 : potSize == "middle" ? 4 : 2;
    return dirtName == "Dirt4" ? count | 1 : count;
}

// Shows one second more than the whole seconds left, so a countdown in its last second still reads
// 0:01. For 65.4 s that is 1:06. At 59 the extra second would read :60, so it carries into the
// minutes and 59 s gives 1:00. The padding test looks at the number shown, not the one left.
std::string Harvest_Slot_Plant::TimerText(float seconds) {
    const int minutes = static_cast<int>(seconds / 60.0f);
    const int rest = static_cast<int>(seconds) - minutes * 60;
    if (rest == 59) return std::to_string(minutes + 1) + ":00";
    return std::to_string(minutes) + (rest + 1 < 10 ? ":0" : ":") + std::to_string(rest + 1);
}

// No code, a code of 0 or below and an unknown item all give an empty string, so callers can
// compare names such as "Dirt2" without checking first.
std::string Harvest_Slot_Plant::VariableName(const std::optional<int>& code) const {
    if (!code || *code <= 0) return {};
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(*code);
    return info ? info->m_strVariableName : std::string();
}

std::string Harvest_Slot_Plant::DirtName() const { return VariableName(m_iItemDirt); }

// An empty result, from no pot or an unknown one, falls into the small size in RestTimeOf and
// HarvestCountOf.
std::string Harvest_Slot_Plant::Get_PotSize() const {
    if (!m_iItemPot) return {};
    ItemManager::ItemInfoPtr pot = Items()->Get_ItemInfo(*m_iItemPot);
    return pot ? pot->m_strSubInfo : std::string();
}

// The missing part that comes first decides, since soil needs a pot and a seed needs soil. A slot
// that already has its seed still answers Plant.
Harvest_Slot::Mode Harvest_Slot_Plant::Get_Mode() const {
    if (!m_iItemPot) return Mode::Pot;
    if (!m_iItemDirt) return Mode::Dirt;
    return Mode::Plant;
}

// A slot on a shelf not yet shown holds skeletons that have not woken up:
// build them now, so what is set on them is not undone when they wake.
static bool Built(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return false;
    skeleton->Initialize(false);
    return skeleton->hasSkeletonData();
}

// The animation plays once on track 0 without looping. A name the skeleton lacks ends as a
// warning, so a choice or a load carries on without it.
void Harvest_Slot_Plant::Play(const engine::Handle<engine::SkeletonAnimation>& spine, const std::string& animation) {
    engine::SkeletonAnimation* skeleton = spine.get();
    if (!Built(skeleton)) return;
    try {
        skeleton->state().SetAnimation(0, animation, false);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Harvest_Slot_Plant " + m_strSlotKey + ": no animation " + animation);
    }
}

void Harvest_Slot_Plant::Plant_Sprite(const std::string& name) {
    if (engine::SpriteRenderer* plant = m_spritePlant.get())
        plant->SetSprite(name.empty() ? ResourceManager::instance()->NONE()
                                      : ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Harvest,
                                                                                name));
}

// ---- choices ---------------------------------------------------------------

bool Harvest_Slot_Plant::Set_Item(int itemCode) {
    // Choosing the seed that is already planted is refused here, so the caller gives it back
    // instead of using it up.
    if (itemCode == 0 || (m_iItemCode && *m_iItemCode == itemCode)) return false;
    ItemManager::ItemInfoPtr info = Items()->Get_ItemInfo(itemCode);
    if (!info) return false;
    // These items stand for a whole slot state, so they write a finished record and let the
    // garden's refresh show it, without going through the setters. The dead tree gets no end stamp
    // because its seconds are 0; the resting pot gets one 1800 s ahead. A pot name that is not
    // found gives code 0, which loads as an empty slot.
    auto special = [&](const char* pot, const char* level, const char* condition, float seconds) {
        auto code = [](const char* name) {
            ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(std::string(name));
            return item ? item->m_iItemCode : 0;
        };
        const std::string end = seconds > 0 ? TimeManager::instance()->Calculate_DestTime(seconds) : std::string();
        SaveManager::instance()->Save_HarvestInfo(m_strSlotKey, code(pot), code("Dirt1"), code("Lavender_Seed"), level,
                                                  condition, end);
        Items()->Remove_Item(itemCode);
        if (Area_Harvest* garden = Harvest()) garden->Refresh();
        return true;
    };
    if (info->m_strVariableName == "DiedTeatree") return special("Pot_S_1", "FORTH", "DEAD", 0.0f);
    if (info->m_strVariableName == "RestingPot") return special("Pot_S_8", "REST", "REST", 1800.0f);
    if (info->m_strSubCategory == "pot") {
        Set_Pot(itemCode);
    } else if (info->m_strSubCategory == "dirt") {
        Set_Dirt(itemCode);
    } else if (info->m_strSubCategory == "seed") {
        // Only a seed can be refused at this point. Leaving here skips the base step, and
        // Set_Plant has changed nothing by then.
        if (!Set_Plant(itemCode)) return false;
    } else {
        engine::Debug::LogWarning("Harvest_Slot_Plant " + m_strSlotKey + ": " + info->m_strVariableName +
                                  " is no pot, soil or seed");
        return false;
    }
    return Harvest_Slot::Set_Item(itemCode);
}

void Harvest_Slot_Plant::Set_Pot(int potCode) {
    // The same pot again needs no rebuilding. A load is not stopped by this, because it clears
    // m_iItemPot first.
    if (m_iItemPot && *m_iItemPot == potCode) return;
    m_iItemPot = potCode;
    if (engine::SkeletonAnimation* pot = m_spinePot.get()) {
        Show(pot, true);
        Dress_Pot(*pot, potCode);
    }
    // Must follow Dress_Pot, which rebuilds the skeleton and puts it back in its setup pose.
    Play(m_spinePot, m_strPotAnime);
    if (HarvestSlotView* overlay = Overlay()) {
        overlay->Container_Set(false);
        overlay->Reset_Set(true);
    }
}

// The pot skeleton rebuilt with a skin of its own: the default skin's
// attachments, the pot slot's "Pot_M_1" drawing the chosen pot's sprite.
void Harvest_Slot_Plant::Dress_Pot(engine::SkeletonAnimation& pot, int potCode) {
    // The old skin goes first, so that if a step below gives up, Pot_Skin does not bring back the
    // previous pot's picture.
    m_potSkin.reset();
    if (!Built(&pot)) return;
    engine::Skeleton& skeleton = pot.skeleton();
    skeleton.Reinitialize();
    const std::shared_ptr<const engine::Skin> base = skeleton.FindSkin("default");
    if (!base) {
        engine::Debug::LogWarning("Harvest_Slot_Plant " + m_strSlotKey + ": the pot skeleton has no default skin");
        return;
    }
    // The default skin is shared data. The picture is swapped in a copy, so other pots drawn from
    // the same skeleton keep theirs.
    std::shared_ptr<engine::Skin> own = skeleton.CopySkin(*base, "pot " + m_strSlotKey);
    if (!isClone) Draw_PotSprite(pot, *own, potCode);
    m_potSkin = own;
    skeleton.SetSkin(m_potSkin);
    // Setting a skin does not by itself exchange what the slots already show; the setup pose makes
    // them take their attachments from the new skin.
    skeleton.SetToSetupPose();
}

// Changes the given skin in place, so it must be the pot's own copy. If the skeleton slot, its
// attachment or the item's sprite is missing, the skin is left with the picture it was copied
// with.
void Harvest_Slot_Plant::Draw_PotSprite(engine::SkeletonAnimation& pot, engine::Skin& skin, int potCode) {
    const int slot = pot.skeleton().FindSlotIndex("pot");
    const std::shared_ptr<const engine::Attachment> frame = slot < 0 ? nullptr : skin.GetAttachment(slot, "Pot_M_1");
    ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(potCode);
    auto sprite = item ? ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Harvest,
                                                                 item->m_strMainSpriteName)
                       : nullptr;
    if (!frame || !sprite) {
        engine::Debug::LogWarning("Harvest_Slot_Plant " + m_strSlotKey + ": pot " + std::to_string(potCode) +
                                  " keeps the skeleton's own pot picture");
        return;
    }
    pot.BindSprite(sprite);
    const auto material = pot.sharedMaterial();
    const engine::Vector2 size = sprite->size();
    // The clone takes the size and pivot of the chosen sprite, and replaces the old attachment
    // under the same name, so animations that refer to "Pot_M_1" still find it.
    skin.SetAttachment(slot, "Pot_M_1",
                       frame->CloneWithSprite(sprite->name, size.x, size.y, sprite->pivot.x, sprite->pivot.y,
                                              material ? material->name() : "", false));
}

// "default" means the pot's own skin once one is made, so the pot keeps its
// picture when the plant's look changes.
void Harvest_Slot_Plant::Pot_Skin(const std::string& name) {
    engine::SkeletonAnimation* pot = m_spinePot.get();
    if (!Built(pot)) return;
    if (name == "default" && m_potSkin) {
        pot->skeleton().SetSkin(m_potSkin);
        return;
    }
    // A plant without a skin of its own ends as a warning here, and planting goes on.
    try {
        pot->skeleton().SetSkin(name);
    } catch (const std::exception&) {
        engine::Debug::LogWarning("Harvest_Slot_Plant: no skin " + name);
    }
}

// Soil has no effect of its own yet: Set_Plant reads it for the growth and rest times and
// Take_Crop for the yield. Soil set after the seed would therefore miss the stage times.
void Harvest_Slot_Plant::Set_Dirt(int dirtCode) {
    m_iItemDirt = dirtCode;
    Play(m_spinePot, m_strDirtAnime);
}

bool Harvest_Slot_Plant::Set_Plant(int seedCode) {
    // Already planted counts as success, but nothing is rebuilt or restarted.
    if (m_iItemCode && *m_iItemCode == seedCode) return true;
    if (seedCode <= 0) return false;
    ItemManager::ItemInfoPtr seed = Items()->Get_ItemInfo(seedCode);
    const DataBaseManager::PostProcessInfo* row = nullptr;
    try {
        // A seed without a row throws; the empty catch leaves row null for the common refusal
        // below, which comes before any change to the slot.
        row = &DataBaseManager::instance()->Get_PlantInfo(seedCode);
    } catch (const MissingKeyError&) {
    }
    if (!seed || !row || row->m_Time.empty()) {
        // Refused: the slot keeps what it had, the picker gives the seed back.
        engine::Debug::LogError("Initialize Harvest_Slot Plant is Failed. ItemCode is : " + std::to_string(seedCode));
        return false;
    }
    m_iItemCode = seedCode;
    m_strSpriteName = PlantName(seed->m_strMainSpriteName);
    // Dirt2 shortens every stage to 80 percent, so a stage of 600 s lasts 480. The factor is
    // worked into the stored list and later code need not know the soil.
    const float factor = DirtName() == "Dirt2" ? 0.8f : 1.0f;
    m_fGrowTime.clear();
    for (int seconds : row->m_Time) m_fGrowTime.push_back(static_cast<float>(seconds) * factor);
    m_iItemRewardCode = row->m_iRewardCode;
    Pot_Skin(m_strSpriteName);
    Play(m_spinePot, m_strSeedAnime);
    Show(m_spritePlant.get(), true);
    m_fLastTime = m_fGrowTime.front();
    m_fRestLimitTime = RestTimeOf(Get_PotSize(), DirtName());
    if (HarvestSlotView* overlay = Overlay()) {
        overlay->Add_Set(false);
        overlay->Reset_Set(false);
    }
    Change_Level(LEVEL::ZERO);
    // Loading is passed as true even for a fresh seed, which keeps it out of the supply buff
    // branch in Change_Condition. In a real load this state is provisional, and
    // Initialize_By_SaveData sets the saved level and condition right after.
    Change_Condition(CONDITION::CARE, true);
    return true;
}

// Stops at the first part the record lacks, so a pot without soil or seed loads as just that.
void Harvest_Slot_Plant::Initialize_By_SaveData(int pot, int dirt, int seed, LEVEL level, CONDITION condition,
                                                float time) {
    if (pot <= 0) return;
    Set_Pot(pot);
    if (dirt <= 0) return;
    Set_Dirt(dirt);
    if (seed > 0 && Set_Plant(seed)) {
        // Set_Plant has just put the timer at the first stage, so the saved time is restored after
        // it. The level goes before the condition because Dead picks its picture by level, and a
        // later Change_Level would draw a living plant over it.
        m_fLastTime = time;
        Change_Level(level);
        Change_Condition(condition, true);
    }
}

// ---- looks -----------------------------------------------------------------

void Harvest_Slot_Plant::Change_Level(LEVEL level) {
    if (HarvestSlotView* overlay = Overlay()) overlay->Gliter_Set(false);
    // ZERO and NONE have no plant to show, only the pot. From FIRST on, the seed's skin gives way
    // to the pot's own and the picture carries the level number, such as "tree_greentea_2" for
    // SECOND.
    if (level != LEVEL::ZERO && level != LEVEL::NONE) {
        Pot_Skin("default");
        Plant_Sprite("tree_" + m_strSpriteName + "_" + std::to_string(static_cast<int>(level)));
    } else {
        Plant_Sprite({});
    }
    Harvest_Slot::Change_Level(level);
}

void Harvest_Slot_Plant::Complete() {
    // A finished plant uses picture 4 whatever its level, so a tree healed or loaded straight to
    // Complete looks the same as one grown step by step.
    Plant_Sprite("tree_" + m_strSpriteName + "_4");
    Show(m_spritePlant.get(), true);
    Harvest_Slot::Complete();
}

void Harvest_Slot_Plant::Care() {
    Harvest_Slot::Care();
    Show(m_spineWater.get(), true);
    Play(m_spineWater, "watering");
}

// The pot stays on the shelf while it rests and only the plant and water are hidden; a tray is
// emptied at this point instead. The overlay gets the time left and the full rest time.
void Harvest_Slot_Plant::RestStrat() {
    Pot_Skin("default");
    Show(m_spinePot.get(), true);
    Show(m_spineWater.get(), false);
    Show(m_spritePlant.get(), false);
    if (HarvestSlotView* overlay = Overlay()) {
        overlay->Gliter_Set(false);
        overlay->Rest_Set(m_fLastTime, m_fRestLimitTime, true);
        overlay->Reset_Set(true);
    }
}

void Harvest_Slot_Plant::Rest_End() {
    Harvest_Slot::Rest_End();
    if (HarvestSlotView* overlay = Overlay()) overlay->Reset_Set(true);
}

void Harvest_Slot_Plant::Dead() {
    // The dead picture follows the level the plant had reached, "tree_dead_2" for SECOND, so
    // m_eLevel must be set before this runs.
    Plant_Sprite("tree_dead_" + std::to_string(static_cast<int>(m_eLevel)));
    if (HarvestSlotView* overlay = Overlay())
        overlay->Set_IconWant("want_heal", ResourceManager::ATLAS::Harvest, 0.0f, 0.0f, true);
}

void Harvest_Slot_Plant::Reset_Item() {
    // Only the pot comes back to the player, not the soil or seed, and a resting pot does not come
    // back at all. This has to precede the base reset, which clears m_iItemPot through Set_Empty.
    if (m_iItemPot && m_eCondition != CONDITION::REST) {
        Hooks().Check_ClearQuest("NQuest_0004");
        Items()->Add_Item(*m_iItemPot, 1);
    }
    Harvest_Slot::Reset_Item();
}

void Harvest_Slot_Plant::Set_Empty(bool isSave) {
    Harvest_Slot::Set_Empty(isSave);
    m_iItemCode.reset();
    m_iItemPot.reset();
    m_iItemDirt.reset();
    m_fLastTime = -1.0f;
    Show(m_spinePot.get(), false);
    Show(m_spineWater.get(), false);
    Show(m_spritePlant.get(), false);
    m_isInit = false;
    // Saved last, when the codes are already cleared, so the record shows an empty slot. Passing
    // false clears the object alone and leaves the record untouched.
    if (isSave) Save_Harvest();
}

void Harvest_Slot_Plant::Change_Condition(CONDITION condition, bool isLoading, float time) {
    // With the supply buff running the plant is tended at once instead of waiting. A load is left
    // out, so a saved CARE is shown as it was.
    if (condition == CONDITION::CARE && !isLoading && SupplyBuffRuns()) {
        m_eCondition = CONDITION::CARE;
        m_fLastTime = m_fCareLimitTime;
        Care();
        return;
    }
    Harvest_Slot::Change_Condition(condition, isLoading, time);
}

// ---- saved record ----------------------------------------------------------

void Harvest_Slot_Plant::Load_Harvest(const std::optional<SaveManager::SaveHarvestInfo>& record) {
    engine::Debug::Log("Harvest_Slot_Plant: Load_Harvest " + m_strSlotKey);
    // The object may still hold the pot of another shelf. It is cleared without saving, since a
    // save here would overwrite the record being loaded.
    Set_Empty(false);
    if (!record || record->m_iPotCode == 0) {
        Set_Empty(true);
        return;
    }
    const LEVEL level = LevelOf(record->m_strLevel).value_or(LEVEL::NONE);
    m_strLastTime = record->m_strLastTime;
    Get_LastTime();
    CONDITION condition = ConditionOf(record->m_strCondition).value_or(CONDITION::NORMAL);
    // A growing stage ended while nobody was looking. Up to SECOND the plant now wants care;
    // beyond that it is ripe. The negative time is how long ago it ended and counts against the
    // one-day limit: an hour late gives -3600 + 86400, so 82800 s remain. After more than a day
    // away the result is still below zero.
    if (condition == CONDITION::NORMAL && m_fLastTime < 0) {
        condition = level <= LEVEL::SECOND ? CONDITION::CARE : CONDITION::Complete;
        m_fLastTime += m_fCareLimitTime;
    }
    m_isLoading = true;
    Initialize_By_SaveData(record->m_iPotCode, record->m_iDirtCode, record->m_iItemCode, level, condition, m_fLastTime);
    m_isLoading = false;
    // A seed refused on loading (no row) leaves its record as it was.
    if (record->m_iItemCode == 0 || m_iItemCode) Save_Harvest();
    if (record->m_iItemCode != 0)
        if (HarvestSlotView* overlay = Overlay()) overlay->Reset_Set(!m_iItemCode || *m_iItemCode == 0);
}

// Missing parts are written as 0, which loading reads as not there. The last argument drops the
// end stamp once the timer is out.
void Harvest_Slot_Plant::Save_Harvest() { Write(m_iItemPot.value_or(0), m_iItemDirt.value_or(0), true); }

// ---- taps ------------------------------------------------------------------

void Harvest_Slot_Plant::MouseClickEvt() {
    if (m_eLevel == LEVEL::ZERO && m_eCondition != CONDITION::REST) {
        Show(m_spineWater.get(), true);
        Play(m_spineWater, "watering");
    } else if (m_eCondition == CONDITION::DEAD) {
        auto name = [](const std::optional<int>& code) {
            ItemManager::ItemInfoPtr info = code ? Items()->Get_ItemInfo(*code) : nullptr;
            return info ? info->m_strKorName : std::string();
        };
        // The popup can outlive the slot, so its buttons keep a handle and check it when pressed.
        engine::Handle<Harvest_Slot_Plant> self = this;
        if (PopupManager* popups = PopupManager::instance())
            popups->Initiate_SimplePopup(
                "simplepopup2",
                [self] {
                    if (auto* slot = self.get()) slot->Reset_Item();
                },
                [self] {
                    if (auto* slot = self.get()) slot->OnClick_HealAD();
                },
                ResourceManager::ATLAS::Icon, "", 0,
                PopupManager::Texts{name(m_iItemPot), name(m_iItemDirt), name(m_iItemCode)});
    } else if (m_eCondition == CONDITION::Complete) {
        Take_Crop();
    }
    Harvest_Slot::MouseClickEvt();
}

void Harvest_Slot_Plant::Take_Crop() {
    m_fLastTime = 0.0f;
    const std::string first = VariableName(m_iItemRewardCode.empty() ? std::nullopt
                                                                     : std::optional<int>(m_iItemRewardCode.front()));
    Hooks().Init_Popup(first, true);
    // Each reward code is given in this full number: a middle pot with Dirt4 yields 5 of every
    // one. The size and soil are read while the slot still has them.
    const int count = HarvestCountOf(Get_PotSize(), DirtName());
    for (int code : m_iItemRewardCode) Items()->Add_Item(code, count);
    SoundManager::instance()->Play_Audio("sfx_sweep");
    if (HarvestSlotView* overlay = Overlay()) overlay->Fly_Items(count);
    Hooks().Get_Star_forPopup(1, gameObject()->transform()->position());
    Hooks().Increase_RequireCount_Daily(HarvestHooks::Daily::Harvest, first, count);
    for (int code : m_iItemRewardCode) UIManager::instance()->SetActive_NewIcon_inStore(ItemManager::SHOP_TYPE::material, true, code);
    Hooks().Clear_Harvest();
    Hooks().Set_Count_Harvest();
    // REST comes last because it changes the slot's look and timer, and the steps above still work
    // on the harvested plant.
    Change_Condition(CONDITION::REST, false);
}

void Harvest_Slot_Plant::OnMouseUp() {
    if (!m_isClick) return;
    m_isClick = false;
    ReleaseTap();
    InputManager* input = InputManager::instance();
    // ReleaseTap has already acted on the tap, so this sees the timer as the tap left it. The
    // details popup opens only while time is still running and the tap was not cancelled.
    if (input->ACTING_CANCLE() || m_fLastTime <= 0) return;
    if (engine::Input::IsPointerOverUI(input->m_iPointerID)) return;
    Popup();
}

void Harvest_Slot_Plant::Popup() {
    engine::Handle<Harvest_Slot_Plant> self = this;
    // Turns a method into a popup callback. The inner lambda copies the handle and the method
    // pointer, so it stays valid after Popup returns and does nothing if the slot is gone.
    auto call = [self](void (Harvest_Slot_Plant::*action)()) {
        return [self, action] {
            if (auto* slot = self.get()) (slot->*action)();
        };
    };
    PopupManager* popups = PopupManager::instance();
    if (!popups) return;
    const std::string pot = PotSprite();
    if (m_eCondition == CONDITION::REST) {
        popups->Initiate_ItemPopup("ItemPopup0017", {{pot, {}}}, std::vector<int>{0}, {}, 0, {pot},
                                   call(&Harvest_Slot_Plant::Try_Reset), call(&Harvest_Slot_Plant::Try_Reset),
                                   call(&Harvest_Slot_Plant::OnClick_RestAd), false);
        return;
    }
    if (m_iItemCode) {
        PopupManager::Texts icons, texts;
        for (int k = 0; k < StageCount(); ++k) {
            icons.push_back("icon_growth_" + std::to_string(k + 2));
            std::string text = TimerText(m_fGrowTime[k]);
            // Entry k holds the time of level k + 1, so the current stage is the level less one.
            // At SECOND the entry with k = 1 gets "/1" added and its icon is "icon_growth_3".
            if (k == static_cast<int>(m_eLevel) - 1) text += "/" + std::to_string(k);
            texts.push_back(text);
        }
        // The order is fixed as soil, seed, pot and then the rewards, with 0 holding the place of
        // a missing part so the later ones do not shift.
        std::vector<int> codes = {m_iItemDirt.value_or(0), *m_iItemCode, m_iItemPot.value_or(0)};
        codes.insert(codes.end(), m_iItemRewardCode.begin(), m_iItemRewardCode.end());
        const std::string plant = PlantPicture();
        popups->Initiate_ItemPopup("ItemPopup0005", {{pot, {}}, {plant, {}}}, codes, {}, 0, {plant, pot},
                                   call(&Harvest_Slot_Plant::OnClick_AD), call(&Harvest_Slot_Plant::Try_Reset),
                                   call(&Harvest_Slot_Plant::Buff), false, icons, texts);
    } else {
        std::vector<int> codes;
        if (m_iItemDirt) codes.push_back(*m_iItemDirt);
        codes.push_back(m_iItemPot.value_or(0));
        popups->Initiate_ItemPopup(m_iItemDirt ? "ItemPopup0006" : "ItemPopup0007", {{pot, {}}}, codes, {}, 0, {pot},
                                   call(&Harvest_Slot_Plant::Try_Reset), call(&Harvest_Slot_Plant::Try_Reset),
                                   call(&Harvest_Slot_Plant::Buff), false);
    }
}

std::string Harvest_Slot_Plant::PotSprite() const {
    ItemManager::ItemInfoPtr pot = m_iItemPot ? Items()->Get_ItemInfo(*m_iItemPot) : nullptr;
    return pot ? pot->m_strMainSpriteName : std::string();
}

// The plant picture's sprite as the atlas names it (copies carry "(Clone)").
std::string Harvest_Slot_Plant::PlantPicture() const {
    const engine::SpriteRenderer* plant = m_spritePlant.get();
    std::string name = plant && plant->sprite() ? plant->sprite()->name : std::string();
    // The suffix is 7 characters long, so "tree_greentea_2(Clone)" becomes "tree_greentea_2", a
    // name the popup can look up.
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    return name;
}

// ---- speed-ups and healing -------------------------------------------------

void Harvest_Slot_Plant::Reduce(float seconds) {
    m_fLastTime -= seconds;
    m_strLastTime = TimeManager::instance()->Calculate_DestTime(m_fLastTime);
    Get_LastTime();
    Save_Harvest();
    if (HarvestSlotView* overlay = Overlay()) overlay->Refresh();
}

void Harvest_Slot_Plant::Buff() {
    ItemManager::ItemInfoPtr timer = Items()->Get_ItemInfo(std::string("item_timer1"));
    // Without a timer item the growth is left alone and the player is sent to the shop; otherwise
    // one item is used up for each shortening.
    if (!timer || timer->m_iItemCount <= 0) {
        if (PopupManager* popups = PopupManager::instance()) popups->Initiate_ToastPopup("toast_0127", {}, 3.0f);
        Hooks().Open_PackageShop("item_timer1");
        return;
    }
    Items()->Remove_Item(timer, 1);
    Reduce(kTimerItemSeconds);
}

void Harvest_Slot_Plant::OnClick_AD() {
    // The reward callback runs when the video is over, possibly after the slot is gone, hence the
    // handle.
    engine::Handle<Harvest_Slot_Plant> self = this;
    Provided<AdService>::Get().Show_Reward_Ad([self] {
        if (auto* slot = self.get()) slot->Ad_Success_Harvest_Reduce();
    });
}

void Harvest_Slot_Plant::Ad_Success_Harvest_Reduce() {
    m_fLastTime -= kAdSeconds;
    m_strLastTime = TimeManager::instance()->Calculate_DestTime(m_fLastTime);
    Hooks().Check_ClearQuest("MQuest_0014");
    // The ad's seconds are already off, so 0 is passed: this call only renews the stamp, saves and
    // refreshes the overlay.
    Reduce(0.0f);
}

void Harvest_Slot_Plant::OnClick_RestAd() {
    engine::Handle<Harvest_Slot_Plant> self = this;
    Provided<AdService>::Get().Show_Reward_Ad([self] {
        if (auto* slot = self.get()) slot->Ad_Success_Rest_Reduce();
    });
}

void Harvest_Slot_Plant::Ad_Success_Rest_Reduce() {
    Hooks().Check_ClearQuest("NQuest_0003");
    Reduce(kRestAdSeconds);
}

void Harvest_Slot_Plant::OnClick_HealAD() {
    engine::Handle<Harvest_Slot_Plant> self = this;
    Provided<AdService>::Get().Show_Reward_Ad([self] {
        if (auto* slot = self.get()) slot->Heal_Tree();
    });
}

void Harvest_Slot_Plant::Heal_Tree() {
    Hooks().Check_ClearQuest("MQuest_0010");
    // A tree that died at SECOND or below moves up a level and grows on, and Change_Level also
    // replaces the dead picture. From THIRD it is ripe at once, the same split Load_Harvest uses
    // for a stage that ran out.
    if (m_eLevel <= LEVEL::SECOND) {
        Change_Level(static_cast<LEVEL>(static_cast<int>(m_eLevel) + 1));
        Change_Condition(CONDITION::NORMAL, false);
    } else {
        Change_Condition(CONDITION::Complete, false);
    }
}

// Only shows messages; neither the timer nor the record changes.
void Harvest_Slot_Plant::OnClick_DontDisplayAD() {
    PopupManager* popups = PopupManager::instance();
    if (!popups) return;
    // The wait is one second: the line twice, then the toast naming it.
    const std::string wait = engine::FormatSafe(popups->GetOutputContext(FixedText::kAdWait), 1);
    for (int i = 0; i < 2; ++i) popups->Initiate_ToastPopup(wait);
    popups->Initiate_ToastPopup(engine::FormatSafe(popups->GetOutputContext("toast_0171"), 1));
}
