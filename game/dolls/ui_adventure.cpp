/*
 * Shows one adventure at a time and carries it from choosing dolls through start and countdown to
 * collection. The text saved under the adventure's code decides its state: empty means not
 * running, otherwise it holds the doll keys, the end stamp and the capybara flag. Init rebuilds
 * the view from it, so Start_Adventure and Collect_Adventure change the saved data first and call
 * Init afterwards. A start moves the dolls from their shelf keys to the adventure's own keys, and
 * a collection moves them to free shelf keys. Between calls of Init, Update counts m_currentTime
 * down.
 */
#include "game/dolls/ui_adventure.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/dolls/adventure_lists.h"
#include "game/dolls/adventure_services.h"
#include "game/dolls/adventure_widgets.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/items/item_manager.h"
#include "game/production/area_harvest.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_money.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_Adventure) {
    t.Field("m_discoverItemRoot", &UI_Adventure::m_discoverItemRoot);
    t.Field("m_dollSlot1", &UI_Adventure::m_dollSlot1);
    t.Field("m_dollSlot2", &UI_Adventure::m_dollSlot2);
    t.Field("m_capybaraSlot", &UI_Adventure::m_capybaraSlot);
    t.Field("m_capybaraIcon", &UI_Adventure::m_capybaraIcon);
    t.Field("m_scroll_adventure", &UI_Adventure::m_scroll_adventure);
    t.Field("m_scroll_doll", &UI_Adventure::m_scroll_doll);
    t.Field("m_navi", &UI_Adventure::m_navi);
    t.Field("m_doll", &UI_Adventure::m_doll);
    t.Field("m_basicDoll", &UI_Adventure::m_basicDoll);
    t.Field("m_time", &UI_Adventure::m_time);
    t.Field("m_titleText", &UI_Adventure::m_titleText);
    t.Field("m_contextText", &UI_Adventure::m_contextText);
    t.Field("m_Button", &UI_Adventure::m_Button);
    t.Field("m_currentCode", &UI_Adventure::m_currentCode, false);
    t.Field("m_isAdventure", &UI_Adventure::m_isAdventure, false);
    t.Field("m_useCapybara", &UI_Adventure::m_useCapybara, false);
    t.Field("m_currentTime", &UI_Adventure::m_currentTime, false);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_Go", &UI_Adventure::OnClick_Go);
    engine::DeclareMethod(t, "OnClick_Close", &UI_Adventure::OnClick_Close);
}

namespace {

constexpr const char* kHana = "Adventure_hana";
// Found anywhere in a row's Subinfo, upper case as written, it makes the row a season adventure.
// Such a row needs a pass item to start and is listed only in its season or while it runs.
constexpr const char* kSeasonMark = "SP";

AdventureHooks& Hooks() { return Provided<AdventureHooks>::Get(); }

void Toast(const std::string& code) {
    if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(code);
}

std::string ScreenText(const std::string& code) {
    PopupManager* popups = PopupManager::Existing();
    return popups ? popups->GetOutputContext(code) : code;
}

SaveManager* Save() { return SaveManager::instance(); }

// The row of a code, or null (logged) when the table lacks it.
std::shared_ptr<AdventureData> RowOf(const std::string& code) {
    // The table is asked for a row only once its list of codes is known to hold that code. Callers
    // have to check for null: an empty code gives it silently, an unknown one with a warning.
    if (code.empty()) return nullptr;
    for (const std::string& known : DataBaseManager::instance()->Get_AdventureCodes())
        if (known == code) return DataBaseManager::instance()->Get_AdventureData(code);
    engine::Debug::LogWarning("UI_Adventure: the adventure table has no row " + code);
    return nullptr;
}

bool IsSeasonRow(const AdventureData& row) { return TextOf(row.Subinfo()).find(kSeasonMark) != std::string::npos; }

Area_Doll* Workshop() {
    return engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
}

int IntOf(const std::string& text, const std::string& what) {
    // Empty text gives 0 without a warning; text that doesn't parse is logged and counts as 0 too.
    int value = 0;
    if (!text.empty() && !engine::TryParseInt(text, value))
        engine::Debug::LogWarning("UI_Adventure: " + what + " \"" + text + "\" is no whole number; 0 is used");
    return value;
}

float FloatOf(const std::string& text, const std::string& what) {
    float value = 0.0f;
    if (!text.empty() && !engine::TryParseFloat(text, value))
        engine::Debug::LogWarning("UI_Adventure: " + what + " \"" + text + "\" is no number; 0 is used");
    return value;
}

}  // namespace

// ---- the saved state ---------------------------------------------------------------------

