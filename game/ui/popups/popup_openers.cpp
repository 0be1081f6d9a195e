// The popups other subsystems open by code: simple popups, the toast, item
// cards and acquisition cards. Each looks its row up first: an unknown code
// opens nothing, logs the code and reports false.
#include "game/core/sound_manager.h"
#include "game/ui/popups/popup_item.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/popup_simple.h"
#include "game/ui/popups/popup_toast.h"
#include "game/ui/widgets/item_ui.h"

namespace {

// Every toast opened through Initiate_ToastPopup gets this duration; the call's own float argument
// does not change it.
constexpr float kToastSeconds = 3.0f;
// OpenCard plays this once the card is filled, unless its caller passes false for withSound.
constexpr const char* kCardSound = "sfx_new";

// Only logs; the caller still has to return its own failure. The table name is put in front of the
// code, so looking up "abc" among the item popups gives: PopupManager: JsonItemPopup.json has no
// popup "abc"; nothing is shown.
void UnknownCode(const char* table, const std::string& code) {
    engine::Debug::LogWarning(std::string("PopupManager: ") + table + " has no popup \"" + code +
                              "\"; nothing is shown");
}

}  // namespace

// ---- simple popups -----------------------------------------------------------------------

PopupSimple* PopupManager::SimpleFor(const std::string& popupCode, std::shared_ptr<SimplePopupData>& row) {
    // The row goes back through the reference so that the caller's shared pointer holds it while
    // the popup is being filled. A non-null return means the row is set too, which is why callers
    // may dereference it after testing only the popup. The reverse does not hold: when OpenCheck
    // refuses, the row is set but the result is null, so test the returned pointer and not the
    // row.
    row = m_simplePopupDict.Get(popupCode);
    if (!row) {
        UnknownCode("JsonSimplePopupData.json", popupCode);
        return nullptr;
    }
    PopupSimple* simple = m_popupSimple.get();
    // The check comes before ShowBlocker, so a refused opening does not raise the blocker with no
    // popup in front of it. It is told whether the component exists, and a null component must not
    // get past it, since callers use the returned pointer at once.
    if (!OpenCheck("simple popup", simple != nullptr, popupCode)) return nullptr;
    ShowBlocker();
    return simple;
}

// Text form with a single name, and the one simple-popup form that takes a third callback, ad. The
// name is wrapped in a one-entry list, so it reaches Init_Text in the same place as the texts of
// the next overload.
bool PopupManager::Initiate_SimplePopup(const std::string& popupCode, Click_Func left, Click_Func right, ATLAS atlas,
                                        const std::string& priceType, int price, const std::string& name,
                                        Click_Func ad) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    // The callbacks arrive by value and are moved on, so they are spent after this call and must
    // not be used below it.
    simple->Init_Text(*row, std::move(left), std::move(right), atlas, priceType, price, {name}, std::move(ad));
    return true;
}

// Same as the form above but with a list of texts and no ad callback, for which a null one is
// passed.
bool PopupManager::Initiate_SimplePopup(const std::string& popupCode, Click_Func left, Click_Func right, ATLAS atlas,
                                        const std::string& priceType, int price, const Texts& texts) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    simple->Init_Text(*row, std::move(left), std::move(right), atlas, priceType, price, texts, nullptr);
    return true;
}

// For callers that already hold the item's info: it is passed on as it is, with no registry
// lookup. In the item forms the item comes first and the popup code second, while the text forms
// start with the popup code.
bool PopupManager::Initiate_SimplePopup(const ItemInfoPtr& info, const std::string& popupCode, Click_Func left,
                                        Click_Func right, ATLAS atlas, const std::string& priceType, int price) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    simple->Init_Item(*row, info, std::move(left), std::move(right), atlas, priceType, price);
    return true;
}

bool PopupManager::Initiate_SimplePopup(int itemCode, const std::string& popupCode, Click_Func left, Click_Func right,
                                        ATLAS atlas, const std::string& priceType, int price) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    // A code the registry lacks logs once there and shows an empty name, no price.
    simple->Init_Item(*row, ItemManager::instance()->Get_ItemInfo(itemCode), std::move(left), std::move(right), atlas,
                      priceType, price);
    return true;
}

