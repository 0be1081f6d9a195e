// Script command of the bag, opened as its callers open it:
//   open bag            the main screen's menu entry
//   open bag DISPLAY    a kitchen display asking for an ingredient (tea materials)
//   open options        the main screen's option button
//   open guide          the main screen's INFO entry (the game guide)
//   open book           the main screen's note button
//   open shop TYPE [CATEGORY [SUB]]   a shop screen by SHOP_TYPE name, then its tabs
//   open special        the special shop
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage =
    "open bag [DISPLAY] | open shop TYPE [CATEGORY [SUB]] | open special | open options | open guide | open book";

std::string OpenShop(const Args& a) {
    if (a.size() < 2 || a.size() > 4) return kUsage;
    std::optional<ItemManager::SHOP_TYPE> type;
    for (auto t : {ItemManager::SHOP_TYPE::currency, ItemManager::SHOP_TYPE::material, ItemManager::SHOP_TYPE::interior,
                   ItemManager::SHOP_TYPE::interior_deco, ItemManager::SHOP_TYPE::special})
        if (ItemManager::ShopTypeName(t) == a[1]) type = t;
    if (!type) return "no shop type " + a[1] + " (currency, material, interior, interior_deco, special)";
    StoreManager* store = StoreManager::instance();
    store->Open_Shop(*type);
    if (a.size() == 3) store->ChangeCategory(a[2]);
    if (a.size() == 4) store->ChangeSubCategory(a[2], a[3]);
    return "";
}

std::string OpenOptions() {
    UI_Option* option = UI_Option::Screen();
    if (!option) return "no option screen in this scene";
    option->OnClick();
    return "";
}

std::string Open(const Args& a, std::ostream&) {
    if (a.size() == 1 && a[0] == "options") return OpenOptions();
    if (a.size() == 1 && a[0] == "book") {
        UI_Main* main = UIManager::instance()->UI_MAIN();
        if (!main) return std::string("no main screen in this scene");
        main->On_NoteButtonClick();
        return std::string();
    }
    if (a.size() == 1 && a[0] == "guide") {
        PopupManager::instance()->OnClick_Tuto();
        return "";
    }
    if (!a.empty() && a[0] == "shop") return OpenShop(a);
    if (a.size() == 1 && a[0] == "special") {
        StoreManager::instance()->Open_SpecialShop();
        return "";
    }
    if (a.empty() || a[0] != "bag" || a.size() > 2) return kUsage;
    StoreManager* store = StoreManager::instance();
    if (a.size() == 1) {
        store->Open_Bag();
        return "";
    }
    int display = 0;
    if (!engine::TryParseInt(a[1], display) || display < 0) return "open bag takes a display index from 0, not " + a[1];
    store->Open_Shop_forKitchenDisplay(display);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("open", {kUsage, "opens the bag (with DISPLAY: for that kitchen display's ingredient), a shop screen on a tab, the special "
                           "shop, the option screen or the game guide"},
                          Open);
    });
    return true;
}();

}  // namespace
