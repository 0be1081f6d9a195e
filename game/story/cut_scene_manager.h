#pragma once
// Picture-page cut scenes over the café: the opening, feature introductions,
// the ending and Hana's diary. Pages are rows of the webtoon and diary page
// tables keyed "<code>_title", "<code>_01" .. "<code>_09", "<code>_10" ...; a
// tap on the full-page control shows the next page and the page after the
// last ends the cut scene. Text placement comes from the layout tables
// "JsonWebtoonTextPos.json" and "JsonHanaTextPos.json" (read once, when the
// component is created). A diary cut scene whose page 1 names a reward gives
// it once per code (general "<code>" = "True").
//
// The hall takes no customers while a cut scene plays; at the end it is left
// open or closed as it was when the first of them began, so a closed sign
// board stays closed.
//
// How it fails: a code without pages ends at once, and so does any code on
// a player without its page host (nothing could be tapped through); a
// missing or unreadable layout file gives no rows, and pages keep the
// template's places; a reward that names no item shows a toast and is still
// recorded; a reward count that is not a whole number from 1 to 9999 gives 1.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton.h"
#include "game/story/cut_scene.h"

class CutSceneManager : public Singleton<CutSceneManager> {
    ENGINE_COMPONENT(CutSceneManager, engine::Component)
public:
    using TextPosition = CutSceneTextPosition;
    using TextPositions = std::map<std::string, std::vector<TextPosition>>;  // page key -> rows in file order

    void Awake() override;

    void Initiate_CutScene(const std::string& code);
    void Next();
    void End_CutScene();
    // The code playing; empty when none.
    const std::string& Playing() const { return m_strCode; }

    // Both layout files, webtoon first (the diary's "_jp" file in Japanese).
    void Load_Data();
    // Appends the rows of one layout file; `fileName` without ".json".
    void Load_Data_fromData(const std::string& fileName);
    // "<code>_title" for page 0, "<code>_0N" for 1 .. 9, "<code>_N" from 10 on.
    static std::string PageKey(const std::string& code, int page);

    engine::Handle<engine::Button> m_btnBack;
    engine::Handle<engine::GameObject> m_frame;
    engine::Handle<engine::GameObject> m_skip;
    int m_iIndex = 0;
    std::string m_strCode;
    std::string m_strObject;
    std::string m_strImageNum;
    engine::Handle<CutScene> m_cut;
    std::string m_itemContext;
    TextPositions m_stroyTextPosition;
    bool m_isFirst = false;

private:
    void Show(const std::string& key);
    void Give_Reward();
    void Close_Hall();
    void Restore_Hall();

    // The hall's open flag when the outermost cut scene began.
    std::optional<bool> m_hallOpenBefore;
};
