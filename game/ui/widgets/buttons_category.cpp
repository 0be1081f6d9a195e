#include "game/ui/widgets/buttons_category.h"

#include <map>

#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/text_lookup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(ButtonCategory) {
    t.Field("m_categoryNameText", &ButtonCategory::m_categoryNameText);
    t.Field("m_icon", &ButtonCategory::m_icon);
    t.Field("m_select", &ButtonCategory::m_select);
    t.Field("m_category", &ButtonCategory::m_category);
    engine::DeclareMethod(t, "ClickCategoryButton", &ButtonCategory::ClickCategoryButton);
    engine::DeclareMethod(t, "OnClick_MailCategoryButton", &ButtonCategory::OnClick_MailCategoryButton);
}

ENGINE_REGISTER(ButtonSubCategory) {
    t.Field("m_categoryNameText", &ButtonSubCategory::m_categoryNameText);
    t.Field("m_category", &ButtonSubCategory::m_category);
    t.Field("m_subCategory", &ButtonSubCategory::m_subCategory);
    engine::DeclareMethod(t, "ClickSubCategoryButton", &ButtonSubCategory::ClickSubCategoryButton);
}

namespace {

// Which tab kinds translate a code. The caller of Translate names the kind whose codes it leaves
// out.
enum class TabKind { Both, CategoryOnly, SubOnly };

struct Caption {
    const char* textCode;
    TabKind tabs;
};

// Category code -> caption text code; compared case-sensitively.
const std::map<std::string, Caption>& Captions() {
    static const std::map<std::string, Caption> table = {
        {"all", {"system_0136", TabKind::Both}},        {"Item", {"system_0069", TabKind::Both}},
        {"currency", {"system_0070", TabKind::Both}},   {"package", {"system_0068", TabKind::Both}},
        {"SeasonPass", {"system_0067", TabKind::Both}}, {"tea_mat", {"system_0080", TabKind::Both}},
        {"harvest", {"system_0081", TabKind::Both}},    {"doll", {"system_0082", TabKind::Both}},
        {"tea", {"system_0083", TabKind::Both}},        {"flowertea", {"system_0084", TabKind::Both}},
        {"fruittea", {"system_0084", TabKind::Both}},   {"etc", {"system_0085", TabKind::Both}},
        {"nontea", {"system_0085", TabKind::Both}},     {"cup", {"system_0086", TabKind::Both}},
        {"thread", {"system_0088", TabKind::Both}},     {"cotton", {"system_0089", TabKind::Both}},
        {"paper", {"system_0090", TabKind::Both}},      {"seed", {"system_0091", TabKind::Both}},
        {"pot", {"system_0092", TabKind::Both}},        {"dirt", {"system_0093", TabKind::Both}},
        {"wall", {"system_0071", TabKind::Both}},       {"funiture", {"system_0072", TabKind::Both}},
        {"deco", {"system_0073", TabKind::Both}},       {"walldeco", {"system_0074", TabKind::Both}},
        {"wall_funiture", {"system_0075", TabKind::Both}}, {"ceiling", {"system_0076", TabKind::Both}},
        {"ool", {"system_0179", TabKind::Both}},        {"add", {"fixed_tab_add", TabKind::Both}},
        {"buff", {"fixed_tab_buff", TabKind::Both}},    {"dilution", {"fixed_tab_dilution", TabKind::Both}},
        {"heart", {"fixed_tab_heart", TabKind::Both}},  {"dollar", {"fixed_tab_dollar", TabKind::Both}},
        {"kit", {"fixed_tab_kit", TabKind::Both}},      {"facility", {"fixed_tab_facility", TabKind::Both}},
        {"machine", {"fixed_tab_machine", TabKind::Both}}, {"ticket", {"fixed_tab_ticket", TabKind::Both}},
        {"share", {"fixed_tab_share", TabKind::Both}},
        {"letter", {"system_0137", TabKind::CategoryOnly}}, {"ad", {"system_0139", TabKind::CategoryOnly}},
        {"pack", {"system_0138", TabKind::CategoryOnly}},   {"head", {"system_0371", TabKind::SubOnly}},
        {"ear", {"system_0372", TabKind::SubOnly}},     {"body", {"system_0373", TabKind::SubOnly}},
        {"leg", {"system_0374", TabKind::SubOnly}},     {"tail", {"system_0375", TabKind::SubOnly}},
        {"back", {"system_0376", TabKind::SubOnly}},
    };
    return table;
}

// Gives the translated caption, or the code itself when it is unknown or belongs to the other tab
// kind. "letter" on a category tab resolves system_0137, while on a sub-category tab it stays
// "letter"; "head" works the other way round.
std::string Translate(const std::string& code, TabKind excluded) {
    const auto it = Captions().find(code);
    if (it == Captions().end() || it->second.tabs == excluded) return code;
    return TextTable::Resolve(it->second.textCode);
}

// The scale goes back to one along with the text, so a label scaled elsewhere shows its new
// caption at normal size.
void SetCaption(engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    label->transform()->SetLocalScale(engine::Vector3::one());
}

void PlaySound(const char* clip) { SoundManager::instance()->Play_Audio(clip, false); }

}  // namespace

