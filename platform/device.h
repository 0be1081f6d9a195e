#pragma once
// Device services a phone's OS gives the game: which store installed it and
// opening a web page. The desktop has neither, so the installer comes from
// the engine's report or else the "market.installer" setting, and opened
// pages are recorded and logged (a maintainer sees them; tests read them).
#include <optional>
#include <string>

namespace platform {

// The installing store's package name; nothing when none is known.
std::optional<std::string> InstallerName();

// Only http and https pages open; anything else is refused with a log line
// and false, so a table or setting cannot make the game run a local scheme.
bool OpenURL(const std::string& url);

}  // namespace platform
