/*
 * Runs the quest page: a column of quest rows, the details of one shown quest, and a main button
 * that hands it in or offers to drop it. OnEnable chooses a quest through NextShown, fills the
 * details with Init and rebuilds the rows from the quest manager's list; a routine then re-checks
 * the shown quest at a short interval and repaints the button. A click goes from OnClick to HandIn
 * or, through a question, to RemoveQuest, and both end in RemoveQuestButton, which saves, rebuilds
 * the rows and moves on to the next quest. m_currentQuestCode ties the steps together, so code
 * that still needs the old quest has to run before the page moves on.
 */
#include "game/story/quest_book_ui.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/button_quest.h"
#include "game/story/quest_manager.h"
#include "game/story/story_services.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/object_shown.h"
#include "game/ui/widgets/screen_services.h"

ENGINE_REGISTER(QuestBookUI) {
    t.Field("m_cover", &QuestBookUI::m_cover);
    t.Field("m_giveItemIcon", &QuestBookUI::m_giveItemIcon);
    t.Field("m_howtoButton", &QuestBookUI::m_howtoButton);
    t.Field("m_giveItemChat", &QuestBookUI::m_giveItemChat);
    t.Field("m_needItemRoot", &QuestBookUI::m_needItemRoot);
    t.Field("m_gainItemRoot", &QuestBookUI::m_gainItemRoot);
    t.Field("m_giveItemRoot", &QuestBookUI::m_giveItemRoot);
    t.Field("m_itemObject", &QuestBookUI::m_itemObject);
    t.Field("m_titleText", &QuestBookUI::m_titleText);
    t.Field("m_contextText", &QuestBookUI::m_contextText);
    t.Field("m_needItemText", &QuestBookUI::m_needItemText);
    t.Field("m_rewardItemText", &QuestBookUI::m_rewardItemText);
    t.Field("m_questRibbonText", &QuestBookUI::m_questRibbonText);
    t.Field("m_skeletonGraphic", &QuestBookUI::m_skeletonGraphic);
    t.Field("m_button", &QuestBookUI::m_button);
    t.Field("m_buttonQuest", &QuestBookUI::m_buttonQuest);
    t.Field("m_buttonRoot", &QuestBookUI::m_buttonRoot);
    t.Field("m_currentQuestCode", &QuestBookUI::m_currentQuestCode);
    t.Field("m_isClear", &QuestBookUI::m_isClear);
    engine::DeclareMethod(t, "OnClick", &QuestBookUI::OnClick);
    engine::DeclareMethod(t, "OnClick_HowTo", &QuestBookUI::OnClick_HowTo);
    engine::DeclareMethod(t, "OnClick_GiveItemChat", &QuestBookUI::OnClick_GiveItemChat);
}

namespace {

constexpr const char* kCheckRoutine = "QuestPageCheck";
constexpr double kCheckSeconds = 0.2;
// Rows for the listed quests are padded with empty ones up to this number; daily rows come on top
// of it.
constexpr int kShownRows = 5;
constexpr float kToastSeconds = 3.0f;
// A repeat quest's finished-tea reward is paid in dollars worked out from the tea's price.
constexpr const char* kWorkedOut = "완성";
constexpr const char* kClickSound = "sfx_button2";

// An index past the end reads as an empty string, so table columns of unequal length need no check
// at the call. The result is a reference into the list and lives no longer than the list does.
const std::string& Entry(const TableList& list, size_t i) {
    static const std::string kEmpty;
    return i < list.size() ? list[i] : kEmpty;
}

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
void Toast(const std::string& code) { PopupManager::instance()->Initiate_ToastPopup(Text(code), {}, kToastSeconds); }
void Click() { SoundManager::instance()->Play_Audio(kClickSound, false); }

ItemManager::ItemInfoPtr ItemNamed(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name); }
// Codes of zero and below mean "no item", which is why m_randItemCode can hold -1 and still be
// passed in here.
ItemManager::ItemInfoPtr ItemCoded(int code) {
    return code > 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
}

Area_Hall* FirstHall() {
    return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
}

// Hidden at once: the object itself goes at the end of the frame.
void RemoveObject(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    engine::Destroy(go);
}

std::optional<SaveManager::QuestSaveInfo> RecordOf(const std::string& code) {
    return SaveManager::instance()->Get_QuestInfo(code);
}

// Saved off the page: no deadline, no slot, counts as they are.
void SaveOffPage(const std::string& code) {
    std::optional<SaveManager::QuestSaveInfo> r = RecordOf(code);
    // A quest that was never saved stays without a record; this only rewrites an existing one.
    if (!r) return;
    SaveManager::instance()->Save_Quest(code, "", -1, r->m_iCompleteCount, r->m_iRequireCount, r->m_iCurrentCount);
}

int Truncated(float value) { return static_cast<int>(value); }