AdventureState AdventureState::Parse(const std::string& code, const std::string& value) {
    AdventureState state;
    // Any non-empty value counts as running, even one too short to split. Such a value then has no
    // dolls, no stamp and no capybara.
    state.m_running = !value.empty();
    // Reads what Compose writes: "A,B/S/True" splits into the keys A and B, the end stamp S and
    // the capybara flag. Nothing is escaped, so neither a key nor a stamp may hold a slash, and a
    // key may hold no comma.
    const std::vector<std::string> parts = engine::Split(value, '/');
    if (parts.size() < 2) return state;
    for (const std::string& key : engine::Split(parts[0], ',')) {
        // Only this adventure's two away keys are accepted. Reture_Dolls moves the seated dolls
        // that are named here, so a foreign key let through could move a doll that never left with
        // this adventure. A key named twice is kept once.
        if (key != UI_DollMake::AdventureKey(code, 1) && key != UI_DollMake::AdventureKey(code, 2)) {
            if (!key.empty())
                engine::Debug::LogWarning("UI_Adventure: " + code + " names the doll key " + key +
                                          ", which is none of its seats; it is left out");
            continue;
        }
        if (std::find(state.m_dollKeys.begin(), state.m_dollKeys.end(), key) == state.m_dollKeys.end())
            state.m_dollKeys.push_back(key);
    }
    state.m_endStamp = parts[1];
    state.m_useCapybara = parts.size() >= 3 && parts[2] == "True";
    return state;
}

std::string AdventureState::Compose(const std::vector<std::string>& keys, const std::string& endStamp,
                                    bool useCapybara) {
    return engine::Join(keys, ",") + "/" + endStamp + "/" + (useCapybara ? "True" : "False");
}

AdventureState UI_Adventure::StateOf(const std::string& code) {
    return AdventureState::Parse(code, Save()->Get_GeneralInfo(code));
}

bool UI_Adventure::Is_Adventure(const std::string& code) { return !Save()->Get_GeneralInfo(code).empty(); }

std::string UI_Adventure::Get_Time_FromData(const std::string& code) {
    const std::vector<std::string> parts = engine::Split(Save()->Get_GeneralInfo(code), '/');
    return parts.size() >= 2 ? parts[1] : std::string();
}

bool UI_Adventure::Get_UseCapybara_FromData(const std::string& code) { return StateOf(code).m_useCapybara; }

std::vector<std::string> UI_Adventure::Get_DollCode_FromData(const std::string& code) {
    return StateOf(code).m_dollKeys;
}

void UI_Adventure::Save_AdventureData(const std::string& code, const std::vector<std::string>& keys,
                                      const std::string& endStamp, bool useCapybara) {
    Save()->Save_GeneralInfo(code, AdventureState::Compose(keys, endStamp, useCapybara));
}

// ---- opening and closing -----------------------------------------------------------------

void UI_Adventure::OnEnable() {
    m_cover.Cover();
    Open();
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(false, false);
}

void UI_Adventure::OnDisable() {
    m_cover.Uncover();
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, true);
}

void UI_Adventure::OnClick_Close() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->TurnOff_Adventure();
    else
        gameObject()->SetActive(false);
}

void UI_Adventure::Open() {
    // The list is trimmed before the banners and the navigation are built from it, so a position
    // means the same adventure in both and Init can open the navigation by index.
    m_codeList = DataBaseManager::instance()->Get_AdventureCodes();
    Reset_bySeasonPass(true);
    items.clear();
    if (engine::GameObject* root = m_discoverItemRoot.get())
        for (AdventureDiscoverItem* item : root->GetComponentsInChildren<AdventureDiscoverItem>(true))
            items.emplace_back(item);
    if (SelectScroll_Adventure* banners = m_scroll_adventure.get()) {
        banners->m_ui = this;
        banners->Initialize(m_codeList);
        banners->ChangeCenter(0);
    }
    if (AdventureNavi* navi = m_navi.get()) navi->Init(m_codeList);
    if (m_codeList.empty()) {
        engine::Debug::LogWarning("UI_Adventure: no adventure to offer; the screen shows nothing");
        return;
    }
    Init(m_codeList.front());
}

void UI_Adventure::Reset_bySeasonPass(bool opening) {
    const std::string season = Hooks().CurrentSeasonCode();
    bool anyRunning = false;
    std::vector<std::string> kept;
    for (const std::string& code : m_codeList) {
        std::shared_ptr<AdventureData> row = RowOf(code);
        // Rows outside any season stay. A season row stays when its Subinfo equals the current
        // season's code, or while it is still running, so dolls sent out before the season changed
        // can still be collected.
        if (!row || TextOf(row->Subinfo()).empty() || !IsSeasonRow(*row)) {
            kept.push_back(code);
            continue;
        }
        const bool running = Is_Adventure(code);
        anyRunning = anyRunning || running;
        if (TextOf(row->Subinfo()) == season || running) kept.push_back(code);
    }
    m_codeList = std::move(kept);
    // After a collection, with no season adventure running any more, the whole screen is rebuilt,
    // which also drops the banner of an adventure whose season is over. While opening this must
    // not happen: Open calls this method, and the two would call each other without end.
    if (!opening && !anyRunning) Open();
}

// ---- showing an adventure ------------------------------------------------------------------

