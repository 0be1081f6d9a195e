/*
 * Holds the running game's current language and turns it into the suffix used for table files;
 * Awake and both setters write the one field that readers get.
 */
#include "game/core/language_manager.h"

#include "engine/core/fields.h"

ENGINE_REGISTER(LanguageManager) { t.Field("m_currentLanguage", &LanguageManager::m_currentLanguage); }

void LanguageManager::Awake() {
    // Whatever a scene or a stored option says, a new "Main" starts in English.
    m_currentLanguage = Language::eng;
}

void LanguageManager::Set_Language() { m_currentLanguage = Language::eng; }

void LanguageManager::Set_Language(Language language) {
    // The name doubles as the validity test: end (3) or a cast 7 has an empty name, so the current
    // language stays.
    if (Get_LanguageName(language).empty()) {
        engine::Debug::LogWarning("LanguageManager: no language " + std::to_string(static_cast<int>(language)) +
                                  "; keeping " + Get_LanguageName(m_currentLanguage));
        return;
    }
    m_currentLanguage = language;
}

std::string LanguageManager::Get_LanguageName(Language language) {
    switch (language) {
        case Language::kor: return "kor";
        case Language::jp: return "jp";
        case Language::eng: return "eng";
        default: return "";
    }
}
