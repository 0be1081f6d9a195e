/*
 * Runs a horizontal picker: entries are cloned from a template into a content row, one of them is
 * centred, and its code goes to a callback. Initialize fills the row; Update then reads the
 * pointer, turns a swipe into a step or takes the entry nearest the scroll bar, eases the bar
 * towards it and refreshes the label. m_currentIndex serves both as child index in the row and as
 * position in m_itemObjectList, so the two must keep the same order. Timed flags keep the bar from
 * overwriting an index set by a step or by ChangeCenter.
 */
#include "game/ui/widgets/select_scroll.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/text_lookup.h"
#include "game/items/item.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/select_scroll_entry.h"
#include "game/ui/widgets/ui_scroll_add_icon.h"

ENGINE_REGISTER(SelectScroll) {
    t.Field("m_category", &SelectScroll::m_category);
    t.Field("m_itemObject", &SelectScroll::m_itemObject);
    t.Field("m_root", &SelectScroll::m_root);
    t.Field("m_text", &SelectScroll::m_text);
    t.Field("m_itemObjectList", &SelectScroll::m_itemObjectList);
    t.Field("m_currentIndex", &SelectScroll::m_currentIndex);
    t.Field("m_scrollbar", &SelectScroll::m_scrollbar);
    t.Field("m_pos", &SelectScroll::m_pos);
    t.Field("m_isButtonClick", &SelectScroll::m_isButtonClick);
    t.Field("m_indexTmp", &SelectScroll::m_indexTmp);
    t.Field("m_changeCenter", &SelectScroll::m_changeCenter);
    t.Field("m_iPaddingSize", &SelectScroll::m_iPaddingSize);
    t.Field("m_horizontalLayoutGroup", &SelectScroll::m_horizontalLayoutGroup);
    t.Field("m_isCalculate", &SelectScroll::m_isCalculate);
    t.Field("m_startPos", &SelectScroll::m_startPos);
    t.Field("m_endPos", &SelectScroll::m_endPos);
    t.Field("isFirst", &SelectScroll::isFirst);
    t.Field("isCalculate", &SelectScroll::isCalculate);
    engine::DeclareMethod(t, "Get_SelectItemCode", &SelectScroll::Get_SelectItemCode);
    engine::DeclareMethod(t, "OnClick_EmptySpace", &SelectScroll::OnClick_EmptySpace);
    engine::DeclareMethod(t, "OnClick_GotoRight", &SelectScroll::OnClick_GotoRight);
    engine::DeclareMethod(t, "OnClick_GotoLeft", &SelectScroll::OnClick_GotoLeft);
    engine::DeclareMethod(t, "On_ScrollMove", &SelectScroll::On_ScrollMove);
}

// Tests each component by cast, so any component that implements the doll interface is found
// whatever its own class. A null entry gives null, which lets callers pass a handle's content
// unchecked.
SelectScrollDollEntry* FindDollEntry(const engine::GameObject* entry) {
    if (!entry) return nullptr;
    for (engine::Component* c : entry->components())
        if (auto* doll = dynamic_cast<SelectScrollDollEntry*>(c)) return doll;
    return nullptr;
}

namespace {

// Entry i of the snap positions: the spacing times i, as the list has always
// computed it; 0 for every entry of a list of one (no spacing there).
float SnapPosition(int i, int n) { return engine::SafeRatio(1, n) * static_cast<float>(i); }

// The touch that ends in this frame is still reported, but it is a release:
// counting it as held would take the release point as the swipe's start, so
// no swipe would ever step.
bool PointerHeld() {
    if (engine::Input::GetMouseButtonUp(0)) return false;
    return engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
}

engine::Vector3 PointerPosition() {
    const engine::Vector2 p = engine::Input::mousePosition();
    return {p.x, p.y, 0.0f};
}

// Empty for a code the item table lacks; SetText relies on that to tell a missing name from a real
// one.
std::string ItemName(int code) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(code);
    return info ? info->m_strKorName : std::string();
}

}  // namespace

