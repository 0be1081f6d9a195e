#pragma once
// The widgets of the adventure screen: the doll slots that carry a special
// doll's record off its shelf and back worn, the capybara slot with its rest
// timer, the tab row with its new marks, the banner cells, the reward
// previews and the garden's button that opens the screen.
//
// How it fails: a doll is never moved onto a key holding another doll, and a
// record that cannot be written leaves the doll where it was (false, logged);
// a slot asked to show a key without a doll stays empty; a return from an
// away key without a record moves nothing and reports no repair; a
// "Capybara" value that does not parse reads as a free capybara (logged); a
// tab whose adventure has no end stamp shows its new mark at once; a preview
// of an unknown name shows no picture (logged).
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world_render.h"
#include "game/items/save_manager.h"

class Item_UI_Doll;
class UI_Adventure;

// One doll seat of an adventure. m_code is a shelf key while the player picks,
// the away key "<code>_1"/"_2" while the adventure runs, "" when empty.
class Adventure_DollSlot : public engine::Component {
    ENGINE_COMPONENT(Adventure_DollSlot, engine::Component)
public:
    const std::string& CODE() const { return m_code; }

    void Init(const std::string& key);
    // Moves the slot's shelf doll under awayKey and leaves a nameplate behind.
    // False, with the doll left on its shelf, when awayKey holds another doll.
    bool Remove_Doll(const std::string& awayKey);
    // Brings the away doll back to shelfKey worn by `amount`; true when it
    // now needs repair.
    bool Return_Doll(const std::string& shelfKey, int amount);
    void Reset_Slot();
    void UnSelected();
    void TurnOff_Reset();
    void OnClick();

    // hp after a journey that costs `amount`, never below 0.
    static int WornHp(int hp, int amount);

    std::string m_code;
    engine::Handle<engine::GameObject> m_selectLine, m_resetIcon;

private:
    UI_Adventure* Screen() const;
    Item_UI_Doll* Thumbnail() const;
    void ShowThumbnail(bool shown);
    void ShowFrame(bool shown);
    // Saves `doll` under `to` and the nameplate under `from`; false, with
    // nothing moved, when `to` holds another doll or cannot be written.
    static bool MoveRecord(const std::string& from, const std::string& to, SaveManager::SaveDollInfo doll);
};

class AdventureCapybaraSlot : public engine::Component {
    ENGINE_COMPONENT(AdventureCapybaraSlot, engine::Component)
public:
    enum class STATE { REST = 0, BEFROE_SET = 1, AFTER_SET = 2, DOING = 3 };
    static constexpr const char* kSaveKey = "Capybara";

    bool CanSelect() const { return m_canSelect; }

    void Init();
    void ChangeState(STATE s);
    void OnClick();
    void Show_AD();
    void CapybaraSet();

    // The state a saved "Capybara" value gives with `secondsLeft` until its
    // end: REST or DOING while time is left, else BEFROE_SET.
    static STATE StateFromSave(const std::string& saved, float secondsLeft);
    // "{0:00} : {1:00}" of the minutes and seconds of `seconds` left.
    static std::string RestLabel(float seconds);

    STATE m_state = STATE::BEFROE_SET;
    float m_time = 0.0f;
    bool m_canSelect = false;
    engine::Handle<engine::Text> m_text;
    engine::Handle<engine::Image> m_capybaraIcon;
    engine::Handle<engine::GameObject> m_addIcon, m_selectLine;

    void Update() override;

private:
    UI_Adventure* Screen() const;
    void ApplyLook();
};

class AdventureNaviButton : public engine::Component {
    ENGINE_COMPONENT(AdventureNaviButton, engine::Component)
public:
    const std::string& CODE() const { return m_code; }
    bool IsRunning() const { return m_adventure; }

    void Init(int index, const std::string& code);
    void Open();
    void Set_Close();
    void TurnOn_New();
    void OnClick();

    int m_index = 0;
    std::string m_code;
    engine::Handle<engine::Animator> m_animator;
    // Shown while the tab is open (the animator's "isOpen" drawn).
    engine::Handle<engine::GameObject> m_openMark;
    float m_currentTime = 0.0f;
    bool m_adventure = false;

    void Update() override;

private:
    void ShowNew(bool shown);
};

class AdventureNavi : public engine::Component {
    ENGINE_COMPONENT(AdventureNavi, engine::Component)
public:
    void Init(const std::vector<std::string>& codes);
    void Open_Navi(int index);
    void OnClick(int index);
    void On_NewIcon(const std::string& code);

    engine::Handle<engine::GameObject> m_naviButton;  // tab template
    std::vector<engine::Handle<AdventureNaviButton>> m_naviButtonList;

private:
    void CloseAll();
};

// A banner cell of the adventure list.
class AdventureSlot : public engine::Component {
    ENGINE_COMPONENT(AdventureSlot, engine::Component)
public:
    void Initialize(const std::string& code, const std::string& imageName);
    const std::string& CODE() const { return m_code; }

    std::string m_code;
    engine::Handle<engine::Image> m_image;
};

// One reward preview: a skeleton or a sprite, each with its own icon.
class AdventureDiscoverItem : public engine::Component {
    ENGINE_COMPONENT(AdventureDiscoverItem, engine::Component)
public:
    // As the item widgets number them.
    enum RenderType { NONE = 0, SPRITE = 1, SPINE = 2 };
    static constexpr float kSpriteScale = 0.5f;

    void Init(const std::string& itemName);
    void Set_RenderType(int type);

    // The Icon sprite of a reward placeholder; "" for other names.
    static std::string PlaceholderIcon(const std::string& name);

    engine::Handle<engine::SkeletonGraphic> m_skeleton;
    engine::Handle<engine::Image> m_skeletonIcon, m_sprite, m_spriteIcon;
};

// The garden's adventure button: pressed and released looks, then the screen.
class AdventureUIButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
    ENGINE_COMPONENT(AdventureUIButton, engine::Component)
public:
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    engine::Handle<engine::GameObject> m_AdventureUI;
    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::GameObject> m_newIcon;
};
