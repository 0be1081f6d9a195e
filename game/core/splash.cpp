/*
 * Runs the splash scene and fills its notice popup. Start begins a routine that waits kShowSeconds
 * and then hands over to LoadingManager; HealthBtn toggles its notice independently of that wait.
 * The popup depends on order: Initalize stores the type, picks the language, loads that language's
 * table and only then fills the labels and shows itself. The stored type later decides what the
 * two click handlers do.
 */
#include "game/core/splash.h"

#include "game/core/loading_manager.h"
#include "platform/device.h"

namespace {

constexpr const char* kStoreUrlSetting = "store.url";

// The initializer does the work: it defines the setting during static initialization, so
// OnRightClick can read it by the same key. The bool itself is never read.
[[maybe_unused]] const bool s_declared = [] {
    engine::Config::Define(kStoreUrlSetting, "https://play.google.com/store/apps/details?id=com.example.cafe",
                           "the game's page in the store, opened by the splash screen's update notice");
    return true;
}();

// The table this edition ships, for devices whose language has none.
constexpr const char* kShippedPreOutput = "JsonPreOutput_eng.json";

}  // namespace

ENGINE_REGISTER(Splash) {
    t.Field("healthTip", &Splash::healthTip);
    engine::DeclareMethod(t, "HealthBtn", &Splash::HealthBtn);
    engine::DeclareMethod(t, "LoadMainScene", &Splash::LoadMainScene);
}

ENGINE_REGISTER(SplashPopup) {
    t.Field("m_btnL", &SplashPopup::m_btnL);
    t.Field("m_btnR", &SplashPopup::m_btnR);
    t.Field("m_textYes", &SplashPopup::m_textYes);
    t.Field("m_textNo", &SplashPopup::m_textNo);
    t.Field("m_textTitle", &SplashPopup::m_textTitle);
    t.Field("m_textContent", &SplashPopup::m_textContent);
    t.Field("m_eType", &SplashPopup::m_eType);
    t.Field("m_currentLanguage", &SplashPopup::m_currentLanguage);
    engine::DeclareMethod(t, "OnLeftClick", &SplashPopup::OnLeftClick);
    engine::DeclareMethod(t, "OnRightClick", &SplashPopup::OnRightClick);
}

// ---- Splash -----------------------------------------------------------------------

void Splash::Start() {
    engine::Application::SetRecorded("Screen.orientation", "Portrait");
    StartRoutine("LoadMainScene", ShowThenLoad());
}

engine::Routine Splash::ShowThenLoad() {
    co_await engine::WaitForSeconds(kShowSeconds);
    LoadMainScene();
}

void Splash::LoadMainScene() { LoadingManager::LoadScene("Main", true); }

void Splash::HealthBtn() {
    if (engine::GameObject* tip = healthTip.get()) tip->SetActive(!tip->activeSelf());
}

// ---- SplashPopup --------------------------------------------------------------------

std::string SplashPopup::Get_LanguageName(Language language) {
    switch (language) {
        case Language::kor: return "kor";
        case Language::jp: return "jp";
        case Language::eng: return "eng";
        default: return "";
    }
}

// eng is never chosen here: an English device gets kor, and the English table is reached only as
// the fallback in LoadTexts.
void SplashPopup::Set_Language() {
    const std::string& system = engine::Application::systemLanguage();
    m_currentLanguage = system == "Japanese" ? Language::jp : Language::kor;
}

// Rows stay once loaded, so a later Initalize keeps the first table even if the language has
// changed since. For jp the name becomes JsonPreOutput_jp.json.
void SplashPopup::LoadTexts() {
    if (!m_preOutputData.empty()) return;
    const std::string table = "JsonPreOutput_" + Get_LanguageName(m_currentLanguage) + ".json";
    if (!loading::LoadPreOutput(table, "Splash", m_preOutputData) || m_preOutputData.empty()) {
        engine::Debug::LogWarning(std::string("SplashPopup: no notice texts in ") + table + "; using " +
                                  kShippedPreOutput);
        // Drops anything a failed load left behind, so rows of two tables never mix. If the
        // fallback yields no rows either, TextOfCode shows bare codes and the next Initalize tries
        // again.
        m_preOutputData.clear();
        loading::LoadPreOutput(kShippedPreOutput, "Splash", m_preOutputData);
    }
}

// Korcontext is read for every language, because the language is chosen by the table file and not
// by the column.
std::string SplashPopup::TextOfCode(const std::string& code) const {
    // A code without a text shows as itself.
    const auto row = m_preOutputData.Get(code);
    return row && row->Korcontext() ? *row->Korcontext() : code;
}

void SplashPopup::Initalize(TYPE type) {
    m_eType = type;
    Set_Language();
    LoadTexts();
    auto set = [this](const engine::Handle<engine::Text>& text, const char* code) {
        if (engine::Text* t = text.get()) t->SetText(TextOfCode(code));
    };
    set(m_textYes, "context_0005");
    set(m_textNo, "context_0006");
    const bool update = type == TYPE::UPDATE;
    set(m_textTitle, update ? "context_0001" : "context_0003");
    set(m_textContent, update ? "context_0002" : "context_0004");
    // Set both ways, so a popup opened first for INTERNET_ERR gets its left button back when
    // reused for UPDATE.
    if (engine::Button* left = m_btnL.get()) left->gameObject()->SetActive(update);
    gameObject()->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
}

void SplashPopup::OnLeftClick() {
    if (m_eType == TYPE::UPDATE) engine::Application::Quit();
}

void SplashPopup::OnRightClick() {
    if (m_eType == TYPE::UPDATE) platform::OpenURL(engine::Config::Get(kStoreUrlSetting));
    else engine::Application::Quit();
}
