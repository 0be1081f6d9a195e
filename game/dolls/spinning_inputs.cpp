/*
 * Lets the player fill the inputs of the spinning screen and pick dolls for seats. A tap on an
 * empty Button_SpinningAdd fills its SelectScroll_Spin with the codes on offer; a release on the
 * centred cell comes back through Select_Threat to Add_Item, which has Slot_SpinningAdd draw the
 * item and tells UI_Spinning when the input was empty before. A tap on a filled input empties it
 * and resets the game. The same chooser can list dolls instead, with a callback of its own, and
 * SelectScroll_SpinnDoll is a plainer list of item codes.
 */
#include "game/dolls/spinning_inputs.h"

#include "engine/ui/ui_events.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/ui_adventure.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_spinning.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/ui_scroll_add_icon.h"

ENGINE_REGISTER(Button_SpinningAdd) {
    t.Field("m_itemSelect", &Button_SpinningAdd::m_itemSelect);
    t.Field("m_strItemType", &Button_SpinningAdd::m_strItemType);
    t.Field("m_itemSlot", &Button_SpinningAdd::m_itemSlot);
    t.Field("m_buttonImage", &Button_SpinningAdd::m_buttonImage);
    t.Field("m_itemCode", &Button_SpinningAdd::m_itemCode, false);
    t.Field("m_isItemHere", &Button_SpinningAdd::m_isItemHere, false);
    engine::DeclareMethod(t, "OnClick", &Button_SpinningAdd::OnClick);
}
ENGINE_REGISTER(Slot_SpinningAdd) {
    t.Field("m_spine", &Slot_SpinningAdd::m_spine);
    t.Field("m_spineIcon", &Slot_SpinningAdd::m_spineIcon);
    t.Field("m_sprite", &Slot_SpinningAdd::m_sprite);
    t.Field("m_line", &Slot_SpinningAdd::m_line);
}
ENGINE_REGISTER(SelectScroll_Spin) {
    t.Field("m_addButton", &SelectScroll_Spin::m_addButton);
    t.Field("m_seat", &SelectScroll_Spin::m_seat);
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_Spin::OnClick_Empty);
}
ENGINE_REGISTER(SelectScroll_SpinnDoll) {
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_SpinnDoll::OnClick_Empty);
}

namespace {

using ATLAS = ResourceManager::ATLAS;

// Item sub-categories as they appear in m_strItemType. The thread filter, the tutorial hooks, the
// toast for missing wool and the add cell all hang on an exact match with these strings.
constexpr const char* kWool = "Soul";
constexpr const char* kThread = "thread";
constexpr const char* kShopCategory = "doll";
constexpr const char* kAddCellName = "AddEntry";
constexpr float kLineNearer = 0.2f;
// A doll below this hp is drawn with its repair look in a seat's chooser.

ItemManager* Items() { return ItemManager::instance(); }

void Toast(const char* code) {
    if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(code);
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

std::shared_ptr<engine::Sprite> SpriteOf(ATLAS atlas, const std::string& name) {
    return ResourceManager::instance()->Get_Sprite(atlas, name);
}

// A code without item info counts as not owned.
bool Owned(int code) {
    const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code);
    return item && item->m_iItemCount > 0;
}

}  // namespace

// ---- the input button ------------------------------------------------------------------

UI_Spinning* Button_SpinningAdd::Screen() const { return GetComponentInParent<UI_Spinning>(true); }

// Null both when no chooser object is set and when that object lacks the component; Set_Select
// handles the two alike.
SelectScroll_Spin* Button_SpinningAdd::Chooser() const {
    engine::GameObject* chooser = m_itemSelect.get();
    return chooser ? chooser->GetComponent<SelectScroll_Spin>() : nullptr;
}

void Button_SpinningAdd::ShowChooser(bool shown) {
    // As the seats: in front, so the open list's backdrop covers the rest.
    if (shown) transform()->SetAsLastSibling();
    Show(m_itemSelect.get(), shown);
}
void Button_SpinningAdd::ShowIcon(bool shown) { Show(m_itemSlot.get(), shown); }

// Does not tell the screen; OnClick calls ReSet_Game itself after this, while Init empties the
// input without touching the game.
void Button_SpinningAdd::Empty() {
    m_itemCode = 0;
    m_isItemHere = false;
    SetIcon_PlusMode();
    ShowIcon(false);
}

