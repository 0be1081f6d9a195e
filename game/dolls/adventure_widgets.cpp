/*
 * Drives the parts of the adventure screen: the doll slots, the capybara, the tabs, the banners,
 * the reward preview and the button that opens the screen. The slots look up the screen among
 * their parents and tell it about changes, while a tab goes through its row to the banner list,
 * which centres the matching banner. Lasting state lives in the save: a doll travels by moving its
 * record from one key to another, and the capybara and running adventures are stored with their
 * end stamps. Countdowns start from those stamps and then run on frame time.
 */
#include "game/dolls/adventure_widgets.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/dolls/adventure_lists.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/ui_adventure.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(Adventure_DollSlot) {
    t.Field("m_code", &Adventure_DollSlot::m_code, false);
    t.Field("m_selectLine", &Adventure_DollSlot::m_selectLine);
    t.Field("m_resetIcon", &Adventure_DollSlot::m_resetIcon);
    engine::DeclareMethod(t, "OnClick", &Adventure_DollSlot::OnClick);
}
ENGINE_REGISTER(AdventureCapybaraSlot) {
    t.Field("m_state", &AdventureCapybaraSlot::m_state, false);
    t.Field("m_time", &AdventureCapybaraSlot::m_time, false);
    t.Field("m_text", &AdventureCapybaraSlot::m_text);
    t.Field("m_capybaraIcon", &AdventureCapybaraSlot::m_capybaraIcon);
    t.Field("m_addIcon", &AdventureCapybaraSlot::m_addIcon);
    t.Field("m_selectLine", &AdventureCapybaraSlot::m_selectLine);
    engine::DeclareMethod(t, "OnClick", &AdventureCapybaraSlot::OnClick);
}
ENGINE_REGISTER(AdventureNaviButton) {
    t.Field("m_index", &AdventureNaviButton::m_index, false);
    t.Field("m_code", &AdventureNaviButton::m_code, false);
    t.Field("m_animator", &AdventureNaviButton::m_animator);
    t.Field("m_openMark", &AdventureNaviButton::m_openMark);
    t.Field("m_currentTime", &AdventureNaviButton::m_currentTime, false);
    t.Field("m_adventure", &AdventureNaviButton::m_adventure, false);
    engine::DeclareMethod(t, "OnClick", &AdventureNaviButton::OnClick);
}
ENGINE_REGISTER(AdventureNavi) { t.Field("m_naviButton", &AdventureNavi::m_naviButton); }
ENGINE_REGISTER(AdventureSlot) {
    t.Field("m_code", &AdventureSlot::m_code, false);
    t.Field("m_image", &AdventureSlot::m_image);
}
ENGINE_REGISTER(AdventureDiscoverItem) {
    t.Field("m_skeleton", &AdventureDiscoverItem::m_skeleton);
    t.Field("m_skeletonIcon", &AdventureDiscoverItem::m_skeletonIcon);
    t.Field("m_sprite", &AdventureDiscoverItem::m_sprite);
    t.Field("m_spriteIcon", &AdventureDiscoverItem::m_spriteIcon);
}
ENGINE_REGISTER(AdventureUIButton) {
    t.Field("m_AdventureUI", &AdventureUIButton::m_AdventureUI);
    t.Field("m_image", &AdventureUIButton::m_image);
    t.Field("m_newIcon", &AdventureUIButton::m_newIcon);
}

namespace {

using ATLAS = ResourceManager::ATLAS;

SaveManager* Save() { return SaveManager::instance(); }

// Null is accepted, so callers can pass an optional part straight from its handle.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void Toast(const char* code) {
    if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(code);
}

// Without a popup manager the code itself is returned, so a label shows the code rather than
// nothing.
std::string OutputText(const std::string& code) {
    PopupManager* popups = PopupManager::Existing();
    return popups ? popups->GetOutputContext(code) : code;
}

void SetPicture(engine::Image* image, ATLAS atlas, const std::string& name) {
    if (!image) return;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, name));
    // Comes after SetSprite because the native size is that of the sprite just set.
    image->SetNativeSize();
}

