/*
 * Moves owned items into a basket, previews the points they would add, and plays the particles and
 * the reward flight. A tap on an inventory cell asks the screen to add a piece, then raises the
 * gauge and starts the particles; a tap on a basket cell takes one piece out and lowers the gauge
 * by the same points. The basket keeps its own list of codes and pieces, and its cells are rebuilt
 * from that list. The effects are small state machines stepped in Update with the game's own delta
 * time, and the flight hands its reward to a callback when it ends.
 */
#include "game/dolls/yarnbowl_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/text/format.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/dolls/ui_yarnbowl.h"
#include "game/dolls/yarnbowl_pack.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/visual_effects.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(Item_UI_Yarnbowl) {
    t.Field("m_itemUI", &Item_UI_Yarnbowl::m_itemUI);
    t.Field("m_nameText", &Item_UI_Yarnbowl::m_nameText);
    t.Field("m_gaugeAmount", &Item_UI_Yarnbowl::m_gaugeAmount);
    t.Field("m_isScroll", &Item_UI_Yarnbowl::m_isScroll);
    t.Field("m_amount", &Item_UI_Yarnbowl::m_amount);
    t.Field("m_yarnbowl", &Item_UI_Yarnbowl::m_yarnbowl);
    t.Field("m_scroll", &Item_UI_Yarnbowl::m_scroll);
    engine::DeclareMethod(t, "OnClick_Item", &Item_UI_Yarnbowl::OnClick_Item);
}

ENGINE_REGISTER(UI_Yarnbowl_Scroll) {
    t.Field("m_root", &UI_Yarnbowl_Scroll::m_root);
    t.Field("m_button", &UI_Yarnbowl_Scroll::m_button);
    t.Field("m_yarnbowlItem", &UI_Yarnbowl_Scroll::m_yarnbowlItem);
    t.Field("m_yarnbowlItemList", &UI_Yarnbowl_Scroll::m_yarnbowlItemList, false);
    t.Field("m_yarnbowl", &UI_Yarnbowl_Scroll::m_yarnbowl);
}

ENGINE_REGISTER(UI_Yarnbowl_Gauge) {
    t.Field("m_currentGauge", &UI_Yarnbowl_Gauge::m_currentGauge);
    t.Field("m_futureGauge", &UI_Yarnbowl_Gauge::m_futureGauge);
    t.Field("m_gaugeText", &UI_Yarnbowl_Gauge::m_gaugeText);
    t.Field("m_colorHEX", &UI_Yarnbowl_Gauge::m_colorHEX);
    t.Field("m_maxCost", &UI_Yarnbowl_Gauge::m_maxCost);
    t.Field("m_changeGaugeValue", &UI_Yarnbowl_Gauge::m_changeGaugeValue, false);
}

ENGINE_REGISTER(UI_Yarnbowl_EffectObject) {
    t.Field("m_eff", &UI_Yarnbowl_EffectObject::m_eff);
    t.Field("m_time", &UI_Yarnbowl_EffectObject::m_time);
    t.Field("m_currentTime", &UI_Yarnbowl_EffectObject::m_currentTime, false);
    t.Field("m_isBase", &UI_Yarnbowl_EffectObject::m_isBase);
}

ENGINE_REGISTER(UI_Yarnbowl_Effect) {
    t.Field("m_effObject", &UI_Yarnbowl_Effect::m_effObject);
    t.Field("m_resources", &UI_Yarnbowl_Effect::m_resources);
    t.Field("m_pos", &UI_Yarnbowl_Effect::m_pos);
    t.Field("m_movePos", &UI_Yarnbowl_Effect::m_movePos);
    t.Field("m_target", &UI_Yarnbowl_Effect::m_target);
    t.Field("m_swirl", &UI_Yarnbowl_Effect::m_swirl);
    t.Field("m_time", &UI_Yarnbowl_Effect::m_time);
    t.Field("m_max", &UI_Yarnbowl_Effect::m_max);
    t.Field("m_min", &UI_Yarnbowl_Effect::m_min);
    t.Field("m_speed", &UI_Yarnbowl_Effect::m_speed);
    t.Field("m_isEnd", &UI_Yarnbowl_Effect::m_isEnd, false);
    t.Field("m_isGo", &UI_Yarnbowl_Effect::m_isGo, false);
}

