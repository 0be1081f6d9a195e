#pragma once
// The services the hall folder provides to the ui: the hall's banners, sign
// board, open state and panel (HallService) and the serving tray's slots
// (TrayService). game/main calls this once at start-up; before it those
// services answer their defaults and log once.
void BindHallServices();
