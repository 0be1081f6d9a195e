/*
 * Runs a tray whose slots hold a drink or a doll, and writes changes of their contents to the
 * save. Inventory collects its slots once, restores them once, and from then on finds free slots,
 * tracks the single selection and empties slots. A slot draws its contents and handles clicks and
 * drags: on release it looks at what lies under the pointer, selects itself and offers its
 * contents, and the tray empties the selected slot if they are taken. A slot's active flag doubles
 * as its occupied flag, so showing, filling and emptying have to stay together.
 */
#include "game/hall/inventory.h"

#include <exception>

#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer.h"
#include "game/hall/tray_services.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(Item_InventorySlot) {
    t.Field("m_tea", &Item_InventorySlot::m_tea);
    t.Field("m_imageCup", &Item_InventorySlot::m_imageCup);
    t.Field("m_imageTea", &Item_InventorySlot::m_imageTea);
    t.Field("m_imageDirt", &Item_InventorySlot::m_imageDirt);
    t.Field("m_Doll", &Item_InventorySlot::m_Doll);
    t.Field("m_imageSelect", &Item_InventorySlot::m_imageSelect);
    t.Field("m_sound", &Item_InventorySlot::m_sound);
    t.Field("m_dollSpine", &Item_InventorySlot::m_dollSpine);
    engine::DeclareMethod(t, "OnClick", &Item_InventorySlot::OnClick);
}
ENGINE_REGISTER(Inventory) {}

namespace {

constexpr const char* kDishes = "Tea_dishes";
constexpr const char* kLocker = "item_dolllocker";
constexpr const char* kFullToast = "toast_0008";
constexpr const char* kOpeningToast = "toast_0030";
constexpr const char* kLockerToast = "toast_0188";
constexpr const char* kBaseImage = "BaseImage";
constexpr float kNameToastSeconds = 3.0f;
constexpr int kDollParts = 5;
constexpr int kRecordSize = 10;

// The cup goes in entry 0, the drink in entry 1, and the rest stay 0. Two zero codes still write a
// record, which says that the slot exists but holds no drink.
void SaveRecord(int slot, int cupCode, int drinkCode) {
    std::vector<int> codes(kRecordSize, 0);
    codes[0] = cupCode;
    codes[1] = drinkCode;
    if (!SaveManager::instance()->Save_InventoryInfo(slot, codes))
        engine::Debug::LogError("Inventory: the tray record of slot " + std::to_string(slot) + " could not be saved");
}

void SaveDoll(const std::string& key, const SaveManager::SaveDollInfo& doll) {
    if (!SaveManager::instance()->Save_DollInfo(key, doll.m_strDollName, doll.m_iPartsCodes, doll.m_iThreadCodes,
                                                doll.m_hp, false, doll.m_decoCodes))
        engine::Debug::LogError("Inventory: the doll of " + key + " could not be saved");
}

// The item that Show_Drink draws as dirt instead of tea; 0 when the item table lacks it.
int DishesCode() {
    const ItemManager::ItemInfoPtr dishes = ItemManager::instance()->Get_ItemInfo(kDishes);
    return dishes ? dishes->m_iItemCode : 0;
}

std::shared_ptr<engine::Sprite> KitchenSprite(const std::string& name) {
    return ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, name);
}

std::string SpriteName(const engine::Handle<engine::Image>& image) {
    engine::Image* i = image.get();
    return i && i->sprite() ? i->sprite()->name : std::string();
}

void Toast(const std::string& text, float seconds = 0.0f) {
    PopupManager::instance()->Initiate_ToastPopup(text, {}, seconds);
}

}  // namespace

// ---- Item_InventorySlot ------------------------------------------------------------------

std::string Item_InventorySlot::DollKey() const { return "Inventory_" + std::to_string(m_iIndex); }

// Uses the slot's own flag, not its state in the hierarchy, so hiding the whole tray does not make
// full slots look empty.
bool Item_InventorySlot::Is_Empty() const { return !gameObject()->activeSelf(); }

// Prepare may have set the tray already. The search includes inactive parents, so a slot under a
// hidden tray finds it too.
void Item_InventorySlot::Awake() {
    if (!m_inventory) m_inventory = GetComponentInParent<Inventory>(true);
}

