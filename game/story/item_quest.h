#pragma once
// The item icon of the quest page (needed items, rewards, items handed over
// at the start) and a quest row's reward icon: a tea cup, a currency, a
// thread with its line, an interior piece, a paper pattern with its part
// icon, a set doll as a live preview, a plain or skeletal item, or, for a
// name the item table lacks, an icon sprite of that name. A needed item
// shows an ok mark once the player holds enough.
//
// How it fails: an item code the registry lacks fails Initialize (false, the
// icon unbound and hidden by Refresh with a debug line); a sprite or atlas
// that is missing draws nothing for that layer; nothing throws.
#include <string>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/items/item.h"

class Item_Quest : public Item {
    ENGINE_COMPONENT(Item_Quest, Item)
public:
    enum class TYPE { GAIN = 0, NEED = 1, GIVE = 2 };

    using Item::Initialize;
    // Draws the item `name` (code 0: not in the table, the icon form) with
    // its count and, by type, the ok mark. `questKind` is "DailyQuest" for a
    // daily quest's icons, else empty.
    bool Initialize(int itemCode, int count, TYPE type, const std::string& name, const std::string& questKind);
    // A row's reward icon: the item without count or ok mark.
    bool Initialize_ForDisplay(const std::string& name);
    void Set_RenderType(Render_Type type) override;
    void Refresh() override;
    void Make_Doll(int itemCode);
    void Clear_Images();
    void OnClick_Item();
    bool IsClear() const { return m_isClear; }

    // Scene children, found by name when unset: Cup, Sprite, PartIcon,
    // Skeleton, SkeletonIcon, Doll, Line, Count, Ok, Touch (and Base, CupImage).
    engine::Handle<engine::GameObject> m_cupLayer, m_okIcon, m_baseImage, m_line;
    engine::Handle<engine::Text> m_textCount;
    engine::Handle<engine::SkeletonGraphic> m_skeleton;
    engine::Handle<engine::Image> m_skeletonIcon, m_sprite, m_cupImage, m_spriteIcon, m_buttonImage;
    engine::Handle<engine::SkeletonGraphic> m_dollUI;
    bool m_isClear = false;

private:
    // The quest page's form scales a repair doll down and plays skeletons
    // only when shown; a row's reward icon always draws at full size.
    enum class Form { Page, Display };
    // The template's sprite place and count alignment, read once.
    struct Home {
        bool captured = false;
        engine::Vector2 sprite{};
        engine::Alignment alignment = engine::Alignment::MiddleCenter;
    };

    void BindChildren();
    void ResetDrawing();
    static int CodeOf(const std::string& name);
    bool Finish();
    void ApplyNeedState(int count, TYPE type, const std::string& questKind);
    int Held() const;
    void ShowCount(int count);
    void DrawItem(Form form, const std::string& name);
    void DrawThread();
    void DrawInterior(const std::string& name);
    void DrawPaper();
    void DrawSkeleton();
    void DrawIconForm(const std::string& name);

    Home m_home;
};
