/*
 * Runs a scene change behind a loading screen. LoadScene leaves the target's name in a static,
 * which outlives the old scene, and switches to "Loading"; there LoadingManager dresses the screen
 * in Awake, and the routine begun in Start loads the target, publishing its progress in another
 * static. SceneLoading only reads that progress, while LoadingScript turns its picture by itself.
 * The helpers in the namespace serve both screens and accept missing UI elements.
 */
#include "game/core/loading_manager.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "game/core/json_manager.h"
#include "game/core/language_manager.h"

ENGINE_REGISTER(LoadingManager) {
    t.Field("m_atlasTea", &LoadingManager::m_atlasTea);
    t.Field("m_imageTea", &LoadingManager::m_imageTea);
    t.Field("sliderProgress", &LoadingManager::sliderProgress);
    t.Field("m_textTip", &LoadingManager::m_textTip);
    t.Field("m_textLoadPercent", &LoadingManager::m_textLoadPercent);
    t.Field("m_logos", &LoadingManager::m_logos);
    t.Field("m_logoRender", &LoadingManager::m_logoRender);
}

ENGINE_REGISTER(LoadingScript) {
    t.Field("image", &LoadingScript::image);
    t.Field("timeStep", &LoadingScript::timeStep);
    t.Field("oneStepAngle", &LoadingScript::oneStepAngle);
    t.Field("startTime", &LoadingScript::startTime);
}

ENGINE_REGISTER(SceneLoading) {
    t.Field("m_atlasTea", &SceneLoading::m_atlasTea);
    t.Field("m_imageTea", &SceneLoading::m_imageTea);
    t.Field("sliderProgress", &SceneLoading::sliderProgress);
    t.Field("m_textTip", &SceneLoading::m_textTip);
    t.Field("m_textLoadPercent", &SceneLoading::m_textLoadPercent);
}

namespace loading {

// The fraction is cut off, not rounded, so 0.999 still shows "99%" and "100%" waits for a full
// bar.
std::string PercentText(float barValue) { return std::to_string(engine::FloatToInt(barValue * 100.0f)) + "%"; }

bool LoadPreOutput(const std::string& tableName, const std::string& category,
                   RowMap<std::string, preOutputData>& into) {
    std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(tableName, true);
    if (!table) {
        engine::Debug::LogWarning("Loading: no table " + tableName + "; no " + category + " texts");
        return false;
    }
    LoadKeyed(*table, into,
              KeyedLoad<preOutputData, std::string>{.table = tableName,
                                                    .take = WhereCellIs("Category", category),
                                                    .key = KeyByField(&preOutputData::Code)});
    return true;
}

void ShowRandomTea(const std::shared_ptr<engine::SpriteAtlas>& atlas, engine::Image* image) {
    if (!image) return;
    // The draw below needs at least one sprite, since its index runs from 0 to the count less one.
    if (!atlas || atlas->spriteCount() == 0) {
        engine::Debug::LogWarning("Loading: no tea pictures to show");
        return;
    }
    const auto sprites = atlas->GetSprites();
    image->SetSprite(sprites[engine::Random::Index(sprites.size())]);
    image->SetNativeSize();
}

void ShowRandomTip(const std::vector<std::string>& tips, engine::Text* text) {
    if (!text) return;
    // The whole object is switched off, and nothing here switches it on again when a later call
    // does have tips.
    if (tips.empty()) {
        text->gameObject()->SetActive(false);
        return;
    }
    text->SetText(tips[engine::Random::Index(tips.size())]);
}

}  // namespace loading

// ---- LoadingManager ---------------------------------------------------------------

void LoadingManager::LoadScene(const std::string& sceneName, bool isLoading) {
    if (!isLoading) {
        engine::SceneManager::LoadScene(sceneName);
        return;
    }
    strNextScene = sceneName;
    engine::SceneManager::LoadScene("Loading");
    // Clears what an earlier load left behind, so a bar that reads this static does not begin at
    // the old value.
    fLoadingPrograss = 0.0f;
}