// Puts a known state into the input without setting up a game. A code of 0 or less empties it, and
// the chooser ends up closed either way.
void Button_SpinningAdd::Init(int itemCode) {
    if (itemCode <= 0) {
        Empty();
    } else {
        // Set first, so Add_Item sees a filled input and sets up no new spin.
        m_itemCode = itemCode;
        m_isItemHere = true;
        Add_Item(itemCode);
    }
    ShowChooser(false);
}

// One button, three meanings, tested in this order: a filled input is emptied, an open chooser is
// closed, and otherwise a choice begins.
void Button_SpinningAdd::OnClick() {
    if (m_isItemHere) {
        Empty();
        ShowChooser(false);
        if (UI_Spinning* screen = Screen()) screen->ReSet_Game();
        return;
    }
    if (engine::GameObject* chooser = m_itemSelect.get(); chooser && chooser->activeSelf()) {
        ShowChooser(false);
        return;
    }
    Set_Select();
}

std::vector<int> Button_SpinningAdd::OfferedCodes(const std::string& subCategory) {
    std::vector<int> codes = Items()->Get_ItemCodes_By_SubCategory(subCategory, false);
    // Other sub-categories go out unfiltered. Ownership is not checked here for either kind;
    // SelectScroll_Spin::Initialize drops what the player does not have.
    if (subCategory != kThread) return codes;
    std::vector<int> basic;
    for (int code : codes) {
        const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(code);
        if (!item || item->m_strSubInfo != "normal") continue;
        // The wheel spins a thread into its twin; without one there is nothing to give.
        if (!Items()->Get_ItemInfo("spe" + item->m_strVariableName)) {
            engine::Debug::LogWarning("Button_SpinningAdd: thread " + item->m_strVariableName +
                                      " has no \"spe" + item->m_strVariableName + "\" twin; it is not offered");
            continue;
        }
        basic.push_back(code);
    }
    return basic;
}

void Button_SpinningAdd::Set_Select() {
    SelectScroll_Spin* chooser = Chooser();
    if (!chooser) {
        engine::Debug::Log("Button_SpinningAdd '" + gameObject()->name() + "' has no chooser; nothing to choose from");
        return;
    }
    // The chooser keeps this callback, so it holds a handle and not a bare pointer: if the input
    // is destroyed first, the call finds null and does nothing.
    chooser->Initialize(OfferedCodes(m_strItemType), [self = engine::Handle<Button_SpinningAdd>(this)](int code) {
        if (Button_SpinningAdd* input = self.get()) input->Select_Threat(code);
    }, m_strItemType);
}

void Button_SpinningAdd::Select_Threat(int itemCode) {
    // -1 stands for no choice: the input keeps its item and the chooser is not closed.
    if (itemCode == -1) return;
    Add_Item(itemCode);
    SpinningHooks& hooks = Provided<SpinningHooks>::Get();
    // Told after Add_Item, so the tutorial finds the input already filled.
    if (hooks.IsTuto()) {
        if (m_strItemType == kThread) hooks.Select_Thread();
        else if (m_strItemType == kWool) hooks.Select_Ool();
    }
    ShowChooser(false);
}

void Button_SpinningAdd::Add_Item(int itemCode) {
    // Read before it is overwritten, as it decides whether the screen is told. From 0 (Empty) or
    // -1 (Reset) the game is set up again; from a positive code the item is only swapped and the
    // method stops at the test below.
    const int previous = m_itemCode;
    m_itemCode = itemCode;
    if (engine::GameObject* icon = m_itemSlot.get()) {
        icon->SetActive(true);
        if (auto* slot = icon->GetComponent<Slot_SpinningAdd>()) slot->Initialize(itemCode);
    }
    m_isItemHere = true;
    SetIcon_Reset();
    if (previous > 0) return;
    // An input filled from empty: the screen sees whether both are there now.
    if (UI_Spinning* screen = Screen()) {
        screen->SetIsBuff(false);
        screen->SetGame(0.0f, false, true);
    }
}

void Button_SpinningAdd::SetIcon_PlusMode() {
    engine::Image* image = m_buttonImage.get();
    if (!image) return;
    image->SetSprite(SpriteOf(ATLAS::Icon, "icon_add"));
    // Takes away the red that SetIcon_Reset leaves on the same image.
    image->SetColor(engine::Color::white());
}

