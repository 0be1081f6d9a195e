#pragma once
// The language of the running game. Its enumerator name ("kor", "jp", "eng")
// is the suffix of every language-dependent table file. This edition ships
// English only, so each new scene "Main" starts in English whatever the
// option screen last stored.
#include <string>

#include "game/core/singleton.h"

class LanguageManager : public Singleton<LanguageManager> {
    ENGINE_COMPONENT(LanguageManager, engine::Component)
public:
    enum class Language { kor = 0, jp = 1, eng = 2, end = 3 };

    Language CURRENT_LANGUAGE() const { return m_currentLanguage; }
    // Back to the edition's language (eng).
    void Set_Language();
    // `end` and values outside the enumeration are refused with a log line.
    void Set_Language(Language language);

    // "kor", "jp", "eng"; "" for anything else.
    static std::string Get_LanguageName(Language language);

    // Scene field; reset to eng when the manager is created.
    Language m_currentLanguage = Language::eng;

protected:
    void Awake() override;
};
