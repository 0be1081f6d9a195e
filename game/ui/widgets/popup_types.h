#pragma once
// Types shared by the popup layer and its popups.
#include <functional>

// The callback of every popup button: no arguments, no result. An absent
// callback is simply not called. Known to callers as PopupManager::Click_Func.
using PopupClickFunc = std::function<void()>;
