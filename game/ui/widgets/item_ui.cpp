/*
 * Draws one item as a picture, a tinted thread with its outline or a looping skeleton animation,
 * and handles taps on it. The two Initialize forms that take an item code load it through the base
 * class, clear the last picture and draw; the form, One or Two, decides sizes, atlases and the
 * order of tinting. Draw sets the render type first, because that resets the colour and hides the
 * extra icon, and then fills the parts. Roulette and pass items are drawn in list form and get
 * their count and colours afterwards. m_itemInfo has to be set before Draw runs.
 */
#include "game/ui/widgets/item_ui.h"

#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/select_scroll.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(Item_UI) {
    t.Field("m_textCount", &Item_UI::m_textCount);
    t.Field("m_spine", &Item_UI::m_spine);
    t.Field("m_spineIcon", &Item_UI::m_spineIcon);
    t.Field("m_sprite", &Item_UI::m_sprite);
    t.Field("m_spriteIcon", &Item_UI::m_spriteIcon);
    t.Field("m_line", &Item_UI::m_line);
    t.Field("m_selectScroll", &Item_UI::m_selectScroll);
    t.Field("m_subInfo", &Item_UI::m_subInfo);
    engine::DeclareMethod(t, "OnClick", &Item_UI::OnClick);
}

namespace {

using ATLAS = ResourceManager::ATLAS;

constexpr engine::Color kWhite = engine::Color::white();
// Serves both as the tint of an inactive pass item and as the amount taken off a thread's colour.
constexpr engine::Color kGreyHalf{Constant::g_colGrey.r, Constant::g_colGrey.g, Constant::g_colGrey.b, 0.5f};

std::shared_ptr<engine::Sprite> SpriteOf(ATLAS atlas, const std::string& name) {
    return ResourceManager::instance()->Get_Sprite(atlas, name);
}

// Passing false for nativeSize keeps the current size, for callers that set the size later or want
// it left.
void SetPicture(engine::Image* image, ATLAS atlas, const std::string& name, bool nativeSize = true) {
    if (!image) return;
    image->SetSprite(SpriteOf(atlas, name));
    if (nativeSize) image->SetNativeSize();
}

void Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void Paint(engine::Graphic* graphic, engine::Color colour) {
    if (graphic) graphic->SetColor(colour);
}

// Keeps empty parts and gives at least one: "a__b" gives "a", "" and "b", and an empty text gives
// one empty part. So front() and back() can be used on the result without a check.
std::vector<std::string> SplitUnderscore(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

struct SubInfoText {
    const char* subInfo;
    const char* code;
};
constexpr SubInfoText kCategoryNames[] = {
    {"peppermint", "system_0263"}, {"sweet", "system_0265"}, {"flower", "system_0262"}, {"fruit", "system_0264"}};

struct PaperPart {
    const char* subInfo;
    const char* sprite;
};
constexpr PaperPart kPaperParts[] = {{"body", "paper_body"}, {"head", "paper_head"}, {"ear", "paper_ear"},
                                     {"leg", "paper_leg"},   {"tail", "paper_tail"}, {"set", "paper_set"}};

}  // namespace

// ---- threads -------------------------------------------------------------------

// A text that is no colour gives transparent black, the colour parser's zero value.
engine::Color ThreadTintOf(const ItemManager::ItemInfo& item) {
    engine::Color colour;
    // Just the first tint counts; with none, the parser is handed a bare "#".
    const std::string text = item.m_colTint.empty() ? std::string() : item.m_colTint.front();
    if (!engine::TryParseHtmlColor("#" + text, colour)) {
        engine::Debug::Log("Item_UI: item " + std::to_string(item.m_iItemCode) + " has no colour in its tint \"" +
                           text + "\"; it is drawn transparent");
        // Set here so that the result does not depend on what a failed parse left in the variable.
        colour = engine::Color::clear();
    }
    return colour;
}

// A normal thread has an outline of its own, "line_" plus its sprite name, while the special ones
// share one. Other kinds give an empty name, on which DrawThread leaves the copied sprite in
// place.
std::string ThreadLineSpriteOf(const ItemManager::ItemInfo& item) {
    if (item.m_strSubInfo == "normal") return "line_" + item.m_strMainSpriteName;
    if (item.m_strSubInfo == "special") return "line_special_thread";
    return {};
}

// ---- binding -------------------------------------------------------------------

engine::Image* Item_UI::MainPicture() {
    // An assigned image wins; without one the child "Image" is looked up and kept. When that fails
    // too the result is null, and the search runs again on the next call.
    if (!m_sprite)
        if (engine::Transform* child = transform()->Find("Image"))
            m_sprite = child->gameObject()->GetComponent<engine::Image>();
    return m_sprite.get();
}

bool Item_UI::Initialize(int itemCode) {
    // A refused code returns before the picture is touched, since Draw reads m_itemInfo without a
    // check.
    if (!Item::Initialize(itemCode)) return false;
    ClearPicture();
    Draw(Form::One);
    Refresh();
    return true;
}

bool Item_UI::Initialize(int itemCode, SelectScroll* list) {
    if (!Item::Initialize(itemCode)) return false;
    m_selectScroll = list;
    // A value left from InitUI_SubInfo would make Set_Name give the category's name instead of the
    // item's.
    m_subInfo.clear();
    ClearPicture();
    // Without a list the buttons work just inside the item popup; with one they keep the state
    // they had.
    if (!list) SetButtons(InsideItemPopup());
    Draw(Form::Two);
    Refresh();
    return true;
}

// Rebinds the list without redrawing. The buttons work with a list, and without one when the item
// sits in the item popup or the spinning screen.
void Item_UI::Initialize(SelectScroll* list) {
    m_selectScroll = list;
    bool enabled = list != nullptr;
    if (InsideItemPopup() || InsideSpinningScreen()) enabled = true;
    SetButtons(enabled);
}

void Item_UI::SetButtons(bool enabled) {
    if (auto* own = GetComponent<engine::Button>()) own->SetEnabled(enabled);
    if (auto* first = GetComponentInChildren<engine::Button>(true)) first->SetEnabled(enabled);
}

bool Item_UI::InsideItemPopup() const { return Provided<NoteBookScreen>::Get().InsideItemPopup(gameObject()); }

bool Item_UI::InsideSpinningScreen() const {
    // When the service gives no type for the panel, the answer is false.
    const engine::TypeInfo* spinning = Provided<HubPanelTypes>::Get().PanelType(HubPanel::Spinning);
    return spinning && gameObject()->GetComponentInParent(*spinning, true) != nullptr;
}

void Item_UI::Refresh() {
    if (m_itemInfo) return;
    gameObject()->SetActive(false);
    engine::Debug::Log("Item_Kitchen Refresh() : ItemInfo is null");
}

// ---- drawing ---------------------------------------------------------------------

void Item_UI::ClearPicture() {
    // Removes what the last item left: a thread's overlay here and the tint below, which would
    // otherwise colour the next picture.
    if (engine::GameObject* line = m_line.get()) engine::Destroy(line);
    m_line.reset();
    Paint(MainPicture(), kWhite);
}

// Types other than SPRITE and SPINE just clear the picture. The small icon goes off for both of
// those, so DrawPaperIcon has to run after this.
void Item_UI::Set_RenderType(Render_Type type) {
    ClearPicture();
    const bool spine = type == Render_Type::SPINE;
    if (type != Render_Type::SPRITE && !spine) return;
    Show(m_spine.get(), spine);
    Show(m_spineIcon.get(), spine);
    Show(MainPicture(), !spine);
    Show(m_spriteIcon.get(), false);
}

void Item_UI::Draw(Form form) {
    const ItemManager::ItemInfo& item = *m_itemInfo;
    // These two are matched by variable name ahead of everything else, so a spine name or a
    // category on them has no effect.
    if (item.m_strVariableName == "Dollar" || item.m_strVariableName == "Heart") {
        Set_RenderType(Render_Type::SPRITE);
        SetPicture(MainPicture(), ATLAS::Item_SpecialShop,
                   item.m_strVariableName == "Dollar" ? "item_dollar2" : "item_heart1");
        if (engine::Image* main = MainPicture()) main->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        return;
    }
    if (!item.m_strSpineName.empty()) return DrawSpine(form);

    Set_RenderType(Render_Type::SPRITE);
    const Picture picture = ChoosePicture(form);
    // DrawThread sets its own sprite, size and colour, so the common steps below are skipped.
    if (picture.threadOverlay) return DrawThread(form);
    engine::Image* main = MainPicture();
    // An unrecognised paper part keeps the picture it had.
    if (!picture.name.empty()) SetPicture(main, picture.atlas, picture.name, false);
    // Runs for a kept picture as well, which is why SetPicture is told to leave the size.
    if (main) main->SetNativeSize();
    if (picture.paperIcon) DrawPaperIcon();
}

// The icon is named after the animation: "idle" would play "idle" and show "idle_icon". It takes
// its native size in list form and keeps its current size otherwise.
void Item_UI::DrawSpine(Form form) {
    Set_RenderType(Render_Type::SPINE);
    PlayAnimation(m_itemInfo->m_strSpineName);
    SetPicture(m_spineIcon.get(), ATLAS::Item_Dummy, m_itemInfo->m_strSpineName + "_icon", form == Form::Two);
}

void Item_UI::PlayAnimation(const std::string& name) {
    engine::SkeletonGraphic* spine = m_spine.get();
    if (!spine) return;
    spine->Initialize(true);
    try {
        spine->state().SetAnimation(0, name, true);
        m_missingAnimation.clear();
    } catch (const engine::SkeletonError& error) {
        // Repeats of the same missing name in a row give one warning. Another missing name, or the
        // same one after a success, is reported again.
        if (m_missingAnimation == name) return;
        m_missingAnimation = name;
        engine::Debug::LogWarning("Item_UI '" + gameObject()->name() + "': skeleton \"" + spine->skeletonDataName() +
                                  "\" cannot play \"" + name + "\" (" + error.what() + "); it keeps its pose");
    }
}

// The order of the tests decides when several fit: the category goes before the sub-category, so
// "paper" within "interior" is drawn as interior. There, main name "shelf_2" gives
// "thumbnail_shelf_2", while a table or a coaster keeps the plain name. The two flags after the
// name ask for the thread overlay and the paper icon.
Item_UI::Picture Item_UI::ChoosePicture(Form form) const {
    const ItemManager::ItemInfo& item = *m_itemInfo;
    const std::string& main = item.m_strMainSpriteName;
    const std::string& sub = item.m_strSubCategory;
    if (item.m_strCategory == "interior") {
        if (sub == "table")
            return form == Form::Two ? Picture{ATLAS::Interior_Thumbnail, main} : Picture{ATLAS::Interior, main};
        if (sub == "coaster") return {ATLAS::Interior, main};
        return {ATLAS::Interior_Thumbnail, "thumbnail_" + main};
    }
    if (engine::Contains(item.m_strCategory, "dolldeco")) return {ATLAS::Item_Doll, "thumbnail_" + main};
    if (sub == "thread") return {ATLAS::Item_Doll, main, true};
    if (form == Form::Two && engine::Contains(item.m_strVariableName, "SeasonPass"))
        return {ATLAS::Item_Dummy, "SeasonPass_" + Provided<SeasonService>::Get().CurrentSeasonCode()};
    if (sub == "paper") return {ATLAS::Item_Doll, PaperPicture(form), false, true};
    if (form == Form::Two && item.m_strVariableName == "Ice") return {ATLAS::Item_SpecialShop, "machine_ice"};
    return {ATLAS::Item_Dummy, main};
}

// "" when the part is not one the list form knows: the picture stays.
std::string Item_UI::PaperPicture(Form form) const {
    const std::string& part = m_itemInfo->m_strSubInfo;
    // kPaperParts also holds "set", which belongs to the list form, so form One has to leave
    // before the search.
    if (form == Form::One && part == "set") return {};
    for (const PaperPart& p : kPaperParts)
        if (part == p.subInfo) return p.sprite;
    return {};
}

// The one-argument form tints before copying, so its overlay carries the
// tint; the list form copies the white picture and tints afterwards.
void Item_UI::DrawThread(Form form) {
    engine::Image* main = MainPicture();
    if (!main) return;
    const ItemManager::ItemInfo& item = *m_itemInfo;
    SetPicture(main, ATLAS::Item_Doll, item.m_strMainSpriteName, false);
    const engine::Color tint = ThreadTintOf(item);
    if (form == Form::One) Paint(main, tint);

    // Copied after the sprite is set, so a thread without an outline name shows the same sprite in
    // both layers.
    engine::GameObject* copy = engine::Instantiate(main->gameObject(), transform(), false);
    // Right above the picture, so the count label stays readable over both.
    copy->transform()->SetSiblingIndex(main->transform()->GetSiblingIndex() + 1);
    m_line = copy;
    auto* line = copy->GetComponent<engine::Image>();
    if (const std::string outline = ThreadLineSpriteOf(item); !outline.empty())
        line->SetSprite(SpriteOf(ATLAS::Item_Doll, outline));
    line->SetNativeSize();
    // Both forms lay the copy over the picture, but the list form takes over the picture's scale
    // while form One fixes the copy's scale at one.
    if (form == Form::Two) {
        copy->transform()->SetLocalScale(main->transform()->localScale());
        copy->transform()->SetLocalPosition(main->transform()->localPosition());
    } else {
        copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* rect = engine::RectTransformOf(copy))
            if (auto* mainRect = engine::RectTransformOf(main)) rect->SetAnchoredPosition(mainRect->anchoredPosition());
    }
    if (form == Form::Two) Paint(main, tint);
    main->SetNativeSize();
}