// The workshop area is asked first and the shelf index stands in when that area is not there. With
// neither, the list is empty and OnClick shows the same toast as for an empty shelf.
std::vector<std::string> SpecialShelfKeys() {
    auto* workshop =
        engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
    if (workshop) return workshop->Get_SpecialDollKey_inShelf();
    DollShelf* index = DollShelf::OfWorkshop();
    return index ? index->Get_SpecialDollKeys() : std::vector<std::string>{};
}

}  // namespace

// ---- doll slot ---------------------------------------------------------------------------

UI_Adventure* Adventure_DollSlot::Screen() const { return GetComponentInParent<UI_Adventure>(true); }

Item_UI_Doll* Adventure_DollSlot::Thumbnail() const { return GetComponentInChildren<Item_UI_Doll>(true); }

void Adventure_DollSlot::ShowThumbnail(bool shown) {
    if (Item_UI_Doll* cell = Thumbnail()) Show(cell, shown);
}

void Adventure_DollSlot::ShowFrame(bool shown) { Show(m_selectLine.get(), shown); }

// Subtracts in 64 bits so that extreme values cannot overflow, then keeps the result between 0 and
// hp. 80 hp less 25 gives 55, and 30 less 45 gives 0. A negative amount never heals: 80 less -10
// would be 90 and comes back as 80.
int Adventure_DollSlot::WornHp(int hp, int amount) {
    const int64_t worn = static_cast<int64_t>(hp) - amount;
    return worn < 0 ? 0 : (worn > hp ? hp : static_cast<int>(worn));
}

// Puts the doll of a key in the slot. The cell is filled only when the key changes; the same key
// again just refreshes the icon, the frame, the picture and the screen's buttons. An empty key, or
// one the cell cannot show, leaves the slot empty.
void Adventure_DollSlot::Init(const std::string& key) {
    UI_Adventure* screen = Screen();
    Show(m_resetIcon.get(), !(screen && screen->IsAdventure()));
    if (key != m_code) {
        ShowThumbnail(true);
        Item_UI_Doll* cell = Thumbnail();
        // m_code is set only after the cell accepted the key, so a non-empty m_code means that a
        // doll was actually loaded. A slot without a cell therefore stays empty as well.
        if (cell && cell->Initialize_specialDoll(key, nullptr, false)) {
            m_code = key;
        } else {
            if (!key.empty())
                engine::Debug::Log("Adventure_DollSlot: no doll under '" + key + "'; the slot stays empty");
            m_code.clear();
        }
    }
    ShowFrame(!m_code.empty());
    ShowThumbnail(!m_code.empty());
    // Called last, when m_code has its final value, so the screen judges its buttons by the new
    // content.
    if (screen) screen->ChangeButtonState();
}

// Moves a doll's record to another key without ever overwriting a doll. The target must be empty
// and is written first; the source is emptied only after that save succeeded, so a failure leaves
// the doll where it was. The record is passed by value, and the changed slot key touches only this
// copy.
bool Adventure_DollSlot::MoveRecord(const std::string& from, const std::string& to, SaveManager::SaveDollInfo doll) {
    if (!UI_DollMake::IsEmpty(Save()->Get_SaveDollInfo(to))) {
        engine::Debug::LogWarning("Adventure_DollSlot: '" + to + "' still holds another doll; the doll of '" + from +
                                  "' stays where it is");
        return false;
    }
    doll.m_strSlotKey = to;
    if (!Save()->Save_DollInfo(to, doll)) {
        engine::Debug::LogWarning("Adventure_DollSlot: '" + to + "' could not be saved; the doll stays under '" + from +
                                  "'");
        return false;
    }
    // The key left behind keeps the doll's name; no parts make it free.
    SaveManager::SaveDollInfo nameplate = UI_DollMake::EmptyRecord(from);
    nameplate.m_strDollName = doll.m_strDollName;
    Save()->Save_DollInfo(from, nameplate);
    // Both records are written by now, so the shelf reloads with the doll under its new key and
    // the old key free.
    DollShelf::Reload_Workshop();
    return true;
}

