#pragma once
// The bubble layer of the main screen: it copies the bubble template into the
// left or right edge column and removes the area bubbles whose area became
// the current one. Area bubbles of an area left of the current one stand on
// the left, of one to its right on the right; an area not open yet counts as
// left. Quest and story bubbles always stand on the left.
//
// Nothing is created while a tutorial runs, for the area the player is in,
// or for an area event that is only being restored (isSaving). A layer
// without its template or columns creates nothing.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/main/area_manager.h"

class UI_Main_EventWidget;

class UI_Main_EventWidgetManager : public engine::Component {
    ENGINE_COMPONENT(UI_Main_EventWidgetManager, engine::Component)
public:
    void Init_Widget(const std::string& imageName, AreaManager::Area_Flag area, bool isSaving,
                     const std::string& color);
    void Init_QuestWidget(const std::string& code, const std::string& customerName);
    void Init_QuestClearWidget(const std::string& code, const std::string& customerName);
    void Init_StoryWidget(const std::string& chapter);
    // Removes the area bubbles that point to the current area; run each frame.
    void Reset();
    static int Get_AreaIndex(AreaManager::Area_Flag flag) { return AreaManager::Get_AreaIndex(flag); }
    // The bubbles still standing, in creation order.
    std::vector<UI_Main_EventWidget*> Widgets() const;

    engine::Handle<engine::GameObject> m_widget;
    engine::Handle<engine::GameObject> m_leftSide, m_rightSide;
    // Life time of an area bubble, seconds.
    float m_time = 0.0f;
    std::vector<engine::Handle<UI_Main_EventWidget>> m_widgets;

public:  // life cycle
    void Update() override { Reset(); }

private:
    UI_Main_EventWidget* NewWidget(bool isLeft);
    void PlaySound(const char* clip);
};