void LoadingManager::Awake() {
    fLoadingPrograss = 0.0f;
    const LanguageManager::Language language = LanguageManager::instance()->CURRENT_LANGUAGE();
    // Fills the tips once. If the table cannot be read, the map and the list stay empty and the
    // tip text is hidden below.
    if (m_preOutputData.empty()) {
        const std::string table = "JsonPreOutput_" + LanguageManager::Get_LanguageName(language) + ".json";
        loading::LoadPreOutput(table, "Tip", m_preOutputData);
        for (const auto& [code, row] : m_preOutputData) {
            const std::string& tip = TextOf(row->Korcontext());
            // Rows are unique by code, not by text; a text kept twice would be drawn twice as
            // often as the others.
            if (std::find(m_listTip.begin(), m_listTip.end(), tip) == m_listTip.end()) m_listTip.push_back(tip);
        }
    }
    loading::ShowRandomTea(m_atlasTea, m_imageTea.get());
    loading::ShowRandomTip(m_listTip, m_textTip.get());
    if (engine::Image* logo = m_logoRender.get(); logo && !m_logos.empty()) {
        const auto index = static_cast<size_t>(language);
        // The language's number is the index, so eng (2) needs three logos; with only two, the
        // first one is shown.
        logo->SetSprite(index < m_logos.size() ? m_logos[index] : m_logos.front());
    }
}

void LoadingManager::Start() { StartRoutine("Load", Load()); }

// Loads the target as a coroutine: each co_await gives control back to the engine until the next
// frame, so the screen keeps moving while the load goes on.
engine::Routine LoadingManager::Load() {
    co_await engine::NextFrame();
    // A copy, so the fallback to "Main" leaves the static as the caller set it.
    std::string target = strNextScene;
    if (!engine::SceneManager::SceneExists(target)) {
        // Started without a target (or a wrong one): go on to the game.
        engine::Debug::LogWarning("LoadingManager: no scene \"" + target + "\" to load; loading \"Main\"");
        target = "Main";
    }
    m_operation = engine::SceneManager::LoadSceneAsync(target);
    // Holds the switch back until the loop below releases it.
    m_operation->SetAllowSceneActivation(false);
    fLoadingPrograss = m_operation->progress();
    float timer = 0.0f;
    while (!m_operation->isDone()) {
        co_await engine::NextFrame();
        timer += engine::Time::deltaTime();
        fLoadingPrograss = m_operation->progress();
        // The timer is never reset, so the weight grows each frame: at 0.5 seconds a bar at 0.2
        // with progress 0.6 moves to 0.4. The percentage is read back from the bar, so both show
        // the same eased value.
        if (engine::Slider* bar = sliderProgress.get()) {
            // Eases towards the progress; after a second it sits on it.
            bar->SetValue(engine::Lerp(bar->value(), fLoadingPrograss, timer));
            if (engine::Text* percent = m_textLoadPercent.get()) percent->SetText(loading::PercentText(bar->value()));
        }
        // Tests the real progress, not the eased bar, so a bar that lags behind does not delay the
        // switch. Repeating the call on later frames changes nothing.
        if (fLoadingPrograss >= kActivationProgress) m_operation->SetAllowSceneActivation(true);
    }
}

// ---- LoadingScript ------------------------------------------------------------------

void LoadingScript::Start() { startTime = engine::Time::time(); }

void LoadingScript::Update() {
    const double now = engine::Time::time();
    // At most one step is made per frame, and the wait restarts from the present frame, so lost
    // time is not made up: with a step of 0.1 and frames of 0.04 seconds, the picture turns every
    // 0.12 seconds.
    if (now - startTime < timeStep) return;
    if (engine::Image* element = image.get()) {
        engine::Transform* t = element->transform();
        engine::Vector3 euler = t->localEulerAngles();
        euler.z += oneStepAngle;
        t->SetLocalEulerAngles(euler);
    }
    startTime = now;
}

// ---- SceneLoading -------------------------------------------------------------------

void SceneLoading::Awake() {
    m_listTip.push_back("의견이 있으시다면, 옵션에서 건의하실 수 있답니다.");
    loading::ShowRandomTea(m_atlasTea, m_imageTea.get());
    loading::ShowRandomTip(m_listTip, m_textTip.get());
}

void SceneLoading::Update() {
    if (engine::Slider* bar = sliderProgress.get()) {
        // Takes the shared progress as it is, without the easing that LoadingManager applies to
        // its own bar.
        bar->SetValue(LoadingManager::fLoadingPrograss);
        if (engine::Text* percent = m_textLoadPercent.get()) percent->SetText(loading::PercentText(bar->value()));
    }
    engine::Debug::Log("Update SceneLoading");
}
