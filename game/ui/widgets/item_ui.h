#pragma once
// The icon of one item in lists, popups and reward strips. It picks how to
// draw the item from the record alone: a sprite of one of the atlases, or a
// skeletal animation with a small icon, with a tinted picture and a line
// overlay for threads and a part icon for paper patterns. It also shows
// counts, greys itself out, shows a category picture instead of an item and
// centres itself in its selection list when tapped.
//
// How it fails: an item code the table lacks leaves the icon as it was
// (false). A sprite an atlas lacks shows the "none" placeholder, so a missing
// picture is visible. An animation the skeleton lacks keeps the setup pose
// and is logged once per icon. A scene copy without some part (the skeleton,
// its icon, the count label, the overlay icon) simply skips that part; the
// main picture falls back to the child "Image".
#include <string>

#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world_physics.h"
#include "game/core/resource_manager.h"
#include "game/items/item.h"

class SelectScroll;

// A thread's colour: "#" + its first tint code; transparent black, logged,
// when that is no colour.
engine::Color ThreadTintOf(const ItemManager::ItemInfo& item);
// The outline picture drawn over a thread (atlas Item_Doll): "line_" + its
// sprite for a basic thread, "line_special_thread" for a special one, ""
// for anything else.
std::string ThreadLineSpriteOf(const ItemManager::ItemInfo& item);

class Item_UI : public Item, public engine::ColliderHandler {
    ENGINE_COMPONENT(Item_UI, Item)
public:
    using ATLAS = ResourceManager::ATLAS;

    // One argument: the icon of doll screens and popups; lists, sub-info and
    // buttons stay as they are (see the differences in item_ui.cpp).
    bool Initialize(int itemCode) override;
    void Set_RenderType(Render_Type type) override;
    // Hides an icon bound to no item.
    void Refresh() override;
    // The list form: binds to the list (null for none) and draws the item.
    // Without a list the icon's buttons are off, except inside the note
    // book's detail popup.
    virtual bool Initialize(int itemCode, SelectScroll* list);
    virtual void OnClick();

    // Binds to a list without redrawing and sets the buttons for it.
    void Initialize(SelectScroll* list);
    // Draws the item with a count ("Dollar" in hundredths, as money).
    bool Init_roulette(int itemCode, int count);
    // As Init_roulette, then full colour when active, greyed out otherwise.
    void Init_PassItem(int itemCode, int count, bool active);
    // A category picture ("category_" + text) in place of an item.
    void InitUI_SubInfo(const std::string& subInfo);
    // The name a tap shows: the item's, or the category's text.
    std::string Set_Name();

    void OnMouseDown() override;

    // ---- scene fields ---------------------------------------------------------
    engine::Handle<engine::Text> m_textCount;
    engine::Handle<engine::SkeletonGraphic> m_spine;
    engine::Handle<engine::Image> m_spineIcon;
    engine::Handle<engine::Image> m_sprite;      // the child "Image" when not set
    engine::Handle<engine::Image> m_spriteIcon;  // paper patterns only
    // The thread overlay, made at run time; destroyed on every redraw.
    engine::Handle<engine::GameObject> m_line;
    engine::Handle<SelectScroll> m_selectScroll;
    std::string m_subInfo;

private:
    enum class Form { One, Two };
    struct Picture {
        ATLAS atlas;
        std::string name;
        bool threadOverlay = false;
        bool paperIcon = false;
    };

    engine::Image* MainPicture();
    void ClearPicture();
    void Draw(Form form);
    void DrawSpine(Form form);
    Picture ChoosePicture(Form form) const;
    std::string PaperPicture(Form form) const;
    void DrawThread(Form form);
    void DrawPaperIcon();
    void PlayAnimation(const std::string& name);
    void ApplyPassColours(bool active);
    // The own button and the first one on the object or below (hidden ones too).
    void SetButtons(bool enabled);
    bool InsideItemPopup() const;
    bool InsideSpinningScreen() const;

    // The last animation the skeleton lacked, so a list redraw logs it once.
    std::string m_missingAnimation;
};
