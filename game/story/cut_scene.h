#pragma once
// The pages of a cut scene. `CutScene` hosts them: each page shown is a copy
// of a hidden origin (a picture page or a diary title page) named by its page
// key. Pages whose pictures share the part of the name before the first "_"
// stay on screen together; another picture set clears the screen first. The
// copies and the last picture name outlast a cut scene, so a later one whose
// first picture belongs to the same set is added to the old screen.
//
// How it fails: a missing origin, image or text slot is skipped with one log
// line; a picture the atlas lacks shows the resource manager's "none" sprite.
// A layout row for a slot the page does not have is ignored.
#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

// One row of a cut-scene text layout table ("JsonWebtoonTextPos.json",
// "JsonHanaTextPos.json"): where a page's picture or one of its texts goes.
struct CutSceneTextPosition {
    static constexpr float kDefaultFontSize = 28.0f;

    std::string m_code;      // the page key ("Storycode")
    std::string m_textCode;  // "Image", or "1" .. "4" for a text slot
    engine::Vector3 m_pos;
    float m_fontSize = 0.0f;
    float m_alpha = 0.0f;
    std::string m_alignmentW;  // "1" left, "3" right, else centred
    std::string m_alignmentH;  // "1" top, "3" bottom, else the middle line
    std::string m_materialPerset;

    bool IsImage() const { return m_textCode == "Image"; }
    // 0 .. 3 for the rows of "1" .. "4"; -1 for anything else.
    int TextSlot() const;
    engine::Alignment Alignment() const;
    // 28 when the row gives none (0, or a cell that did not read).
    int FontSize() const;
};
using CutSceneLayout = std::vector<CutSceneTextPosition>;
using CutSceneTexts = std::array<std::string, 4>;

// A picture page: a picture and up to four texts (children "Image" and
// "Text1" .. "Text4"), placed by the page's layout rows.
class CutScene_Page : public engine::Component {
    ENGINE_COMPONENT(CutScene_Page, engine::Component)
public:
    static constexpr const char* kInState = "story_cutscene_in";

    void Init(const CutSceneTexts& texts, const std::string& image, const CutSceneLayout& layout, bool isHana);

    std::vector<engine::Handle<engine::Text>> m_texts;  // the four slots, hidden ones included
    engine::Handle<engine::Image> m_image;

private:
    void Show_Text(int slot, const std::string& text, const CutSceneTextPosition* place);
};

// The title page of a diary cut scene: two texts over the chapter's picture.
class CutScene_Title : public engine::Component {
    ENGINE_COMPONENT(CutScene_Title, engine::Component)
public:
    void Init(const std::string& script1, const std::string& script2, const std::string& image);

    engine::Handle<engine::Text> m_script1;
    engine::Handle<engine::Text> m_script2;
    engine::Handle<engine::Image> m_image;
};

class CutScene : public engine::Component {
    ENGINE_COMPONENT(CutScene, engine::Component)
public:
    // Shows one page: a title page (diary only) or a picture page, from the
    // HanaStory atlas for a diary page and the Story atlas otherwise.
    void Init(const std::string& pageKey, bool isTitle, const CutSceneTexts& texts, const std::string& image,
              const CutSceneLayout& layout, bool isHana);
    // Hides the pictures under the host and destroys every page copy.
    void Clear();
    // The part of a picture name before its first "_": pages of one set.
    static std::string PictureSet(const std::string& image);

    engine::Handle<engine::GameObject> m_hanaTitle;      // origin of a title page
    engine::Handle<engine::GameObject> m_cutPageOrigin;  // origin of a picture page
    engine::Handle<engine::Image> m_image;
    std::vector<engine::Handle<engine::Text>> m_texts;
    std::string m_prevImageName;
    std::vector<engine::Handle<engine::GameObject>> m_cutClones;

private:
    engine::GameObject* Copy(const engine::Handle<engine::GameObject>& origin, const std::string& name);
};
