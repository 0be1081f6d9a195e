#pragma once
// The acquisition popup: the card that tells the player what was just got or
// made (one item, several, a drink drawn in layers, a dressed doll), the card
// that shows a doll or tea up close, and the card on which a new doll is
// named. The popup layer opens it behind the blocker; only the blocker closes
// it, and while a doll waits for its name the blocker's button is off and
// PopupManager::CantTurnOff holds.
//
// Failures: a code the item table lacks leaves its slot empty; a doll that
// cannot be dressed is logged and shown undressed; a name that is empty, too
// long or blocked is refused (a blocked one with a toast) and nothing is
// saved; a save that fails is logged and the card lets the player leave.
// Doll names are shown literally, never as rich text.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/items/save_manager.h"
#include "game/ui/popups/reward_services.h"

class Item_UI;

class PopupNotice : public engine::Component {
    ENGINE_COMPONENT(PopupNotice, engine::Component)
public:
    enum class POPUP_TYPE { DOLL = 0, TEA = 1, ADVENTURE = 2, NORMAL = 3 };
    using Names = std::vector<std::string>;
    using Dolls = SaveManager::SaveDollInfo;

    static constexpr int kNoteSlots = 15;
    static constexpr const char* kNotePrefix = "Note_";

    // ---- set-up forms (the popup layer's Initiate_ operations) -------------------
    void SetGettingPopup(const std::string& title, const std::string& textCode, const std::vector<int>& itemCodes,
                         POPUP_TYPE type, const std::string& context);
    void SetGettingPopup(const std::string& title, const std::string& textCode, int itemCode, POPUP_TYPE type);
    void SetGettingPopup(const std::string& title, const std::string& textCode, int itemCode, POPUP_TYPE type,
                         const Names& imageNames);
    void SetGettingPopup_Doll(const std::string& key, const std::string& title, const Dolls& doll,
                              const std::string& name, bool isSpecial, bool isOpenPopupBase, bool isInputBoxOpen);
    void SetGettingPopup_Doll(const std::string& key, const std::string& title, const Names& partImages,
                              const Names& colorCodes, const std::string& name, bool isSpecial, bool isOpenPopupBase,
                              bool isInputBoxOpen);
    void SetGettingPopup_Doll(const std::string& key, const std::string& title, const std::string& textCode,
                              const Names& partImages, const Names& colorCodes, const std::string& name, bool isSpecial,
                              bool isOpenPopupBase, bool isInputBoxOpen);
    void SetGettingPopup_Doll(const std::string& key, const std::string& title, const std::string& textCode,
                              const Dolls& doll, const std::string& name, bool isSpecial, bool isOpenPopupBase,
                              bool isInputBoxOpen);
    void SetGettingPopup_DisplayDoll(const std::string& key, const Dolls& doll, bool isNote);
    void SetGettingPopup_DisplayDoll(const std::string& key, const DollMakeInfo& doll, bool isNote);
    void SetGettingPopup_DisplayDoll(const std::string& title, int itemCode, const DollMakeInfo& doll);
    void SetGettingPopup_DisplayDoll(int itemCode, const Names& imageNames, const Names& codes, bool isNote);
    void SetGettingPopup_DisplayDoll_noHP(const std::string& key, const std::string& titleCode, const Dolls& doll,
                                          bool isNote);
    void SetGettingPopup_DisplayTea(int itemCode, const Names& imageNames);

    // ---- slot operations -------------------------------------------------------------
    void SetItemSlot(int itemCode);
    void SetItemSlot(int itemCode, int slotNumber);
    void SetItemSlot(int itemCode, const Names& imageNames);
    void SetItemSlot(int itemCode, int slotNumber, const Names& imageNames);
    void SetItemSlot_doll(const Names& imageNames, const Names& codes, const std::string& name);
    void SetItemSlot_doll(const Dolls& doll, const std::string& name);
    void SetItemSlot_doll(const DollMakeInfo& doll, const std::string& name);
    static void Clear_Images(engine::GameObject* root);
    void Set_Type(POPUP_TYPE type);
    // Without "{" the text as it is; otherwise the content in the highlight
    // colour, bold, followed by what stands after the first "}" (whatever
    // stands before the "{" is dropped).
    static std::string MakeContext(const std::string& text, const std::string& content);

    // ---- buttons and the name field (bound in the scene) -------------------------------
    void OnClick_Share();
    void OnClick_NoteButton();
    void OnClick_Input();
    void InputName(const std::string& text);
    void Can_ConfirmName();
    void GoToNote();
    void Increase_DollNoteCount();

    // True when the name, with blanks removed and case folded, equals a
    // non-empty line of the blocked-word list treated the same way.
    static bool IsBlockedName(const std::string& name, const std::vector<std::string>& lines);

    // ---- scene fields ------------------------------------------------------------------
    engine::Handle<engine::Text> m_titleText, m_contextText, m_nameInputText, m_shareButtonText, m_noteButtonText;
    engine::Handle<engine::GameObject> m_noteButton, m_shareButton, m_dollNameBox, m_popupBase, m_slider;
    std::vector<engine::Handle<Item_UI>> m_popupItemSlot;
    std::vector<engine::Handle<engine::GameObject>> m_itemImageRoots;
    engine::Handle<engine::Image> m_baseImage;
    engine::Handle<engine::InputField> m_dollNameField;

    std::string m_dollName;
    Names m_dollImageNames, m_dollColorCodes;
    std::string m_shelfKey;
    std::string m_shareType;
    bool m_turnOnNoteButton = false;
    bool m_canConfirm = false;
    int m_itemCode_ForShare = 0;
    int m_dollItemCode_ForShare = 0;
    std::optional<Dolls> m_dollInfoTmp;
    std::optional<Dolls> m_dollInfo_ForShare;

public:  // life cycle
    void OnEnable() override;

private:
    void ClearSlots();
    void Halo(bool on);
    void Open();
    void ShowTitle(const std::string& title);
    void ShowBody(const std::string& text);
    void HideBody();
    // A display card: no naming box, no note button, no body text.
    void OpenDisplayCard(bool halo, const std::string& title);
    void OpenCard(const std::string& title, const std::string& body);
    void OpenItemCard(const std::string& title, const std::string& textCode, int itemCode);
    void ShareSavedDoll(const std::string& key);
    void DollCard(const std::string& key, const std::string& title, const std::string& name, bool isSpecial,
                  bool isOpenPopupBase, bool isInputBoxOpen);
    void DisplayDollCard(const std::string& key, int hp, bool isNote);
    void ShowDurability(int hp);
    engine::GameObject* Root(int index) const;
    engine::SkeletonGraphic* DressedRoot();
    void NameRootLabel(const std::string& name);
    void BuildLayers(engine::GameObject* root, const Names& imageNames, bool onlyActive);
    bool NameFits(const std::string& name) const;
};