// Sends the slot's doll away under awayKey. m_code is not changed here and afterwards names an
// emptied record, so the slot must be given awayKey before Return_Doll can find the doll.
bool Adventure_DollSlot::Remove_Doll(const std::string& awayKey) {
    const auto doll = Save()->Get_SaveDollInfo(m_code);
    if (UI_DollMake::IsEmpty(doll)) {
        engine::Debug::LogWarning("Adventure_DollSlot: no doll under '" + m_code + "' to send as '" + awayKey + "'");
        return false;
    }
    return MoveRecord(m_code, awayKey, *doll);
}

// Brings the doll back with its wear taken off. True means that it was moved and its new hp asks
// for repair; false covers both a healthy return and a failed one, so it does not tell whether the
// move worked.
bool Adventure_DollSlot::Return_Doll(const std::string& shelfKey, int amount) {
    auto doll = Save()->Get_SaveDollInfo(m_code);
    if (UI_DollMake::IsEmpty(doll)) {
        engine::Debug::LogWarning("Adventure_DollSlot: no doll under '" + m_code + "' to bring back to '" + shelfKey +
                                  "'");
        return false;
    }
    // Changes only the loaded copy. If the move below is refused, the saved hp stays as it was and
    // the wear is not counted twice on a second try.
    doll->m_hp = WornHp(doll->m_hp, amount);
    if (!MoveRecord(m_code, shelfKey, *doll)) return false;
    return UI_DollMake::Hp::AsksRepair(doll->m_hp);
}

void Adventure_DollSlot::Reset_Slot() {
    UI_Adventure* screen = Screen();
    // While the chooser is open the slot is being filled, so a reset then is ignored.
    if (screen && screen->m_scroll_doll.get() && screen->m_scroll_doll->IsShown()) return;
    m_code.clear();
    ShowFrame(false);
    if (Item_UI_Doll* cell = Thumbnail()) {
        cell->Reset_UI();
        cell->Clear_Data();
    }
    ShowThumbnail(false);
}

void Adventure_DollSlot::UnSelected() {
    // OnClick clears the code but leaves the picture and frame standing. This removes them when
    // the chooser is closed without a doll; a slot that got one keeps its look.
    if (!m_code.empty()) return;
    ShowThumbnail(false);
    ShowFrame(false);
}

void Adventure_DollSlot::TurnOff_Reset() { Show(m_resetIcon.get(), false); }

void Adventure_DollSlot::OnClick() {
    UI_Adventure* screen = Screen();
    // Dolls cannot be exchanged while an adventure is running or when the screen does not allow
    // setting one.
    if (!screen || screen->IsAdventure() || !screen->Can_SetDoll()) return;
    // Cleared before the chooser opens, so that centring the doll that was here counts as a change
    // and Take puts it in again through Init.
    m_code.clear();
    const std::vector<std::string> keys = SpecialShelfKeys();
    if (keys.empty()) {
        Toast("system_0152");
        return;
    }
    if (SelectScroll_SpecialDoll* chooser = screen->m_scroll_doll.get()) chooser->Initialize(keys, this);
}

// ---- capybara ----------------------------------------------------------------------------

namespace {

// "<kind>,<end stamp>"; an unknown kind or a missing stamp reads as nothing.
struct SavedCapybara {
    std::string kind, stamp;
};
// Splits at the first comma and cuts the stamp at a second one, so "rest,<end>,x" still gives kind
// "rest" and stamp "<end>". "rest," keeps its kind with an empty stamp; Calculate_TimeDiff answers
// 0 for that, and the capybara reads as free.
SavedCapybara ParseCapybara(const std::string& saved) {
    const size_t comma = saved.find(',');
    if (comma == std::string::npos) return {};
    SavedCapybara parsed{saved.substr(0, comma), saved.substr(comma + 1)};
    if (const size_t more = parsed.stamp.find(','); more != std::string::npos) parsed.stamp.resize(more);
    if (parsed.kind != "rest" && parsed.kind != "adventure") return {};
    return parsed;
}

}  // namespace

UI_Adventure* AdventureCapybaraSlot::Screen() const { return GetComponentInParent<UI_Adventure>(true); }