// The worked-out dollars of a repeat quest's finished-tea reward; none for other codes.
std::optional<int> WorkedOutDollars(const std::string& code) {
    QuestManager* quests = QuestManager::instance();
    const ItemManager::ItemInfoPtr tea = ItemCoded(quests->Get_RandomItemCode(code));
    // An unknown tea counts as price 0, so the codes below still return a number. An empty result
    // is thus kept for codes that have no formula.
    const float price = tea ? static_cast<float>(tea->m_iPriceDollar) : 0.0f;
    if (code == "RQuest_0001" || code == "RQuest_0002") return Truncated(price * 4.0f);
    static constexpr std::array<const char*, 5> kByCount = {"RQuest_0003", "RQuest_0004", "RQuest_0005",
                                                            "RQuest_0006", "RQuest_0007"};
    // The fraction is cut off, not rounded: a price of 15 and a count of 3 give 15 * 1.5 * 3 =
    // 67.5, paid as 67.
    if (std::find(kByCount.begin(), kByCount.end(), code) != kByCount.end())
        return Truncated(price * 1.5f * static_cast<float>(quests->Get_RandomItemCount(code)));
    return std::nullopt;
}

}  // namespace

// ---- life cycle ---------------------------------------------------------------------

void QuestBookUI::Awake() { FindParts(); }

