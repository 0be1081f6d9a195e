#pragma once
// A pot on a plant shelf, filled in three choices: pot, soil, seed. The seed
// waits for its first watering, grows through the stages of its "Plant" row
// (wanting water between them), ripens, is harvested for a count set by pot
// and soil, and the pot rests before it takes a new seed. A withered crop is
// healed after a video or cleared; speed-ups take time off the timer.
//
// How it fails: a seed without a "Plant" row or without stage times is
// refused with a log line (the seed and its price go back through the
// picker; the slot stays on); a record naming such a seed stays as written.
#include <string>

#include "engine/skeleton/skeleton_component.h"
#include "game/production/harvest_slot.h"

class Harvest_Slot_Plant : public Harvest_Slot {
    ENGINE_COMPONENT(Harvest_Slot_Plant, Harvest_Slot)
public:
    static constexpr const char* m_strSeedAnime = "seed_choose";
    static constexpr const char* m_strDirtAnime = "dirt_choose";
    static constexpr const char* m_strPotAnime = "pot_choose";
    static constexpr float kTimerItemSeconds = 1800.0f;
    static constexpr float kAdSeconds = 600.0f;
    static constexpr float kRestAdSeconds = 1800.0f;

    // Rest time and items per reward code of a pot size and soil.
    static float RestTimeOf(const std::string& potSize, const std::string& dirtName);
    static int HarvestCountOf(const std::string& potSize, const std::string& dirtName);
    // "5:01" for 300 s.
    static std::string TimerText(float seconds);

    Mode Get_Mode() const override;
    std::string Get_PotSize() const;
    bool Set_Item(int itemCode) override;
    void Set_Pot(int potCode);
    void Set_Dirt(int dirtCode);
    bool Set_Plant(int seedCode);
    void Initialize_By_SaveData(int pot, int dirt, int seed, LEVEL level, CONDITION condition, float time);
    void Change_Level(LEVEL level) override;
    void Complete() override;
    void Care() override;
    void RestStrat() override;
    void Rest_End() override;
    void Dead() override;
    void Reset_Item() override;
    void Set_Empty(bool isSave) override;
    void Change_Condition(CONDITION condition, bool isLoading, float time = -1.0f) override;
    void Load_Harvest(const std::optional<SaveManager::SaveHarvestInfo>& record) override;
    void Save_Harvest() override;
    void MouseClickEvt() override;
    void Popup();

    void Buff();
    void OnClick_AD();
    void OnClick_RestAd();
    void OnClick_AD2() { OnClick_RestAd(); }
    void OnClick_HealAD();
    void Heal_Tree();
    void Ad_Success_Harvest_Reduce();
    void Ad_Success_Rest_Reduce();
    void OnClick_DontDisplayAD();
    void Try_Reset() { Reset_Item(); }

    std::optional<int> POT() const { return m_iItemPot; }
    std::optional<int> DIRT() const { return m_iItemDirt; }

    engine::Handle<engine::SkeletonAnimation> m_spinePot;
    engine::Handle<engine::SkeletonAnimation> m_spineWater;
    engine::Handle<engine::SpriteRenderer> m_spritePlant;
    std::optional<int> m_iItemPot;
    std::optional<int> m_iItemDirt;
    bool isClone = false;
    bool m_isClick = false;

public:  // pointer
    void OnMouseDown() override { m_isClick = true; }
    void OnMouseExit() override { m_isClick = false; }
    void OnMouseUp() override;

private:
    std::string DirtName() const;
    std::string VariableName(const std::optional<int>& code) const;
    void Take_Crop();
    void Reduce(float seconds);
    void Play(const engine::Handle<engine::SkeletonAnimation>& spine, const std::string& animation);
    void Plant_Sprite(const std::string& name);
    void Dress_Pot(engine::SkeletonAnimation& pot, int potCode);
    void Draw_PotSprite(engine::SkeletonAnimation& pot, engine::Skin& skin, int potCode);
    void Pot_Skin(const std::string& name);
    std::string PotSprite() const;
    std::string PlantPicture() const;

    std::shared_ptr<const engine::Skin> m_potSkin;  // null until a pot is dressed
};