AdventureCapybaraSlot::STATE AdventureCapybaraSlot::StateFromSave(const std::string& saved, float secondsLeft) {
    const SavedCapybara parsed = ParseCapybara(saved);
    // Written as a negated comparison so that a NaN counts as no time left too. A saved rest with
    // 90 seconds left gives REST, an adventure with 90 gives DOING, and either of them at 0 or
    // below gives BEFROE_SET.
    if (parsed.kind.empty() || !(secondsLeft > 0.0f)) return STATE::BEFROE_SET;
    return parsed.kind == "rest" ? STATE::REST : STATE::DOING;
}

// Shows minutes and seconds within the current hour and drops whole hours. For 3725 seconds, r is
// 125, m is 2 and s is 5, giving "02 : 05". Should the conversion yield 60 seconds, they are
// carried into the minute and shown as 00; a minute of 60 shows as 00 as well.
std::string AdventureCapybaraSlot::RestLabel(float seconds) {
    const float r = seconds - 3600.0f * std::trunc(seconds / 3600.0f);
    int m = engine::FloatToInt(r / 60.0f);
    const int s = engine::FloatToInt(r - 60.0f * static_cast<float>(m));
    if (s > 59) ++m;
    return engine::Format("{0:00} : {1:00}", m < 60 ? m : 0, s < 60 ? s : 0);
}

void AdventureCapybaraSlot::Init() {
    const std::string saved = Save()->Get_GeneralInfo(kSaveKey);
    const SavedCapybara parsed = ParseCapybara(saved);
    // An empty entry is the normal free state and is not logged. An unreadable one is logged here,
    // before ChangeState wipes it from the save.
    if (!saved.empty() && parsed.kind.empty())
        engine::Debug::LogWarning("AdventureCapybaraSlot: \"Capybara\" = \"" + saved +
                                  "\" is no \"rest,<end>\" or \"adventure,<end>\"; the capybara is free");
    const float left =
        parsed.kind.empty() ? 0.0f : static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(parsed.stamp));
    const STATE state = StateFromSave(saved, left);
    // Must be set before ChangeState, which would otherwise read the stamp from the save again for
    // a REST without time.
    m_time = state == STATE::BEFROE_SET ? 0.0f : left;
    ChangeState(state);
}

// Every change of state ends here: it updates the save, tells the screen and redraws. It may be
// called with the state already held, as OnClick does.
void AdventureCapybaraSlot::ChangeState(STATE s) {
    m_state = s;
    // Sent to rest by a collection: the rest just saved is counted down.
    if (s == STATE::REST && !(m_time > 0.0f)) {
        const SavedCapybara parsed = ParseCapybara(Save()->Get_GeneralInfo(kSaveKey));
        if (parsed.kind == "rest")
            m_time = static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(parsed.stamp));
    }
    // Neither free nor selected has an end time, so an old entry is erased. Entering one of these
    // states thus discards a running rest for good. The check for an existing entry spares a
    // needless save.
    if (s == STATE::BEFROE_SET || s == STATE::AFTER_SET) {
        if (!Save()->Get_GeneralInfo(kSaveKey).empty()) Save()->Save_GeneralInfo(kSaveKey, "");
    }
    // Sent on every call, so leaving AFTER_SET by any route also withdraws the capybara from the
    // screen.
    if (UI_Adventure* screen = Screen()) screen->USE_CAPYBARA(s == STATE::AFTER_SET);
    ApplyLook();
}

void AdventureCapybaraSlot::ApplyLook() {
    const engine::Color grey{Constant::g_colGrey.r, Constant::g_colGrey.g, Constant::g_colGrey.b, 0.6f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 0.6f};
    std::string label;
    engine::Color colour = grey;
    // Only the selected capybara is drawn in full white. Free is white at 0.6 alpha, while resting
    // and away are both grey at 0.6.
    switch (m_state) {
        case STATE::REST: label = RestLabel(m_time); break;
        case STATE::BEFROE_SET:
            label = OutputText("system_0150");
            colour = white;
            break;
        case STATE::AFTER_SET:
            label = OutputText("system_0151");
            colour = engine::Color::white();
            break;
        case STATE::DOING: label = OutputText("system_0149"); break;
    }
    // A rest already over keeps the last label it showed.
    if (engine::Text* text = m_text.get(); text && !(m_state == STATE::REST && !(m_time > 0.0f))) text->SetText(label);
    Show(m_addIcon.get(), m_state == STATE::BEFROE_SET);
    Show(m_selectLine.get(), m_state == STATE::AFTER_SET);
    if (engine::Image* icon = m_capybaraIcon.get()) icon->SetColor(colour);
}

