/*
 * Runs one ingredient slot of the kitchen display: it draws the item and turns presses into pours,
 * swaps and shop visits. Initialize loads the record into m_itemInfo and chooses skeleton or
 * sprite, and Refresh redraws count and fading from that record, so it has to follow a change of
 * stock. A press sets m_isClick; the release goes to the display in relocation mode, and otherwise
 * to Pour, which asks the display before it charges, marks the slot used and plays sound and
 * skeleton. While an item is dragged, m_cloneItem holds the copy until Set_Drag_End destroys it.
 */
#include "game/production/item_display_slot.h"

#include <array>

#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/kitchen_display.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Item_DisplaySlot) {
    t.Field("m_textCount", &Item_DisplaySlot::m_textCount);
    t.Field("m_spine", &Item_DisplaySlot::m_spine);
    t.Field("m_spineIcon", &Item_DisplaySlot::m_spineIcon);
    t.Field("m_sprite", &Item_DisplaySlot::m_sprite);
    t.Field("m_moneyEffect", &Item_DisplaySlot::m_moneyEffect);
    t.Field("m_sound", &Item_DisplaySlot::m_sound);
    t.Field("m_nameText", &Item_DisplaySlot::m_nameText);
    t.Field("m_spriteSelect", &Item_DisplaySlot::m_spriteSelect);
    t.Field("m_btnAdd", &Item_DisplaySlot::m_btnAdd);
    t.Field("m_btnCancle", &Item_DisplaySlot::m_btnCancle);
    t.Field("m_isUsed", &Item_DisplaySlot::m_isUsed, false);
    t.Field("m_iIndex", &Item_DisplaySlot::m_iIndex, false);
}

namespace {

// A row matches by variableName when that is set and by subCategory otherwise, so one of the two
// must be non-null.
struct SoundRule {
    const char* variableName;  // nullptr: match by sub-category
    const char* subCategory;
    const char* clip;
};
// The first matching row wins, so order matters: an item named "Honey" in sub-category "tea" gets
// "sfx_crunch", because the tea row stands above it. Keep the array size equal to the number of
// rows; a spare row would hold only null pointers, and SoundOf would compare a string with null.
constexpr std::array<SoundRule, 11> kSounds = {{
    {"Sugar", nullptr, "sfx_clink1"},
    {"Ice", nullptr, "sfx_clink2"},
    {"Whippedcream", nullptr, "sfx_whip"},
    {"Coffee", nullptr, "sfx_powder"},
    {"Cacao", nullptr, "sfx_powder"},
    {nullptr, "tea", "sfx_crunch"},
    {nullptr, "fruittea", "sfx_down2"},
    {nullptr, "flowertea", "sfx_dripping"},
    {nullptr, "dilution", "sfx_dripping"},
    {nullptr, "etc", "sfx_dripping"},
    {"Honey", nullptr, "sfx_dripping"},
}};
constexpr const char* kOtherSound = "sfx_glassrid";

void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

}  // namespace

// ---- life cycle --------------------------------------------------------------------

void Item_DisplaySlot::Awake() {
    m_colider = GetComponent<engine::Collider>();
    if (!m_display) m_display = gameObject()->GetComponentInParent<Kitchen_Display>(true);
    // The slots of a display share its sound player: one pour sounds at a time.
    if (!m_sound)
        if (Kitchen_Display* display = m_display.get()) m_sound = display->gameObject();
    if (!m_btnCancle) m_btnCancle = gameObject()->GetComponentInChildren<ButtonIngame>(true);
    // The skeleton rests on its last pose until a pour lets it run once.
    if (engine::SkeletonAnimation* spine = m_spine.get()) {
        // The handler looks m_spine up again when it fires, since the skeleton may be gone by
        // then. Time scale 0 holds the last pose until RunSkeleton sets it back to 1.
        spine->state().Complete.Add([this](const engine::TrackEntry&) {
            if (engine::SkeletonAnimation* s = m_spine.get()) s->state().SetTimeScale(0.0f);
        });
    }
}

// A slot that was switched off in the middle of a pour comes back frozen instead of playing the
// rest.
void Item_DisplaySlot::OnEnable() {
    if (engine::SkeletonAnimation* spine = m_spine.get()) spine->state().SetTimeScale(0.0f);
}

