#pragma once
// One slot of an ingredient display. A tap pours the ingredient into the
// brewing cup, paying its use price and taking one from a counted stock; in
// relocation mode a tap picks or drops a swap and a press starts a drag whose
// release over another slot of the same display swaps the two. The slot shows
// what the display's record says and keeps nothing of its own.
//
// How it fails: a code the item table lacks shows an empty slot (the display
// writes it back as 0); too few dollars for the use price gives "toast_0001"
// and pours nothing; an ingredient already in the cup gives "toast_0101".
#include <string>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world.h"
#include "engine/world/world_audio.h"
#include "game/items/item.h"
#include "game/ui/main/buttons.h"

class Kitchen_Display;

class Item_DisplaySlot : public Item, public engine::ColliderHandler {
    ENGINE_COMPONENT(Item_DisplaySlot, Item)
public:
    // Skeleton and sprite while pressed.
    static constexpr engine::Color kPressedTint{0.2f, 0.2f, 0.2f, 0.2f};
    // An empty stock draws its ingredient at half strength.
    static constexpr float kEmptyAlpha = 0.5f;
    static constexpr float kAddCollidersDelay = 0.5f;

    bool Initialize(int code) override;
    void Refresh() override;
    void Set_RenderType(Render_Type type) override;
    Item* Set_Drag_Start() override;
    void Set_Drag_End() override;

    void Set_Name(bool isDisplay);
    void Select_Active(bool isActive);
    void Reset_Slot() { SetUSED(false); }
    void Set_Index(int i) { m_iIndex = i; }
    void TintOrigin();
    void Tint();
    void Tint(engine::Color colour);
    bool Item_Cancle() { return false; }
    void Item_Use();
    void Instantiate_Toast(const std::string& type, int amount, bool isCount);
    void SoundPlay(const ItemManager::ItemInfoPtr& info);
    void Open_Shop_forDisplay();
    void OnRemoveClick();
    void Set_RelocateMode(bool isMode);
    void Set_AddButton();
    void Set_AddCollider(bool isActive);
    void Set_CancleCollider(bool isActive);

    bool USED() const { return m_isUsed; }
    void SetUSED(bool value);
    int INDEX() const { return m_iIndex; }

    // The sound a pour of this ingredient plays (first rule that applies).
    static std::string SoundOf(const ItemManager::ItemInfo& info);

    engine::Handle<engine::TextMesh> m_textCount;
    engine::Handle<engine::SkeletonAnimation> m_spine;
    engine::Handle<engine::SpriteRenderer> m_spineIcon;
    engine::Handle<engine::SpriteRenderer> m_sprite;
    engine::Handle<engine::GameObject> m_moneyEffect;
    engine::Handle<engine::GameObject> m_sound;
    engine::Handle<engine::TextMesh> m_nameText;
    engine::Handle<engine::SpriteRenderer> m_spriteSelect;
    engine::Handle<engine::Collider> m_colider;
    engine::Handle<Kitchen_Display> m_display;
    engine::Handle<ButtonIngame> m_btnCancle;
    engine::Handle<ButtonIngame> m_btnAdd;
    bool m_isUsed = false;
    int m_iIndex = 0;
    bool m_isClick = false;
    // The animation last found missing, so a display logs it once.
    std::string m_missingAnimation;

public:  // life cycle and pointer
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnMouseDown() override;
    void OnMouseExit() override;
    void OnMouseUp() override;

private:
    void Pour();
    bool PayAndTake(const ItemManager::ItemInfoPtr& info);
    void RunSkeleton();
    void PlaySkeleton(const std::string& name);
    void DropDrag();
    void SetColliderOf(const engine::Handle<ButtonIngame>& button, bool isActive);
    void Show(engine::Component* part, bool shown);
    Kitchen_Display* Display() const { return m_display.get(); }
    engine::Routine TurnOn();
};
