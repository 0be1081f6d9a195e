// The state table: the state names, the mood of a wait, the timed step of the
// waiting, leaving and refusing states, and what entering each state does.
#include "game/hall/hall_customer.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/world/world_audio.h"
#include "engine/world/world_render.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer_detail.h"
#include "game/hall/ui_hall.h"

using namespace hall_customer_detail;

namespace {
using State = Hall_Customer::State;

// The position in this list is the numeric value of the state, and StateName and StateOf both rely
// on it. A new state needs its name at the matching place.
constexpr const char* kStateNames[] = {"ENTER", "WAIT", "EAT", "TAKE", "OUT", "REJECT", "Happy", "Dirty", "Empty"};
}  // namespace

// ---- names and the mood of a wait ---------------------------------------------

std::string Hall_Customer::StateName(State state) {
    const int i = static_cast<int>(state);
    return i >= 0 && i < static_cast<int>(std::size(kStateNames)) ? kStateNames[i] : "";
}

std::optional<State> Hall_Customer::StateOf(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kStateNames)); ++i)
        if (name == kStateNames[i]) return static_cast<State>(i);
    return std::nullopt;
}

// Here t is the waiting time left, compared with fractions of the full patience. The tests run
// from the least time upwards, so the fractions must ascend. If they were 0.2, 0.5 and 0.8 with a
// patience of 100, 30 left would give ANNOYING, and exactly 50 would already give SMILE.
Hall_Customer::Feel Hall_Customer::FeelAt(float t, float patience) {
    if (t < patience * m_fAnnoyingTime) return Feel::ANGRY;
    if (t < patience * m_fSmileTime) return Feel::ANNOYING;
    if (t < patience * m_fHeartTime) return Feel::SMILE;
    return Feel::SATISFY;
}

// ---- timed steps ----------------------------------------------------------------

void Hall_Customer::Step_Wait() {
    // A skeleton without "head2" still waits, leaves and saves: only the icon
    // goes to the fallback height.
    if (auto* feel = m_feelbase.get()) {
        engine::Vector3 p = feel->transform()->position();
        const auto head = Spine() ? Spine()->FindBoneWorldPosition("head2") : std::nullopt;
        p.y = head ? head->y + 1.5f : kNoHeadHeight;
        feel->transform()->SetPosition(p);
    }
    m_isFirst = false;
    m_eFeel = IsFever() ? Feel::SATISFY : FeelAt(m_fTimeDelta, m_fOrderTimeOne);
    if (!m_sprFeel[0]) Load_Feel();
    if (auto* icon = m_spriteFeel.get()) icon->SetSprite(m_sprFeel[static_cast<int>(m_eFeel)]);

    if (m_isTakeReaction) {
        m_fTakeTime -= TimeManager::instance()->DELTA_TIME();
        if (m_fTakeTime <= 0.0f) {
            Set_Animation("idle");
            m_isTakeReaction = false;
            if (!m_isQuest && !m_isStory) {
                // After a drink the customer leaves unless a doll is still wanted; after a doll,
                // unless a drink is. With both on order and the drink served first, the doll code
                // is still set and the seat returns to WAIT with a full timer. Once the doll has
                // come too, both lines choose OUT.
                if (m_isGetMenu) Change_State(m_strDollCode.empty() ? State::OUT : State::WAIT);
                if (m_isGetDoll) Change_State(m_iMenuCode == -1 ? State::OUT : State::WAIT);
            }
        }
    }
    // The state is tested again because the reaction above may just have moved the seat to OUT,
    // which must not cost the gauge a point.
    if (m_eState == State::WAIT && m_fTimeDelta <= 0.0f) {
        Change_State(State::OUT);
        if (auto* hall = m_area_Hall.get()) hall->Decrease_Buff(1);
    }
}

void Hall_Customer::Step_Out() {
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (m_fTimeDelta > 0.0f) return;
    // Without a drink there is no cup to clear, so the seat becomes Empty at once. Otherwise it
    // turns Dirty, and Enter_Dirty hides the customer itself.
    if (m_iTeaCode <= 0) {
        Change_State(State::Empty);
        gameObject()->SetActive(false);
    } else {
        Change_State(State::Dirty);
    }
    if (auto* ui = m_UI_Hall.get()) ui->Refresh_ChatState();
}

void Hall_Customer::Step_Reject() {
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (m_fTimeDelta > 0.0f) return;
    // Reject_Something clears just one of the two orders. If the doll was refused and drink code
    // 12 is still on order, the customer waits on; with neither left, the customer goes.
    Change_State(!m_strDollCode.empty() || m_iMenuCode > 0 ? State::WAIT : State::OUT);
}

// ---- states -------------------------------------------------------------------

