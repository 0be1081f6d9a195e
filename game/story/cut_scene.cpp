/*
 * Shows story pages by copying an origin object under the host and letting the copy fill itself.
 * CutScene::Init picks the title or the picture origin, names the copy after the page key and
 * passes it the texts and picture. Copies stay and pile up while successive pictures belong to one
 * set; a picture of another set clears them first. The previous picture's name and the list of
 * copies are the state that links one call to the next.
 */
#include "game/story/cut_scene.h"

#include <optional>

#include "engine/math/mathf.h"
#include "engine/world/world_render.h"
#include "game/core/resource_manager.h"

ENGINE_REGISTER(CutScene_Page) {
    t.Field("m_texts", &CutScene_Page::m_texts);
    t.Field("m_image", &CutScene_Page::m_image);
}

ENGINE_REGISTER(CutScene_Title) {
    t.Field("m_script1", &CutScene_Title::m_script1);
    t.Field("m_script2", &CutScene_Title::m_script2);
    t.Field("m_image", &CutScene_Title::m_image);
}

ENGINE_REGISTER(CutScene) {
    t.Field("m_hanaTitle", &CutScene::m_hanaTitle);
    t.Field("m_cutPageOrigin", &CutScene::m_cutPageOrigin);
    t.Field("m_image", &CutScene::m_image);
    t.Field("m_texts", &CutScene::m_texts);
    t.Field("m_prevImageName", &CutScene::m_prevImageName, false);
    t.Field("m_cutClones", &CutScene::m_cutClones, false);
}

namespace {

using ATLAS = ResourceManager::ATLAS;

void ShowPicture(engine::Image* image, ATLAS atlas, const std::string& name) {
    if (!image) return;
    // The sprite goes in first, because the native size is taken from it.
    image->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, name));
    image->SetNativeSize();
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

// ---- layout rows ---------------------------------------------------------------------

int CutSceneTextPosition::TextSlot() const {
    // Codes "1" to "4" become slots 0 to 3. Any other code gives -1, and CutScene_Page::Init drops
    // such a row unless it is the image row.
    static const char* const kSlots[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
        if (m_textCode == kSlots[i]) return i;
    return -1;
}

engine::Alignment CutSceneTextPosition::Alignment() const {
    // Values other than "1" and "3" fall to the middle. The enum has to run row by row from 0:
    // width "3" with height "1" gives 0 * 3 + 2 = 2, and two unknown values give 1 * 3 + 1 = 4.
    const int column = m_alignmentW == "1" ? 0 : m_alignmentW == "3" ? 2 : 1;
    const int line = m_alignmentH == "1" ? 0 : m_alignmentH == "3" ? 2 : 1;
    return static_cast<engine::Alignment>(line * 3 + column);
}

int CutSceneTextPosition::FontSize() const {
    const int size = engine::FloatToInt(m_fontSize);
    // A size that converts to 0 or less falls back to the default.
    return size > 0 ? size : engine::FloatToInt(kDefaultFontSize);
}

// ---- a picture page ------------------------------------------------------------------

void CutScene_Page::Init(const CutSceneTexts& texts, const std::string& image, const CutSceneLayout& layout,
                         bool isHana) {
    // The origin may have been switched off by CutScene::Init, so the page turns its own copy on.
    gameObject()->SetActive(true);
    m_texts.clear();
    // Inactive labels are included, and the order in which they are found decides which label
    // serves which slot.
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(true)) m_texts.emplace_back(text);
    if (!m_image.get()) m_image = GetComponentInChildren<engine::Image>(true);
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(kInState);

    // A later row for the same slot replaces an earlier one.
    std::optional<engine::Vector2> pagePos;
    // A null place means the layout has no row for that slot. The pointers refer into layout and
    // are used only within this call.
    std::array<const CutSceneTextPosition*, 4> places{};
    for (const CutSceneTextPosition& row : layout) {
        if (row.IsImage())
            pagePos = engine::Vector2{row.m_pos.x, row.m_pos.y};
        else if (const int slot = row.TextSlot(); slot >= 0)
            places[static_cast<size_t>(slot)] = &row;
    }
    // Without an image row the page is set to the zero position instead of keeping the origin's.
    if (auto* rect = engine::RectTransformOf(gameObject()))
        rect->SetAnchoredPosition(pagePos.value_or(engine::Vector2{}));
    ShowPicture(m_image.get(), isHana ? ATLAS::HanaStory : ATLAS::Story, image);
    // Texts and places are paired by index, so texts must not hold more than the four entries
    // places has.
    for (size_t i = 0; i < texts.size(); ++i) Show_Text(static_cast<int>(i), texts[i], places[i]);
}

