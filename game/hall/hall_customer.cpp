// The seat's life cycle, its balloons and toasts, and the story stage. Arrival,
// states, serving, animation and saving are in the hall_customer_*.cpp beside it.
#include "game/hall/hall_customer.h"

#include "engine/math/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/world/world_audio.h"
#include "engine/world/world_camera.h"
#include "engine/world/world_render.h"
#include "game/core/database_manager.h"
#include "game/core/language_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer_detail.h"
#include "game/hall/inventory.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"

// Working fields such as m_isReady, m_prevAnim and m_sprFeel are not registered; Initialize, the
// story methods and Load_Feel fill them at run time.
ENGINE_REGISTER(Hall_Customer) {
    t.Field("m_UI_Hall", &Hall_Customer::m_UI_Hall);
    t.Field("m_iIndexNum", &Hall_Customer::m_iIndexNum);
    t.Field("m_iMenuCode", &Hall_Customer::m_iMenuCode);
    t.Field("m_strDollCode", &Hall_Customer::m_strDollCode);
    t.Field("m_strDollName", &Hall_Customer::m_strDollName);
    t.Field("m_iDollCodes", &Hall_Customer::m_iDollCodes);
    t.Field("m_area_Hall", &Hall_Customer::m_area_Hall);
    t.Field("m_eState", &Hall_Customer::m_eState);
    t.Field("m_ool", &Hall_Customer::m_ool);
    t.Field("m_toastEffect", &Hall_Customer::m_toastEffect);
    t.Field("m_eFeel", &Hall_Customer::m_eFeel);
    t.Field("m_isQuest", &Hall_Customer::m_isQuest);
    t.Field("m_isStory", &Hall_Customer::m_isStory);
    t.Field("m_isStory_ing", &Hall_Customer::m_isStory_ing);
    t.Field("m_iCustomerKind", &Hall_Customer::m_iCustomerKind);
    t.Field("m_Sfx", &Hall_Customer::m_Sfx);
    t.Field("m_isOol", &Hall_Customer::m_isOol);
    t.Field("m_fOrderTimeOne", &Hall_Customer::m_fOrderTimeOne);
    t.Field("m_fTimeDelta", &Hall_Customer::m_fTimeDelta);
    t.Field("m_iMenuPrice", &Hall_Customer::m_iMenuPrice);
    t.Field("m_spine", &Hall_Customer::m_spine);
    t.Field("m_iCupCode", &Hall_Customer::m_iCupCode);
    t.Field("m_iTeaCode", &Hall_Customer::m_iTeaCode);
    t.Field("m_coster", &Hall_Customer::m_coster);
    t.Field("m_feelbase", &Hall_Customer::m_feelbase);
    t.Field("m_storyStartButton", &Hall_Customer::m_storyStartButton);
    t.Field("m_spriteFeel", &Hall_Customer::m_spriteFeel);
    t.Field("m_eMenuCheck", &Hall_Customer::m_eMenuCheck);
    t.Field("m_isGetMenu", &Hall_Customer::m_isGetMenu);
    t.Field("m_isGetDoll", &Hall_Customer::m_isGetDoll);
    t.Field("m_isRightDoll", &Hall_Customer::m_isRightDoll);
    t.Field("m_fSaveTime", &Hall_Customer::m_fSaveTime);
    t.Field("m_chapterName", &Hall_Customer::m_chapterName);
    t.Field("m_isTakeReaction", &Hall_Customer::m_isTakeReaction);
    t.Field("m_fTakeTime", &Hall_Customer::m_fTakeTime);
    t.Field("m_isTakePresent", &Hall_Customer::m_isTakePresent);
    t.Field("m_isChat", &Hall_Customer::m_isChat);
}

using namespace hall_customer_detail;

namespace {
// The order must match the Menu_Check enum, because MenuCheckName uses the enum value as the
// index: value 2 gives "Miss_Tea". The texts are also keys for the customer lines, so their
// spelling and mixed case matter.
constexpr const char* kMenuCheckNames[] = {"Good_tea",  "Happy_tea", "Miss_Tea",     "Miss_Ice",       "Miss_Hot",
                                           "Miss_Non",  "Miss_Nothing", "Miss_doll", "Good_doll",      "Happy_doll",
                                           "Present",   "SpecialPresent", "Sick"};
}  // namespace