// Looks up by path only those parts whose handle is still empty, so a part that is already set is
// kept, and the calls from both Awake and OnEnable do no harm. The row and icon templates,
// m_buttonQuest and m_itemObject, have no path here; MakeRow and CreateItemUI cope with their
// absence themselves.
void QuestBookUI::FindParts() {
    auto child = [&](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    auto object = [&](engine::Handle<engine::GameObject>& h, const char* path) {
        if (!h.get()) h = child(path);
    };
    auto parent = [&](engine::Handle<engine::Transform>& h, const char* path) {
        if (!h.get())
            if (engine::GameObject* go = child(path)) h = go->transform();
    };
    auto text = [&](engine::Handle<engine::Text>& h, const char* path) {
        if (!h.get())
            if (engine::GameObject* go = child(path)) h = go->GetComponent<engine::Text>();
    };
    if (!m_cover.get())
        if (engine::GameObject* go = child("Detail/Cover")) m_cover = go->GetComponent<engine::Image>();
    if (!m_skeletonGraphic.get())
        if (engine::GameObject* go = child("Detail/Owner")) m_skeletonGraphic = go->GetComponent<engine::SkeletonGraphic>();
    object(m_giveItemIcon, "Detail/Give");
    object(m_howtoButton, "Detail/HowTo");
    object(m_giveItemChat, "Detail/GiveChat");
    object(m_button, "Detail/Button");
    parent(m_needItemRoot, "Detail/Need");
    parent(m_gainItemRoot, "Detail/Gain");
    // The same path as m_giveItemIcon. When both are found by name, showing or hiding that handle
    // shows or hides the whole area the hand-over icons are placed in.
    parent(m_giveItemRoot, "Detail/Give");
    parent(m_buttonRoot, "Rows");
    text(m_titleText, "Detail/Title");
    text(m_contextText, "Detail/Context");
    text(m_needItemText, "Detail/NeedCaption");
    text(m_rewardItemText, "Detail/GainCaption");
    text(m_questRibbonText, "Detail/Ribbon/Text");
}

void QuestBookUI::OnEnable() {
    FindParts();
    SetLabel(m_needItemText, Text("system_0155"));
    SetLabel(m_rewardItemText, Text("system_0156"));
    SetLabel(m_questRibbonText, Text("system_0157"));
    const std::string shown = NextShown();
    if (shown.empty()) {
        TurnOffUI();
    } else {
        m_currentQuestCode = shown;
        Init(shown, -1);
    }
    ResetQuestButtons();
    if (Area_Hall* hall = FirstHall()) {
        // What closed the hall before the page (a sign board, a cut scene) keeps it closed after.
        if (!m_hallOpenBefore) m_hallOpenBefore = hall->HALL_OPEN();
        // The hall's state is recorded just above, before this call overwrites it. In the other
        // order the page would remember its own closing and OnDisable would leave the hall shut.
        hall->Set_Hall_Open(false);
        hall->GetOut_QuestCustomer();
    }
}

void QuestBookUI::OnDisable() {
    StopCheck();
    // Taking the value out empties the member, so the next opening records the hall's state
    // afresh. If nothing was recorded, the hall is opened.
    const std::optional<bool> before = std::exchange(m_hallOpenBefore, std::nullopt);
    if (Area_Hall* hall = FirstHall()) hall->Set_Hall_Open(before.value_or(true));
}

// ---- the list -----------------------------------------------------------------------

std::vector<std::string>& QuestBookUI::List() { return QuestManager::instance()->m_currentQuestCodes; }
// Returns the manager's own vector by reference: a caller that edits it changes the list of taken
// quests itself, not a copy.
std::vector<std::string>& QuestBookUI::Get_CurrentQuestCodeList() { return List(); }

bool QuestBookUI::Holds(const std::string& code) const {
    const QuestManager* quests = QuestManager::instance();
    // The daily codes are empty strings while no such quest runs, so an empty code would match
    // them below and count as held.
    if (code.empty()) return false;
    return quests->IsCurrent(code) || code == quests->m_currentDailyQuestCode || code == quests->m_finDailyQuestCode;
}

// The order of preference is the running daily quest, then the final daily one, then the first
// quest in the list. An empty result means there is nothing to show, and the callers then turn the
// details off.
std::string QuestBookUI::NextShown() const {
    const QuestManager* quests = QuestManager::instance();
    if (!quests->m_currentDailyQuestCode.empty()) return quests->m_currentDailyQuestCode;
    if (!quests->m_finDailyQuestCode.empty()) return quests->m_finDailyQuestCode;
    return quests->m_currentQuestCodes.empty() ? std::string() : quests->m_currentQuestCodes.front();
}

void QuestBookUI::ShowNext() {
    const std::string next = NextShown();
    if (next.empty())
        TurnOffUI();
    else
        Init(next, -1);
}

// ---- rows ---------------------------------------------------------------------------

std::vector<ButtonQuest*> QuestBookUI::Rows() const {
    std::vector<ButtonQuest*> rows;
    // A removed object exists until the end of the frame, so those marked for destruction are
    // passed over; otherwise a search could return a row that is about to vanish.
    for (const auto& h : m_buttonList)
        if (engine::GameObject* go = h.get(); go && !go->destroyPending())
            if (auto* row = go->GetComponent<ButtonQuest>()) rows.push_back(row);
    return rows;
}

ButtonQuest* QuestBookUI::RowOf(const std::string& code) const {
    // Padding rows are built from a blank questData, so an empty code is refused here instead of
    // being compared with theirs.
    if (code.empty()) return nullptr;
    for (ButtonQuest* row : Rows())
        if (row->Code() == code) return row;
    return nullptr;
}

ButtonQuest* QuestBookUI::MakeRow(const questData& row, const std::string& endStamp, int randItemCode) {
    engine::GameObject* model = m_buttonQuest.get();
    engine::Transform* root = m_buttonRoot.get();
    if (!model || !root) {
        engine::Debug::LogWarning("QuestBookUI: no row template or row root; the quest page shows no rows");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(model, root);
    go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    go->SetActive(true);
    auto* button = go->GetComponent<ButtonQuest>();
    // Listed before the component check, so that an object without a ButtonQuest can still be
    // removed by ResetQuestButtons. It also lets the padding loop there come to an end, as that
    // loop counts list entries and not usable rows.
    m_buttonList.emplace_back(go);
    if (!button) {
        engine::Debug::LogWarning("QuestBookUI: the row template carries no ButtonQuest");
        return nullptr;
    }
    // This copy is what the row shows when the quest table knows no such code; otherwise the next
    // step replaces it with the table's own row.
    auto data = std::make_shared<questData>(row);
    // The row shares the table's row: a count it fills in reaches every holder.
    if (QuestManager::QuestRow shared = QuestManager::instance()->Get_QuestData(TextOf(row.Code()))) data = shared;
    button->InitButton(data, TextOf(row.Questname()), endStamp, randItemCode);
    return button;
}

// Rebuilds the whole column instead of patching it, so it can be called after any change to the
// list or the daily quests. The listed quests come first, then the padding, then the daily rows.
void QuestBookUI::ResetQuestButtons() {
    QuestManager* quests = QuestManager::instance();
    quests->QuestDataDic();
    for (const auto& h : m_buttonList) RemoveObject(h.get());
    m_buttonList.clear();
    const std::vector<std::string> codes = List();  // a row's set-up may touch the list
    for (const std::string& code : codes) {
        const QuestManager::QuestRow row = quests->Get_QuestData(code);
        if (!row) continue;
        const std::optional<SaveManager::QuestSaveInfo> record = RecordOf(code);
        MakeRow(*row, record ? record->m_strTime : std::string(), -1);
    }
    // A listed code without a table row was skipped above and is made up for here: three codes of
    // which one is unknown give two quest rows and three empty ones.
    while (m_buttonList.size() < static_cast<size_t>(kShownRows)) {
        const size_t before = m_buttonList.size();
        if (ButtonQuest* empty = MakeRow(questData{}, "", -1)) empty->InitButton_Null();
        if (m_buttonList.size() == before) break;  // no template: nothing to fill with
    }
    // Made after the padding so that they do not use up its places: with a list of up to five
    // quests and both daily ones running, the column has seven rows.
    MakeDailyRow(QuestManager::kFinalDailySlot);
    MakeDailyRow(QuestManager::kDailySlot);
}

// A daily row goes on top; made last, so the daily one ends above the final one.
void QuestBookUI::MakeDailyRow(int slot) {
    const std::optional<SaveManager::QuestSaveInfo> record = SaveManager::instance()->Get_QuestInfo(slot);
    if (!record || record->m_strTime.empty()) return;
    const QuestManager::QuestRow row = QuestManager::instance()->Get_QuestData(record->m_strCode);
    // Only a deadline with time left gives a row; a difference of zero already counts as over.
    if (!row || !(TimeManager::instance()->Calculate_TimeDiff(record->m_strTime) > 0.0)) return;
    if (ButtonQuest* button = MakeRow(*row, record->m_strTime, -1)) button->transform()->SetSiblingIndex(0);
}

// The deadline passed in is ignored: the row shows the one from the saved record, or an empty one
// if there is no record. A code missing from the table adds nothing.
void QuestBookUI::AddQuest(const std::string& code, const std::string&, int randItemCode) {
    const QuestManager::QuestRow row = QuestManager::instance()->Get_QuestData(code);
    if (!row) return;
    const std::optional<SaveManager::QuestSaveInfo> record = RecordOf(code);
    MakeRow(*row, record ? record->m_strTime : std::string(), randItemCode);
}

void QuestBookUI::InitButtonSelectedState() {
    for (ButtonQuest* row : Rows()) row->UnSelectedMode();
}

// ---- taking off -----------------------------------------------------------------------

void QuestBookUI::RemoveQuestButton(const std::string& code) {
    QuestManager* quests = QuestManager::instance();
    std::vector<std::string>& list = List();
    if (auto it = std::find(list.begin(), list.end(), code); it != list.end()) {
        list.erase(it);
        quests->Reset_QuestNum();
    } else {
        quests->Take_Off_Daily(code);
    }
    SaveOffPage(code);
    ResetQuestButtons();
    ShowNext();
}

void QuestBookUI::RemoveQuest() {
    // A copy, so that all the calls below work on the same quest whatever happens to
    // m_currentQuestCode on the way.
    const std::string code = m_currentQuestCode;
    SaveOffPage(code);
    // The engine's drop: saved as not done and the slots renumbered, so the quest is offered again.
    QuestManager::instance()->Drop_Quest(code);
    RemoveQuestButton(code);
}

void QuestBookUI::TimeOut(const std::string& code) {
    Toast("toast_0091");
    // Only a quest in the current list is dropped through the manager; a daily one that has run
    // out goes straight to the removal below.
    if (QuestManager::instance()->IsCurrent(code)) QuestManager::instance()->Drop_Quest(code);
    RemoveQuestButton(code);
}

// ---- the details ----------------------------------------------------------------------

void QuestBookUI::TurnOnUI() {
    SetShown(m_cover, true);
    SetShown(m_giveItemIcon, false);
    SetLabel(m_titleText, "");
}

// The page with no quest to show. The check is stopped before anything else so that it no longer
// repaints the button, and the emptied code makes OnClick return at once.
void QuestBookUI::TurnOffUI() {
    StopCheck();
    ClearIcons(m_needItemList);
    ClearIcons(m_gainItemList);
    ClearIcons(m_giveItemList);
    m_currentQuestCode.clear();
    SetShown(m_cover, true);
    SetShown(m_giveItemIcon, false);
    SetShown(m_howtoButton, false);
    ShowOwner("tutoman");
    SetLabel(m_contextText, Text("system_0063"));
    SetLabel(m_titleText, "");
}

void QuestBookUI::ShowOwner(const std::string& owner) {
    engine::SkeletonGraphic* spine = m_skeletonGraphic.get();
    if (!spine) return;
    const std::string name = engine::ToLowerAscii(owner);
    const auto data = ResourceManager::instance()->Get_CustomerSpine(name);
    // The look-up uses the lower-case name. When it finds nothing, the figure shown before stays
    // as it is.
    if (!data) {
        engine::Debug::LogWarning("QuestBookUI: no figure for \"" + name + "\"");
        return;
    }
    // The data is set before the forced Initialize, which rebuilds the skeleton from it; only then
    // does state() belong to the new figure and accept its animation.
    spine->SetSkeletonData(data);
    spine->Initialize(true);
    spine->SetTimeScale(1.0f);
    // A figure without the requested animation must not stop Init halfway, so the error ends in a
    // log line and the rest of the page is still filled.
    try {
        spine->state().SetAnimation(0, name == "hana" ? "S_idle" : "idle", true);
    } catch (const std::exception& ex) {
        engine::Debug::Log("QuestBookUI: the figure of " + name + " has no idle pose: " + ex.what());
    }
}

void QuestBookUI::ClearIcons(Icons& icons) {
    for (const auto& h : icons) RemoveObject(h.get());
    icons.clear();
}

// Fills the details for a quest whether or not it is taken; the second argument is not used. The
// old icons are removed first because ShowGive, ShowGain and ShowNeed only append to their lists.
void QuestBookUI::Init(const std::string& code, int) {
    m_SelectCode = code;
    ClearIcons(m_needItemList);
    ClearIcons(m_gainItemList);
    ClearIcons(m_giveItemList);
    SetShown(m_cover, false);
    SetShown(m_giveItemIcon, true);
    QuestManager* quests = QuestManager::instance();
    quests->QuestDataDic();
    m_currentQuestCode = code;
    const QuestManager::QuestRow row = quests->Get_QuestData(code);
    if (!row) {
        engine::Debug::LogWarning("QuestBookUI: Init: the quest table has no quest \"" + code + "\"");
        return;
    }
    const bool daily = row->Kind() == QuestManager::kDaily;
    ShowTexts(code, *row);
    ShowOwner(TextOf(row->Owner()));
    // Reset so that a click on the new quest cannot act on the result left over from the previous
    // one; the check sets it again.
    m_isClear = false;
    SetShown(m_howtoButton, !TextOf(row->Howto()).empty());
    ShowGive(*row, daily);
    ShowGain(code, row, daily);
    ShowNeed(code, *row, daily);
    // For a held quest the routine paints the button. For any other the routine has to stop first,
    // or its next round would write over the label set here.
    if (Holds(code)) {
        StartCheck();
    } else {
        StopCheck();
        if (ButtonPopup* button = m_button.get() ? m_button.get()->GetComponent<ButtonPopup>() : nullptr)
            button->Initiate(Text("toast_0094"), "", "button_green", "");
    }
}

void QuestBookUI::ShowTexts(const std::string& code, const questData& row) {
    const std::string& name = TextOf(row.Questname());
    const std::string& context = TextOf(row.Context());
    const bool daily = row.Kind() == QuestManager::kDaily;
    std::string title = name, text = context;
    // A non-daily text has places for the name and the count of the quest's random item. The item
    // code is also kept in m_randItemCode, as DisplayGettingPopup needs it for the title; -1
    // stands for no item.
    if (engine::Contains(context, '{') && !daily) {
        QuestManager* quests = QuestManager::instance();
        const ItemManager::ItemInfoPtr item = ItemCoded(quests->Get_RandomItemCode(code));
        text = engine::FormatSafe(context, item ? item->m_strKorName : std::string(), quests->Get_RandomItemCount(code));
        m_randItemCode = item ? item->m_iItemCode : -1;
    } else if (engine::Contains(context, '{')) {
        // The need entry may have up to three parts split by slashes, and the most specific one is
        // used: "a/b/c" gives "c", "a/b" gives "b", and "a" stays "a".
        const std::vector<std::string> pieces = engine::Split(Entry(row.Needitem(), 0), '/');
        std::string value = pieces.size() >= 3 ? pieces[2] : pieces.size() == 2 ? pieces[1] : Entry(pieces, 0);
        if (pieces.size() == 1 && engine::Contains(value, "Adventure"))
            if (auto adventure = DataBaseManager::instance()->Get_AdventureData(value))
                value = Text(TextOf(adventure->Adventurename()));
        std::string shown;
        // The table counts money in hundredths, so 1250 is shown as 12.50.
        if (pieces.size() >= 2 && value == "Dollar") {
            const int hundredths = engine::ParseIntOr(Entry(row.Needitemcount(), 0), 0);
            shown = engine::Format("{0:N2}", static_cast<double>(hundredths) * 0.01);
        } else {
            const ItemManager::ItemInfoPtr item = ItemNamed(value);
            shown = item ? item->m_strKorName : value;
        }
        text = engine::FormatSafe(context, shown);
    } else if (code == QuestManager::kFinalDaily) {
        // Counts upwards from the number of daily quests still open: with 2 left the title ends in
        // "(3/5)".
        title = name + "(" + std::to_string(5 - QuestManager::instance()->CurrentDailyQuestNum()) + "/5)";
    }
    SetLabel(m_titleText, title);
    SetLabel(m_contextText, text);
}

void QuestBookUI::ShowGive(const questData& row, bool daily) {
    const TableList& names = row.Giveitem();
    // A single empty name is how a row says that nothing is handed over, so the whole area is
    // hidden.
    if (names.size() == 1 && names.front().empty()) {
        SetShown(m_giveItemIcon, false);
        return;
    }
    SetShown(m_giveItemIcon, true);
    const QuestManager::QuestRow shared = QuestManager::instance()->Get_QuestData(TextOf(row.Code()));
    // Worked on as a copy, since the row is read-only here. Blank counts become "0" and the result
    // is written back to the table's shared row after the loop.
    TableList counts = row.Giveitemcount();
    for (size_t i = 0; i < names.size(); ++i) {
        if (i < counts.size() && counts[i].empty()) counts[i] = "0";
        CreateItemUI(names[i], engine::ParseIntOr(Entry(counts, i), 0), IconType::GIVE, m_giveItemRoot.get(),
                     m_giveItemList, daily ? QuestManager::kDaily : "");
    }
    if (shared) shared->Giveitemcount(std::move(counts));
}

void QuestBookUI::ShowGain(const std::string& code, const std::shared_ptr<questData>& row, bool daily) {
    const TableList& names = row->Gainitem();
    // A count column shorter than the names is replaced as a whole, not filled up: two counts for
    // three names become 1, 1, 1. This also keeps counts[i] in range in the loop below.
    if (row->Gainitemcount().size() < names.size()) row->Gainitemcount(TableList(names.size(), "1"));
    TableList counts = row->Gainitemcount();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        // The count holds a marker word instead of a number. The reward is then drawn as dollars,
        // and a code without a formula gets no icon for it.
        if (engine::Contains(counts[i], kWorkedOut)) {
            if (const std::optional<int> dollars = WorkedOutDollars(code))
                CreateItemUI("Dollar", *dollars, IconType::GAIN, m_gainItemRoot.get(), m_gainItemList, "");
        } else if (daily) {
            // The zero goes into the icon and, through the write-back at the end, into the row as
            // well.
            if (code == QuestManager::kFinalDaily) counts[i] = "0";
            CreateItemUI(names[i], engine::ParseIntOr(counts[i], 0), IconType::GAIN, m_gainItemRoot.get(),
                         m_gainItemList, QuestManager::kDaily);
        } else {
            CreateItemUI(names[i], engine::ParseIntOr(counts[i], 0), IconType::GAIN, m_gainItemRoot.get(),
                         m_gainItemList, "");
        }
    }
    row->Gainitemcount(std::move(counts));
}

void QuestBookUI::ShowNeed(const std::string& code, const questData& row, bool daily) {
    QuestManager* quests = QuestManager::instance();
    const TableList& names = row.Needitem();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty()) continue;
        // This quest asks for several random items, so the icons come from the manager's two lists
        // and not from the table's name. A code without a matching count is shown with 0.
        if (code == "RQuest_0020") {
            const std::vector<int> codes = quests->Get_RandomItemCodes(code);
            const std::vector<int> counts = quests->Get_RandomItemCounts(code);
            for (size_t k = 0; k < codes.size(); ++k) {
                const ItemManager::ItemInfoPtr item = ItemCoded(codes[k]);
                CreateItemUI(item ? item->m_strVariableName : std::string(), k < counts.size() ? counts[k] : 0,
                             IconType::NEED, m_needItemRoot.get(), m_needItemList, "");
            }
        } else if (engine::Contains(name, '{')) {
            // A daily quest passes its placeholder name on unchanged with count 0, while other
            // quests put in their random item. If that item is unknown the name is empty and the
            // icon gets code 0.
            if (daily) {
                CreateItemUI(name, 0, IconType::NEED, m_needItemRoot.get(), m_needItemList, QuestManager::kDaily);
            } else {
                const ItemManager::ItemInfoPtr item = ItemCoded(quests->Get_RandomItemCode(code));
                CreateItemUI(item ? item->m_strVariableName : std::string(), quests->Get_RandomItemCount(code),
                             IconType::NEED, m_needItemRoot.get(), m_needItemList, "");
            }
        } else {
            const std::string& count = Entry(row.Needitemcount(), i);
            CreateItemUI(name, count.empty() ? 0 : engine::ParseIntOr(count, 0), IconType::NEED,
                         m_needItemRoot.get(), m_needItemList, daily ? QuestManager::kDaily : "");
        }
    }
}

