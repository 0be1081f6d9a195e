#pragma once
// The main screen: the heads-up layer over every area of the café. It holds
// the money box, the serving tray, the mascot, the shop button with the
// "more" menu beneath it, the note, camera and option buttons, the bubble
// layer and the panels other screens open by showing them. It follows the
// selected area, forwards the tray's operations to the hall's tray and opens
// the shops and the note book.
//
// Taps are refused (no effect, no sound) while the scripted opening runs, a
// tutorial holds the screen or the hall is being decorated. A missing scene
// object is skipped; a mascot skeleton without the asked animation keeps its
// pose, with one log line.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"

class ItemData;
class UI_Main_Money;
class UI_Main_EventWidgetManager;

class UI_Main : public engine::Component {
    ENGINE_COMPONENT(UI_Main, engine::Component)
public:
    using Area_Flag = AreaManager::Area_Flag;

    // ---- the serving tray (the hall's Inventory on m_inventory) -------------
    void Set_InventoryActive(bool active);
    bool Inventory_Full();
    bool Inventory_Add(const ItemData& item, ItemManager::CATEGORY category);
    std::optional<int> Get_InventorySelect();
    engine::Component* Get_ItemSlotSelect();
    void Inventory_Select_Empty();
    void ItemSlotSelect_End();

    // ---- what shows ----------------------------------------------------------
    // First flag: the money box; second flag: the option and camera buttons,
    // which stay hidden while the hall is being decorated.
    void Set_MainUI(bool activeMoney, bool activeOther);
    // The tray, the shop button and the note button together.
    void Set_StoryMode_UI(bool on);
    void TurnOff_MainUI_forTuto();
    void TurnOn_MainUI_forTuto();
    void TurnOff_Note();
    void TurnOff_Option();
    void TurnOff_Adventure();
    void TurnOn_Yarnbowl();
    void TurnOff_Yarnbowl();

    // ---- following the areas -------------------------------------------------
    // The selected area changed: the shop button and its badge follow it.
    // Ignored while the hall is being decorated, so the shop button keeps the
    // area chosen before.
    void Change_Button(Area_Flag area);
    // The mascot's walk: 2 "go_left", 1 "go_right", each then "idle" looping;
    // anything else "idle" at once.
    void MainDeco_Move(int mode);
    Area_Flag RememberedArea() const { return m_eArea; }

    // ---- taps ----------------------------------------------------------------
    void On_SpecialButtonClick();
    void On_NoteButtonClick();
    // The note book's first tab with news: DOLL, ITEM, CUSTOMER, else QUEST.
    void Open_Note();
    // The note book on its quest page, showing the quest when it is in progress.
    void Open_QuestPage(const std::string& code, int itemCode);
    void On_AchiveButtonClick();
    // No effect in this edition.
    void Set_SpecialButton(bool) {}
    void ChangeLogin_Google() {}

    // A floating gained or spent amount at "dollarPos" ("Dollar") or
    // "heartPos" (anything else); the copy, or null without an effect template.
    engine::GameObject* Instantiate_Toast(const std::string& type, int amount);

    // ---- bubbles: refused while the hall is being decorated ------------------
    void Init_EventWidget(const std::string& imageName, Area_Flag flag, bool isSaving, const std::string& color);
    void Init_QuestWidget(const std::string& code, const std::string& customerName);
    void Init_StoryWidget(const std::string& chapter);
    void Init_QuestClearWidget(const std::string& code, const std::string& customerName);
    UI_Main_EventWidgetManager* EventWidgets() const;

    // The money box; looked up among the children (hidden ones included) when not set.
    UI_Main_Money* Money();
    bool CanOpenInterior() const { return m_canOpenInterior; }
    void SetCanOpenInterior(bool value) { m_canOpenInterior = value; }

    engine::Handle<engine::GameObject> m_inventory;
    engine::Handle<engine::SkeletonGraphic> m_mainDeco;
    // Showing one of these objects opens that screen; hiding it closes it.
    engine::Handle<engine::GameObject> m_noteUI, m_optionUI, m_adventureUI, m_yarnbowlUI;
    // The shop button carries the shop's "new" badge and the "more" entries;
    // the note button carries the note's badge.
    engine::Handle<engine::GameObject> m_btnSpecial, m_btnNote, m_btnCamera, m_btnOption;
    engine::Handle<engine::Text> m_btnNoteText, m_btnShopText;
    engine::Handle<engine::GameObject> m_EventWidget;
    engine::Handle<engine::GameObject> m_moneyEffect;
    engine::Handle<UI_Main_Money> m_main_Money;
    bool m_canOpenInterior = false;

public:  // life cycle
    void Start() override;
    void OnEnable() override;

private:
    bool PlayMascot(const std::string& first, bool queueIdle);
    void OpenAreaShop();

    Area_Flag m_eArea = static_cast<Area_Flag>(0);
    bool m_isMascotLogged = false;
};
