/*
 * Turns game events into bubbles in the edge columns of the main screen. Each Init_ call first
 * asks whether a tutorial runs, then lets NewWidget copy the template into a column and hands the
 * event's data to the copy, which does its own drawing. NewWidget also notes a handle to the copy
 * in m_widgets. Reset goes through that list every frame to drop dead handles and destroy bubbles
 * the player has caught up with, and Widgets reads the same list for callers.
 */
#include "game/ui/main/ui_main_event_widget_manager.h"

#include <algorithm>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main_event_widget.h"

ENGINE_REGISTER(UI_Main_EventWidgetManager) {
    t.Field("m_widget", &UI_Main_EventWidgetManager::m_widget);
    t.Field("m_leftSide", &UI_Main_EventWidgetManager::m_leftSide);
    t.Field("m_rightSide", &UI_Main_EventWidgetManager::m_rightSide);
    t.Field("m_time", &UI_Main_EventWidgetManager::m_time);
}

namespace {

using Flag = AreaManager::Area_Flag;
using ATLAS = ResourceManager::ATLAS;

bool Tutorial() { return Provided<TutorialHooks>::Get().IsTuto(); }

// What an area bubble shows and plays; areas not listed keep the template's
// picture and play nothing.
struct AreaLook {
    Flag area;
    ATLAS atlas;
    const char* fixedPicture;  // null: the name the caller passed
    const char* sound;         // null: silent
};
// Doll_Spnning shows "thread" whatever name the caller passes, while Doll_Create looks the
// caller's name up in the Icon atlas. The two hall rows have a picture but no sound.
constexpr AreaLook kLooks[] = {
    {Flag::Doll_Spnning, ATLAS::Item_Doll, "thread", "sfx_pop"},
    {Flag::Doll_Create, ATLAS::Icon, nullptr, "sfx_pop"},
    {Flag::Hall_First, ATLAS::Customer, nullptr, nullptr},
    {Flag::Hall_Sceond, ATLAS::Customer, nullptr, nullptr},
    {Flag::Tea_Harvest, ATLAS::Item_Dummy, nullptr, "sfx_pop"},
    {Flag::Tea_Roasting, ATLAS::Item_Dummy, nullptr, "sfx_pop"},
};

// Null means the area has no row. Init_Widget then passes a null picture on, which the bubble
// takes as "keep the template's".
const AreaLook* LookOf(Flag area) {
    for (const AreaLook& look : kLooks)
        if (look.area == area) return &look;
    return nullptr;
}

}  // namespace

// Areas are compared by their position in the strip: with the player at 2, an event at 0 goes to
// the left column and one at 3 to the right. A negative position is below any valid one and so
// falls to the left. The position is worked out once, here; a bubble does not change columns when
// the player moves on.
void UI_Main_EventWidgetManager::Init_Widget(const std::string& imageName, Flag area, bool isSaving,
                                             const std::string& color) {
    if (Tutorial()) return;
    AreaManager* areas = AreaManager::instance();
    const int current = areas->GetCurrentAreaIndex();
    const int target = areas->Get_UseAreaIndex(area);
    if (target == current || isSaving) return;
    const bool isLeft = target < current;
    UI_Main_EventWidget* widget = NewWidget(isLeft);
    if (!widget) return;
    std::shared_ptr<engine::Sprite> picture;
    if (const AreaLook* look = LookOf(area)) {
        // The adventure's return in the garden passes a colour and an icon.
        const ATLAS atlas = area == Flag::Tea_Harvest && !color.empty() ? ATLAS::Icon : look->atlas;
        picture = ResourceManager::instance()->Get_Sprite(atlas, look->fixedPicture ? look->fixedPicture : imageName);
        // Reached only once a bubble exists, so a refused event makes no sound.
        PlaySound(look->sound);
    }
    widget->Init_Widget(picture, isLeft, area, m_time, color);
}

void UI_Main_EventWidgetManager::Init_QuestWidget(const std::string& code, const std::string& customerName) {
    if (Tutorial()) return;
    if (UI_Main_EventWidget* widget = NewWidget(true)) widget->Init_QuestWidget(code, customerName);
}

void UI_Main_EventWidgetManager::Init_QuestClearWidget(const std::string& code, const std::string& customerName) {
    if (Tutorial()) return;
    UI_Main_EventWidget* widget = NewWidget(true);
    if (!widget) return;
    // The customer name is lowered for this kind of bubble only; Init_QuestWidget hands it on as
    // it came.
    widget->Init_QuestClearWidget(code, engine::ToLowerAscii(customerName));
    PlaySound("sfx_new");
}

void UI_Main_EventWidgetManager::Init_StoryWidget(const std::string& chapter) {
    if (Tutorial()) return;
    if (UI_Main_EventWidget* widget = NewWidget(true)) widget->Init_StoryWidget(chapter);
}

// Returns the new bubble still unfilled, or null when there is none to fill, so each caller tests
// the result before its own Init_ call.
UI_Main_EventWidget* UI_Main_EventWidgetManager::NewWidget(bool isLeft) {
    engine::GameObject* source = m_widget.get();
    engine::GameObject* side = (isLeft ? m_leftSide : m_rightSide).get();
    if (!source || !side) {
        engine::Debug::LogWarning("UI_Main_EventWidgetManager: no bubble template or column; no bubble is shown");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source, side->transform());
    // Scripts and tests reach the copies by the template's name.
    copy->SetName(source->name());
    // The template may be kept hidden in the scene; the copy must show all the same.
    copy->SetActive(true);
    auto* widget = copy->GetComponent<UI_Main_EventWidget>();
    if (widget) m_widgets.emplace_back(widget);
    return widget;
}

// A null clip is the silent case of the look table. The sound source is searched among hidden
// children too.
void UI_Main_EventWidgetManager::PlaySound(const char* clip) {
    if (!clip) return;
    if (auto* source = GetComponentInChildren<SoundResource>(true)) source->Play_SFXSound(clip);
}

void UI_Main_EventWidgetManager::Reset() {
    // Dead handles must go first: the loop below uses each widget without a null test.
    std::erase_if(m_widgets, [](const engine::Handle<UI_Main_EventWidget>& h) { return !h; });
    AreaManager* areas = AreaManager::instance();
    const int current = areas->GetCurrentAreaIndex();
    for (const engine::Handle<UI_Main_EventWidget>& h : m_widgets) {
        UI_Main_EventWidget* widget = h.get();
        // Quest and story bubbles have no area: position -1 never matches.
        const int position = areas->Get_UseAreaIndex(widget->GetFlag());
        // A destroyed bubble can still be reachable through its handle for a while, so
        // destroyPending keeps it from being destroyed a second time.
        if (position >= 0 && position == current && !widget->gameObject()->destroyPending()) engine::Destroy(widget->gameObject());
    }
}

// Leaves out bubbles already marked for destruction but does not shorten m_widgets; that is left
// to Reset. The pointers are plain ones, so keep a handle rather than the pointer beyond the
// current use.
std::vector<UI_Main_EventWidget*> UI_Main_EventWidgetManager::Widgets() const {
    std::vector<UI_Main_EventWidget*> alive;
    for (const engine::Handle<UI_Main_EventWidget>& h : m_widgets)
        if (UI_Main_EventWidget* widget = h.get(); widget && !widget->gameObject()->destroyPending())
            alive.push_back(widget);
    return alive;
}