// The input manager puts the copy under the pointer; the finger should not hide it.
void Item_DisplaySlot::LateUpdate() {
    Item* copy = m_cloneItem.get();
    if (!copy) return;
    auto* slot = dynamic_cast<Item_DisplaySlot*>(copy);
    engine::SpriteRenderer* sprite = slot ? slot->m_sprite.get() : nullptr;
    if (!sprite || !sprite->sprite()) return;
    const engine::Vector3 at = copy->transform()->position();
    const float half = sprite->sprite()->worldSize().y / 2.0f;
    // The shift is relative to the copy's current position: a sprite 2 units tall at y 5 moves to
    // y 4. It relies on the position being set anew before each call, or the copy would sink
    // further every frame.
    copy->transform()->SetPosition({at.x, at.y - half, at.z});
}

// ---- picture -----------------------------------------------------------------------

bool Item_DisplaySlot::Initialize(int code) {
    if (engine::SkeletonAnimation* spine = m_spine.get()) spine->state().ClearTracks();
    // Code 0 empties the slot. The result is false here as well as for an unknown code, so callers
    // cannot tell the two apart by it.
    if (code == 0) {
        m_itemInfo.reset();
        Refresh();
        return false;
    }
    const bool found = Item::Initialize(code);
    // A skeleton name in the record decides the look. Its icon is found by suffix, so "lemon" asks
    // the atlas for "lemon_icon"; a missing icon is logged and the slot carries on.
    if (found && !m_itemInfo->m_strSpineName.empty()) {
        Set_RenderType(Render_Type::SPINE);
        PlaySkeleton(m_itemInfo->m_strSpineName);
        const std::string icon = m_itemInfo->m_strSpineName + "_icon";
        bool isFind = false;
        auto sprite = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, icon, &isFind);
        if (!isFind) engine::Debug::Log("Item_DisplaySlot: no icon \"" + icon + "\"");
        if (engine::SpriteRenderer* r = m_spineIcon.get()) r->SetSprite(sprite);
    } else if (found) {
        Set_RenderType(Render_Type::SPRITE);
        if (engine::SpriteRenderer* r = m_sprite.get())
            r->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen,
                                                                 m_itemInfo->m_strMainSpriteName));
    }
    Refresh();
    return found;
}

void Item_DisplaySlot::Set_RenderType(Render_Type type) {
    if (type != Render_Type::SPRITE && type != Render_Type::SPINE) return;
    const bool spine = type == Render_Type::SPINE;
    Show(m_spine.get(), spine);
    Show(m_spineIcon.get(), spine);
    Show(m_sprite.get(), !spine);
}

// Switches the part's whole object, not just the component. Parts that are not wired are skipped,
// so a slot may lack some of them.
void Item_DisplaySlot::Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void Item_DisplaySlot::Refresh() {
    // Comes before the return for an empty slot, because an empty slot must still receive presses
    // in relocation mode.
    if (engine::Collider* collider = m_colider.get()) collider->SetEnabled(true);
    if (!m_itemInfo) {
        Show(m_spine.get(), false);
        Show(m_spineIcon.get(), false);
        Show(m_sprite.get(), false);
        Show(m_textCount.get(), false);
        Show(m_nameText.get(), false);
        return;
    }
    float alpha = 1.0f;
    // A negative maximum marks an item without a count: the number is hidden and the picture stays
    // opaque.
    const bool counted = m_itemInfo->m_iItemMaxCount >= 0;
    Show(m_textCount.get(), counted);
    if (counted) {
        const int count = m_itemInfo->m_iItemCount;
        // A count below zero is shown as "0", and from zero down the picture is faded with
        // kEmptyAlpha.
        if (engine::TextMesh* text = m_textCount.get()) text->SetText(std::to_string(count < 0 ? 0 : count));
        if (count <= 0) alpha = kEmptyAlpha;
    }
    Tint({1.0f, 1.0f, 1.0f, alpha});
    if (engine::TextMesh* name = m_nameText.get()) name->SetText(m_itemInfo->m_strKorName);
}

