#include "game/ui/popups/popup_bindings.h"

#include "game/core/provided.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/screen_services.h"

namespace {

class Toasts : public ToastService {
public:
    void Initiate_ToastPopup(const std::string& text) override { PopupManager::instance()->Initiate_ToastPopup(text); }
};
Toasts s_toasts;

}  // namespace

void BindPopupServices() { Provided<ToastService>::Bind(&s_toasts); }
