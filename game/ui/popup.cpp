/*
 * Registers the Popup component without declaring fields or methods for it.
 */
#include "game/ui/popup.h"

ENGINE_REGISTER(Popup) {}
