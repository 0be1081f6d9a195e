/*
 * Sends a button tap or a back-key release to the close call that fits the screen chosen in
 * m_screen. Both inputs end in Close(), which hides nothing itself: the shop service or the main
 * screen does the closing. Start adds the tap listener, and Update watches the back key.
 */
#include "game/ui/main/ui_screen_close.h"

#include "game/core/provided.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(UI_ScreenClose) {
    t.Field("m_screen", &UI_ScreenClose::m_screen);
    t.Order(BackKeyOrder::Screens);
}

void UI_ScreenClose::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &UI_ScreenClose::Close);
}

void UI_ScreenClose::Update() {
    using engine::Input;
    if (!Input::BackReleased() || !PopupManager::instance()->IsTurnOff_All()) return;
    // Consumed before closing, so code that asks for the release later does not act on it too.
    Input::ConsumeBack();
    Close();
}

void UI_ScreenClose::Close() {
    // May be null; the note and option cases then do nothing, while the shop cases do not need it.
    UI_Main* main = UIManager::instance()->UI_MAIN();
    switch (m_screen) {
        case SCREEN::Shop: Provided<ShopScreens>::Get().Close_Shop(); return;
        case SCREEN::SpecialShop: Provided<ShopScreens>::Get().Close_SpecialShop(); return;
        case SCREEN::Decoration: Provided<ShopScreens>::Get().OnClick_Cancle(); return;
        case SCREEN::Note:
            if (main) main->TurnOff_Note();
            return;
        case SCREEN::Option:
            // The option screen gives the café back itself when it is hidden.
            if (main) main->TurnOff_Option();
            return;
    }
}
