#include "game/ui/popups/info_popups.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/render.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/language_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/translate_output.h"
#include "platform/share.h"

ENGINE_REGISTER(PopupTerms) {
    t.Field("m_title", &PopupTerms::m_title);
    t.Field("m_context", &PopupTerms::m_context);
    t.Field("m_iOpenCount", &PopupTerms::m_iOpenCount, false);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_Confirm", &PopupTerms::OnClick_Confirm);
    engine::DeclareMethod(t, "OnClick_AgreeGameTerms", &PopupTerms::OnClick_AgreeGameTerms);
    engine::DeclareMethod(t, "OnClick_AgreePersonal", &PopupTerms::OnClick_AgreePersonal);
    engine::DeclareMethod(t, "OnClick_AgreeNight", &PopupTerms::OnClick_AgreeNight);
    engine::DeclareMethod(t, "OnClick_AgreeAll", &PopupTerms::OnClick_AgreeAll);
    engine::DeclareMethod(t, "Display_GameTerms", &PopupTerms::Display_GameTerms);
    engine::DeclareMethod(t, "Display_PersonalInfo", &PopupTerms::Display_PersonalInfo);
    engine::DeclareMethod(t, "OnClick_Back", &PopupTerms::OnClick_Back);
}

// The default only writes a log line. OnClick_Confirm calls it after the title door opens and
// before the popup is destroyed.
void TermsServices::Start_Tuto() { engine::Debug::Log("PopupTerms: TODO(tutorial) GameManager::Start_Tuto"); }

ENGINE_REGISTER(PopupHowto) {
    t.Field("m_title", &PopupHowto::m_title);
    t.Field("m_strCode", &PopupHowto::m_strCode, false);
}

ENGINE_REGISTER(PopupPhoto) {
    t.Field("m_strShown", &PopupPhoto::m_strShown, false);
    t.Field("m_CamSharing", &PopupPhoto::m_CamSharing);
    t.Field("m_logos", &PopupPhoto::m_logos);
}

namespace {
// Turns a text code into the shown text through the popup manager. A label that is unset or
// already gone is skipped, so callers need no check of their own.
void SetText(const engine::Handle<engine::Text>& label, const std::string& code) {
    if (engine::Text* text = label.get()) text->SetText(PopupManager::instance()->GetOutputContext(code));
}
}  // namespace

