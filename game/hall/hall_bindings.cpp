// Binds the ui's HallService, TrayService and the book's entry picker to the
// hall's own components.
#include "game/hall/hall_bindings.h"

#include "game/core/provided.h"
#include "game/hall/area_hall.h"
#include "game/hall/interior_manager.h"
#include "game/hall/inventory.h"
#include "game/hall/popup_pever.h"
#include "game/hall/sign_board.h"
#include "game/hall/today_menu_popup.h"
#include "game/hall/ui_hall.h"
#include "game/ui/book/book_services.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/widgets/ui_services.h"

namespace {

// Keeps no state of its own: each call looks up the component it needs, so a banner or area that
// comes or goes between calls is noticed, and a lookup that finds nothing ends in a quiet default.
class Hall : public HallService {
public:
    void Set_Pever_Hall(engine::GameObject* banner) override {
        // A null banner and a banner without a Popup_Pever end the same way, with nothing done, so
        // callers need not test first.
        if (auto* pever = banner ? banner->GetComponent<Popup_Pever>() : nullptr) pever->Set_Pever_Hall();
    }
    void Set_Pever_Today(engine::GameObject* banner) override {
        if (auto* pever = banner ? banner->GetComponent<Popup_Pever>() : nullptr) pever->Set_Pever_Today();
    }
    std::optional<float> SignBoardTime() override {
        Area* workshop = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
        SignBoard* board = workshop ? workshop->GetComponentInChildren<SignBoard>(true) : nullptr;
        // An empty optional keeps "there is no board" apart from a board whose time is 0.
        if (!board) return std::nullopt;
        return board->m_currentTime;
    }
    bool IsInteriorMode() override { return InteriorManager::instance()->m_isInteriorMode; }
    void Initiate_HallPanel(engine::Component* hallPanel) override {
        // Awake is called by hand here, outside the engine's own life cycle; a component of
        // another type is ignored.
        if (auto* hall = engine::ComponentAs<UI_Hall>(hallPanel)) hall->Awake();
    }
    bool IsHallOpen() override {
        const Area_Hall* hall = FirstHall();
        // A missing first hall counts as closed.
        return hall && hall->HALL_OPEN();
    }
    void SetHallOpen(bool open) override {
        // Without a first hall the request is dropped and not remembered for later.
        if (Area_Hall* hall = FirstHall()) hall->Set_Hall_Open(open);
    }

private:
    static Area_Hall* FirstHall() {
        return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    }
};

class Tray : public TrayService {
public:
    bool Inventory_Full(engine::GameObject* tray) override {
        Inventory* inventory = Of(tray);
        // A missing tray answers false here, which reads as "not full", while Inventory_Add also
        // answers false, meaning "not added". Only the result of Inventory_Add tells whether an
        // item was taken.
        return inventory && inventory->Inventory_Full();
    }
    bool Inventory_Add(engine::GameObject* tray, const ItemData& item, ItemManager::CATEGORY category) override {
        Inventory* inventory = Of(tray);
        return inventory && inventory->Inventory_Add(item, category);
    }
    std::optional<int> Select_ItemCode(engine::GameObject* tray) override {
        Inventory* inventory = Of(tray);
        return inventory ? inventory->Select_ItemCode() : std::nullopt;
    }
    engine::Component* Select_ItemSlot(engine::GameObject* tray) override {
        Inventory* inventory = Of(tray);
        return inventory ? inventory->Select_ItemSlot() : nullptr;
    }
    void Select_Empty(engine::GameObject* tray) override {
        if (Inventory* inventory = Of(tray)) inventory->Select_Empty();
    }

private:
    static Inventory* Of(engine::GameObject* tray) { return tray ? tray->GetComponent<Inventory>() : nullptr; }
};

// A tea entry tapped inside today's-menu popup proposes that tea there.
class MenuPicker : public BookEntryPicker {
public:
    // The popup is looked for upwards from the tapped entry, so the same entry shown elsewhere
    // gives false and the caller knows the tap was not used here.
    bool Pick(const engine::Component* entry, int itemCode) override {
        auto* popup = entry ? entry->GetComponentInParent<UI_TodayMenuPopup>(true) : nullptr;
        if (!popup) return false;
        popup->Select_Menu(itemCode);
        return true;
    }
};

}  // namespace

void BindHallServices() {
    Provided<HallService>::BindStatic<Hall>();
    Provided<TrayService>::BindStatic<Tray>();
    Provided<BookEntryPicker>::BindStatic<MenuPicker>();
}