void Item_InventorySlot::Start() { m_iDishesCode = DishesCode(); }

// Fills the slot with a drink, draws it and saves the record. An unknown item returns false before
// anything is touched, so the slot stays as it was.
bool Item_InventorySlot::Set_InventorySlot(const ItemData& itemData, ItemManager::CATEGORY eCategory) {
    const ItemManager::ItemInfoPtr drink = ItemManager::instance()->Get_ItemInfo(itemData.ITEMCODE());
    if (!drink) {
        engine::Debug::Log("Inventory: no item " + std::to_string(itemData.ITEMCODE()) + " to put on slot " +
                           std::to_string(m_iIndex));
        return false;
    }
    m_itemInfo = drink;
    gameObject()->SetActive(true);
    // Read here as well as in Start, because a slot can be filled while inactive, before its Start
    // has run; Show_Drink compares against this code.
    m_iDishesCode = DishesCode();
    if (eCategory == ItemManager::CATEGORY::Tea) {
        // Only ItemData_Tea carries a cup; other item data is drawn and saved with cup code 0.
        const auto* tea = dynamic_cast<const ItemData_Tea*>(&itemData);
        Show_Drink(drink, tea ? tea->CUPCODE() : 0);
    }
    Play_Sound();
    SetShown(m_tea, true);
    SetShown(m_Doll, false);
    SaveRecord(m_iIndex, m_iCupCode, drink->m_iItemCode);
    return true;
}

void Item_InventorySlot::Show_Drink(const ItemManager::ItemInfoPtr& drink, int cupCode) {
    m_iCupCode = cupCode;
    const ItemManager::ItemInfoPtr cup = ItemManager::instance()->Get_ItemInfo(cupCode);
    if (engine::Image* image = m_imageCup.get()) image->SetSprite(KitchenSprite(cup ? cup->m_strMainSpriteName : ""));
    if (engine::Image* image = m_imageTea.get()) image->SetSprite(KitchenSprite(drink->m_strMainSpriteName));
    // Exactly one of the two pictures is shown: dirt for the used dishes, tea for any other drink.
    const bool dirty = drink->m_iItemCode == m_iDishesCode;
    SetShown(m_imageDirt, dirty);
    SetShown(m_imageTea, !dirty);
}

void Item_InventorySlot::Set_InventorySlot(const SaveManager::SaveDollInfo& info) {
    gameObject()->SetActive(true);
    // Works on a copy, so the key and the lock can change without altering the caller's data. The
    // key becomes this slot's own, whatever place the doll came from.
    SaveManager::SaveDollInfo doll = info;
    doll.m_strSlotKey = DollKey();
    if (doll.m_isLock) {
        // The lock goes back to the player; a doll on the tray is never locked.
        ItemManager::instance()->Add_Item(ItemManager::instance()->Get_ItemInfo(kLocker), 1);
        Toast(kLockerToast);
    }
    // Cleared before the doll is stored and saved, so that the same lock is not handed back again
    // from this data.
    doll.m_isLock = false;
    m_dollInfo = doll;
    m_info = doll;
    // A slot holds one thing at a time, so the drink's item and cup are dropped when a doll moves
    // in.
    m_itemInfo.reset();
    m_iCupCode = 0;
    SetShown(m_tea, false);
    SetShown(m_Doll, true);
    SaveDoll(DollKey(), doll);
    // Loading stops at a slot without a tray record: the doll slot keeps one.
    SaveRecord(m_iIndex, 0, 0);
    Init_Doll(m_info);
    Provided<TrayTargets>::Get().Reset_LockCount();
}

void Item_InventorySlot::Init_Doll(const std::optional<SaveManager::SaveDollInfo>& info) {
    // Hides the earlier doll first, so a call without info, or one that fails further down, shows
    // none from before.
    Clear_Doll();
    if (!info) return;
    if (engine::GameObject* doll = m_Doll.get())
        if (engine::Transform* base = doll->transform()->Find(kBaseImage)) base->gameObject()->SetActive(false);
    engine::SkeletonGraphic* spine = m_dollSpine.get();
    if (!spine) return;
    spine->gameObject()->SetActive(true);
    // A doll that cannot be dressed is only logged. Without the catch the exception would leave
    // Set_InventorySlot before Reset_LockCount, and would break off the loading of later slots.
    try {
        Provided<DollDressing>::Get().Set_Doll_withSpine(*info, spine);
    } catch (const std::exception& e) {
        engine::Debug::LogError("Inventory: the doll of " + DollKey() + " could not be drawn: " + e.what());
    }
}

