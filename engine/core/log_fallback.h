#pragma once
// One way for code that may run with or without an engine (the drawing and
// sound layers, skeleton data, table loaders, tools and tests) to report a
// problem it does not throw: into the running engine's debug log, where tests
// read it and the echo setting copies it to stderr; with no engine running,
// straight to stderr. Never throws; main thread only while an engine runs,
// like Debug.
#include <string>

#include "engine/core/engine.h"

namespace engine {

// `level` Log, Warning or Error (an Exception line goes in as an error).
void LogOrStderr(LogLevel level, const std::string& message);

// The usual case: a warning.
inline void Warn(const std::string& message) { LogOrStderr(LogLevel::Warning, message); }

}  // namespace engine
