#include "game/online/ui_post.h"

ENGINE_REGISTER(UI_Post) {}

void UI_Post::Init_Mail(const std::string& category) {
    engine::Debug::Log("UI_Post: Init_Mail " + category + " (no mail list yet)");
    m_category = category;
}
