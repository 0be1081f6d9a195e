/*
 * Shows a doll in a list cell, either built from the papers of a set item or loaded from a saved
 * record. Item-based setup goes from the item's name to a set, to its five papers and their tints,
 * and then to the skeleton graphic; record-based setup goes through ShowSaved and remembers the
 * save key in m_code. That key matters later: a tap on the spinning screen uses it to move the
 * doll into a free workshop slot. Setup methods return false when there is nothing to show.
 */
#include "game/dolls/item_ui_doll.h"

#include "engine/text/text.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_fix.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_spinning.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/select_scroll.h"

ENGINE_REGISTER(Item_UI_Doll) {
    t.Field("m_dollSpine", &Item_UI_Doll::m_dollSpine);
    t.Field("m_name", &Item_UI_Doll::m_name);
    t.Field("m_code", &Item_UI_Doll::m_code);
    engine::DeclareMethod(t, "OnClick", &Item_UI_Doll::OnClick);
}

namespace {
// An unknown item or one without tints gives an empty string, so the caller still gets one entry
// per paper.
std::string FirstTint(const std::string& variableName) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(variableName);
    return info && !info->m_colTint.empty() ? info->m_colTint.front() : "";
}
}  // namespace

// Set "14" gives "paper_tail_14", "paper_leg_14", "paper_body_14", "paper_head_14" and
// "paper_ear_14", in this order.
std::vector<std::string> Item_UI_Doll::SetPapers(const std::string& set) {
    std::vector<std::string> papers;
    for (const char* part : {"paper_tail_", "paper_leg_", "paper_body_", "paper_head_", "paper_ear_"})
        papers.push_back(part + set);
    return papers;
}

std::string Item_UI_Doll::SetOfItem(const std::string& variableName) {
    // The whole N of "Doll_<N>": "Doll_1" is set 1, "Doll_14" set 14.
    const size_t cut = variableName.rfind('_');
    // A name without an underscore, or ending in one, has no set.
    if (cut == std::string::npos || cut + 1 >= variableName.size()) return "";
    const std::string n = variableName.substr(cut + 1);
    int set = 0;
    // The parse is only a check: "Doll_x" and "Doll_-1" are refused, but the text itself is
    // returned because it is appended to the paper names.
    if (!engine::TryParseInt(n, set) || set < 0) return "";
    return n;
}

bool Item_UI_Doll::ShowPapers(const std::vector<std::string>& images) {
    m_images = images;
    m_lines.clear();
    // m_lines runs parallel to m_images, the colour at an index belonging to the paper at that
    // index.
    for (const std::string& paper : m_images) m_lines.push_back(FirstTint(paper));
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) {
        spine->gameObject()->SetActive(true);
        DollObject::Set_Doll_withSpine(m_images, m_lines, spine);
    }
    // The flat icon is hidden because the skeleton takes its place.
    if (engine::Image* icon = m_sprite.get()) icon->gameObject()->SetActive(false);
    return true;
}

// The base class fills m_itemInfo, so it has to run before the set is looked up. An item outside
// any set is refused after that step.
bool Item_UI_Doll::Initialize(int itemCode, SelectScroll* list) {
    if (!Item_UI::Initialize(itemCode, list) || !m_itemInfo) return false;
    const std::string set = SetOfItem(m_itemInfo->m_strVariableName);
    if (set.empty()) return false;
    return ShowPapers(SetPapers(set));
}

bool Item_UI_Doll::Initialize_forRepair(int itemCode, SelectScroll* list) {
    if (!Item_UI::Initialize(itemCode, list) || !m_itemInfo) return false;
    // Drawn as the page sews it, shared ear or tail included.
    const std::string set = UI_DollFix::RepairSet(m_itemInfo->m_strVariableName);
    if (set.empty() || !ShowPapers(UI_DollFix::RepairImages(set))) return false;
    // A repair item becomes a special doll: both marks, as at hp 10.
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) DollObject::Set_Attachment_Spec(spine->skeleton(), 10);
    return true;
}

