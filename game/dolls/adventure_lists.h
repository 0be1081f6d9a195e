#pragma once
// The adventure screen's two lists: the banner strip of the adventures
// (SelectScroll_Adventure; centring a banner shows its adventure) and the
// special-doll chooser of a doll slot (SelectScroll_SpecialDoll; centring a
// doll with enough hp puts it in the slot). Entries are named
// "Entry_<adventure code>" and "Entry_<doll key>".
//
// How it fails: without the adventure screen among its parents the banner
// strip shows banners but changes nothing; a key without a doll record, or
// one the other slot holds, gets no entry; no entry at all gives toast
// "system_0152" and the chooser stays hidden. A missing entry template or
// content row is logged and lists nothing.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/widgets/select_scroll.h"

class Adventure_DollSlot;
class UI_Adventure;

class SelectScroll_Adventure : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Adventure, SelectScroll)
public:
    void Initialize(const std::vector<std::string>& codes);
    // The adventure code of entry i; "" outside the list.
    std::string CodeAt(int index) const;

    void Func_First() override {}
    void Func_Center(int index) override;
    void Func_MouseUp() override {}
    void Func_MouseDown() override {}

    void Awake() override {}
    void Start() override {}
    void OnEnable() override;

    engine::Handle<UI_Adventure> m_ui;

protected:
    engine::Vector3 EntryScale() const override { return {1.0f, 1.0f, 1.0f}; }
};

class SelectScroll_SpecialDoll : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_SpecialDoll, SelectScroll)
public:
    static constexpr const char* kSound = "sfx_down3";

    void Initialize(const std::vector<std::string>& keys, Adventure_DollSlot* slot);
    // The chooser is open (a slot keeps its doll then).
    bool IsShown() const;
    // The doll key of entry i; "" outside the list.
    std::string KeyAt(int index) const;
    void OnClick_Empty();

    void Func_First() override;
    void Func_Center(int index) override;
    void Func_CenterSound() override;
    void Func_MouseUp() override;
    void Func_MouseDown() override {}

    void OnDisable() override;

    engine::Handle<Adventure_DollSlot> m_slot;

protected:
    engine::Vector3 EntryScale() const override { return {1.0f, 1.0f, 1.0f}; }

private:
    void Take(int index);
    UI_Adventure* Screen() const;
};