void QuestBookUI::CreateItemUI(std::string name, int count, IconType type, engine::Transform* parent, Icons& list,
                               const std::string& kind) {
    // From a name with slashes the second part is used, so "a/b" becomes "b". Entry refers into
    // the temporary list made by Split, which lives until the end of this statement, long enough
    // for the assignment to copy the text.
    if (engine::Contains(name, '/')) name = Entry(engine::Split(name, '/'), 1);
    engine::GameObject* model = m_itemObject.get();
    if (!model || !parent) {
        engine::Debug::LogWarning("QuestBookUI: no icon template or icon area; \"" + name + "\" is not shown");
        return;
    }
    const ItemManager::ItemInfoPtr item = ItemNamed(name);
    engine::GameObject* go = engine::Instantiate(model, parent);
    // The list grows only at the end of this method, so its size is the index of the new icon: the
    // first need is "Need_0", the next "Need_1".
    go->SetName(std::string(type == IconType::NEED ? "Need_" : type == IconType::GAIN ? "Gain_" : "Give_") +
                std::to_string(list.size()));
    go->SetActive(true);
    if (auto* icon = go->GetComponent<Item_Quest>())
        icon->Initialize(item ? item->m_iItemCode : 0, count, type, name, kind);
    go->transform()->SetLocalScale({0.5f, 0.5f, 0.8f});
    list.emplace_back(go);
}

