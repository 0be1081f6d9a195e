#include "platform/share.h"

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace platform {

std::string SharePicture(const engine::Texture& picture) {
    std::string error;
    const std::string path = engine::WriteShareImage(picture, &error);
    if (path.empty()) {
        engine::Debug::LogWarning("Share: the picture was not written: " + error);
        return path;
    }
    // TODO(online): hand the file to the platform's share sheet.
    engine::Debug::Log("Share: picture ready at " + path);
    return path;
}

}  // namespace platform
