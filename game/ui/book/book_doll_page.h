#pragma once
// The note book's doll page: the set dolls of the item table (found once the
// shelf recorded them in the book's "Doll" list) and the fifteen custom
// places, the stored dolls "Note_<i>" first in slot order, then empty places
// "None_<j>". Entries are clones of the slot template named
// "Entry_<item code>" or "Entry_<slot key>", rebuilt from the save each time
// a filter is chosen.
//
// How it fails: a slot whose record is missing or emptied counts as free;
// with no set doll in the item table the set filter leaves the popup as it was.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class BookItem;

class DollBookUI : public engine::Component {
    ENGINE_COMPONENT(DollBookUI, engine::Component)
public:
    enum class FILTER { ALL, DEFINE, CUSTOM };
    static constexpr int m_customDollSlotCount = 15;

    void OnClick_All();
    void OnClick_Define();
    // Also called by the detail popup after a delete.
    void OnClick_Custom();
    void Update_BookItem();

    FILTER Filter() const { return m_filter; }
    const std::vector<int>& ItemCodes() const { return m_itemCodeList; }
    // The entries' names ("Entry_..."), in order.
    std::vector<std::string> EntryNames() const;

    engine::Handle<engine::GameObject> m_itemSlot;
    engine::Handle<engine::Transform> m_itemRoot;
    engine::Handle<engine::Text> m_allButtonText;
    engine::Handle<engine::Text> m_defineButtonText;
    engine::Handle<engine::Text> m_customButtonText;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    void Choose(FILTER filter);
    void ChangeColor_Default();
    void ClearItemBook();
    void AddSetDolls();
    void AddCustomDolls();
    BookItem* AddEntry(const std::string& name);
    BookItem* FirstEntry() const;

    FILTER m_filter = FILTER::ALL;
    std::vector<int> m_itemCodeList;
    std::vector<engine::Handle<engine::GameObject>> m_itemBookList;
};
