/*
 * Sets the badge object's own active state and keeps the requested value.
 */
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(NewIcon) { t.Field("isActive", &NewIcon::isActive); }

void NewIcon::SetIsActive(bool value) {
    gameObject()->SetActive(value);
    isActive = value;
}
