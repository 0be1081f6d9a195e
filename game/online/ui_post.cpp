/*
 * Remembers the last mail category asked for and adds kit days to one saved string.
 */
#include "game/online/ui_post.h"

#include "game/items/save_manager.h"

ENGINE_REGISTER(UI_Post) {}

void UI_Post::Init_Mail(const std::string& category) {
    engine::Debug::Log("UI_Post: Init_Mail " + category + " (no mail list yet)");
    m_category = category;
}

void UI_Post::Add_Mail_forKit(int date) {
    engine::Debug::Log("UI_Post: TODO(online) kit mail for " + std::to_string(date) + " (no post box yet)");
    SaveManager* save = SaveManager::instance();
    // Appends without looking, so the same day given twice is stored twice.
    save->Save_GeneralInfo("kit_subscription_Mail", save->Get_GeneralInfo("kit_subscription_Mail") + "/" + std::to_string(date));
}