// The label is hidden first, so an empty slot ends up without a name even when one is asked for.
void Item_DisplaySlot::Set_Name(bool isDisplay) {
    Show(m_nameText.get(), false);
    if (isDisplay && ITEM_CODE() > 0) Show(m_nameText.get(), true);
}

void Item_DisplaySlot::Select_Active(bool isActive) { Show(m_spriteSelect.get(), isActive); }

void Item_DisplaySlot::SetUSED(bool value) {
    m_isUsed = value;
    Select_Active(value);
}

// Resets alpha too, so it also wipes the fading of an empty stock. Callers that keep the slot on
// show run Refresh afterwards to bring that back.
void Item_DisplaySlot::TintOrigin() {
    if (engine::SpriteRenderer* icon = m_spineIcon.get()) icon->SetColor(engine::Color::white());
    if (engine::SpriteRenderer* sprite = m_sprite.get()) sprite->SetColor(engine::Color::white());
    if (engine::SkeletonAnimation* spine = m_spine.get()) spine->SetColor(engine::Color::white());
}

void Item_DisplaySlot::Tint() { Tint(kPressedTint); }

void Item_DisplaySlot::Tint(engine::Color colour) {
    if (engine::SpriteRenderer* sprite = m_sprite.get()) sprite->SetColor(colour);
    if (engine::SkeletonAnimation* spine = m_spine.get()) spine->SetColor(colour);
}

// Takes one item without charging the use price, unlike PayAndTake, and frees the slot for another
// pour.
void Item_DisplaySlot::Item_Use() {
    SetUSED(false);
    if (m_itemInfo) ItemManager::instance()->Remove_Item(m_itemInfo, 1);
}

// ---- pointer -----------------------------------------------------------------------

void Item_DisplaySlot::OnMouseDown() {
    if (engine::Input::IsPointerOverUI(0)) return;
    Kitchen_Display* display = Display();
    const bool relocating = display && display->RELOCATE_MODE();
    // Outside relocation an empty slot has nothing to pour; during relocation it must react, since
    // it can be chosen as a place.
    if (!relocating && !m_itemInfo) return;
    m_isClick = true;
    Tint();
    // The two buttons stop taking hits while the slot is held; OnMouseUp switches them on again.
    Set_AddCollider(false);
    Set_CancleCollider(false);
    if (relocating && m_itemInfo) InputManager::instance()->DragItemStart(this);
}

// Leaving the slot cancels the tap, so a later release does not pour.
void Item_DisplaySlot::OnMouseExit() {
    m_isClick = false;
    TintOrigin();
    Refresh();
}

void Item_DisplaySlot::OnMouseUp() {
    TintOrigin();
    // The colliders and the drop are handled before the m_isClick test, because a drag leaves the
    // slot and OnMouseExit has then cleared the flag. Moving the test up would lose the swap and
    // leave the buttons dead.
    Set_AddCollider(true);
    Set_CancleCollider(true);
    DropDrag();
    if (!m_isClick) return;
    m_isClick = false;
    if (engine::Input::IsPointerOverUI(0)) return;
    Kitchen_Display* display = Display();
    if (display && display->RELOCATE_MODE()) {
        display->DisplaySlot_Clicked(*this);
        return;
    }
    Pour();
    UIManager::instance()->Refresh();
    TintOrigin();
    // Last, so the count after the pour and its fading replace the plain white set just before.
    Refresh();
}

// A drag released over another slot of this display swaps the two.
void Item_DisplaySlot::DropDrag() {
    // Needs the copy to be still alive, so this must run before Set_Drag_End clears m_cloneItem.
    if (!m_cloneItem || !m_itemInfo) return;
    Kitchen_Display* display = Display();
    engine::GameObject* hit = InputManager::instance()->RayCast();
    auto* target = hit ? hit->GetComponent<Item_DisplaySlot>() : nullptr;
    if (!display || !target || target == this || target->Display() != display) return;
    display->Change_Display_Menu(m_iIndex, target->m_iIndex);
}

