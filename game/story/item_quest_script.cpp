// Script command of the quest page's item icons:
//   questicons need|gain|give|display NAME[xCOUNT] ...
// lays a row of icons from the template "QuestItem" across the canvas, drawn
// as the quest page draws its needs, rewards and hand-overs (display: as a
// quest row's reward icon, without count), at the page's scale. A name the
// item table lacks is drawn in icon form. A new row replaces the last one;
// "questicons" alone removes it. The icons are "Canvas/QuestIcon_0", ...
#include <ostream>
#include <string>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"
#include "game/items/item_manager.h"
#include "game/story/item_quest.h"

namespace {

using Args = engine::ScriptRunner::Args;

constexpr const char* kUsage = "questicons need|gain|give|display NAME[xCOUNT] ...";
constexpr const char* kPrefix = "QuestIcon_";
constexpr float kSpacing = 200.0f;

engine::GameObject* ClearedCanvas() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    for (engine::Transform* child : canvas->transform()->children())
        if (engine::StartsWith(child->gameObject()->name(), kPrefix)) engine::Destroy(child->gameObject());
    return canvas;
}

// "Dollarx1250": Dollar, 1250; a name that merely holds an "x" stays whole.
void ParseEntry(const std::string& entry, std::string& name, int& count) {
    name = entry;
    count = 1;
    const size_t x = entry.rfind('x');
    if (x == std::string::npos || x == 0) return;
    int parsed = 0;
    if (!engine::TryParseInt(entry.substr(x + 1), parsed)) return;
    name = entry.substr(0, x);
    count = parsed;
}

bool ParseKind(const std::string& text, Item_Quest::TYPE& type, bool& display) {
    display = text == "display";
    if (text == "need") type = Item_Quest::TYPE::NEED;
    else if (text == "gain") type = Item_Quest::TYPE::GAIN;
    else if (text == "give") type = Item_Quest::TYPE::GIVE;
    else if (!display) return false;
    return true;
}

std::string QuestIcons(const Args& a, std::ostream&) {
    engine::GameObject* canvas = ClearedCanvas();
    if (a.empty()) return "";
    if (!canvas) return "no Canvas in the scene";
    Item_Quest::TYPE type = Item_Quest::TYPE::GAIN;
    bool display = false;
    if (!ParseKind(a[0], type, display)) return kUsage;
    engine::GameObject* source = engine::Resources::LoadTemplate("QuestItem");
    if (!source) return "no template QuestItem";
    const float left = -0.5f * kSpacing * static_cast<float>(a.size() - 2);
    for (size_t i = 1; i < a.size(); ++i) {
        std::string name;
        int count = 0;
        ParseEntry(a[i], name, count);
        engine::GameObject* copy = engine::Instantiate(source, canvas->transform());
        copy->SetName(kPrefix + std::to_string(i - 1));
        if (auto* rect = engine::RectTransformOf(copy))
            rect->SetAnchoredPosition({left + kSpacing * static_cast<float>(i - 1), 0.0f});
        copy->SetActive(true);
        auto* icon = copy->GetComponent<Item_Quest>();
        ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
        const bool drawn = display ? icon->Initialize_ForDisplay(name)
                                   : icon->Initialize(info ? info->m_iItemCode : 0, count, type, name, "");
        if (!drawn) return "the icon for '" + name + "' could not be drawn";
        copy->transform()->SetLocalScale({0.5f, 0.5f, 0.8f});
    }
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("questicons",
                          {kUsage, "shows a row of quest-page item icons (needs with ok marks, rewards, icon form)"},
                          QuestIcons);
    });
    return true;
}();

}  // namespace
