/*
 * Forwards the post and account requests of other rooms to the option screen. The screen is looked
 * up on each call, and without one the call does nothing.
 */
#include "game/ui/options/option_bindings.h"

#include "game/core/provided.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/widgets/screen_services.h"

namespace {

class Options : public OptionScreen {
public:
    void OnClick_Post() override {
        if (UI_Option* option = UI_Option::Screen()) option->OnClick_Post();
    }
    void OnClick_GoToAccountOption() override {
        if (UI_Option* option = UI_Option::Screen()) option->OnClick_GoToAccountOption();
    }
};

}  // namespace

void BindOptionScreenServices() { Provided<OptionScreen>::BindStatic<Options>(); }