ENGINE_REGISTER(UI_Yarnbowl_GettingEffect) {
    t.Field("m_effect", &UI_Yarnbowl_GettingEffect::m_effect);
    t.Field("m_terms", &UI_Yarnbowl_GettingEffect::m_terms);
    t.Field("m_isStart", &UI_Yarnbowl_GettingEffect::m_isStart, false);
    t.Field("m_yarnbowlUI", &UI_Yarnbowl_GettingEffect::m_yarnbowlUI);
    engine::DeclareMethod(t, "OnClick_Effect", &UI_Yarnbowl_GettingEffect::OnClick_Effect);
}

ENGINE_REGISTER(UI_Yarnbowl_Howto) {
    t.Field("m_title", &UI_Yarnbowl_Howto::m_title);
    t.Field("m_info", &UI_Yarnbowl_Howto::m_info);
    t.Field("m_packName", &UI_Yarnbowl_Howto::m_packName);
}

namespace {

float GameDelta() { return TimeManager::instance()->DELTA_TIME(); }

std::string Text(const char* code) { return PopupManager::instance()->GetOutputContext(code); }


// Does nothing for a missing object or one without an Animator, so the basket and its button can
// each go without a closing animation.
void SetClosed(engine::GameObject* object, bool closed) {
    if (!object) return;
    if (engine::Animator* animator = object->GetComponent<engine::Animator>()) animator->SetBool("isClose", closed);
}


}  // namespace

// ---- item cells ---------------------------------------------------------------

void Item_UI_Yarnbowl::Init_Item(int itemCode, int amount, int count, bool isScroll) {
    // Serves both kinds of cell. The mode is stored before the count is refreshed, because Refresh
    // and Refresh_Inven each ignore cells of the other kind. Here amount is the points one piece
    // is worth and count the pieces shown.
    m_itemCode = itemCode;
    m_isScroll = isScroll;
    m_amount = amount;
    if (Item_UI* icon = m_itemUI.get()) icon->Init_roulette(itemCode, count);
    UI_Yarnbowl::Above(*this, m_yarnbowl);
    if (isScroll) {
        // The basket is looked up through the parents, so the cell must already hang under it;
        // AddCell creates the copy there before calling this.
        m_scroll = GetComponentInParent<UI_Yarnbowl_Scroll>(true);
        Refresh(count);
    } else {
        Refresh_Inven(count);
    }
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    SetLabel(m_nameText, info ? info->m_strKorName : std::to_string(itemCode));
    SetLabel(m_gaugeAmount, std::to_string(amount));
}

void Item_UI_Yarnbowl::Refresh(int count) {
    // A single piece in the basket shows no number; the label appears from two pieces on.
    // Inventory cells show theirs at any count.
    if (m_isScroll) ShowCount(count, count != 1);
}

void Item_UI_Yarnbowl::Refresh_Inven(int count) {
    if (!m_isScroll) ShowCount(count, true);
}

void Item_UI_Yarnbowl::ShowCount(int count, bool shown) {
    Item_UI* icon = m_itemUI.get();
    engine::Text* label = icon ? icon->m_textCount.get() : nullptr;
    if (!label) return;
    label->SetText(std::to_string(count));
    label->gameObject()->SetActive(shown);
}

void Item_UI_Yarnbowl::OnClick_Item() {
    UI_Yarnbowl* screen = UI_Yarnbowl::Above(*this, m_yarnbowl);
    if (!screen) {
        engine::Debug::LogWarning("Item_UI_Yarnbowl: no yarn bowl screen above " + gameObject()->name());
        return;
    }
    // A piece worth 30 points gives +30 on the way in and -30 on the way out, so the gauge follows
    // the basket only if each successful move is matched by one gauge change.
    if (m_isScroll) {
        UI_Yarnbowl_Scroll* basket = m_scroll.get();
        // A stale cell of an item already taken out must not lower the points again.
        if (!basket || basket->Count_InScroll(m_itemCode) <= 0) return;
        basket->Remove_Item(m_itemCode);
        screen->Change_GaugeValue(-m_amount);
        return;
    }
    // A refused piece must not add points or start the particles, so the basket is asked first.
    if (!screen->Add_Item_Scroll(m_itemCode)) return;
    screen->Change_GaugeValue(m_amount);
    screen->Start_Effect_Remain();
}

// ---- basket -------------------------------------------------------------------

int UI_Yarnbowl_Scroll::Count_InScroll(int itemCode) const {
    // A code appears once at most, as Add_Item raises an existing entry instead of adding another.
    // Entries do not stay at 0 pieces, so 0 here means the item is not in the basket.
    for (const auto& [code, pieces] : m_inputItemData)
        if (code == itemCode) return pieces;
    return 0;
}

