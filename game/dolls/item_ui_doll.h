#pragma once
// The doll thumbnail cell of the doll choosers (adventure slots, spinning
// seats, repair and decoration lists): a shelf doll by key, a set doll by
// item, or the doll a repair item makes, drawn by the doll renderer.
//
// How it fails: a key without a doll, or an item the table lacks or whose
// name carries no set number, shows nothing and answers false.
#include <string>
#include <vector>

#include "game/ui/widgets/item_ui.h"

class Item_UI_Doll : public Item_UI {
    ENGINE_COMPONENT(Item_UI_Doll, Item_UI)
public:
    const std::string& NAME() const { return m_name; }
    const std::string& CODE() const { return m_code; }

    // The set doll of an item whose last "_" piece's second character is the set number.
    bool Initialize(int itemCode, SelectScroll* list) override;
    bool Initialize_specialDoll(const std::string& key, SelectScroll* list, bool useButton);
    // As Initialize_specialDoll, but a head code of 0 is still shown.
    bool Initialize_specialDoll_forRepair(const std::string& key, SelectScroll* list);
    // The doll of set N of a repair item "<kind>_<N>...".
    bool Initialize_forRepair(int itemCode, SelectScroll* list);
    void Reset_UI();
    void Clear_Data();
    void Clear_Images();
    void OnClick() override;
    void OnClick_BuffDoll();

    // The set papers in the renderer's order: tail, leg, body, head, ear.
    static std::vector<std::string> SetPapers(const std::string& set);
    // The set number an item name carries, whole ("Doll_17" -> "17"); "" for none.
    static std::string SetOfItem(const std::string& variableName);

    std::vector<std::string> m_images, m_lines;
    engine::Handle<engine::SkeletonGraphic> m_dollSpine;
    std::string m_name, m_code;

private:
    // Draws these papers (renderer order: tail, leg, body, head, ear) in their own tints.
    bool ShowPapers(const std::vector<std::string>& images);
    bool ShowSaved(const std::string& key, SelectScroll* list, bool emptyShown);
};
