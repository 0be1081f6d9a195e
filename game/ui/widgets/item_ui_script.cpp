// Script command of the item icons:
//   icons [grey] CODE[xCOUNT] ...   a reward strip of icons across the screen
// Each entry is drawn as the reward strips draw theirs (Init_roulette, or
// Init_PassItem with grey), so counts, money, thread overlays and greying can
// be looked at in a screenshot. A new strip replaces the last one; "icons"
// alone removes it. The icons are "Canvas/Icon_0", "Icon_1", ... in strip order.
#include <ostream>
#include <string>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"
#include "game/ui/widgets/item_ui.h"

namespace {

using Args = engine::ScriptRunner::Args;

constexpr const char* kUsage = "icons [grey] CODE[xCOUNT] ...";
constexpr float kSpacing = 210.0f;

constexpr const char* kPrefix = "Icon_";

// The canvas with the last strip's icons taken away; null without a canvas.
engine::GameObject* ClearedCanvas() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    for (engine::Transform* child : canvas->transform()->children())
        if (engine::StartsWith(child->gameObject()->name(), kPrefix)) engine::Destroy(child->gameObject());
    return canvas;
}

bool ParseEntry(const std::string& entry, int& code, int& count) {
    const size_t x = entry.find('x');
    count = 1;
    if (x == std::string::npos) return engine::TryParseInt(entry, code);
    return engine::TryParseInt(entry.substr(0, x), code) && engine::TryParseInt(entry.substr(x + 1), count);
}

std::string Icons(const Args& a, std::ostream&) {
    const bool grey = !a.empty() && a[0] == "grey";
    const size_t first = grey ? 1 : 0;
    engine::GameObject* canvas = ClearedCanvas();
    if (a.size() == first) return "";
    if (!canvas) return "no Canvas in the scene";
    engine::GameObject* source = engine::Resources::LoadTemplate("Item_UI");
    if (!source) return "no template Item_UI";
    const float left = -0.5f * kSpacing * static_cast<float>(a.size() - first - 1);
    for (size_t i = first; i < a.size(); ++i) {
        int code = 0, count = 0;
        if (!ParseEntry(a[i], code, count)) return kUsage;
        engine::GameObject* copy = engine::Instantiate(source, canvas->transform());
        copy->SetName(kPrefix + std::to_string(i - first));
        if (auto* rect = engine::RectTransformOf(copy))
            rect->SetAnchoredPosition({left + kSpacing * static_cast<float>(i - first), 0.0f});
        copy->SetActive(true);
        auto* icon = copy->GetComponent<Item_UI>();
        if (grey)
            icon->Init_PassItem(code, count, false);
        else
            icon->Init_roulette(code, count);
    }
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("icons", {kUsage, "shows a strip of item icons with counts (grey: greyed out)"}, Icons);
    });
    return true;
}();

}  // namespace