void Button_SpinningAdd::SetIcon_Reset() {
    engine::Image* image = m_buttonImage.get();
    if (!image) return;
    image->SetSprite(SpriteOf(ATLAS::Icon, "icon_reset"));
    image->SetColor(Constant::g_colRed);
}

// Leaves -1 where Empty leaves 0. Add_Item takes both as empty, so test for a code above 0 and not
// for one of the two values.
void Button_SpinningAdd::Reset() {
    m_isItemHere = false;
    m_itemCode = -1;
    ShowIcon(false);
    SetIcon_PlusMode();
}

// ---- the input's icon ------------------------------------------------------------------

bool Slot_SpinningAdd::Initialize(int itemCode) {
    // The drawing below reads m_itemInfo without a null check and relies on the base having set
    // it. A refused code stops here, before the old outline is removed.
    if (!Item::Initialize(itemCode)) return false;
    // DrawThreadLine adds a new object each time. Without this the outlines would pile up, and one
    // would stay behind when the slot changes from a thread to something else.
    if (engine::GameObject* line = m_line.get()) engine::Destroy(line);
    m_line = nullptr;
    if (!m_itemInfo->m_strSpineName.empty()) DrawSpine();
    else DrawSprite();
    return true;
}

void Slot_SpinningAdd::Set_RenderType(Render_Type type) {
    // Any other type leaves the parts as they are; of the two accepted ones, showing one always
    // hides the other.
    if (type != Render_Type::SPRITE && type != Render_Type::SPINE) return;
    const bool spine = type == Render_Type::SPINE;
    // A part on the slot's own object (the roasting leaf's picture) is
    // switched alone, so hiding it never hides the slot.
    auto showPart = [this](engine::Component* part, bool shown) {
        if (!part) return;
        if (part->gameObject() == gameObject()) part->SetEnabled(shown);
        else part->gameObject()->SetActive(shown);
    };
    showPart(m_spine.get(), spine);
    showPart(m_spineIcon.get(), spine);
    showPart(m_sprite.get(), !spine);
}

void Slot_SpinningAdd::DrawSpine() {
    Set_RenderType(Render_Type::SPINE);
    const std::string& name = m_itemInfo->m_strSpineName;
    if (engine::SkeletonGraphic* spine = m_spine.get()) {
        // Rebuilt before the animation is set, so that the new item does not start from the state
        // the previous one left.
        spine->Initialize(true);
        // A name the skeleton does not know must not stop the drawing: the error is logged and the
        // icon below is still set.
        try {
            spine->state().SetAnimation(0, name, false);
        } catch (const engine::SkeletonError& error) {
            engine::Debug::LogWarning("Slot_SpinningAdd '" + gameObject()->name() + "': cannot play \"" + name +
                                      "\" (" + error.what() + "); the skeleton keeps its pose");
        }
    }
    // The icon's sprite is named after the animation, so "abc" looks for "abc_icon".
    if (engine::Image* icon = m_spineIcon.get()) icon->SetSprite(SpriteOf(ATLAS::Item_Dummy, name + "_icon"));
}

void Slot_SpinningAdd::DrawSprite() {
    Set_RenderType(Render_Type::SPRITE);
    engine::Image* sprite = m_sprite.get();
    if (!sprite) return;
    const ItemManager::ItemInfo& item = *m_itemInfo;
    // Only threads get a tint and an outline, and their sprites come from another atlas. The white
    // set here also clears the tint of a thread shown earlier.
    if (item.m_strSubCategory != kThread) {
        sprite->SetSprite(SpriteOf(ATLAS::Item_Dummy, item.m_strMainSpriteName));
        sprite->SetColor(engine::Color::white());
        return;
    }
    sprite->SetSprite(SpriteOf(ATLAS::Item_Doll, item.m_strMainSpriteName));
    sprite->SetColor(engine::Color::white());
    // Copied while white, so the outline stays white when the sprite is tinted.
    DrawThreadLine(*sprite);
    sprite->SetColor(ThreadTintOf(item));
}

