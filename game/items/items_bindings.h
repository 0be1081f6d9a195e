#pragma once
// The services the items folder provides to core: the saved game's general
// info and the item code of a variable name. game/main calls this once at
// start-up; before it (or in a program without game/main) those services
// answer their defaults and log once.
void BindItemsServices();
