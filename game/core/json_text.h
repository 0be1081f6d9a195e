#pragma once
// JSON text to tree for anything read from outside the program (save files,
// packaged tables, the maintainers' tool): one pass, no recursion, and a cap
// on nesting. A tree nested deeper than any save would be cannot be written
// back or copied without running out of stack, so such text counts as not
// JSON. Failures come back as false and a one-line reason; nothing throws.
// And back: the compact text every file is written as.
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

// The compact text of a tree, byte for byte what engine::Json::dump() gives
// with invalid UTF-8 replaced by U+FFFD, which is how every file is written.
// Every save rewrites its whole file, and the library's writer takes each
// byte of each text through its UTF-8 decoder; here texts are checked eight
// bytes at a time and go out as they are unless a byte needs an escape, and
// only a text with invalid UTF-8 goes through the library. Walks the tree
// without recursion. Never throws but for memory.
// `expectedSize` (the text's size the last time, when known) spares regrowing.
std::string CompactJsonText(const engine::Json& tree, std::size_t expectedSize = 0);
