#pragma once
// The script forms of "popup" that open acquisition cards and the roulette:
//   popup got CODE...     the card of one or several items got
//   popup name KEY        the naming card of a saved doll, as the workshop opens it
//   popup doll KEY        the shelf's card of a saved doll
//   popup roulette        the quest roulette; its reward code goes to the log
// None when the arguments are no such form; otherwise the script error ("" on success).
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kRewardPopupUsage = "popup got CODE... | popup name KEY | popup doll KEY | popup roulette";

std::optional<std::string> RewardPopupCommand(const std::vector<std::string>& args);
