#pragma once
// The note book's detail popup beside the tea and doll pages: the chosen
// entry's name, description and big icon, and its recipe in ten slots (a
// tea's five ingredients, or a doll's five papers and five threads). Item
// icons look for it among their parents: inside it their buttons stay on and
// a tap shows the item's name. The delete button empties a custom doll's
// slot at once, without a question; a tap on the big icon opens the
// acquisition card in its display form.
//
// How it fails: without the recipe table a tea shows no ingredient; a paper
// or thread the item table lacks leaves its slot hidden; an entry with
// neither an item nor a doll shows "???".
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/ui/book/book_item.h"
#include "game/ui/book/book_pages.h"

class ItemPopupUI : public engine::Component {
    ENGINE_COMPONENT(ItemPopupUI, engine::Component)
public:
    enum class UI_MODE { DOLL = 0, ITEM = 1 };
    static constexpr int kSlotCount = 10;

    void Init(const BookItem* entry);
    void DisplayItemInfo(int code);
    void DisplayItemInfo(const BookItem::DollRecord& doll);
    void ChangeFoundedMode(int code);
    void ChangeFoundedMode(const BookItem::DollRecord& doll);
    void ChangeUnknownMode(const ItemManager::ItemInfoPtr& item);
    void ChangeUnknownMode(const BookItem::DollRecord& doll);
    void SetMode(UI_MODE mode, bool isCustom);
    void SetReceipeSlot_item(int code);
    void SetReceipeSlot_Doll(int code);
    void SetReceipeSlot_Doll(const BookItem::DollRecord& doll);
    void OnClick_Dump();
    void OnClick_Icon();
    // The recipes in use; read from the table at creation.
    void SetRecipes(const std::vector<book::RecipeMaterials>& rows);

    // What the big icon holds.
    const BookItem* Shown() const { return m_bookItem.get(); }

    engine::Handle<BookItem> m_bookItem;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_itemInfo;
    engine::Handle<engine::GameObject> m_dumpButton;
    std::vector<engine::Handle<engine::GameObject>> m_recipeSlots;
    engine::Handle<engine::GameObject> m_icon;

public:  // life cycle
    void Awake() override;

private:
    void Load_JsonData();
    void SetTexts(const std::string& title, const std::string& info, bool literalTitle = false);
    // The slot's item icon, or null when the slot or its "Item_UI" child is missing.
    class Item_UI* SlotIcon(size_t slot) const;
    void ShowSlotItem(size_t slot, int code);
    void HideSlots(size_t from, size_t to);

    std::map<int, book::RecipeMaterials> m_recipeDic;
};
