#pragma once
// Text codes ("system_0233", "toast_0054") turned into the current language's
// text. Some row fields hold the looked-up text rather than the code, so the
// row loaders go through this one entry point.
#include <functional>
#include <string>

struct TextTable {
    using Resolver = std::function<std::string(const std::string& code)>;

    // The text of a code; a code without a text comes back unchanged, so
    // ready text passes through.
    static std::string Resolve(const std::string& code);

    // Installs the lookup used by Resolve; an empty resolver restores the
    // pass-through. Main thread only, like every loader.
    // TODO(ui): the popup layer's text table (PopupManager::GetOutputContext)
    // installs itself here; until then every code comes back unchanged.
    static void SetResolver(Resolver resolver);
};
