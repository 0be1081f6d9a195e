#pragma once
// The adventure screen: special dolls, and maybe the capybara, go away on one
// of the adventure rows for a fixed time and come back worn, with rewards
// drawn from the row (doubled with the capybara). A running adventure is the
// general "<code>" = "<doll keys>/<end stamp>/<True|False>"; the travelling
// dolls' records sit under "<code>_1" and "<code>_2"; "Capybara" holds the
// capybara's trip or rest and "AdventureCount" the starts.
//
// How it fails: unreadable saved values never throw: a short or damaged state
// reads as no doll keys, no end stamp (collectable at once) and no capybara;
// doll keys other than "<code>_1"/"_2" are ignored; a bad "AdventureCount"
// counts from 0. Too few free shelf places refuse the collection and change
// nothing. A row missing from the table leaves the screen as it was, logged.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/core/tables/customer_rows.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"

class Adventure_DollSlot;
class AdventureCapybaraSlot;
class AdventureDiscoverItem;
class AdventureNavi;
class ButtonPopup;
class SelectScroll_Adventure;
class SelectScroll_SpecialDoll;

// A running adventure's saved state, read without throwing.
struct AdventureState {
    std::vector<std::string> m_dollKeys;  // only "<code>_1", "<code>_2"
    std::string m_endStamp;
    bool m_useCapybara = false;
    bool m_running = false;  // the state is not empty

    static AdventureState Parse(const std::string& code, const std::string& value);
    static std::string Compose(const std::vector<std::string>& keys, const std::string& endStamp, bool useCapybara);
};

class UI_Adventure : public engine::Component {
    ENGINE_COMPONENT(UI_Adventure, engine::Component)
public:
    static constexpr const char* kCapybaraKey = "Capybara";
    static constexpr const char* kCountKey = "AdventureCount";
    static constexpr int kCapybaraRestSeconds = 1800;

    // ---- properties
    bool IsAdventure() const { return m_isAdventure; }
    const std::string& CURRENT_CODE() const { return m_currentCode; }
    void USE_CAPYBARA(bool use) { m_useCapybara = use; }
    bool UseCapybara() const { return m_useCapybara; }
    int DollCount() const { return m_dollCount; }
    float CurrentTime() const { return m_currentTime; }
    const std::vector<std::string>& CodeList() const { return m_codeList; }

    // ---- showing
    void Init(const std::string& code);
    void OnClick_Go();
    void ChangeButtonState();
    void SetTimerText(float seconds);
    static std::string TimerText(float seconds);
    void Set_Items(const AdventureData& row);
    void Reset_bySeasonPass(bool opening);

    // ---- the rules
    bool IsSelectedDollCode(const std::string& key);
    bool CanSelectDoll(const std::string& key);
    bool CanGoDoll(const std::string& key);
    bool CanGo(const std::string& code);
    bool Can_SetDoll();

    // ---- the saved state
    static bool Is_Adventure(const std::string& code);
    static std::string Get_Time_FromData(const std::string& code);
    static bool Get_UseCapybara_FromData(const std::string& code);
    static std::vector<std::string> Get_DollCode_FromData(const std::string& code);
    static void Save_AdventureData(const std::string& code, const std::vector<std::string>& keys,
                                   const std::string& endStamp, bool useCapybara);

    // ---- the collection
    // Draws and grants the row's rewards; the item codes granted, in order.
    std::vector<int> Get_Reward(const std::string& code, bool useCapybara);
    // Returns the travelling dolls to these free shelf keys; true when any
    // of them came back below 25 hp.
    bool Reture_Dolls(const std::vector<std::string>& freeKeys);
    void Achivement();

    // ---- the set-doll view
    void Set_Anim(const std::string& animationName, const SaveManager::SaveDollInfo& doll);
    // The running set doll's animation: "run<N>", "_1" after 6, 27, 41.
    static std::string RunAnimationOf(const std::string& setNumber);

    // ---- pieces the tests drive
    struct ButtonLook {
        std::string text, style;
    };
    // The go button's text and style; a slot counts as filled when it holds a key.
    static ButtonLook LookOf(bool running, float timeLeft, int slotsShown, int slotsFilled);
    struct Award {
        int itemCode = 0;
        int count = 0;
    };
    // Entry 1, then entry 2 or a draw among 3..5, then one more draw among
    // 3..5; each draw is a single weighted pick (48/49/3) over the entries
    // that are filled and not yet given, none when no entry is left.
    static std::vector<Award> DrawRewards(const AdventureData& row, bool useCapybara);
    // One pick among entries 3..5 by their weights; -1 when none is eligible.
    static int DrawEntry(const std::vector<bool>& eligible);
    // "n" exactly, or "a,b" uniformly from a to b; doubled with the capybara;
    // 0 for a count that does not read.
    static int DrawCount(const std::vector<std::string>& counts, bool useCapybara);
    static std::vector<int> PoolOf(const std::string& placeholder);
    static bool IsPlaceholder(const std::string& name);
    static int SeasonPointsOf(const std::string& code);
    // The held count of a season adventure's pass item ("Adventure_Doggy" for "Adventure_doggy").
    static int PassItemCount(const std::string& code);
    static AdventureState StateOf(const std::string& code);

    // The close button and the back key.
    void OnClick_Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;

    // ---- scene fields
    engine::Handle<engine::GameObject> m_discoverItemRoot;
    engine::Handle<Adventure_DollSlot> m_dollSlot1, m_dollSlot2;
    engine::Handle<AdventureCapybaraSlot> m_capybaraSlot;
    engine::Handle<engine::GameObject> m_capybaraIcon;
    engine::Handle<SelectScroll_Adventure> m_scroll_adventure;
    engine::Handle<SelectScroll_SpecialDoll> m_scroll_doll;
    engine::Handle<AdventureNavi> m_navi;
    engine::Handle<engine::SkeletonGraphic> m_doll, m_basicDoll;
    engine::Handle<engine::Text> m_time, m_titleText, m_contextText;
    engine::Handle<ButtonPopup> m_Button;

    // ---- state
    std::vector<std::string> m_codeList;
    std::string m_currentCode;
    bool m_isAdventure = false;
    float m_currentTime = 0.0f;
    int m_decreaseHpAmount = 0;
    int m_dollCount = 0;
    bool m_useCapybara = false;
    std::vector<engine::Handle<AdventureDiscoverItem>> items;
    AreaCover m_cover;

private:
    void Open();
    void Start_Adventure();
    void Collect_Adventure();
    void Show_RunningDolls(const AdventureState& state);
    void Show_Capybara(bool withCapybara);
    void ShowSlot(Adventure_DollSlot* slot);
    int FilledSlots() const;
    std::vector<Adventure_DollSlot*> SlotsInUse() const;
    engine::Routine Refresh_AfterFocus();
};
