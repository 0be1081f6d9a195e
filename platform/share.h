#pragma once
// The phone's share sheet. This edition has no share target: the picture is
// written where a share sheet would pick it up and the path is logged.
//
// How it fails: a picture that cannot be written logs the reason and gives
// an empty path; nothing is shared and nothing else changes.
#include <string>

#include "engine/render/painter.h"

namespace platform {

// Writes the picture as "ShareImage.png" in the persistent folder
// (atomically) and hands it to the share sheet; the path, or "".
std::string SharePicture(const engine::Texture& picture);

}  // namespace platform
