/*
 * Draws one garden place and turns taps on it into confirmed actions. Awake wires the buttons and
 * stores positions, Set_Harvest_Slot binds the slot, and the look methods pass the slot's state on
 * to the bubble and the scene parts. A reset tap picks a dialog from the condition and the
 * contents; its answer runs Reset_Item, which counts the reset, clears the place in the area and
 * shows the empty look. The condition is read from the area by m_iIndex while mode and pot come
 * from m_slot, so both must mean the same place.
 */
#include "game/production/ui_harvest_slot.h"

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/production/ui_harvest.h"
#include "game/production/harvest_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(UI_Harvest_Slot) {
    t.Field("m_iconWant", &UI_Harvest_Slot::m_iconWant);
    t.Field("m_btnAdd", &UI_Harvest_Slot::m_btnAdd);
    t.Field("m_btnReset", &UI_Harvest_Slot::m_btnReset);
    t.Field("m_objSelectPos", &UI_Harvest_Slot::m_objSelectPos);
    t.Field("m_gliter", &UI_Harvest_Slot::m_gliter);
    t.Field("m_container", &UI_Harvest_Slot::m_container);
    t.Field("m_gettingEffect", &UI_Harvest_Slot::m_gettingEffect);
    // Registered as INDEX, unlike the other fields here, which go by their member names.
    t.Field("INDEX", &UI_Harvest_Slot::m_iIndex);
    t.Field("m_slot", &UI_Harvest_Slot::m_slot, false);
    engine::DeclareMethod(t, "AddBtn_Click", &UI_Harvest_Slot::AddBtn_Click);
    engine::DeclareMethod(t, "OnResetClick", &UI_Harvest_Slot::OnResetClick);
}
ENGINE_REGISTER(UI_Harvest_SlotPlant) {}
ENGINE_REGISTER(UI_Harvest_SlotDry) {}

namespace {

constexpr const char* kDirtContent = "fixed_soil";
// While one of these is current and not yet clear, Reset_Item refuses to clear a dead place.
const char* const kHealQuests[] = {"MQuest_0010", "MQuest_0018"};

// Confirmed resets that raise an achievement, highest first.
struct ResetMilestone {
    int count;
    const char* achievement;
};
// The order matters: Achivement stops at the first count reached, so with the lowest first a count
// of 50 would report DEAD_POT1.
constexpr ResetMilestone kResetMilestones[] = {{50, "DEAD_POT3"}, {20, "DEAD_POT2"}, {10, "DEAD_POT1"}};

std::string ItemName(int code) {
    // Code 0 and a code without item info both give an empty name, so the names handed to a dialog
    // keep their positions.
    if (code == 0) return {};
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
    return item ? item->m_strKorName : std::string();
}

void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

bool Shown(engine::GameObject* part) { return part && part->activeSelf(); }

std::string Text(const std::string& code) {
    PopupManager* popups = PopupManager::Existing();
    // Without a popup manager the code itself comes back unchanged.
    return popups ? popups->GetOutputContext(code) : code;
}

}  // namespace

UI_Harvest* UI_Harvest_Slot::Screen() const { return gameObject()->GetComponentInParent<UI_Harvest>(true); }

// The callback holds a handle instead of a raw pointer and resolves it when it runs: a dialog may
// outlast the overlay, and then the call does nothing.
std::function<void()> UI_Harvest_Slot::Bound(void (UI_Harvest_Slot::*step)()) {
    return [self = engine::Handle<UI_Harvest_Slot>(this), step] {
        if (UI_Harvest_Slot* overlay = self.get()) (overlay->*step)();
    };
}