void UI_Adventure::Init(const std::string& code) {
    std::shared_ptr<AdventureData> row = RowOf(code);
    // An unknown code leaves the screen on the adventure it showed before.
    if (!row) return;
    m_decreaseHpAmount = IntOf(TextOf(row->Hp()), code + "'s Hp");
    m_currentCode = code;
    if (engine::Text* title = m_titleText.get()) title->SetText(ScreenText(TextOf(row->Adventurename())));
    if (engine::Text* context = m_contextText.get()) context->SetText(ScreenText(TextOf(row->Context())));
    const auto at = std::find(m_codeList.begin(), m_codeList.end(), code);
    if (AdventureNavi* navi = m_navi.get(); navi && at != m_codeList.end())
        navi->Open_Navi(static_cast<int>(at - m_codeList.begin()));
    Set_Items(*row);
    SetTimerText(FloatOf(TextOf(row->Time()), code + "'s Time"));
    if (AdventureCapybaraSlot* capybara = m_capybaraSlot.get()) capybara->Init();

    // The row's Note is the number of seats, held to 0, 1 or 2: "5" gives 2, empty text or a
    // negative number gives 0. With 0 seats LookOf keeps the button at "button_null" and
    // Start_Adventure returns, so the adventure can't be started.
    m_dollCount = 0;
    SetShown(m_dollSlot2, false);
    if (!TextOf(row->Note()).empty()) {
        m_dollCount = std::clamp(IntOf(TextOf(row->Note()), code + "'s Note"), 0, 2);
        if (m_dollCount >= 1) ShowSlot(m_dollSlot1.get());
        if (m_dollCount == 2) ShowSlot(m_dollSlot2.get());
    }

    const AdventureState state = StateOf(code);
    if (state.m_running) {
        m_isAdventure = true;
        // The time left is worked out from the saved end stamp, so time spent away from the screen
        // counts. At 0 or below the adventure is ready to collect.
        m_currentTime = static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(state.m_endStamp));
        Show_Capybara(state.m_useCapybara);
        Show_RunningDolls(state);
    } else {
        m_isAdventure = false;
        SetShown(m_capybaraIcon.get(), false);
        if (Adventure_DollSlot* slot = m_dollSlot1.get()) slot->Reset_Slot();
        if (Adventure_DollSlot* slot = m_dollSlot2.get()) slot->Reset_Slot();
        SetShown(m_doll, false);
        SetShown(m_basicDoll, false);
    }
    // Comes last, because the label depends on the running flag, the time left and the filled
    // seats set above.
    ChangeButtonState();
}

void UI_Adventure::ShowSlot(Adventure_DollSlot* slot) {
    if (!slot) return;
    SetShown(slot->gameObject(), true);
    slot->TurnOff_Reset();
}

void UI_Adventure::Show_Capybara(bool withCapybara) {
    m_useCapybara = withCapybara;
    SetShown(m_capybaraIcon.get(), withCapybara);
    if (!withCapybara) return;
    if (AdventureCapybaraSlot* capybara = m_capybaraSlot.get())
        capybara->ChangeState(AdventureCapybaraSlot::STATE::DOING);
    else
        m_useCapybara = false;
}

void UI_Adventure::Show_RunningDolls(const AdventureState& state) {
    if (!state.m_dollKeys.empty())
        if (Adventure_DollSlot* slot = m_dollSlot1.get()) slot->Init(state.m_dollKeys[0]);
    if (Adventure_DollSlot* slot = m_dollSlot2.get()) {
        if (state.m_dollKeys.size() >= 2)
            slot->Init(state.m_dollKeys[1]);
        else
            slot->Reset_Slot();
    }
    // The first doll alone decides the picture. If it is judged to be a set, the set item's
    // variable name yields the set number and the set doll runs in that number's animation;
    // otherwise the basic doll is dressed from the record.
    const std::optional<SaveManager::SaveDollInfo> first =
        state.m_dollKeys.empty() ? std::nullopt : Save()->Get_SaveDollInfo(state.m_dollKeys[0]);
    const int setCode = UI_DollMake::JudgeSetDoll(first);
    const ItemManager::ItemInfoPtr set = setCode > 0 ? ItemManager::instance()->Get_ItemInfo(setCode) : nullptr;
    const std::string number = set ? Item_UI_Doll::SetOfItem(set->m_strVariableName) : std::string();
    if (number.empty()) {
        SetShown(m_doll, false);
        SetShown(m_basicDoll, true);
        if (first && !UI_DollMake::IsEmpty(first)) DollObject::Set_Doll_withSpine(*first, m_basicDoll.get());
        return;
    }
    SetShown(m_doll, true);
    SetShown(m_basicDoll, false);
    // JudgeSetDoll has to give no set for a missing record, since the record is read here without
    // a check.
    Set_Anim(RunAnimationOf(number), *first);
}

void UI_Adventure::Set_Items(const AdventureData& row) {
    const std::string* entries[] = {&::TextOf(row.Gainitem1()), &::TextOf(row.Gainitem2()), &::TextOf(row.Gainitem3()),
                                    &::TextOf(row.Gainitem4()), &::TextOf(row.Gainitem5())};
    for (size_t i = 0; i < items.size(); ++i) {
        AdventureDiscoverItem* preview = items[i].get();
        if (!preview) continue;
        const bool shown = i < 5 && !entries[i]->empty();
        SetShown(preview->gameObject(), shown);
        if (shown) preview->Init(*entries[i]);
    }
}