// "Icon_" + the first and last parts of the main name ("paper_ear_7" gives
// "Icon_paper_7").
void Item_UI::DrawPaperIcon() {
    engine::Image* icon = m_spriteIcon.get();
    if (!icon) return;
    // Needed because Set_RenderType has switched the icon off earlier in the same draw.
    icon->gameObject()->SetActive(true);
    // A name without an underscore gives the same part twice: "paper" becomes "Icon_paper_paper".
    const std::vector<std::string> parts = SplitUnderscore(m_itemInfo->m_strMainSpriteName);
    icon->SetSprite(SpriteOf(ATLAS::Item_Doll, "Icon_" + parts.front() + "_" + parts.back()));
}

// ---- counts, colours, names ------------------------------------------------------

bool Item_UI::Init_roulette(int itemCode, int count) {
    if (!Item::Initialize(itemCode)) return false;
    // The null picks the list form, which drops the old list and enables the buttons just inside
    // the item popup.
    Initialize(itemCode, nullptr);
    if (engine::Text* label = m_textCount.get())
        label->SetText(m_itemInfo->m_strVariableName == "Dollar" ? engine::FormatMoney(count) : std::to_string(count));
    return true;
}

void Item_UI::Init_PassItem(int itemCode, int count, bool active) {
    // Colours come last because drawing resets the picture to white or to its tint. A refused code
    // leaves the old colours alone.
    if (Init_roulette(itemCode, count)) ApplyPassColours(active);
}