void UI_Harvest_Slot::Awake() {
    // A second pass would add the listeners again, and one tap would then act twice.
    if (m_wired) return;
    m_wired = true;
    if (engine::Button* add = m_btnAdd.get()) add->onClick.AddListener(Bound(&UI_Harvest_Slot::AddBtn_Click));
    if (engine::Button* reset = m_btnReset.get()) reset->onClick.AddListener([self = engine::Handle<UI_Harvest_Slot>(this)] {
            // The call is virtual, so a plant or tray overlay opens its own dialog.
            if (UI_Harvest_Slot* overlay = self.get()) overlay->OnResetClick();
        });
    // The picker's position is read once, here; a point that moves later is not followed.
    if (engine::GameObject* point = m_objSelectPos.get()) m_vSelectPos = point->transform()->position();
    else engine::Debug::Log("UI_Harvest_Slot '" + gameObject()->name() + "': no picker point; the picker opens at 0");
    ResourceManager* resources = ResourceManager::instance();
    m_sprNormalBase = resources->Get_Sprite(ResourceManager::ATLAS::Harvest, "want_base");
    m_sprRestBase = resources->Get_Sprite(ResourceManager::ATLAS::Harvest, "want_base_2");
    m_sprWarnBase = resources->Get_Sprite(ResourceManager::ATLAS::Harvest, "want_base_3");
    m_vOriginPos = transform()->position();
    if (engine::Button* add = m_btnAdd.get()) m_vRestPos = add->transform()->position();
}

void UI_Harvest_Slot::OnEnable() { Refresh(); }

void UI_Harvest_Slot::Refresh() {
    garden::Slot* slot = m_slot.get();
    UI_IconWant* bubble = m_iconWant.get();
    if (!slot || !bubble) return;
    // A slot without a timer hands on -1 because 0 would still count as running: the bubble stops
    // only below 0.
    bubble->Refresh(garden::LastTime(slot).value_or(-1.0f));
}

// ---- look operations -----------------------------------------------------------

void UI_Harvest_Slot::Set_WantIcon_ClickEvent(std::function<void()> onTap) {
    if (UI_IconWant* bubble = m_iconWant.get()) {
        bubble->Set_HarvestSlot(m_slot.get());
        bubble->Set_ClickEffect(std::move(onTap));
    }
}

void UI_Harvest_Slot::Set_WantIcon_EndEvent(std::function<void()> onTap) {
    // The bubble has one tap callback, shared with Set_WantIcon_ClickEvent, so the later call
    // replaces the earlier. The bubble's slot stays as it was.
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->Set_ClickEffect(std::move(onTap));
}

void UI_Harvest_Slot::Set_IconWant(float fullTime, float timeLeft, bool isTimer) {
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->Initialize(fullTime, timeLeft, isTimer);
}

void UI_Harvest_Slot::Set_IconWant(const std::string& icon, ResourceManager::ATLAS atlas, float fullTime,
                                   float timeLeft, bool isTimer) {
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->Initialize(icon, fullTime, timeLeft, atlas, isTimer);
}

void UI_Harvest_Slot::Rest_Set(float fullTime, float timeLeft, bool isTimer) {
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->Rest_Set(fullTime, timeLeft, isTimer);
}

void UI_Harvest_Slot::Rest_Restore() {
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->Rest_Restore();
}

void UI_Harvest_Slot::End_IconWant() {
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->gameObject()->SetActive(false);
}

void UI_Harvest_Slot::Container_Set(bool shown) { Show(m_container.get(), shown); }
void UI_Harvest_Slot::Fly_Items(int count) {
    GettingEffect* effect = m_gettingEffect.get();
    UI_IconWant* bubble = m_iconWant.get();
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (!effect || count <= 0) return;
    // The flying picture copies the sprite the bubble holds now, so this has to run before the
    // bubble gets another icon.
    if (engine::Image* picture = effect->m_currentImage.get(); picture && bubble && bubble->m_imgIcon)
        picture->SetSprite(bubble->m_imgIcon->sprite());
    // Without a main screen or its button the effect still starts, with a null goal.
    engine::GameObject* goal = main ? main->m_btnSpecial.get() : nullptr;
    effect->Init_GettingEffect(count, goal ? goal->transform() : nullptr, AreaFlag::Tea_Harvest, nullptr);
}

void UI_Harvest_Slot::Gliter_Set(bool shown) { Show(m_gliter.get(), shown); }
void UI_Harvest_Slot::Reset_Set(bool shown) {
    if (engine::Button* reset = m_btnReset.get()) reset->gameObject()->SetActive(shown);
}
void UI_Harvest_Slot::Add_Set(bool shown) {
    if (engine::Button* add = m_btnAdd.get()) add->gameObject()->SetActive(shown);
}

void UI_Harvest_Slot::Set_Empty() {
    Container_Set(true);
    Add_Set(true);
    End_IconWant();
    Reset_Set(false);
}

