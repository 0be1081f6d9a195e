#pragma once
// The acquisition popup: the card that shows what the player just got (items,
// a drink, a doll). Stand-in: it records each call and shows itself with the
// title and body it was given; the blocker closes it.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/items/save_manager.h"

// The doll workshop's record of a doll, as the card reads it: only the
// durability. TODO(dolls): UI_DollMake::DollInfo lives a layer above this one;
// the workshop hands its records over in this shape.
struct DollMakeInfo {
    int m_hp = -1;  // -1 ordinary doll, 0..100 special doll
};

// TODO(items): slots, the doll naming box, the note and share buttons and the
// durability bar come with the acquisition popup.
class PopupNotice : public engine::Component {
    ENGINE_COMPONENT(PopupNotice, engine::Component)
public:
    enum class POPUP_TYPE { DOLL = 0, TEA = 1, ADVENTURE = 2, NORMAL = 3 };
    using Names = std::vector<std::string>;
    using Dolls = SaveManager::SaveDollInfo;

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

    // Each call's form, in order ("SetGettingPopup(item)"), for tests.
    const std::vector<std::string>& Calls() const { return m_calls; }

    engine::Handle<engine::Text> m_title, m_body;

private:
    void Show(const std::string& form, const std::string& title, const std::string& body);
    std::vector<std::string> m_calls;
};
