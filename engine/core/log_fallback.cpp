/*
 * Asks for the current engine on each call, so callers need not know whether one exists; the level
 * then picks the matching Debug function.
 */
#include "engine/core/log_fallback.h"

#include <cstdio>

namespace engine {

void LogOrStderr(LogLevel level, const std::string& message) {
    if (!Engine::CurrentOrNull()) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    switch (level) {
        case LogLevel::Log: Debug::Log(message); break;
        case LogLevel::Warning: Debug::LogWarning(message); break;
        case LogLevel::Error:
        case LogLevel::Exception: Debug::LogError(message); break;
    }
}

}  // namespace engine