void Slot_SpinningAdd::DrawThreadLine(engine::Image& sprite) {
    engine::GameObject* source = sprite.gameObject();
    // The sprite may sit on the slot's own object. The copy is then a copy of the whole slot,
    // children and widgets included, and has to be stripped down to its picture.
    const bool onSlot = source == gameObject();
    // Appended under the slot, so the outline draws after the sprite.
    engine::GameObject* copy = engine::Instantiate(source, transform(), false);
    copy->SetName("line");
    if (onSlot) {
        // A copy of the slot itself: only its picture is wanted.
        for (Item* widget : copy->GetComponents<Item>()) engine::Destroy(widget);
        // Counted down so that the remaining indexes stay valid even if a destroyed child leaves
        // its parent at once.
        for (int i = copy->transform()->childCount() - 1; i >= 0; --i)
            engine::Destroy(copy->transform()->GetChild(i)->gameObject());
    }
    // The copy is a child of the slot. For a picture on the slot itself the offset is therefore
    // zero; otherwise the sprite's own local position is used, which matches only while the sprite
    // is a direct child of the slot.
    engine::Vector3 at = onSlot ? engine::Vector3{} : source->transform()->localPosition();
    at.z -= kLineNearer;
    copy->transform()->SetLocalPosition(at);
    copy->transform()->SetLocalScale(source->transform()->localScale());
    if (auto* line = copy->GetComponent<engine::Image>()) {
        line->SetSprite(SpriteOf(ATLAS::Item_Doll, ThreadLineSpriteOf(*m_itemInfo)));
        line->SetColor(engine::Color::white());
        // The outline lies over the sprite and would otherwise take the taps meant for what is
        // under it.
        line->SetRaycastTarget(false);
    }
    copy->SetActive(true);
    // Remembered so that the next Initialize can remove it.
    m_line = copy;
}

// ---- the inputs' and seats' chooser ----------------------------------------------------

void SelectScroll_Spin::Initialize(const std::vector<int>& codes, Func callback, const std::string& category) {
    // The cells are built from this shorter list, so a cell's index is not an index into codes.
    std::vector<int> owned;
    for (int code : codes)
        if (Owned(code)) owned.push_back(code);
    // Wool has no add cell, so an empty list would offer nothing: the player gets a toast and the
    // chooser closes. An empty thread list still opens, with the add cell that leads to the shop.
    if (category == kWool && owned.empty()) {
        Toast("toast_0243");
        gameObject()->SetActive(false);
        return;
    }
    SelectScroll::Initialize(owned, std::move(callback), false);
    // Names are given while the list still matches owned; the add cell comes after that, so it is
    // last and shifts no item's index.
    Name_Entries(owned);
    if (category != kWool) Init_AddButton();
}

// Fills the list with dolls without going through the base Initialize, so it has to remove the old
// cells and reset the index and the click flag itself. An empty list is left open.
void SelectScroll_Spin::Initialize(const std::vector<std::string>& dollKeys, engine::GameObject* seat,
                                   Func_doll callback) {
    for (const auto& entry : m_itemObjectList) engine::Destroy(entry);
    m_itemObjectList.clear();
    m_seat = seat;
    gameObject()->SetActive(true);
    // A release before any scrolling then picks the first doll.
    m_currentIndex = 0;
    // Inside the adventure screen, a doll it has already placed is left out.
    UI_Adventure* adventure = GetComponentInParent<UI_Adventure>(true);
    for (const std::string& key : dollKeys) {
        // Keys whose saved doll is empty get no cell.
        if (UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo(key))) continue;
        if (adventure && adventure->IsSelectedDollCode(key)) continue;
        Init_Doll_withHP(key);
    }
    // Kept apart from m_func, which may still hold the callback of an earlier item list;
    // Func_MouseUp picks between them by the kind of cell.
    m_func_doll = std::move(callback);
    m_isButtonClick = false;
}

// Adds one cell at the end of the list. Without a template or content row the doll is logged and
// left out, and the rest of the chooser goes on.
void SelectScroll_Spin::AddDollCell(const std::string& code, bool repairLook) {
    engine::GameObject* source = m_itemObject.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::Log("SelectScroll_Spin '" + gameObject()->name() + "' has no cell template or content row; doll '" +
                           code + "' is not listed");
        return;
    }
    engine::GameObject* entry = engine::Instantiate(source, root->transform());
    entry->SetName("Entry_" + code);
    entry->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* cell = entry->GetComponent<Item_UI_Doll>()) {
        if (repairLook) cell->Initialize_specialDoll_forRepair(code, this);
        else cell->Initialize_specialDoll(code, this, false);
    }
    entry->SetActive(true);
    m_itemObjectList.push_back(entry);
}

