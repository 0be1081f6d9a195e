#pragma once
// One seat of the café hall and the customer who sits there, from arrival to
// departure: the kind and order drawn on arrival, the walk in, the wait with a
// mood that sinks as patience runs out, the reactions to what is served, the
// walk out and the dirty cup left on the coaster. The seat also records which
// items each customer received (the story opens chapters from those records)
// and stands as the stage of story scenes.
//
// The seat writes its record on every state change, every 3 s of engine time
// and at quit, and restores it when the hall starts. Damage never stops a
// visit: a table key that no table holds reads as no lines, a count that is
// not a number as 0, a skeleton without the "head2" bone or an animation puts
// icons at height 200 or skips the animation, with one log line.
#include <array>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world_physics.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class Area_Hall;
class UI_Hall;
class Hall_Coster;
class Item_InventorySlot;
namespace engine {
class AudioSource;
class SpriteRenderer;
}  // namespace engine

class Hall_Customer : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(Hall_Customer, engine::Component)
public:
    enum class State { ENTER = 0, WAIT, EAT, TAKE, OUT, REJECT, Happy, Dirty, Empty };
    enum class Feel { SATISFY = 0, SMILE, ANNOYING, ANGRY };
    enum class Order { TEA = 0, DOLL, BOTH };
    enum class Menu_Check {
        Good_tea = 0, Happy_tea, Miss_Tea, Miss_Ice, Miss_Hot, Miss_Non, Miss_Nothing, Miss_doll, Good_doll,
        Happy_doll, Present, SpecialPresent, Sick
    };
    enum class ANIMATION {
        idle = 0, idle_happy, idle_happy2, idle_angry, drink, drink_angry, drink_happy, drink_happy2, putdown, putup,
        walk, exit, Groomy_idle, Groomy_idle_happy, Groomy_idle_angry, Groomy_drink, Groomy_drink_angry,
        Groomy_drink_happy, Groomy_putdown, Groomy_putup, Groomy_walk, Groomy_exit
    };

    static constexpr float m_fEnterTime = 1.5f;
    static constexpr float m_fOutTime = 3.0f;  // declared; walking out lasts m_fEnterTime
    static constexpr float m_fRejectTime = 3.0f;
    static constexpr float m_fTakeDollTime = 3.0f;
    static constexpr float m_fStoryEnterTime = 15.0f;
    static constexpr float m_fDrinkTeaTimeMin = 5.0f, m_fDrinkTeaTimeMax = 10.0f;
    static constexpr float m_fDrinkBuffTimeMin = 3.0f, m_fDrinkBuffTimeMax = 5.0f;
    static constexpr float m_fHeartTime = 0.8f, m_fSmileTime = 0.6f, m_fAnnoyingTime = 0.45f, m_fAngryTime = 0.0f;
    static constexpr float m_fMaxSaveTime = 3.0f;
    // Height of balloons and icons when the skeleton lacks "head2".
    static constexpr float kNoHeadHeight = 200.0f;
    // Draws of a random orderable drink before "Water_1" is ordered instead.
    static constexpr int kMenuDraws = 51;

    static std::string StateName(State state);
    // The state of a stored name; nullopt for a name no state has.
    static std::optional<State> StateOf(const std::string& name);
    static std::string MenuCheckName(Menu_Check check);
    static std::string AnimationName(ANIMATION animation);
    // Whether an animation loops when set on its track, and when queued.
    static bool LoopsWhenSet(const std::string& name);
    static bool LoopsWhenQueued(const std::string& name);
    // The mood at t seconds left of a patience of P seconds (no fever).
    static Feel FeelAt(float t, float patience);
    // The entries of a per-customer record ("name,count/name,count") with
    // the name's count raised by 1 or the name appended with count 1.
    static std::string RaiseItemCount(const std::string& list, const std::string& name);

    // ---- operations the hall area calls --------------------------------------
    void Initialize(Area_Hall* hall, UI_Hall* ui, int index);
    void Customer_Initialize();
    void Load_Customer();
    void Save_Customer();
    void Change_State(State state);
    State GetCurrentState() const { return m_eState; }
    void Set_Empty();
    void CheckAndChangeDirty_forTuto();
    engine::Vector3 Get_Pos() const;
    void Instantiate_Toast(const std::string& type, int amount);
    void Init_ReactChatBox(Menu_Check check);
    void Set_Animation(ANIMATION animation);
    void Set_Animation(const std::string& name);
    void Add_Animation(const std::string& name);
    std::string Set_AnimName(const std::string& name) const;
    void Set_RequiretInfo(const std::string& name, const std::string& key);
    void Set_PresentInfo(const std::string& name, const std::string& key);
    void Save_CustomerItemInfo(const std::string& name, const std::string& suffix);
    void Init_forStory();
    void Set_Customer_forStory(const std::string& character, const std::string& animation, const std::string& item);
    void Change_Skin_immediately();
    void Reject_Something(bool doll);
    void Init_Quest(const std::string& code, const std::string& type);
    // ---- serving: each gives whether the customer took it; a refusal changes nothing
    // The price in hundredths of a served drink: drink price plus twice the
    // cup's use price, times the mood, halved for a wrong drink, each step
    // in single precision cut toward zero.
    static int ServedPrice(int drinkPrice, int cupUsePrice, Feel feel, bool isRight);
    // The outcome of a wrong drink from the main sprite names of the served
    // and the ordered drink: the same drink at the other temperature is
    // Miss_Ice (an iced one was ordered) or Miss_Hot.
    static Menu_Check MissCheck(const std::string& servedSprite, const std::string& orderedSprite);
    static constexpr int kGiveDollFeature = 7;  // QuestManager::OPEN::GIVE_DOLL
    bool Customer_Tea_Get(Item_InventorySlot& slot);
    bool Serve_Menu(int cupCode, int teaCode, bool isRight, bool isPresent);
    bool Customer_Doll_Get(Item_InventorySlot& slot);
    bool Customer_Doll_Get();
    // The wanted doll handed over from the tray (a record) or sold from the
    // shelf through the bill popup (no record; the popup pays).
    bool Serve_Doll(const SaveManager::SaveDollInfo& doll);
    bool Serve_Doll();
    bool Present_Doll(const SaveManager::SaveDollInfo& doll);
    // The special-doll sale reward: dollars now, a heart 0.4 s later.
    engine::Routine Effect_Tick();
    void Get_SpecialDollPrice();
    // Whether the arriving customer brings a soul (8 in 100 of the kinds with
    // a profile) and, with a "head2" bone, shows its ghost above the head.
    void Spawn_Soul();
    // Lets the customer carry a soul of that type (0 to 2) above the head, as
    // the draw does: false without a "head2" bone or a ghost under the holder.
    bool Place_Soul(int type);

    // ---- properties ------------------------------------------------------------
    int MENUCODE() const { return m_iMenuCode; }
    const std::string& DOLLCODE() const { return m_strDollCode; }
    void SetSTATE(State state) { m_eState = state; }
    bool IsQuest() const { return m_isQuest; }
    bool IsStory() const { return m_isStory; }
    bool IsDoingStory() const { return m_isStory_ing; }
    void SetIsDoingStory(bool doing) { m_isStory_ing = doing; }
    int CUSTOMER_KIND() const { return m_iCustomerKind; }
    bool EMPTY() const { return m_eState == State::Empty; }
    bool IsOol() const { return m_isOol; }
    void SetIsOol(bool ool) { m_isOol = ool; }
    // "customer" followed by kind + 1.
    std::string CustomerKey() const;
    // The kind's name lower-cased ("customer3", "questman").
    std::string CustomerName() const;

    // ---- scene fields, in the order of the seat's design -----------------------
    engine::Handle<UI_Hall> m_UI_Hall;
    int m_iIndexNum = 0;
    std::string m_strContext;
    int m_iMenuCode = -1;
    std::string m_strDollCode;
    std::string m_strDollName;
    std::vector<int> m_iDollCodes = std::vector<int>(10, 0);
    engine::Handle<Area_Hall> m_area_Hall;
    State m_eState = State::Empty;
    engine::Handle<engine::GameObject> m_ool;
    engine::Handle<engine::GameObject> m_toastEffect;
    Feel m_eFeel = Feel::SATISFY;
    bool m_isQuest = false;
    bool m_isStory = false;
    bool m_isStory_ing = false;
    int m_iCustomerKind = 0;
    engine::Handle<engine::AudioSource> m_Sfx;
    bool m_isOol = false;
    float m_fOrderTimeOne = 60.0f;
    float m_fOrderTimeTwo = 100.0f;
    float m_fTimeDelta = 0.0f;
    int m_iMenuPrice = 0;
    engine::Handle<engine::SkeletonAnimation> m_spine;
    int m_iCupCode = -1;
    int m_iTeaCode = -1;
    engine::Handle<Hall_Coster> m_coster;
    engine::Handle<engine::GameObject> m_feelbase;
    engine::Handle<engine::GameObject> m_storyStartButton;
    engine::Handle<engine::SpriteRenderer> m_spriteFeel;
    Menu_Check m_eMenuCheck = Menu_Check::Good_tea;
    bool m_isGetMenu = false;
    bool m_isGetDoll = false;
    bool m_isRightDoll = false;
    int m_iDishesCode = 0;
    float m_fSaveTime = m_fMaxSaveTime;
    std::string m_chapterName;
    bool m_isTakeReaction = false;
    float m_fTakeTime = 0.0f;
    bool m_isTakePresent = false;
    std::array<std::shared_ptr<engine::Sprite>, 4> m_sprFeel;
    bool m_questIsFirst = true;
    int m_menuCount = 0;
    bool m_isChat = false;
    bool m_isFirst = false;
    std::string m_prevAnim;
    std::string m_prevName;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnMouseUpAsButton() override;