void AdventureCapybaraSlot::OnClick() {
    UI_Adventure* screen = Screen();
    if (screen && screen->IsAdventure()) return;
    // A click switches between free and selected. During a rest it only asks, and the state stays
    // REST until the popup's callback runs; while the capybara is away it changes nothing.
    switch (m_state) {
        case STATE::REST:
            if (PopupManager* popups = PopupManager::Existing()) {
                // The popup may be answered after this slot is gone, so the callback holds a
                // handle instead of a bare pointer and does nothing when the handle is null.
                popups->Initiate_SimplePopup(
                    "simplepopup8",
                    [self = engine::Handle<AdventureCapybaraSlot>(this)] {
                        if (AdventureCapybaraSlot* slot = self.get()) slot->Show_AD();
                    },
                    {}, ATLAS::Icon, "", 0, "");
            }
            break;
        case STATE::AFTER_SET: m_state = STATE::BEFROE_SET; break;
        case STATE::BEFROE_SET: m_state = STATE::AFTER_SET; break;
        case STATE::DOING: break;
    }
    ChangeState(m_state);
}

// The rest is reset at once: this edition plays no video for it.
void AdventureCapybaraSlot::Show_AD() { CapybaraSet(); }

// Ends the rest and selects the capybara at once instead of just freeing it. The time is zeroed
// too, so that no remainder of the old rest is left in m_time.
void AdventureCapybaraSlot::CapybaraSet() {
    Save()->Save_GeneralInfo(kSaveKey, "");
    m_time = 0.0f;
    ChangeState(STATE::AFTER_SET);
}

void AdventureCapybaraSlot::Update() {
    if (m_state != STATE::REST || !(m_time > 0.0f)) return;
    // Uses the game's scaled time: at a scale of 0.5, ten seconds of frames take five off the
    // label. Init corrects any drift by starting from the stamp again. Reaching zero stops the
    // count here but does not change the state.
    m_time -= TimeManager::instance()->DELTA_TIME();
    if (m_time > 0.0f)
        if (engine::Text* text = m_text.get()) text->SetText(RestLabel(m_time));
}

// ---- tabs --------------------------------------------------------------------------------

void AdventureNaviButton::ShowNew(bool shown) {
    if (NewIcon* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(shown);
}

// Binds the tab to an adventure and its place in the row. The adventure's code is also the save
// key of its running trip, and an empty entry means none is under way. A trip that is already over
// gets the badge at once; otherwise Update counts down to it.
void AdventureNaviButton::Init(int index, const std::string& code) {
    m_index = index;
    m_code = code;
    m_adventure = false;
    m_currentTime = 0.0f;
    ShowNew(false);
    if (Save()->Get_GeneralInfo(code).empty()) return;
    m_currentTime =
        static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(UI_Adventure::Get_Time_FromData(code)));
    m_adventure = true;
    if (m_currentTime <= 0.0f) TurnOn_New();
}

// Opening a tab counts as having seen its news, so the badge goes off.
void AdventureNaviButton::Open() {
    ShowNew(false);
    if (engine::Animator* animator = m_animator.get()) animator->SetBool("isOpen", true);
    Show(m_openMark.get(), true);
}

void AdventureNaviButton::Set_Close() {
    if (engine::Animator* animator = m_animator.get()) animator->SetBool("isOpen", false);
    Show(m_openMark.get(), false);
}

void AdventureNaviButton::TurnOn_New() {
    // Stops the countdown in Update, which would otherwise switch the badge on again in every
    // frame, even after the player opened the tab.
    m_adventure = false;
    ShowNew(true);
}

void AdventureNaviButton::OnClick() {
    // The row closes all tabs, this one included, so Open has to come after it.
    if (AdventureNavi* navi = GetComponentInParent<AdventureNavi>(true)) navi->OnClick(m_index);
    Open();
}

