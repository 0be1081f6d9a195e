// Interior mode and the saved layout: entering and leaving, loading,
// committing, discarding and clearing, and the pan toward the second hall.
#include <algorithm>

#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/interior_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/buttons.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/navigation.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

using Type = InteriorManager::InteriorType;

namespace {

bool Contains(const std::vector<engine::Handle<Item_Interior>>& list, const Item_Interior* piece) {
    return std::any_of(list.begin(), list.end(), [piece](const auto& h) { return h.get() == piece; });
}

void DestroyPiece(const engine::Handle<Item_Interior>& h) {
    if (Item_Interior* piece = h.get()) engine::Destroy(piece->gameObject());
}

void ShowNavigation(bool shown) {
    if (Navigation* navi = AreaManager::instance()->m_navi.get()) navi->gameObject()->SetActive(shown);
}

}  // namespace

// ---- life cycle -------------------------------------------------------------------------

// A manager away from the hall (a test's bare scene) keeps its flag only and never loads.
void InteriorManager::Awake() {
    m_area_Hall = GetComponent<Area_Hall>();
    m_isReady = m_area_Hall.get() != nullptr;
    if (!m_isReady) {
        engine::Debug::Log("InteriorManager: not beside a hall; only the mode flag is kept");
        return;
    }
    for (InteriorManager* other : engine::FindObjectsOfType<InteriorManager>())
        if (other != this && other->m_isReady) {
            engine::Debug::LogWarning("InteriorManager: a second one beside a hall removes itself");
            m_isReady = false;
            engine::Destroy(this);
            return;
        }
    Initialize();
}

void InteriorManager::Start() {
    if (!m_isReady) return;
    // The reset button sits on the interior screen, outside the area strip.
    if (!m_InitButton.get())
        if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
            if (engine::Transform* reset = canvas->transform()->Find(kResetButtonPath)) m_InitButton = reset->gameObject();
    engine::Handle<InteriorManager> self(this);
    if (engine::GameObject* reset = m_InitButton.get())
        if (auto* button = reset->GetComponent<engine::Button>())
            button->onClick.AddListener([self] { if (InteriorManager* m = self.get()) m->OnClick_Reset(); });
    Size_Grid();
    Start_Deco();
}

void InteriorManager::Update() {
    if (!m_isReady || !m_isInteriorMode) return;
    if (Tap_Rule()) return;
    Pan();
}

// ---- loading ----------------------------------------------------------------------------

void InteriorManager::Clear_Sets(bool destroyObjects) {
    if (destroyObjects)
        for (const auto* list : {&m_list_Interior_Origin, &m_list_Interior_Own, &m_list_Interior_Installing})
            for (const auto& h : *list) DestroyPiece(h);
    m_list_Interior_Origin.clear();
    m_list_Interior_Own.clear();
    m_list_Interior_Installing.clear();
}

void InteriorManager::Initialize() {
    Clear_Sets(true);
    // Pieces taken off the hall belong to no set any more; they go too.
    if (engine::GameObject* parent = m_Hall_Inerior1.get())
        for (engine::Transform* child : std::vector<engine::Transform*>(parent->transform()->children()))
            if (child->gameObject()->GetComponent<Item_Interior>()) engine::Destroy(child->gameObject());
    for (const SaveManager::SaveInteriorInfo& record : SaveManager::instance()->Get_All_SaveInteriorInfo()) {
        if (!record.m_isUse) break;
        if (engine::GameObject* go = Create_Interior(record.m_iItemCode, {record.m_fPosX, record.m_fPosY, 0}, true))
            if (auto* piece = go->GetComponent<Item_Interior>()) piece->m_iSaveIndex = record.m_iInteriorIndex;
    }
}

void InteriorManager::Snap_FirstRun() {
    for (const auto& h : m_list_Interior_Own) {
        Item_Interior* piece = h.get();
        if (!piece) continue;
        engine::Vector3 p = Snapped_Position(Get_Interior_Index(*piece), piece->m_iTileSizeX, piece->m_iTileSizeY);
        // Each kind keeps its depth: at one depth a shelf would hide the pieces on it from the finger.
        p = piece->TYPE() == Type::Celling ? engine::Vector3{p.x, kCeilingY, -0.004f}
                                            : engine::Vector3{p.x, p.y, piece->m_fDepthZ};
        piece->transform()->SetLocalPosition(p);
    }
    Check_Inteirior_Confirm();
}