// ---- names and tables ---------------------------------------------------------

std::string Hall_Customer::MenuCheckName(Menu_Check check) {
    // A value outside the table gives an empty name instead of reading past its end.
    const int i = static_cast<int>(check);
    return i >= 0 && i < static_cast<int>(std::size(kMenuCheckNames)) ? kMenuCheckNames[i] : "";
}

// Kinds count from 0 and keys from 1, so kind 0 becomes "customer1".
std::string Hall_Customer::CustomerKey() const { return "customer" + std::to_string(m_iCustomerKind + 1); }

std::string Hall_Customer::CustomerName() const {
    return engine::ToLowerAscii(ResourceManager::Get_CustomerName(static_cast<ResourceManager::Customer>(m_iCustomerKind)));
}

// ---- life cycle ---------------------------------------------------------------

void Hall_Customer::Awake() {
    // Japanese gets half as much order time again, so 10 becomes 15. The fields are scaled in
    // place, so a second run would scale them again, to 22.5.
    if (LanguageManager::instance()->CURRENT_LANGUAGE() == LanguageManager::Language::jp) {
        m_fOrderTimeOne *= 1.5f;
        m_fOrderTimeTwo *= 1.5f;
    }
    Load_Feel();
}

void Hall_Customer::Start() { m_iDishesCode = ItemCode("Tea_dishes"); }

void Hall_Customer::Load_Feel() {
    // The sprite names count from 1: slot 0 holds "feel_1" and slot 3 holds "feel_4".
    for (int i = 0; i < 4; ++i)
        m_sprFeel[i] = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, "feel_" + std::to_string(i + 1));
}

// Prepares an empty seat for the hall. Links already set for skeleton, feeling sprite, coaster and
// sound are kept and only missing ones are searched for, while state and story data are reset on
// every call.
void Hall_Customer::Initialize(Area_Hall* hall, UI_Hall* ui, int index) {
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    m_area_Hall = hall;
    m_UI_Hall = ui;
    m_iIndexNum = index;
    if (auto* spine = Spine()) spine->state().ClearTracks();
    m_eState = State::Empty;
    if (!m_spriteFeel && m_feelbase) m_spriteFeel = m_feelbase->GetComponent<engine::SpriteRenderer>();
    // A scene that links no coaster still pays: the coaster of the seat's number.
    if (!m_coster)
        if (engine::GameObject* go = engine::GameObject::Find("Coaster" + std::to_string(index)))
            m_coster = go->GetComponent<Hall_Coster>();
    // The coaster needs this link back to pass on served slots and to set the seat to Empty after
    // a collected cup.
    if (auto* coster = m_coster.get()) coster->Initialize(this);
    m_isStory = false;
    m_chapterName.clear();
    if (!m_Sfx) m_Sfx = GetComponentInChildren<engine::AudioSource>(true);
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
    // Set last, once the seat is complete; OnApplicationQuit saves only seats that carry this
    // mark.
    m_isReady = true;
}

void Hall_Customer::Update() {
    // A running story freezes the seat: neither the countdown nor the state step nor the periodic
    // save runs, so the time left is the same when the story ends.
    if (m_isStory_ing) return;
    // One countdown serves the states in turn. It follows the game's clock, so it halts when that
    // clock is paused. From 0.5 with steps of 0.2 it passes 0.3 and 0.1, and the third step takes
    // it below 0 and lets ENTER go on to WAIT.
    m_fTimeDelta -= TimeManager::instance()->DELTA_TIME();
    switch (m_eState) {
        case State::ENTER:
            if (m_fTimeDelta <= 0.0f) Change_State(State::WAIT);
            break;
        case State::WAIT:
            // A quest customer leaves when the countdown runs out, and this test comes before the
            // story test. A story customer has no time limit here and waits for the tap; all
            // others go through Step_Wait.
            if (m_isQuest) {
                if (m_fTimeDelta <= 0.0f) Change_State(State::OUT);
            } else if (!m_isStory) {
                Step_Wait();
            }
            break;
        case State::OUT: Step_Out(); break;
        case State::REJECT: Step_Reject(); break;
        default: break;
    }
    // Runs after the state step, so a state changed in this frame is already in place when saving
    // is considered.
    Step_Save();
}