// Fills the popup as the item form above does, then applies the caller's texts on top.
bool PopupManager::Initiate_SimplePopup(int itemCode, const std::string& popupCode, Click_Func left, Click_Func right,
                                        ATLAS atlas, const std::string& priceType, int price, const Texts& texts) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    // Looked up once and kept, so that both calls below work from the same info.
    ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    simple->Init_Item(*row, info, std::move(left), std::move(right), atlas, priceType, price);
    // Runs second because it works on a popup that Init_Item has already set up from the same row
    // and info.
    simple->Set_ItemTexts(*row, info, texts);
    return true;
}

// Takes one price type with a list of price texts instead of a single number. The atlas comes last
// here, whereas the other item forms have it before the price type.
bool PopupManager::Initiate_SimplePopup(const ItemInfoPtr& info, const std::string& popupCode, Click_Func left,
                                        Click_Func right, const std::string& priceType, const Texts& prices,
                                        ATLAS atlas) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    simple->Init_ShopItem(*row, info, std::move(left), std::move(right), priceType, prices, atlas);
    return true;
}

// No price and no texts: apart from the callbacks, the row is supplemented only by an atlas and
// the name of a sprite.
bool PopupManager::Initiate_SimplePopup_changeIcon(const std::string& popupCode, Click_Func left, Click_Func right,
                                                   ATLAS atlas, const std::string& spriteName) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    simple->Init_Icon(*row, std::move(left), std::move(right), atlas, spriteName);
    return true;
}

// Carries two integer prices side by side, heart first and dollar second. Both are plain ints, so
// swapping them at a call site still compiles.
bool PopupManager::Initiate_SimplePopup_forReproduct(const std::string& popupCode, Click_Func left, Click_Func right,
                                                     const ItemInfoPtr& info, const Texts& names, int heartPrice,
                                                     int dollarPrice) {
    std::shared_ptr<SimplePopupData> row;
    PopupSimple* simple = SimpleFor(popupCode, row);
    if (!simple) return false;
    simple->Init_Reproduct(*row, std::move(left), std::move(right), info, names, heartPrice, dollarPrice);
    return true;
}

bool PopupManager::Initiate_SimplePopup_long(const std::string& popupCode, Click_Func, Click_Func, ATLAS,
                                             const std::string&, int, const std::string&) {
    if (m_simplePopupDict.Contains(popupCode)) return true;
    UnknownCode("JsonSimplePopupData.json", popupCode);
    return false;
}

// Works directly on the component, without a row lookup, OpenCheck or blocker, so it does not open
// anything by itself. Without a component the call does nothing.
void PopupManager::Change_ButtonType_inSimplePopup(const std::string& leftType, const std::string& rightType) {
    if (PopupSimple* simple = m_popupSimple.get()) simple->Set_ButtonType(leftType, rightType);
}

// Like the button types above, this reaches the component directly and is silently skipped when
// there is none.
void PopupManager::Set_SimplepopupTimer(float seconds) {
    if (PopupSimple* simple = m_popupSimple.get()) simple->SetTime(seconds);
}

// ---- toast and item popups -------------------------------------------------------------

bool PopupManager::Initiate_ToastPopup(const std::string& text, engine::Vector3, float) {
    // A toast needs no table row: its text is given by the caller and passed through
    // GetOutputContext. It also skips OpenCheck and ShowBlocker, so showing one does not put up
    // the blocker. False means only that the toast component is absent, and nothing is logged here
    // in that case.
    PopupToast* toast = m_popupToast.get();
    if (!toast) return false;
    toast->Initiate(GetOutputContext(text), kToastSeconds);
    return true;
}

// The item-popup counterpart of SimpleFor, with the same contract: a non-null result guarantees a
// non-null row, and the blocker goes up only after both the row and the component have been found.
PopupItem* PopupManager::ItemFor(const std::string& popupCode, std::shared_ptr<ItemPopupData>& row) {
    row = m_itemPopupDict.Get(popupCode);
    if (!row) {
        UnknownCode("JsonItemPopup.json", popupCode);
        return nullptr;
    }
    PopupItem* item = m_popupItem.get();
    if (!OpenCheck("item popup", item != nullptr, popupCode)) return nullptr;
    ShowBlocker();
    return item;
}

// The three callbacks travel as one list in the fixed order left, context, right. The other item
// forms below build it the same way, so a new form has to keep that order.
bool PopupManager::Initiate_ItemPopup(const std::string& popupCode, int itemCode, Click_Func left, Click_Func context,
                                      Click_Func right, bool isRedPrice, const Texts& iconNames,
                                      const Texts& iconTexts) {
    std::shared_ptr<ItemPopupData> row;
    PopupItem* popup = ItemFor(popupCode, row);
    if (!popup) return false;
    popup->Init(*row, itemCode, {std::move(left), std::move(context), std::move(right)}, isRedPrice, iconNames,
                iconTexts);
    return true;
}