// ---- entering and leaving ---------------------------------------------------------------

void InteriorManager::Set_InteriorMode(bool isOpen) {
    if (isOpen) {
        Size_Grid();
        Check_Inteirior_Confirm();
    }
    if (!m_isReady) {
        // No hall to change: the flag alone, as the screens read it.
        m_isInteriorMode = isOpen;
        return;
    }
    StartRoutine(Set_InteriorMode_Cor(isOpen));
}

engine::Routine InteriorManager::Set_InteriorMode_Cor(bool isOpen) {
    engine::Handle<InteriorManager> self(this);
    if (engine::GameObject* cover = gm.get()) cover->SetActive(true);
    co_await engine::WaitForSeconds(kStep);
    if (!self.get()) co_return;
    if (Area_Hall* hall = m_area_Hall.get()) hall->Set_InteriorMode(isOpen);
    co_await engine::WaitForSeconds(kStep);
    if (!self.get()) co_return;
    AreaManager* areas = AreaManager::instance();
    if (isOpen && !m_isInteriorMode)
        if (Area* first = areas->Get_Area(AreaManager::Area_Flag::Hall_First)) {
            const engine::Vector3 local = first->transform()->localPosition();
            m_vStartOriginPos = {-local.x, local.y, local.z};
            areas->transform()->SetPosition(m_vStartOriginPos);
        }
    co_await engine::WaitForSeconds(kStep);
    if (!self.get()) co_return;
    m_isInteriorMode = isOpen;
    areas->SetMOVEABLE(!isOpen);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_StoryMode_UI(false);
    ShowNavigation(false);
    SaveManager* save = SaveManager::instance();
    if (save->CanDisplay_HowTo(SaveManager::AREA::INTERIOR)) {
        PopupManager::instance()->Display_HowTo_first("Howto_Interior");
        save->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
    }
    co_await engine::WaitForSeconds(kStep);
    if (!self.get()) co_return;
    if (isOpen) {
        Initialize();
        if (save->Get_GeneralInfo(kResetKey).empty()) Snap_FirstRun();
    } else {
        Interior_Cancle();
        areas->Change_Area(areas->GetCurrentAreaIndex());
    }
    co_await engine::WaitForSeconds(kStep);
    if (!self.get()) co_return;
    Set_Deco_Transparent(isOpen);
    Enable_CoasterDrinks(!isOpen);
    if (engine::GameObject* cover = gm.get()) cover->SetActive(false);
    co_await engine::NextFrame();
}

// ---- commit, discard, reset ---------------------------------------------------------------

bool InteriorManager::Write_Saved() {
    std::vector<SaveManager::PlacedInterior> placed;
    for (const auto& h : m_list_Interior_Origin)
        if (const Item_Interior* piece = h.get()) {
            const engine::Vector3 p = piece->POSITION();
            placed.push_back({piece->ITEM_CODE(), piece->PARENT(), {p.x, p.y}});
        }
    const bool saved = SaveManager::instance()->Save_InteriorInfo_All(placed);
    if (!saved) engine::Debug::LogError("InteriorManager: the layout could not be saved");
    return saved;
}

void InteriorManager::Add_Own_Interior_By_List(const std::vector<engine::Handle<Item_Interior>>& bought) {
    for (const auto& h : m_list_Interior_Installing)
        if (Item_Interior* piece = h.get(); piece && !Contains(bought, piece)) piece->gameObject()->SetActive(false);
    m_list_Interior_Installing.clear();
    std::vector<engine::Handle<Item_Interior>> saved;
    for (const auto& h : m_list_Interior_Origin)
        if (Item_Interior* piece = h.get()) {
            if (Contains(m_list_Interior_Own, piece)) saved.push_back(h);
            else engine::Destroy(piece->gameObject());
        }
    for (const auto& h : m_list_Interior_Own)
        if (h.get() && !Contains(saved, h.get())) saved.push_back(h);
    for (const auto& h : bought)
        if (h.get() && !Contains(saved, h.get())) saved.push_back(h);
    m_list_Interior_Origin = std::move(saved);
    Write_Saved();
    SaveManager* save = SaveManager::instance();
    if (save->Get_GeneralInfo(kResetKey).empty()) save->Save_GeneralInfo(kResetKey, "False");
    Initialize();
}