void AdventureNaviButton::Update() {
    if (!m_adventure) return;
    // Unscaled, unlike the capybara's rest: the game's time scale does not slow the trip's
    // countdown.
    m_currentTime -= engine::Time::unscaledDeltaTime();
    if (m_currentTime <= 0.0f) TurnOn_New();
}

// Rebuilds the row with one tab per code. A tab's index is later passed to the banner list as a
// position, so both must be built from the same codes in the same order.
void AdventureNavi::Init(const std::vector<std::string>& codes) {
    for (const auto& tab : m_naviButtonList)
        if (AdventureNaviButton* button = tab.get()) engine::Destroy(button->gameObject());
    m_naviButtonList.clear();
    engine::GameObject* source = m_naviButton.get();
    if (!source) {
        engine::Debug::LogWarning("AdventureNavi: no tab template; the tab row stays empty");
        return;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        engine::GameObject* tab = engine::Instantiate(source, transform(), false);
        tab->SetName("Tab_" + codes[i]);
        tab->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        tab->SetActive(true);
        auto* button = tab->GetComponent<AdventureNaviButton>();
        if (!button) {
            engine::Debug::LogWarning("AdventureNavi: the tab template has no AdventureNaviButton");
            engine::Destroy(tab);
            // The other clones would lack the component too, so building ends here instead of
            // logging once per code.
            return;
        }
        button->Init(static_cast<int>(i), codes[i]);
        m_naviButtonList.emplace_back(button);
    }
}

void AdventureNavi::CloseAll() {
    for (const auto& tab : m_naviButtonList)
        if (AdventureNaviButton* button = tab.get()) button->Set_Close();
}

void AdventureNavi::Open_Navi(int index) {
    // Comes before the range check, so an index outside the row, such as -1, leaves every tab
    // closed.
    CloseAll();
    if (index < 0 || index >= static_cast<int>(m_naviButtonList.size())) return;
    if (AdventureNaviButton* button = m_naviButtonList[index].get()) button->Open();
}

void AdventureNavi::OnClick(int index) {
    // Only closes tabs and moves the banners; the clicked button opens itself afterwards.
    CloseAll();
    UI_Adventure* screen = GetComponentInParent<UI_Adventure>(true);
    if (SelectScroll_Adventure* list = screen ? screen->m_scroll_adventure.get() : nullptr) list->ChangeCenter(index);
}

void AdventureNavi::On_NewIcon(const std::string& code) {
    // Matched by code, since the caller knows the adventure and not its place. A code without a
    // tab changes nothing.
    for (const auto& tab : m_naviButtonList)
        if (AdventureNaviButton* button = tab.get(); button && button->CODE() == code) button->TurnOn_New();
}

// ---- banner ------------------------------------------------------------------------------

void AdventureSlot::Initialize(const std::string& code, const std::string& imageName) {
    m_code = code;
    engine::Image* image = m_image.get();
    // The banner's own image is used when none is assigned.
    if (!image) image = GetComponent<engine::Image>();
    SetPicture(image, ATLAS::Banner, imageName);
}

// ---- reward preview ----------------------------------------------------------------------

std::string AdventureDiscoverItem::PlaceholderIcon(const std::string& name) {
    static const std::pair<const char*, const char*> kIcons[] = {
        {"freshleaf", "icon_freshleaves"},
        {"seed", "icon_seeds"},
        {"paper", "icon_papers"},
        {"_SP_kitty", "icon_interior_kitty"},
        {"_SP_doggy", "icon_interior_doggy"},
    };
    // The match is exact: "seed" gives "icon_seeds", but "seeds" gives "", which Init logs and
    // shows as an empty picture.
    for (const auto& [placeholder, icon] : kIcons)
        if (name == placeholder) return icon;
    return {};
}

void AdventureDiscoverItem::Set_RenderType(int type) {
    // Any other type leaves the parts as they are.
    if (type != SPRITE && type != SPINE) return;
    const bool spine = type == SPINE;
    Show(m_skeleton.get(), spine);
    Show(m_skeletonIcon.get(), spine);
    Show(m_sprite.get(), !spine);
    Show(m_spriteIcon.get(), false);
}