// Leaves the bubble and the reset button alone, which lets Set_AddBtn_On use it to hide just the
// parts of the empty look.
void UI_Harvest_Slot::Set_Full() {
    Container_Set(false);
    Add_Set(false);
}

// Off records what is shown and then hides it; on puts the record back, so a planted place does
// not gain an add button. The states must be read before Set_Full hides the parts. Off and on are
// meant to alternate, since a second off would record the hidden state. On without an earlier off
// shows both parts, as their flags start true.
void UI_Harvest_Slot::Set_AddBtn_On(bool on) {
    engine::GameObject* add = m_btnAdd.get() ? m_btnAdd->gameObject() : nullptr;
    if (!on) {
        m_bContainerEnable = Shown(m_container.get());
        m_bBtnEnable = Shown(add);
        m_bIconWantOrigin = m_iconWant.get() && m_iconWant->gameObject()->activeSelf();
        Set_Full();
        return;
    }
    Container_Set(m_bContainerEnable);
    Add_Set(m_bBtnEnable);
}

// ---- the screen's queries ----------------------------------------------------------

void UI_Harvest_Slot::Set_Harvest_Slot(garden::Slot* slot) {
    // Overlay and bubble each keep a handle and must follow the same slot: the reset dialogs read
    // this one, the running timer the bubble's.
    m_slot = slot;
    if (UI_IconWant* bubble = m_iconWant.get()) bubble->Set_HarvestSlot(slot);
}

garden::Mode UI_Harvest_Slot::Get_Mode() const { return garden::SlotMode(m_slot.get()); }
std::string UI_Harvest_Slot::Get_PotSize() const { return garden::PotSize(m_slot.get()); }
garden::Condition UI_Harvest_Slot::Condition() const { return garden::SlotCondition(m_iIndex); }

// ---- actions ---------------------------------------------------------------------------

void UI_Harvest_Slot::AddBtn_Click() {
    if (UI_Harvest* screen = Screen()) screen->Select_Item(m_iIndex, m_vSelectPos, this);
}

void UI_Harvest_Slot::Confirm(const std::string& popup, std::function<void()> left, std::function<void()> right,
                              const std::vector<std::string>& texts) {
    PopupManager* popups = PopupManager::Existing();
    // With no popup manager neither callback runs, so nothing is reset unasked.
    if (!popups) return;
    popups->Initiate_SimplePopup(popup, std::move(left), std::move(right), ResourceManager::ATLAS::Icon, "", 0, texts);
}

// The withered dialog names what the pot holds.
void UI_Harvest_Slot::AskResetDead() {
    std::vector<std::string> names;
    // The names go in the order pot, soil, seed; a slot that is not a plant's leaves the list
    // empty.
    if (const std::optional<garden::PotContents> pot = garden::Pot(m_slot.get()))
        names = {ItemName(pot->pot), ItemName(pot->dirt), ItemName(pot->seed)};
    Confirm("simplepopup2", Bound(&UI_Harvest_Slot::Reset_Item), Bound(&UI_Harvest_Slot::Is_RewordRevive), names);
}

void UI_Harvest_Slot::OnResetClick() {
    const garden::Condition condition = Condition();
    // Dead is tested before the mode because its dialog has a second answer besides the reset. For
    // other conditions the mode picks the dialog, and a mode without a case asks nothing.
    if (condition == garden::Condition::DEAD) {
        AskResetDead();
        return;
    }
    const auto reset = Bound(&UI_Harvest_Slot::Reset_Item);
    switch (Get_Mode()) {
        case garden::Mode::Dirt:
            Confirm("simplepopup4", reset, {}, {Text(kDirtContent)});
            break;
        case garden::Mode::Plant:
            Confirm(condition != garden::Condition::NORMAL ? "simplepopup16" : "simplepopup5", reset, {});
            break;
        case garden::Mode::Dry:
            Confirm("simplepopup22", reset, {}, {ItemName(garden::TrayItem(m_slot.get()))});
            break;
        default:
            break;
    }
}