// A missing record always fails; an empty one passes only with emptyShown. Both tests come before
// any change, so a refused key leaves the cell as it was.
bool Item_UI_Doll::ShowSaved(const std::string& key, SelectScroll* list, bool emptyShown) {
    const auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
    if (!doll || (!emptyShown && UI_DollMake::IsEmpty(doll))) return false;
    Item_UI::Initialize(list);
    m_code = key;
    m_name = doll->m_strDollName;
    m_dollInfo = doll;
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) {
        spine->gameObject()->SetActive(true);
        DollObject::Set_Doll_withSpine(*doll, spine);
    }
    return true;
}

bool Item_UI_Doll::Initialize_specialDoll(const std::string& key, SelectScroll* list, bool useButton) {
    if (!ShowSaved(key, list, false)) return false;
    // useButton only switches the button on; false leaves it in its present state.
    if (auto* button = GetComponent<engine::Button>(); button && useButton) button->SetEnabled(true);
    return true;
}

bool Item_UI_Doll::Initialize_specialDoll_forRepair(const std::string& key, SelectScroll* list) {
    // Empty records are accepted here, unlike in Initialize_specialDoll.
    return ShowSaved(key, list, true);
}

// The record in m_dollInfo is kept; Clear_Data drops that one.
void Item_UI_Doll::Reset_UI() {
    Clear_Images();
    m_name.clear();
    m_code.clear();
}

void Item_UI_Doll::Clear_Data() { m_dollInfo.reset(); }

void Item_UI_Doll::Clear_Images() {
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) spine->gameObject()->SetActive(false);
}

void Item_UI_Doll::OnClick() {
    Item_UI::OnClick();
    // Only a cell that stands outside a scroll list and under the spinning screen moves its doll
    // on a tap.
    if (!m_selectScroll.get() && GetComponentInParent<UI_Spinning>()) OnClick_BuffDoll();
}

// Moves the finished doll from its reserved key to the first free workshop key. The checks come
// first, so a wrong key, a running spin, placed items or a full workshop leave the save untouched.
void Item_UI_Doll::OnClick_BuffDoll() {
    if (m_code != UI_DollMake::kSpinnDollKey && m_code != UI_DollMake::kBuffDollKey) return;
    UI_Spinning* screen = GetComponentInParent<UI_Spinning>();
    if (!screen || screen->IsSpinning()) return;
    const std::vector<int> placed = screen->GetCurrentItemCode();
    // Both entries are read directly, so the screen must return at least two codes; a code above 0
    // means that place is taken.
    if (placed[0] > 0 || placed[1] > 0) return;
    auto* workshop =
        engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
    if (!workshop) return;
    // The keys are loaded before the free ones are asked for.
    workshop->LoadData();
    const std::vector<std::string> free = workshop->Get_Keys();
    if (free.empty()) {
        PopupManager::instance()->Initiate_ToastPopup(PopupManager::instance()->GetOutputContext("toast_0166"));
        return;
    }
    const auto doll = SaveManager::instance()->Get_SaveDollInfo(m_code);
    if (UI_DollMake::IsEmpty(doll)) return;
    SaveManager* save = SaveManager::instance();
    // The doll is stored under its new key before the old one is emptied, so there is no moment at
    // which neither holds it. It arrives unlocked.
    save->Save_DollInfo(free.front(), doll->m_strDollName, doll->m_iPartsCodes, doll->m_iThreadCodes, doll->m_hp, false,
                        doll->m_decoCodes);
    const SaveManager::SaveDollInfo empty = UI_DollMake::EmptyRecord(m_code);
    save->Save_DollInfo(m_code, "", empty.m_iPartsCodes, empty.m_iThreadCodes, empty.m_hp, false);
    Clear_Data();
    // m_code survives Clear_Data, which resets only the record, and so still tells which of the
    // two dolls has left.
    if (m_code == UI_DollMake::kBuffDollKey)
        screen->TurnOff_aboutBuffDoll();
    else
        screen->TurnOff_aboutSpinnDoll();
    screen->SetGame(0.0f, false, true);
    gameObject()->SetActive(false);
}