void Hall_Customer::OnApplicationQuit() {
    // A seat the hall never set up would write over another seat's record.
    if (m_isReady) Save_Customer();
}

// Sorts a tap in a fixed order: it must hit this seat, a waiting story comes first, and only then
// is the selected tray slot served.
void Hall_Customer::OnMouseUpAsButton() {
    auto* input = InputManager::instance();
    engine::GameObject* hit = input->RayCast();
    if (!hit || input->ACTING_CANCLE()) return;
    bool mine = false;
    // Climbs from the object hit to the root, so a hit on a child of the seat counts as a hit on
    // the seat.
    for (engine::Transform* t = hit->transform(); t && !mine; t = t->parent()) mine = t->gameObject() == gameObject();
    if (!mine) return;
    // A waiting story uses up the tap, even with an empty chapter name, so nothing is served by
    // the same tap.
    if (m_isStory) {
        if (!m_chapterName.empty()) Visit().Play_Story(CustomerKey(), m_chapterName, true, m_isChat);
        m_isStory = false;
        m_chapterName.clear();
        return;
    }
    engine::Component* selected =
        UIManager::instance()->UI_MAIN() ? UIManager::instance()->UI_MAIN()->Get_ItemSlotSelect() : nullptr;
    // The cast gives null both for no selection and for a component of another type, and either
    // way the tap ends without serving.
    auto* slot = dynamic_cast<Item_InventorySlot*>(selected);
    if (!slot) return;
    // A slot that carries doll data goes down the doll path, all others are treated as tea.
    if (slot->DOLL_INFO()) Customer_Doll_Get(*slot);
    else Customer_Tea_Get(*slot);
}

// ---- positions, balloons, toasts ------------------------------------------------

engine::SkeletonHost* Hall_Customer::Spine() const { return m_spine.get(); }

bool Hall_Customer::HasHead() const { return Spine() && Spine()->FindBoneWorldPosition("head2").has_value(); }

// Only y is filled, as a height in screen pixels. A head at 0.6 of the viewport on a screen 1920
// high gives 1152; without a head bone or camera the fixed kNoHeadHeight is used.
engine::Vector3 Hall_Customer::Get_Pos() const {
    const auto head = Spine() ? Spine()->FindBoneWorldPosition("head2") : std::nullopt;
    engine::Camera* camera = engine::Camera::main();
    if (!head || !camera) return {0.0f, kNoHeadHeight, 0.0f};
    // The bone's world position already includes the seat's own.
    return {0.0f, camera->WorldToViewportPoint(*head).y * static_cast<float>(engine::Screen::height()), 0.0f};
}

// Picks a random line for the outcome and shows it as a balloon at head height. The feeling icon
// is hidden first, so it goes away even when no line is found.
void Hall_Customer::Init_ReactChatBox(Menu_Check check) {
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    const std::string outcome = MenuCheckName(check);
    int lines = 0;
    const DataBaseManager::CustomerInfoMap* rows = nullptr;
    try {
        // Missing rows are reported by an exception; caught below, it leaves the line count at 0
        // and the method ends without a balloon.
        rows = &DataBaseManager::instance()->Get_CustomerInfo(CustomerName(), outcome);
        lines = static_cast<int>(rows->size());
    } catch (const MissingKeyError&) {
        engine::Debug::Log("Hall_Customer: " + CustomerName() + " has no lines for " + outcome + "; no balloon");
    }
    if (lines <= 0) return;
    // Rows are keyed by their number as text, starting at "1", and the upper end of the range is
    // exclusive: 3 rows ask for 1 to 4 and get "1", "2" or "3".
    const std::string line = std::to_string(engine::Random::Range(1, lines + 1));
    const DataBaseManager::CustomerInfo* row = rows->Find(line);
    // A gap in the numbering, such as rows "1" and "3", can miss here; then no balloon is shown.
    if (!row) return;
    const engine::Vector3 at{0.0f, HasHead() ? Get_Pos().y : kNoHeadHeight, 0.0f};
    if (auto* ui = m_UI_Hall.get()) ui->Init_Bill(row->m_strContext, m_iIndexNum, false, at);
}