void SelectScroll::Awake() {
    m_horizontalLayoutGroup = GetComponentInChildren<engine::HorizontalLayoutGroup>(true);
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(0.0f);
}

void SelectScroll::Start() { ResetIndex(); }
void SelectScroll::OnEnable() { ResetIndex(); }

void SelectScroll::OnDisable() {
    // Tells the owner that the list has closed; -1 is not an item code, while 0 stands for an
    // entry without an item.
    if (m_func) m_func(-1);
    m_currentIndex = 0;
    m_isButtonClick = false;
    // The hold's timer dies with the object; a hold left set would freeze the
    // centred index from the scroll bar for good.
    m_changeCenter = false;
}

// Start and OnEnable both come here, so a reopened list begins at its first entry with no step
// pending, and a scroll bar that was switched off is shown again.
void SelectScroll::ResetIndex() {
    m_currentIndex = 0;
    m_isButtonClick = false;
    if (engine::Scrollbar* bar = m_scrollbar.get())
        if (!bar->gameObject()->activeInHierarchy()) bar->gameObject()->SetActive(true);
}

int SelectScroll::ChildCount() const {
    // Entries waiting for their destroy at the end of the frame still count.
    engine::GameObject* root = m_root.get();
    return root ? root->transform()->childCount() : 0;
}

// ---- frame step -------------------------------------------------------------

void SelectScroll::Update() {
    const int n = ChildCount();
    if (n == 0) return;
    // Done anew each frame because the number of children can change between frames, and the later
    // steps index m_pos by entry.
    SnapPositions(n);
    if (PointerHeld()) {
        // Overwritten in every held frame, so the swipe is measured from the last held position to
        // the release point, not from where the press began.
        m_startPos = PointerPosition();
        isFirst = true;
    } else {
        // Must come before FindCentredIndex: a step sets m_isButtonClick, which keeps the bar's
        // old value from undoing the new index in the same frame.
        TrySwipe();
        // One entry has no spacing: it stays where it is, never snapped.
        if (n > 1) {
            FindCentredIndex(n);
            EaseToIndex();
        }
    }
    // The index can lie beyond the row after entries have gone. m_root needs no check here, since
    // a count above zero came from it.
    if (m_currentIndex >= 0 && m_currentIndex < n)
        SetText(m_root->transform()->GetChild(m_currentIndex)->gameObject());
    RunHooks(n);
    // Runs last so that a swipe which has just stepped m_currentIndex no longer matches
    // m_indexTmp, and its release is not also taken as a tap on the entry.
    HandlePointer();
}

void SelectScroll::SnapPositions(int n) {
    m_pos.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) m_pos[static_cast<size_t>(i)] = SnapPosition(i, n);
}

void SelectScroll::TrySwipe() {
    // The first frame after a hold fixes the end point and marks one swipe for judging; later idle
    // frames keep that end point.
    if (isFirst) {
        m_endPos = PointerPosition();
        isFirst = false;
        isCalculate = true;
    }
    // isCalculate means that a swipe waits to be judged, while m_isCalculate is the caller's
    // switch from Initialize that allows swipes at all. Both ends must lie inside the list's own
    // rectangle.
    if (!isCalculate || !m_isCalculate || !IsExistInArea(m_startPos) || !IsExistInArea(m_endPos)) return;
    const float d = (m_startPos - m_endPos).magnitude();
    if (d > kSwipeMin && d <= kSwipeMax) {
        // Moving the pointer left pulls the next entry in: from x 500 to 420 the difference is 80,
        // a step to the right.
        if (m_startPos.x - m_endPos.x > 0.0f) OnClick_GotoRight();
        else OnClick_GotoLeft();
    }
    isCalculate = false;
}