// Adds a list of layer names to the basic form; it goes to Init straight after the item code.
bool PopupManager::Initiate_ItemPopup(const std::string& popupCode, int itemCode, const Texts& layerNames,
                                      Click_Func left, Click_Func context, Click_Func right, bool isRedPrice,
                                      const Texts& iconNames, const Texts& iconTexts) {
    std::shared_ptr<ItemPopupData> row;
    PopupItem* popup = ItemFor(popupCode, row);
    if (!popup) return false;
    popup->Init(*row, itemCode, layerNames, {std::move(left), std::move(context), std::move(right)}, isRedPrice,
                iconNames, iconTexts);
    return true;
}

// Adds layer positions, upper icons and a second item code for the stock, separate from the item
// the popup is about. Both codes are ints with the upper icons between them, which keeps them from
// being swapped unnoticed.
bool PopupManager::Initiate_ItemPopup(const std::string& popupCode, const LayerPositions& positions, int itemCode,
                                      const Texts& upperIcons, int stockItemCode, const Texts& layerNames,
                                      Click_Func left, Click_Func context, Click_Func right, bool isRedPrice,
                                      const Texts& iconNames, const Texts& iconTexts) {
    std::shared_ptr<ItemPopupData> row;
    PopupItem* popup = ItemFor(popupCode, row);
    if (!popup) return false;
    popup->Init(*row, positions, itemCode, upperIcons, stockItemCode, layerNames,
                {std::move(left), std::move(context), std::move(right)}, isRedPrice, iconNames, iconTexts);
    return true;
}

// Differs from the form above only in taking several item codes; the type of the third argument,
// int or vector, decides which of the two is called.
bool PopupManager::Initiate_ItemPopup(const std::string& popupCode, const LayerPositions& positions,
                                      const std::vector<int>& itemCodes, const Texts& upperIcons, int stockItemCode,
                                      const Texts& layerNames, Click_Func left, Click_Func context, Click_Func right,
                                      bool isRedPrice, const Texts& iconNames, const Texts& iconTexts) {
    std::shared_ptr<ItemPopupData> row;
    PopupItem* popup = ItemFor(popupCode, row);
    if (!popup) return false;
    popup->Init(*row, positions, itemCodes, upperIcons, stockItemCode, layerNames,
                {std::move(left), std::move(context), std::move(right)}, isRedPrice, iconNames, iconTexts);
    return true;
}

// Always sends two entries, supplement first and timer second. With supplement false and timer
// true the timer icon therefore still sits in second place instead of moving up to the first.
void PopupManager::Set_ItemPopup_Upper(bool supplement, bool timer) {
    if (PopupItem* popup = m_popupItem.get())
        popup->SetUpperType({supplement ? "icon_medicine_s" : "", timer ? "icon_time_s" : ""});
}

// ---- acquisition cards --------------------------------------------------------------------

PopupNotice* PopupManager::NoticeCard() {
    // Acquisition cards have no table row, so OpenCheck receives the fixed name PopupNotice where
    // the other popups pass their code. As there, the blocker is raised only once the check has
    // passed.
    PopupNotice* card = m_popupNotice.get();
    if (!OpenCheck("acquisition popup", card != nullptr, "PopupNotice")) return nullptr;
    ShowBlocker();
    return card;
}

// Common path of all acquisition cards: get the card, fill it, then play the sound. The fill
// function is called at most once and before this returns, so the callers' lambdas may capture
// their arguments by reference; storing it for later would leave those references dangling. If no
// card is available, neither the fill nor the sound happens. True means that the card was opened
// and filled, not that every item was found: a code the item table lacks just leaves its slot
// empty.
bool PopupManager::OpenCard(const std::function<void(PopupNotice&)>& fill, bool withSound) {
    PopupNotice* card = NoticeCard();
    if (!card) return false;
    fill(*card);
    if (withSound) SoundManager::instance()->Play_Audio(kCardSound);
    return true;
}

bool PopupManager::Initiate_GettingPopup(const std::string& title, const std::string& textCode,
                                         const std::vector<int>& itemCodes, POPUP_TYPE type,
                                         const std::string& context) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup(title, textCode, itemCodes, type, context); });
}

