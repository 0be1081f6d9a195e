// Placeholder until the icon is drawn: binds the item only.
#include "game/story/item_quest.h"

ENGINE_REGISTER(Item_Quest) {}

bool Item_Quest::Initialize(int itemCode, int, TYPE, const std::string&, const std::string&) {
    return Item::Initialize(itemCode);
}
bool Item_Quest::Initialize_ForDisplay(const std::string&) { return true; }
void Item_Quest::Set_RenderType(Render_Type) {}
void Item_Quest::Refresh() {}
void Item_Quest::Make_Doll(int) {}
void Item_Quest::Clear_Images() {}
void Item_Quest::OnClick_Item() {}
