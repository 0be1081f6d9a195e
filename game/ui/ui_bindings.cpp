// Binds core's TextSource to the popup layer's text table.
#include "game/ui/ui_bindings.h"

#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/ui/popup_manager.h"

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

}  // namespace

void BindUiServices() { Provided<TextSource>::BindStatic<PopupTexts>(); }
