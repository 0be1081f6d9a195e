/*
 * Fills and opens the one card that shows a gained item, a layered drink or a doll, and handles
 * its naming, note and share buttons. Each entry point opens the card, draws into the slots or
 * picture roots and then sets the buttons, so a later step may override what an earlier one
 * showed. What the buttons act on is kept in members: the share type with its doll or item code,
 * the shelf key, and the doll the note would copy. Naming runs from InputName and Can_ConfirmName
 * to OnClick_Input, which saves the doll and reopens this same card with its name. Texts, toasts,
 * the blocker and the photo popups are reached through PopupManager.
 */
#include "game/ui/popups/popup_notice.h"

#include <exception>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(PopupNotice) {
    t.Field("m_titleText", &PopupNotice::m_titleText);
    t.Field("m_noteButton", &PopupNotice::m_noteButton);
    t.Field("m_shareButton", &PopupNotice::m_shareButton);
    t.Field("m_dollNameBox", &PopupNotice::m_dollNameBox);
    t.Field("m_popupItemSlot", &PopupNotice::m_popupItemSlot);
    t.Field("m_itemImageRoots", &PopupNotice::m_itemImageRoots);
    t.Field("m_contextText", &PopupNotice::m_contextText);
    t.Field("m_popupBase", &PopupNotice::m_popupBase);
    t.Field("m_baseImage", &PopupNotice::m_baseImage);
    t.Field("m_slider", &PopupNotice::m_slider);
    t.Field("m_dollNameField", &PopupNotice::m_dollNameField);
    t.Field("m_nameInputText", &PopupNotice::m_nameInputText);
    t.Field("m_shareButtonText", &PopupNotice::m_shareButtonText);
    t.Field("m_noteButtonText", &PopupNotice::m_noteButtonText);
    // The fields from here on, registered with false, are state the card sets while it runs; those
    // above are handles to scene objects.
    t.Field("m_dollName", &PopupNotice::m_dollName, false);
    t.Field("m_dollImageNames", &PopupNotice::m_dollImageNames, false);
    t.Field("m_dollColorCodes", &PopupNotice::m_dollColorCodes, false);
    t.Field("m_shelfKey", &PopupNotice::m_shelfKey, false);
    t.Field("m_shareType", &PopupNotice::m_shareType, false);
    t.Field("m_turnOnNoteButton", &PopupNotice::m_turnOnNoteButton, false);
    t.Field("m_canConfirm", &PopupNotice::m_canConfirm, false);
    t.Field("m_itemCode_ForShare", &PopupNotice::m_itemCode_ForShare, false);
    t.Field("m_dollItemCode_ForShare", &PopupNotice::m_dollItemCode_ForShare, false);
    engine::DeclareMethod(t, "OnClick_Share", &PopupNotice::OnClick_Share);
    engine::DeclareMethod(t, "OnClick_NoteButton", &PopupNotice::OnClick_NoteButton);
    engine::DeclareMethod(t, "OnClick_Input", &PopupNotice::OnClick_Input);
    engine::DeclareMethod(t, "InputName", &PopupNotice::InputName);
    engine::DeclareMethod(t, "Can_ConfirmName", &PopupNotice::Can_ConfirmName);
}

