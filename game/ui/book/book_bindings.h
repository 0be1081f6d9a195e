#pragma once
// Binds what the note book's room provides to the rooms below it: its tabs,
// their badges and the detail popup's question (NoteBookScreen). Called once
// from game/main.
void BindNoteBookServices();
