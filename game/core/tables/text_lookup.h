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

    // Installs a lookup that Resolve uses instead of the game's text table
    // (tests); an empty resolver gives the text table back. Main thread only,
    // like every loader.
    static void SetResolver(Resolver resolver);
};

// The game's text table (the popup layer's GetOutputContext), bound in
// game/main; unbound, every code comes back unchanged.
class TextSource {
public:
    static constexpr const char* kServiceName = "TextSource";
    virtual ~TextSource() = default;
    virtual std::string Text(const std::string& code) { return code; }
};
