/*
 * Holds the cup being filled, a stack of layers numbered from 0 at the top to the cup size minus
 * one at the bottom, and finds the drink it brews. Start_Up builds the layers and must run first.
 * A cup comes next, since Change_Cup sizes the layers before ingredients can go into the lowest
 * free one. Accepted display taps are saved, so that Restore can rebuild the stack. Find_Beverage
 * hands the layer codes to Match_Beverage, which compares them with the recipes in order, and
 * Reset_Manufactory empties everything for the next cup.
 */
#include "game/production/kitchen_manufactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/production/ui_kitchen.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Kitchen_ManufactorySlot) {
    t.Field("m_imgMaterial", &Kitchen_ManufactorySlot::m_imgMaterial);
    t.Field("m_text", &Kitchen_ManufactorySlot::m_text);
    t.Field("m_canSet", &Kitchen_ManufactorySlot::m_canSet, false);
    t.Field("m_fMatHeight", &Kitchen_ManufactorySlot::m_fMatHeight, false);
    t.Field("m_fFillUpTime", &Kitchen_ManufactorySlot::m_fFillUpTime);
    t.Field("m_fFillUpTick", &Kitchen_ManufactorySlot::m_fFillUpTick, false);
}

ENGINE_REGISTER(Kitchen_Manufactory) {
    t.Field("m_slotOrigin", &Kitchen_Manufactory::m_slotOrigin);
    t.Field("m_cupbase", &Kitchen_Manufactory::m_cupbase);
    t.Field("btn_Cook", &Kitchen_Manufactory::btn_Cook);
    t.Field("m_area_Kitchen", &Kitchen_Manufactory::m_area_Kitchen);
    t.Field("m_cupSize", &Kitchen_Manufactory::m_cupSize, false);
    t.Field("m_fHeight", &Kitchen_Manufactory::m_fHeight, false);
    t.Field("m_fSlotHeight", &Kitchen_Manufactory::m_fSlotHeight, false);
    t.Field("m_init", &Kitchen_Manufactory::m_init, false);
}

namespace {

ItemManager::ItemInfoPtr Info(int code) {
    return code != 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
}

// Gives 0 for a name the table lacks, the same value that stands for an empty layer.
int CodeOf(const char* variableName) {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(std::string(variableName));
    return info ? info->m_iItemCode : 0;
}

void Toast(const std::string& textOrCode) {
    // Without an existing popup manager the message is dropped.
    if (PopupManager* popups = PopupManager::Existing())
        popups->Initiate_ToastPopup(popups->GetOutputContext(textOrCode));
}

bool IsCup(const ItemManager::ItemInfo& item) {
    return item.m_strSubCategory == ItemManager::SubCategoryName(ItemManager::TeaMat_SUB_CATEGORY::cup);
}

// Layers of a cup by its SubInfo; 0 for a size the cup table lacks.
int CupLayers(const std::string& subInfo) {
    if (subInfo == "Small") return 2;
    if (subInfo == "Middle") return 3;
    if (subInfo == "Large") return 4;
    if (subInfo == "Huge") return 5;
    return 0;
}

void SetHeight(engine::Image* image, float height) {
    if (!image) return;
    // Axis 1 is the vertical one; the width stays as it is.
    if (auto* rect = engine::ComponentAs<engine::RectTransform>(image->transform()))
        rect->SetSizeWithCurrentAnchors(1, height);
}

}  // namespace

// ---- one layer ---------------------------------------------------------------

void Kitchen_ManufactorySlot::Awake() { CacheParts(); }

void Kitchen_ManufactorySlot::CacheParts() {
    m_rectTrans = engine::ComponentAs<engine::RectTransform>(transform());
    m_sfx = gameObject()->GetComponent<engine::AudioSource>();
    if (engine::AudioSource* sfx = m_sfx.get()) sfx->Stop();
    if (engine::Text* label = m_text.get()) {
        if (auto* rect = engine::ComponentAs<engine::RectTransform>(label->transform()))
            rect->SetAnchoredPosition({0.f, 0.f});
    }
}

