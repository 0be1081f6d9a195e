#pragma once
// The repair page's doll list: the worn special dolls of the shelves first,
// then the owned repair items, each drawn as the doll it is or will become.
// Entries are named "Entry_<doll key>" and "Entry_<item code>". A release on
// the centred entry opens its repair on the page (UI_DollFix, found among the
// list's parents) and closes the list; a tap beside it closes it too. Either
// way the page's thread panel shows again.
//
// How it fails: a key without a saved record gives no entry; a list of one
// entry sits at 0 (no division by zero, no non-finite scroll value); without
// an entry template or a page among the parents nothing opens, logged.
#include <string>
#include <vector>

#include "game/dolls/select_scroll_doll.h"
#include "game/ui/widgets/select_scroll.h"

class UI_DollFix;

class SelectScroll_DollFix : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_DollFix, SelectScroll)
public:
    // One entry per key holding a saved doll, then one per repair item; no callback.
    void Initialize(const std::vector<std::string>& keys, const std::vector<int>& itemCodes);
    // The base's cells for the codes, centred on `itemCode` (the first entry
    // when it is not among them); no "+" entry.
    void Initialize(const std::vector<int>& codes, Func func, UI_Doll_AddButton::BODY_TYPE type, int itemCode);
    void Init_Doll(const std::string& key);
    void Init_Doll(int itemCode);
    // Bound to the backdrop: the page's thread panel back, the list hidden.
    void OnClick_Empty();

    void Func_First() override {}
    void Func_Center(int) override {}
    void Func_MouseUp() override;
    void Func_MouseDown() override {}

    // Where entry i of n sits on the scroll bar: i / (n - 1), a single entry at 0.
    static float SpreadPosition(int i, int n);

    // Per entry: the doll key, or "" for a repair item, and the repair item's code (0 for a doll).
    std::vector<std::string> m_entryKeys;
    std::vector<int> m_entryItems;

protected:
    engine::Vector3 EntryScale() const override { return {1.0f, 1.0f, 1.0f}; }

private:
    UI_DollFix* Page() const;
    engine::GameObject* NewEntry(const std::string& name);
    void ClearEntries();
};
