/*
 * Keeps the strip of area tabs and turns taps on them into moves between areas. The bar gathers
 * its buttons once and finds them by area flag afterwards; each lookup first makes sure the
 * gathering is done, so callers need not wait for Awake. A tap on an open tab goes from the button
 * to the bar, which switches the highlighted tab, then to AreaManager, which moves, and back to
 * the bar to scroll. A tap on a locked tab stops at a toast.
 */
#include "game/ui/main/navigation.h"

#include <utility>

#include "engine/math/mathf.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/items/item_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(Navigation) {
    t.Field("m_buttonList", &Navigation::m_buttonList);
    t.Field("m_scrollbar", &Navigation::m_scrollbar);
}

ENGINE_REGISTER(NavigationButton) {
    t.Field("m_areaFlag", &NavigationButton::m_areaFlag);
    t.Field("m_lock", &NavigationButton::m_lock);
    t.Field("m_isUse", &NavigationButton::m_isUse);
    t.Field("m_index", &NavigationButton::m_index);
    t.Field("m_animator", &NavigationButton::m_animator);
    t.Field("m_navi", &NavigationButton::m_navi);
    t.Field("m_areaImage", &NavigationButton::m_areaImage);
    engine::DeclareMethod(t, "OnClick", &NavigationButton::OnClick);
}

namespace {

using Flag = AreaManager::Area_Flag;

constexpr const char* kOpenParameter = "isOpen";
constexpr const char* kNewIconName = "NewIcon";
constexpr const char* kHallTabQuest = "MQuest_0003";
constexpr const char* kTabSound = "sfx_button2";

// The areas a quest opens say what opens them; the others are open from the start.
constexpr std::pair<Flag, const char*> kLockedToasts[] = {
    {Flag::Doll_Spnning, "toast_0221"},
    {Flag::Hall_Sceond, "toast_0222"},
    {Flag::Tea_Harvest, "toast_0219"},
    {Flag::Tea_Roasting, "toast_0220"},
};

}  // namespace

void Navigation::Init_Buttons() {
    // A list with entries counts as gathered. Without this return, each later lookup would lock
    // all tabs again through Init_Navi(false) and undo Active_Button.
    if (!m_buttonList.empty()) return;
    for (NavigationButton* button : GetComponentsInChildren<NavigationButton>(false)) m_buttonList.emplace_back(button);
    if (!m_scrollbar)
        if (auto* scroll = GetComponentInParent<engine::ScrollRect>(true)) m_scrollbar = scroll->horizontalScrollbar();
    // A tab's place in the list becomes its index, which OnClick later hands to Set_Value to
    // scroll. Tabs start shown but locked until Active_Button opens them.
    for (size_t i = 0; i < m_buttonList.size(); ++i) {
        NavigationButton* button = m_buttonList[i].get();
        button->gameObject()->SetActive(true);
        button->Init_Navi(false);
        button->Set_Index(static_cast<int>(i));
    }
}

NavigationButton* Navigation::Button(Flag flag) {
    Init_Buttons();
    for (const engine::Handle<NavigationButton>& h : m_buttonList)
        if (NavigationButton* button = h.get(); button && button->m_areaFlag == flag) return button;
    return nullptr;
}

void Navigation::Active_Button(Flag flag, bool on) {
    // With on false the tab still appears, with its lock showing; nothing here hides a tab.
    if (NavigationButton* button = Button(flag)) {
        button->gameObject()->SetActive(true);
        button->Init_Navi(on);
    }
}

void Navigation::Set_AllButton_Close() {
    Init_Buttons();
    for (const engine::Handle<NavigationButton>& h : m_buttonList)
        if (NavigationButton* button = h.get()) button->Set_Close();
}

void Navigation::Change_ButtonState(Flag flag) {
    // Closing comes first because it covers the target tab too; the other way round, the tab just
    // opened would be closed again. A flag without a button leaves all tabs closed.
    Set_AllButton_Close();
    if (NavigationButton* button = Button(flag)) button->Set_Open();
}

void Navigation::SetActive_NewIcon(Flag flag) {
    if (NavigationButton* button = Button(flag)) button->Set_NewIcon(true);
}

void Navigation::Set_Value(int index) {
    Init_Buttons();
    const int count = static_cast<int>(m_buttonList.size());
    // An empty bar has a count of 0 and so refuses every index, which keeps a zero count away from
    // the ratio below. With 5 tabs, 0 to 4 pass.
    if (index < 0 || index >= count) {
        engine::Debug::LogWarning("Navigation: no tab " + std::to_string(index) + " among " + std::to_string(count) +
                                  "; the bar stays where it is");
        return;
    }
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(engine::SafeRatio(index, count));
}

void NavigationButton::OnEnable() {
    m_animator = GetComponent<engine::Animator>();
    m_navi = GetComponentInParent<Navigation>(true);
}

engine::Animator* NavigationButton::Anim() {
    // The bar can open or close a tab before its OnEnable has run, so the animator is looked up on
    // demand here.
    if (!m_animator) m_animator = GetComponent<engine::Animator>();
    return m_animator.get();
}

void NavigationButton::Init_Navi(bool use) {
    m_isUse = use;
    if (engine::GameObject* lock = m_lock.get()) lock->SetActive(!use);
}

bool NavigationButton::IsOpen() const {
    // Being const, this can't go through Anim(): it answers false until OnEnable or a first
    // Set_Open or Set_Close has found the animator.
    const engine::Animator* anim = m_animator.get();
    return anim && anim->GetBool(kOpenParameter);
}

void NavigationButton::Set_Open() {
    if (engine::Animator* anim = Anim()) anim->SetBool(kOpenParameter, true);
    Set_NewIcon(false);
}

void NavigationButton::Set_Close() {
    if (engine::Animator* anim = Anim()) anim->SetBool(kOpenParameter, false);
}

void NavigationButton::Set_NewIcon(bool shown) {
    engine::Transform* badge = transform()->Find(kNewIconName);
    if (!badge) return;
    if (auto* icon = badge->gameObject()->GetComponent<NewIcon>())
        icon->SetIsActive(shown);
    else
        badge->gameObject()->SetActive(shown);
}

void NavigationButton::OnClick_Locked() {
    for (const auto& [flag, code] : kLockedToasts)
        if (flag == m_areaFlag) {
            PopupManager* popups = PopupManager::instance();
            popups->Initiate_ToastPopup(popups->GetOutputContext(code));
            return;
        }
}

void NavigationButton::OnClick() {
    if (!m_isUse) {
        OnClick_Locked();
        return;
    }
    AreaManager* areas = AreaManager::instance();
    if (!areas->MOVEABLE()) return;
    // Reported even when the hall is already current: the quest asks for the tap.
    if (m_areaFlag == Flag::Hall_First) Provided<QuestQueries>::Get().Check_ClearQuest(kHallTabQuest);
    Navigation* navi = m_navi.get() ? m_navi.get() : areas->Navi();
    if (navi) navi->Change_ButtonState(m_areaFlag);
    areas->Change_Area(m_areaFlag);
    // Set_Open has cleared the badge when the bar found this tab; this call covers a tab without a
    // bar.
    Set_NewIcon(false);
    SoundManager::instance()->Play_Audio(kTabSound, false);
    if (navi) navi->Set_Value(m_index);
}
