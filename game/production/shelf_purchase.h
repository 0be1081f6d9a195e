#pragma once
// Buying a station's extra shelf (kitchen shelves and refrigerators, the
// garden's plant shelves and drying rack) from its currency-shop row, the
// way both stations' tab offers do it.
//
// How it fails: an item without a row, without a whole first price or with a
// price type other than dollars or hearts is not sold (false, a log line for
// the missing price); too little money shows "toast_0001" or "toast_0002" and
// opens the currency shop (false).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/text/text.h"
#include "game/items/item_manager.h"

// The first "Price" entry of a shop row as a whole number; none when it has none.
template <class Row>
std::optional<int> FirstPrice(const std::shared_ptr<const Row>& row) {
    if (!row || row->Price().empty()) return std::nullopt;
    int price = 0;
    if (!engine::TryParseInt(row->Price().front(), price)) return std::nullopt;
    return price;
}

struct ShelfPurchase {
    bool bought = false;
    bool dollars = false;
};

// Pays the row's first price, shows the money spent and grants one; `who`
// names the station in the log line; `openShop` opens the currency shop when
// the money is short.
ShelfPurchase BuyShelfItem(const ItemManager::ItemInfoPtr& item, const std::string& who,
                           const std::function<void()>& openShop);