void Kitchen_ManufactorySlot::OnEnable() {
    // The panel reopened on a filled layer: no second pouring.
    if (Filled()) ShowFull();
}

// Gives the ingredient's SubInfo, the same value that recipe categories are compared with. An
// empty layer or an unknown code gives an empty string.
std::string Kitchen_ManufactorySlot::SUBCATEGORY() const {
    const ItemManager::ItemInfoPtr item = m_iItemCode ? Info(*m_iItemCode) : nullptr;
    return item ? item->m_strSubInfo : std::string();
}

std::shared_ptr<engine::Sprite> Kitchen_ManufactorySlot::Get_Sprite() const {
    const engine::Image* image = m_imgMaterial.get();
    return image ? image->sprite() : nullptr;
}

float Kitchen_ManufactorySlot::PictureHeight() const {
    const engine::Image* image = m_imgMaterial.get();
    const auto* rect = image ? engine::ComponentAs<engine::RectTransform>(image->transform()) : nullptr;
    return rect ? rect->sizeDelta().y : 0.f;
}

// Makes the layer fit for filling and stores how high its picture may rise. The picture itself is
// not redrawn here, so Size_Layers follows up with Take_From for a filled layer.
bool Kitchen_ManufactorySlot::Set_Height(float fHeight) {
    if (engine::RectTransform* rect = m_rectTrans.get()) rect->SetSizeWithCurrentAnchors(1, fHeight);
    m_canSet = true;
    m_fMatHeight = fHeight + m_fMataterialAdd;
    return true;
}

bool Kitchen_ManufactorySlot::Set_Menu(int itemCode, std::shared_ptr<engine::Sprite> sprite) {
    m_iItemCode = itemCode;
    engine::Image* image = m_imgMaterial.get();
    if (image) {
        image->SetSprite(std::move(sprite));
        // The pouring routine runs only while the picture is lower than its target, so a height
        // left from an earlier ingredient would end it at once.
        SetHeight(image, 0.f);
        image->gameObject()->SetActive(true);
    }
    if (engine::Text* label = m_text.get()) label->gameObject()->SetActive(false);
    m_fFillUpTick = 0.f;
    StopRoutine(m_fill);
    // Pouring is started only on a layer active in the hierarchy. Otherwise the code is merely
    // stored, and OnEnable shows the layer full once the panel opens.
    if (gameObject()->activeInHierarchy()) m_fill = StartRoutine(FillUp_Effect());
    return true;
}

// Copies code and sprite and shows them full at once, without pouring. The height is not copied,
// so this layer's own target applies; a layer may also take from itself, which redraws it after a
// change of size.
void Kitchen_ManufactorySlot::Take_From(const Kitchen_ManufactorySlot& other) {
    m_iItemCode = other.m_iItemCode;
    if (engine::Image* image = m_imgMaterial.get()) {
        image->SetSprite(other.Get_Sprite());
        image->gameObject()->SetActive(m_iItemCode.has_value());
    }
    gameObject()->SetActive(true);
    if (Filled()) ShowFull();
}

void Kitchen_ManufactorySlot::Reset_Slot() {
    // A pour still running would raise the picture again after it was cleared, so it is stopped
    // first.
    StopRoutine(m_fill);
    m_iItemCode.reset();
    if (engine::Image* image = m_imgMaterial.get()) {
        image->SetSprite(ResourceManager::instance()->NONE());
        SetHeight(image, 0.f);
    }
    // The layer refuses ingredients until Set_Height sizes it again.
    m_canSet = false;
    if (engine::Text* label = m_text.get()) label->gameObject()->SetActive(false);
}