namespace {

using Dolls = SaveManager::SaveDollInfo;

// The card's one picture slot: single items, layered drinks and dolls.
constexpr int kMainSlot = 1;
// Applies to a lone item in the main slot; items that share a card are drawn at scale 1.
constexpr float kSingleItemScale = 1.5f;
// In percent, and exclusive: 14 brings up the warning toast, 15 does not.
constexpr int kLowDurability = 15;
// Rich-text markup that MakeContext puts around the inserted item name; the closing tags must
// mirror the opening ones in reverse order.
constexpr const char* kHighlightOpen = "<color=#F98062><b>";
constexpr const char* kHighlightClose = "</b></color>";
// The quests that count dolls kept in the note, and Hana's diary chapter.
constexpr const char* kNoteQuests[] = {"MQuest_0022", "NQuest_0010", "NQuest_0011"};
constexpr const char* kDiaryChapter = "HanaStory_2_title";

std::string CardText(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

// An unknown item gives an empty name rather than a failure, so a card still opens for it.
std::string ItemName(int code) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(code);
    return info ? info->m_strKorName : "";
}

// An empty handle is skipped, so a scene without one of the optional buttons or boxes still works.
void SetShown(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}

// The search includes inactive children, because labels are often looked up while their slot or
// root is hidden.
engine::Text* FirstLabel(const engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

engine::GameObject* ChildOf(const engine::Component* self, const char* name) {
    engine::Transform* t = self->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Normal form for comparing names: "Ab C" becomes "abc". The text is decoded one code point at a
// time, so blanks outside ASCII are dropped too and multi-byte letters stay whole; only ASCII
// letters are lowered.
std::string WithoutBlanks(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = engine::DecodeUtf8(text, pos);
        if (!engine::IsWhiteSpace(c)) engine::AppendUtf8(out, c);
    }
    return engine::ToLowerAscii(out);
}

}  // namespace

// The captions are looked up again on each enabling, so they follow the text table held at that
// moment.
void PopupNotice::OnEnable() {
    SetLabel(m_shareButtonText, CardText("toast_0062"));
    SetLabel(m_noteButtonText, CardText("toast_0063"));
}

// ---- common steps ------------------------------------------------------------------------

engine::GameObject* PopupNotice::Root(int index) const {
    // An index outside the list gives null, just as an empty handle does, so callers need a single
    // test.
    if (index < 0 || index >= static_cast<int>(m_itemImageRoots.size())) return nullptr;
    return m_itemImageRoots[index].get();
}

// Hides the item icons and the picture roots, and also each image and skeleton inside a root.
// Hiding the root alone would not do: the next card activates it again, and the previous card's
// layers or doll would come back with it.
void PopupNotice::ClearSlots() {
    for (const auto& slot : m_popupItemSlot)
        if (Item_UI* icon = slot.get()) icon->gameObject()->SetActive(false);
    for (const auto& handle : m_itemImageRoots) {
        engine::GameObject* root = handle.get();
        if (!root) continue;
        root->SetActive(false);
        Clear_Images(root);
        if (auto* spine = root->GetComponentInChildren<engine::SkeletonGraphic>(true))
            spine->gameObject()->SetActive(false);
    }
}

void PopupNotice::Clear_Images(engine::GameObject* root) {
    if (!root) return;
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) image->gameObject()->SetActive(false);
}

// Both effects are children found by name; one that is not there is skipped.
void PopupNotice::Halo(bool on) {
    for (const char* name : {"Effect_Halo", "ItemGlitter"})
        if (engine::GameObject* go = ChildOf(this, name)) go->SetActive(on);
}

// Hides the durability bar each time, so ShowDurability has to run after this and a card that
// never calls it shows no bar.
void PopupNotice::Open() {
    gameObject()->SetActive(true);
    SetShown(m_slider, false);
}

// An empty title hides the label and leaves its old text in place, which is why the label must be
// shown again before a new title is set.
void PopupNotice::ShowTitle(const std::string& title) {
    engine::Text* label = m_titleText.get();
    if (!label) return;
    label->gameObject()->SetActive(!title.empty());
    if (!title.empty()) label->SetText(title);
}

void PopupNotice::ShowBody(const std::string& text) {
    SetShown(m_popupBase, true);
    SetLabel(m_contextText, text);
}

void PopupNotice::HideBody() { SetShown(m_popupBase, false); }

// Makes a saved doll the thing to share, read from the save data at this moment. The item code is
// set to 0 because OnClick_Share falls back to it when no record was found, and would otherwise
// show the doll of an earlier card.
void PopupNotice::ShareSavedDoll(const std::string& key) {
    m_shareType = "Doll";
    m_dollInfo_ForShare = SaveManager::instance()->Get_SaveDollInfo(key);
    m_dollItemCode_ForShare = 0;
}

// ---- item cards ----------------------------------------------------------------------------

void PopupNotice::SetGettingPopup(const std::string& title, const std::string& textCode,
                                  const std::vector<int>& itemCodes, POPUP_TYPE type, const std::string& context) {
    const std::string text = CardText(textCode);
    // The context is filled in only when both it and the text are non-empty; otherwise the text is
    // shown as it stands.
    OpenCard(title, context.empty() || text.empty() ? text : engine::FormatSafe(text, context));
    for (const auto& slot : m_popupItemSlot)
        if (Item_UI* icon = slot.get()) icon->gameObject()->SetActive(false);
    // A single code goes to the main slot, enlarged. With several, the position in the list is the
    // slot: {5, 0, 7} fills slots 0 and 2 and leaves slot 1 empty, because codes of 0 or less are
    // passed over without closing the gap.
    if (itemCodes.size() < 2) {
        if (!itemCodes.empty()) SetItemSlot(itemCodes.front());
    } else {
        for (size_t i = 0; i < itemCodes.size(); ++i)
            if (itemCodes[i] > 0) SetItemSlot(itemCodes[i], static_cast<int>(i));
    }
    Set_Type(type);
}

// A card cleared and opened with its halo; an empty body hides the body.
void PopupNotice::OpenCard(const std::string& title, const std::string& body) {
    // The slots are cleared before the card is activated, so the previous picture is not part of
    // what opens.
    ClearSlots();
    Halo(true);
    Open();
    if (body.empty())
        HideBody();
    else
        ShowBody(body);
    ShowTitle(title);
}

