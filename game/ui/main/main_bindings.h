#pragma once
// Binds what the main screen's room provides to the rooms below it: the
// screen hub and the main screen (HubScreen). Called once from game/main.
void BindMainScreenServices();