void SelectScroll_Spin::Init_Doll_withHP(const std::string& code) {
    const auto doll = SaveManager::instance()->Get_SaveDollInfo(code);
    // A key without a saved doll gets the normal look.
    AddDollCell(code, doll && UI_DollMake::Hp::ShowsRepairLook(doll->m_hp));
}

// Shows the normal look whatever the doll's hp.
void SelectScroll_Spin::Init_Doll(const std::string& code) { AddDollCell(code, false); }

void SelectScroll_Spin::Init_AddButton() {
    Append_AddCell(m_addButton.get(), kAddCellName, 0.8f, ItemManager::SHOP_TYPE::material, kShopCategory, kThread);
}

// Forgets the seat only; the cells and the doll callback stay as they are.
void SelectScroll_Spin::Reset_Seat() { m_seat = nullptr; }

void SelectScroll_Spin::OnClick_Empty() { gameObject()->SetActive(false); }

engine::GameObject* SelectScroll_Spin::Centred() const {
    const int n = static_cast<int>(m_itemObjectList.size());
    // An empty list keeps index 0, which is already out of range here, so callers get null.
    if (m_currentIndex < 0 || m_currentIndex >= n) return nullptr;
    return m_itemObjectList[static_cast<size_t>(m_currentIndex)].get();
}

void SelectScroll_Spin::Func_First() { Func_Center(0); }

void SelectScroll_Spin::Func_Center(int index) {
    const int n = static_cast<int>(m_itemObjectList.size());
    engine::GameObject* entry = index >= 0 && index < n ? m_itemObjectList[static_cast<size_t>(index)].get() : nullptr;
    // Only the add cell sets the title here; for other cells the text is left alone.
    if (!entry || !entry->GetComponent<UI_ScrollAddIcon>()) return;
    if (engine::Text* title = m_text.get()) title->SetText(TextTable::Resolve(kAddIconText));
}

// Acts on the centred cell by its kind: a doll goes to m_func_doll, the add cell opens the shop,
// an item goes to m_func. Dolls are tested first, so a doll cell never reaches the item callback.
void SelectScroll_Spin::Func_MouseUp() {
    engine::GameObject* entry = Centred();
    if (!entry) return;
    if (auto* doll = entry->GetComponent<Item_UI_Doll>()) {
        // A cell that was given neither an item nor a doll key has nothing to hand over.
        if (!doll->ITEM_INFO() && doll->CODE().empty()) return;
        // The cell's own key: a doll thumbnail is no list-entry widget.
        const std::string key = GetSelectDollCode();
        if (m_func_doll) m_func_doll(key.empty() ? doll->CODE() : key);
        return;
    }
    if (auto* add = entry->GetComponent<UI_ScrollAddIcon>()) {
        add->GoToShop();
        // Closed here because no callback runs for the add cell. For items the list is left to the
        // callback, as in Select_Threat, which hides it.
        gameObject()->SetActive(false);
        return;
    }
    if (entry->GetComponent<Item_UI>() && m_func) m_func(GetSelectItemCode());
}

// ---- the doll-body chooser --------------------------------------------------------------

void SelectScroll_SpinnDoll::Initialize(const std::vector<int>& codes, Func callback, int, int) {
    // Takes the codes as given, with no check of ownership and no add cell; the last two arguments
    // are not used.
    SelectScroll::Initialize(codes, std::move(callback), false);
    Name_Entries(codes);
}

void SelectScroll_SpinnDoll::OnClick_Empty() { gameObject()->SetActive(false); }

void SelectScroll_SpinnDoll::Func_MouseUp() {
    const int n = static_cast<int>(m_itemObjectList.size());
    // Covers the empty list, where index 0 has no cell behind it.
    if (m_currentIndex < 0 || m_currentIndex >= n) return;
    engine::GameObject* entry = m_itemObjectList[static_cast<size_t>(m_currentIndex)].get();
    // Hands over the code and leaves the list open; closing it is up to the callback or to
    // OnClick_Empty.
    if (entry && entry->GetComponent<Item_UI>() && m_func) m_func(GetSelectItemCode());
}

