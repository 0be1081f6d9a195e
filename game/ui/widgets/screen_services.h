#pragma once
// What the lower rooms of the screens folder ask of the higher ones: the
// widgets and the popup layer reach the hub and main screen (ui/main), the
// note book (ui/book) and the option screen (ui/options) only through these,
// so includes keep pointing from widgets up to options. Each room binds the
// interface it provides; unbound, each answers as if its screen were absent:
// nothing opens, nothing is redrawn, no badge shows and no tutorial runs.
#include <string>

#include "engine/core/engine.h"
#include "game/core/provided.h"

class NewIcon;

// The areas of the café strip (ui/main) as bit flags; the number of the set
// bit is the area's index in the strip.
enum class AreaFlag {
    Title = 1,
    Doll_Spnning = 2,
    Doll_Create = 4,
    Hall_First = 8,
    Hall_Sceond = 16,
    Kitchen = 32,
    Tea_Harvest = 64,
    Tea_Roasting = 128
};

// The note book's tabs, in the order of its pages.
enum class BookTab { ITEM = 0, DOLL = 1, CUSTOMER = 2, QUEST = 3, NONE = 4 };
inline constexpr int kBookTabCount = 4;

// The screen hub and the main screen.
class HubScreen {
public:
    static constexpr const char* kServiceName = "HubScreen";
    virtual ~HubScreen() = default;
    // The shop badge's item codes of a sub-category have been seen.
    virtual void Clear_GetItemCodeList(const std::string& subCategory) {}
    // The money display shows the dollars and hearts held.
    virtual void Refresh() {}
    // UI_Main::Set_MainUI on the main screen.
    virtual void Set_MainUI(bool activeMoney, bool activeOther) {}
    // The scripted opening's panel, while it exists and is shown; else null.
    virtual engine::Component* ShownTutorialPanel() { return nullptr; }
    // The main screen's story bubble of a chapter.
    virtual void Init_StoryWidget(const std::string& chapter) {}
    // The main screen's note-book object; null without a main screen.
    virtual engine::GameObject* NoteObject() { return nullptr; }
    // The title area's door opens and the strip moves on to the first hall.
    virtual void OpenTitleDoor() {}
};

// The note book.
class NoteBookScreen {
public:
    static constexpr const char* kServiceName = "NoteBookScreen";
    virtual ~NoteBookScreen() = default;
    // Shows a tab of the book under `note`; without a note, of the scene's book.
    virtual void ChangeCategory(engine::GameObject* note, BookTab tab) {}
    // A tab's "new" badge of the book under `note`; null when it has none.
    virtual NewIcon* TabNewIcon(engine::GameObject* note, BookTab tab) { return nullptr; }
    // True when the item icon sits inside the book's detail popup.
    virtual bool InsideItemPopup(const engine::GameObject* icon) { return false; }
};

// The option screen's pages, opened from the main screen's "more" menu.
class OptionScreen {
public:
    static constexpr const char* kServiceName = "OptionScreen";
    virtual ~OptionScreen() = default;
    virtual void OnClick_Post() {}
    virtual void OnClick_GoToAccountOption() {}
};

// The popup layer's one-line message.
class ToastService {
public:
    static constexpr const char* kServiceName = "ToastService";
    virtual ~ToastService() = default;
    virtual void Initiate_ToastPopup(const std::string& text) {}
};