void CutScene_Page::Show_Text(int slot, const std::string& text, const CutSceneTextPosition* place) {
    engine::Text* label = slot < static_cast<int>(m_texts.size()) ? m_texts[static_cast<size_t>(slot)].get() : nullptr;
    if (!label) {
        // Only a text that would be lost is logged; an empty one needs no label.
        if (!text.empty())
            engine::Debug::Log("CutScene_Page: no text slot " + std::to_string(slot + 1) + " for \"" + text + "\"");
        return;
    }
    label->gameObject()->SetActive(!text.empty());
    if (text.empty()) return;
    label->SetText(text);
    // The label keeps the position, alignment and size it was copied with.
    if (!place) return;
    label->transform()->SetLocalPosition(place->m_pos);
    label->SetAlignment(place->Alignment());
    label->SetFontSize(place->FontSize());
}

// ---- a title page --------------------------------------------------------------------

void CutScene_Title::Init(const std::string& script1, const std::string& script2, const std::string& image) {
    gameObject()->SetActive(true);
    SetText(m_script1, script1);
    SetText(m_script2, script2);
    ShowPicture(m_image.get(), ATLAS::HanaStory, image);
}

// ---- the host ------------------------------------------------------------------------

std::string CutScene::PictureSet(const std::string& image) { return image.substr(0, image.find('_')); }

void CutScene::Init(const std::string& pageKey, bool isTitle, const CutSceneTexts& texts, const std::string& image,
                    const CutSceneLayout& layout, bool isHana) {
    gameObject()->SetActive(true);
    // The set is the part before the first underscore, so "a_1" followed by "a_2" keeps the
    // earlier page and "b_1" clears it. A name without an underscore is a set of its own.
    if (m_prevImageName.empty() || PictureSet(m_prevImageName) != PictureSet(image)) {
        Clear();
        if (engine::GameObject* origin = m_cutPageOrigin.get()) origin->SetActive(false);
    }
    // Stored only after the comparison, which needs the name from the previous call.
    m_prevImageName = image;

    if (isTitle) {
        // A title uses just the first two texts and ignores the layout.
        if (engine::GameObject* copy = Copy(m_hanaTitle, pageKey))
            if (auto* title = copy->GetComponent<CutScene_Title>()) title->Init(texts[0], texts[1], image);
    } else if (engine::GameObject* copy = Copy(m_cutPageOrigin, pageKey)) {
        if (auto* page = copy->GetComponent<CutScene_Page>()) page->Init(texts, image, layout, isHana);
    }
}

void CutScene::Clear() {
    for (engine::Image* image : GetComponentsInChildren<engine::Image>(false))
        if (image->gameObject() != gameObject()) image->gameObject()->SetActive(false);
    // Hidden as well: a destroy takes effect only at the end of the frame.
    for (const engine::Handle<engine::GameObject>& clone : m_cutClones) {
        // A handle may no longer lead to an object, hence the test before hiding.
        if (engine::GameObject* page = clone.get()) page->SetActive(false);
        engine::Destroy(clone);
    }
    m_cutClones.clear();
}

engine::GameObject* CutScene::Copy(const engine::Handle<engine::GameObject>& origin, const std::string& name) {
    engine::GameObject* source = origin.get();
    if (!source) {
        engine::Debug::LogWarning("CutScene: no page origin for \"" + name + "\"; the page is not shown");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source, transform());
    copy->SetName(name);
    // Clear removes exactly the copies recorded here, so a copy left out would never be destroyed
    // by it.
    m_cutClones.emplace_back(copy);
    return copy;
}
