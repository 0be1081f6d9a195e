// The seat's saved record, written and restored, and the per-customer records
// of the items each customer received.
#include "game/hall/hall_customer.h"

#include <algorithm>

#include "engine/text/text.h"
#include "engine/world/world_audio.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer_detail.h"
#include "game/hall/hall_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/customer_records.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

using namespace hall_customer_detail;

// ---- saving and restoring -----------------------------------------------------

void Hall_Customer::Step_Save() {
    // Counts down by frame time. With 0.01 s left, a frame of 0.016 s goes below zero, saves and
    // restarts at the full 3 s. The timer restarts even while the seat is not ready, so the first
    // save can come up to 3 s after the setup.
    m_fSaveTime -= engine::Time::deltaTime();
    if (m_fSaveTime >= 0.0f) return;
    m_fSaveTime = m_fMaxSaveTime;
    if (m_isReady) Save_Customer();
}

void Hall_Customer::Save_Customer() {
    // A seat parked for a story holds no customer; its record is the one
    // saved when the story began, and the story's end loads it back.
    if (m_isStory_ing) return;
    SaveManager::SaveCustomerInfo info;
    info.m_iCustomer = m_iCustomerKind;
    // Stored by name, which StateOf turns back into a state on loading.
    info.m_strState = StateName(m_eState);
    info.m_fTimeDelta = m_fTimeDelta;
    info.m_iOrderCode = m_iMenuCode;
    info.m_iCupCode = m_iCupCode;
    info.m_iTeaCode = m_iTeaCode;
    info.m_iMenuPrice = m_iMenuPrice;
    info.m_strDollSlotCode = m_strDollCode;
    info.m_strDollName = m_strDollName;
    info.m_iDollCodes = m_iDollCodes;
    SaveManager::instance()->Save_CustomerInfo(m_iIndexNum, info);
}

// Rebuilds the visit from the record: codes first, then dolls, skeleton and timer, and the state
// last, since entering a state works on those fields and writes the record again.
void Hall_Customer::Load_Customer() {
    const SaveManager::SaveCustomerInfo info = SaveManager::instance()->Get_SaveCustomerInfo(m_iIndexNum);
    // Set before the early return, so that a seat found empty may be saved from now on too.
    m_isReady = true;
    if (info.m_strState.empty() || info.m_strState == "Empty") return;
    gameObject()->SetActive(true);
    m_iDishesCode = ItemCode("Tea_dishes");
    m_iCupCode = info.m_iCupCode;
    m_iTeaCode = info.m_iTeaCode;
    m_iMenuCode = info.m_iOrderCode;
    // Keeps a damaged kind within the known customers: -3 becomes 0, and a number past QuestMan
    // becomes QuestMan.
    m_iCustomerKind = std::clamp(info.m_iCustomer, 0, static_cast<int>(ResourceManager::Customer::QuestMan));
    m_strDollCode.clear();
    m_strDollName.clear();
    if (!info.m_strDollSlotCode.empty()) {
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(info.m_strDollSlotCode);
        // The doll may have been sold or replaced since the save. The wish survives only if the
        // slot still holds a doll of the same name; otherwise it is dropped, and Rebuild_Bill
        // deals with a customer left without an order.
        if (Provided<DollJudge>::Get().HoldsDoll(doll) && doll->m_strDollName == info.m_strDollName) {
            m_strDollCode = info.m_strDollSlotCode;
            m_strDollName = info.m_strDollName;
        }
    }
    Restore_Doll(info);
    if (auto* ool = m_ool.get()) ool->SetActive(m_isOol);
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (Set_Spine(ResourceManager::instance()->Get_CustomerSpine(static_cast<ResourceManager::Customer>(m_iCustomerKind))))
        Spine()->Initialize(true);
    Apply_SeasonSkin("default");
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
    m_iMenuPrice = info.m_iMenuPrice;
    m_fTimeDelta = info.m_fTimeDelta;
    const auto state = StateOf(info.m_strState);
    if (!state) engine::Debug::Log("Hall_Customer: seat " + std::to_string(m_iIndexNum) + " saved the unknown state '" +
                                   info.m_strState + "'; the customer leaves");
    // A state name that cannot be read sends the customer out, which frees the seat instead of
    // blocking it.
    Restore_State(state.value_or(State::OUT));
}