// A one-item card: the item's name goes into the text.
void PopupNotice::OpenItemCard(const std::string& title, const std::string& textCode, int itemCode) {
    const std::string text = CardText(textCode);
    // The name is put in before OpenCard, which decides from the finished text whether the body is
    // shown at all.
    OpenCard(title, text.empty() ? text : MakeContext(text, ItemName(itemCode)));
}

void PopupNotice::SetGettingPopup(const std::string& title, const std::string& textCode, int itemCode,
                                  POPUP_TYPE type) {
    OpenItemCard(title, textCode, itemCode);
    SetItemSlot(itemCode);
    Set_Type(type);
}

void PopupNotice::SetGettingPopup(const std::string& title, const std::string& textCode, int itemCode,
                                  POPUP_TYPE type, const Names& imageNames) {
    OpenItemCard(title, textCode, itemCode);
    SetItemSlot(itemCode, imageNames);
    // Kept for OnClick_Share; with type TEA the Set_Type call below sets the share type that makes
    // use of this code.
    m_itemCode_ForShare = itemCode;
    Set_Type(type);
}

// ---- doll cards -------------------------------------------------------------------------------

void PopupNotice::DollCard(const std::string& key, const std::string& title, const std::string& name, bool isSpecial,
                           bool isOpenPopupBase, bool isInputBoxOpen) {
    // Expects the card to be open and the doll drawn already; this sets only the texts, the
    // buttons and the blocker. The body text depends on whether the doll is special, and the saved
    // doll becomes the shared one only when the body is shown or the note button is turned on
    // below.
    if (isOpenPopupBase) {
        ShowBody(CardText(isSpecial ? "system_0053" : "system_0064"));
        SetShown(m_shareButton, true);
        ShareSavedDoll(key);
    } else {
        HideBody();
    }
    ShowTitle(title);
    SetShown(m_noteButton, false);
    SetShown(m_dollNameBox, isInputBoxOpen);
    // The name box and the share button exclude each other; this overrides the choice made for the
    // button above.
    SetShown(m_shareButton, !isInputBoxOpen);
    PopupManager* popups = PopupManager::instance();
    if (name.empty()) {
        // A doll without a name holds the card: a tap beside it must not close it.
        popups->TurnOffButton_RightBox();
        return;
    }
    // Gives the blocker its tap back, which an earlier nameless card may have taken away.
    popups->TurnOnButton_RightBox();
    // OnClick_Input raises this flag around its own call, so the note button is offered right
    // after a doll has been named.
    if (!m_turnOnNoteButton) return;
    SetShown(m_noteButton, true);
    SetShown(m_shareButton, true);
    ShareSavedDoll(key);
}

