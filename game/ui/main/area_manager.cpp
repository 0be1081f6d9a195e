/*
 * Keeps the open areas as bits, turns the bits into an ordered strip and moves the strip so that
 * the current area stands at x = 0. Set_Area changes a bit, Refresh_Area rebuilds m_UseAreaList
 * from the bits, and Change_Area selects an entry and places the strip around it. m_iCurrentArea
 * indexes that list, not the flags, so its meaning shifts when an area opens to its left. Swipes
 * drag the camera and end in Change_Area, which puts it back.
 */
#include "game/ui/main/area_manager.h"

#include <array>

#include "engine/text/format.h"
#include "game/ui/main/area.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/navigation.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(AreaManager) {
    t.Field("m_Area", &AreaManager::m_Area);
    t.Field("m_navi", &AreaManager::m_navi);
    t.Field("m_iUseAreaFlag", &AreaManager::m_iUseAreaFlag, false);
    t.Field("m_iCurrentArea", &AreaManager::m_iCurrentArea, false);
    t.Field("m_isMoveable", &AreaManager::m_isMoveable);
}

namespace {

using Flag = AreaManager::Area_Flag;

constexpr const char* kOpenSetting = "areas.open";

// Runs during static initialisation, so the setting is defined before Start reads it.
[[maybe_unused]] const bool s_defined = [] {
    engine::Config::Define(kOpenSetting, "",
                           "areas opened at start besides a new game's four: all, or flag names "
                           "(Tea_Harvest,Hall_Sceond,...)",
                           false, engine::Config::Kind::List);
    return true;
}();

// Element i names the flag 1 << i, so the order must follow the bits: "Kitchen" at 5 is flag 32.
// The setting and the script commands match these spellings exactly.
constexpr std::array<const char*, AreaManager::m_iAreaCount> kFlagNames = {
    "Title", "Doll_Spnning", "Doll_Create", "Hall_First", "Hall_Sceond", "Kitchen", "Tea_Harvest", "Tea_Roasting"};

// A third of the spacing, in single precision as the swipe was tuned.
constexpr float kColliderSwipe = AreaManager::kAreaSpacing / 3.0f;
// Compared with press minus release, so a negative value means the finger moved up, here by more
// than 6.4 world units.
constexpr float kColliderSwipeUp = -6.4f;

Flag FlagOfIndex(int index) { return static_cast<Flag>(1 << index); }

void Show(Area* area) {
    if (area && !area->gameObject()->activeSelf()) area->gameObject()->SetActive(true);
}

void Place(Area* area, float x) {
    if (area) area->transform()->SetPosition({x, 0.0f, 0.0f});
}

}  // namespace

engine::Vector3 PointerWorldPoint(engine::Vector2 screenPoint) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {screenPoint.x, screenPoint.y, 0.0f};
    return camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
}

int AreaManager::Get_AreaIndex(Area_Flag flag) {
    const int bits = static_cast<int>(flag);
    // The search below ends only at a set bit, so zero must be turned away first. For several bits
    // the lowest wins: 40 (8 + 32) gives 3.
    if (bits <= 0) return -1;
    int index = 0;
    while (!(bits & (1 << index))) ++index;
    return index;
}

bool AreaManager::TryParseFlag(const std::string& name, Area_Flag& flag) {
    for (int i = 0; i < m_iAreaCount; ++i)
        if (name == kFlagNames[static_cast<size_t>(i)]) {
            flag = FlagOfIndex(i);
            return true;
        }
    // On failure the caller's flag is left untouched.
    return false;
}

std::string AreaManager::FlagName(Area_Flag flag) {
    const int index = Get_AreaIndex(flag);
    return index >= 0 && index < m_iAreaCount ? kFlagNames[static_cast<size_t>(index)] : "?";
}

Area* AreaManager::Get_Area(Area_Flag flag) const {
    const int index = Get_AreaIndex(flag);
    if (index < 0 || index >= static_cast<int>(m_Area.size())) return nullptr;
    return m_Area[static_cast<size_t>(index)].get();
}

// Counts the open bits below the wanted one. With bits 0, 2, 3 and 5 open (45), the kitchen's bit
// 5 has three open bits before it and gives 3, while bit 6 gives -1.
int AreaManager::Get_UseAreaIndex(Area_Flag flag) const {
    const int wanted = static_cast<int>(flag);
    int count = 0;
    for (int bit = 0; (m_iUseAreaFlag >> bit) != 0 && bit < 31; ++bit) {
        if (!(m_iUseAreaFlag & (1 << bit))) continue;
        if (wanted & (1 << bit)) return count;
        ++count;
    }
    return -1;
}

