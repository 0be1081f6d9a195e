#pragma once
// The service the ui folder provides to core: the row loaders' text codes,
// looked up in the popup layer's text table. game/main calls this once at
// start-up; before it every code comes back unchanged (the interface's
// default) and one line is logged.
void BindUiServices();