void SelectScroll::FindCentredIndex(int n) {
    // While a step or a ChangeCenter hold is running, the index leads and the bar follows;
    // otherwise the bar leads.
    if (m_isButtonClick || m_changeCenter || !m_scrollbar) return;
    const float v = m_scrollbar->value();
    const float half = engine::SafeRatio(1, n) / 2.0f;
    for (int i = 0; i < n; ++i) {
        // A bar value outside 0 to 1 falls in no entry's interval beyond the ends, so it is
        // clamped to the first or last entry.
        if (v < 0.0f) { m_currentIndex = 0; return; }
        if (v > 1.0f) { m_currentIndex = n - 1; return; }
        const float p = m_pos[static_cast<size_t>(i)];
        // Each entry owns the half spacing on both sides, with the upper edge included, so
        // neighbours never both match. With a spacing of 0.25, a value of 0.3 lies between 0.125
        // and 0.375 and gives entry 1; exactly 0.125 still gives entry 0.
        if (p - half < v && v <= p + half) m_currentIndex = i;
    }
}

void SelectScroll::EaseToIndex() {
    engine::Scrollbar* bar = m_scrollbar.get();
    if (!bar || m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_pos.size())) return;
    const float v = bar->value();
    // Covers the share kEase of the remaining gap per frame, so the bar slows down as it nears the
    // entry. From 0.5 to a target of 0.75 the first move is 0.25 times kEase.
    const float eased = v + (m_pos[static_cast<size_t>(m_currentIndex)] - v) * kEase;
    // A value that is not finite would feed into the next frame's easing and never recover, so it
    // is not written.
    if (std::isfinite(eased)) bar->SetValue(eased);
}

void SelectScroll::RunHooks(int n) {
    if (n == 1) Func_First();
    else Func_Center(m_currentIndex);
}

// Measures from the list object's own position, read in the same coordinates as the pointer, not
// from the centred entry.
float SelectScroll::DistanceToList(engine::Vector2 pointer) const {
    const engine::Vector3 centre = transform()->position();
    return (engine::Vector2{centre.x, centre.y} - pointer).magnitude();
}

void SelectScroll::HandlePointer() {
    const engine::Vector2 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        // Remembers which entry was centred at the press. A press outside the radius stores -1,
        // which no centred entry matches, so its release chooses nothing.
        m_indexTmp = DistanceToList(pointer) > kChoiceRadius ? -1 : m_currentIndex;
        Func_MouseDown();
        return;
    }
    if (!engine::Input::GetMouseButtonUp(0)) return;
    // Sounds on every release, wherever it happens; only the choice below depends on the radius
    // and on the centre being unchanged since the press.
    Func_CenterSound();
    if (DistanceToList(pointer) < kChoiceRadius && m_indexTmp == m_currentIndex) Func_MouseUp();
}

// ---- steps and timers ---------------------------------------------------------

void SelectScroll::OnClick_GotoRight() {
    // With an empty row the right side is -1, so the step is refused there too.
    if (m_currentIndex >= ChildCount() - 1) return;
    ++m_currentIndex;
    // Without this, FindCentredIndex would return to the entry under the bar before the easing had
    // carried the bar to the new one.
    m_isButtonClick = true;
    StartRoutine(ButtonModeTimer());
}

void SelectScroll::OnClick_GotoLeft() {
    if (m_currentIndex <= 0) return;
    --m_currentIndex;
    m_isButtonClick = true;
    StartRoutine(ButtonModeTimer());
}

engine::Routine SelectScroll::ButtonModeTimer() {
    co_await engine::WaitForSeconds(kButtonModeSeconds);
    m_isButtonClick = false;
}

engine::Routine SelectScroll::CenterModeTerm() {
    co_await engine::WaitForSeconds(kCenterHoldSeconds);
    m_changeCenter = false;
}

// Leaves the bar alone, so EaseToIndex slides to the entry; the overload taking an index jumps
// there instead. An entry that is not in the list changes nothing.
void SelectScroll::ChangeCenter(engine::GameObject* entry) {
    for (size_t i = 0; i < m_itemObjectList.size(); ++i) {
        // The null test keeps a null argument from matching a handle whose entry has been
        // destroyed.
        if (m_itemObjectList[i].get() != entry || !entry) continue;
        const int index = static_cast<int>(i);
        if (index == m_currentIndex) return;
        m_currentIndex = index;
        m_changeCenter = true;
        StartRoutine(CenterModeTerm());
        return;
    }
}