bool UI_Yarnbowl_Scroll::Add_Item(int itemCode, int amount) {
    gameObject()->SetActive(true);
    SetShown(m_button, true);
    engine::Animator* animator = GetComponent<engine::Animator>();
    // A basket that was folded away opens again before the piece goes in.
    if (animator && animator->GetBool("isClose")) Enable_Scroll();

    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    // The owned count caps the pieces. With 2 owned, the first tap makes a cell and an entry of 1,
    // the second raises it to 2, and the third is refused with a toast. Nothing leaves the
    // inventory here.
    const int owned = info ? info->m_iItemCount : 0;
    auto entry = std::find_if(m_inputItemData.begin(), m_inputItemData.end(),
                              [&](const auto& e) { return e.first == itemCode; });
    bool taken = false;
    if (entry != m_inputItemData.end()) {
        if (entry->second < owned) {
            ++entry->second;
            taken = true;
        }
    } else if (owned > 0 && AddCell(itemCode, amount)) {
        // Added only once the cell exists, so there is no entry the player cannot see and take
        // out. It must also come before Refresh, which destroys cells without an entry.
        m_inputItemData.emplace_back(itemCode, 1);
        taken = true;
    }
    if (!taken) {
        const std::string name = info ? info->m_strKorName : std::to_string(itemCode);
        PopupManager::instance()->Initiate_ToastPopup(engine::FormatSafe(Text("system_0164"), name));
        return false;
    }
    Refresh();
    if (UI_Yarnbowl* screen = UI_Yarnbowl::Above(*this, m_yarnbowl)) screen->Refresh_Items();
    return true;
}

bool UI_Yarnbowl_Scroll::AddCell(int itemCode, int amount) {
    engine::GameObject* source = m_yarnbowlItem.get();
    // Without a root set, the cells go directly under the basket.
    engine::GameObject* root = m_root.get() ? m_root.get() : gameObject();
    if (!source) {
        engine::Debug::LogWarning("UI_Yarnbowl_Scroll: no cell template; item " + std::to_string(itemCode) +
                                  " stays out of the basket");
        return false;
    }
    engine::GameObject* copy = engine::Instantiate(source, root->transform());
    copy->SetName("Basket_" + std::to_string(itemCode));
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    Item_UI_Yarnbowl* cell = copy->GetComponent<Item_UI_Yarnbowl>();
    if (!cell) {
        engine::Debug::LogWarning("UI_Yarnbowl_Scroll: the cell template has no Item_UI_Yarnbowl");
        // The copy is already in the scene, so it is removed again when it cannot serve as a cell.
        engine::Destroy(copy);
        return false;
    }
    // Before the fill button, so the button stays last in a laid-out row.
    if (engine::GameObject* button = m_button.get())
        if (button->transform()->parent() == root->transform())
            copy->transform()->SetSiblingIndex(button->transform()->GetSiblingIndex());
    cell->Init_Item(itemCode, amount, 1, true);
    m_yarnbowlItemList.push_back(cell);
    return true;
}

// Takes out one piece and leaves the gauge to the caller. Emptying the basket hides it and stops
// the particles. An unknown code changes no entry, but the cells are still refreshed.
void UI_Yarnbowl_Scroll::Remove_Item(int itemCode) {
    auto entry = std::find_if(m_inputItemData.begin(), m_inputItemData.end(),
                              [&](const auto& e) { return e.first == itemCode; });
    if (entry != m_inputItemData.end()) {
        entry->second = std::max(0, entry->second - 1);
        if (entry->second == 0) m_inputItemData.erase(entry);
    }
    UI_Yarnbowl* screen = UI_Yarnbowl::Above(*this, m_yarnbowl);
    if (m_inputItemData.empty()) {
        Hide();
        if (screen) screen->End_Effect();
    }
    if (screen) screen->Refresh_Items();
    Refresh();
}

// Brings the cells in line with the entries: gone cells are dropped, cells without pieces
// destroyed, and the rest get their new count. The survivors go into a new list, so nothing is
// erased while the loop runs.
void UI_Yarnbowl_Scroll::Refresh() {
    std::vector<engine::Handle<Item_UI_Yarnbowl>> kept;
    for (const engine::Handle<Item_UI_Yarnbowl>& handle : m_yarnbowlItemList) {
        Item_UI_Yarnbowl* cell = handle.get();
        if (!cell) continue;
        const int pieces = Count_InScroll(cell->ITEM_CODE());
        if (pieces <= 0) {
            engine::Destroy(cell->gameObject());
            continue;
        }
        cell->Refresh(pieces);
        kept.push_back(handle);
    }
    m_yarnbowlItemList = std::move(kept);
}