// ---- the timer ---------------------------------------------------------------------------

std::string UI_Adventure::TimerText(float t) {
    // Written as a negated comparison so that a value that is not a number ends here too.
    if (!(t > 0.0f)) return "00:00:00";
    // 3725 s give 1 hour, then 125 / 60 = 2 minutes, then 5 seconds: "01:02:05". Hours don't wrap
    // at a day, so 90000 s show "25:00:00".
    int h = engine::FloatToInt(t / 3600.0f);
    int m = engine::FloatToInt((t - 3600.0f * static_cast<float>(h)) / 60.0f);
    int s = engine::FloatToInt(t - 3600.0f * static_cast<float>(h) - 60.0f * static_cast<float>(m));
    // A count of 60, which float rounding can leave, is carried upwards: 1 h 59 min 60 s becomes
    // "02:00:00".
    if (s >= 60) {
        s = 0;
        ++m;
    }
    if (m >= 60) {
        m = 0;
        ++h;
    }
    return engine::Format("{0:00}:{1:00}:{2:00}", h, m, s);
}

void UI_Adventure::SetTimerText(float seconds) {
    if (engine::Text* text = m_time.get()) text->SetText(TimerText(seconds));
}

void UI_Adventure::Update() {
    // An open popup has the back key first. The key is consumed so that nothing else acts on it in
    // the same frame, and it closes the doll chooser, if shown, before the adventure screen
    // itself.
    if (engine::Input::BackReleased() && PopupManager::instance()->IsTurnOff_All()) {
        engine::Input::ConsumeBack();
        if (SelectScroll_SpecialDoll* chooser = m_scroll_doll.get(); chooser && chooser->IsShown())
            chooser->gameObject()->SetActive(false);
        else
            OnClick_Close();
        return;
    }
    if (!m_isAdventure) return;
    m_currentTime -= TimeManager::instance()->DELTA_TIME();
    SetTimerText(m_currentTime);
}

// ---- the go button -----------------------------------------------------------------------

UI_Adventure::ButtonLook UI_Adventure::LookOf(bool running, float timeLeft, int slotsShown, int slotsFilled) {
    if (running)
        return timeLeft <= 0.0f ? ButtonLook{"system_0397", "button_green"} : ButtonLook{"system_0149", "button_null"};
    // Two seats with one filled give "system_0147" on "button_null", with both filled
    // "system_0148" on "button_green". No seats at all don't count as full. The time is looked at
    // only while running, so an old value in m_currentTime has no effect here.
    const bool full = slotsShown > 0 && slotsFilled >= slotsShown;
    return full ? ButtonLook{"system_0148", "button_green"} : ButtonLook{"system_0147", "button_null"};
}

int UI_Adventure::FilledSlots() const {
    int filled = 0;
    for (Adventure_DollSlot* slot : SlotsInUse())
        if (!slot->CODE().empty()) ++filled;
    return filled;
}

void UI_Adventure::ChangeButtonState() {
    const ButtonLook look = LookOf(m_isAdventure, m_currentTime, static_cast<int>(SlotsInUse().size()), FilledSlots());
    if (ButtonPopup* button = m_Button.get()) button->Initiate(ScreenText(look.text), "", look.style, "");
}

std::vector<Adventure_DollSlot*> UI_Adventure::SlotsInUse() const {
    std::vector<Adventure_DollSlot*> slots;
    // The order matters: the seat at index i is paired with the away key i + 1 at the start. A
    // seat beyond m_dollCount is left out, so a code lingering in a hidden seat isn't counted as
    // filled.
    if (m_dollCount >= 1)
        if (Adventure_DollSlot* slot = m_dollSlot1.get()) slots.push_back(slot);
    if (m_dollCount >= 2)
        if (Adventure_DollSlot* slot = m_dollSlot2.get()) slots.push_back(slot);
    return slots;
}

void UI_Adventure::OnClick_Go() {
    if (!m_isAdventure)
        Start_Adventure();
    else if (m_currentTime <= 0.0f)
        Collect_Adventure();
}

// ---- the rules ---------------------------------------------------------------------------

bool UI_Adventure::IsSelectedDollCode(const std::string& key) {
    if (key.empty()) return false;
    for (const auto* handle : {&m_dollSlot1, &m_dollSlot2})
        if (Adventure_DollSlot* slot = handle->get(); slot && slot->CODE() == key) return true;
    return false;
}

bool UI_Adventure::CanSelectDoll(const std::string& key) {
    const std::optional<SaveManager::SaveDollInfo> doll = Save()->Get_SaveDollInfo(key);
    return doll && !doll->m_iPartsCodes.empty() && doll->m_iPartsCodes[0] != 0;
}

bool UI_Adventure::CanGoDoll(const std::string& key) {
    const std::optional<SaveManager::SaveDollInfo> doll = Save()->Get_SaveDollInfo(key);
    // Compared with the cost that Init read for the adventure on show, so Init has to have run.
    // Exactly enough is enough: 10 hp pass for a cost of 10. A missing record gets the same toast.
    if (doll && doll->m_hp >= m_decreaseHpAmount) return true;
    Toast("toast_0205");
    return false;
}

