/*
 * Answers which dolls on the workshop shelf are present, sellable or free to pick at random, and
 * runs the area's small events: the cat's visit and the tap on the buy icon. The key queries go
 * through Shelf() and give an empty result when it finds no index. The index supplies the keys,
 * while lock and hp come from the record SaveManager keeps under the same key, so the filtering
 * queries read both.
 */
#include "game/dolls/area_doll.h"

#include "engine/math/random.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/hall/sign_board.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(Area_Doll) {
    t.Field("m_shelf", &Area_Doll::m_shelf);
    t.Field("m_cat", &Area_Doll::m_cat);
}

ENGINE_REGISTER(SignBoard_BuyIcon) {}

// The workshop screen lives in the canvas, outside the area strip.
void Area_Doll::Awake() {
    if (!m_area_UI)
        if (UI_Doll* screen = UIManager::instance()->Get_Panel<UI_Doll>()) m_area_UI = screen->gameObject();
}

void Area_Doll::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}

DollShelf* Area_Doll::Shelf() {
    if (engine::GameObject* shelf = m_shelf.get())
        if (auto* index = shelf->GetComponent<DollShelf>()) return index;
    return DollShelf::OfWorkshop();
}

void Area_Doll::LoadData() {
    if (DollShelf* index = Shelf()) index->Load_Data();
    if (SignBoard* board = GetComponentInChildren<SignBoard>(true)) board->Restore();
    DollObject::instance()->UnloadAsset_Destroy();
}

std::vector<std::string> Area_Doll::Get_DollKey_inShelf() {
    std::vector<std::string> keys;
    DollShelf* index = Shelf();
    if (!index) return keys;
    for (const std::string& key : index->Get_DollKeys()) {
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
        // IsEmpty has to reject a key without a doll before the lock and hp are read through the
        // record.
        if (UI_DollMake::IsEmpty(doll) || doll->m_isLock || !UI_DollMake::Hp::CanSell(doll->m_hp)) continue;
        if (index->CanSell(key)) keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> Area_Doll::Get_Exist_DollKey_inShelf() {
    DollShelf* index = Shelf();
    return index ? index->Get_DollKeys() : std::vector<std::string>{};
}

std::vector<std::string> Area_Doll::Get_SpecialDollKey_inShelf() {
    DollShelf* index = Shelf();
    return index ? index->Get_SpecialDollKeys() : std::vector<std::string>{};
}

std::vector<std::string> Area_Doll::Get_Keys() {
    DollShelf* index = Shelf();
    return index ? index->Get_EmptySpace() : std::vector<std::string>{};
}

std::string Area_Doll::Get_RandomDollKey_inShelf() {
    std::vector<std::string> unlocked;
    for (const std::string& key : Get_Exist_DollKey_inShelf()) {
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
        // Hp and the sale mark are not looked at here, so a worn doll that no customer may buy can
        // still be drawn.
        if (!UI_DollMake::IsEmpty(doll) && !doll->m_isLock) unlocked.push_back(key);
    }
    if (unlocked.empty()) return "";
    // The upper end must stay exclusive: three keys draw index 0, 1 or 2. The return above keeps
    // an empty list from being indexed.
    return unlocked[engine::Random::Range(0, static_cast<int>(unlocked.size()))];
}

void Area_Doll::Spawn_Cat() {
    engine::GameObject* cat = m_cat.get();
    if (!cat) return;
    // Each call rolls afresh, so a draw of 10 or more also hides a cat that is already showing.
    const bool comes = CatComes(engine::Random::Range(0, 100));
    // The cat's own component rolls its look and takes the taps when enabled.
    cat->SetActive(comes);
}

void SignBoard_BuyIcon::OnMouseDown() {
    m_isClick = !engine::Input::IsPointerOverUI(InputManager::POINTER_ID());
}

void SignBoard_BuyIcon::OnMouseUpAsButton() {
    const bool armed = m_isClick && !InputManager::instance()->ACTING_CANCLE();
    // Cleared before the early return, so one press can lead to at most one offer.
    m_isClick = false;
    if (!armed) return;
    if (UI_Doll* hub = UIManager::instance()->Get_Panel<UI_Doll>()) hub->OnClick_BuyIcon();
}
