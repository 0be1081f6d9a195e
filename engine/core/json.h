#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Document order matters to the game's files, so every tree keeps it.
using Json = nlohmann::ordered_json;
}  // namespace engine
