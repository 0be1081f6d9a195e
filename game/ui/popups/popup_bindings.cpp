#include "game/ui/popups/popup_bindings.h"

#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/screen_services.h"

namespace {

// A scene without the popup layer (the splash, a test's own) has no text
// table: codes come back unchanged there.
class PopupTexts : public TextSource {
public:
    std::string Text(const std::string& code) override {
        PopupManager* popups = engine::Engine::CurrentOrNull() ? PopupManager::Existing() : nullptr;
        return popups ? popups->GetOutputContext(code) : code;
    }
};

class Toasts : public ToastService {
public:
    void Initiate_ToastPopup(const std::string& text) override { PopupManager::instance()->Initiate_ToastPopup(text); }
};

}  // namespace

void BindPopupServices() {
    Provided<TextSource>::BindStatic<PopupTexts>();
    Provided<ToastService>::BindStatic<Toasts>();
}