void Hall_Customer::Instantiate_Toast(const std::string& type, int amount) {
    const engine::Bone* head = Spine() ? Spine()->skeleton().FindBone("head2") : nullptr;
    engine::GameObject* source = m_toastEffect.get();
    UI_Hall* ui = m_UI_Hall.get();
    engine::Camera* camera = engine::Camera::main();
    if (!head || !ui || !camera) return;
    engine::Vector3 world = transform()->position();
    // The toast stands 6 units above the head bone: a seat at height 2 with a head at 4 gives 12.
    // Only the bone's height is added, so the toast keeps the seat's own x.
    world.y += head->GetLocalHeight() + 5.0f + 1.0f;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    // A seat whose toast object is no toast uses the shared template.
    GetToastEffect* effect = nullptr;
    if (source && source->GetComponent<GetToastEffect>()) {
        engine::GameObject* copy = engine::Instantiate(source, ui->transform());
        copy->SetActive(true);
        effect = copy->GetComponent<GetToastEffect>();
    } else {
        effect = GetToastEffect::Create(ui->transform());
    }
    if (!effect) return;
    // Viewport values are fractions of the screen, so they are scaled to pixels: x of 0.25 on a
    // width of 1080 becomes 270.
    effect->transform()->SetPosition({viewport.x * engine::Screen::width(), viewport.y * engine::Screen::height(), 0.0f});
    effect->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    effect->Init_Toast(type, amount);
}

// ---- story stage --------------------------------------------------------------

void Hall_Customer::Init_forStory() {
    // Forgetting the last character and animation makes the next Set_Customer_forStory load both
    // afresh, even if they equal those of an earlier story.
    m_prevAnim.clear();
    m_prevName.clear();
    if (auto* coster = m_coster.get()) coster->TurnOff_Coaster();
}

// Called for each story step; it compares character and animation with the previous step and
// reloads only what differs. An empty animation leaves the current one running.
void Hall_Customer::Set_Customer_forStory(const std::string& character, const std::string& animation,
                                          const std::string& item) {
    gameObject()->SetActive(true);
    if (auto* ool = m_ool.get()) ool->SetActive(false);
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    // The skeleton is swapped only when the character changes: steps for A, A and B load two
    // skeletons. Names are compared as given, before they are put in lower case.
    if (m_prevName.empty() || m_prevName != character) {
        if (Set_Spine(ResourceManager::instance()->Get_CustomerSpine(engine::ToLowerAscii(character)))) {
            Spine()->Initialize(true);
            Spine()->state().ClearTracks();
        }
        m_prevName = character;
    }
    if (auto* ribbon = m_storyStartButton.get()) ribbon->SetActive(false);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (!animation.empty() && animation != m_prevAnim) {
        Set_Animation(animation);
        // The table item is passed on only together with a new animation; a step that changes just
        // the item does not reach this call.
        Visit().Set_TableItem(animation, item);
        m_prevAnim = animation;
    }
    // An item of the registry sits in the plain cup on the customer's hand.
    if (const ItemManager::ItemInfoPtr info = item.empty() ? nullptr : ItemManager::instance()->Get_ItemInfo(item);
        info && info->m_iItemCode >= 0 && Spine()) {
        try {
            // A failure while dressing the cup is caught and logged below, so the story step still
            // finishes without it.
            Set_CupSkin(Spine()->skeleton().FindSkin("normal"), "cup_0", info->m_strMainSpriteName, "_tail");
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("Hall_Customer: the story cup cannot be dressed: ") + e.what());
        }
    }
    if (auto* spine = Spine()) spine->skeleton().Update(0.0f);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
}
