#pragma once
// The note book's tea page: one entry per book code of the recipe table,
// filtered by all, iced or hot, with the teas recorded since the page was
// last seen marked new and scrolled into view. Entries are clones of the
// slot template named "Entry_<book code>"; their child "Unknown" shows while
// the tea was never served and "NewIcon" while it is new.
//
// How it fails: without the recipe table the page stays empty (one log
// line); the entries are rebuilt from the save every time a filter is chosen.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/ui/book/book_pages.h"

class ItemListBookUI : public engine::Component {
    ENGINE_COMPONENT(ItemListBookUI, engine::Component)
public:
    void OnClick_All() { Choose(""); }
    void OnClick_Ice() { Choose("Ice"); }
    void OnClick_Hot() { Choose("Hot"); }
    void Set_Items(const std::string& kind);
    void Move_ItemPos(int index);
    void ClearItemBook();
    // The recipes in use; loaded from the table on first use.
    void SetRecipes(std::vector<book::TeaRecipe> recipes) {
        m_recipes = std::move(recipes);
        m_loaded = true;
    }

    const std::vector<book::BookEntry>& Entries() const { return m_entries; }
    const std::string& Kind() const { return m_kind; }

    engine::Handle<engine::GameObject> m_itemSlot;
    engine::Handle<engine::Transform> m_itemRoot;
    engine::Handle<engine::Scrollbar> m_scrollBar;
    engine::Handle<engine::Text> m_allButtonText;
    engine::Handle<engine::Text> m_iceButtonText;
    engine::Handle<engine::Text> m_hotButtonText;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    void Choose(const std::string& kind);
    void LoadJsonData();
    void ChangeColor_Default();
    void AddEntry(const book::BookEntry& entry, bool isNew);

    std::vector<book::TeaRecipe> m_recipes;
    bool m_loaded = false;
    std::string m_kind;
    std::vector<book::BookEntry> m_entries;
    std::vector<engine::Handle<engine::GameObject>> m_itemBookList;
};