private:
    engine::SkeletonHost* Spine() const;
    bool HasHead() const;
    void Step_Wait();
    void Step_Out();
    void Step_Reject();
    void Step_Save();
    void Load_Feel();
    void Apply_SeasonSkin(const std::string& fallback);
    void Enter_Eat();
    void Enter_Take();
    void Enter_Out();
    void Enter_Dirty();
    void Choose_Order();
    int Get_Menu(const std::string& customerKey) const;
    std::string Get_DollKey() const;
    void CustomerInit_Quest(const std::string& code);
    bool Open_Story();
    void Show_ChapterRibbon();
    bool Set_Spine(std::shared_ptr<const engine::SkeletonData> data);
    void Restore_Doll(const SaveManager::SaveCustomerInfo& info);
    void Restore_State(State state);
    void Rebuild_Bill();
    bool RefusesPresent() const;
    void Take_Present(const ItemManager::ItemInfo& tea);
    bool Take_Drink(const ItemManager::ItemInfo& tea, const ItemManager::ItemInfo& cup, bool isRight);
    void Hana_Reward(const std::string& counter);
    void Add_ToBook(int bookCode, int teaCode, const std::string& teaSprite);
    void Dress_Cup(const ItemManager::ItemInfo& cup, const ItemManager::ItemInfo& tea);
    bool Set_CupSkin(const std::shared_ptr<const engine::Skin>& base, const std::string& cupSprite,
                     const std::string& teaSprite, const std::string& tailSprite);
    void Hand_Doll(const SaveManager::SaveDollInfo& doll);
    void Give_Heart();
    bool IsFever() const;
    // Sets (or queues) a final animation name with its loop rule.
    void Play(const std::string& name, bool queued);
    bool m_animationLogged = false;
    // Set once the hall set the seat up or restored it: saving before that
    // would write an empty seat over the saved one.
    bool m_isReady = false;
};