void PopupNotice::SetGettingPopup_Doll(const std::string& key, const std::string& title, const Dolls& doll,
                                       const std::string& name, bool isSpecial, bool isOpenPopupBase,
                                       bool isInputBoxOpen) {
    Halo(true);
    Open();
    // OnClick_Input later finds the doll to be named by this key, so it has to be set before the
    // player can confirm.
    m_shelfKey = key;
    SetItemSlot_doll(doll, name);
    DollCard(key, title, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
}

void PopupNotice::SetGettingPopup_Doll(const std::string& key, const std::string& title, const Names& partImages,
                                       const Names& colorCodes, const std::string& name, bool isSpecial,
                                       bool isOpenPopupBase, bool isInputBoxOpen) {
    Halo(true);
    Open();
    m_shelfKey = key;
    SetItemSlot_doll(partImages, colorCodes, name);
    DollCard(key, title, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
}

void PopupNotice::SetGettingPopup_Doll(const std::string& key, const std::string& title, const std::string& textCode,
                                       const Names& partImages, const Names& colorCodes, const std::string& name,
                                       bool isSpecial, bool isOpenPopupBase, bool isInputBoxOpen) {
    SetGettingPopup_Doll(key, title, partImages, colorCodes, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
    // Replaces the text DollCard has just chosen, so it must come after that call; an empty code
    // keeps DollCard's text.
    if (!textCode.empty()) SetLabel(m_contextText, CardText(textCode));
    // Lifts the hold DollCard puts on a nameless doll: a card opened through this overload can be
    // closed with a tap beside it, named or not.
    PopupManager::instance()->TurnOnButton_RightBox();
}

void PopupNotice::SetGettingPopup_Doll(const std::string& key, const std::string& title, const std::string& textCode,
                                       const Dolls& doll, const std::string& name, bool isSpecial,
                                       bool isOpenPopupBase, bool isInputBoxOpen) {
    SetGettingPopup_Doll(key, title, doll, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
    if (!textCode.empty()) SetLabel(m_contextText, CardText(textCode));
    // As in the overload for part images, a tap beside the card may close it even when the doll
    // has no name.
    PopupManager::instance()->TurnOnButton_RightBox();
}

// Negative durability means no bar and no warning, which covers the note's copies, saved with -1.
// Otherwise 40 sets the slider to 0.4 and the label to "40%". The bar's parts are found by name
// and each may be missing. Call it after Open, which hides the bar.
void PopupNotice::ShowDurability(int hp) {
    engine::GameObject* bar = m_slider.get();
    if (hp < 0 || !bar) return;
    bar->SetActive(true);
    if (engine::Transform* t = bar->transform()->Find("Slider"))
        if (auto* slider = t->gameObject()->GetComponent<engine::Slider>()) slider->SetValueWithoutNotify(hp * 0.01f);
    if (engine::Transform* t = bar->transform()->Find("percent"))
        if (auto* label = t->gameObject()->GetComponent<engine::Text>()) label->SetText(std::to_string(hp) + "%");
    if (engine::Transform* t = bar->transform()->Find("name"))
        if (auto* label = t->gameObject()->GetComponent<engine::Text>()) label->SetText(CardText("system_0173"));
    if (hp < kLowDurability) PopupManager::instance()->Initiate_ToastPopup("system_0319");
}

// Follows OpenDisplayCard, which hides the note button and the bar. For a doll shown from the note
// the note button stays hidden, since it is kept there already.
void PopupNotice::DisplayDollCard(const std::string& key, int hp, bool isNote) {
    SetShown(m_shareButton, true);
    ShareSavedDoll(key);
    ShowDurability(hp);
    if (!isNote) SetShown(m_noteButton, true);
}

// Common opening of the display cards, with neither body nor name box. It does not clear the old
// picture; the slot functions called next do that. The share button is left to the caller.
void PopupNotice::OpenDisplayCard(bool halo, const std::string& title) {
    Halo(halo);
    Open();
    HideBody();
    SetShown(m_dollNameBox, false);
    ShowTitle(title);
    SetShown(m_noteButton, false);
}

void PopupNotice::SetGettingPopup_DisplayDoll(const std::string& key, const Dolls& doll, bool isNote) {
    // The doll that OnClick_NoteButton copies into the note.
    m_dollInfoTmp = doll;
    OpenDisplayCard(false, "");
    SetItemSlot_doll(doll, doll.m_strDollName);
    DisplayDollCard(key, doll.m_hp, isNote);
}

void PopupNotice::SetGettingPopup_DisplayDoll(const std::string& key, const DollMakeInfo& doll, bool isNote) {
    // The look and durability come from the given doll, but its name and the copy for the note
    // come from the save data. With no record under the key the name stays empty and the note
    // button only logs.
    m_dollInfoTmp = SaveManager::instance()->Get_SaveDollInfo(key);
    OpenDisplayCard(false, "");
    SetItemSlot_doll(doll, m_dollInfoTmp ? m_dollInfoTmp->m_strDollName : "");
    DisplayDollCard(key, doll.m_hp, isNote);
}

// A card for looking only: all three of name box, note and share button are hidden, the item's
// name serves as the body and the empty doll name hides the label under the picture.
void PopupNotice::SetGettingPopup_DisplayDoll(const std::string& title, int itemCode, const DollMakeInfo& doll) {
    Halo(false);
    ShowTitle(title);
    Open();
    SetShown(m_dollNameBox, false);
    SetShown(m_noteButton, false);
    SetShown(m_shareButton, false);
    ShowBody(ItemName(itemCode));
    SetItemSlot_doll(doll, "");
}

void PopupNotice::SetGettingPopup_DisplayDoll(int itemCode, const Names& imageNames, const Names& codes, bool isNote) {
    OpenDisplayCard(false, "");
    SetItemSlot_doll(imageNames, codes, ItemName(itemCode));
    // This doll exists as an item, not as a saved record. The saved doll must be dropped, because
    // OnClick_Share prefers it to the item code.
    m_dollInfo_ForShare.reset();
    m_dollItemCode_ForShare = itemCode;
    m_shareType = "Doll";
    SetShown(m_shareButton, true);
    if (!isNote) SetShown(m_noteButton, true);
}

// Like the display card of a saved doll, but with halo and title and without ShowDurability, so
// neither the bar nor the low-durability toast appears.
void PopupNotice::SetGettingPopup_DisplayDoll_noHP(const std::string& key, const std::string& titleCode,
                                                   const Dolls& doll, bool isNote) {
    m_dollInfoTmp = doll;
    OpenDisplayCard(true, CardText(titleCode));
    SetItemSlot_doll(doll, doll.m_strDollName);
    SetShown(m_shareButton, true);
    ShareSavedDoll(key);
    if (!isNote) SetShown(m_noteButton, true);
}

void PopupNotice::SetGettingPopup_DisplayTea(int itemCode, const Names& imageNames) {
    OpenDisplayCard(false, "");
    SetItemSlot(itemCode, imageNames);
    m_itemCode_ForShare = itemCode;
    // Type and item code belong together: OnClick_Share opens the drink's photo only when both are
    // set.
    m_shareType = "Tea";
    SetShown(m_shareButton, true);
}

// ---- slots --------------------------------------------------------------------------------------

void PopupNotice::SetItemSlot(int itemCode) {
    // Clearing comes before the item lookup, so an unknown code leaves an empty card and not the
    // previous item.
    ClearSlots();
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    Item_UI* icon = kMainSlot < static_cast<int>(m_popupItemSlot.size()) ? m_popupItemSlot[kMainSlot].get() : nullptr;
    if (!info || !icon) return;
    icon->gameObject()->SetActive(true);
    // The base image is the template that BuildLayers copies, not part of the picture, so it is
    // hidden wherever a slot is filled.
    if (engine::Image* base = m_baseImage.get()) base->gameObject()->SetActive(false);
    icon->Initialize(itemCode, nullptr);
    icon->transform()->SetLocalScale({kSingleItemScale, kSingleItemScale, 1.0f});
    if (engine::Text* label = FirstLabel(icon->gameObject())) label->SetText(info->m_strKorName);
}

// Fills one slot and leaves the others alone, so it can be called in a loop; the overload without
// a slot number clears them all first.
void PopupNotice::SetItemSlot(int itemCode, int slotNumber) {
    if (slotNumber < 0 || slotNumber >= static_cast<int>(m_popupItemSlot.size())) {
        engine::Debug::LogWarning("PopupNotice: no slot " + std::to_string(slotNumber) + " for item " +
                                  std::to_string(itemCode) + "; it is not shown");
        return;
    }
    Item_UI* icon = m_popupItemSlot[slotNumber].get();
    if (!icon) return;
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!info) {
        icon->gameObject()->SetActive(false);
        return;
    }
    icon->gameObject()->SetActive(true);
    // The icon and the layered picture of one index stand for the same place, so only one of them
    // is shown.
    if (engine::GameObject* root = Root(slotNumber)) root->SetActive(false);
    if (engine::Image* base = m_baseImage.get()) base->gameObject()->SetActive(false);
    icon->Initialize(itemCode, nullptr);
    // Needed because the main slot may still carry the 1.5 scale of an earlier single-item card.
    icon->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::Text* label = FirstLabel(icon->gameObject())) label->SetText(info->m_strKorName);
}

// Replaces a root's pictures with one copy of the base image per name. The names run from back to
// front, since later siblings are drawn over earlier ones. With onlyActive, images that are hidden
// at the time are kept; without it they go too, which is what a caller needs after ClearSlots has
// hidden them all. Without a base image the old pictures are removed and nothing is built.
void PopupNotice::BuildLayers(engine::GameObject* root, const Names& imageNames, bool onlyActive) {
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true))
        if (!onlyActive || image->gameObject()->activeSelf()) engine::Destroy(image->gameObject());
    engine::Image* base = m_baseImage.get();
    if (!base) return;
    ResourceManager* resources = ResourceManager::instance();
    for (const std::string& name : imageNames) {
        engine::GameObject* layer = engine::Instantiate(base->gameObject(), root->transform(), false);
        auto* image = layer->GetComponent<engine::Image>();
        image->SetSprite(resources->Get_Sprite(ResourceManager::ATLAS::Item_Dummy, name));
        image->SetNativeSize();
        layer->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        layer->transform()->SetPosition(root->transform()->position());
        // The copy is taken from a template that the slot functions hide, so it starts out
        // inactive and has to be shown.
        layer->SetActive(true);
    }
    // The name is drawn over the layers.
    if (engine::Text* label = FirstLabel(root)) label->transform()->SetAsLastSibling();
}

