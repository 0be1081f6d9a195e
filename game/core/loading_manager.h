#pragma once
// Scene "Loading": loads the scene asked for in the background behind a
// progress bar, a random tip, a random tea picture and a spinner, and lets
// the engine switch to it once the load is far enough (progress 0.9).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/tables/popup_rows.h"

class LoadingManager : public engine::Component {
    ENGINE_COMPONENT(LoadingManager, engine::Component)
public:
    // false: the named scene at once in place of the current one. true: scene
    // "Loading" at once, which then loads the named one.
    static void LoadScene(const std::string& sceneName, bool isLoading);

    // Outlive every scene.
    static inline std::string strNextScene;
    static inline float fLoadingPrograss = 0.0f;

    // The progress at which the engine may switch to the loaded scene.
    static constexpr float kActivationProgress = 0.9f;

    // Scene fields.
    std::shared_ptr<engine::SpriteAtlas> m_atlasTea;
    engine::Handle<engine::Image> m_imageTea;
    engine::Handle<engine::Slider> sliderProgress;
    engine::Handle<engine::Text> m_textTip;
    engine::Handle<engine::Text> m_textLoadPercent;
    std::vector<std::shared_ptr<engine::Sprite>> m_logos;  // by LanguageManager::Language
    engine::Handle<engine::Image> m_logoRender;

    // Filled at creation.
    RowMap<std::string, preOutputData> m_preOutputData;
    std::vector<std::string> m_listTip;

    // The load in progress; null until the routine has started it.
    const std::shared_ptr<engine::AsyncOperation>& Operation() const { return m_operation; }

public:  // life cycle
    void Awake() override;
    void Start() override;

private:
    engine::Routine Load();
    std::shared_ptr<engine::AsyncOperation> m_operation;
};

// The spinner: turns its element by a fixed angle every time step.
class LoadingScript : public engine::Component {
    ENGINE_COMPONENT(LoadingScript, engine::Component)
public:
    engine::Handle<engine::Image> image;
    float timeStep = 0.1f;
    float oneStepAngle = 30.0f;
    double startTime = 0.0;

public:  // life cycle
    void Start() override;
    void Update() override;
};

// A simpler loading screen: one fixed tip, the bar following the progress.
class SceneLoading : public engine::Component {
    ENGINE_COMPONENT(SceneLoading, engine::Component)
public:
    std::shared_ptr<engine::SpriteAtlas> m_atlasTea;
    engine::Handle<engine::Image> m_imageTea;
    engine::Handle<engine::Slider> sliderProgress;
    engine::Handle<engine::Text> m_textTip;
    engine::Handle<engine::Text> m_textLoadPercent;
    std::vector<std::string> m_listTip;

public:  // life cycle
    void Awake() override;
    void Update() override;
};

// Shared by both loading screens.
namespace loading {
// The bar's value as a whole percentage: 0.576 shows "57%".
std::string PercentText(float barValue);
// Codes and texts of the pre-loading table's rows of one category, by code
// (the first row of a code is kept). False, with a log line, when the table
// is missing or unreadable.
bool LoadPreOutput(const std::string& tableName, const std::string& category,
                   RowMap<std::string, preOutputData>& into);
// A uniformly drawn sprite of the atlas at its native size; nothing to show
// without an atlas or sprites.
void ShowRandomTea(const std::shared_ptr<engine::SpriteAtlas>& atlas, engine::Image* image);
// A uniformly drawn tip, or the tip text hidden when there is none.
void ShowRandomTip(const std::vector<std::string>& tips, engine::Text* text);
}  // namespace loading