void InteriorManager::Interior_Cancle() {
    for (const auto& h : m_list_Interior_Installing) DestroyPiece(h);
    m_list_Interior_Installing.clear();
    for (const auto& h : m_list_Interior_Own)
        if (!Contains(m_list_Interior_Origin, h.get())) DestroyPiece(h);
    m_list_Interior_Own.clear();
    Initialize();
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) {
        main->Set_StoryMode_UI(true);
        main->Set_MainUI(true, true);
    }
    ShowNavigation(true);
}

void InteriorManager::OnClick_Reset() {
    engine::Handle<InteriorManager> self(this);
    PopupManager::instance()->Initiate_SimplePopup(
        "simplepopup109", nullptr, [self] { if (InteriorManager* m = self.get()) m->Reset_Interior(); },
        ResourceManager::ATLAS::Icon, "", 0, "", nullptr);
}

// The saved set keeps its pieces: a discard brings them back, a commit writes an empty hall.
void InteriorManager::Reset_Interior() {
    for (const auto* list : {&m_list_Interior_Installing, &m_list_Interior_Own})
        for (const auto& h : *list)
            if (Item_Interior* piece = h.get()) piece->gameObject()->SetActive(false);
    m_list_Interior_Installing.clear();
    m_list_Interior_Own.clear();
}

// ---- touches in the mode ------------------------------------------------------------------

bool InteriorManager::HasPieceAt(const engine::GameObject* hit) const {
    return hit && hit->GetComponent<Item_Interior>() != nullptr;
}

// A press on a piece's menu or an in-world button ends the frame; any other
// press puts down every open piece but the one under the finger.
bool InteriorManager::Tap_Rule() {
    if (!engine::Input::GetMouseButtonDown(0)) return false;
    engine::GameObject* hit = InputManager::instance()->RayCast();
    if (hit && (hit->GetComponentInParent<InteriorMenu>(true) || hit->GetComponent<ButtonIngame>())) return true;
    Confirm_Others(hit);
    return false;
}

void InteriorManager::Confirm_Others(const engine::GameObject* under) {
    for (const auto* list : {&m_list_Interior_Own, &m_list_Interior_Installing})
        for (const auto& h : *list) {
            Item_Interior* piece = h.get();
            if (!piece || piece->MODE() == Item_Interior::Mode::EQUIP || piece->gameObject() == under) continue;
            piece->OnConfirmClick();
        }
}

bool InteriorManager::SecondHallInUse() const {
    const Area_Hall* hall = m_area_Hall.get();
    return hall && hall->m_isHall_Second_Use;
}

void InteriorManager::Pan() {
    engine::GameObject* strip = Strip();
    engine::Camera* camera = engine::Camera::main();
    if (!strip || !camera) return;
    const engine::Vector2 mouse = engine::Input::mousePosition();
    if (!m_bMouseMoving && engine::Input::GetMouseButtonDown(0)) {
        m_vMousePos.reset();
        if (!SecondHallInUse()) return;
        if (HasPieceAt(InputManager::instance()->RayCast()) || engine::Input::IsPointerOverUI(0)) return;
        m_bMouseMoving = true;
        m_vMousePos = mouse;
        m_vOriginPos = strip->transform()->position();
        return;
    }
    if (m_bMouseMoving && engine::Input::GetMouseButton(0) && SecondHallInUse() && m_vMousePos) {
        const engine::Vector3 from = camera->ScreenToWorldPoint({m_vMousePos->x, m_vMousePos->y, 0});
        const engine::Vector3 to = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
        float x = m_vOriginPos.x - (from.x - to.x);
        engine::Vector3 p = m_vOriginPos;
        if (x > m_vStartOriginPos.x) {
            p = m_vStartOriginPos;
            x = p.x;
        }
        p.x = std::max(x, m_vStartOriginPos.x - kPanWidth);
        strip->transform()->SetPosition(p);
    }
    if (m_bMouseMoving && engine::Input::GetMouseButtonUp(0) && SecondHallInUse()) {
        m_bMouseMoving = false;
        if (!m_vMousePos || engine::Input::IsPointerOverUI(0)) strip->transform()->SetPosition(m_vOriginPos);
        m_vMousePos.reset();
    }
}