void PopupNotice::SetItemSlot(int itemCode, const Names& imageNames) {
    if (engine::Image* base = m_baseImage.get()) base->gameObject()->SetActive(false);
    // Hides the root as well, so the root must be activated after this and not before.
    ClearSlots();
    engine::GameObject* root = Root(kMainSlot);
    if (!root) return;
    root->SetActive(true);
    BuildLayers(root, imageNames, false);
    const std::string name = ItemName(itemCode);
    if (engine::Text* label = FirstLabel(root)) label->SetText(name);
    if (kMainSlot < static_cast<int>(m_popupItemSlot.size()))
        if (Item_UI* icon = m_popupItemSlot[kMainSlot].get())
            if (engine::Text* label = FirstLabel(icon->gameObject())) label->SetText(name);
}

// Layered counterpart of the numbered item slot: it touches its own index only, hiding that slot's
// icon and skeleton so that they do not overlap the layers.
void PopupNotice::SetItemSlot(int itemCode, int slotNumber, const Names& imageNames) {
    engine::GameObject* root = Root(slotNumber);
    if (!root) {
        engine::Debug::LogWarning("PopupNotice: no picture root " + std::to_string(slotNumber) + " for item " +
                                  std::to_string(itemCode) + "; it is not shown");
        return;
    }
    if (slotNumber < static_cast<int>(m_popupItemSlot.size()))
        if (Item_UI* icon = m_popupItemSlot[slotNumber].get()) icon->gameObject()->SetActive(false);
    if (auto* spine = root->GetComponentInChildren<engine::SkeletonGraphic>(true)) spine->gameObject()->SetActive(false);
    root->SetActive(true);
    BuildLayers(root, imageNames, true);
    if (engine::Text* label = FirstLabel(root)) label->SetText(ItemName(itemCode));
}

