#include "game/hall/hall_coster.h"

ENGINE_REGISTER(Hall_Coster) { t.Field("m_hasDoll", &Hall_Coster::m_hasDoll); }

namespace {
void Note(const std::string& who, const std::string& call) {
    engine::Debug::Log(who + ": " + call + " (no serving yet)");
}
std::string Seat(int seat) { return " seat " + std::to_string(seat); }
}  // namespace

void Hall_Coster::Init_Coster(int cupCode, int price) {
    Note("Hall_Coster", "Init_Coster " + std::to_string(cupCode) + " " + std::to_string(price));
}

void Hall_Coster::Set_Customer(engine::Component*) { Note("Hall_Coster", "Set_Customer"); }
void Hall_Coster::Set_Dirty() { Note("Hall_Coster", "Set_Dirty"); }
void Hall_Coster::Set_Coster(int cupCode, int dishesCode, int price) {
    Note("Hall_Coster", "Set_Coster " + std::to_string(cupCode) + " " + std::to_string(dishesCode) + " " +
                            std::to_string(price));
}
void Hall_Coster::Set_Coster(const SaveManager::SaveDollInfo&) {
    m_hasDoll = true;
    Note("Hall_Coster", "Set_Coster doll");
}
void Hall_Coster::Set_DollClean() {
    m_hasDoll = false;
    Note("Hall_Coster", "Set_DollClean");
}
void Hall_Coster::TurnOff_Coaster() { Note("Hall_Coster", "TurnOff_Coaster"); }

bool Hall_Coster::Serve_Item(Item_InventorySlot&) {
    Note("Hall_Coster", "Serve_Item");
    return false;
}
bool Hall_Coster::Serve_Doll(Item_InventorySlot&) {
    Note("Hall_Coster", "Serve_Doll");
    return false;
}