bool UI_Adventure::CanGo(const std::string& code) {
    if (code == kHana) {
        if (Hooks().IsOpen("hana", "HanaStory_7_title")) return true;
        Toast("toast_0240");
        return false;
    }
    std::shared_ptr<AdventureData> row = RowOf(code);
    // One line for two cases: an unknown code is refused without a toast, and a row outside the
    // seasons may go without a pass.
    if (!row || !IsSeasonRow(*row)) return row != nullptr;
    // The pass item is named after the adventure, capitalised ("Adventure_Doggy").
    if (PassItemCount(code) > 0) return true;
    Toast("toast_0250");
    return false;
}

int UI_Adventure::PassItemCount(const std::string& code) {
    // The code is tried as it stands, then with the first letter after the last underscore raised:
    // in "Adventure_doggy" the underscore is at index 9, and the d at 10 becomes D. A code with no
    // item under either spelling counts as 0 passes, so CanGo refuses it.
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
    const size_t cut = code.rfind('_');
    if (!item && cut != std::string::npos && cut + 1 < code.size()) {
        std::string named = code;
        if (named[cut + 1] >= 'a' && named[cut + 1] <= 'z')
            named[cut + 1] = static_cast<char>(named[cut + 1] - 'a' + 'A');
        item = ItemManager::instance()->Get_ItemInfo(named);
    }
    if (!item) engine::Debug::LogWarning("UI_Adventure: no pass item for the season adventure " + code);
    return item ? item->m_iItemCount : 0;
}

bool UI_Adventure::Can_SetDoll() { return CanGo(m_currentCode); }

// ---- the start ---------------------------------------------------------------------------

void UI_Adventure::Start_Adventure() {
    // The refusals, down to the check of the away keys, all come before the first change, so a
    // refused start leaves shelves and saved data untouched.
    const std::string code = m_currentCode;
    std::shared_ptr<AdventureData> row = RowOf(code);
    if (!row || !CanGo(code)) return;
    const std::vector<Adventure_DollSlot*> slots = SlotsInUse();
    if (slots.empty() || FilledSlots() < static_cast<int>(slots.size())) return;
    const float time = FloatOf(TextOf(row->Time()), code + "'s Time");

    std::vector<std::string> keys;
    for (size_t i = 0; i < slots.size(); ++i) keys.push_back(UI_DollMake::AdventureKey(code, static_cast<int>(i) + 1));
    // A doll still waiting under an away key would be overwritten: nothing leaves.
    for (const std::string& key : keys)
        if (!UI_DollMake::IsEmpty(Save()->Get_SaveDollInfo(key))) {
            engine::Debug::LogError("UI_Adventure: '" + key + "' still holds a doll; " + code + " does not start");
            return;
        }
    for (Adventure_DollSlot* slot : slots) UI_DollShelf::TellHall(slot->CODE());
    // Each doll moves to the away key that is saved below and that the collection later looks for.
    // A doll that can't be moved is logged and the start goes on.
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]->Remove_Doll(keys[i]))
            engine::Debug::LogError("UI_Adventure: the doll of slot " + std::to_string(i + 1) + " stayed on its shelf");

    const std::string end = TimeManager::instance()->Calculate_DestTime(time);
    bool withCapybara = false;
    if (m_useCapybara) {
        Hooks().Check_ClearQuest("MQuest_0031");
        Save()->Save_GeneralInfo(kCapybaraKey, "adventure," + end);
        if (AdventureCapybaraSlot* capybara = m_capybaraSlot.get())
            capybara->ChangeState(AdventureCapybaraSlot::STATE::DOING);
        withCapybara = true;
    }
    Hooks().Check_ClearQuest("MQuest_0030");
    if (auto* garden =
            engine::ComponentAs<Area_Harvest>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Harvest)))
        garden->Set_Time(time);
    // From here on the adventure counts as running; Init at the end reads this text back and
    // switches the view to the countdown.
    Save_AdventureData(code, keys, end, withCapybara);

    if (code == kHana) {
        Hooks().Set_HanaData("HanaStory_8_title", "adventureHanaCount");
        for (const char* chapter : {"HanaStory_8_title", "HanaStory_9_title"})
            if (Hooks().CanDisplayStory("hana", chapter))
                if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Init_StoryWidget(chapter);
    }
    Toast("toast_0025");
    Hooks().Increase_RequireCount_Daily(code, 1);
    Achivement();
    Init(code);
}