engine::Routine Kitchen_ManufactorySlot::FillUp_Effect() {
    engine::Image* image = m_imgMaterial.get();
    // Game time: a paused game freezes the pouring where it stands.
    while (image && PictureHeight() < m_fMatHeight && m_fFillUpTick < m_fFillUpTime) {
        m_fFillUpTick += TimeManager::instance()->DELTA_TIME();
        // The factor 1.25 lets the curve pass the target before the sine peaks. With a target of
        // 100 the height is about 88 at 0.5 seconds and reaches 100 near 0.59, where the sine is
        // 0.8; the loop then ends, unless m_fFillUpTime ended it sooner. ShowFull sets the exact
        // target in both cases.
        SetHeight(image, std::sin(m_fFillUpTick * std::numbers::pi_v<float> / 2.f) * m_fMatHeight * 1.25f);
        co_await engine::WaitForEndOfFrame();
        // Fetched again after the wait, because the image may be gone by the next frame; a null
        // ends the loop.
        image = m_imgMaterial.get();
    }
    ShowFull();
}

void Kitchen_ManufactorySlot::ShowFull() {
    SetHeight(m_imgMaterial.get(), m_fMatHeight);
    engine::Text* label = m_text.get();
    if (!label) return;
    const ItemManager::ItemInfoPtr item = m_iItemCode ? Info(*m_iItemCode) : nullptr;
    // A code the item table lacks shows no label, so no name of an earlier ingredient stays
    // visible.
    label->gameObject()->SetActive(item != nullptr);
    if (item) label->SetText(item->m_strKorName);
}

// ---- the cup -------------------------------------------------------------------

void Kitchen_Manufactory::Awake() { Start_Up(); }

void Kitchen_Manufactory::OnEnable() { Set_Active(true); }

void Kitchen_Manufactory::OnDisable() { Set_Active(false); }

