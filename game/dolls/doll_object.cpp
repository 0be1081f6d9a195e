#include "game/dolls/doll_object.h"

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/ui/area.h"
#include "game/ui/area_manager.h"

ENGINE_REGISTER(DollShelf) {}

namespace {
std::string s_lastDressed;
bool s_failing = false;
// A restarted game starts with nothing dressed and no failure armed.
const bool s_resetsOnRestart = (engine::RegisterRestartReset([] {
                                    s_lastDressed.clear();
                                    s_failing = false;
                                }),
                                true);

void Dressed(const std::string& what) {
    engine::Debug::Log("DollObject: Set_Doll_withSpine " + what + " (no doll model yet)");
    if (s_failing) throw std::runtime_error("the doll's skin cannot be built: " + what);
    s_lastDressed = what;
}
}  // namespace

void DollObject::Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic*) {
    Dressed("record " + doll.m_strSlotKey);
}

void DollObject::Set_Doll_withSpine(int hp, engine::SkeletonGraphic*) { Dressed("workshop hp " + std::to_string(hp)); }

void DollObject::Set_Doll_withSpine(const std::vector<std::string>& paperImages, const std::vector<std::string>&,
                                    engine::SkeletonGraphic*) {
    Dressed("papers " + engine::Join(paperImages, ","));
}

const std::string& DollObject::LastDressed() { return s_lastDressed; }
void DollObject::SetFailing(bool failing) { s_failing = failing; }

DollShelf* DollShelf::OfWorkshop() {
    Area* workshop = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
    if (!workshop) return nullptr;
    if (auto* shelf = workshop->GetComponentInChildren<DollShelf>(true)) return shelf;
    // The workshop's scene object has no shelf yet; the stand-in keeps its flags on the area.
    return workshop->gameObject()->AddComponent<DollShelf>();
}

void DollShelf::Set_CantSell(const std::string& shelfKey, bool canSell) {
    engine::Debug::Log("DollShelf: Set_CantSell " + shelfKey + " " + (canSell ? "True" : "False"));
    m_canSell[shelfKey] = canSell;
}

std::optional<bool> DollShelf::CanSell(const std::string& shelfKey) const {
    auto it = m_canSell.find(shelfKey);
    if (it == m_canSell.end()) return std::nullopt;
    return it->second;
}