// Prepares the main root for a doll and returns its skeleton, or null when the root or the
// skeleton is missing. It must run before the dressing and before NameRootLabel, because it clears
// the slots and shows the root again.
engine::SkeletonGraphic* PopupNotice::DressedRoot() {
    // Emptied without notifying, so that clearing the field is not taken for typing by its
    // listeners.
    if (engine::InputField* field = m_dollNameField.get()) field->SetTextWithoutNotify("");
    SetLabel(m_nameInputText, CardText("toast_0060"));
    if (engine::Image* base = m_baseImage.get()) base->gameObject()->SetActive(false);
    ClearSlots();
    engine::GameObject* root = Root(kMainSlot);
    if (!root) return nullptr;
    root->SetActive(true);
    auto* spine = root->GetComponentInChildren<engine::SkeletonGraphic>(true);
    // ClearSlots has just hidden the skeleton object, so activating the root alone would not bring
    // it back.
    if (spine) spine->gameObject()->SetActive(true);
    return spine;
}

void PopupNotice::NameRootLabel(const std::string& name) {
    engine::GameObject* root = Root(kMainSlot);
    if (!root) return;
    engine::Text* label = FirstLabel(root);
    if (engine::Transform* plate = root->transform()->Find("Text_Title")) {
        plate->gameObject()->SetActive(true);
        if (label) {
            // Moved behind the other siblings in the list so that it is drawn over them.
            label->transform()->SetAsLastSibling();
            label->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            // A player's name is shown as typed, never read as markup.
            label->SetRichText(false);
            label->SetText(name);
        }
    }
    // A nameless doll shows no label; the plate itself is not hidden with it.
    if (label) label->gameObject()->SetActive(!name.empty());
}

namespace {
// Dressing reads parts the skeleton may lack; the card still opens, undressed.
template <class F>
void Dress(F&& dress) {
    try {
        // The lookup sits inside the try as well, so an exception from it ends like one from the
        // dressing: a log line and an open card.
        dress(Provided<DollDressing>::Get());
    } catch (const std::exception& ex) {
        engine::Debug::LogWarning(std::string("PopupNotice: the doll could not be dressed (") + ex.what() +
                                  "); it is shown undressed");
    }
}
}  // namespace

void PopupNotice::SetItemSlot_doll(const Names& imageNames, const Names& codes, const std::string& name) {
    m_dollImageNames = imageNames;
    m_dollColorCodes = codes;
    // The skeleton has to be active and the old picture cleared before the dressing starts, and
    // the name is set last, so it appears even when dressing fails.
    engine::SkeletonGraphic* spine = DressedRoot();
    Dress([&](DollDressing& d) { d.Set_Doll_withSpine(imageNames, codes, spine); });
    NameRootLabel(name);
}

void PopupNotice::SetItemSlot_doll(const Dolls& doll, const std::string& name) {
    engine::SkeletonGraphic* spine = DressedRoot();
    Dress([&](DollDressing& d) { d.Set_Doll_withSpine(doll, spine); });
    NameRootLabel(name);
}

void PopupNotice::SetItemSlot_doll(const DollMakeInfo& doll, const std::string& name) {
    engine::SkeletonGraphic* spine = DressedRoot();
    Dress([&](DollDressing& d) { d.Set_Doll_withSpine(doll, spine); });
    NameRootLabel(name);
}

// Sets the buttons for item cards, and runs last there so that it decides over anything shown
// before. For TEA it also sets the share type, which OnClick_Share pairs with the remembered item
// code.
void PopupNotice::Set_Type(POPUP_TYPE type) {
    switch (type) {
        case POPUP_TYPE::TEA:
            SetShown(m_noteButton, false);
            SetShown(m_dollNameBox, false);
            SetShown(m_shareButton, true);
            m_shareType = "Tea";
            break;
        case POPUP_TYPE::DOLL:
            SetShown(m_dollNameBox, true);
            SetShown(m_noteButton, false);
            break;
        case POPUP_TYPE::ADVENTURE:
        case POPUP_TYPE::NORMAL:
            SetShown(m_dollNameBox, false);
            SetShown(m_noteButton, false);
            SetShown(m_shareButton, false);
            break;
    }
}

