// Script commands of the popup layer; each opens a popup through the entry
// point its callers use:
//   text CODE                                  prints the text of a text code
//   popup simple CODE [PRICETYPE PRICE NAME]   a simple popup (Icon atlas)
//   popup item CODE ITEMCODE                   an item card
//   popup toast TEXT                           a toast (a text code or ready text)
//   popup timer SECONDS                        a countdown on the open simple popup
// The simple popup's and the item card's answers write "popup CODE: left" (or
// right, context) to the log, so a script can check which one ran.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/ui/popups/notice_script.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

PopupManager::Click_Func Answer(const std::string& code, const char* which) {
    return [code, which] { engine::Debug::Log("popup " + code + ": " + which); };
}

std::string Simple(const Args& a) {
    if (a.size() != 2 && a.size() != 5) return "popup simple CODE [PRICETYPE PRICE NAME]";
    int price = 0;
    if (a.size() == 5 && !engine::TryParseInt(a[3], price)) return "popup simple: PRICE is a whole number";
    const std::string priceType = a.size() == 5 ? a[2] : "";
    const std::string name = a.size() == 5 ? a[4] : "";
    if (!PopupManager::instance()->Initiate_SimplePopup(a[1], Answer(a[1], "left"), Answer(a[1], "right"),
                                                        ResourceManager::ATLAS::Icon, priceType, price, name,
                                                        Answer(a[1], "ad")))
        return "no simple popup " + a[1];
    return "";
}

std::string Item(const Args& a) {
    int itemCode = 0;
    if (a.size() != 3 || !engine::TryParseInt(a[2], itemCode)) return "popup item CODE ITEMCODE";
    if (!PopupManager::instance()->Initiate_ItemPopup(a[1], itemCode, Answer(a[1], "left"), Answer(a[1], "context"),
                                                      Answer(a[1], "right"), false))
        return "no item popup " + a[1];
    return "";
}

std::string Popup(const Args& a, std::ostream&) {
    const std::string kind = a.empty() ? "" : a[0];
    if (kind == "simple") return Simple(a);
    if (kind == "item") return Item(a);
    if (kind == "toast" && a.size() == 2)
        return PopupManager::instance()->Initiate_ToastPopup(a[1]) ? "" : "no toast in the scene";
    float seconds = 0.0f;
    if (kind == "timer" && a.size() == 2 && engine::TryParseFloat(a[1], seconds)) {
        PopupManager::instance()->Set_SimplepopupTimer(seconds);
        return "";
    }
    if (std::optional<std::string> error = RewardPopupCommand(a)) return *error;
    return "popup simple CODE [PRICETYPE PRICE NAME] | popup item CODE ITEMCODE | popup toast TEXT | popup timer "
           "SECONDS | " +
           std::string(kRewardPopupUsage);
}

std::string Text(const Args& a, std::ostream& out) {
    if (a.size() != 1) return "text CODE";
    out << PopupManager::instance()->GetOutputContext(a[0]) << "\n";
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("text", {"text CODE", "prints the text of a text code (the code itself when it has none)"},
                          Text);
        runner.AddCommand("popup",
                          {"popup simple CODE [PRICETYPE PRICE NAME] | popup item CODE ITEMCODE | popup toast TEXT | "
                           "popup timer SECONDS | " +
                               std::string(kRewardPopupUsage),
                           "opens a simple popup, an item card, a toast, an acquisition card or the quest roulette, "
                           "or starts the simple popup's countdown"},
                          Popup);
    });
    return true;
}();

}  // namespace
