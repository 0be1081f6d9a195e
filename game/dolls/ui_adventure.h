#pragma once
// The adventure screen's reader of a saved adventure, for the garden's notice
// that an adventure has ended. The state is general "<code>" =
// "<doll keys>/<end stamp>/<capybara>"; the end stamp is its second piece.
//
// How it fails: a missing, empty or one-piece state reads as "" (no
// adventure running); nothing is written.
#include <string>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

// TODO(dolls): the adventure screen comes with the adventures; until then
// only the end-stamp reader exists.
class UI_Adventure {
public:
    static std::string Get_Time_FromData(const std::string& adventureCode) {
        const std::string state = SaveManager::instance()->Get_GeneralInfo(adventureCode);
        const size_t first = state.find('/');
        if (first == std::string::npos) return {};
        const size_t second = state.find('/', first + 1);
        std::string end = state.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        engine::Debug::Log("UI_Adventure: Get_Time_FromData " + adventureCode + " -> \"" + end + "\"");
        return end;
    }
};