// ---- the clear re-check and the main button ---------------------------------------------

void QuestBookUI::StartCheck() {
    // Stopping first keeps a single check running when one quest follows another. Routines are
    // started and stopped only while the object is active in the hierarchy.
    StopCheck();
    if (gameObject()->activeInHierarchy()) StartRoutine(kCheckRoutine, CheckClear());
}

void QuestBookUI::StopCheck() {
    if (gameObject()->activeInHierarchy()) StopRoutine(kCheckRoutine);
}

// Runs until StopCheck ends it. The code is read from the member in each round, so the check
// follows the shown quest without being restarted.
engine::Routine QuestBookUI::CheckClear() {
    while (true) {
        m_isClear = QuestManager::instance()->IsQuestClear(m_currentQuestCode);
        ChangeButtonState(m_isClear);
        co_await engine::WaitForSeconds(kCheckSeconds);
    }
}

void QuestBookUI::ChangeButtonState(bool clear) {
    ButtonPopup* button = m_button.get() ? m_button.get()->GetComponent<ButtonPopup>() : nullptr;
    if (!button) return;
    // A code without a known kind matches neither constant below and falls through to the last
    // label, the one for quests that can be dropped.
    const std::optional<std::string> kind = QuestManager::instance()->Kind(m_currentQuestCode);
    if (clear)
        button->Initiate(Text("toast_0096"), "", "button_red", "");
    else if (kind == QuestManager::kMandatory || kind == QuestManager::kDaily)
        button->Initiate(Text("toast_0135"), "", "button_null", "");
    else
        button->Initiate(Text("toast_0095"), "", "button_normalred", "");
}