void SelectScroll::ChangeCenter(int index) {
    if (index == m_currentIndex) return;
    const int n = ChildCount();
    if (index < 0 || index >= n) {
        engine::Debug::Log("SelectScroll: index " + std::to_string(index) + " is not one of the " +
                           std::to_string(n) + " entries; the centre stays at " + std::to_string(m_currentIndex));
        return;
    }
    m_currentIndex = index;
    m_changeCenter = true;
    // Puts the bar on the entry at once; the hold set above covers the time in which the layout
    // could still report another value.
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(SnapPosition(index, n));
    StartRoutine(CenterModeTerm());
}

// ---- entries -------------------------------------------------------------------

void SelectScroll::Initialize(const std::vector<int>& codes, Func callback, bool isCalculate) {
    m_isCalculate = isCalculate;
    // The old entries stay children of the row until the frame ends, while m_itemObjectList is
    // emptied at once, so within this frame the two can differ in length.
    for (const auto& entry : m_itemObjectList) engine::Destroy(entry);
    m_itemObjectList.clear();
    gameObject()->SetActive(true);
    // Needed as well as the reset in OnEnable, which does not run when the list was already
    // active.
    m_currentIndex = 0;
    for (int code : codes) TestItemInit(code);
    m_isButtonClick = false;
    m_func = std::move(callback);
}

void SelectScroll::Initialize(const std::vector<int>& codes, Func callback, engine::Vector3 position,
                              bool isCalculate) {
    transform()->SetPosition(position);
    Initialize(codes, std::move(callback), isCalculate);
}

void SelectScroll::TestItemInit(int code) {
    engine::GameObject* source = m_itemObject.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::Log("SelectScroll '" + gameObject()->name() + "' has no entry template or content row; item " +
                           std::to_string(code) + " is not listed");
        return;
    }
    engine::GameObject* entry = engine::Instantiate(source, root->transform());
    entry->transform()->SetLocalScale(EntryScale());
    // Station widgets derive from the icon widget, so one look-up finds
    // whichever the template carries.
    if (Item_UI* widget = entry->GetComponent<Item_UI>()) widget->Initialize(code, this);
    entry->SetActive(true);
    m_itemObjectList.push_back(entry);
}

// Returns 0 when nothing is centred, the entry is gone or it carries no item. A doll entry answers
// first, even if it also has an item widget.
int SelectScroll::GetSelectItemCode() const {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_itemObjectList.size())) return 0;
    engine::GameObject* entry = m_itemObjectList[static_cast<size_t>(m_currentIndex)].get();
    if (!entry) return 0;
    if (SelectScrollDollEntry* doll = FindDollEntry(entry)) return doll->DollItemCode();
    // The interior shop's decoration widget is an item widget too.
    Item* widget = entry->GetComponent<Item>();
    return widget ? widget->ITEM_CODE() : 0;
}

std::string SelectScroll::GetSelectDollCode() const {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_itemObjectList.size())) return {};
    SelectScrollDollEntry* doll = FindDollEntry(m_itemObjectList[static_cast<size_t>(m_currentIndex)].get());
    return doll ? doll->DollKey() : std::string();
}

void SelectScroll::Get_SelectItemCode() {
    // The code goes out before the object is switched off, because OnDisable calls the same
    // callback with -1.
    if (m_func) m_func(GetSelectItemCode());
    gameObject()->SetActive(false);
}

void SelectScroll::OnClick_EmptySpace() {
    if (m_func) m_func(-1);
    gameObject()->SetActive(false);
}