// Colours are not clamped: a tint darker than the grey goes below zero, as
// the greying was tuned.
void Item_UI::ApplyPassColours(bool active) {
    const engine::Color colour = active ? kWhite : kGreyHalf;
    Paint(m_spine.get(), colour);
    Paint(m_spineIcon.get(), colour);
    Paint(m_spriteIcon.get(), colour);
    engine::Image* main = MainPicture();
    if (m_itemInfo->m_strSubCategory != "thread") return Paint(main, colour);
    // An active thread keeps the tint it was drawn with; painting it white would wipe out its
    // colour.
    if (active || !main) return;
    // Works from the colour now on the picture, so it relies on a fresh draw before it; a second
    // pass would subtract again. A red of 1.0 gives 0.381 and one of 0.5 gives -0.119.
    const engine::Color now = main->color();
    Paint(main, {now.r - kGreyHalf.r, now.g - kGreyHalf.g, now.b - kGreyHalf.b, 0.5f});
    if (engine::GameObject* line = m_line.get()) Paint(line->GetComponent<engine::Image>(), kGreyHalf);
}

void Item_UI::InitUI_SubInfo(const std::string& subInfo) {
    // From here on Set_Name answers for the category, until the list form of Initialize clears
    // this.
    m_subInfo = subInfo;
    Set_RenderType(Render_Type::SPRITE);
    SetPicture(MainPicture(), ATLAS::Item_Dummy, "category_" + subInfo);
}

std::string Item_UI::Set_Name() {
    // A stored sub-info goes first: "flower" gives the text of system_0262, and one that
    // kCategoryNames lacks gives an empty name. Without it the item's own name is used, or an
    // empty one when no item is set.
    if (m_subInfo.empty()) return m_itemInfo ? m_itemInfo->m_strKorName : std::string();
    for (const SubInfoText& entry : kCategoryNames)
        if (m_subInfo == entry.subInfo) return TextTable::Resolve(entry.code);
    return {};
}

// ---- taps ------------------------------------------------------------------------

void Item_UI::OnClick() {
    // The two steps are independent: an item with a list inside the popup both moves to the centre
    // and shows its name.
    if (SelectScroll* list = m_selectScroll.get()) list->ChangeCenter(gameObject());
    if (InsideItemPopup()) Provided<ToastService>::Get().Initiate_ToastPopup(Set_Name());
}

// Looks the list up among the parents instead of using m_selectScroll, so it also works for an
// item that was not bound to a list.
void Item_UI::OnMouseDown() {
    if (SelectScroll* list = GetComponentInParent<SelectScroll>()) list->ChangeCenter(gameObject());
}