void Item_DisplaySlot::Pour() {
    // Keeps its own pointer, so check, payment and sound all concern the same item even if a call
    // in between changes m_itemInfo.
    const ItemManager::ItemInfoPtr info = m_itemInfo;
    if (!info) return;
    // A used slot is never charged twice; the toast appears only while stock is left.
    if (m_isUsed) {
        if (info->m_iItemCount > 0) Toast("toast_0101");
        return;
    }
    ItemManager* items = ItemManager::instance();
    // Checked before the display is asked, so a player with 200 and a price of 300 gets the toast
    // and the cup stays as it was. A price of 0 skips the check.
    if (info->m_iUsePrice > 0 && items->Dollar() < info->m_iUsePrice) {
        Toast("toast_0001");
        return;
    }
    // Through the display, which keeps the slot in its in-use list until the cup is reset.
    Kitchen_Display* display = Display();
    // If the display refuses, nothing is paid and the slot is not marked used.
    if (!display || !display->DisplaySlot_Clicked(*this)) return;
    if (!PayAndTake(info)) return;
    SetUSED(true);
    SoundPlay(info);
    RunSkeleton();
}

// The cup took the ingredient: its use price and one of a counted stock go.
bool Item_DisplaySlot::PayAndTake(const ItemManager::ItemInfoPtr& info) {
    ItemManager* items = ItemManager::instance();
    if (info->m_iUsePrice > 0) {
        // With 1000 in hand and a price of 300, the balance becomes 700 and the toast receives
        // -300.
        items->SetDollar(items->Dollar() - info->m_iUsePrice);
        Instantiate_Toast("Dollar", -info->m_iUsePrice, false);
    }
    // Only a maximum above 0 makes the stock count; otherwise the call succeeds and leaves the
    // count alone.
    if (info->m_iItemMaxCount > 0) {
        if (info->m_iItemCount <= 0) return false;
        Instantiate_Toast("", -1, true);
        items->Remove_Item(info, 1);
    }
    return true;
}

void Item_DisplaySlot::RunSkeleton() {
    engine::SkeletonAnimation* spine = m_spine.get();
    if (!spine || !m_itemInfo || m_itemInfo->m_strSpineName.empty()) return;
    // Undoes the freeze left by Awake's handler or OnEnable; without it the new animation would
    // stand on its first frame.
    spine->state().SetTimeScale(1.0f);
    PlaySkeleton(m_itemInfo->m_strSpineName);
}

// A leaf whose skeleton lacks its animation keeps the pose it has: the
// display and the pour go on.
void Item_DisplaySlot::PlaySkeleton(const std::string& name) {
    engine::SkeletonAnimation* spine = m_spine.get();
    if (!spine) return;
    try {
        spine->state().SetAnimation(0, name, false);
        m_missingAnimation.clear();
    } catch (const engine::SkeletonError& error) {
        // Remembers the last name that failed, so repeated pours log one warning. A successful
        // play clears it, and a later failure is reported again.
        if (m_missingAnimation == name) return;
        m_missingAnimation = name;
        engine::Debug::LogWarning("Item_DisplaySlot '" + gameObject()->name() + "': skeleton \"" +
                                  spine->skeletonDataName() + "\" cannot play \"" + name + "\" (" + error.what() +
                                  "); it keeps its pose");
    }
}

// ---- effects and sound -------------------------------------------------------------

void Item_DisplaySlot::Instantiate_Toast(const std::string& type, int amount, bool isCount) {
    Kitchen_Display* display = Display();
    Area_Kitchen* kitchen = display ? display->m_areaKitchen.get() : nullptr;
    engine::GameObject* screen = kitchen ? kitchen->m_area_UI.get() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    // The toast is decoration: without a kitchen screen or a main camera it is dropped, and the
    // payment still goes through.
    if (!screen || !camera) return;
    GetToastEffect* toast = GetToastEffect::Create(screen->transform());
    if (!toast) return;
    // The toast starts one world unit above the slot. The z of a screen point is its distance from
    // the camera, so it is replaced by 0.
    const engine::Vector3 at = camera->WorldToScreenPoint(transform()->position() + engine::Vector3(0.0f, 1.0f, 0.0f));
    toast->transform()->SetPosition({at.x, at.y, 0.0f});
    if (isCount) {
        toast->Init_Toast_Count(amount);
    } else {
        toast->Init_Toast(type, amount);
    }
}

std::string Item_DisplaySlot::SoundOf(const ItemManager::ItemInfo& info) {
    for (const SoundRule& rule : kSounds) {
        if (rule.variableName ? info.m_strVariableName == rule.variableName : info.m_strSubCategory == rule.subCategory)
            return rule.clip;
    }
    return kOtherSound;
}