void Item_InventorySlot::Clear_Doll() { SetShown(m_dollSpine, false); }

// Overwrites the doll record with an empty name and zero parts; Load_Slot reads a first part of 0
// as no doll.
void Item_InventorySlot::Remove_Doll_inInventory() {
    SaveManager::instance()->Save_DollInfo(DollKey(), "", std::vector<int>(kDollParts, 0),
                                           std::vector<int>(kDollParts, 0), -1, false);
}

void Item_InventorySlot::Set_Empty() {
    gameObject()->SetActive(false);
    m_itemInfo.reset();
    // Has to come before m_dollInfo is reset, which is what tells whether there is a doll record
    // to clear. The drink record is left to Empty_Slot.
    if (m_dollInfo) Remove_Doll_inInventory();
    Clear_Doll();
    m_iCupCode = 0;
    m_dollInfo.reset();
    m_info.reset();
}

void Item_InventorySlot::Select(bool isSelect) {
    m_isSelect = isSelect;
    SetShown(m_imageSelect, isSelect);
    // The tray calls this with false on each slot before a new selection, so deselecting must not
    // raise a toast.
    if (!isSelect) return;
    // During the tutorial a fixed hint replaces the drink's name; outside it, a slot without a
    // drink is selected without a toast.
    if (UIManager::instance()->IsTutorialActive())
        Toast(kOpeningToast);
    else if (HoldsDrink())
        Toast(m_itemInfo->m_strKorName, kNameToastSeconds);
}

void Item_InventorySlot::OnClick() {
    // Passes the opposite of the present state, so a second click on a selected slot deselects it.
    if (Inventory* tray = m_inventory.get()) tray->Select_Item(m_iIndex, !m_isSelect);
}

void Item_InventorySlot::Play_Sound() {
    engine::GameObject* holder = m_sound.get();
    if (SoundResource* sound = holder ? holder->GetComponent<SoundResource>() : nullptr)
        sound->Play_SFXSound(kDropSound);
}

std::string Item_InventorySlot::Get_CupName() const { return SpriteName(m_imageCup); }
std::string Item_InventorySlot::Get_TeaName() const { return SpriteName(m_imageTea); }

bool Item_InventorySlot::IsExistInArea(engine::Vector3 point) const {
    const engine::RectTransform* rect = engine::RectTransformOf(this);
    if (!rect) return false;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    // Corner 0 is the bottom left and corner 2 the top right, which suits an unrotated rectangle.
    // Edges count as inside: between (10,10) and (110,60), the point (50,60) is a hit.
    return point.x >= c[0].x && point.x <= c[2].x && point.y >= c[0].y && point.y <= c[2].y;
}

void Item_InventorySlot::Serve_Customer() {
    // Empties whichever slot the tray has selected, so this slot must be selected beforehand.
    if (Inventory* tray = m_inventory.get()) tray->Select_Empty();
}

// ---- drag and drop ---------------------------------------------------------------------------

void Item_InventorySlot::OnPointerDown(engine::PointerEventData&) {
    if (!Is_Empty()) InputManager::instance()->DragItemStart(this);
}

Item* Item_InventorySlot::Set_Drag_Start() {
    // The copy does not take the release: the slot's own button still sees its tap.
    Item_InventorySlot* item = MakeDragCopy(this);
    if (!item) return nullptr;
    // The index -1 is outside the tray's range: Slot returns null for it, so a tray call made with
    // the copy's index reaches no real slot.
    item->m_iIndex = -1;
    if (m_itemInfo) item->Initialize(m_itemInfo->m_iItemCode);
    if (m_info) item->Init_Doll(m_info);
    return item;
}

// Deferred: the copy lives to the end of the frame, so this frame's drop test still sees it.
void Item_InventorySlot::Set_Drag_End() {
    if (Item* copy = m_cloneItem.get()) engine::Destroy(copy->gameObject());
}