// Picks the picture for a reward by the first case that fits: no item record, then the two
// currencies, then an animated item, then interior, then the plain item sprite. The order matters,
// as an earlier case hides what the record says for a later one.
void AdventureDiscoverItem::Init(const std::string& itemName) {
    engine::Image* sprite = m_sprite.get();
    const auto showSprite = [&](ATLAS atlas, const std::string& name) {
        Set_RenderType(SPRITE);
        if (!sprite) return;
        if (name.empty()) {
            // Clears the picture so that the one of a previously shown reward does not remain.
            sprite->SetSprite(nullptr);
        } else {
            SetPicture(sprite, atlas, name);
        }
        sprite->transform()->SetLocalScale({kSpriteScale, kSpriteScale, 1.0f});
    };

    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemName);
    if (!item) {
        const std::string icon = PlaceholderIcon(itemName);
        if (icon.empty()) engine::Debug::Log("AdventureDiscoverItem: \"" + itemName + "\" is no item or reward kind");
        return showSprite(ATLAS::Icon, icon);
    }
    // Tested before the spine name, so the currencies show their shop pictures whatever animation
    // their record names.
    if (itemName == "Dollar" || itemName == "Heart")
        return showSprite(ATLAS::Item_SpecialShop, itemName == "Dollar" ? "item_dollar1" : "item_heart1");
    if (!item->m_strSpineName.empty()) {
        Set_RenderType(SPINE);
        if (engine::SkeletonGraphic* spine = m_skeleton.get()) {
            spine->Initialize(true);
            // An animation the skeleton does not have is only logged, so one bad item cannot
            // interrupt the filling of the preview.
            try {
                spine->state().SetAnimation(0, item->m_strSpineName, true);
            } catch (const engine::SkeletonError& error) {
                engine::Debug::LogWarning("AdventureDiscoverItem: skeleton \"" + spine->skeletonDataName() +
                                          "\" cannot play \"" + item->m_strSpineName + "\" (" + error.what() +
                                          "); it keeps its pose");
            }
        }
        // Runs even when the animation failed. A spine name of "abc" asks for the sprite
        // "abc_icon".
        SetPicture(m_skeletonIcon.get(), ATLAS::Item_Dummy, item->m_strSpineName + "_icon");
        return;
    }
    const std::string& main = item->m_strMainSpriteName;
    if (item->m_strCategory == "interior") {
        const std::string& sub = item->m_strSubCategory;
        // Tables and coasters show their own sprite. Other interior goes by its thumbnail, so
        // "abc" becomes "thumbnail_abc".
        if (sub == "table" || sub == "coaster") return showSprite(ATLAS::Interior, main);
        return showSprite(ATLAS::Interior_Thumbnail, "thumbnail_" + main);
    }
    showSprite(ATLAS::Item_Dummy, main);
}

// ---- the garden's button -----------------------------------------------------------------

void AdventureUIButton::OnPointerDown(engine::PointerEventData&) {
    engine::Image* image = m_image.get();
    if (!image) image = GetComponent<engine::Image>();
    SetPicture(image, ATLAS::UIButton, "button_adventure_2");
    // An assigned icon object takes precedence, otherwise the badge is searched among the
    // children. It goes off on the press already, before the screen opens.
    NewIcon* badge = m_newIcon.get() ? m_newIcon->GetComponent<NewIcon>() : GetComponentInChildren<NewIcon>(true);
    if (badge) badge->SetIsActive(false);
}

void AdventureUIButton::OnPointerUp(engine::PointerEventData&) {
    engine::Image* image = m_image.get();
    if (!image) image = GetComponent<engine::Image>();
    // The normal picture returns before the screen is looked up, so the button does not stay
    // pressed when there is none.
    SetPicture(image, ATLAS::UIButton, "button_adventure_1");
    engine::GameObject* screen = m_AdventureUI.get();
    // Without an assigned screen, the one known to the main UI is used.
    if (!screen)
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) screen = main->m_adventureUI.get();
    if (!screen) {
        engine::Debug::LogWarning("AdventureUIButton: no adventure screen to show");
        return;
    }
    screen->SetActive(true);
}