Navigation* AreaManager::Navi() {
    // A failed search is not remembered, so the next call looks again.
    if (!m_navi) m_navi = engine::FindObjectOfType<Navigation>(true);
    return m_navi.get();
}

Area* AreaManager::CurrentArea() const {
    if (m_iCurrentArea < 0 || m_iCurrentArea >= static_cast<int>(m_UseAreaList.size())) return nullptr;
    return m_UseAreaList[static_cast<size_t>(m_iCurrentArea)].get();
}

void AreaManager::Awake() {
    if (engine::Camera* camera = engine::Camera::main()) m_transformMainCam = camera->transform();
    transform()->SetPosition({0.0f, 0.0f, 0.0f});
    for (Flag flag : {Flag::Doll_Create, Flag::Hall_First, Flag::Kitchen, Flag::Title}) Set_Area(flag, true);
    Refresh_Area();
    // Title is index 0 and m_iCurrentArea starts at 0, so this only places the strip and does not
    // call Select_Area.
    Change_Area(Flag::Title);
}

void AreaManager::Start() {
    for (int i = 0; i < static_cast<int>(m_Area.size()) && i < m_iAreaCount; ++i) {
        Area* area = m_Area[static_cast<size_t>(i)].get();
        if (!area) continue;
        // Every area is switched off before it gets its flag; Refresh_Area below shows the open
        // ones again, so closed areas stay hidden.
        area->gameObject()->SetActive(false);
        area->Initiate_Area(FlagOfIndex(i));
    }
    Refresh_Area();
    Open_Configured();
}

void AreaManager::Open_Configured() {
    for (const std::string& name : engine::Config::GetList(kOpenSetting)) {
        if (name == "all") {
            for (int i = 0; i < m_iAreaCount; ++i)
                if (!IsOpen(FlagOfIndex(i))) Open_Area(FlagOfIndex(i));
            continue;
        }
        Area_Flag flag{};
        if (!TryParseFlag(name, flag)) {
            engine::Debug::LogWarning(std::string(kOpenSetting) + ": no area '" + name + "'; it stays as it is");
            continue;
        }
        if (!IsOpen(flag)) Open_Area(flag);
    }
}

void AreaManager::Set_Area(Area_Flag flag, bool on) {
    if (on)
        m_iUseAreaFlag |= static_cast<int>(flag);
    else
        m_iUseAreaFlag &= ~static_cast<int>(flag);
    if (Navigation* navi = Navi()) navi->Active_Button(flag, on);
}

void AreaManager::Refresh_Area() {
    // The old list is hidden before it is rebuilt; otherwise an area whose bit was cleared would
    // stay on screen.
    for (const engine::Handle<Area>& h : m_UseAreaList)
        if (Area* area = h.get()) area->gameObject()->SetActive(false);
    m_UseAreaList.clear();
    // A slot the scene leaves empty still takes its place, so strip indexes
    // stay those that Get_UseAreaIndex counts from the bits.
    for (int i = 0; i < m_iAreaCount; ++i)
        if (m_iUseAreaFlag & (1 << i)) m_UseAreaList.push_back(Get_Area(FlagOfIndex(i)));
    for (size_t i = 0; i < m_UseAreaList.size(); ++i) {
        Area* area = m_UseAreaList[i].get();
        Show(area);
        // Lays the strip out from index 0 whatever area is current; Change_Area centres it on the
        // current one afterwards.
        Place(area, static_cast<float>(i) * kAreaSpacing);
    }
}

void AreaManager::Change_Area(int index) {
    if (!m_isMoveable) return;
    MoveCamera(m_vCamOriginPos);
    const int count = static_cast<int>(m_UseAreaList.size());
    if (count == 0) return;
    if (index != m_iCurrentArea)
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->MainDeco_Move(index < m_iCurrentArea ? 2 : 1);
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    if (index != m_iCurrentArea) {
        if (Area* current = CurrentArea())
            current->UnSelect_Area();
        else if (m_iCurrentArea < 0 || m_iCurrentArea >= count)
            for (const engine::Handle<Area>& h : m_UseAreaList)
                if (Area* area = h.get()) area->UnSelect_Area();
        // Must be set before CurrentArea() is asked for the area to select.
        m_iCurrentArea = index;
        if (Area* next = CurrentArea()) next->Select_Area();
    }
    PlaceStrip(index);
}

