/*
 * Copies the held hearts and dollars to two labels. They do not follow the registry by themselves:
 * after Start, a change shows only at the next Refresh.
 */
#include "game/ui/ui_main_money.h"

#include "engine/text/format.h"
#include "game/items/item_manager.h"

ENGINE_REGISTER(UI_Main_Money) {
    t.Field("m_textCash", &UI_Main_Money::m_textCash);
    t.Field("m_textMoney", &UI_Main_Money::m_textMoney);
}

void UI_Main_Money::Refresh() {
    ItemManager* items = ItemManager::instance();
    if (engine::Text* cash = m_textCash.get()) cash->SetText(std::to_string(items->Heart()));
    if (engine::Text* money = m_textMoney.get()) money->SetText(engine::FormatMoney(items->Dollar()));
}
