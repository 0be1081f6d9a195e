/*
 * Registers the marker component, which has no fields to declare.
 */
#include "game/ui/item_popup_ui.h"

ENGINE_REGISTER(ItemPopupUI) {}