// Empties entries and cells together. It does not hide the basket, stop the particles or reset the
// gauge.
void UI_Yarnbowl_Scroll::Celar_InputItemData() {
    m_inputItemData.clear();
    for (const engine::Handle<Item_UI_Yarnbowl>& handle : m_yarnbowlItemList)
        if (Item_UI_Yarnbowl* cell = handle.get()) engine::Destroy(cell->gameObject());
    m_yarnbowlItemList.clear();
}

// Basket and button have separate animators, so both get the same state and open or close
// together.
void UI_Yarnbowl_Scroll::Enable_Scroll() {
    SetClosed(gameObject(), false);
    SetClosed(m_button.get(), false);
}

void UI_Yarnbowl_Scroll::Disable_Scroll() {
    SetClosed(gameObject(), true);
    SetClosed(m_button.get(), true);
}

void UI_Yarnbowl_Scroll::TurnOn_Button() {
    // The button sits in the basket: a full bowl shows both, the basket empty.
    if (engine::GameObject* button = m_button.get())
        if (button->transform()->IsChildOf(transform())) gameObject()->SetActive(true);
    SetShown(m_button, true);
}

void UI_Yarnbowl_Scroll::Hide() {
    SetShown(m_button, false);
    gameObject()->SetActive(false);
}

// ---- gauge --------------------------------------------------------------------

std::string UI_Yarnbowl_Gauge::GaugeText(int current, int pending) const {
    // With 40 points, 30 pending and a maximum of 100 the label reads 40(+30)/100, the bracket in
    // the colour m_colorHEX. With nothing pending it is 40/100.
    std::string text = std::to_string(current);
    if (pending != 0) text += "<color=#" + m_colorHEX + ">(+" + std::to_string(pending) + ")</color>";
    return text + "/" + std::to_string(m_maxCost);
}

void UI_Yarnbowl_Gauge::SetSliders(float max, float current, float future) {
    for (const auto& [slider, value] : {std::pair{m_currentGauge.get(), current}, std::pair{m_futureGauge.get(), future}}) {
        if (!slider) continue;
        // The maximum is set before the value, so the value meets the new range. A maximum of 0 or
        // less leaves the slider's old one in place.
        if (max > 0.0f) slider->SetMaxValue(max);
        slider->SetValueWithoutNotify(value);
    }
}

// Stores the maximum first because Set_Gauge uses it for both sliders and the label.
void UI_Yarnbowl_Gauge::Init_Gauge(int current, int max) {
    m_maxCost = max;
    Set_Gauge(current);
}

// The amount is this one step, while total is everything pending and goes only into the label.
// From 40 points, two steps of 30 come as (30, 30) and (30, 60): the future slider goes to 70,
// then 100, and the current one stays at 40.
void UI_Yarnbowl_Gauge::Change_Gauge(int amount, int total) {
    m_changeGaugeValue += static_cast<float>(amount);
    SetSliders(static_cast<float>(m_maxCost), static_cast<float>(m_current), m_changeGaugeValue);
    SetLabel(m_gaugeText, GaugeText(m_current, total));
}

// Makes the points final: both sliders meet at the same value and the pending part starts again
// from nothing.
void UI_Yarnbowl_Gauge::Set_Gauge(int current) {
    m_current = current;
    m_changeGaugeValue = static_cast<float>(current);
    SetSliders(static_cast<float>(m_maxCost), m_changeGaugeValue, m_changeGaugeValue);
    SetLabel(m_gaugeText, GaugeText(current, 0));
}

// ---- particles ----------------------------------------------------------------

void UI_Yarnbowl_EffectObject::Update() {
    // The template is marked as base and does not age; Spawn_Effect clears the mark on its copies,
    // which then remove themselves after m_time.
    if (m_isBase) return;
    m_currentTime += GameDelta();
    if (m_currentTime > m_time) engine::Destroy(gameObject());
}

// Idle until started. m_isEnd means idle and m_isGo means flying to the target; with both false,
// particles appear around the home position.
void UI_Yarnbowl_Effect::Awake() {
    m_isEnd = true;
    m_isGo = false;
}