// Puts the highlighted content in place of the placeholder and goes on with what follows the first
// '}'. "{0} is here" with Rose gives "<color=#F98062><b>Rose</b></color> is here". Without a '{'
// the text comes back unchanged; without a '}' nothing follows the content.
std::string PopupNotice::MakeContext(const std::string& text, const std::string& content) {
    const size_t open = text.find('{');
    if (open == std::string::npos) return text;
    const size_t close = text.find('}');
    const std::string tail = close == std::string::npos ? std::string() : text.substr(close + 1);
    return kHighlightOpen + content + kHighlightClose + tail;
}

// ---- naming --------------------------------------------------------------------------------------

void PopupNotice::InputName(const std::string& text) { m_dollName = text; }

// Until this has been called OnClick_Input does nothing. The permission is withdrawn only after a
// successful save, so a player whose name was refused can try again at once.
void PopupNotice::Can_ConfirmName() { m_canConfirm = true; }

// Compares whole names, not parts of them, ignoring blanks and ASCII case: the line "badword"
// blocks "Bad Word" but not "badwords". Empty lines in the list match nothing, because an empty
// name has already returned.
bool PopupNotice::IsBlockedName(const std::string& name, const std::vector<std::string>& lines) {
    const std::string wanted = WithoutBlanks(name);
    if (wanted.empty()) return false;
    for (const std::string& line : lines)
        if (WithoutBlanks(line) == wanted) return true;
    return false;
}

// A missing field or a limit of 0 or less means no limit. Length is counted in UTF-16 units, so a
// character outside the basic plane counts twice: under a limit of 8, four such characters fit and
// five do not.
bool PopupNotice::NameFits(const std::string& name) const {
    const engine::InputField* field = m_dollNameField.get();
    const int limit = field ? field->characterLimit() : 0;
    return limit <= 0 || engine::Utf16Length(name) <= limit;
}

void PopupNotice::OnClick_Input() {
    // Trimmed here and not in InputName, so a name made only of blanks counts as empty.
    const std::string name = engine::Trim(m_dollName);
    // The empty test comes first: an empty name is never a blocked word.
    if (name.empty() || !m_canConfirm) return;
    if (!NameFits(name)) {
        engine::Debug::LogWarning("PopupNotice: the name is longer than the name field allows; it is not saved");
        return;
    }
    PopupManager* popups = PopupManager::instance();
    if (IsBlockedName(name, Provided<RewardShop>::Get().BlockedWordLines())) {
        popups->Initiate_ToastPopup("toast_199244");
        return;
    }
    SaveManager* saves = SaveManager::instance();
    const std::optional<Dolls> record = saves->Get_SaveDollInfo(m_shelfKey);
    // Released before the save is tried, so the card can be closed whichever way the save ends.
    popups->SetCantTurnOff(false);
    if (!record || !saves->Save_DollInfo(record->m_strSlotKey, name, record->m_iPartsCodes, record->m_iThreadCodes,
                                         record->m_hp, false, {})) {
        // Nothing more can be done here; the player must not be held on the card.
        engine::Debug::LogWarning("PopupNotice: the doll \"" + m_shelfKey +
                                  "\" could not be saved with its name; it keeps its old record");
        popups->TurnOnButton_RightBox();
        return;
    }
    // The card call below writes m_shelfKey and the end of this method clears it; the local copy
    // stays the same throughout.
    const std::string shelfKey = m_shelfKey;
    // Read again because record still holds the doll as it was before naming, and the note button
    // must copy the named one.
    m_dollInfoTmp = saves->Get_SaveDollInfo(shelfKey);
    m_turnOnNoteButton = true;
    // Reopens this card for the named doll: no title, the ordinary body text and no name box, with
    // note and share buttons thanks to the flag set above.
    SetGettingPopup_Doll(shelfKey, "", *m_dollInfoTmp, name, false, true, false);
    Provided<RewardOnline>::Get().Get_Star_forPopup(1);
    Provided<DollDressing>::Get().Set_CantSell(shelfKey, true);
    m_turnOnNoteButton = false;
    // With the permission and the name both reset, a second tap on confirm returns at the first
    // test and cannot save or reward again.
    m_canConfirm = false;
    m_dollName.clear();
    m_shelfKey.clear();
    RewardTutorial& tutorial = Provided<RewardTutorial>::Get();
    // Judged by the record from before the save, whose durability was written back unchanged.
    // Dolls at 0 or below skip these two steps but still count for MAKE_DOLL.
    if (record->m_hp > 0) {
        tutorial.Check_Condition(RewardTutorial::Condition::MAKE_FIRST_DREAM, 1, true);
        tutorial.Start_Tutorial_Adventure();
    }
    tutorial.Check_Condition(RewardTutorial::Condition::MAKE_DOLL, 1, true);
}

