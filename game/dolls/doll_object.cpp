#include "game/dolls/doll_object.h"

#include <algorithm>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"
#include "engine/world/world_render.h"
#include "game/core/resource_manager.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"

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

int OwnedCount(const char* variableName) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(variableName);
    return info ? info->m_iItemCount : 0;
}
}  // namespace

void DollObject::Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic* graphic) {
    Dressed("record " + doll.m_strSlotKey);
    if (graphic) Show_HeadPaper(graphic->gameObject(), HeadImage(doll));
}

void DollObject::Set_Doll_withSpine(int hp, engine::SkeletonGraphic*) { Dressed("workshop hp " + std::to_string(hp)); }

void DollObject::Set_Doll_withSpine(const std::vector<std::string>& paperImages, const std::vector<std::string>&,
                                    engine::SkeletonGraphic* graphic) {
    Dressed("papers " + engine::Join(paperImages, ","));
    // Tail, leg, body, head, ear.
    if (graphic && paperImages.size() > 3) Show_HeadPaper(graphic->gameObject(), paperImages[3]);
}

std::string DollObject::HeadImage(const SaveManager::SaveDollInfo& doll) {
    if (UI_DollMake::IsEmpty(doll)) return "";
    return UI_DollMake::DollInfo::From_SaveDollInfo(doll).m_headImageName;
}

void DollObject::Show_HeadPaper(engine::GameObject* holder, const std::string& imageName) {
    engine::Transform* child = holder ? holder->transform()->Find("HeadPaper") : nullptr;
    if (!child) return;
    child->gameObject()->SetActive(!imageName.empty());
    if (imageName.empty()) return;
    auto sprite = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Doll, imageName);
    if (auto* image = child->gameObject()->GetComponent<engine::Image>()) image->SetSprite(sprite);
    if (auto* world = child->gameObject()->GetComponent<engine::SpriteRenderer>()) world->SetSprite(sprite);
}

const std::string& DollObject::LastDressed() { return s_lastDressed; }
void DollObject::SetFailing(bool failing) { s_failing = failing; }

// ---- DollShelf ------------------------------------------------------------------------

DollShelf* DollShelf::OfWorkshop() {
    Area* workshop = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
    if (!workshop) return nullptr;
    if (auto* shelf = workshop->GetComponentInChildren<DollShelf>(true)) return shelf;
    // A workshop scene without its world shelf still keeps an index.
    return workshop->gameObject()->AddComponent<DollShelf>();
}

int DollShelf::Get_DollCount(int setItemCode, bool checkSpec) {
    engine::Debug::Log("DollShelf: Get_DollCount " + std::to_string(setItemCode) + (checkSpec ? " special" : "") +
                       " 0 (no set counting yet)");
    return 0;
}

int DollShelf::Get_DollCount_includeLock(int setItemCode, bool checkSpec) {
    engine::Debug::Log("DollShelf: Get_DollCount_includeLock " + std::to_string(setItemCode) +
                       (checkSpec ? " special" : "") + " 0 (no set counting yet)");
    return 0;
}

int DollShelf::UsableShelves() { return 1 + OwnedCount("item_adddoll1") + OwnedCount("item_adddoll2"); }

void DollShelf::Load_Data() {
    m_keys.clear();
    m_specialKeys.clear();
    m_canSell.clear();
    SaveManager* save = SaveManager::instance();
    for (int shelf = 1; shelf <= kShelves; ++shelf) {
        for (int slot = 1; slot <= kSlots; ++slot) {
            const std::string key = UI_DollMake::ShelfKey(shelf, slot);
            std::optional<SaveManager::SaveDollInfo> doll = save->Get_SaveDollInfo(key);
            if (UI_DollMake::IsEmpty(doll)) continue;
            if (doll->m_hp < UI_DollMake::Hp::kOrdinary) {
                engine::Debug::LogWarning("DollShelf: doll " + key + " had hp " + std::to_string(doll->m_hp) +
                                          ", kept as 0");
                doll->m_hp = UI_DollMake::Hp::Stored(doll->m_hp);
                save->Save_DollInfo(key, doll->m_strDollName, doll->m_iPartsCodes, doll->m_iThreadCodes, doll->m_hp,
                                    doll->m_isLock, doll->m_decoCodes);
            }
            m_keys.push_back(key);
            if (UI_DollMake::Hp::IsSpecial(doll->m_hp)) m_specialKeys.push_back(key);
            m_canSell[key] = !doll->m_isLock;
        }
    }
}

const std::vector<std::string>& DollShelf::Get_DollKeys() {
    if (m_keys.empty()) Load_Data();
    return m_keys;
}

const std::vector<std::string>& DollShelf::Get_SpecialDollKeys() {
    if (m_keys.empty()) Load_Data();
    return m_specialKeys;
}

std::vector<std::string> DollShelf::Get_EmptySpace() const {
    std::vector<std::string> free;
    const int usable = std::min(UsableShelves(), kShelves);
    for (int shelf = 1; shelf <= usable; ++shelf)
        for (int slot = 1; slot <= kSlots; ++slot)
            if (const std::string key = UI_DollMake::ShelfKey(shelf, slot);
                UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo(key)))
                free.push_back(key);
    return free;
}

bool DollShelf::CanSell(const std::string& shelfKey) const {
    auto it = m_canSell.find(shelfKey);
    return it != m_canSell.end() && it->second;
}

void DollShelf::Set_CantSell(const std::string& shelfKey, bool canSell) {
    auto it = m_canSell.find(shelfKey);
    engine::Debug::Log("DollShelf: Set_CantSell " + shelfKey + " " + (canSell ? "True" : "False") +
                       (it == m_canSell.end() ? " (no doll on the shelves under that key)" : ""));
    if (it != m_canSell.end()) it->second = canSell;
}

void DollShelf::Rest_Shelf(int index, const std::optional<SaveManager::SaveDollInfo>& doll, bool exists) {
    engine::Transform* cell = transform()->Find("Doll" + std::to_string(index + 1));
    if (!cell) return;
    const bool shown = exists && !UI_DollMake::IsEmpty(doll);
    cell->gameObject()->SetActive(shown);
    if (shown) DollObject::Show_HeadPaper(cell->gameObject(), DollObject::HeadImage(*doll));
}