void Kitchen_Manufactory::Start_Up() {
    // The layers are created once; a second run would add another set and restore the record
    // again.
    if (m_init) return;
    m_init = true;
    gameObject()->SetActive(false);
    engine::GameObject* body = m_cupbase.get();
    const auto* bodyRect = body ? engine::ComponentAs<engine::RectTransform>(body->transform()) : nullptr;
    // The padding at the bottom of the cup is not part of the height that the layers share.
    m_fHeight = (bodyRect ? bodyRect->height() : 0.f) - m_fCupBottomPadding;
    const Kitchen_ManufactorySlot* origin = m_slotOrigin.get();
    for (int i = 0; i < m_iMaxSlotCount && origin && body; ++i) {
        Kitchen_ManufactorySlot* layer = engine::Instantiate(origin, body->transform());
        layer->gameObject()->SetName("Layer" + std::to_string(i));
        layer->transform()->SetLocalScale({1.f, 1.f, 1.f});
        layer->Reset_Slot();
        // Layers stay hidden until a cup is chosen and Size_Layers turns on as many as it needs.
        layer->gameObject()->SetActive(false);
        m_slots[i] = layer;
    }
    if (origin) origin->gameObject()->SetActive(false);
    // The digits in the names do not follow the layer counts: NothingTea1 serves three layers,
    // NothingTea2 up to two and NothingTea3 four or more.
    m_iNothing_Three = CodeOf("NothingTea1");
    m_iNothing_Two = CodeOf("NothingTea2");
    m_iNothing_Four = CodeOf("NothingTea3");
    if (!m_area_Kitchen.get()) {
        m_area_Kitchen = engine::ComponentAs<Area_Kitchen>(
            AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
    }
    // Comes last, because it needs the layers and the kitchen that were set up above.
    Restore();
}

// Each saved ingredient goes back to its own position, so the cup brews after
// a restart what it would have brewed before; nothing is taken from stock.
void Kitchen_Manufactory::Restore() {
    const std::vector<int> record = SaveManager::instance()->Get_KichenManufactoryInfo();
    if (record.empty() || record[0] == 0) return;
    const ItemManager::ItemInfoPtr cup = Info(record[0]);
    // The cup goes first since it sets the size, and Set_SlotMenu refuses positions outside that
    // size.
    if (!cup || !IsCup(*cup) || !Add_Manufactory_Item(cup)) {
        engine::Debug::LogWarning("Kitchen_Manufactory: saved cup " + std::to_string(record[0]) +
                                  " is no cup of a known size; the cup starts empty");
        return;
    }
    // Entry 0 is the cup, so entry i belongs to position i - 1. A record of cup, 0, 0, 7 puts code
    // 7 back at position 2, the bottom of a three-layer cup. Entries beyond the layers are
    // ignored.
    for (size_t i = 1; i < record.size() && i <= static_cast<size_t>(m_iMaxSlotCount); ++i) {
        if (record[i] == 0) continue;
        const ItemManager::ItemInfoPtr item = Info(record[i]);
        if (!item) continue;
        if (item->m_iItemCount <= 0) {
            Toast("toast_0102");
            continue;
        }
        if (!Set_SlotMenu(static_cast<int>(i) - 1, item))
            engine::Debug::LogWarning("Kitchen_Manufactory: saved layer " + std::to_string(i - 1) + " (" +
                                      item->m_strVariableName + ") does not fit the cup; left out");
    }
}

// Sorts a tapped item into cup or ingredient. A cup replaces the present one; an ingredient needs
// a cup and stock, and then goes to the lowest free layer.
bool Kitchen_Manufactory::Add_Manufactory_Item(const ItemManager::ItemInfoPtr& itemInfo) {
    if (!itemInfo) return false;
    if (IsCup(*itemInfo)) {
        // The old cup is deselected first, because Change_Cup overwrites the code needed to find
        // it.
        if (m_iCupCode && m_area_Kitchen.get()) m_area_Kitchen->Select_Menu_By_ItemCode(*m_iCupCode, false);
        return Change_Cup(itemInfo);
    }
    if (!m_iCupCode) {
        Toast(itemInfo->m_strKorName);
        Set_Active(false);
        return false;
    }
    if (itemInfo->m_iItemCount <= 0) {
        Toast("toast_0102");
        return false;
    }
    return Set_SlotMenu(itemInfo);
}

bool Kitchen_Manufactory::Change_Cup(const ItemManager::ItemInfoPtr& itemInfo) {
    if (!itemInfo) return false;
    ShowIceActive();
    Area_Kitchen* kitchen = m_area_Kitchen.get();
    if (kitchen) kitchen->Refresh_Display();
    const int size = CupLayers(itemInfo->m_strSubInfo);
    // An unknown size leaves the present cup code and layers as they were. It also keeps a zero
    // away from Size_Layers, which divides by the size.
    if (size == 0) return false;
    m_iCupCode = itemInfo->m_iItemCode;
    if (kitchen) kitchen->Refresh_Display();
    // Shifting has to come before sizing, since Size_Layers clears the positions outside the new
    // cup. Going from four layers to three, the ingredient at position 3 must first move up to 2
    // or it would be lost.
    if (m_cupSize > 0) ShiftLayers(m_cupSize, size);
    Size_Layers(size);
    Set_Active(true);
    return true;
}

// One position, whatever the size difference: a bigger cup drops the layers
// down by one, a smaller one lifts them by one and drops what falls out.
void Kitchen_Manufactory::ShiftLayers(int oldSize, int newSize) {
    auto layer = [this](int p) { return m_slots[p].get(); };
    if (newSize > oldSize) {
        // Runs from the bottom up, so each layer is read before it is overwritten. From two layers
        // A, B to a cup of four, B moves to position 2, A to position 1, and positions 0 and 3 end
        // up empty.
        for (int p = newSize - 1; p >= 1; --p) {
            Kitchen_ManufactorySlot* to = layer(p);
            Kitchen_ManufactorySlot* from = layer(p - 1);
            if (!to || !from) continue;
            if (from->Filled()) to->Take_From(*from);
            else to->Reset_Slot();
        }
        if (Kitchen_ManufactorySlot* top = layer(0)) top->Reset_Slot();
    } else if (newSize < oldSize) {
        // Runs from the top down for the same reason. Layers A, B, C going into a cup of two
        // become B, C at positions 0 and 1; A is dropped, and Size_Layers clears the C left at
        // position 2.
        for (int p = 0; p + 1 < oldSize; ++p) {
            Kitchen_ManufactorySlot* to = layer(p);
            Kitchen_ManufactorySlot* from = layer(p + 1);
            if (to && from && from->Filled()) to->Take_From(*from);
        }
    }
}

void Kitchen_Manufactory::Size_Layers(int size) {
    m_cupSize = size;
    // For example, a usable height of 300 gives layers of 150 in a cup of two and 100 in a cup of
    // three.
    m_fSlotHeight = m_fHeight / static_cast<float>(size);
    for (int p = 0; p < m_iMaxSlotCount; ++p) {
        Kitchen_ManufactorySlot* layer = m_slots[p].get();
        if (!layer) continue;
        if (p < size) {
            layer->gameObject()->SetActive(true);
            layer->Set_Height(m_fSlotHeight);
            // Position size - 1 sits on the cup's bottom padding.
            if (auto* rect = layer->m_rectTrans.get())
                rect->SetAnchoredPosition(
                    {0.f, m_fCupBottomPadding + static_cast<float>(size - 1 - p) * m_fSlotHeight});
            // Taking from itself redraws the picture, which still has the height from the previous
            // cup size.
            if (layer->Filled()) layer->Take_From(*layer);
        } else {
            layer->Reset_Slot();
            layer->gameObject()->SetActive(false);
        }
    }
}

// Climbs from the bottom to the first free layer and fills it. The filled layers passed on the way
// are checked for conflicts, so a duplicate is refused before a free layer is reached.
bool Kitchen_Manufactory::Set_SlotMenu(const ItemManager::ItemInfoPtr& itemInfo) {
    if (!itemInfo) return false;
    for (int p = m_cupSize - 1; p >= 0; --p) {
        Kitchen_ManufactorySlot* layer = m_slots[p].get();
        if (!layer || !layer->CAN_SET()) break;
        if (!layer->Filled()) return Set_SlotMenu(p, itemInfo);
        // Two hot waters exclude each other even when their codes differ, because the test looks
        // for the shared part of their names.
        const ItemManager::ItemInfoPtr held = Info(layer->ITEMCODE());
        if (held && itemInfo->m_strVariableName.find("Water_Hot") != std::string::npos &&
            held->m_strVariableName.find("Water_Hot") != std::string::npos) {
            Toast("toast_0101");
            return false;
        }
        if (layer->ITEMCODE() == itemInfo->m_iItemCode) return false;
    }
    if (m_cupSize == 3) Toast("system_0345");
    return false;
}

bool Kitchen_Manufactory::Set_SlotMenu(int iIndex, const ItemManager::ItemInfoPtr& itemInfo) {
    if (!itemInfo || iIndex < 0 || iIndex >= m_cupSize) return false;
    Kitchen_ManufactorySlot* layer = m_slots[iIndex].get();
    // A filled position is refused and not overwritten; pouring into the next free one is left to
    // the other overload.
    if (!layer || !layer->gameObject()->activeSelf() || layer->Filled()) return false;
    // The picture is named after the spine name, or after the main sprite name when that is empty:
    // a spine name of "Milk" asks for "Milk_mat".
    const std::string name =
        !itemInfo->m_strSpineName.empty() ? itemInfo->m_strSpineName : itemInfo->m_strMainSpriteName;
    return layer->Set_Menu(itemInfo->m_iItemCode,
                           ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, name + "_mat"));
}

