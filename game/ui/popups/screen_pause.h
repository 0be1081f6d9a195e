#pragma once
// The game clock's pause belongs to the screens that take it: a shop screen,
// the special shop, the terms popup and the hall's interior mode. Closing a
// popup or pressing back must not give the clock back while one of them is
// still open underneath, so every resume of the game clock goes through here.
namespace ScreenPause {

// A pausing screen is open.
bool IsHeld();
// Resumes the game clock (TimeManager::Resume) unless a pausing screen is
// open; true when it resumed.
bool Resume();

}  // namespace ScreenPause
