#include "game/hall/hall_bill.h"

ENGINE_REGISTER(Hall_Bill) {}

namespace {
void Note(const std::string& who, const std::string& call) {
    engine::Debug::Log(who + ": " + call + " (no serving yet)");
}
std::string Seat(int seat) { return " seat " + std::to_string(seat); }
}  // namespace

void Hall_Bill::Initiate() { Note("Hall_Bill", "Initiate"); }

engine::Vector3 Hall_Bill::Get_Bill_Location(int seat) const {
    Note("Hall_Bill", "Get_Bill_Location" + Seat(seat));
    return {};
}

void Hall_Bill::Refresh_HallUI() { Note("Hall_Bill", "Refresh_HallUI"); }

void Hall_Bill::Init_ChatBox(const std::string& customer, const std::string& code, int seat, bool) {
    Note("Hall_Bill", "Init_ChatBox " + customer + " " + code + Seat(seat));
}

void Hall_Bill::Init_ChatBox(const std::string& text, int seat, bool, engine::Vector3) {
    Note("Hall_Bill", "Init_ChatBox \"" + text + "\"" + Seat(seat));
}

void Hall_Bill::Init_ChatBox_Quest(const std::string& questCode, int seat, engine::Vector3, int itemCode) {
    Note("Hall_Bill", "Init_ChatBox_Quest " + questCode + Seat(seat) + " " + std::to_string(itemCode));
}