// The page's own flag may be as old as one check interval, and the needs may have changed since.
// The manager is therefore brought up to date before it is asked again, right before anything is
// handed in.
bool QuestBookUI::StillClear(const std::string& code) {
    QuestManager* quests = QuestManager::instance();
    quests->Poll_Once();
    quests->Check_DollRandomQuest();
    return quests->IsQuestClear(code);
}

void QuestBookUI::OnClick() {
    // A copy, because handing in moves m_currentQuestCode on to the next quest while this method
    // is still running.
    const std::string code = m_currentQuestCode;
    if (code.empty()) return;
    if (!Holds(code)) {
        AddQuest(code, "", -1);
        Init(code, -1);
        Toast("toast_0094");
        return;
    }
    // The row pays out the reward in HandIn, so without one the click ends here and the quest
    // stays as it is.
    ButtonQuest* row = RowOf(code);
    if (!row) {
        engine::Debug::LogWarning("QuestBookUI: the page has no row for " + code + "; nothing handed in");
        return;
    }
    Click();
    if (m_isClear && StillClear(code)) {
        HandIn(code);
        return;
    }
    // Reached with the flag still set only when the fresh check has just failed. The button is
    // repainted at once, and the click is then answered like one on an unfinished quest.
    if (m_isClear) {
        engine::Debug::Log("QuestBookUI: " + code + " is no longer clear; nothing handed in");
        m_isClear = false;
        ChangeButtonState(false);
    }
    // Mandatory and daily quests cannot be dropped from here and only get a notice; the remaining
    // kinds lead to the question in AskDrop.
    const std::string kind = QuestManager::instance()->Kind(code).value_or("");
    if (kind == QuestManager::kMandatory || kind == QuestManager::kDaily)
        Toast("toast_0135");
    else
        AskDrop(code, kind);
    if (QuestManager::instance()->IsClearQuest_butCantClear(code)) Toast("toast_0214");
}