namespace {
// Both lists are indexed by PopupTerms::Row, so their order must match the enum. BindRows uses the
// same index for the name, the caption, the slot in m_toggles and the rule to run; swapping two
// entries here would tie a row to another row's consent.
constexpr const char* kRowNames[] = {"GameTermsRow", "PersonalRow", "NightRow", "AllRow"};
constexpr const char* kRowCaptions[] = {"system_0216", "system_0217", "system_0218", "system_0220"};
const engine::Color kConfirmOn{0.31f, 0.475f, 0.416f, 1.0f};
const engine::Color kConfirmOff{0.62f, 0.62f, 0.62f, 1.0f};

// Searches depth first: a child's own name is tested, then everything below it, then the next
// sibling. With duplicate names the first in that order wins. The root itself is never matched and
// must not be null; null comes back when nothing fits.
engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
    for (engine::Transform* child : root->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* deeper = FindBelow(child, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

// Listeners are added once per popup, however often Init_Terms runs. A second set would run a
// row's rule twice per tap, and two flips would leave the flag where it began. The flag also tells
// Update that this copy is the consent and not the shop notice.
void PopupTerms::BindRows() {
    if (m_rowsBound) return;
    m_rowsBound = true;
    // The full texts open from their rows' "Read" and close with "Back".
    const engine::Handle<PopupTerms> popup = this;
    // Skips a missing object or one without a button. The listener holds a handle and not a bare
    // pointer, so a click that arrives after the popup is gone does nothing.
    const auto bind = [&](engine::Transform* at, void (PopupTerms::*handler)()) {
        auto* button = at ? at->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        button->onClick.AddListener([popup, handler] {
            if (PopupTerms* terms = popup.get()) (terms->*handler)();
        });
    };
    // "Read" is searched inside its own row because both rows have a child of that name; a search
    // from the popup's root would return the first one for both.
    const auto readOf = [&](const char* row) {
        engine::Transform* at = FindBelow(transform(), row);
        return at ? FindBelow(at, "Read") : nullptr;
    };
    const std::pair<engine::Transform*, void (PopupTerms::*)()> buttons[] = {
        {readOf(kRowNames[0]), &PopupTerms::Display_GameTerms},
        {readOf(kRowNames[1]), &PopupTerms::Display_PersonalInfo},
        {FindBelow(transform(), "Back"), &PopupTerms::OnClick_Back},
    };
    // Captions are resolved for each part that exists, even when it has no button to bind.
    for (const auto& [at, handler] : buttons) {
        bind(at, handler);
        if (at) ResolveTextCodes(at->gameObject());
    }
    // One pass per Row value. A row without a toggle leaves its slot in m_toggles empty, which
    // Set_Active accepts: the flag still works, only nothing is ticked on screen.
    for (int i = 0; i < 4; ++i) {
        engine::Transform* row = FindBelow(transform(), kRowNames[i]);
        engine::Toggle* toggle = row ? row->gameObject()->GetComponent<engine::Toggle>() : nullptr;
        if (!toggle) continue;
        m_toggles[i] = toggle;
        if (engine::Text* label = row->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(PopupManager::instance()->GetOutputContext(kRowCaptions[i]));
        // The toggle flips itself on a tap; the row's rule then decides all rows.
        engine::Handle<PopupTerms> self = this;
        // The toggle's new value is ignored, since m_agree is what counts. Example: the flag is
        // false and a tap turns the toggle on; the rule flips the flag to true and Set_Active
        // writes true back, so both agree.
        toggle->onValueChanged.AddListener([self, i](bool) {
            PopupTerms* terms = self.get();
            if (!terms) return;
            switch (static_cast<Row>(i)) {
                case Row::GameTerms: terms->OnClick_AgreeGameTerms(); break;
                case Row::Personal: terms->OnClick_AgreePersonal(); break;
                case Row::Night: terms->OnClick_AgreeNight(); break;
                case Row::All: terms->OnClick_AgreeAll(); break;
            }
        });
    }
}

// Adds to whatever m_tersm already holds, and a code already there wins. Loading a second language
// over a first therefore changes no text already kept; the list has to be empty for that. When the
// table does not read, the list stays as it was.
void PopupTerms::Get_Terms(int language) {
    const std::string file =
        "JsonTerms_" + LanguageManager::Get_LanguageName(static_cast<LanguageManager::Language>(language)) + ".json";
    const std::optional<engine::Json> json = JsonManager::instance()->Get_JsonData(file, true);
    if (!json) {
        engine::Debug::LogWarning("PopupTerms: table \"" + file + "\" does not read; the full terms stay empty");
        return;
    }
    ForEachTableRow(*json, VisitOrder::InOrder, file, [&](const TableRowRef& ref) {
        std::shared_ptr<TermsOfServiceData> row = FillRow<TermsOfServiceData>(ref.cells, file);
        const std::string& code = TextOf(row->Code());
        const bool kept = std::any_of(m_tersm.begin(), m_tersm.end(), [&](const auto& e) { return e.first == code; });
        if (!kept) m_tersm.emplace_back(code, TextOf(row->Context()));
    });
}

// An unknown code gives a reference to a static empty string, so the result can always be read. A
// reference to a found text lasts only until m_tersm changes.
const std::string& PopupTerms::Terms(const std::string& code) const {
    static const std::string kNone;
    for (const auto& [key, text] : m_tersm)
        if (key == code) return text;
    return kNone;
}

// Copies the loaded texts into their labels, so it has to run after Get_Terms. A code the table
// lacks writes an empty text.
void PopupTerms::Set_Terms() {
    for (const auto& [name, code] : {std::pair{"GameTermsText", "TermsOfService"}, std::pair{"PersonalText", "Privacy"}})
        if (engine::Transform* at = FindBelow(transform(), name))
            if (auto* text = at->gameObject()->GetComponent<engine::Text>()) text->SetText(Terms(code));
}

namespace {
// The lookup goes by name and does not test whether an object is active, so a part hidden here can
// be found and shown again later.
void ShowPart(engine::Transform* root, const char* name, bool shown) {
    if (engine::Transform* at = FindBelow(root, name)) at->gameObject()->SetActive(shown);
}
}  // namespace

// One full text at a time, or the consent panel.
void PopupTerms::Show_FullText(const char* shown, const char* titleCode) {
    // Null is tested before the comparison because a string must not be compared with a null
    // pointer. With "PersonalText", that text and "Back" are shown while the other text, the
    // consent panel and "Confirm" are hidden; with null it is the reverse, and both texts are
    // hidden.
    for (const char* name : {"GameTermsText", "PersonalText"}) ShowPart(transform(), name, shown && std::string(name) == shown);
    ShowPart(transform(), "Back", shown != nullptr);
    ShowPart(transform(), "Consent", shown == nullptr);
    ShowPart(transform(), "Confirm", shown == nullptr);
    SetText(m_title, titleCode);
}

void PopupTerms::Display_GameTerms() { Show_FullText("GameTermsText", "system_0421"); }
void PopupTerms::Display_PersonalInfo() { Show_FullText("PersonalText", "system_0424"); }
// Null selects the consent panel, whose title shares its code with the game terms text. Init_Terms
// calls this too, so that a popup left on a full text opens on the panel again.
void PopupTerms::OnClick_Back() { Show_FullText(nullptr, "system_0421"); }

// The consent is no popup the back key closes, and a quit question asked
// meanwhile would open behind it: the terms keep the key while shown.
void PopupTerms::Update() {
    // m_rowsBound becomes true only through Init_Terms, so the shop notice leaves the key to
    // others.
    if (m_rowsBound && engine::Input::BackReleased()) engine::Input::ConsumeBack();
}

// The order matters: the texts are loaded before Set_Terms copies them, and the toggles are found
// before the loop at the end switches them off. That loop also clears the ticks of an earlier
// opening and paints the confirm button as not ready.
void PopupTerms::Init_Terms() {
    ++m_iOpenCount;
    // An empty list means nothing was loaded yet or the last read failed, so a failed read is
    // tried again at the next opening.
    if (m_tersm.empty()) Get_Terms(static_cast<int>(LanguageManager::instance()->CURRENT_LANGUAGE()));
    if (engine::Text* body = m_context.get()) body->gameObject()->SetActive(false);
    Set_Terms();
    OnClick_Back();
    BindRows();
    for (Row row : {Row::GameTerms, Row::Personal, Row::Night, Row::All}) Set_Active(row, false);
}

// BindRows is not called here, so no row gets a listener and Update does not take the back key.
// The body label that Init_Terms hides is switched on for the notice text.
void PopupTerms::Init_Terms_FosShop() {
    ++m_iOpenCount;
    SetText(m_title, "tip9000");
    if (engine::Text* body = m_context.get()) body->gameObject()->SetActive(true);
    SetText(m_context, "tip9001");
}

// The flag is written before the button is refreshed, because CanConfirm reads it. The toggle is
// set without notice: its listener would run the row's rule, flip the flag again and come back
// here.
void PopupTerms::Set_Active(Row row, bool isActive) {
    const int i = static_cast<int>(row);
    m_agree[i] = isActive;
    if (engine::Toggle* toggle = m_toggles[i].get()) toggle->SetIsOnWithoutNotify(isActive);
    Refresh_Confirm();
}

// The colour is only a sign. The button still takes clicks while grey, and OnClick_Confirm makes
// the same CanConfirm test itself.
void PopupTerms::Refresh_Confirm() {
    engine::Transform* confirm = FindBelow(transform(), "Confirm");
    if (!confirm) return;
    if (auto* image = confirm->gameObject()->GetComponent<engine::Image>())
        image->SetColor(CanConfirm() ? kConfirmOn : kConfirmOff);
    if (engine::Text* label = confirm->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->SetText(PopupManager::instance()->GetOutputContext("system_0144"));
}

// Changing a required row always clears the All row. With all four ticked, a tap here leaves
// Personal and Night on and turns GameTerms and All off. Ticking the rows one by one never ticks
// All by itself.
void PopupTerms::OnClick_AgreeGameTerms() {
    Set_Active(Row::GameTerms, !Agreed(Row::GameTerms));
    Set_Active(Row::All, false);
}

void PopupTerms::OnClick_AgreePersonal() {
    Set_Active(Row::Personal, !Agreed(Row::Personal));
    Set_Active(Row::All, false);
}

// Night is optional: CanConfirm does not ask for it, and the All row is left as it is.
void PopupTerms::OnClick_AgreeNight() { Set_Active(Row::Night, !Agreed(Row::Night)); }

// The new value is worked out once, before the loop overwrites the All flag. With only Personal
// ticked, a tap sets all four on; the next tap sets all four off.
void PopupTerms::OnClick_AgreeAll() {
    const bool all = !Agreed(Row::All);
    for (Row row : {Row::GameTerms, Row::Personal, Row::Night, Row::All}) Set_Active(row, all);
}

// Without both required rows the player gets a toast, nothing is saved and the popup stays open.
void PopupTerms::OnClick_Confirm() {
    if (!CanConfirm()) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0189");
        return;
    }
    // The answers live only in m_agree, so they are saved before the popup is destroyed. Both are
    // stored as the texts "True" or "False".
    SaveManager* save = SaveManager::instance();
    save->Save_GeneralInfo("SignTerms", "True");
    save->Save_GeneralInfo("Night", Agreed(Row::Night) ? "True" : "False");
    // Hidden before the resume: the clock stays held while the terms are shown.
    gameObject()->SetActive(false);
    ScreenPause::Resume();
    Provided<HubScreen>::Get().OpenTitleDoor();
    Provided<TermsServices>::Get().Start_Tuto();
    engine::Destroy(gameObject());
}

// ---- how-to page ---------------------------------------------------------------------

namespace {
// The result is 0 whenever parsing fails, whatever the parser may have left in v.
int IntOr0(const std::string& text) {
    int v = 0;
    return engine::TryParseInt(text, v) ? v : 0;
}
// Also turns infinity and not-a-number into 0, so they cannot reach a label's colour.
float FloatOr0(const std::string& text) {
    float v = 0.0f;
    return engine::TryParseFloat(text, v) && std::isfinite(v) ? v : 0.0f;
}
}  // namespace

// Turns one table row, whose cells are all text, into typed values. It touches no object, so the
// rules for placing a label can be followed here apart from the popup. A preset other than the two
// named ones gives the normal style.
HowToPlacement HowToPlacement::Of(const HowToData& row) {
    using engine::Alignment;
    HowToPlacement p;
    const std::string& preset = TextOf(row.Materialpreset());
    p.style = preset == "BinggraeWhite" ? Style::White : preset == "BinggraeRed" ? Style::Red : Style::Normal;
    p.fontSize = IntOr0(TextOf(row.Fontsize()));
    p.position = {static_cast<float>(IntOr0(TextOf(row.Posx()))), static_cast<float>(IntOr0(TextOf(row.Posy())))};
    p.alpha = FloatOr0(TextOf(row.A()));
    // Column by the horizontal value, row by the vertical one: 1 and 3 are the edges.
    const int w = IntOr0(TextOf(row.Alignmentw())), h = IntOr0(TextOf(row.Alignmenth()));
    const int column = w == 1 ? 0 : w == 3 ? 2 : 1;
    const int line = h == 1 ? 0 : h == 3 ? 2 : 1;
    p.alignment = static_cast<Alignment>(line * 3 + column);
    return p;
}

// HasPage and Init_Howto both pass their code through here, so the check and the opening look for
// the same page. Every other code is returned unchanged.
std::string PopupHowto::PageName(const std::string& code) { return code == "Howto_Dollmake" ? "Howto_DollMake" : code; }

engine::GameObject* PopupHowto::Part(const std::string& name) {
    engine::Transform* t = FindBelow(transform(), name);
    return t ? t->gameObject() : nullptr;
}

// The flag is set before the read, so a table that fails is not tried again by this popup and the
// warning appears once. The language is the one current at the first load; a later change does not
// reload the rows.
void PopupHowto::GetHowtoDataFromJson() {
    if (m_loaded) return;
    m_loaded = true;
    const std::string file =
        "JsonHowtoTextPos_" + LanguageManager::Get_LanguageName(LanguageManager::instance()->CURRENT_LANGUAGE()) + ".json";
    const std::optional<engine::Json> json = JsonManager::instance()->Get_JsonData(file, true);
    if (!json) {
        engine::Debug::LogWarning("PopupHowto: table \"" + file + "\" does not read; how-to pages show no labels");
        return;
    }
    ForEachTableRow(*json, VisitOrder::InOrder, file, [&](const TableRowRef& ref) {
        std::shared_ptr<HowToData> data = FillRow<HowToData>(ref.cells, file);
        const std::string& image = TextOf(data->Image());
        auto page = std::find_if(m_howtoDataDict.begin(), m_howtoDataDict.end(),
                                 [&](const auto& entry) { return entry.first == image; });
        // Adding a page can move the whole list in memory, so the iterator is taken anew from
        // insert and stays usable below.
        if (page == m_howtoDataDict.end()) page = m_howtoDataDict.insert(m_howtoDataDict.end(), {image, {}});
        // The first row of a code wins within its page. The same code under another image is kept,
        // because only this page's rows are compared.
        const bool taken = std::any_of(page->second.begin(), page->second.end(),
                                       [&](const HowToData& kept) { return TextOf(kept.Code()) == TextOf(data->Code()); });
        if (!taken) page->second.push_back(*data);
    });
}

// Loads the table if needed. The pointer leads into m_howtoDataDict and stays good because the
// list is filled only once, before the first pointer is handed out.
const std::vector<HowToData>* PopupHowto::Page(const std::string& name) {
    GetHowtoDataFromJson();
    const auto page = std::find_if(m_howtoDataDict.begin(), m_howtoDataDict.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    return page == m_howtoDataDict.end() ? nullptr : &page->second;
}

bool PopupHowto::HasPage(const std::string& code) {
    const std::string name = PageName(code);
    if (Page(name)) return true;
    engine::Debug::Log("PopupHowto: the how-to table has no page \"" + name + "\"");
    return false;
}

// The page is looked up before anything changes, which is what lets an unknown code leave the
// current page whole. Old labels are cleared before the new rows are placed, or both pages' texts
// would overlap.
void PopupHowto::Init_Howto(const std::string& code) {
    const std::string name = PageName(code);
    const std::vector<HowToData>* rows = Page(name);
    if (!rows) {
        engine::Debug::Log("PopupHowto: the how-to table has no page \"" + name + "\"; the page shown stays");
        return;
    }
    m_strCode = name;
    if (engine::Text* title = m_title.get()) title->SetText(name);
    Clear_Howto();
    Set_Image(name);
    for (const HowToData& row : *rows) Set_Howto(row);
}

// Destroys only the copies recorded by Set_Howto; the templates are not in the list and survive. A
// label that is already gone is skipped.
void PopupHowto::Clear_Howto() {
    for (const engine::Handle<engine::Text>& label : m_textObjs)
        if (engine::Text* text = label.get()) engine::Destroy(text->gameObject());
    m_textObjs.clear();
}

// The picture's name is the page name plus "_none", so "Howto_Hall" asks the how-to atlas for
// "Howto_Hall_none".
void PopupHowto::Set_Image(const std::string& imageName) {
    engine::GameObject* image = Part("Image");
    if (auto* picture = image ? image->GetComponent<engine::Image>() : nullptr)
        picture->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::HowTo, imageName + "_none"));
}

void PopupHowto::Set_Howto(const HowToData& howto) {
    const HowToPlacement place = HowToPlacement::Of(howto);
    const char* templateName = place.style == HowToPlacement::Style::White ? "TextWhite"
                               : place.style == HowToPlacement::Style::Red ? "TextRed"
                                                                           : "TextNormal";
    // Template and root are both needed: one gives the look, the other the parent. If either is
    // missing only this row is lost and the next ones are still tried.
    engine::GameObject* source = Part(templateName);
    engine::GameObject* root = Part("TextRoot");
    if (!source || !root) {
        engine::Debug::LogWarning("PopupHowto: no label template or text root; row skipped");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(source, root->transform());
    // The template is hidden and its copy starts the same way, so the copy has to be switched on.
    copy->SetActive(true);
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // The row's point is where the text is aligned: a left label starts there, a right one ends there.
    if (auto* rect = engine::RectTransformOf(copy))
        rect->SetPivot({engine::AlignmentOnAxis(place.alignment, 0), 1.0f - engine::AlignmentOnAxis(place.alignment, 1)});
    // The row's numbers are used directly as a local position under "TextRoot", so moving that
    // object moves all labels together.
    copy->transform()->SetLocalPosition({place.position.x, place.position.y, 0.0f});
    auto* text = copy->GetComponent<engine::Text>();
    if (!text) return;
    text->SetFontSize(place.fontSize);
    text->SetText(PopupManager::instance()->GetOutputContext(TextOf(howto.Textcode())));
    // The style's template holds the tint; the row gives only its alpha.
    engine::Color tint = text->color();
    tint.a = place.alpha;
    text->SetColor(tint);
    text->SetAlignment(place.alignment);
    // Recorded so that Clear_Howto can remove the label when another page opens.
    m_textObjs.push_back(text);
}

// ---- photo cards ---------------------------------------------------------------------

namespace {
constexpr float kCaptureDelaySeconds = 1.0f;
}  // namespace

// Unlike FindBelow, this looks the card up by its path from the popup's own transform. Null when
// the popup lacks that card.
engine::GameObject* PopupPhoto::Card(bool tea) {
    engine::Transform* t = transform()->Find(tea ? "TeaCard" : "DollCard");
    return t ? t->gameObject() : nullptr;
}

// Shows one card and hides the other. Capture later tells tea from doll by whether the tea card is
// active, so this has to run before the capture routine starts.
void PopupPhoto::Show_Card(bool tea) {
    if (engine::GameObject* doll = Card(false)) doll->SetActive(!tea);
    if (engine::GameObject* card = Card(true)) card->SetActive(tea);
    engine::GameObject* card = Card(tea);
    engine::Transform* logo = card ? card->transform()->Find("Logo") : nullptr;
    auto* image = logo ? logo->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image || m_logos.empty()) return;
    // The language number is the index into m_logos. With two logos and language 3 the index is
    // past the end, so the first logo is used; an empty entry falls back the same way.
    const auto language = static_cast<size_t>(LanguageManager::instance()->CURRENT_LANGUAGE());
    // Kept to the card's logo box: the logo pictures are drawn for the title screen's size.
    image->SetSprite(language < m_logos.size() && m_logos[language] ? m_logos[language] : m_logos.front());
}

engine::SkeletonGraphic* PopupPhoto::CardDoll() {
    engine::GameObject* card = Card(false);
    engine::Transform* doll = card ? card->transform()->Find("Doll") : nullptr;
    return doll ? doll->gameObject()->GetComponent<engine::SkeletonGraphic>() : nullptr;
}

void PopupPhoto::Clear_DollParts() {
    // A fresh skeleton: no parts, tints or marks of the last card.
    if (engine::SkeletonGraphic* spine = CardDoll()) spine->Initialize(true);
}

// Dresses the doll from a saved record. The skeleton is reset first, since parts of the last doll
// could otherwise remain. The capture starts last, once the card is filled and shown, and only in
// a copy that has a sharing camera.
void PopupPhoto::Init_Photo_Doll(const SaveManager::SaveDollInfo& doll) {
    Clear_DollParts();
    if (engine::SkeletonGraphic* spine = CardDoll()) Provided<DollDressing>::Get().Set_Doll_withSpine(doll, spine);
    m_strShown = "doll " + doll.m_strSlotKey;
    Show_Card(false);
    if (m_CamSharing) StartRoutine(Init_ScreenShot());
}

// The same steps for a set doll, which is dressed from its item code instead of a saved record.
void PopupPhoto::Init_Photo_Doll(int itemCode) {
    Clear_DollParts();
    if (engine::SkeletonGraphic* spine = CardDoll()) Provided<DollDressing>::Get().Set_SetDoll_withSpine(itemCode, spine);
    m_strShown = "doll " + std::to_string(itemCode);
    Show_Card(false);
    if (m_CamSharing) StartRoutine(Init_ScreenShot());
}

void PopupPhoto::Init_Photo_Tea(int itemCode) {
    m_strShown = "tea " + std::to_string(itemCode);
    Show_Card(true);
    engine::GameObject* card = Card(true);
    engine::Transform* tea = card ? card->transform()->Find("Tea/Tea") : nullptr;
    if (auto* image = tea ? tea->gameObject()->GetComponent<engine::Image>() : nullptr) {
        const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
        // An item without a picture shows none; the capture still runs.
        image->SetSprite(item ? ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen,
                                                                         item->m_strMainSpriteName, true)
                              : nullptr);
        // Set both ways, so a card reused after an item without a picture shows the next item's
        // picture again.
        image->SetEnabled(image->sprite() != nullptr);
    }
    if (m_CamSharing) StartRoutine(Init_ScreenShot());
}

// Sizes lose their fractions and are at least 1, so the texture made from them is never empty. A
// picture of 801 by 1201 on a screen of 1080 by 1920 starts at x = 540 - 400 = 140 and y = 960 -
// 600 = 360.
engine::Rect PopupPhoto::CaptureRect(engine::Vector2 pictureSize, int screenWidth, int screenHeight) {
    const int w = std::max(1, static_cast<int>(pictureSize.x)), h = std::max(1, static_cast<int>(pictureSize.y));
    return {static_cast<float>(screenWidth / 2 - w / 2), static_cast<float>(screenHeight / 2 - h / 2),
            static_cast<float>(w), static_cast<float>(h)};
}

bool PopupPhoto::Capture() {
    engine::Camera* camera = m_CamSharing.get();
    const bool tea = Card(true) && Card(true)->activeSelf();
    // Without a camera nothing is rendered or shared, and m_screenTex keeps what it held.
    if (!camera) return tea;
    engine::GameObject* card = Card(tea);
    auto* image = card ? card->GetComponent<engine::Image>() : nullptr;
    // A card without a picture still gives a capture, one pixel in size.
    const engine::Vector2 size = image && image->sprite() ? engine::Vector2{image->sprite()->rect.width,
                                                                            image->sprite()->rect.height}
                                                          : engine::Vector2{1.0f, 1.0f};
    const int screenW = std::max(1, engine::Screen::width()), screenH = std::max(1, engine::Screen::height());
    const engine::Rect rect = CaptureRect(size, screenW, screenH);

    auto target = engine::RenderTextures::Create(screenW, screenH, 24);
    camera->SetTargetTexture(target);
    camera->Render();
    m_screenTex = std::make_shared<engine::Texture>(static_cast<int>(rect.width), static_cast<int>(rect.height));
    // ReadPixels is given no source, so it reads the active target. The rendered one must be
    // active before the read, and it is deselected before it is released.
    engine::RenderTextures::SetActive(target);
    engine::RenderTextures::ReadPixels(*m_screenTex, rect, 0, 0);
    engine::RenderTextures::Apply(*m_screenTex);
    engine::RenderTextures::SetActive(nullptr);
    engine::RenderTextures::Release(target);
    // Comes after m_screenTex is filled, because that texture is what Sharing hands over.
    Sharing();
    return tea;
}

engine::Routine PopupPhoto::Init_ScreenShot() {
    co_await engine::WaitForSeconds(kCaptureDelaySeconds);
    co_await engine::WaitForEndOfFrame();
    const bool tea = Capture();
    if (!m_screenTex) co_return;
    co_await engine::WaitForEndOfFrame();
    QuestQueries& quests = Provided<QuestQueries>::Get();
    quests.Check_ClearQuest(tea ? "MQuest_0005" : "MQuest_0023");
    quests.Check_ClearQuest(tea ? "NQuest_0018" : "NQuest_0020");
    const char* share = tea ? "ShareTea" : "ShareDoll";
    Provided<RewardOnline>::Get().Analytics("ShareCheck", share, share);
}

// Can be called again for the same picture without a new render. Each call replaces
// m_strSharedPath, which becomes empty when there is no capture.
std::string PopupPhoto::Sharing() {
    engine::Debug::Log("Sharing.....");
    m_strSharedPath = m_screenTex ? platform::SharePicture(*m_screenTex) : std::string();
    // No share sheet in this edition: the player is told so even when the picture was written.
    PopupManager::instance()->Initiate_ToastPopup("system_share_unavailable");
    return m_strSharedPath;
}