void AreaManager::PlaceStrip(int current) {
    const int count = static_cast<int>(m_UseAreaList.size());
    for (int i = 0; i < count; ++i) {
        Area* area = m_UseAreaList[static_cast<size_t>(i)].get();
        Show(area);
        Place(area, static_cast<float>(i - current) * kAreaSpacing);
    }
    // With a single open area it is both ends: moving it aside would leave
    // the screen empty.
    if (count < 2) return;
    // Brings the far end round to the side where the wrap-around expects it. With four areas and
    // current 0, the last moves from 32.4 to -10.8; with current 3, the first moves from -32.4 to
    // 10.8.
    if (current == 0)
        Place(m_UseAreaList.back().get(), -kAreaSpacing);
    else if (current == count - 1)
        Place(m_UseAreaList.front().get(), kAreaSpacing);
}

void AreaManager::Change_Area(Area_Flag flag) { Change_Area(Get_UseAreaIndex(flag)); }

void AreaManager::Open_Area(Area_Flag flag) {
    Refresh_Area();
    // The deselection comes before the new bit is set, while the index still names the old area.
    // With 45 open and the kitchen current at 3, opening bit 1 moves the kitchen to 4 and leaves 3
    // naming Hall_First.
    if (Area* current = CurrentArea()) current->UnSelect_Area();
    Set_Area(flag, true);
    Refresh_Area();
    Change_Area(m_iCurrentArea);
}

void AreaManager::Active_Area_UI(bool active) {
    if (Area* current = CurrentArea()) current->Active_UI(active);
}

void AreaCover::Cover() {
    if (m_covered) return;
    AreaManager* areas = AreaManager::instance();
    // Saved before the freeze so that Uncover gives back the former state: moves that were already
    // locked stay locked. A second Cover without the guard above would save false and keep them
    // frozen.
    m_wasMoveable = areas->MOVEABLE();
    areas->SetMOVEABLE(false);
    areas->Active_Area_UI(false);
    m_covered = true;
}

void AreaCover::Uncover() {
    if (!m_covered) return;
    AreaManager* areas = AreaManager::instance();
    areas->Active_Area_UI(true);
    areas->SetMOVEABLE(m_wasMoveable);
    m_covered = false;
}

void AreaManager::LoadAllData() {
    // Walks the scene's full list, not the strip, so closed areas load their data too.
    for (const engine::Handle<Area>& h : m_Area)
        if (Area* area = h.get()) area->LoadData();
}

void AreaManager::MoveCamera(engine::Vector3 position) {
    if (engine::Transform* camera = m_transformMainCam.get()) camera->SetPosition(position);
}

void AreaManager::OnMouseDown() {
    if (engine::Input::IsPointerOverUI(InputManager::POINTER_ID())) return;
    m_bMouseDown = true;
    m_vMousePos = engine::Input::mousePosition();
}

void AreaManager::OnMouseDrag() {
    if (!m_bMouseDown || engine::Input::IsPointerOverUI(InputManager::POINTER_ID())) return;
    // Both points through the camera as it stands now, so its own offset cancels.
    const engine::Vector3 d = PointerWorldPoint(engine::Input::mousePosition()) - PointerWorldPoint(m_vMousePos);
    // The camera goes against the finger, so the strip seems to follow it: a drag of 2 units to
    // the right puts the camera at x = -2. Height stays 0 and the depth is kept.
    MoveCamera({-d.x, 0.0f, m_vCamOriginPos.z});
}

void AreaManager::OnMouseUp() {
    if (!m_bMouseDown || engine::Input::IsPointerOverUI(InputManager::POINTER_ID())) return;
    m_bMouseDown = false;
    // Press minus release: a finger moved 5 units left gives 5, above the 3.6 limit, and leads to
    // the next area.
    const engine::Vector3 v = PointerWorldPoint(m_vMousePos) - PointerWorldPoint(engine::Input::mousePosition());
    engine::Debug::Log("vMouseMove : " + engine::ToText(v.x));
    if (v.x > kColliderSwipe) {
        Change_Area(m_iCurrentArea + 1);
    } else if (v.x < -kColliderSwipe) {
        Change_Area(m_iCurrentArea - 1);
    } else {
        // A short swipe asks for the current index, which selects nothing but resets the camera
        // the drag had moved.
        Change_Area(m_iCurrentArea);
        if (v.y < kColliderSwipeUp) Change_Area(Flag::Hall_First);
    }
}