bool Kitchen_Manufactory::DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& slotItem,
                                              const std::function<void()>& release) {
    // Opens the panel before adding, since Set_Menu starts the pouring only on an active layer.
    Set_Active(true);
    if (!Add_Manufactory_Item(slotItem)) {
        // The release callback lets the caller undo its part of a refused tap; nothing is saved in
        // that case.
        if (release) release();
        return false;
    }
    Save_Record();
    return true;
}

// Unlike the overload with a release callback, this one writes no record and opens the panel only
// after the item was accepted.
bool Kitchen_Manufactory::DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& itemInfo) {
    if (!Add_Manufactory_Item(itemInfo)) return false;
    Set_Active(true);
    return true;
}

// The cup counts as contained too, so its own display slot is marked as used like those of the
// ingredients.
bool Kitchen_Manufactory::Manufactory_Contain(int iItemCode) const {
    if (m_iCupCode && *m_iCupCode == iItemCode) return true;
    return std::any_of(m_slots.begin(), m_slots.end(), [&](const auto& h) {
        const Kitchen_ManufactorySlot* layer = h.get();
        return layer && layer->Filled() && layer->ITEMCODE() == iItemCode;
    });
}

// Counts filled layers upward from the bottom and stops at the first gap. In a cup of four, codes
// 0, 5, 7, 9 from the top give 3, while 5, 0, 7, 9 give 2.
int Kitchen_Manufactory::Get_UseSlot_Count() const {
    int count = 0;
    for (int p = m_iMaxSlotCount - 1; p >= 0; --p) {
        // Positions below the bottom of a smaller cup are skipped; ending the loop there would
        // make the count 0.
        if (p >= m_cupSize) continue;
        const Kitchen_ManufactorySlot* layer = m_slots[p].get();
        if (!layer || !layer->Filled()) break;
        ++count;
    }
    return count;
}