void Item_DisplaySlot::SoundPlay(const ItemManager::ItemInfoPtr& info) {
    engine::GameObject* holder = m_sound.get();
    engine::AudioSource* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
    // Without an audio source the pour is silent but otherwise complete.
    if (!source || !info) return;
    source->SetClip(SoundManager::instance()->Get_AudioClip(SoundOf(*info)));
    source->Play();
}

// ---- relocation buttons ------------------------------------------------------------

void Item_DisplaySlot::Open_Shop_forDisplay() {
    Kitchen_Display* display = Display();
    Area_Kitchen* kitchen = display ? display->m_areaKitchen.get() : nullptr;
    // The index tells the kitchen which slot the shop was opened for.
    if (kitchen) kitchen->Open_Shop_forKitchenDisplay(m_iIndex);
    if (display) display->Set_AllAddButton(false);
}

void Item_DisplaySlot::OnRemoveClick() {
    if (Kitchen_Display* display = Display()) display->Setting_Display_Menu(ITEM_CODE(), false, false);
}

void Item_DisplaySlot::Set_RelocateMode(bool isMode) {
    if (isMode) {
        Set_AddButton();
        return;
    }
    if (ButtonIngame* add = m_btnAdd.get()) add->gameObject()->SetActive(false);
    if (ButtonIngame* remove = m_btnCancle.get()) remove->gameObject()->SetActive(false);
}

// The buttons are wired as they are shown: before that their objects have
// never been active.
void Item_DisplaySlot::Set_AddButton() {
    // Only one button shows at a time: remove on a filled slot, add on an empty one.
    const bool filled = ITEM_CODE() != 0;
    if (ButtonIngame* add = m_btnAdd.get()) {
        add->gameObject()->SetActive(!filled);
        add->Set_ClickEvent([this] { Open_Shop_forDisplay(); });
    }
    if (ButtonIngame* remove = m_btnCancle.get()) {
        remove->gameObject()->SetActive(filled);
        remove->Set_ClickEvent([this] { OnRemoveClick(); });
    }
}

// Affects only whether the button can be hit; it stays visible.
void Item_DisplaySlot::SetColliderOf(const engine::Handle<ButtonIngame>& button, bool isActive) {
    ButtonIngame* b = button.get();
    if (engine::Collider* collider = b ? b->GetComponent<engine::Collider>() : nullptr) collider->SetEnabled(isActive);
}

void Item_DisplaySlot::Set_AddCollider(bool isActive) { SetColliderOf(m_btnAdd, isActive); }
void Item_DisplaySlot::Set_CancleCollider(bool isActive) { SetColliderOf(m_btnCancle, isActive); }

// ---- drag --------------------------------------------------------------------------

Item* Item_DisplaySlot::Set_Drag_Start() {
    if (ITEM_CODE() == 0) return nullptr;
    // Hides the add buttons of the whole display during the drag; TurnOn brings them back after
    // the drop.
    if (Kitchen_Display* display = Display()) display->Set_AllAddButton(false);
    Item* copy = Item::Set_Drag_Start();
    if (copy) {
        // The copy hangs under the pointer, so with its collider on, the ray in DropDrag could hit
        // the copy instead of the slot beneath.
        if (engine::Collider* collider = copy->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
    Set_AddCollider(false);
    Set_CancleCollider(false);
    return copy;
}

void Item_DisplaySlot::Set_Drag_End() {
    if (Item* copy = m_cloneItem.get()) engine::Destroy(copy->gameObject());
    // An empty handle stops LateUpdate from moving the copy and DropDrag from treating the next
    // release as a drop.
    m_cloneItem = {};
    Set_AddCollider(true);
    Set_CancleCollider(true);
    StartRoutine(TurnOn());
}

// A tap that follows the drop must not open the bag on the slot below.
engine::Routine Item_DisplaySlot::TurnOn() {
    co_await engine::WaitForSeconds(kAddCollidersDelay);
    // The display is looked up after the wait, since it may have gone in the meantime.
    if (Kitchen_Display* display = Display()) display->Set_AllAddButton(true);
}
