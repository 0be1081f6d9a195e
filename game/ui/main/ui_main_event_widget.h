#pragma once
// One notice bubble: a tap takes the player where something happened. Area
// bubbles point to an area of the strip and live for the layer's time; quest
// and quest-cleared bubbles open the note book's quest page and live 10 s; a
// story bubble plays its Hana chapter and stays until tapped.
//
// Every operation does nothing while a tutorial runs, and a bubble removes
// itself while the hall is being decorated. A quest code the quest table
// lacks gets the ordinary quest colour, with a log line; a picture without a
// sprite shows the placeholder sprite.
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/ui/main/area_manager.h"

class UI_Main_EventWidget : public engine::Component {
    ENGINE_COMPONENT(UI_Main_EventWidget, engine::Component)
public:
    static constexpr float kQuestSeconds = 10.0f;
    static constexpr float kPictureScale = 0.6f;
    static constexpr const char* kQuestColor = "#436257";
    static constexpr const char* kMandatoryColor = "#f98062";
    static constexpr const char* kClearedColor = "#ffa153";
    static constexpr const char* kStoryColor = "#ffffff";

    // image: the sprite already looked up, or null to keep the template's picture.
    void Init_Widget(std::shared_ptr<engine::Sprite> image, bool isLeft, AreaManager::Area_Flag flag, float time,
                     const std::string& color);
    void Init_QuestWidget(const std::string& code, const std::string& customerName);
    void Init_QuestClearWidget(const std::string& code, const std::string& customerName);
    void Init_StoryWidget(const std::string& chapter);
    void OnClick();

    // No flag (0) for quest and story bubbles.
    AreaManager::Area_Flag GetFlag() const { return m_flag; }
    const std::string& Code() const { return m_code; }
    const std::string& Chapter() const { return m_chapter; }

    engine::Handle<engine::Image> m_widgetBase;
    engine::Handle<engine::Image> m_contextImage;
    AreaManager::Area_Flag m_flag = static_cast<AreaManager::Area_Flag>(0);
    float m_time = 0.0f;
    std::string m_code, m_chapter;

public:  // life cycle
    void Update() override;

private:
    bool Refused() const;
    void SetSide(bool isLeft);
    void Paint(const std::string& color);
    void SetPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite);
    void QuestLook(const std::string& code, const std::string& customerName, const std::string& color, bool mark);
    void OutlineCopy();
    void StartTimer(float seconds);
    engine::Routine Timer();
};
