/*
 * Appends stamped lines to a text component in the scene and passes them on to the debug log.
 * Start has to run first, since it finds the text that Log, ClearLog and AddEnter work on. Without
 * that text those three leave the panel alone, though Log still reaches the debug log.
 */
#include "game/core/log_manager.h"

#include "engine/text/datetime.h"

ENGINE_REGISTER(LogScript) {
    t.Field("scrollLog", &LogScript::scrollLog);
    t.Field("logView", &LogScript::logView);
    // Both are taken again when the script starts.
    t.Field("logText", &LogScript::logText, false);
    t.Field("isShowing", &LogScript::isShowing, false);
    // The panel's own buttons, and scripts that log through it.
    engine::DeclareMethod(t, "ShowHideLog", &LogScript::ShowHideLog);
    engine::DeclareMethod(t, "ClearLog", &LogScript::ClearLog);
    engine::DeclareMethod(t, "AddEnter", &LogScript::AddEnter);
    // Log is overloaded; the cast picks the form with one argument.
    engine::DeclareMethod(t, "Log", static_cast<void (LogScript::*)(const std::string&)>(&LogScript::Log));
}

ENGINE_REGISTER(LogManager) {}

void LogScript::Start() {
    engine::GameObject* view = logView.get();
    logText = view ? view->GetComponent<engine::Text>() : nullptr;
    engine::GameObject* scroll = scrollLog.get();
    // Taken from the scene so that the first ShowHideLog reverses what is really on display.
    isShowing = scroll && scroll->activeSelf();
}

void LogScript::Log(const std::string& tag, const std::string& message) {
    // Tag "Ad" with message "ok" gives "[Ad]: ok"; the panel then puts the time and "::" in front.
    const std::string line = tag.empty() ? message : "[" + tag + "]: " + message;
    engine::Debug::Log(line);
    engine::Text* text = logText.get();
    if (!text) return;
    const std::string stamp = engine::DeviceClock::Now().ToString(engine::DatePatterns::Clock12);
    text->SetText(text->text() + "\n[" + stamp + "]::" + line);
}

void LogScript::ShowHideLog() {
    isShowing = !isShowing;
    if (engine::GameObject* scroll = scrollLog.get()) scroll->SetActive(isShowing);
}

void LogScript::ClearLog() {
    if (engine::Text* text = logText.get()) text->SetText("");
}

void LogScript::AddEnter() {
    engine::Text* text = logText.get();
    if (!text) return;
    text->SetText(text->text() + "\n");
    engine::GameObject* scroll = scrollLog.get();
    engine::ScrollRect* view = scroll ? scroll->GetComponent<engine::ScrollRect>() : nullptr;
    // Without a scroll view on scrollLog, the one above the text is used.
    if (!view) view = text->GetComponentInParent<engine::ScrollRect>(true);
    if (!view) return;
    // The content's size follows the text only after a layout pass; without
    // one the "bottom" would be the old one.
    if (engine::RectTransform* content = view->content()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    view->SetVerticalNormalizedPosition(0.0f);
}