// Goes by the contents instead of the mode, testing in turn for dead, no pot, resting, no soil and
// no seed. With pot 5, dirt 7 and seed 0 the dirt test fails, the seed test holds, and
// simplepopup5 is asked with two names.
void UI_Harvest_SlotPlant::OnResetClick() {
    if (Condition() == garden::Condition::DEAD) {
        AskResetDead();
        return;
    }
    const std::optional<garden::PotContents> pot = garden::Pot(m_slot.get());
    if (!pot || pot->pot == 0) return;
    const auto reset = Bound(&UI_Harvest_Slot::Reset_Item);
    // Tested before the contents, so a resting pot gets this dialog whatever it holds. The left
    // answer starts the rest video and the right one resets; in the dialogs below the left one
    // resets.
    if (pot->resting) {
        Confirm("simplepopup28",
                [slot = m_slot] {
                    if (garden::Slot* s = slot.get()) garden::RestAd(s);
                },
                reset, {"{0}"});
    } else if (pot->dirt == 0) {
        Confirm("simplepopup4", reset, {}, {ItemName(pot->pot)});
    } else if (pot->seed == 0) {
        Confirm("simplepopup5", reset, {}, {ItemName(pot->pot), ItemName(pot->dirt)});
    } else {
        Confirm("simplepopup16", reset, {}, {ItemName(pot->pot), ItemName(pot->dirt), ItemName(pot->seed)});
    }
}

// Mildewed leaves offer the heal in place of the withered dialog: two simple
// popups at once would leave only the last one answerable.
void UI_Harvest_SlotDry::OnResetClick() {
    if (Condition() != garden::Condition::DEAD) {
        UI_Harvest_Slot::OnResetClick();
        return;
    }
    // The left answer discards the leaves, the right one asks for the heal video. The slot is
    // resolved only at the answer, as it may be gone by then.
    Confirm("simplepopup3", Bound(&UI_Harvest_Slot::Reset_Item), [slot = m_slot] {
        if (garden::Slot* s = slot.get()) garden::HealAd(s);
    });
}

void UI_Harvest_Slot::Reset_Item() {
    // The condition is read when the answer comes, not when the dialog opened, and before
    // ResetItem can change it.
    if (Condition() == garden::Condition::DEAD) {
        QuestQueries& quests = Provided<QuestQueries>::Get();
        for (const char* quest : kHealQuests) {
            // The first quest that blocks ends the call, even if no toast can be shown.
            if (!quests.IsCurrent(quest) || quests.IsQuestClear(quest)) continue;
            if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(Text("toast_0195"), {}, 3.0f);
            return;
        }
    }
    // Stands after the quest check so that a refused reset does not move the counter.
    Achivement();
    garden::ResetItem(m_iIndex);
    // Asked after the area was told to clear the place, so the quest is checked against the
    // result.
    Provided<QuestQueries>::Get().Check_ClearQuest("NQuest_0004");
    Set_Empty();
}

// Reached from the right answer of the withered dialog; the left answer here still resets.
void UI_Harvest_Slot::Is_RewordRevive() {
    Confirm("simplepopup3", Bound(&UI_Harvest_Slot::Reset_Item), Bound(&UI_Harvest_Slot::Revive));
}

void UI_Harvest_Slot::Revive() { engine::Debug::Log("Revive!!!"); }

// The counter is kept as text in the saved general info, and an empty entry counts as 0 without a
// warning. A stored "19" becomes 20, is saved, misses 50, meets 20 and reports DEAD_POT2. The next
// reset, 21, reports DEAD_POT2 again, so the same achievement is sent repeatedly.
void UI_Harvest_Slot::Achivement() {
    SaveManager* save = SaveManager::instance();
    int count = 0;
    const std::string stored = save->Get_GeneralInfo(kResetCounter);
    if (!stored.empty() && !engine::TryParseInt(stored, count)) {
        engine::Debug::LogWarning("UI_Harvest_Slot: \"ResetPot\" holds \"" + stored + "\"; counted from 0");
        // Cleared so that nothing a failed parse may have left here is counted.
        count = 0;
    }
    ++count;
    save->Save_GeneralInfo(kResetCounter, std::to_string(count));
    for (const ResetMilestone& milestone : kResetMilestones)
        if (count >= milestone.count) {
            Provided<HarvestHooks>::Get().Achive(milestone.achievement);
            break;
        }
}