void UI_Adventure::Achivement() {
    const std::string saved = Save()->Get_GeneralInfo(kCountKey);
    int count = 0;
    if (!saved.empty() && !engine::TryParseInt(saved, count)) {
        engine::Debug::LogWarning("UI_Adventure: \"" + saved + "\" under " + kCountKey +
                                  " is no whole number; the starts count again from 0");
        count = 0;
    }
    // The sum stops at the largest int instead of wrapping to a negative number, which the next
    // start would turn into 1. Empty saved text gives 1 as well.
    count = count < 0 ? 1 : engine::SaturatingAdd32(count, 1);
    Save()->Save_GeneralInfo(kCountKey, std::to_string(count));
    constexpr std::pair<int, const char*> kSteps[] = {
        {10000, "ADVENTURE5"}, {1000, "ADVENTURE4"}, {100, "ADVENTURE3"}, {10, "ADVENTURE2"}, {1, "ADVENTURE1"}};
    // Each step reached is reported at every start, not just when it is first passed: a count of
    // 100 sends ADVENTURE3, ADVENTURE2 and ADVENTURE1. Achive therefore has to cope with repeats.
    for (const auto& [least, name] : kSteps)
        if (count >= least) Hooks().Achive(name);
}

// ---- the collection ------------------------------------------------------------------------

void UI_Adventure::Collect_Adventure() {
    const std::string code = m_currentCode;
    std::shared_ptr<AdventureData> row = RowOf(code);
    if (!row) return;
    Area_Doll* workshop = Workshop();
    const std::vector<std::string> freeKeys = workshop ? workshop->Get_Keys() : std::vector<std::string>{};
    if (!workshop) engine::Debug::LogWarning("UI_Adventure: no doll workshop to take the dolls back");
    // Checked before rewards or saved data change, so a refused collection can be tried again with
    // nothing lost. A missing workshop gives no keys and is refused the same way when the
    // adventure has a seat.
    if (static_cast<int>(freeKeys.size()) < m_dollCount) {
        Toast("toast_0166");
        return;
    }
    const AdventureState state = StateOf(code);
    if (state.m_useCapybara) {
        // The rest is counted from the moment of collection, not from the end of the adventure.
        Save()->Save_GeneralInfo(kCapybaraKey, "rest," + TimeManager::instance()->Calculate_DestTime(
                                                             static_cast<float>(kCapybaraRestSeconds)));
        if (AdventureCapybaraSlot* capybara = m_capybaraSlot.get())
            capybara->ChangeState(AdventureCapybaraSlot::STATE::REST);
    }
    Get_Reward(code, state.m_useCapybara);
    // Has to come before the saved text is cleared: Reture_Dolls reads the away keys from it, and
    // with an empty text no doll would come home.
    const bool worn = Reture_Dolls(freeKeys);
    Save()->Save_GeneralInfo(code, "");
    Init(code);
    if (IsSeasonRow(*row)) Reset_bySeasonPass(false);
    if (worn) {
        Hooks().Check_Condition_MakeFirstRepair();
        if (Hooks().Start_Tutorial("dollrepair"))
            if (PopupManager* popups = PopupManager::Existing()) popups->OnClick_RightBox();
    }
}

bool UI_Adventure::Reture_Dolls(const std::vector<std::string>& freeKeys) {
    bool worn = false;
    size_t next = 0;
    const std::vector<std::string> away = StateOf(m_currentCode).m_dollKeys;
    for (Adventure_DollSlot* slot : SlotsInUse()) {
        // Only the adventure's own keys come back: a seat still showing a
        // shelf doll chosen elsewhere must not move it.
        if (std::find(away.begin(), away.end(), slot->CODE()) == away.end()) continue;
        // A seat whose doll record is gone keeps nothing to bring back; the
        // other seat's doll still comes home.
        if (UI_DollMake::IsEmpty(Save()->Get_SaveDollInfo(slot->CODE()))) {
            engine::Debug::LogWarning("UI_Adventure: no doll travels under \"" + slot->CODE() +
                                      "\"; nothing comes back");
            continue;
        }
        // A shelf key is used up only by a doll that has a record: with the first seat's record
        // gone, the second doll takes freeKeys[0]. One worn doll is enough for the result to be
        // true.
        if (next >= freeKeys.size()) break;
        if (slot->Return_Doll(freeKeys[next++], m_decreaseHpAmount)) worn = true;
    }
    return worn;
}

// ---- the reward draw ---------------------------------------------------------------------

int UI_Adventure::DrawCount(const std::vector<std::string>& counts, bool useCapybara) {
    // The first text is the lower bound and the second the upper one, both included: Range leaves
    // out its upper end, hence high + 1. "2" and "4" give 2, 3 or 4. A single text, or an upper
    // bound not above the lower, gives the lower bound itself.
    if (counts.empty()) return 0;
    int low = 0;
    if (!engine::TryParseInt(counts[0], low)) {
        engine::Debug::LogWarning("UI_Adventure: the count \"" + counts[0] + "\" is no whole number; nothing is given");
        return 0;
    }
    int count = low;
    if (counts.size() >= 2) {
        int high = 0;
        if (engine::TryParseInt(counts[1], high) && high > low)
            count = engine::Random::Range(low, high + 1);
        else if (!engine::TryParseInt(counts[1], high))
            engine::Debug::LogWarning("UI_Adventure: the count \"" + counts[1] + "\" is no whole number; " +
                                      std::to_string(low) + " is given");
    }
    // Doubled after the draw, so a range of 2 to 4 turns into 4, 6 or 8 and an odd count can't
    // come out.
    return useCapybara ? engine::SaturatingAdd32(count, count) : count;
}

