#pragma once
// JSON text to tree for anything read from outside the program (save files,
// packaged tables, the maintainers' tool): one pass, no recursion, and a cap
// on nesting. A tree nested deeper than any save would be cannot be written
// back or copied without running out of stack, so such text counts as not
// JSON. Failures come back as false and a one-line reason; nothing throws.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/json.h"

// Far beyond any save or table (they nest a handful of levels).
inline constexpr std::size_t kMaxJsonDepth = 512;

// The tree of `text`, exactly as engine::Json::parse gives it, into `out`.
// False (and `out` unspecified) when the text is not JSON or nests deeper
// than `maxDepth` objects and arrays; `why` then says which.
bool ParseJsonText(std::string_view text, engine::Json& out, std::string& why, std::size_t maxDepth = kMaxJsonDepth);

// Levels of objects and arrays: 0 for a scalar, 1 for {} or [1]. Walks the
// tree without recursion, so any tree can be measured.
std::size_t JsonDepth(const engine::Json& tree);
