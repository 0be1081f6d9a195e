/*
 * Runs the tap-to-catch play of the soul above a customer's seat. Init shows it and sets its type
 * and hit points; OnMouseDown takes points off, and OnMouseUp either returns it to idle or goes on
 * to Catch. Catch closes the collider, gives the rewards and calls Achivement, which keeps the
 * running total in the save. The type picks one row of kTypeTable, which supplies hit points,
 * animations and item. m_isPressed ties a release to a press that was accepted.
 */
#include "game/hall/ghost.h"

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_customer.h"
#include "game/hall/serving_services.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Ghost) {
    t.Field("m_spine", &Ghost::m_spine);
    t.Field("m_currentHP", &Ghost::m_currentHP);
    t.Field("m_type", &Ghost::m_type);
    t.Field("m_customerName", &Ghost::m_customerName);
}
ENGINE_REGISTER(Ghost_Creator) {}

namespace {

constexpr Ghost::TypeInfo kTypeTable[Ghost::kTypes] = {
    {100, "Nightmare_Idle", "Nightmare_hit", "Nightmare_catch", "Soul_Nightmare"},
    {150, "Saddy_Idle", "Saddy_hit", "Saddy_catch", "Soul_Saddy"},
    {200, "Downy_Idle", "Downy_hit", "Downy_catch", "Soul_Downy"},
};

struct Milestone {
    int count;
    Achievement id;
};
constexpr Milestone kMilestones[] = {
    {5000, Achievement::CATCH_OOL8}, {2000, Achievement::CATCH_OOL7}, {1000, Achievement::CATCH_OOL6},
    {500, Achievement::CATCH_OOL5},  {200, Achievement::CATCH_OOL4},  {50, Achievement::CATCH_OOL3},
    {10, Achievement::CATCH_OOL2},   {1, Achievement::CATCH_OOL1},
};

constexpr const char* kGloom = "우울";
constexpr const char* kGloomQuestName = "Soul_Gloomy";

// The stored count of catches; empty is none, anything not a number counts 0.
int StoredCount(const std::string& text) {
    if (text.empty()) return 0;
    int count = 0;
    // A negative number is refused as well and ends in the warning below.
    if (engine::TryParseInt(text, count) && count >= 0) return count;
    engine::Debug::LogWarning("Ghost: \"OolCount\" holds '" + text + "', not a count; counted as 0");
    return 0;
}

}  // namespace

const Ghost::TypeInfo& Ghost::Info(TYPE type) {
    const int i = static_cast<int>(type);
    // A type outside the table falls back to the first row, so the index stays in range.
    return kTypeTable[i >= 0 && i < kTypes ? i : 0];
}

// Every milestone passed is returned, not just the newest: 60 gives CATCH_OOL3, CATCH_OOL2 and
// CATCH_OOL1, in the table's falling order. Achivement therefore reports the earlier ones again at
// later catches.
std::vector<Achievement> Ghost::AchievementsAt(int count) {
    std::vector<Achievement> reached;
    for (const Milestone& m : kMilestones)
        if (count >= m.count) reached.push_back(m.id);
    return reached;
}

void Ghost::Awake() {
    if (!m_spine) m_spine = GetComponent<engine::SkeletonAnimation>();
}

engine::Collider2D* Ghost::Collider() const { return GetComponent<engine::Collider2D>(); }

Hall_Customer* Ghost::Customer() const { return GetComponentInParent<Hall_Customer>(true); }

bool Ghost::Catchable() const {
    const engine::Collider2D* collider = Collider();
    return collider && collider->enabled() && gameObject()->activeInHierarchy();
}

// Also readies a soul that was caught before: Catch switched the collider off, so it is switched
// on here. With kHitPerPress 10 the three types take 10, 15 and 20 presses.
void Ghost::Init(TYPE type) {
    gameObject()->SetActive(true);
    if (engine::Collider2D* collider = Collider()) collider->SetEnabled(true);
    m_type = type;
    m_currentHP = Info(type).hitPoints;
    Play(Info(type).idle, true);
}

void Ghost::Play(const char* animation, bool loop) {
    engine::SkeletonAnimation* spine = m_spine.get();
    if (!spine) return;
    // An exception from the skeleton must not stop the tap or the catch that asked for the
    // animation, so it ends here.
    try {
        spine->state().SetAnimation(0, animation, loop);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Ghost: ") + e.what() + "; animation skipped");
    }
}

void Ghost::OnMouseDown() {
    // A tap meant for a popup or screen over the hall does not reach the soul.
    m_isPressed = !engine::Input::IsPointerOverUI(InputManager::POINTER_ID());
    if (!m_isPressed) return;
    m_currentHP -= kHitPerPress;
    Play(Info(m_type).hit, false);
}

void Ghost::OnMouseUp() {
    // A release whose press went to a screen over the soul must not catch it, even if no hit
    // points are left.
    if (!m_isPressed) return;
    m_isPressed = false;
    if (m_currentHP > 0) {
        Play(Info(m_type).idle, true);
        return;
    }
    Catch();
}

void Ghost::Catch() {
    Hall_Customer* customer = Customer();
    if (customer)
        if (Area_Hall* hall = customer->m_area_Hall.get()) hall->Increase_Buff(kCatchBuff);
    // With the collider off Catchable turns false, before the item and the counts below are given.
    if (engine::Collider2D* collider = Collider()) collider->SetEnabled(false);
    Achivement();
    if (customer) customer->SetIsOol(false);
    ServingServices& reports = Provided<ServingServices>::Get();
    reports.Increase_RequireCount_Daily(ServingServices::Daily::Soul, kGloomQuestName, 1);

    Play(Info(m_type).caught, false);
    ItemManager* items = ItemManager::instance();
    if (ItemManager::ItemInfoPtr soul = items->Get_ItemInfo(Info(m_type).item)) {
        items->Add_Item(soul, 1);
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_GettingPopup(engine::FormatSafe(popups->GetOutputContext("system_0191"), soul->m_strKorName),
                                      "system_0192", soul->m_iItemCode, PopupManager::POPUP_TYPE::NORMAL);
    } else {
        engine::Debug::LogWarning(std::string("Ghost: the item table has no ") + Info(m_type).item +
                                  "; the catch gives no item");
    }
    if (customer) {
        customer->Set_RequiretInfo(kGloom, "");
        customer->Set_RequiretInfo(kGloom, "Chat");
    }
    reports.Count_CatchOol();
}

void Ghost::Achivement() {
    // The new total is stored before anything is reported. A stored "9" becomes "10" and reports
    // CATCH_OOL2 and CATCH_OOL1; with nothing stored this is catch number 1.
    SaveManager* save = SaveManager::instance();
    const int count = StoredCount(save->Get_GeneralInfo(kCountKey)) + 1;
    save->Save_GeneralInfo(kCountKey, std::to_string(count));
    ItemEvents& events = Provided<ItemEvents>::Get();
    for (Achievement id : AchievementsAt(count)) events.Achieved(id);
}