// TabOwner is no engine component, so each component is tested with a dynamic_cast. An owner of
// another kind does not stop the climb. A null start or no match gives null, which the click
// handlers take as the sign to use their fallback.
TabOwner* FindTabOwner(const engine::GameObject* from, TabOwner::Kind kind) {
    for (engine::Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (engine::Component* c : t->gameObject()->components())
            if (auto* owner = dynamic_cast<TabOwner*>(c); owner && owner->TabOwnerKind() == kind) return owner;
    return nullptr;
}

void ClearTabNewIcon(const engine::Component* tab) {
    if (NewIcon* badge = tab->GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
}

// ---- ButtonCategory -------------------------------------------------------------------

std::string ButtonCategory::TranslateCategory_Kor(const std::string& code) { return Translate(code, TabKind::SubOnly); }

// Applies the category stored on the object. As SetCategory hides the selection frame, a tab
// selected before Start keeps its colours but loses the frame.
void ButtonCategory::Start() { SetCategory(m_category); }

// Makes the tab show another code: "cup" gives the text of system_0086 and the sprite
// "icon_shop_cup". The selection frame goes off, while the text and icon colours stay until a
// ChangeColor call.
void ButtonCategory::SetCategory(const std::string& code) {
    m_category = code;
    SetCaption(m_categoryNameText.get(), TranslateCategory_Kor(code));
    if (engine::Image* icon = m_icon.get())
        icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, kIconPrefix + code));
    if (engine::GameObject* frame = m_select.get()) frame->SetActive(false);
}

// The accessory editor is looked for before the bag, and the shop service takes the click when
// neither is above the tab. That last case also changes the sound to "sfx_button1".
void ButtonCategory::ClickCategoryButton() {
    const char* sound = "sfx_button2";
    if (TabOwner* editor = FindTabOwner(gameObject(), TabOwner::Kind::DollAcc)) {
        editor->Change_Category(m_category);
    } else if (TabOwner* bag = FindTabOwner(gameObject(), TabOwner::Kind::Bag)) {
        bag->Change_Category(m_category);
    } else {
        Provided<ShopService>::Get().ChangeCategory(m_category);
        sound = "sfx_button1";
    }
    // Comes after the owner's call, so this tab ends up selected even if the owner recoloured its
    // row during the change.
    ChangeColor_Select();
    ClearTabNewIcon(this);
    PlaySound(sound);
}

// Without a post box above the tab the mail call is skipped, but the tab is still marked. Unlike
// the other clicks, this one leaves the badge alone and plays no sound.
void ButtonCategory::OnClick_MailCategoryButton() {
    if (TabOwner* post = FindTabOwner(gameObject(), TabOwner::Kind::Post)) post->Init_Mail(m_category);
    ChangeColor_Select();
}

// The three parts are optional and handled apart, so a tab without an icon still gets its text
// colour and frame.
void ButtonCategory::ChangeColor_Select() {
    if (engine::Text* label = m_categoryNameText.get()) label->SetColor(Constant::g_colRealWhite);
    if (engine::Image* icon = m_icon.get()) icon->SetColor(Constant::g_colYellow);
    if (engine::GameObject* frame = m_select.get()) frame->SetActive(true);
}

// Undoes ChangeColor_Select part by part. A part added to one has to be added to the other, or it
// would keep its selected look.
void ButtonCategory::ChangeColor_Default() {
    if (engine::Text* label = m_categoryNameText.get()) label->SetColor(Constant::g_colMain);
    if (engine::Image* icon = m_icon.get()) icon->SetColor(kIconGrey);
    if (engine::GameObject* frame = m_select.get()) frame->SetActive(false);
}

// ---- ButtonSubCategory ----------------------------------------------------------------

std::string ButtonSubCategory::TranslateCategory_Kor(const std::string& code) {
    return Translate(code, TabKind::CategoryOnly);
}

void ButtonSubCategory::Start() { SetCaption(m_categoryNameText.get(), TranslateCategory_Kor(m_subCategory)); }

// Both codes are kept because a click reports the pair, while just the second one is shown.
void ButtonSubCategory::SetSubCategory(const std::string& category, const std::string& subCategory) {
    m_category = category;
    m_subCategory = subCategory;
    SetCaption(m_categoryNameText.get(), TranslateCategory_Kor(subCategory));
}

// Looks for the bag first and the accessory editor second, the reverse of the category tab. The
// order matters when both stand above the tab.
void ButtonSubCategory::ClickSubCategoryButton() {
    if (TabOwner* bag = FindTabOwner(gameObject(), TabOwner::Kind::Bag)) {
        bag->ChangeSubCategory(m_category, m_subCategory);
    } else if (TabOwner* editor = FindTabOwner(gameObject(), TabOwner::Kind::DollAcc)) {
        editor->ChangeSubCategory(m_category, m_subCategory);
    } else {
        Provided<ShopService>::Get().ChangeSubCategory(m_category, m_subCategory);
        // Part of the shop path alone: a click that reaches a bag or an editor leaves the hub's
        // item code list as it is.
        Provided<HubScreen>::Get().Clear_GetItemCodeList(m_subCategory);
    }
    ChangeColor_Select();
    ClearTabNewIcon(this);
    PlaySound("sfx_button2");
}

// A sub-category tab marks its selection by the caption colour alone, having no icon or frame.
void ButtonSubCategory::ChangeColor_Select() {
    if (engine::Text* label = m_categoryNameText.get()) label->SetColor(Constant::g_colDarkMain);
}

void ButtonSubCategory::ChangeColor_Default() {
    if (engine::Text* label = m_categoryNameText.get()) label->SetColor(Constant::g_colGrey);
}
