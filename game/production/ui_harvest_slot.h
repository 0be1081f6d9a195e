#pragma once
// The overlay of one harvest slot on the harvest screen: the add button (opens
// the picker), the reset button (clears the place after a confirmation), the
// empty look's container, the want bubble and the glitter of a ripe crop. The
// slots call the look operations; the screen binds each overlay to its slot.
// The plant variant asks about the pot's contents, the tray variant offers the
// heal of mildewed leaves.
//
// How it fails: an overlay without a bound slot acts as an empty place (mode
// NONE: its buttons do nothing); a missing scene part is skipped and logged
// once at set-up; a damaged "ResetPot" counter counts from 0.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/resource_manager.h"
#include "game/production/harvest_views.h"
#include "game/production/ui_harvest_garden.h"
#include "game/production/ui_icon_want.h"
#include "game/ui/popups/getting_effect.h"

class UI_Harvest;

class UI_Harvest_Slot : public HarvestSlotView {
    ENGINE_COMPONENT(UI_Harvest_Slot, HarvestSlotView)
public:
    static constexpr const char* kResetCounter = "ResetPot";

    void Awake() override;
    void OnEnable() override;

    // ---- look operations (called by the slots)
    void Set_WantIcon_ClickEvent(std::function<void()> onTap) override;
    void Set_IconWant(float fullTime, float timeLeft, bool isTimer) override;
    void Set_IconWant(const std::string& icon, ResourceManager::ATLAS atlas, float fullTime, float timeLeft,
                      bool isTimer) override;
    void Rest_Set(float fullTime, float timeLeft, bool isTimer) override;
    void Rest_Restore() override;
    void Container_Set(bool shown) override;
    void Gliter_Set(bool shown) override;
    void Reset_Set(bool shown) override;
    void Add_Set(bool shown) override;
    void Set_Empty() override;
    void Refresh() override;
    void Fly_Items(int count) override;
    void End_IconWant();
    void Set_WantIcon_EndEvent(std::function<void()> onTap);

    // ---- the screen's operations
    void Set_Harvest_Slot(garden::Slot* slot);
    garden::Slot* Slot() const { return m_slot.get(); }
    garden::Mode Get_Mode() const;
    std::string Get_PotSize() const;
    void Set_Full();
    void Set_AddBtn_On(bool on);
    virtual void Init_HarvestSlot(float lastTime) {}

    // ---- actions
    void AddBtn_Click();
    virtual void OnResetClick();
    void Reset_Item();
    void Is_RewordRevive();
    void Revive();
    void Achivement();

    engine::Handle<UI_IconWant> m_iconWant;
    engine::Handle<engine::Button> m_btnAdd;
    engine::Handle<engine::Button> m_btnReset;
    engine::Handle<engine::GameObject> m_objSelectPos;
    engine::Handle<engine::GameObject> m_gliter;
    engine::Handle<engine::GameObject> m_container;
    engine::Handle<GettingEffect> m_gettingEffect;
    std::shared_ptr<engine::Sprite> m_sprNormalBase, m_sprRestBase, m_sprWarnBase;
    engine::Vector3 m_vOriginPos;
    engine::Vector3 m_vRestPos;
    int m_iIndex = 0;
    engine::Vector3 m_vSelectPos;
    engine::Handle<garden::Slot> m_slot;
    bool m_bContainerEnable = true;
    bool m_bBtnEnable = true;
    bool m_bIconWantOrigin = false;

protected:
    UI_Harvest* Screen() const;
    garden::Condition Condition() const;
    // A confirmation with the screen's icon atlas and no price.
    void Confirm(const std::string& popup, std::function<void()> left, std::function<void()> right,
                 const std::vector<std::string>& texts = {});
    std::function<void()> Bound(void (UI_Harvest_Slot::*step)());
    void AskResetDead();

private:
    bool m_wired = false;
};

class UI_Harvest_SlotPlant : public UI_Harvest_Slot {
    ENGINE_COMPONENT(UI_Harvest_SlotPlant, UI_Harvest_Slot)
public:
    void OnResetClick() override;
    void Init_HarvestSlot(float lastTime) override {}
};

class UI_Harvest_SlotDry : public UI_Harvest_Slot {
    ENGINE_COMPONENT(UI_Harvest_SlotDry, UI_Harvest_Slot)
public:
    void OnResetClick() override;
};
