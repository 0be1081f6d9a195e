#pragma once
// The services the online folder provides to core and the ui: the running
// season (SeasonService), the vote and server-notice popups (OnlineService),
// logins, cloud saves, achievements, the daily check and the season pass of
// the main screen (OnlineScreens) and the season stars of a reward
// (RewardOnline). game/main calls this once at start-up; before it those
// services answer their defaults and log once.
void BindOnlineServices();