int UI_Adventure::DrawEntry(const std::vector<bool>& eligible) {
    static constexpr int kWeights[] = {48, 49, 3};  // entries 3, 4, 5
    int total = 0;
    for (size_t i = 0; i < 3 && i < eligible.size(); ++i)
        if (eligible[i]) total += kWeights[i];
    if (total == 0) return -1;
    // With entries 3 and 5 eligible the total is 48 + 3 = 51: r from 0 to 47 picks entry 3, and 48
    // to 50 becomes 0 to 2 after the subtraction and picks entry 5. The result is the index, 0 to
    // 2, not the entry number.
    int r = engine::Random::Range(0, total);
    for (size_t i = 0; i < 3 && i < eligible.size(); ++i) {
        if (!eligible[i]) continue;
        if (r < kWeights[i]) return static_cast<int>(i);
        r -= kWeights[i];
    }
    return -1;
}

std::vector<int> UI_Adventure::PoolOf(const std::string& name) {
    // The names here and in IsPlaceholder have to match. A name that only this method knows would
    // be looked up as an item name instead, and one that only IsPlaceholder knows would give an
    // empty pool and no reward.
    ItemManager* registry = ItemManager::instance();
    if (name == "paper") return registry->Get_ItemCodes_By_SubCategory("paper", false);
    if (name == "seed") {
        std::vector<int> seeds;
        for (int code : registry->Get_ItemCodes_By_SubCategory("seed", false)) {
            ItemManager::ItemInfoPtr item = registry->Get_ItemInfo(code);
            if (item && item->m_strSubInfo != "special") seeds.push_back(code);
        }
        return seeds;
    }
    if (name == "freshleaf") return registry->Get_ItemCodes_By_SubInfo("tea_mat", "tea", "freshleaf");
    // The placeholder's own text is the filter: an item of the interior shop joins the pool when
    // its variable name contains it.
    if (name == "_SP_kitty" || name == "_SP_doggy") {
        std::vector<int> pieces;
        for (int code : Hooks().Get_InteriorShopItemCodesData()) {
            ItemManager::ItemInfoPtr item = registry->Get_ItemInfo(code);
            if (item && item->m_strVariableName.find(name) != std::string::npos) pieces.push_back(code);
        }
        return pieces;
    }
    return {};
}

bool UI_Adventure::IsPlaceholder(const std::string& name) {
    return name == "paper" || name == "seed" || name == "freshleaf" || name == "_SP_kitty" || name == "_SP_doggy";
}

std::vector<UI_Adventure::Award> UI_Adventure::DrawRewards(const AdventureData& row, bool useCapybara) {
    const std::string* names[] = {&::TextOf(row.Gainitem1()), &::TextOf(row.Gainitem2()), &::TextOf(row.Gainitem3()),
                                  &::TextOf(row.Gainitem4()), &::TextOf(row.Gainitem5())};
    const std::vector<std::string>* counts[] = {&row.Gainitem1count(), &row.Gainitem2count(), &row.Gainitem3count(),
                                                &row.Gainitem4count(), &row.Gainitem5count()};
    std::vector<bool> given(5, false);
    std::vector<Award> awards;
    auto award = [&](int entry) {
        // Marked before the item is looked up, so an entry that yields nothing is used up as well
        // and isn't drawn a second time.
        given[entry] = true;
        const std::string& name = *names[entry];
        int itemCode = 0;
        if (IsPlaceholder(name)) {
            const std::vector<int> pool = PoolOf(name);
            if (pool.empty()) {
                engine::Debug::LogWarning("UI_Adventure: no item for \"" + name + "\"; entry " +
                                          std::to_string(entry + 1) + " gives nothing");
                return;
            }
            itemCode = pool[engine::Random::Index(pool.size())];
        } else if (ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(name)) {
            itemCode = item->m_iItemCode;
        } else {
            engine::Debug::LogWarning("UI_Adventure: no item is named \"" + name + "\"; entry " +
                                      std::to_string(entry + 1) + " gives nothing");
            return;
        }
        const int count = DrawCount(*counts[entry], useCapybara);
        if (count > 0) awards.push_back({itemCode, count});
    };
    auto drawAmongLast = [&] {
        std::vector<bool> eligible;
        // Index 0 of eligible stands for entry 3, so the pick is moved up by 2 again to reach its
        // name and count.
        for (int i = 2; i < 5; ++i) eligible.push_back(!names[i]->empty() && !given[i]);
        const int pick = DrawEntry(eligible);
        if (pick >= 0) award(pick + 2);
    };
    // Entries 1 and 2 are taken without a draw when they are named. Without entry 2 a draw among
    // the last three takes its place, and one more draw follows, so there are at most three
    // awards. With entries 1, 3 and 4 named, the first draw picks 3 or 4 at odds of 48 to 49 and
    // the second is left with the other.
    if (!names[0]->empty()) award(0);
    if (!names[1]->empty())
        award(1);
    else
        drawAmongLast();
    drawAmongLast();
    return awards;
}

