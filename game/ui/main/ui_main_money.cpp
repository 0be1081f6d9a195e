/*
 * Shows the currency held by the item registry and leads to the shop that sells more. Nothing here
 * watches the amounts: after Start the labels change only when Refresh is called, so a currency
 * change needs that call, which UIManager::Refresh passes on.
 */
#include "game/ui/main/ui_main_money.h"

#include "engine/text/format.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/items/item_manager.h"
#include "game/ui/main/main_services.h"

ENGINE_REGISTER(UI_Main_Money) {
    t.Field("m_textCash", &UI_Main_Money::m_textCash);
    t.Field("m_textMoney", &UI_Main_Money::m_textMoney);
}

void UI_Main_Money::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &UI_Main_Money::OnClick);
    Refresh();
}

void UI_Main_Money::Refresh() {
    ItemManager* items = ItemManager::instance();
    // The label named for cash holds the hearts; the dollars go to m_textMoney, where 123456 reads
    // "1,234.56".
    if (engine::Text* cash = m_textCash.get()) cash->SetText(std::to_string(items->Heart()));
    if (engine::Text* money = m_textMoney.get()) money->SetText(engine::FormatMoney(items->Dollar()));
}

void UI_Main_Money::OnClick() {
    SoundManager::instance()->Play_Audio("sfx_button1");
    Provided<ShopScreens>::Get().Open_Shop(ItemManager::SHOP_TYPE::currency);
}
