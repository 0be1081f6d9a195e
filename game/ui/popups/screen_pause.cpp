/*
 * Checks the clock's holders afresh on each call and stores nothing, so a closing screen must drop
 * its own hold before calling Resume, or Resume returns false.
 */
#include "game/ui/popups/screen_pause.h"

#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_services.h"

namespace ScreenPause {

bool IsHeld() {
    if (Provided<ShopService>::Get().HoldsClock()) return true;
    if (Provided<HallService>::Get().IsInteriorMode()) return true;
    return PopupManager::instance()->IsGameTermsShown();
}

bool Resume() {
    if (IsHeld()) return false;
    TimeManager::instance()->Resume();
    return true;
}

}  // namespace ScreenPause