// Puts the doll the customer had received back on the coaster. Of the ten codes, 0 to 4 are the
// parts and 5 to 9 the threads. A list of another length is ignored, and a first code of 0 means
// there was no doll.
void Hall_Customer::Restore_Doll(const SaveManager::SaveCustomerInfo& info) {
    if (info.m_iDollCodes.size() != m_iDollCodes.size()) return;
    m_iDollCodes = info.m_iDollCodes;
    if (m_iDollCodes[0] == 0) return;
    SaveManager::SaveDollInfo doll;
    doll.m_hp = -1;
    doll.m_iPartsCodes.assign(m_iDollCodes.begin(), m_iDollCodes.begin() + 5);
    doll.m_iThreadCodes.assign(m_iDollCodes.begin() + 5, m_iDollCodes.end());
    if (auto* coster = m_coster.get()) coster->Set_Coster(doll);
}

void Hall_Customer::Restore_State(State state) {
    switch (state) {
        case State::OUT:
        // The reaction to a received doll is not replayed; the customer goes straight to leaving.
        case State::TAKE: Change_State(State::OUT); break;
        case State::Happy: Change_State(State::Happy); break;
        case State::Dirty: Change_State(State::Dirty); break;
        case State::EAT:
            // Drinking is entered again from WAIT with the timer at 0, so the saved remaining time
            // is not resumed.
            m_eState = State::WAIT;
            m_fTimeDelta = 0.0f;
            Change_State(State::EAT);
            break;
        case State::WAIT:
        case State::ENTER:
            Change_State(state);
            // The bill follows the state change because Rebuild_Bill may itself move the customer
            // on to OUT.
            Rebuild_Bill();
            break;
        case State::REJECT: Change_State(State::REJECT); break;
        // Load_Customer returns before this for an empty seat; the case only completes the switch.
        case State::Empty: break;
    }
}

// Shows the order again after loading. A drink counts only with a code above 0, a doll only with a
// slot code. With neither there is nothing to wait for, so the customer leaves, even when the hall
// UI is absent.
void Hall_Customer::Rebuild_Bill() {
    UI_Hall* ui = m_UI_Hall.get();
    const bool drink = m_iMenuCode > 0;
    const bool doll = !m_strDollCode.empty();
    if (!drink && !doll) {
        Change_State(State::OUT);
        return;
    }
    if (!ui) return;
    // The doll is billed alone first, then the drink's stored bill is loaded. If that gives false,
    // a new bill for the whole order is set up.
    if (doll) ui->Init_Bill("", m_iIndexNum, -1, m_strDollCode, m_strDollName);
    if (drink && !ui->Load_TeaBill(m_iIndexNum, m_iMenuCode))
        ui->Init_Bill("", m_iIndexNum, m_iMenuCode, m_strDollCode, m_strDollName);
}

// ---- per-customer item records ------------------------------------------------

std::string Hall_Customer::RaiseItemCount(const std::string& list, const std::string& name) {
    // Raising "b" in "a,1/b,2" gives "a,1/b,3"; raising "c" appends "c,1".
    return customer_records::RaiseCount(list, name, 1);
}

void Hall_Customer::Save_CustomerItemInfo(const std::string& name, const std::string& suffix) {
    // The key comes from the kind and not the seat, so customers of one kind share a record
    // wherever they sit: kind 2 writes under "customer3".
    customer_records::Add(CustomerKey(), name, suffix, 1);
}

// Records a present only if it is on this kind's present list; other items leave no trace here. An
// empty key uses the regular list and the suffix "_present", while a chat key uses the chat list
// and is appended to that suffix.
void Hall_Customer::Set_PresentInfo(const std::string& name, const std::string& key) {
    DataBaseManager* db = DataBaseManager::instance();
    const auto list = key.empty() ? db->Get_CustomerPresentItemList(CustomerKey())
                                  : db->Get_CustomerPresentItemList_Chat(CustomerKey());
    if (std::find(list.begin(), list.end(), name) != list.end()) Save_CustomerItemInfo(name, "_present" + key);
}

// Unlike Set_PresentInfo, this passes the item on without checking it against a list.
void Hall_Customer::Set_RequiretInfo(const std::string& name, const std::string& key) {
    customer_records::AddReceipt(CustomerKey(), name, key, 1);
}