void Item_InventorySlot::Update() {
    // Everything below concerns a running drag; without a copy, or on an empty slot, there is
    // nothing to do.
    if (!m_cloneItem.get() || Is_Empty()) return;
    if (!engine::Input::GetMouseButtonUp(0)) {
        // While the button is held, a drink over the sink switches the wash display on; Drop_Drink
        // switches it off after the drop.
        if (engine::Input::GetMouseButton(0) && HoldsDrink()) {
            engine::GameObject* under = InputManager::instance()->RayCast();
            if (under && Provided<TrayTargets>::Get().IsSink(under)) Provided<TrayTargets>::Get().Set_Wash(under, true);
        }
        return;
    }
    // The release frame: the copy is gone after it, so this is the one drop test.
    const engine::Vector2 p = engine::Input::mousePosition();
    if (IsExistInArea({p.x, p.y, 0.0f})) return;  // a tap on the slot, not a drop
    engine::GameObject* under = InputManager::instance()->RayCast();
    if (HoldsDrink())
        Drop_Drink(under);
    else if (HoldsDoll())
        Drop_Doll(under);
}

// Select_Empty acts on the tray's selection and not on a given slot, so the drop handlers call
// this first. Otherwise another selected slot would be emptied.
bool Item_InventorySlot::SelectThis() {
    Inventory* tray = m_inventory.get();
    if (!tray) return false;
    tray->Select_Item(m_iIndex, true);
    return true;
}

// Tries customer, tutorial customer, sink and coaster in that order, and the first match ends the
// drop. A target that declines leaves the drink in the slot, which stays selected.
void Item_InventorySlot::Drop_Drink(engine::GameObject* under) {
    Inventory* tray = m_inventory.get();
    TrayTargets& targets = Provided<TrayTargets>::Get();
    if (!tray || !under) return;
    if (Hall_Customer* customer = under->GetComponentInParent<Hall_Customer>()) {
        SelectThis();
        if (customer->Customer_Tea_Get(*this)) tray->Select_Empty();
        return;
    }
    // The tutorial customer is handed the slot itself.
    if (const std::optional<bool> served = targets.Tuto_Item_Serve(under, *this)) {
        // An empty result means the tutorial does not claim this target and the tests go on; false
        // means it was claimed but refused, which ends the drop here.
        if (*served && SelectThis()) tray->Select_Empty();
        return;
    }
    if (targets.IsSink(under)) {
        // A locked sink ends the drop before the selection is touched, so the drink stays where it
        // is.
        if (targets.WashLocked()) return;
        SelectThis();
        tray->Select_Empty();
        if (Provided<TutorialHooks>::Get().IsTuto()) targets.After_Wash();
        targets.Set_Wash(under, false);
        return;
    }
    if (Hall_Coster* coaster = under->GetComponentInParent<Hall_Coster>()) {
        SelectThis();
        if (coaster->Serve_Item(*this)) tray->Select_Empty();
    }
}

void Item_InventorySlot::Drop_Doll(engine::GameObject* under) {
    Inventory* tray = m_inventory.get();
    if (!tray) return;
    // Unlike Drop_Drink, this goes on when nothing is under the pointer, because the shelf case
    // below works from the pointer position alone. The coaster is looked for only when no customer
    // is found.
    Hall_Customer* customer = under ? under->GetComponentInParent<Hall_Customer>() : nullptr;
    Hall_Coster* coaster = under && !customer ? under->GetComponentInParent<Hall_Coster>() : nullptr;
    if (customer || coaster) {
        SelectThis();
        // The doll is offered while the slot still holds it; only acceptance empties the slot and
        // clears the doll's record.
        if (customer ? customer->Customer_Doll_Get(*this) : coaster->Serve_Doll(*this)) {
            tray->Select_Empty();
            Remove_Doll_inInventory();
        }
        return;
    }
    TrayTargets& targets = Provided<TrayTargets>::Get();
    if (!targets.ShelfShown() || !m_dollInfo) return;
    const engine::Vector2 p = engine::Input::mousePosition();
    // A copy, so the doll's data outlives m_dollInfo should the replacement empty this slot.
    const SaveManager::SaveDollInfo doll = *m_dollInfo;
    targets.ReplaceDoll(doll, {p.x, p.y, 0.0f}, m_iIndex);
}