std::vector<int> UI_Adventure::Get_Reward(const std::string& code, bool useCapybara) {
    std::shared_ptr<AdventureData> row = RowOf(code);
    if (!row) return {};
    std::vector<int> codes;
    std::vector<std::string> itemNames;
    for (const Award& award : DrawRewards(*row, useCapybara)) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(award.itemCode);
        if (!item) continue;
        ItemManager::instance()->Add_Item(item, static_cast<uint32_t>(award.count));
        codes.push_back(award.itemCode);
        itemNames.push_back(item->m_strKorName);
    }
    // The popup appears only if something was given; the points below are passed on either way.
    if (PopupManager* popups = PopupManager::Existing(); popups && !codes.empty())
        popups->Initiate_GettingPopup(ScreenText("system_0021"), "system_0022", codes,
                                      PopupManager::POPUP_TYPE::ADVENTURE,
                                      engine::RichTextLiteral(engine::Join(itemNames, ", ")));
    Hooks().Get_Star_forPopup(SeasonPointsOf(code));
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        if (UI_Main_Money* money = main->m_main_Money.get()) money->Refresh();
    return codes;
}

int UI_Adventure::SeasonPointsOf(const std::string& code) {
    if (code == "Adventure_cotton") return 3;
    if (code == "Adventure_Support" || code == "Adventure_Sincerity" || code == kHana || code == "Adventure_Kitty")
        return 2;
    return 1;
}

// ---- the set-doll view -------------------------------------------------------------------

std::string UI_Adventure::RunAnimationOf(const std::string& setNumber) {
    // Set 5 runs as "run5", set 6 as "run6_1". Set_Anim looks for the same three numbers in the
    // name and places the view differently for them, so the two lists have to change together.
    const bool ownRun = setNumber == "6" || setNumber == "27" || setNumber == "41";
    return "run" + setNumber + (ownRun ? "_1" : "");
}

void UI_Adventure::Set_Anim(const std::string& animationName, const SaveManager::SaveDollInfo& doll) {
    engine::SkeletonGraphic* view = m_doll.get();
    if (!view) {
        engine::Debug::LogWarning("UI_Adventure: no set-doll view to run " + animationName);
        return;
    }
    view->SetTimeScale(1.0f);
    if (view->state().HasAnimation(animationName))
        view->state().SetAnimation(0, animationName, true);
    else
        engine::Debug::LogWarning("UI_Adventure: the set-doll skeleton has no animation " + animationName);
    engine::Skeleton& skeleton = view->skeleton();
    const UI_DollMake::DollInfo info = UI_DollMake::DollInfo::From_SaveDollInfo(doll);
    const std::vector<std::string> head = engine::Split(info.m_headImageName, '_');
    // The third part of the head picture's name decides whether this skeleton has a matching cheek
    // bone. If it has, emptying "head_acc_d" below empties "head_acc_d2" as well.
    const bool twin = head.size() >= 3 && skeleton.FindBone("cheek_R_" + head[2]);
    for (int i = 0; i < static_cast<int>(DollObject::DECO_SLOT::end); ++i) {
        const std::string slot = DollObject::SlotName(static_cast<DollObject::DECO_SLOT>(i));
        const int* deco = doll.m_decoCodes.Find(slot);
        ItemManager::ItemInfoPtr item = deco ? ItemManager::instance()->Get_ItemInfo(*deco) : nullptr;
        if (item) {
            DollObject::Change_Parts(skeleton, item->m_strSubInfo, item->m_strMainSpriteName, item->m_iItemCode, info);
            continue;
        }
        if (deco) engine::Debug::LogWarning("UI_Adventure: no accessory item " + std::to_string(*deco));
        // The one view is reused for each adventure shown, so a bare slot has to be emptied or the
        // previous doll's accessory would stay on.
        if (engine::Slot* bare = skeleton.FindSlot(slot)) bare->SetAttachment(nullptr);
        if (slot == "head_acc_d" && twin)
            if (engine::Slot* bare = skeleton.FindSlot(slot + "2")) bare->SetAttachment(nullptr);
    }
    const bool wide = animationName.find("n6") != std::string::npos || animationName.find("n27") != std::string::npos ||
                      animationName.find("n41") != std::string::npos;
    if (engine::RectTransform* rect = engine::RectTransformOf(view))
        rect->SetAnchoredPosition(wide ? engine::Vector2{-200.0f, 320.0f} : engine::Vector2{-95.0f, 216.0f});
}

// ---- focus -------------------------------------------------------------------------------

void UI_Adventure::OnApplicationFocus(bool focus) {
    if (!focus) return;
    engine::Debug::Log("포커스 타긴 탔어 모험");
    if (gameObject()->activeInHierarchy()) StartRoutine("Refresh_AfterFocus", Refresh_AfterFocus());
}

engine::Routine UI_Adventure::Refresh_AfterFocus() {
    // The screen can close during these two frames, so it is checked again afterwards. Init then
    // works out the time left from the saved stamp, and the view goes to the first adventure of
    // the list, whichever was open before.
    co_await engine::WaitFrames(2);
    if (!gameObject()->activeInHierarchy() || m_codeList.empty()) co_return;
    Init(m_codeList.front());
    engine::Debug::Log("포커스 타긴 탔어 모험");
}
