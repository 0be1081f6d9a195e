#pragma once
// The base of the horizontal pick-one lists (patterns, threads, pots, leaves,
// dolls, decorations, mail banners). It builds one entry per item code under
// the content row, derives the centred entry from the scroll bar, eases the
// strip onto it, steps one entry on a short swipe and reports a choice through
// the callback; derived lists fill the five hooks.
//
// Failures: an item code the registry lacks still makes an entry (its widget
// stays empty, the label is left as it was and the code reads as 0). A list
// of one entry has no spacing between snap positions: it sits at 0 and never
// snaps or eases, so no non-finite value reaches the scroll bar. Hiding the
// list always reports -1, so callbacks see -1 right after every choice.
#include <functional>
#include <string>
#include <vector>

#include "game/items/item_manager.h"

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/ui/widgets/select_scroll_category.h"

class SelectScroll : public engine::Component {
    ENGINE_COMPONENT(SelectScroll, engine::Component)
public:
    using Func = std::function<void(int)>;
    using Func_doll = std::function<void(const std::string&)>;

    // Swipe lengths that step one entry: longer drags are the scroll view's.
    static constexpr float kSwipeMin = 1.0f;
    static constexpr float kSwipeMax = 300.0f;
    // A press farther than this from the list's centre is never a choice.
    static constexpr float kChoiceRadius = 150.0f;
    static constexpr float kEase = 0.1f;
    static constexpr double kButtonModeSeconds = 0.3;
    static constexpr double kCenterHoldSeconds = 0.5;
    static constexpr int kDefaultPadding = 490;
    static constexpr const char* kCenterSound = "sfx_button1";
    static constexpr const char* kAddIconText = "system_0407";

    void Initialize(const std::vector<int>& codes, Func callback, bool isCalculate);
    void Initialize(const std::vector<int>& codes, Func callback, engine::Vector3 position, bool isCalculate);

    // The item code of the centred entry; 0 when it holds no item.
    int GetSelectItemCode() const;
    // The doll key of the centred entry; "" when it is no doll.
    std::string GetSelectDollCode() const;
    // Reports the centred code, then hides the list (which reports -1).
    void Get_SelectItemCode();
    void OnClick_EmptySpace();
    void OnClick_GotoRight();
    void OnClick_GotoLeft();
    // Centres an entry of this list; the strip eases there.
    void ChangeCenter(engine::GameObject* entry);
    // Centres an index at once, scroll bar included.
    void ChangeCenter(int index);
    void On_ScrollMove(float) {}

    void SetText(engine::GameObject* entry);
    // Inside the list object's screen rectangle, bounds included.
    bool IsExistInArea(engine::Vector3 point) const;
    void TestItemInit(int code);

    // Hooks, in this order; the base's do nothing but the centre sound.
    virtual void Func_First() {}
    virtual void Func_Center(int index) {}
    virtual void Func_CenterSound();
    virtual void Func_MouseUp() {}
    virtual void Func_MouseDown() {}

    // Left and right padding of a row that keeps `paddingSize` reference
    // pixels at any screen shape (the thread list's), truncated.
    static int ScaledPadding(int screenWidth, int screenHeight, int paddingSize);
    void ApplyPadding();
    // Names each cell "Entry_<code>" after the codes it was made from, in order.
    void Name_Entries(const std::vector<int>& codes);
    // The position of `code` among `codes`, else 0 (the first).
    static int IndexOf(const std::vector<int>& codes, int code);
    // Appends a copy of `source` named `name` as the row's last cell, a "+"
    // to that shop tab at `scale`; logged and skipped without a source or row.
    void Append_AddCell(engine::GameObject* source, const std::string& name, float scale,
                        ItemManager::SHOP_TYPE shopType, const std::string& category, const std::string& sub);

    engine::Handle<SelectScroll_Category> m_category;
    Func m_func;
    Func_doll m_func_doll;
    engine::Handle<engine::GameObject> m_itemObject;
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<engine::Text> m_text;
    std::vector<engine::Handle<engine::GameObject>> m_itemObjectList;
    int m_currentIndex = 0;
    engine::Handle<engine::Scrollbar> m_scrollbar;
    std::vector<float> m_pos;
    bool m_isButtonClick = false;
    int m_indexTmp = -1;
    bool m_changeCenter = false;
    int m_iPaddingSize = kDefaultPadding;
    engine::Handle<engine::HorizontalLayoutGroup> m_horizontalLayoutGroup;
    bool m_isCalculate = false;
    engine::Vector3 m_startPos;
    engine::Vector3 m_endPos;
    bool isFirst = false;
    bool isCalculate = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

protected:
    // Scale of a new entry; the thread list keeps its entries full size.
    virtual engine::Vector3 EntryScale() const { return {0.8f, 0.8f, 1.0f}; }
    int ChildCount() const;
    // Runs once per start: an earlier timer still ends its own mode.
    engine::Routine ButtonModeTimer();
    engine::Routine CenterModeTerm();

private:
    void ResetIndex();
    void SnapPositions(int n);
    void TrySwipe();
    void FindCentredIndex(int n);
    void EaseToIndex();
    void RunHooks(int n);
    void HandlePointer();
    float DistanceToList(engine::Vector2 pointer) const;
};
