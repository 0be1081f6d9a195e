#pragma once
// Binds what the option screen's room provides to the rooms below it: its
// post and account pages (OptionScreen). Called once from game/main.
void BindOptionScreenServices();
