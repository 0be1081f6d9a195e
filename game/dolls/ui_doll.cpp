#include "game/dolls/ui_doll.h"

#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(UI_Doll) {
    t.Field("m_dollMakeUI", &UI_Doll::m_dollMakeUI);
    t.Field("m_dollFixUI", &UI_Doll::m_dollFixUI);
    t.Field("m_shelf", &UI_Doll::m_shelf);
    engine::DeclareMethod(t, "OnClick_ButtonShelfUI", &UI_Doll::OnClick_ButtonShelfUI);
}

namespace {
bool Shown(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.get();
    return go && go->activeInHierarchy();
}
}  // namespace

bool UI_Doll::IsTurnOff_UI() const {
    if (Shown(m_dollMakeUI) || Shown(m_dollFixUI)) return false;
    return !Shown(m_shelf);
}

void UI_Doll::Hide_Panels() {
    engine::Debug::Log("UI_Doll: making and repair panels hidden");
    for (const auto* panel : {&m_dollMakeUI, &m_dollFixUI})
        if (engine::GameObject* go = panel->get()) go->SetActive(false);
}

UI_DollShelf* UI_Doll::Shelf() const {
    engine::GameObject* shelf = m_shelf.get();
    return shelf ? shelf->GetComponent<UI_DollShelf>() : nullptr;
}

void UI_Doll::OnClick_ButtonShelfUI() {
    if (UIManager::instance()->IsTutorialActive()) return;
    if (engine::GameObject* shelf = m_shelf.get()) shelf->SetActive(true);
}

void UI_Doll::ShelfButtonReset() { engine::Debug::Log("UI_Doll: ShelfButtonReset (no shelf tabs yet)"); }

void UI_Doll::Reset_Shelf() {
    if (UI_DollShelf* shelf = Shelf()) shelf->Reset_ShelfSlot();
}

void UI_Doll::Add_Doll_InShelf(const UI_DollMake::DollInfo& doll, const std::string& key, int setCode) {
    if (UI_DollShelf* shelf = Shelf()) shelf->Add_Shelf(doll, key, setCode);
}

std::string UI_Doll::Get_shelfKey() {
    UI_DollShelf* shelf = Shelf();
    return shelf ? shelf->Get_ShelfKey() : "";
}

void UI_Doll::Set_DollCanSell(const std::string& key, bool canSell) {
    if (DollShelf* index = DollShelf::OfWorkshop()) index->Set_CantSell(key, canSell);
}

void UI_Doll::OnEnable() {
    auto* areas = engine::FindObjectOfType<AreaManager>();
    if (auto* workshop =
            areas ? engine::ComponentAs<Area_Doll>(areas->Get_Area(AreaManager::Area_Flag::Doll_Create)) : nullptr)
        workshop->Spawn_Cat();
}