// A doll shows the name of its item when it has one, otherwise its own name; a "+" cell shows a
// fixed text. An item without a known name, or any other entry, leaves the label as it was.
void SelectScroll::SetText(engine::GameObject* entry) {
    engine::Text* label = m_text.get();
    if (!label || !entry) return;
    if (SelectScrollDollEntry* doll = FindDollEntry(entry)) {
        const int code = doll->DollItemCode();
        const std::string name = code != 0 ? ItemName(code) : std::string();
        // The player named the doll: never let its text become markup.
        label->SetText(!name.empty() ? name
                       : label->richText() ? engine::RichTextLiteral(doll->DollName())
                                           : doll->DollName());
        return;
    }
    if (Item_UI* widget = entry->GetComponent<Item_UI>()) {
        const std::string name = ItemName(widget->ITEM_CODE());
        if (!name.empty()) label->SetText(name);
        return;
    }
    if (entry->GetComponent<UI_ScrollAddIcon>())
        label->SetText(TextTable::Resolve(kAddIconText));
}

void SelectScroll::Func_CenterSound() {
    if (SoundResource* sound = GetComponentInChildren<SoundResource>()) sound->Play_SFXSound(kCenterSound);
}

// Without a rectangle no point counts as inside, so such a list does not react to swipes.
bool SelectScroll::IsExistInArea(engine::Vector3 point) const {
    engine::RectTransform* rect = engine::RectTransformOf(this);
    return rect && rect->ContainsScreenPoint({point.x, point.y});
}

int SelectScroll::ScaledPadding(int screenWidth, int screenHeight, int paddingSize) {
    if (screenHeight <= 0) return paddingSize;
    // Scales the padding by the screen's shape against 1080 by 1920, where it stays unchanged. At
    // 1080 by 2400 the scaled height is 1350, the ratio 0.8, and a padding of 100 becomes 80.
    const float scaledHeight = static_cast<float>(screenHeight) / 1920.0f * 1080.0f;
    return engine::FloatToInt(static_cast<float>(screenWidth) / scaledHeight * static_cast<float>(paddingSize));
}

void SelectScroll::ApplyPadding() {
    engine::HorizontalLayoutGroup* layout = m_horizontalLayoutGroup.get();
    if (!layout) return;
    const int side = ScaledPadding(engine::Screen::width(), engine::Screen::height(), m_iPaddingSize);
    // Starts from the current padding so that top and bottom keep their values.
    engine::RectOffset padding = layout->padding();
    padding.left = side;
    padding.right = side;
    layout->SetPadding(padding);
}

void SelectScroll::Append_AddCell(engine::GameObject* source, const std::string& name, float scale,
                                  ItemManager::SHOP_TYPE shopType, const std::string& category,
                                  const std::string& sub) {
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::Log("SelectScroll: no \"+\" template or content row; no \"+\" cell");
        return;
    }
    engine::GameObject* cell = engine::Instantiate(source, root->transform());
    cell->SetName(name);
    cell->transform()->SetLocalScale({scale, scale, 1.0f});
    if (auto* add = cell->GetComponent<UI_ScrollAddIcon>()) add->Init(this, shopType, category, sub);
    cell->SetActive(true);
    // The cell joins the list like an item, so it can be centred and the next Initialize removes
    // it. Append it after Initialize for the same reason.
    m_itemObjectList.push_back(cell);
}

void SelectScroll::Name_Entries(const std::vector<int>& codes) {
    // Pairs entries and codes by position and stops at the shorter, so a "+" cell after the items
    // keeps its own name.
    for (size_t i = 0; i < m_itemObjectList.size() && i < codes.size(); ++i)
        if (engine::GameObject* entry = m_itemObjectList[i].get()) entry->SetName("Entry_" + std::to_string(codes[i]));
}

int SelectScroll::IndexOf(const std::vector<int>& codes, int code) {
    const auto at = std::find(codes.begin(), codes.end(), code);
    // A code that is not listed gives 0, the first entry, so the result is always usable for a
    // list that is not empty but does not tell whether the code was found. Of duplicates the first
    // counts.
    return at == codes.end() ? 0 : static_cast<int>(at - codes.begin());
}
