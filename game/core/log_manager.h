#pragma once
// The on-screen debug log: a scrolling text panel that also copies every line
// to the engine's debug log, for the SDK test panels. LogManager is an empty
// single instance kept for the scenes that hold one.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/singleton.h"

class LogScript : public engine::Component {
    ENGINE_COMPONENT(LogScript, engine::Component)
public:
    void Log(const std::string& message) { Log("", message); }
    // A non-empty tag leads the line as "[tag]: ". The panel's lines carry the
    // device's local time on a 12-hour clock.
    void Log(const std::string& tag, const std::string& message);
    void ShowHideLog();
    void ClearLog();
    // A blank line, then the view scrolled to its bottom.
    void AddEnter();

    void Start() override;

    engine::Handle<engine::GameObject> scrollLog;  // the scroll view, shown or hidden as a whole
    engine::Handle<engine::GameObject> logView;    // holds the text component
    engine::Handle<engine::Text> logText;          // taken from logView at start
    bool isShowing = false;                        // taken from scrollLog at start
};

class LogManager : public Singleton<LogManager> {
    ENGINE_COMPONENT(LogManager, engine::Component)
};