void QuestBookUI::HandIn(const std::string& code) {
    ButtonQuest* row = RowOf(code);
    if (!row) return;
    QuestManager::instance()->Clear_Quest(code);
    row->ClearQuest();
    row->GetReward();
    Toast("toast_0096");
    // Has to come before the removal: the popup reads m_currentQuestCode, which RemoveQuestButton
    // changes to the next quest or clears.
    DisplayGettingPopup(row->GetRewardItemCode());
    RemoveQuestButton(code);
}

void QuestBookUI::AskDrop(const std::string& code, const std::string& kind) {
    // The answer may come after the page is gone. A handle then yields null and nothing happens,
    // where a captured "this" would be left dangling.
    engine::Handle<QuestBookUI> page(this);
    auto drop = [page, code] {
        // The shown quest may have changed while the question was open.
        if (QuestBookUI* p = page.get(); p && p->m_currentQuestCode == code) p->RemoveQuest();
    };
    PopupManager::instance()->Initiate_SimplePopup(kind == QuestManager::kNormal ? "simplepopup18" : "simplepopup19", drop, {},
                                                   ResourceManager::ATLAS::Icon, "", 0, std::string());
    Toast("toast_0095");
}

void QuestBookUI::DisplayGettingPopup(const std::vector<int>& itemCodes) {
    const std::string& code = m_currentQuestCode;
    if (code == QuestManager::kFinalDaily) return;
    const QuestManager::QuestRow row = QuestManager::instance()->Get_QuestData(code);
    if (!row) return;
    const bool daily = row->Kind() == QuestManager::kDaily;
    std::string context = TextOf(row->Questname());
    // A quest with a random item has a place for the item's name in its title, filled from the
    // code that ShowTexts kept. Without such an item the line stays empty, so the bare placeholder
    // is not shown.
    if (engine::Contains(TextOf(row->Context()), '{') && !daily) {
        const ItemManager::ItemInfoPtr item = ItemCoded(m_randItemCode);
        context = item ? engine::FormatSafe(context, item->m_strKorName) : std::string();
    }
    PopupManager::instance()->Initiate_GettingPopup(Text("system_0166"), Text("toast_0138"), itemCodes,
                                                    PopupNotice::POPUP_TYPE::NORMAL, context);
    // The final daily quest returned at the top, so it earns no star here.
    if (daily) Provided<RewardOnline>::Get().Get_Star_forPopup(1);
}

