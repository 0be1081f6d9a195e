#pragma once
// A wide banner slot of the material shop's list: the picture of one item
// ("banner_" + its main sprite, Banner atlas) that sells the item by its
// currency-shop row when tapped.
//
// How it fails: a missing picture leaves the image empty ("...." in the
// debug log); an item without a currency-shop row, or with a price that is
// no number, sells nothing (one log line). Not enough dollars or hearts:
// the matching popup, nothing paid or granted.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/items/item_manager.h"

class Banner : public engine::Component {
    ENGINE_COMPONENT(Banner, engine::Component)
public:
    static constexpr const char* kSpritePrefix = "banner_";
    static constexpr const char* kConfirmPopup = "simplepopup35";

    void Init(int itemCode);
    // The slot list's relisting: the banner shows nothing until filled again.
    void Clear();
    const ItemManager::ItemInfoPtr& ITEM_INFO() const { return m_info; }
    int ITEM_CODE() const { return m_info ? m_itemCode : 0; }
    // The banner's tap: the confirmation with the row's price.
    void OnClick();
    // The confirmation's right button.
    void Buy_CurrencyItem();

    ItemManager::ItemInfoPtr m_info;
    std::string priceType;
    std::vector<std::string> price = std::vector<std::string>(2);
    int m_itemCode = 0;
    engine::Handle<engine::Image> m_bannerImage;

private:
    bool ReadRow();
    bool Pay(bool hearts, int amount);
};
