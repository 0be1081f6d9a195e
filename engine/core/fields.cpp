/*
 * Reads a colour from an HTML-style string or a list of three or four numbers, and assigns it only
 * once the whole value has parsed, so a rejected value leaves the default untouched.
 */
#include "engine/core/fields.h"

#include "engine/math/mathf.h"

namespace engine {

void FieldTraits<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        Color c;
        if (TryParseHtmlColor(j.get<std::string>(), c)) v = c;
        else detail::WrongShape(ctx, j, "a colour");
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) { detail::WrongShape(ctx, j, "a colour"); return; }
            f[i] = j[i].get<float>();
        }
        v = {f[0], f[1], f[2], f[3]};
        return;
    }
    detail::WrongShape(ctx, j, "a colour");
}

}  // namespace engine