bool PopupManager::Initiate_GettingPopup(const std::string& title, const std::string& textCode, int itemCode,
                                         POPUP_TYPE type) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup(title, textCode, itemCode, type); });
}

// The image names select the SetGettingPopup overload that draws the single item in layers.
bool PopupManager::Initiate_GettingPopup(const std::string& title, const std::string& textCode, int itemCode,
                                         POPUP_TYPE type, const Texts& imageNames) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup(title, textCode, itemCode, type, imageNames); });
}

// The doll forms come in two pairs: the doll is given either as saved info or as part images with
// colour codes, and each comes with or without a text code after the title. The argument types
// pick the matching SetGettingPopup_Doll. The three flags at the end are all bools and are passed
// on in the same order, so a swap would compile unnoticed.
bool PopupManager::Initiate_GettingPopup_Doll(const std::string& key, const std::string& title,
                                              const SaveDollInfo& doll, const std::string& name, bool isSpecial,
                                              bool isOpenPopupBase, bool isInputBoxOpen) {
    return OpenCard([&](PopupNotice& card) {
        card.SetGettingPopup_Doll(key, title, doll, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
    });
}

bool PopupManager::Initiate_GettingPopup_Doll(const std::string& key, const std::string& title, const Texts& partImages,
                                              const Texts& colorCodes, const std::string& name, bool isSpecial,
                                              bool isOpenPopupBase, bool isInputBoxOpen) {
    return OpenCard([&](PopupNotice& card) {
        card.SetGettingPopup_Doll(key, title, partImages, colorCodes, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
    });
}

bool PopupManager::Initiate_GettingPopup_Doll(const std::string& key, const std::string& title,
                                              const std::string& textCode, const Texts& partImages,
                                              const Texts& colorCodes, const std::string& name, bool isSpecial,
                                              bool isOpenPopupBase, bool isInputBoxOpen) {
    return OpenCard([&](PopupNotice& card) {
        card.SetGettingPopup_Doll(key, title, textCode, partImages, colorCodes, name, isSpecial, isOpenPopupBase,
                                  isInputBoxOpen);
    });
}

bool PopupManager::Initiate_GettingPopup_Doll(const std::string& key, const std::string& title,
                                              const std::string& textCode, const SaveDollInfo& doll,
                                              const std::string& name, bool isSpecial, bool isOpenPopupBase,
                                              bool isInputBoxOpen) {
    return OpenCard([&](PopupNotice& card) {
        card.SetGettingPopup_Doll(key, title, textCode, doll, name, isSpecial, isOpenPopupBase, isInputBoxOpen);
    });
}

// Shows a doll from its saved info; the next overload does the same from DollMakeInfo, and the
// type of the second argument decides between them.
bool PopupManager::Initiate_GettingPopupDisplay_Doll(const std::string& key, const SaveDollInfo& doll, bool isNote) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup_DisplayDoll(key, doll, isNote); });
}

bool PopupManager::Initiate_GettingPopupDisplay_Doll(const std::string& key, const DollMakeInfo& doll, bool isNote) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup_DisplayDoll(key, doll, isNote); });
}

// Has no shelf key: the doll is described by its item code, image names and codes alone.
bool PopupManager::Initiate_GettingPopupDisplay_Doll(int itemCode, const Texts& imageNames, const Texts& codes,
                                                     bool isNote) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup_DisplayDoll(itemCode, imageNames, codes, isNote); });
}

// Unlike the keyed forms above, this one also takes a title code, which goes second, right after
// the key.
bool PopupManager::Initiate_GettingPopupDisplay_Doll_noHP(const std::string& key, const std::string& titleCode,
                                                          const SaveDollInfo& doll, bool isNote) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup_DisplayDoll_noHP(key, titleCode, doll, isNote); });
}

bool PopupManager::Initiate_GettingPopupDisplay_Tea(int itemCode, const Texts& imageNames) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup_DisplayTea(itemCode, imageNames); });
}

// The one acquisition card opened without the sound, hence the false. The int in second place
// leads to the SetGettingPopup_DisplayDoll overload that takes a title, an item code and
// DollMakeInfo, and which has no isNote flag.
bool PopupManager::Initiate_GettingPopupDisplay_DollDeco(const std::string& titleCode, int itemCode,
                                                         const DollMakeInfo& doll) {
    return OpenCard([&](PopupNotice& card) { card.SetGettingPopup_DisplayDoll(titleCode, itemCode, doll); }, false);
}