// Keeps particles off the centre by pushing small offsets outward. With a minimum of 0.5, a drawn
// 0.2 becomes 0.7 and -0.2 becomes -0.7, while 0.8 stays as it is.
float UI_Yarnbowl_Effect::PushOffset(float drawn, float min) {
    if (std::fabs(drawn) >= min) return drawn;
    return drawn >= 0.0f ? drawn + min : drawn - min;
}

void UI_Yarnbowl_Effect::Update() {
    if (m_isEnd) return;
    const float delta = GameDelta();
    m_currentTime += delta;
    m_totalTime += delta;
    if (m_isGo) return Fly();
    // The same timer paces both modes; at rest the interval is m_time scaled by
    // kRemainIntervalFactor, in flight plain m_time.
    if (m_currentTime >= m_time * kRemainIntervalFactor) {
        m_currentTime = 0.0f;
        if (engine::Transform* home = m_pos.get()) Spawn_Effect(home->position(), kRemainSpread, true);
    }
}

void UI_Yarnbowl_Effect::Fly() {
    engine::Transform* emitter = m_movePos.get();
    engine::Transform* target = m_target.get();
    // With either end missing there is no path, so the effect goes idle instead of trying again
    // each frame.
    if (!emitter || !target) {
        m_isGo = false;
        m_isEnd = true;
        return;
    }
    const engine::Vector3 from = emitter->position(), to = target->position();
    const engine::Vector3 way{to.x - from.x, to.y - from.y, to.z - from.z};
    const float distance = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
    // m_speed is the distance covered per update, not per second. The division is sound because
    // the distance is above a positive speed here; a shorter rest is covered in one jump.
    if (m_speed > 0.0f && distance > m_speed) {
        const float step = m_speed / distance;
        emitter->SetPosition({from.x + way.x * step, from.y + way.y * step, from.z + way.z * step});
    } else {
        emitter->SetPosition(to);
    }
    if (m_currentTime >= m_time) {
        m_currentTime = 0.0f;
        Spawn_Effect(emitter->position(), kGoSpread, false);
    }
    // A step that is no positive number would never arrive: it lands at once.
    if (!(m_speed > 0.0f) || Distance(emitter->position(), to) <= m_speed * 0.5f) {
        // Arrival is anything within half a step: at distance 9 and speed 4 the emitter has 5
        // left, then 1, which is under 2 and ends the flight. The emitter then goes home, ready
        // for the next start.
        m_isGo = false;
        m_isEnd = true;
        if (engine::Transform* home = m_pos.get()) emitter->SetPosition(home->position());
    }
}

float UI_Yarnbowl_Effect::Distance(engine::Vector3 a, engine::Vector3 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

void UI_Yarnbowl_Effect::Start_RemainEffect() {
    // Old particles are cleared only when starting from idle. A call while it already runs, as
    // after each further piece, leaves the visible ones alone.
    if (m_isEnd) {
        m_isEnd = false;
        Clear_EffectObjects();
    }
    m_isGo = false;
}

void UI_Yarnbowl_Effect::Start_GoEffect() {
    // A flight stopped by End_RemainEffect leaves the emitter where it was, so each flight begins
    // by bringing it home.
    if (engine::Transform* emitter = m_movePos.get())
        if (engine::Transform* home = m_pos.get()) emitter->SetPosition(home->position());
    for (const engine::Handle<MoveSwirl>& handle : m_swirl)
        if (MoveSwirl* swirl = handle.get()) swirl->Change_Speed(swirl->Get_SetSpeed() * kGoSwirlFactor);
    m_isEnd = false;
    m_isGo = true;
}

// Stops new particles only; those already out finish their time and remove themselves.
void UI_Yarnbowl_Effect::End_RemainEffect() {
    m_isEnd = true;
    m_isGo = false;
}

void UI_Yarnbowl_Effect::Clear_EffectObjects() {
    for (const engine::Handle<engine::GameObject>& handle : m_effObjectList) engine::Destroy(handle);
    m_effObjectList.clear();
}

void UI_Yarnbowl_Effect::Spawn_Effect(engine::Vector3 position, float scale, bool isRemain) {
    engine::GameObject* source = m_effObject.get();
    if (!source) {
        if (!m_isTemplateLogged) engine::Debug::LogWarning("UI_Yarnbowl_Effect: no particle template");
        m_isTemplateLogged = true;
        return;
    }
    // Particles destroy themselves without telling this list, so gone handles are dropped on each
    // spawn and the list does not keep growing.
    std::erase_if(m_effObjectList, [](const engine::Handle<engine::GameObject>& h) { return !h.get(); });
    engine::GameObject* copy = engine::Instantiate(source, transform());
    copy->SetActive(true);
    if (UI_Yarnbowl_EffectObject* particle = copy->GetComponent<UI_Yarnbowl_EffectObject>()) {
        // The copy takes over the template's base mark, and with it set the particle would not age
        // or disappear.
        particle->m_isBase = false;
        particle->m_currentTime = 0.0f;
        if (engine::Image* picture = particle->EffectImage(); picture && !m_resources.empty()) {
            const std::string& name = m_resources[engine::Random::Index(m_resources.size())];
            picture->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, name));
        }
    }
    if (isRemain)
        if (engine::Animator* animator = copy->GetComponent<engine::Animator>()) animator->SetSpeed(kRemainAnimSpeed);
    // The offset is drawn and pushed out per axis, then scaled by the mode's spread. A drawn 0.2
    // with minimum 0.5 lands 0.7 times the spread from the centre on that axis.
    const float x = PushOffset(engine::Random::Range(-m_max, m_max), m_min);
    const float y = PushOffset(engine::Random::Range(-m_max, m_max), m_min);
    copy->transform()->SetPosition({position.x + x * scale, position.y + y * scale, position.z});
    m_effObjectList.push_back(copy);
}