int Kitchen_Manufactory::LayerCode(int position) const {
    if (position < 0 || position >= m_iMaxSlotCount) return 0;
    const Kitchen_ManufactorySlot* layer = m_slots[position].get();
    return layer && layer->Filled() ? layer->ITEMCODE() : 0;
}

engine::Handle<Kitchen_ManufactorySlot> Kitchen_Manufactory::Layer(int position) const {
    return position >= 0 && position < m_iMaxSlotCount ? m_slots[position] : nullptr;
}

std::optional<int> Kitchen_Manufactory::Find_Beverage() {
    CupMatch cup;
    cup.count = Get_UseSlot_Count();
    // With nothing at the bottom there is no drink, and the panel stays open because the return
    // comes before Set_Active.
    if (cup.count == 0) return std::nullopt;
    for (int p = 0; p < m_iMaxSlotCount; ++p) cup.positions[p] = LayerCode(p);
    cup.nothingTwo = m_iNothing_Two;
    cup.nothingThree = m_iNothing_Three;
    cup.nothingFour = m_iNothing_Four;
    cup.heartTeaItem = CodeOf("HeartTea");
    cup.heartTeaDrink = CodeOf("HeartTea_1");
    const std::optional<int> drink = Match_Beverage(cup, m_recipeDict, m_recipeOrder, [](int code) {
        const ItemManager::ItemInfoPtr item = Info(code);
        return item ? item->m_strSubInfo : std::string();
    });
    // Only the panel closes; the cup and its layers stay filled until Reset_Manufactory.
    Set_Active(false);
    return drink;
}

void Kitchen_Manufactory::Reset_Manufactory() {
    m_iCupCode.reset();
    if (Area_Kitchen* kitchen = m_area_Kitchen.get()) kitchen->Reset_Display();
    // The layers have to be emptied before the record is saved at the end, as Save_Record reads
    // the codes from them.
    for (const auto& h : m_slots) {
        if (Kitchen_ManufactorySlot* layer = h.get()) {
            layer->Reset_Slot();
            layer->gameObject()->SetActive(false);
        }
    }
    ShowIceIdle();
    Set_Active(false);
    // A washed cup stays washed after a restart.
    Save_Record();
}

void Kitchen_Manufactory::Initialize_Recipe(const Area_Kitchen::RecipeDict& dicRecipe, const std::vector<int>& order) {
    m_recipeDict = dicRecipe;
    m_recipeOrder = order;
    // The order matters because the first full match wins. Without a given order, the recipes are
    // tried in the dictionary's own order.
    if (m_recipeOrder.empty())
        for (const auto& [key, row] : m_recipeDict) m_recipeOrder.push_back(key);
}

