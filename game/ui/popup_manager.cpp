/*
 * Runs the popup layer: one blocker object, a how-to page and one simple popup that is refilled
 * for each question. Initiate_SimplePopup picks the texts for a code, shows the blocker and hands
 * the two callbacks to PopupSimple. Closing goes through OnClick_RightBox, whether it comes from
 * the blocker, an answer button or the back key read in Update. The m_cantTurnOff flag stops that
 * path, so it has to be cleared before a locked popup can close.
 */
#include "game/ui/popup_manager.h"

#include "engine/ui/ui.h"
#include "game/core/time_manager.h"
#include "game/ui/popup_simple.h"

ENGINE_REGISTER(PopupManager) {
    t.Order(BackKeyOrder::Popups);
    t.Field("m_rightBox", &PopupManager::m_rightBox);
    t.Field("m_howtoImage", &PopupManager::m_howtoImage);
    t.Field("m_popupSimple", &PopupManager::m_popupSimple);
    t.Field("m_cantTurnOff", &PopupManager::m_cantTurnOff);
    engine::DeclareMethod(t, "OnClick_RightBox", &PopupManager::OnClick_RightBox);
}

namespace {

// Judges by the whole hierarchy: an object that is switched on under a hidden parent counts as not
// shown, and so does an empty handle.
bool Shown(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.get();
    return go && go->activeInHierarchy();
}

void Hide(const engine::Handle<engine::GameObject>& h) {
    if (engine::GameObject* go = h.get()) go->SetActive(false);
}

struct SimpleLayout {
    const char* code;
    const char* title;
    const char* content;
    const char* left;
    const char* right;
};
// TODO(ui): rows of "JsonSimplePopupData.json" with their texts.
constexpr SimpleLayout kLayouts[] = {
    {"simplepopup36", "Closing time?", "Do you want to leave the cafe for now?", "Leave", "Stay"},
};

}  // namespace

void PopupManager::Awake() {
    engine::Transform* self = transform();
    if (!m_rightBox)
        if (engine::Transform* t = self->Find("RightBox")) m_rightBox = t->gameObject();
    if (!m_howtoImage)
        if (engine::Transform* t = self->Find("HowTo")) m_howtoImage = t->gameObject();
    // The argument true includes inactive children, so a popup that starts hidden is still found.
    if (!m_popupSimple) m_popupSimple = GetComponentInChildren<PopupSimple>(true);
}

bool PopupManager::IsTurnOff_All() const { return !Shown(m_rightBox) && !Shown(m_howtoImage); }

void PopupManager::OnClick_RightBox() {
    // Leaves before anything is hidden, which is why PopupSimple::Answer clears the flag before it
    // calls this.
    if (m_cantTurnOff) return;
    if (PopupSimple* simple = m_popupSimple.get()) simple->gameObject()->SetActive(false);
    Hide(m_rightBox);
    Hide(m_howtoImage);
}

void PopupManager::Disable_RightBox() { Hide(m_rightBox); }

void PopupManager::TurnOffButton_RightBox() {
    if (engine::GameObject* box = m_rightBox.get())
        if (auto* button = box->GetComponent<engine::Button>()) button->SetEnabled(false);
}

void PopupManager::TurnOnButton_RightBox() {
    if (engine::GameObject* box = m_rightBox.get())
        if (auto* button = box->GetComponent<engine::Button>()) button->SetEnabled(true);
}

bool PopupManager::Initiate_SimplePopup(const std::string& popupCode, Click_Func left, Click_Func right,
                                        ResourceManager::ATLAS atlas, const std::string& priceType, int price,
                                        const std::string& name, Click_Func ad) {
    (void)atlas, (void)priceType, (void)price, (void)name, (void)ad;
    PopupSimple* simple = m_popupSimple.get();
    if (!simple) {
        engine::Debug::LogError("PopupManager: no simple popup in the scene; \"" + popupCode + "\" is not shown");
        return false;
    }
    // A code without a layout shows as itself, as a text code without a text would.
    SimpleLayout layout{popupCode.c_str(), popupCode.c_str(), "", "OK", ""};
    // "simplepopup36" takes its row: "Closing time?" with Leave and Stay. An unknown code such as
    // "abc" keeps the default: title "abc", empty body and a single OK button, because the empty
    // right caption hides that button.
    for (const SimpleLayout& row : kLayouts)
        if (popupCode == row.code) layout = row;
    if (engine::GameObject* box = m_rightBox.get()) box->SetActive(true);
    simple->Init(layout.title, layout.content, layout.left, layout.right, std::move(left), std::move(right));
    return true;
}

void PopupManager::Update() {
    using engine::Input;
    if (!Input::BackReleased()) return;
    // Must be read before OnClick_RightBox. Afterwards the blocker and the how-to page are hidden,
    // the answer would be false, and the same press would go on to the screens.
    const bool anythingOpen = !IsTurnOff_All();
    // A question that must be answered keeps the press: nothing below it acts.
    if (m_cantTurnOff) {
        if (anythingOpen) Input::ConsumeBack();
        return;
    }
    TimeManager::instance()->Resume();
    OnClick_RightBox();
    if (anythingOpen) Input::ConsumeBack();
}
