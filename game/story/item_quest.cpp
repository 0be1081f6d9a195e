/*
 * Draws one quest icon, either as an item of the item table or, for a name the table lacks, as a
 * picture from the icon atlas. Both entry points undo the previous drawing, resolve an item code
 * and then hand over to DrawItem or DrawIconForm. DrawItem picks a layer by the item's category,
 * and Set_RenderType switches the cup, sprite and skeleton layers so that they replace each other.
 * The item drawing methods dereference m_itemInfo, so they may run only after Item::Initialize has
 * succeeded. The template's positions are kept in m_home, because drawing moves and recolours the
 * shared parts.
 */
#include "game/story/item_quest.h"

#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "engine/text/format.h"
#include "game/core/resource_manager.h"
#include "game/dolls/doll_object.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/item_ui.h"

ENGINE_REGISTER(Item_Quest) {
    t.Field("m_cupLayer", &Item_Quest::m_cupLayer);
    t.Field("m_okIcon", &Item_Quest::m_okIcon);
    t.Field("m_textCount", &Item_Quest::m_textCount);
    t.Field("m_skeleton", &Item_Quest::m_skeleton);
    t.Field("m_skeletonIcon", &Item_Quest::m_skeletonIcon);
    t.Field("m_sprite", &Item_Quest::m_sprite);
    t.Field("m_cupImage", &Item_Quest::m_cupImage);
    t.Field("m_spriteIcon", &Item_Quest::m_spriteIcon);
    t.Field("m_baseImage", &Item_Quest::m_baseImage);
    t.Field("m_dollUI", &Item_Quest::m_dollUI);
    t.Field("m_buttonImage", &Item_Quest::m_buttonImage);
    engine::DeclareMethod(t, "OnClick_Item", &Item_Quest::OnClick_Item);
}

namespace {

using ATLAS = ResourceManager::ATLAS;

constexpr float kToastSeconds = 3.0f;
// The repair-mark hp: low enough for both the special and the repair mark.
constexpr int kRepairPreviewHp = 10;
// Applied to the doll layer of a repair item on a page; the display form leaves that layer at full
// size.
constexpr float kRepairPreviewScale = 0.4f;
// Applied to the root transform, so the picture, count and marks shrink together.
constexpr float kGiveScale = 0.5f;

// Accepts null, so a template that lacks a layer still draws the others.
void Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

void SetPicture(engine::Image* image, ATLAS atlas, const std::string& name) {
    if (!image) return;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, name, false));
    // Each new sprite brings its own size, which is why callers adjust the scale and not the size.
    image->SetNativeSize();
}

void SetScale(engine::Component* part, engine::Vector3 scale) {
    if (part) part->transform()->SetLocalScale(scale);
}

void SetAnchored(engine::Component* part, engine::Vector2 position) {
    if (!part) return;
    if (engine::RectTransform* rect = engine::RectTransformOf(part)) rect->SetAnchoredPosition(position);
}

std::vector<std::string> Split(const std::string& text, char at) {
    // Starting with one empty piece means the result is never empty, so callers may use front()
    // and back() freely. "paper_ear_7" gives three pieces, "" gives one empty piece, and two
    // separators in a row give an empty piece between them.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == at)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Icons drawn low on the plate, where the tutorial-style pictures sit.
bool SitsLow(const std::string& name) {
    return OneOf(name, {"button_intreior", "button_camera", "icon_open", "PlantedPot", "guide_hand", "icon_navi_ex",
                        "icon_special_shop", "doll_silhouette", "cup_silhouette", "button_sns", "icon_dry_mildew",
                        "icon_adventure", "button_shelf", "Soul_Gloomy", "Customer_Gloomy", "icon_spinning",
                        "button_option", "icon_reset_ex", "icon_random"});
}

engine::Vector3 IconFormScale(const std::string& name) {
    if (OneOf(name, {"guide_hand", "icon_special_shop"})) return {2.0f, 2.0f, 1.0f};
    if (OneOf(name, {"doll_silhouette", "cup_silhouette", "shelf_2", "icon_dry_mildew"})) return {1.0f, 1.0f, 1.0f};
    if (OneOf(name, {"icon_adventure", "button_shelf", "icon_spinning"})) return {1.8f, 1.8f, 1.8f};
    if (name == "icon_random") return {2.2f, 2.2f, 1.0f};
    // Names without a rule of their own, such as "button_camera", are drawn at three times their
    // size.
    return {3.0f, 3.0f, 1.0f};
}

struct PaperPart {
    const char* subInfo;
    const char* sprite;
};
constexpr PaperPart kPaperParts[] = {
    {"body", "paper_body"}, {"head", "paper_head"}, {"ear", "paper_ear"}, {"leg", "paper_leg"}, {"tail", "paper_tail"}};

}  // namespace

