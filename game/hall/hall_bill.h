#pragma once
// The hall's speech-balloon layer over the four seats. Stand-in until the
// balloons exist: each call writes one debug line.
#include <array>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

// TODO(hall): the speech balloons and their layout come with the balloons.
class Hall_Bill : public engine::Component {
    ENGINE_COMPONENT(Hall_Bill, engine::Component)
public:
    void Initiate();
    engine::Vector3 Get_Bill_Location(int seat) const;
    void Refresh_HallUI();
    void Init_ChatBox(const std::string& customer, const std::string& code, int seat, bool isSaving);
    void Init_ChatBox(const std::string& text, int seat, bool isSaving, engine::Vector3 position);
    void Init_ChatBox_Quest(const std::string& questCode, int seat, engine::Vector3 position, int itemCode);
};