// ---- Inventory ---------------------------------------------------------------------------------

void Inventory::Awake() { Prepare(); }
void Inventory::Start() { EnsureLoaded(); }

// Gathers and numbers the slots a single time. Awake and EnsureLoaded both come here, so the tray
// works whichever runs first.
void Inventory::Prepare() {
    if (m_isPrepared) return;
    m_isPrepared = true;
    size_t next = 0;
    for (Item_InventorySlot* slot : GetComponentsInChildren<Item_InventorySlot>(true)) {
        // Only direct children are taken, in hierarchy order, and no more than the array holds.
        if (slot->transform()->parent() != transform() || next >= m_inventory.size()) continue;
        // A slot assigned beforehand is kept, yet the position still advances, so child n always
        // stands for place n.
        if (!m_inventory[next]) m_inventory[next] = slot;
        ++next;
    }
    for (int i = 0; i < m_iInventorySize; ++i) {
        Item_InventorySlot* slot = Slot(i);
        if (!slot) {
            engine::Debug::LogError("Inventory: tray slot " + std::to_string(i) + " is missing from the scene");
            continue;
        }
        // Every slot starts out empty, as inactive means free. This has to happen before loading,
        // which activates the occupied ones.
        slot->gameObject()->SetActive(false);
        slot->SetINDEX(i);
        slot->m_inventory = this;
    }
}

void Inventory::EnsureLoaded() {
    Prepare();
    if (m_isLoaded) return;
    // Set before the loop, so a call that comes back here during loading returns at once instead
    // of loading again.
    m_isLoaded = true;
    for (int i = 0; i < m_iInventorySize; ++i) {
        Item_InventorySlot* slot = Slot(i);
        if (!slot) continue;
        // Stops at the first slot without a record, so records must run from slot 0 without gaps.
        // First_Free fills the lowest slot first and Empty_Slot writes zeros instead of deleting,
        // which keeps the run unbroken.
        if (!SaveManager::instance()->Get_InventoryInfo(i)) break;
        Load_Slot(*slot);
    }
}

void Inventory::Load_Slot(Item_InventorySlot& slot) {
    const std::vector<int> record = SaveManager::instance()->Get_InventoryInfo(slot.INDEX()).value_or(std::vector<int>{});
    // A cup code other than 0 marks a drink. The record holds cup then drink, while ItemData_Tea
    // is given the drink first, hence the swapped entries.
    if (record.size() >= 2 && record[0] != 0) {
        slot.Set_InventorySlot(ItemData_Tea(record[1], record[0]), ItemManager::CATEGORY::Tea);
        return;
    }
    const std::optional<SaveManager::SaveDollInfo> doll = SaveManager::instance()->Get_SaveDollInfo(slot.DollKey());
    // Reached when the record names no cup. A first part of 0 is what Remove_Doll_inInventory
    // leaves behind, so such an entry is not restored.
    if (doll && !doll->m_iPartsCodes.empty() && doll->m_iPartsCodes[0] != 0) slot.Set_InventorySlot(*doll);
}

Item_InventorySlot* Inventory::First_Free() {
    // Without loading first, slots that are occupied in the save would look free and be
    // overwritten.
    EnsureLoaded();
    for (int i = 0; i < m_iInventorySize; ++i)
        if (Item_InventorySlot* slot = Slot(i); slot && slot->Is_Empty()) return slot;
    return nullptr;
}

bool Inventory::Inventory_Add(const ItemData& itemData, ItemManager::CATEGORY eCategory) {
    // Only the Tea category looks for a slot; any other ends in the same refusal as a full tray.
    Item_InventorySlot* slot = eCategory == ItemManager::CATEGORY::Tea ? First_Free() : nullptr;
    if (!slot) {
        Toast(kFullToast);
        engine::Debug::Log("Fail to Add Inventory, Inventory is Full");
        return false;
    }
    // Can still be false with a free slot, when the item code is unknown.
    return slot->Set_InventorySlot(itemData, eCategory);
}