void QuestBookUI::DisplayGettingPopup(int itemCode) {
    PopupManager::instance()->Initiate_GettingPopup(Text("system_0166"), Text("toast_0138"), itemCode,
                                                    PopupNotice::POPUP_TYPE::NORMAL);
}

void QuestBookUI::OnClick_GiveItemChat() {
    if (engine::GameObject* chat = m_giveItemChat.get()) chat->SetActive(!chat->activeSelf());
}

void QuestBookUI::OnClick_HowTo() {
    Click();
    const std::string& code = m_currentQuestCode;
    StoryShops& shops = Provided<StoryShops>::Get();
    auto any = [&](std::initializer_list<const char*> codes) {
        return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
    };
    if (code == "NQuest_0006") {
        Provided<OptionScreen>::Get().OnClick_GoToAccountOption();
    } else if (any({"NQuest_0001", "NQuest_0002"})) {
        shops.Open_Shop(static_cast<int>(ItemManager::SHOP_TYPE::material), "tea_mat", "all");
    } else if (any({"NQuest_0005", "NQuest_0007", "NQuest_0008"})) {
        shops.Open_Shop(static_cast<int>(ItemManager::SHOP_TYPE::material), "harvest", "all");
    } else if (code == "NQuest_0009") {
        shops.Open_CurrencyShop("Item", "doll", "item_adddoll1");
    } else if (code == "MQuest_0030") {
        // The book is closed before the area changes. Its back button is preferred, so that
        // whatever the button does on a click happens too; a book without one is simply hidden.
        if (UI_Book* book = GetComponentInParent<UI_Book>(true)) {
            if (auto* back = book->GetComponentInChildren<ButtonBackBook>(true))
                back->OnClick();
            else
                book->gameObject()->SetActive(false);
        }
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Tea_Harvest);
    } else if (code == "MQuest_0021") {
        shops.Open_SpecialShop();
    } else if (const QuestManager::QuestRow row = QuestManager::instance()->Get_QuestData(code)) {
        PopupManager::instance()->Display_HowTo(TextOf(row->Howto()));
    }
}

void QuestBookUI::Test_Clear_Quest() {
    if (m_SelectCode.empty()) return;
    QuestManager::instance()->Check_ClearQuest(m_SelectCode);
    // Emptied after use, so a second call does nothing until Init selects a quest again.
    m_SelectCode.clear();
}

// ---- look-ups ---------------------------------------------------------------------------

std::shared_ptr<questData> QuestBookUI::GetQuestData(const std::string& code) {
    return QuestManager::instance()->Get_QuestData(code);
}

std::string QuestBookUI::GetQuestCode(int number) {
    // The table keeps its numbers as text, so 7 matches "7" but not "07". The first quest that
    // lists the number wins; none gives an empty code.
    const std::string text = std::to_string(number);
    for (const auto& [code, row] : QuestManager::instance()->QuestDataDic()) {
        const TableList& numbers = row->Number();
        if (std::find(numbers.begin(), numbers.end(), text) != numbers.end()) return code;
    }
    return {};
}

int QuestBookUI::Get_CurrentQuestCount() {
    // More than a count: an empty list is first refilled from save slots 0 to 2, leaving out
    // quests already completed. The reference matters here, as the codes go into the manager's own
    // list.
    std::vector<std::string>& list = List();
    if (list.empty())
        for (int slot = 0; slot < 3; ++slot)
            if (std::optional<SaveManager::QuestSaveInfo> r = SaveManager::instance()->Get_QuestInfo(slot);
                r && !r->m_strCode.empty() && r->m_iCompleteCount <= 0)
                list.push_back(r->m_strCode);
    return static_cast<int>(list.size());
}

int QuestBookUI::Get_TotalClearCount() {
    int sum = 0;
    for (const auto& [code, row] : QuestManager::instance()->QuestDataDic())
        if (std::optional<SaveManager::QuestSaveInfo> r = RecordOf(code)) sum += r->m_iCompleteCount;
    return sum;
}

std::string QuestBookUI::MakeContext(const std::string& context, const std::string& content) {
    // Everything up to the first closing bracket is replaced, including any text before it: "{0}
    // cups" with "Five" gives "Five cups", and "Take [it] now" with "Go" gives "Go now". Without
    // that bracket the content is put in front of the whole text.
    const char close = !context.empty() && context.front() == '{' ? '}' : ']';
    const size_t at = context.find(close);
    return at == std::string::npos ? content + context : content + context.substr(at + 1);
}