// ---- reward flight ------------------------------------------------------------

void UI_Yarnbowl_GettingEffect::Start_Effect(std::vector<int>& items, int getItemNum, int reward,
                                             std::function<void(int)> func) {
    gameObject()->SetActive(true);
    // Removes the won slot from the caller's own vector, so the caller sees the change. The flight
    // therefore visits only the other slots.
    std::erase(items, getItemNum);
    m_popItemNums.assign(items.begin(), items.end());
    m_reward = reward;
    m_endFunc = std::move(func);
    // The timer starts full, so the first hop comes on the first Update. With no slots left to
    // visit, that same Update finishes the flight.
    m_currentTime = m_terms;
    m_isStart = true;
}

void UI_Yarnbowl_GettingEffect::Update() {
    if (!m_isStart) return;
    m_currentTime += GameDelta();
    if (!m_popItemNums.empty()) {
        // The wait is m_terms divided by the slots left, so the hops slow down. With m_terms 2 and
        // 4 slots, the first hop is immediate and the next come after about 0.67, 1 and 2 seconds.
        if (m_currentTime < m_terms / static_cast<float>(m_popItemNums.size())) return;
        const int slot = m_popItemNums.front();
        m_popItemNums.pop_front();
        m_currentTime = 0.0f;
        MoveTo(slot);
        return;
    }
    // The last slot is held for a full m_terms before the reward is handed over.
    if (m_currentTime >= m_terms) Finish();
}

void UI_Yarnbowl_GettingEffect::MoveTo(int slotNum) {
    engine::GameObject* moving = m_effect.get();
    // Without a moving object only the picture is missing; the timing and the reward go on.
    if (!moving) return;
    UI_YarnbowlPack* pack = nullptr;
    if (UI_Yarnbowl* screen = UI_Yarnbowl::Above(*this, m_yarnbowlUI)) pack = screen->m_packUI.get();
    // When the screen gives no pack, the scene is searched for one.
    if (!pack) pack = engine::FindObjectOfType<UI_YarnbowlPack>(true);
    if (pack) moving->transform()->SetPosition(pack->Get_Pos_Items(slotNum));
}

// A tap ends the flight: the reward is handed over once, never again by the timer.
void UI_Yarnbowl_GettingEffect::OnClick_Effect() {
    if (m_isStart) Finish();
}

void UI_Yarnbowl_GettingEffect::Finish() {
    m_isStart = false;
    m_popItemNums.clear();
    // The callback is moved out and the object hidden before it is called. It may therefore start
    // another flight at once without that flight's state being wiped by the rest of this method.
    std::function<void(int)> done = std::move(m_endFunc);
    m_endFunc = nullptr;
    gameObject()->SetActive(false);
    if (done) done(m_reward);
}

// ---- how-to page --------------------------------------------------------------

void UI_Yarnbowl_Howto::Start() {
    SetLabel(m_title, Text("Howto_1061"));
    SetLabel(m_info, Text("Howto_1062") + "\n" + Text("Howto_1063"));
    // The pack text is optional, and its three parts are fetched only for a page that has the
    // label.
    if (m_packName.get())
        SetLabel(m_packName, Text("Howto_1064") + "\n" + Text("Howto_1065") + "\n" + Text("Howto_1066"));
}
