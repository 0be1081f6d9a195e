#pragma once
// Picture-page cut scenes over the café: the opening, feature introductions,
// the ending and Hana's diary. Pages are rows of the webtoon and diary page
// tables keyed "<code>_title", "<code>_01" ...; a tap shows the next page and
// the page after the last ends the cut scene. Text placement comes from the
// layout tables "JsonWebtoonTextPos.json" and "JsonHanaTextPos.json"; a
// missing layout leaves the template's places. A code without pages ends at
// once. The hall is closed while one plays and left as it was found after.
#include <string>

#include "game/core/singleton.h"

class CutSceneManager : public Singleton<CutSceneManager> {
    ENGINE_COMPONENT(CutSceneManager, engine::Component)
public:
    void Initiate_CutScene(const std::string& code);
    void Next();
    void End_CutScene();
    // The code playing; empty when none.
    const std::string& Playing() const { return m_strCode; }

    std::string m_strCode;
};
