#pragma once
// Binds what the popup layer's room provides to the widgets below it: the
// toast (ToastService). Called once from game/main.
void BindPopupServices();