// ---- binding -------------------------------------------------------------------

void Item_Quest::BindChildren() {
    // Gives null for a path the template lacks. The binders below fill only empty handles, so a
    // part wired in the scene takes precedence over the child of the expected name.
    auto child = [this](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    auto image = [&](engine::Handle<engine::Image>& h, const char* path) {
        if (!h)
            if (engine::GameObject* go = child(path)) h = go->GetComponent<engine::Image>();
    };
    auto skeleton = [&](engine::Handle<engine::SkeletonGraphic>& h, const char* path) {
        if (!h)
            if (engine::GameObject* go = child(path)) h = go->GetComponent<engine::SkeletonGraphic>();
    };
    auto object = [&](engine::Handle<engine::GameObject>& h, const char* path) {
        if (!h) h = child(path);
    };
    object(m_cupLayer, "Cup");
    object(m_okIcon, "Ok");
    object(m_baseImage, "Base");
    image(m_cupImage, "Cup/CupImage");
    image(m_sprite, "Sprite");
    image(m_spriteIcon, "PartIcon");
    image(m_skeletonIcon, "SkeletonIcon");
    image(m_buttonImage, "Touch");
    skeleton(m_skeleton, "Skeleton");
    skeleton(m_dollUI, "Doll");
    if (!m_textCount)
        if (engine::GameObject* go = child("Count")) m_textCount = go->GetComponent<engine::Text>();
    // Binding runs before every drawing, but the home values may be taken only once. A second
    // capture would pick up the moved sprite: a currency icon sits 10 above home, so each redraw
    // would climb another 10.
    if (m_home.captured) return;
    // What the template gives, so a redrawn icon starts again from it.
    m_home.captured = true;
    if (engine::RectTransform* rect = m_sprite ? engine::RectTransformOf(m_sprite.get()) : nullptr)
        m_home.sprite = rect->anchoredPosition();
    if (engine::Text* text = m_textCount.get()) m_home.alignment = text->alignment();
}

// The layers and marks of an earlier drawing that a new one must not inherit.
void Item_Quest::ResetDrawing() {
    BindChildren();
    // Destroyed at the frame's end: hidden and renamed now, so a redraw in
    // the same frame never finds two lines.
    if (engine::GameObject* line = m_line.get()) {
        line->SetActive(false);
        line->SetName("Line(Old)");
        engine::Destroy(line);
    }
    m_line.reset();
    if (engine::Image* sprite = m_sprite.get()) {
        // Undoes the thread tint and the red of "icon_sns", which are set on this same image.
        sprite->SetColor(engine::Color::white());
        sprite->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        SetAnchored(sprite, m_home.sprite);
    }
    // Undoes the reduced scale of a repair preview.
    SetScale(m_dollUI.get(), {1.0f, 1.0f, 1.0f});
    // Undoes the centring that ShowCount applies for "Dollar" and "Heart".
    if (engine::Text* text = m_textCount.get()) text->SetAlignment(m_home.alignment);
}

// ---- layers --------------------------------------------------------------------

void Item_Quest::Set_RenderType(Render_Type type) {
    // The part icon and the doll go off for every type, so DrawPaper and Make_Doll have to switch
    // theirs on after this call, not before it.
    Show(m_spriteIcon.get(), false);
    Show(m_dollUI.get(), false);
    bool skeleton = false, sprite = false, cup = false;
    switch (type) {
        // NONE does not mean empty: it selects the cup layer, which tea uses.
        case Render_Type::NONE: cup = true; break;
        case Render_Type::SPRITE: sprite = true; break;
        case Render_Type::SPINE: skeleton = true; break;
        // Any other type leaves the main layers as they are; only the part icon and the doll have
        // been hidden by then.
        default: return;
    }
    Show(m_skeleton.get(), skeleton);
    Show(m_skeletonIcon.get(), skeleton);
    Show(m_sprite.get(), sprite);
    Show(m_cupLayer.get(), cup);
    Show(m_baseImage.get(), false);
}

// ---- the two entry points --------------------------------------------------------

bool Item_Quest::Initialize(int itemCode, int count, TYPE type, const std::string& name,
                            const std::string& questKind) {
    ResetDrawing();
    // A non-zero code wins and the name is not looked up. Only when both give 0 is the name drawn
    // as an icon.
    const int code = itemCode != 0 ? itemCode : CodeOf(name);
    if (code == 0) {
        Reset_ItemInfo();
        // This path skips ApplyNeedState, so the GIVE scale has to be set here as well.
        if (type == TYPE::GIVE) transform()->SetLocalScale({kGiveScale, kGiveScale, kGiveScale});
        DrawIconForm(name);
        return Finish();
    }
    if (!Item::Initialize(code)) {
        engine::Debug::Log("Item_Quest: no item " + std::to_string(code) + " for \"" + name + "\"");
        // By now the earlier drawing has been reset but nothing new drawn, so a caller has to act
        // on the false result.
        return false;
    }
    // Has to come before ShowCount, which reads m_isClear to decide whether the number is still
    // needed.
    ApplyNeedState(count, type, questKind);
    DrawItem(Form::Page, name);
    ShowCount(count);
    return Finish();
}

bool Item_Quest::Initialize_ForDisplay(const std::string& name) {
    ResetDrawing();
    Show(m_dollUI.get(), false);
    Show(m_okIcon.get(), false);
    Show(m_textCount.get(), false);
    m_isClear = false;
    const int code = CodeOf(name);
    // An unknown name and a code that does not load both fall back to the icon form, so unlike
    // Initialize this method never returns false.
    if (code != 0 && Item::Initialize(code))
        DrawItem(Form::Display, name);
    else {
        Reset_ItemInfo();
        DrawIconForm(name);
    }
    return Finish();
}

int Item_Quest::CodeOf(const std::string& name) {
    // 0 stands for "no item" throughout, for an empty name as well as for one the table lacks.
    if (name.empty()) return 0;
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    return info ? info->m_iItemCode : 0;
}

// The touch image stays on top of whatever the drawing added.
bool Item_Quest::Finish() {
    if (engine::Image* touch = m_buttonImage.get()) touch->transform()->SetAsLastSibling();
    return true;
}

// ---- needed items ----------------------------------------------------------------

void Item_Quest::ApplyNeedState(int count, TYPE type, const std::string& questKind) {
    // GIVE and GAIN are never ticked off, so ShowCount prints their number whenever it is not 0.
    // Only NEED goes on to compare with what the player holds.
    switch (type) {
        case TYPE::GIVE:
            transform()->SetLocalScale({kGiveScale, kGiveScale, kGiveScale});
            Show(m_okIcon.get(), false);
            m_isClear = false;
            return;
        case TYPE::GAIN:
            Show(m_okIcon.get(), false);
            m_isClear = false;
            return;
        case TYPE::NEED: break;
    }
    if (!questKind.empty()) {
        // Daily quests: their own check decides; only an empty need is settled here.
        if (count == 0) {
            Show(m_okIcon.get(), false);
            m_isClear = false;
        }
        return;
    }
    // With a need of 3, holding 3 shows the mark and ShowCount hides the number; holding 2 hides
    // the mark and leaves "3" on the plate.
    m_isClear = Held() >= count;
    Show(m_okIcon.get(), m_isClear);
    // A need of 0 passes the comparison above even with nothing held, so the mark it switched on
    // is taken away again. m_isClear keeps the result of the comparison.
    if (count == 0) {
        Show(m_okIcon.get(), false);
        Show(m_textCount.get(), false);
    }
}

// A set doll counts the unlocked ordinary dolls of its set on the shelves.
int Item_Quest::Held() const {
    const ItemManager::ItemInfo& item = *m_itemInfo;
    // Everything but a doll set is counted by its stock in the item table.
    if (item.m_strSubInfo != "spine") return item.m_iItemCount;
    DollShelf* shelf = DollShelf::OfWorkshop();
    if (!shelf) {
        engine::Debug::Log("Item_Quest: no doll shelf to count " + item.m_strVariableName + " on");
        // Without a shelf the set counts as 0, so any need above 0 stays open.
        return 0;
    }
    return shelf->Get_DollCount(item.m_iItemCode, false);
}

void Item_Quest::ShowCount(int count) {
    engine::Text* text = m_textCount.get();
    if (!text) return;
    // A met need shows the mark instead of the number, and a count of 0 shows no number at all.
    if (count == 0 || m_isClear) {
        text->gameObject()->SetActive(false);
        return;
    }
    text->gameObject()->SetActive(true);
    const std::string& name = m_itemInfo->m_strVariableName;
    if (name == "Dollar" || name == "Heart") text->SetAlignment(engine::Alignment::MiddleCenter);
    // Only "Dollar" goes through the money format; "Heart" shares its centring but prints the
    // plain number.
    text->SetText(name == "Dollar" ? engine::FormatMoney(count) : std::to_string(count));
}

// ---- drawing an item of the table -------------------------------------------------

void Item_Quest::DrawItem(Form form, const std::string& name) {
    // The first matching test decides, so the order matters. Threads also carry a main sprite
    // name, and if the general sprite test came earlier they would be drawn as a plain picture
    // without line or tint.
    const ItemManager::ItemInfo& item = *m_itemInfo;
    engine::Image* sprite = m_sprite.get();
    SetScale(sprite, {1.0f, 1.0f, 1.0f});
    if (item.m_strCategory == "Tea") {
        Set_RenderType(Render_Type::NONE);
        SetPicture(m_cupImage.get(), ATLAS::Item_Kitchen, item.m_strMainSpriteName);
        return;
    }
    if (item.m_strCategory == "Currency") {
        Set_RenderType(Render_Type::SPRITE);
        SetPicture(sprite, ATLAS::Icon, item.m_strVariableName == "Dollar" ? "icon_money" : "icon_cash");
        // The offset is added to the template's position, not to the current one, so drawing again
        // lands on the same spot.
        SetAnchored(sprite, m_home.sprite + engine::Vector2{0.0f, 10.0f});
        SetScale(sprite, {3.0f, 3.0f, 3.0f});
        return;
    }
    if (item.m_strSubCategory == "thread") return DrawThread();
    if (item.m_strCategory == "interior") {
        Set_RenderType(Render_Type::SPRITE);
        DrawInterior(name);
        return;
    }
    if (item.m_strSubInfo == "spine" || item.m_strSubCategory == "Repair") {
        // Called for what it switches off. The sprite layer it turns on is hidden again just
        // below, which leaves the doll from Make_Doll as the only picture.
        Set_RenderType(Render_Type::SPRITE);
        Show(m_skeleton.get(), false);
        Show(m_skeletonIcon.get(), false);
        Show(sprite, false);
        Show(m_cupLayer.get(), false);
        Show(m_baseImage.get(), false);
        Make_Doll(item.m_iItemCode);
        if (form == Form::Page && item.m_strSubCategory == "Repair")
            SetScale(m_dollUI.get(), {kRepairPreviewScale, kRepairPreviewScale, kRepairPreviewScale});
        return;
    }
    if (item.m_strSubCategory == "paper") return DrawPaper();
    if (!item.m_strMainSpriteName.empty()) {
        Set_RenderType(Render_Type::SPRITE);
        SetPicture(sprite, ATLAS::Item_Dummy, item.m_strMainSpriteName);
        return;
    }
    // What is left has no main sprite name and is drawn by its animation instead.
    Set_RenderType(Render_Type::SPINE);
    // The layer itself was just switched on, so on a page this test depends on its parents: under
    // an inactive parent the skeleton is not set up. The display form does not wait for that.
    if (form == Form::Display || (m_skeleton && m_skeleton->gameObject()->activeInHierarchy())) DrawSkeleton();
}

// The line is a copy of the picture before it is tinted, so it stays white.
void Item_Quest::DrawThread() {
    Set_RenderType(Render_Type::SPRITE);
    engine::Image* sprite = m_sprite.get();
    if (!sprite) return;
    const ItemManager::ItemInfo& item = *m_itemInfo;
    SetPicture(sprite, ATLAS::Item_Doll, item.m_strMainSpriteName);
    engine::GameObject* copy = engine::Instantiate(sprite->gameObject(), transform(), false);
    copy->SetName("Line");
    // One place after the picture, so the line is drawn over the tinted thread and not under it.
    copy->transform()->SetSiblingIndex(sprite->transform()->GetSiblingIndex() + 1);
    // Remembered so that ResetDrawing can remove the line; otherwise each redraw would add another
    // one.
    m_line = copy;
    if (auto* line = copy->GetComponent<engine::Image>()) {
        // Without an outline sprite the line keeps the thread picture it was copied from.
        if (const std::string outline = ThreadLineSpriteOf(item); !outline.empty())
            SetPicture(line, ATLAS::Item_Doll, outline);
        line->SetNativeSize();
    }
    copy->transform()->SetLocalScale(sprite->transform()->localScale());
    if (engine::RectTransform* rect = engine::RectTransformOf(copy))
        if (engine::RectTransform* from = engine::RectTransformOf(sprite))
            rect->SetAnchoredPosition(from->anchoredPosition());
    sprite->SetColor(ThreadTintOf(item));
}

void Item_Quest::DrawInterior(const std::string& name) {
    // Most kinds are named after the table's main sprite, but the last branch uses the caller's
    // name. A caller that passes an item code therefore has to pass the name too.
    const ItemManager::ItemInfo& item = *m_itemInfo;
    const std::string& main = item.m_strMainSpriteName;
    const std::string& sub = item.m_strSubCategory;
    if (sub == "wall")
        SetPicture(m_sprite.get(), ATLAS::Interior_Thumbnail, "thumbnail_" + main);
    else if (sub == "table")
        SetPicture(m_sprite.get(), ATLAS::Interior_Thumbnail, main);
    else if (sub == "coaster")
        SetPicture(m_sprite.get(), ATLAS::Interior, main);
    else
        SetPicture(m_sprite.get(), ATLAS::Interior_Thumbnail, "thumbnail_" + name);
}

// "Icon_" + the first and last "_"-pieces of the pattern ("paper_ear_7": "Icon_paper_7").
void Item_Quest::DrawPaper() {
    Set_RenderType(Render_Type::SPRITE);
    const ItemManager::ItemInfo& item = *m_itemInfo;
    // Has to follow Set_RenderType, which hides the part icon.
    Show(m_spriteIcon.get(), true);
    // A part this list lacks keeps the picture it had.
    for (const PaperPart& part : kPaperParts)
        if (item.m_strSubInfo == part.subInfo) SetPicture(m_sprite.get(), ATLAS::Item_Doll, part.sprite);
    if (engine::Image* sprite = m_sprite.get()) sprite->SetNativeSize();
    const std::vector<std::string> pieces = Split(item.m_strMainSpriteName, '_');
    // A name without "_" is both first and last piece, so "7" would ask for "Icon_7_7".
    SetPicture(m_spriteIcon.get(), ATLAS::Item_Doll, "Icon_" + pieces.front() + "_" + pieces.back());
}

void Item_Quest::DrawSkeleton() {
    const std::string& animation = m_itemInfo->m_strSpineName;
    if (engine::SkeletonGraphic* skeleton = m_skeleton.get()) {
        skeleton->Initialize(true);
        // An animation the skeleton lacks is only logged, so the icon below still gets its
        // picture.
        try {
            skeleton->state().SetAnimation(0, animation, true);
        } catch (const engine::SkeletonError& error) {
            engine::Debug::LogWarning("Item_Quest: skeleton \"" + skeleton->skeletonDataName() + "\" cannot play \"" +
                                      animation + "\" (" + error.what() + ")");
        }
    }
    SetPicture(m_skeletonIcon.get(), ATLAS::Item_Dummy, animation + "_icon");
}

// ---- the icon form: a picture of the icon atlas for a name the table lacks -------

void Item_Quest::DrawIconForm(const std::string& name) {
    Set_RenderType(Render_Type::SPRITE);
    Show(m_baseImage.get(), false);
    Show(m_okIcon.get(), false);
    m_isClear = false;
    engine::Image* sprite = m_sprite.get();
    SetPicture(sprite, ATLAS::Icon, name);
    if (sprite && name == "icon_sns") sprite->SetColor(Constant::g_colRed);
    // These are fixed positions, not offsets from m_home as for currency. "guide_hand" goes to (0,
    // -9), while a name outside the low list goes to (-5, 57).
    SetAnchored(sprite, SitsLow(name) ? engine::Vector2{0.0f, -9.0f} : engine::Vector2{-5.0f, 57.0f});
    SetScale(sprite, IconFormScale(name));
    if (engine::GameObject* base = m_baseImage.get())
        if (engine::RectTransform* rect = engine::RectTransformOf(base)) rect->SetAnchoredPosition({0.0f, 100.0f});
    // The icon form has no amount to show, whatever count the caller passed.
    Show(m_textCount.get(), false);
}

// ---- the doll preview ------------------------------------------------------------

// "Doll_5" and "Repair_5" both dress pattern 5; the piece after the first
// "_" wins when the name has more.
void Item_Quest::Make_Doll(int) {
    // The pattern is taken from the item's variable name, so m_itemInfo must already describe the
    // doll to be drawn.
    engine::SkeletonGraphic* doll = m_dollUI.get();
    if (!doll || !m_itemInfo) {
        engine::Debug::Log("Item_Quest: no doll preview to dress");
        return;
    }
    const std::string& name = m_itemInfo->m_strVariableName;
    const std::vector<std::string> pieces = Split(name, '_');
    // "Doll_5" has two pieces and gives the last one, "5"; "Doll_5_2" has three and gives the
    // middle one, also "5". A name without "_" is used whole.
    const std::string n = pieces.size() >= 3 ? pieces[1] : pieces.back();
    doll->gameObject()->SetActive(true);
    DollObject::Set_Doll_withSpine({"paper_tail_" + n, "paper_leg_" + n, "paper_body_" + n, "paper_head_" + n,
                                    "paper_ear_" + n},
                                   {}, doll);
    // The marks go on after dressing, and the world transform is updated once they are set. The
    // test looks at the variable name, while DrawItem chooses the scale by sub-category.
    if (name.find("Repair") != std::string::npos) {
        DollObject::Set_Attachment_Spec(doll->skeleton(), kRepairPreviewHp);
        doll->skeleton().UpdateWorldTransform();
    }
}

// Hides the doll preview only; the other layers keep their state.
void Item_Quest::Clear_Images() { Show(m_dollUI.get(), false); }

// ---- taps and the empty check ----------------------------------------------------

void Item_Quest::OnClick_Item() {
    // An icon without a table item has no name to show, so a tap on it does nothing.
    if (!m_itemInfo) return;
    PopupManager::instance()->Initiate_ToastPopup(m_itemInfo->m_strKorName, {}, kToastSeconds);
}

void Item_Quest::Refresh() {
    // Hides the whole object, not a single layer, and only when no item is set; otherwise nothing
    // is redrawn.
    if (m_itemInfo) return;
    gameObject()->SetActive(false);
    engine::Debug::Log("Item_Quest Refresh() : ItemInfo is null");
}