bool Inventory::Inventory_Add(const SaveManager::SaveDollInfo& info) {
    Item_InventorySlot* slot = First_Free();
    if (!slot) {
        Toast(kFullToast);
        engine::Debug::Log("Fail to Add Inventory, Inventory is Full");
        return false;
    }
    slot->Set_InventorySlot(info);
    return true;
}

// Queries load too: a tray never shown must not answer from empty slots.
bool Inventory::Inventory_Full() const {
    // Loading changes members, hence the cast in a const query; it holds as long as the object
    // itself is not declared const.
    const_cast<Inventory*>(this)->EnsureLoaded();
    for (int i = 0; i < m_iInventorySize; ++i)
        if (Item_InventorySlot* slot = Slot(i); slot && slot->Is_Empty()) return false;
    return true;
}

// Empty slots count as well, so a point over an unoccupied place is still on the tray.
bool Inventory::IsDollInArea(engine::Vector3 point) const {
    for (int i = 0; i < m_iInventorySize; ++i)
        if (Item_InventorySlot* slot = Slot(i); slot && slot->IsExistInArea(point)) return true;
    return false;
}

void Inventory::Select_Item(std::optional<int> index, bool isSelect) {
    EnsureLoaded();
    // Clearing every slot first keeps at most one selected, whatever was marked before.
    for (int i = 0; i < m_iInventorySize; ++i)
        if (Item_InventorySlot* slot = Slot(i)) slot->Select(false);
    if (!isSelect) {
        m_iSelect.reset();
        return;
    }
    m_iSelect = index;
    // Asking to select without an index just leaves nothing selected.
    if (!index) return;
    if (Item_InventorySlot* slot = Slot(*index)) slot->Select(true);
}

void Inventory::Select_Empty() {
    EnsureLoaded();
    if (!m_iSelect) return;
    const int index = *m_iSelect;
    // Cleared before the slot is emptied, so the selection no longer points at a slot without
    // contents.
    m_iSelect.reset();
    if (Item_InventorySlot* slot = Slot(index)) Empty_Slot(*slot);
}

void Inventory::Empty_Slot(Item_InventorySlot& slot) {
    slot.Select(false);
    slot.Set_Empty();
    // Zeros are written instead of removing the record, so that loading carries on past this slot
    // to the later ones.
    SaveRecord(slot.INDEX(), 0, 0);
}

void Inventory::ItemSlotSelect_End() {
    m_iSelect.reset();
    for (int i = 0; i < m_iInventorySize; ++i)
        if (Item_InventorySlot* slot = Slot(i)) slot->Select(false);
}

Item_InventorySlot* Inventory::Select_ItemSlot() const { return m_iSelect ? Slot(*m_iSelect) : nullptr; }

std::optional<int> Inventory::Select_ItemCode() const {
    Item_InventorySlot* slot = Select_ItemSlot();
    // A selected doll gives no code, the same as having no selection.
    if (!slot || !slot->HoldsDrink()) return std::nullopt;
    return slot->TEA_CODE();
}

// Removes the first match only: with the same drink in slots 1 and 3, one call empties slot 1 and
// the next empties slot 3.
bool Inventory::Remove_Inventory(int itemCode) {
    EnsureLoaded();
    for (int i = 0; i < m_iInventorySize; ++i) {
        Item_InventorySlot* slot = Slot(i);
        if (!slot || !slot->HoldsDrink() || slot->TEA_CODE() != itemCode) continue;
        // The selected slot goes through Select_Empty so that m_iSelect is cleared with it;
        // removing from another slot leaves the selection as it is.
        if (m_iSelect == i)
            Select_Empty();
        else
            Empty_Slot(*slot);
        return true;
    }
    return false;
}

int Inventory::Get_InventoryItemCount(int itemCode) const {
    const_cast<Inventory*>(this)->EnsureLoaded();
    int count = 0;
    for (int i = 0; i < m_iInventorySize; ++i)
        if (Item_InventorySlot* slot = Slot(i); slot && slot->HoldsDrink() && slot->TEA_CODE() == itemCode) ++count;
    return count;
}

Item_InventorySlot* Inventory::Slot(int index) const {
    // Null for an index out of range as well as for a missing slot, so callers test the result
    // instead of the index.
    return index >= 0 && index < m_iInventorySize ? m_inventory[static_cast<size_t>(index)].get() : nullptr;
}
