#pragma once
// Amounts and table texts as the popups show them. Dollars are counts of
// hundredths shown exactly ("1,234.56"); hearts as a whole number, or with
// two decimals where a price list shows them beside dollars ("5.00"). Table
// texts are filled with engine::FormatSafe, so a lone brace stays as written.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/format.h"

namespace PopupFormat {

inline constexpr const char* kDollarIcon = "icon_money";
inline constexpr const char* kHeartIcon = "icon_cash";

inline std::string Dollars(int64_t hundredths) { return engine::FormatMoney(hundredths); }
inline std::string Hearts(int hearts) { return std::to_string(hearts); }
inline std::string HeartsTwoDecimals(int hearts) { return engine::Format("{0:N2}", hearts); }

// "{0}", "{1}" ... of a table text replaced by the texts; nothing else changes.
inline std::string Fill(const std::string& text, const std::vector<std::string>& args) {
    std::vector<engine::FormatArg> values(args.begin(), args.end());
    return engine::FormatSafe(text, std::span<const engine::FormatArg>(values.data(), values.size()));
}

}  // namespace PopupFormat
