#include "game/story/item_story.h"

// Placeholder; the table items are written in their own change.
ENGINE_REGISTER(Item_Story) {}

void Item_Story::Init(const std::string& itemName) { m_shown = itemName; }
void Item_Story::Set_RenderType(Render_Type) {}
void Item_Story::Clear_Images() {}
void Item_Story::MakeDoll(const std::string&) {}
