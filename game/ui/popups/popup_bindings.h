#pragma once
// Binds what the popup layer's room provides: the row loaders' text codes,
// looked up in its text table (core's TextSource), and the toast the widgets
// show (ToastService). Called once from game/main at start-up; before it every
// code comes back unchanged and no toast shows (each logs once).
void BindPopupServices();
