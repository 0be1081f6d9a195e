#pragma once
// The services the production folder provides to the hall and the ui: the
// kitchen's order menu and recipe book codes (KitchenMenu), the roaster's and
// kitchen's state for the note book (BookProduction) and whether a manual
// roast runs (RoastingState). game/main calls this once at start-up; before it
// those services answer their defaults and log once.
void BindProductionServices();
