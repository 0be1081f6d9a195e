#pragma once
// A drying tray: slot 7 of each plant shelf and every slot of the rack. Laid
// leaves dry through the stages of their "Dry" row, want turning between
// them, and are taken for 1 or 2 of each reward code; the tray is empty
// again at once. Leaves left too long mildew; a video heals them.
//
// How it fails: an item without a "Dry" row or without stage times is refused
// with a log line (item and price go back through the picker; the tray stays
// on); a record naming such an item stays as written.
#include "game/production/harvest_slot.h"

class Harvest_Slot_Dry : public Harvest_Slot {
    ENGINE_COMPONENT(Harvest_Slot_Dry, Harvest_Slot)
public:
    Mode Get_Mode() const override { return Mode::Dry; }
    bool Set_Item(int itemCode) override;
    void Change_Level(LEVEL level) override;
    void Care() override;
    void Change_Condition(CONDITION condition, bool isLoading, float time = -1.0f) override;
    void RestStrat() override;
    void Set_Empty(bool isSave) override;
    void Dead() override;
    void Complete() override;
    void Load_Harvest(const std::optional<SaveManager::SaveHarvestInfo>& record) override;
    void Save_Harvest() override;
    void Initialize(const std::string& spriteName, CONDITION condition, float time);
    void MouseClickEvt() override;
    void OnClick_HealAD();
    void Heal();
    void OnClick_AD();
    void Ad_Success_Harvest_Reduce();
    // The drying counter and its achievements.
    void Achivement();

    engine::Handle<engine::SpriteRenderer> m_spriteTray;
    engine::Handle<engine::SpriteRenderer> m_spriteLeefs;
    bool m_isClick = false;

public:  // pointer
    void OnMouseDown() override { m_isClick = true; }
    void OnMouseExit() override { m_isClick = false; }
    void OnMouseUp() override;

private:
    void Take();
    void Leaves(const std::string& sprite);
};
