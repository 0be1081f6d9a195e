/*
 * Registers the popup base with the engine, without any fields.
 */
#include "game/ui/popups/popup.h"

ENGINE_REGISTER(Popup) {}