void Hall_Customer::Change_State(State state) {
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (auto* spine = Spine()) spine->state().ClearTracks();
    switch (state) {
        // Enter_Eat and Enter_Take do not write m_eState: the seat keeps the state it had,
        // normally WAIT, and m_isTakeReaction with m_fTakeTime lets Step_Wait time the reaction.
        case State::EAT: Enter_Eat(); break;
        case State::TAKE: Enter_Take(); return;  // saves itself
        case State::ENTER:
            m_eState = state;
            m_fTimeDelta = m_fEnterTime;
            Set_Animation("walk");
            break;
        case State::WAIT:
            m_eState = state;
            if (auto* feel = m_feelbase.get()) feel->SetActive(true);
            m_fTimeDelta = m_fOrderTimeOne;
            m_isFirst = true;
            Set_Animation("idle");
            break;
        case State::OUT: Enter_Out(); break;
        case State::REJECT:
            m_eState = state;
            m_fTimeDelta = m_fRejectTime;
            if (!m_isQuest && !m_isStory) {
                Set_Animation("idle_angry");
                if (auto* hall = m_area_Hall.get()) hall->Decrease_Buff(1);
            }
            break;
        case State::Happy: m_eState = state; break;
        case State::Dirty: Enter_Dirty(); break;
        case State::Empty:
            Set_Empty();
            if (auto* coster = m_coster.get()) coster->Set_DollClean();
            break;
    }
    Save_Customer();
}

void Hall_Customer::Enter_Eat() {
    if (m_isQuest || m_isStory) return;
    m_isGetMenu = true;
    m_isTakeReaction = true;
    m_fTakeTime = IsFever() ? engine::Random::Range(m_fDrinkBuffTimeMin, m_fDrinkBuffTimeMax)
                            : engine::Random::Range(m_fDrinkTeaTimeMin, m_fDrinkTeaTimeMax);
    Set_Animation("putup");
    if (auto* sfx = m_Sfx.get()) sfx->Play();
    // Serve_Menu still holds the order at this point. Equal codes mean the right drink, no order
    // means a present, and what remains is a wrong drink.
    if (m_iMenuCode == m_iTeaCode) {
        Add_Animation(m_eFeel == Feel::SATISFY ? "drink_happy2" : "drink_happy");
        Add_Animation("drink_happy");
    } else if (m_iMenuCode <= 0) {
        Add_Animation("drink_happy");
        m_isTakePresent = true;
    } else {
        Add_Animation("drink_angry");
    }
}

void Hall_Customer::Enter_Take() {
    m_fTakeTime = m_fTakeDollTime;
    m_isTakeReaction = true;
    m_isGetDoll = true;
    if (!m_isQuest && !m_isStory) {
        Area_Hall* hall = m_area_Hall.get();
        // The order of these tests matters. A right doll is known by its flag even when the order
        // is already cleared; without the flag, an empty order means a present and a standing one
        // a wrong doll.
        if (m_isRightDoll) {
            const bool happy = m_eFeel == Feel::SATISFY;
            m_eMenuCheck = happy ? Menu_Check::Happy_doll : Menu_Check::Good_doll;
            if (hall) hall->Increase_Buff(happy ? 2 : 1);
            Set_Animation(happy ? "idle_happy2" : "idle_happy");
            Init_ReactChatBox(m_eMenuCheck);
        } else if (m_strDollCode.empty()) {
            Set_Animation("idle_happy");
            m_isTakePresent = true;
        } else {
            m_eMenuCheck = Menu_Check::Miss_doll;
            Set_Animation("idle_angry");
            if (hall) hall->Decrease_Buff(1);
            Init_ReactChatBox(m_eMenuCheck);
        }
    }
    Save_Customer();
}

void Hall_Customer::Enter_Out() {
    m_eState = State::OUT;
    m_fTimeDelta = m_fEnterTime;
    if (m_isQuest || m_isStory) {
        Set_Animation("exit");
        return;
    }
    if (m_isGetMenu) {
        Set_Animation("putdown");
        Add_Animation("exit");
    } else {
        Set_Animation("exit");
    }
    if (auto* ui = m_UI_Hall.get())
        if (auto* popup = ui->Bill_Popup(); popup && popup->Index() == m_iIndexNum) popup->gameObject()->SetActive(false);
}

// The coaster takes over from the customer: it receives the cup, the dishes code in place of the
// drink, and the price owed. The seat's own codes stay until Set_Empty.
void Hall_Customer::Enter_Dirty() {
    m_eState = State::Dirty;
    if (m_iDishesCode == 0) m_iDishesCode = ItemCode("Tea_dishes");
    if (auto* coster = m_coster.get()) {
        coster->Set_Dirty();
        coster->Set_Coster(m_iCupCode, m_iDishesCode, m_iMenuPrice);
    }
    gameObject()->SetActive(false);
}

void Hall_Customer::Set_Empty() {
    if (auto* spine = Spine()) spine->state().ClearTracks();
    m_eState = State::Empty;
    m_iCupCode = m_iTeaCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    std::fill(m_iDollCodes.begin(), m_iDollCodes.end(), 0);
    m_isGetMenu = m_isGetDoll = m_isRightDoll = false;
    // The next customer starts unpaid: a kept price would refuse its presents.
    m_iMenuPrice = 0;
}

// WAIT with a drink code above 0 means a drink was already served, since entering EAT leaves
// m_eState unchanged.
void Hall_Customer::CheckAndChangeDirty_forTuto() {
    if (m_eState == State::WAIT && m_iTeaCode > 0) Change_State(State::Dirty);
}

// Only the order is dropped here; the caller has to change the state, and Step_Reject later looks
// at what is left.
void Hall_Customer::Reject_Something(bool doll) {
    if (doll) {
        m_strDollCode.clear();
        m_strDollName.clear();
    } else {
        m_iMenuCode = -1;
    }
}

bool Hall_Customer::IsFever() const {
    const Area_Hall* hall = m_area_Hall.get();
    return hall && hall->BUFF_MODE();
}