// ---- the note ------------------------------------------------------------------------------------

void PopupNotice::OnClick_NoteButton() {
    if (!m_dollInfoTmp) {
        engine::Debug::LogWarning("PopupNotice: no doll to keep in the note");
        return;
    }
    SaveManager* saves = SaveManager::instance();
    // Looks for the first free place in the note. A place is free when it has no record, no part
    // codes or a first part code of 0; the loop returns once it has written to one.
    for (int i = 0; i < kNoteSlots; ++i) {
        const std::string key = kNotePrefix + std::to_string(i);
        const std::optional<Dolls> held = saves->Get_SaveDollInfo(key);
        if (held && !held->m_iPartsCodes.empty() && held->m_iPartsCodes.front() != 0) continue;
        // The copy is stored with durability -1 in place of the doll's own, a value for which
        // ShowDurability draws no bar.
        const Dolls doll = *m_dollInfoTmp;
        // A kept copy is always an ordinary doll.
        if (!saves->Save_DollInfo(key, doll.m_strDollName, doll.m_iPartsCodes, doll.m_iThreadCodes, -1, false,
                                  doll.m_decoCodes)) {
            engine::Debug::LogWarning("PopupNotice: the note's place \"" + key + "\" could not be written");
            return;
        }
        // Counted only after the copy has been written, so a failed write does not advance the
        // quests.
        Increase_DollNoteCount();
        // Goes through the manager, which reopens this same card, so the blocker and sound come
        // with it. The key is the original doll's slot, so sharing refers to that doll and not to
        // the copy.
        PopupManager::instance()->Initiate_GettingPopup_Doll(doll.m_strSlotKey, CardText("toast_0061"), "toast_0186",
                                                             doll, doll.m_strDollName, false, true, false);
        // With the button gone, the reopened card cannot put the same doll into the note twice.
        SetShown(m_noteButton, false);
        return;
    }
    PopupManager* popups = PopupManager::instance();
    // Reached only when every place is taken. The open popups are closed before the question is
    // shown, as closing afterwards would take the question away too.
    popups->OnClick_RightBox();
    // The answer comes later, when the card may be gone; the handle lets the callback find that
    // out, where a bare pointer would not.
    const engine::Handle<PopupNotice> self(this);
    auto goToNote = [self] {
        if (PopupNotice* card = self.get()) card->GoToNote();
    };
    popups->Initiate_SimplePopup("simplepopup77", goToNote, nullptr, ResourceManager::ATLAS::Icon, "", 0, std::string());
}

void PopupNotice::Increase_DollNoteCount() {
    SaveManager* saves = SaveManager::instance();
    RewardStory& story = Provided<RewardStory>::Get();
    for (const char* code : kNoteQuests) {
        const std::optional<SaveManager::QuestSaveInfo> quest = saves->Get_QuestInfo(code);
        // A quest never saved, or one without counts, has nothing to raise.
        if (!quest || quest->m_iCurrentCount.empty()) continue;
        std::vector<int> counts = quest->m_iCurrentCount;
        // Only the first count is raised, and the whole list is handed back: {2, 5} becomes {3,
        // 5}.
        counts.front() += 1;
        story.Increase_QuestCurrentCount(code, counts);
    }
    // The diary data is updated before asking whether the chapter can be shown, so the answer can
    // take this doll into account.
    story.Set_HanaData(kDiaryChapter, "diaryCount");
    if (story.CanDisplayStory("hana", kDiaryChapter))
        Provided<HubScreen>::Get().Init_StoryWidget(kDiaryChapter);
}

void PopupNotice::GoToNote() {
    engine::GameObject* note = Provided<HubScreen>::Get().NoteObject();
    // The note is opened before its category is switched to the dolls.
    if (note) note->SetActive(true);
    SoundManager::instance()->Play_Audio("sfx_button1");
    Provided<NoteBookScreen>::Get().ChangeCategory(note, BookTab::DOLL);
}

// ---- sharing --------------------------------------------------------------------------------------

void PopupNotice::OnClick_Share() {
    PopupManager* popups = PopupManager::instance();
    if (m_shareType == "Doll") {
        // A saved doll takes precedence over an item code. With neither present, or with a share
        // type other than the two tested here, the tap does nothing.
        if (m_dollInfo_ForShare)
            popups->Display_Photo_Doll(*m_dollInfo_ForShare);
        else if (m_dollItemCode_ForShare > 0)
            popups->Display_Photo_Doll(m_dollItemCode_ForShare);
    } else if (m_shareType == "Tea" && m_itemCode_ForShare > 0) {
        popups->Display_Photo_Tea(m_itemCode_ForShare);
    }
}