void Kitchen_Manufactory::Save_Record() const {
    std::vector<int> codes;
    // Empty positions are saved as 0 and not skipped, so that Restore can tell which position each
    // code belongs to.
    for (int p = 0; p < m_iMaxSlotCount; ++p) codes.push_back(LayerCode(p));
    SaveManager::instance()->Save_KichenManufactoryInfo(CUPCODE(), codes);
}

// The tray gives way to the cup panel, and the brew button comes with the panel.
void Kitchen_Manufactory::Set_Active(bool isActive) {
    // Switching the object can run OnEnable or OnDisable, which call this method again; the test
    // keeps that inner call from switching it a second time.
    if (gameObject()->activeSelf() != isActive) gameObject()->SetActive(isActive);
    if (engine::GameObject* cook = btn_Cook.get()) cook->SetActive(isActive);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(!isActive);
}

bool Kitchen_Manufactory::IsActive() const { return gameObject()->activeSelf(); }

engine::Handle<UI_Kitchen> Kitchen_Manufactory::Screen() const {
    return gameObject()->GetComponentInParent<UI_Kitchen>(true);
}

void Kitchen_Manufactory::ShowIceActive() {
    if (UI_Kitchen* screen = Screen().get()) screen->Refrigerator_Off();
}

void Kitchen_Manufactory::ShowIceIdle() {
    if (UI_Kitchen* screen = Screen().get()) screen->Refrigerator_On();
}

// ---- matching ------------------------------------------------------------------

std::optional<int> Match_Beverage(const CupMatch& cup, const Area_Kitchen::RecipeDict& recipes,
                                  const std::vector<int>& order,
                                  const std::function<std::string(int)>& subInfo) {
    const int n = cup.count;
    if (n <= 0) return std::nullopt;
    // One or two layers share a fallback, three have their own, and four or more share the last.
    int fallback = n <= 2 ? cup.nothingTwo : n == 3 ? cup.nothingThree : cup.nothingFour;
    for (int key : order) {
        const auto row = recipes.find(key);
        if (row == recipes.end()) continue;
        const Area_Kitchen::KitchenRecipeData& recipe = row->second;
        // Only recipes that ask for exactly as many materials as there are counted layers can
        // match, with named ingredients and categories added together.
        if (static_cast<int>(recipe.m_iCodeList.size() + recipe.m_strCategoryList.size()) != n) continue;
        std::vector<int> collected;
        for (int code : cup.positions) {
            if (code == 0) continue;
            collected.push_back(code);
            // A heart layer cuts off what lies after it.
            if (cup.heartTeaItem != 0 && code == cup.heartTeaItem) {
                // The count n still includes the layers after the heart. With codes 5, heart, 7 it
                // is 3 but only two codes are collected, so no recipe can reach 3 matches and the
                // heart drink is the answer.
                fallback = cup.heartTeaDrink;
                break;
            }
        }
        int matches = 0;
        for (int material : recipe.m_iCodeList) {
            const auto found = std::find(collected.begin(), collected.end(), material);
            if (found == collected.end()) continue;
            // Each match uses up its layer, so a recipe that names an ingredient twice needs two
            // layers of it. The order of the layers does not matter.
            collected.erase(found);
            ++matches;
        }
        std::vector<std::string> categories = recipe.m_strCategoryList;
        // The remaining layers must each fill a wanted category, and the first that does not ends
        // the attempt. Take a recipe of code 11 and two "fruit" categories with a cup of 21, 11,
        // 22: code 11 gives one match, and if 21 and 22 are both "fruit" they bring it to 3, which
        // equals n.
        while (matches < 6 && !collected.empty()) {
            const auto wanted = std::find(categories.begin(), categories.end(), subInfo(collected.front()));
            if (wanted == categories.end()) break;
            categories.erase(wanted);
            collected.erase(collected.begin());
            ++matches;
        }
        // Recipe keys may be negative, and the sign is dropped for the answer: key -205 gives
        // drink 205.
        if (matches == n) return std::abs(key);
    }
    return fallback;
}
