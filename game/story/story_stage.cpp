// The stage half of the story manager: a chapter's rows played one tap at a
// time over the emptied hall. The seated customers are saved and parked for
// the scene and loaded back at its end; while they are parked the seats do
// not write their records, so a quit mid-story keeps them.
#include <algorithm>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "engine/world/world_render.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/bill_chat_box.h"
#include "game/hall/sign_board.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/item_story.h"
#include "game/story/story_manager.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/navigation.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/popup_notice.h"
#include "game/ui/widgets/object_shown.h"

// Binds each string to a member through the type builder. The scene's fields are matched by these
// strings, so renaming a member must leave its string alone unless the scene data changes with it.
// The methods at the end are bound by name in the same way.
void StoryManager::DeclareStageFields(engine::TypeBuilder<StoryManager>& t) {
    t.Field("m_talkPop", &StoryManager::m_talkPop);
    t.Field("m_itemRoot", &StoryManager::m_itemRoot);
    t.Field("m_chatBox", &StoryManager::m_chatBox);
    t.Field("m_termY", &StoryManager::m_termY);
    t.Field("m_leftOffset", &StoryManager::m_leftOffset);
    t.Field("m_rightOffset", &StoryManager::m_rightOffset);
    t.Field("m_posY", &StoryManager::m_posY);
    t.Field("m_fontSize", &StoryManager::m_fontSize);
    t.Field("m_emptySpace", &StoryManager::m_emptySpace);
    t.Field("m_chapterNameField", &StoryManager::m_chapterNameField);
    t.Field("m_mini", &StoryManager::m_mini);
    t.Field("m_cat", &StoryManager::m_cat);
    t.Field("m_titleText", &StoryManager::m_titleText);
    t.Field("m_nextButton", &StoryManager::m_nextButton);
    t.Field("m_startButton", &StoryManager::m_startButton);
    t.Field("m_standingCustomer_L", &StoryManager::m_standingCustomer_L);
    t.Field("m_standingCustomer_R", &StoryManager::m_standingCustomer_R);
    t.Field("m_json", &StoryManager::m_json);
    // What checks read of a story in play; never saved with the scene.
    t.Field("m_mainCharacterName", &StoryManager::m_mainCharacterName, false);
    t.Field("m_chapterName", &StoryManager::m_chapterName, false);
    t.Field("m_customerName", &StoryManager::m_customerName, false);
    t.Field("m_currentCustomerName", &StoryManager::m_currentCustomerName, false);
    t.Field("m_currentSceneNumber", &StoryManager::m_currentSceneNumber, false);
    t.Field("m_isHall", &StoryManager::m_isHall, false);
    t.Field("m_isStory", &StoryManager::m_isStory, false);
    t.Field("m_prevAnim_L", &StoryManager::m_prevAnim_L, false);
    t.Field("m_prevAnim_R", &StoryManager::m_prevAnim_R, false);
    engine::DeclareMethod(t, "OnClick_Go", &StoryManager::OnClick_Go);
    engine::DeclareMethod(t, "OnClick_Mini", &StoryManager::OnClick_Mini);
    engine::DeclareMethod(t, "InputName", &StoryManager::InputName);
    engine::DeclareMethod(t, "OnClick_start", &StoryManager::OnClick_start);
}

namespace {

using Flag = AreaManager::Area_Flag;
using ATLAS = ResourceManager::ATLAS;

// Animations a standing figure plays once; every other one loops.
constexpr const char* kOnceAnimations[] = {"drink", "drink_angry", "drink_happy", "putdown", "putup", "exit"};

// A chapter played from the hall feeds one of Hana's counters.
struct HanaFeed {
    // Compared whole with m_chapterName when a story from the hall ends; the customer plays no
    // part in the match.
    const char* chapter;
    // The diary chapter that owns the counter, passed to Set_HanaData and then to CanDisplayStory.
    const char* diary;
    const char* counter;
};
// The two numbers do not run in step: "Chapter3" feeds HanaStory_1_title but "Chapter4" feeds
// HanaStory_3_title, and HanaStory_2_title has no entry. The diary key therefore can't be worked
// out from the chapter's number, and a new chapter needs its own row here.
constexpr HanaFeed kHanaFeeds[] = {
    {"Chapter3", "HanaStory_1_title", "chapter3Count"},   {"Chapter4", "HanaStory_3_title", "chapter4Count"},
    {"Chapter5", "HanaStory_4_title", "chapter5Count"},   {"Chapter6", "HanaStory_5_title", "chapter6Count"},
    {"Chapter7", "HanaStory_6_title", "chapter7Count"},   {"Chapter8", "HanaStory_7_title", "chapter8Count"},
    {"Chapter9", "HanaStory_8_title", "chapter9Count"},   {"Chapter10", "HanaStory_9_title", "chapter10Count"},
};

// Balloon heights over a standing figure.
constexpr float kHanaBalloon = 400.0f;
constexpr float kTutomanBalloon = 530.0f;
// Added to the heights above for a standing figure, so Hana's balloon is anchored at 400 + 30 =
// 430 and the tutor's at 530 + 30 = 560.
constexpr float kStandingLift = 30.0f;
// Added to a seat's own position instead, which is a world position and not an anchored one, so
// the two lifts are not interchangeable.
constexpr float kSeatLift = 60.0f;
// Seconds that a hint stays up before its button can be pressed.
constexpr float kHintUnlock = 0.5f;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A resource list shorter than a template needs reads as empty strings, so a talk row that gives
// just a character still works, with no animation and no item.
std::string At(const TableList& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); }

// A null owner or an absent child both give null, which lets callers chain lookups and test once
// at the end.
engine::GameObject* Child(engine::GameObject* owner, const std::string& name) {
    engine::Transform* t = owner ? owner->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}
engine::GameObject* Child(engine::Component* owner, const std::string& name) {
    return Child(owner ? owner->gameObject() : nullptr, name);
}

std::string TextFor(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

// Looked up afresh at each call. The result is null when the area is missing or is no Area_Hall,
// so every user of it has to test.
Area_Hall* Hall() {
    return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(Flag::Hall_First));
}
// The stage uses seat 0 for the left speaker and seat 1 for the right one.
Hall_Customer* Seat(int i) {
    Area_Hall* hall = Hall();
    return hall ? hall->Customer(i) : nullptr;
}
UI_Hall* HallUI() {
    Area_Hall* hall = Hall();
    return hall ? hall->UI() : nullptr;
}

// Plays a named animation on track 0; a skeleton without it is logged and kept as it is.
void Play(engine::SkeletonHost* host, const std::string& animation, bool loop) {
    // An empty name leaves the animation that is running untouched.
    if (!host || animation.empty()) return;
    if (!host->state().HasAnimation(animation)) {
        engine::Debug::Log("StoryManager: no animation '" + animation + "' on " + host->skeletonDataName());
        return;
    }
    host->state().SetAnimation(0, animation, loop);
}

}  // namespace

// ---- playing a chapter ----------------------------------------------------------

void StoryManager::Play_Story(const std::string& customerName, const std::string& chapterName, bool isHall,
                              bool isChat) {
    engine::Debug::Log("StoryManager: Play_Story " + customerName + "/" + chapterName);
    if (customerName == kHana && !chapterName.empty()) {
        // The cut scene is named by the first two parts of the key: "HanaStory_1_title" splits
        // into three and starts "HanaStory_1". A key with no "_" is passed on whole. This branch
        // returns before any stage state changes, so no seats are parked for it.
        const std::vector<std::string> parts = engine::Split(chapterName, '_');
        CutSceneManager::instance()->Initiate_CutScene(parts.size() >= 2 ? parts[0] + "_" + parts[1] : chapterName);
        return;
    }
    if (chapterName.empty()) return;
    // A second start would park the parked seats; the scene playing goes on.
    if (m_isStory) {
        engine::Debug::Log("StoryManager: " + customerName + "/" + chapterName + " waits; a story is playing");
        return;
    }
    // Load_Rows appends, so rows left from the last story have to go first or they would play
    // again ahead of the new ones.
    m_storyInfos.clear();
    m_chapterName = chapterName;
    m_customerName = customerName;
    if (isChat)
        Load_Data_Chat();
    else
        Load_Data();
    // Tested before Start_StoryMode, because once the seats are parked and the navigation is
    // hidden only the end of a story brings them back.
    if (m_storyInfos.empty()) {
        engine::Debug::Log("StoryManager: " + customerName + "/" + chapterName + " has no rows; nothing plays");
        return;
    }
    m_currentSceneNumber = 0;
    // The stage has to be emptied before row 0 is shown: Start_StoryMode hides the seats and table
    // items that this first row may turn on.
    Start_StoryMode(isHall);
    Set_Scene(0);
    SetShown(m_nextButton, true);
}

void StoryManager::Load_Data() { Load_Rows(false); }
void StoryManager::Load_Data_Chat() { Load_Rows(true); }

void StoryManager::Load_Rows(bool isChat) {
    m_storyDataDict.clear();
    DataBaseManager* db = DataBaseManager::instance();
    try {
        // The lookup may throw for an unknown key; the dictionary was cleared above, so the loop
        // below then adds nothing and Play_Story stops on the empty list.
        m_storyDataDict = isChat ? db->Get_DataDict_Chat(m_customerName, m_chapterName)
                                 : db->Get_DataDict(m_customerName, m_chapterName);
    } catch (const std::exception& e) {
        // A chapter key the table lacks plays nothing (the caller logs it).
        engine::Debug::Log(std::string("StoryManager: ") + e.what());
    }
    // Keeps the dictionary's order, which becomes the order of the taps. Null rows and rows of
    // another chapter are dropped here.
    for (const auto& [key, row] : m_storyDataDict)
        if (row && row->Chapter() == m_chapterName) m_storyInfos.push_back(row);
}

void StoryManager::Start_StoryMode(bool isHall) {
    m_isHall = isHall;
    AreaManager* areas = AreaManager::instance();
    Area_Hall* hall = Hall();
    // Movement is allowed for the switch to the hall and then locked; End_StoryMode allows it
    // again.
    areas->SetMOVEABLE(true);
    areas->Change_Area(Flag::Hall_First);
    if (hall) hall->Active_UI(false);
    areas->SetMOVEABLE(false);
    if (hall) {
        hall->Set_Hall_Open(false);
        hall->Set_HallTime(0.0f);
        hall->Stop_Buff();
    }
    UI_Hall* hallUI = HallUI();
    SetShown(Child(hallUI, "Bill"), false);
    areas->Change_Area(Flag::Hall_First);
    if (hall)
        for (const engine::Handle<Hall_Customer>& h : hall->m_customers)
            if (Hall_Customer* seat = h.get()) {
                // The order matters: the customer is saved before Set_Empty clears the seat, since
                // End_StoryMode gets it back through Load_Customer. The seat is then hidden, and
                // Set_Talk shows the first or second one again when a character needs it.
                seat->Save_Customer();
                seat->Set_Empty();
                seat->Init_forStory();
                seat->gameObject()->SetActive(false);
                seat->SetIsDoingStory(true);
            }
    if (hallUI) hallUI->SetEnabled(false);
    SetShown(Child(hallUI, "LeftBill"), false);
    SetShown(Child(hallUI, "RightBill"), false);
    UIManager::instance()->Set_StoryMode_UI(false);
    SetShown(areas->m_navi, false);
    // From here OnClick_Go accepts taps, a second Play_Story is turned away, and Set_Templete_End
    // is allowed to give the hall back.
    m_isStory = true;
    m_currentSceneNumber = 0;
    for (int i = 0; i < 6; ++i)
        if (Item_Story* item = TableItem(i)) item->gameObject()->SetActive(false);
    // Forgets items that the last story had taken off the table, so Re_TurnOnItems can't bring
    // them into this one.
    m_isReTurnOn.fill(false);
    SetShown(m_nextButton, true);
    SetShown(m_startButton, false);
    SetShown(m_chapterNameField, false);
}

void StoryManager::OnClick_Go() {
    // Taps that arrive after the end row find the flag cleared and do nothing, so the index does
    // not run on and the ending does not run twice.
    if (!m_isStory) return;
    ++m_currentSceneNumber;
    Set_Scene(m_currentSceneNumber);
}

// Shows row n by matching parts of its template name, in the order of the tests below. Names that
// match none of them, an empty one included, end the story, so a new template needs its own branch
// before the last else.
void StoryManager::Set_Scene(int n) {
    if (n < 0 || n >= static_cast<int>(m_storyInfos.size()) || !m_storyInfos[n]) {
        // Rows that stop without an end row would leave the hall closed for good.
        engine::Debug::Log("StoryManager: " + m_customerName + "/" + m_chapterName + " has no row " +
                           std::to_string(n) + "; the story ends");
        Set_Templete_End();
        return;
    }
    SetShown(m_talkPop, false);
    SetShown(m_mini, false);
    const StoryCommonData& row = *m_storyInfos[n];
    const std::string templet = TextOf(row.Templet());
    const TableList& res = row.Resource();
    const std::string text = TextOf(row.Korcontext());
    // The templates that read res[0] directly come after the test of this flag, which is what
    // keeps that index within the list. Talk and Get rows do their own checks for empty names.
    const bool hasResource = !At(res, 0).empty();
    if (Contains(templet, "Title")) {
        Set_Templete_Title(text);
    } else if (Contains(templet, "TalkLeft")) {
        Set_Templete_TalkLeft(At(res, 0), At(res, 1), text, At(res, 2));
    } else if (Contains(templet, "TalkRight")) {
        Set_Templete_TalkRight(At(res, 0), At(res, 1), text, At(res, 2));
    } else if (!hasResource && (Contains(templet, "Table") || Contains(templet, "Talkpop") ||
                                Contains(templet, "Mini") || Contains(templet, "Sound"))) {
        engine::Debug::Log("StoryManager: row " + std::to_string(n) + " (" + templet + ") names nothing; skipped");
    } else if (Contains(templet, "Table")) {
        Set_Templete_Table(templet, res[0]);
    } else if (Contains(templet, "Talkpop")) {
        Set_Templete_Talkpop(res[0], text);
    } else if (Contains(templet, "Mini")) {
        Set_Templete_Mini(res[0]);
    } else if (Contains(templet, "Get")) {
        Set_Templete_Get(res);
    } else if (Contains(templet, "Sound")) {
        Set_Templete_Sound(res[0]);
    } else {
        Set_Templete_End();
    }
    // An end row has just given the hall back, so a Sound row placed after it must not start.
    if (!m_isStory) return;
    // Sound rows play with the row before them.
    const int next = n + 1;
    if (next < static_cast<int>(m_storyInfos.size()) && m_storyInfos[next] &&
        Contains(TextOf(m_storyInfos[next]->Templet()), "Sound")) {
        // The call repeats this step for the row it plays, so a run of Sound rows goes through in
        // one tap, each adding one to the index. With rows Title, Sound, TalkLeft, showing row 0
        // also plays row 1 and leaves the index at 1, and the next tap shows row 2.
        Set_Scene(next);
        ++m_currentSceneNumber;
    }
}

// ---- templates --------------------------------------------------------------------

void StoryManager::Set_Templete_Title(const std::string& text) {
    engine::Text* title = m_titleText.get();
    if (title && title->transform()->parent()) title->transform()->parent()->gameObject()->SetActive(true);
    // The text holds the title, then "/" and the main character's name. That name is kept because
    // Set_Templete_Get needs it later for the reward's title and for its once-only key.
    const std::vector<std::string> parts = engine::Split(text, '/');
    if (title) title->SetText(parts.empty() ? std::string() : parts[0]);
    if (parts.size() >= 2) m_mainCharacterName = parts[1];
    PopupManager::instance()->Initiate_ToastPopup(engine::FormatSafe(TextFor("toast_0036"), m_mainCharacterName));
}

void StoryManager::Set_Templete_TalkLeft(const std::string& character, const std::string& animation,
                                         const std::string& text, const std::string& item) {
    Set_Talk(true, character, animation, text, item);
}

void StoryManager::Set_Templete_TalkRight(const std::string& character, const std::string& animation,
                                          const std::string& text, const std::string& item) {
    Set_Talk(false, character, animation, text, item);
}

// Both sides: a standing figure for Hana and the tutor, the cat (left only),
// else the side's seat acting the character.
void StoryManager::Set_Talk(bool isLeft, const std::string& character, const std::string& animation,
                            const std::string& text, const std::string& item) {
    // The side as words for the log; the template name below likewise ends up just in
    // InitChatBox's log line.
    const char* side = isLeft ? "left" : "right";
    const char* templet = isLeft ? "TalkLeft" : "TalkRight";
    if (character.empty()) {
        engine::Debug::Log(std::string("StoryManager: a ") + side + " talk row names no character; skipped");
        return;
    }
    // Balloons pile up while the same character keeps talking and are removed when another one
    // speaks.
    if (character != m_currentCustomerName) {
        TurnOffScripts();
        m_currentCustomerName = character;
    }
    Hall_Customer* seat = Seat(isLeft ? 0 : 1);
    engine::Handle<engine::SkeletonGraphic>& figure = isLeft ? m_standingCustomer_L : m_standingCustomer_R;
    std::string& prevAnim = isLeft ? m_prevAnim_L : m_prevAnim_R;
    if (character == "Hana" || character == "tutoman") {
        SetShown(seat ? seat->gameObject() : nullptr, false);
        SetShown(figure, true);
        // A row without an animation repeats the last one remembered for this side, since
        // Set_PlayerAnim rebuilds the figure each time and would otherwise have nothing to play.
        if (!animation.empty()) prevAnim = animation;
        Set_PlayerAnim(figure.get(), character, prevAnim);
        const float height = character == "Hana" ? kHanaBalloon : kTutomanBalloon;
        if (!text.empty()) InitChatBox(templet, text, isLeft, {0.0f, height, 0.0f}, true);
        return;
    }
    // A cat row shows no balloon: its text, animation and item are not used, and the character's
    // name doubles as the animation's name. On the right side such a name goes to the seat like
    // any other.
    if (isLeft && Contains(character, "_cat")) {
        SetShown(seat ? seat->gameObject() : nullptr, false);
        SetShown(figure, false);
        SetShown(m_cat, true);
        prevAnim = character;
        Set_CatAnim(character);
        SoundManager::instance()->Play_Audio(Contains(character, "mya") ? "sfx_cat1" : "sfx_cat2", false);
        return;
    }
    SetShown(figure, false);
    if (!seat) {
        engine::Debug::Log(std::string("StoryManager: the hall has no ") + (isLeft ? "first" : "second") +
                           " seat for " + character);
        return;
    }
    // The seat was hidden by Start_StoryMode or by a standing figure on this side, so it is shown
    // before it takes on the character. The balloon then starts from the seat's position and not
    // from a fixed height.
    seat->gameObject()->SetActive(true);
    seat->Set_Customer_forStory(character, animation, item);
    if (!text.empty()) InitChatBox(templet, text, isLeft, seat->Get_Pos(), false);
}

void StoryManager::Set_PlayerAnim(engine::SkeletonGraphic* figure, const std::string& name,
                                  const std::string& animation) {
    if (!figure) return;
    figure->SetSkeletonData(ResourceManager::instance()->Get_CustomerSpine(name));
    // Rebuilds the skeleton from the data just set. It must come before Play, because the rebuild
    // replaces the animation state and would drop an animation set earlier.
    figure->Initialize(true);
    figure->SetTimeScale(1.0f);
    const bool once = std::any_of(std::begin(kOnceAnimations), std::end(kOnceAnimations),
                                  [&animation](const char* a) { return animation == a; });
    Play(figure, animation, !once);
}

void StoryManager::Set_CatAnim(const std::string& animation) {
    engine::GameObject* cat = m_cat.get();
    auto* skeleton = cat ? cat->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr;
    // A missing cat or skeleton leaves the row without a picture; Set_Talk still plays the sound.
    if (!skeleton) return;
    // The cat sits where the first seat's customer would.
    if (Hall_Customer* seat = Seat(0)) cat->transform()->SetPosition(seat->transform()->position());
    skeleton->Initialize(true);
    skeleton->SetTimeScale(1.0f);
    Play(skeleton, animation, false);
}

void StoryManager::Set_Templete_Table(const std::string& templet, const std::string& item) {
    // The first of the digits 1 to 6 in digit order, whatever its place in the text.
    int place = 0;
    for (char d = '1'; d <= '6' && place == 0; ++d)
        if (templet.find(d) != std::string::npos) place = d - '0';
    // "Table3" gives place 3 and so index 2 in the item arrays and under the item root. A template
    // with none of these digits leaves 0 and changes nothing.
    if (place == 0) return;
    const int i = place - 1;
    Item_Story* table = TableItem(i);
    if (!table) {
        engine::Debug::Log("StoryManager: no table place " + std::to_string(place) + " for " + item);
        return;
    }
    table->gameObject()->SetActive(true);
    table->Init(item);
    // Remembered so that TurnOff_Item can find the place by the item's name. Clearing the flag
    // below matters because a new item here has not been taken away by anyone.
    m_itemNames[i] = item;
    m_isReTurnOn[i] = false;
}

void StoryManager::Set_Templete_Talkpop(const std::string& image, const std::string& text) {
    TurnOffScripts();
    InitChatBox_X(image, text);
}

void StoryManager::Set_Templete_Mini(const std::string& image) {
    engine::GameObject* mini = m_mini.get();
    if (!mini) return;
    mini->SetActive(true);
    // Moves the hint behind its siblings in order, which draws it over them.
    mini->transform()->SetAsLastSibling();
    if (auto* animator = mini->GetComponent<engine::Animator>()) animator->SetBool("isClose_story", false);
    SetShown(Child(mini, "Background"), true);
    engine::GameObject* buttonAt = Child(mini, "Button");
    // Locked until Mini_Timer runs out, so the tap that brought the hint up can't close it at
    // once.
    if (auto* button = buttonAt ? buttonAt->GetComponent<engine::Button>() : nullptr) button->SetEnabled(false);
    engine::GameObject* hintAt = Child(mini, "Hint");
    if (auto* hint = hintAt ? hintAt->GetComponent<engine::Image>() : nullptr) {
        hint->SetSprite(ResourceManager::instance()->Get_Sprite(ATLAS::Story, image, false));
        hint->SetNativeSize();
    }
    // A timer still running from an earlier hint would unlock this one too soon, so it is stopped
    // and the wait starts from zero.
    StopRoutine("Mini_Timer");
    StartRoutine("Mini_Timer", Mini_Timer());
}

engine::Routine StoryManager::Mini_Timer() {
    co_await engine::WaitForSeconds(kHintUnlock);
    // Looked up again after the wait, since the hint may have gone in the meantime.
    engine::GameObject* buttonAt = Child(m_mini.get(), "Button");
    if (auto* button = buttonAt ? buttonAt->GetComponent<engine::Button>() : nullptr) button->SetEnabled(true);
}

void StoryManager::OnClick_Mini() {
    engine::GameObject* mini = m_mini.get();
    if (!mini) return;
    // Starts the closing animation and hides the backdrop; the hint object itself stays active
    // until the next row or the end of the story hides it.
    if (auto* animator = mini->GetComponent<engine::Animator>()) animator->SetBool("isClose_story", true);
    SetShown(Child(mini, "Background"), false);
}

void StoryManager::Set_Templete_Get(const std::vector<std::string>& items) {
    ItemManager* registry = ItemManager::instance();
    std::vector<ItemManager::ItemInfoPtr> known;
    for (const std::string& name : items) {
        // Unknown and empty names are dropped one by one, so a single bad name does not cost the
        // player the rest of the reward.
        if (ItemManager::ItemInfoPtr info = name.empty() ? nullptr : registry->Get_ItemInfo(name))
            known.push_back(info);
        else
            engine::Debug::Log("StoryManager: the reward '" + name + "' is no item; left out");
    }
    if (known.empty()) {
        // Nothing to give: the chapter stays unrewarded, so a later table can still give it.
        engine::Debug::Log("StoryManager: " + m_chapterName + " rewards nothing known; no card");
        return;
    }
    const std::string title = engine::FormatSafe(TextFor("system_0170"), m_mainCharacterName);
    const std::string key = m_mainCharacterName + m_chapterName;
    SaveManager* save = SaveManager::instance();
    // An empty record means this character's chapter has not paid out yet. The first play writes
    // "True" and adds one of each item; a replay finds the record, adds nothing and shows a toast,
    // yet both show the card with names and icons.
    const bool first = save->Get_GeneralInfo(key).empty();
    if (first) save->Save_GeneralInfo(key, "True");
    std::string names;
    std::vector<int> codes;
    for (const ItemManager::ItemInfoPtr& info : known) {
        if (first) registry->Add_Item(info, 1);
        // Joins the names with commas: two items named A and B read "A,B".
        names += (names.empty() ? "" : ",") + info->m_strKorName;
        codes.push_back(info->m_iItemCode);
    }
    if (!first) PopupManager::instance()->Initiate_ToastPopup(TextFor("system_0145"));
    PopupManager::instance()->Initiate_GettingPopup(title, engine::FormatSafe(TextFor("system_0171"), names), codes,
                                                    PopupNotice::POPUP_TYPE::NORMAL, "");
}

void StoryManager::Set_Templete_Sound(const std::string& name) {
    SoundManager::instance()->Play_Audio(name, Contains(name, "bgm"));
}

// Reached from an end row, from an unknown template and from a missing row alike, so it clears
// everything a row may have left on the stage, whichever rows have played.
void StoryManager::Set_Templete_End() {
    for (int i = 0; i < 6; ++i)
        if (Item_Story* item = TableItem(i)) item->gameObject()->SetActive(false);
    if (engine::Text* title = m_titleText.get())
        if (engine::Transform* panel = title->transform()->parent()) panel->gameObject()->SetActive(false);
    TurnOffScripts();
    SetShown(m_standingCustomer_L, false);
    SetShown(m_standingCustomer_R, false);
    SetShown(m_talkPop, false);
    SetShown(m_mini, false);
    // Without this test a call outside a story would empty the seats and reload them from their
    // records.
    if (m_isStory) End_StoryMode();
}

void StoryManager::End_StoryMode() {
    SetShown(m_cat, false);
    SetShown(m_nextButton, false);
    SetShown(m_startButton, true);
    SetShown(m_chapterNameField, true);
    AreaManager* areas = AreaManager::instance();
    Area_Hall* hall = Hall();
    if (hall) {
        hall->Restart_Buff();
        hall->Active_UI(true);
    }
    areas->SetMOVEABLE(true);
    UI_Hall* hallUI = HallUI();
    SetShown(Child(hallUI, "Bill"), true);
    if (hall)
        for (const engine::Handle<Hall_Customer>& h : hall->m_customers)
            if (Hall_Customer* seat = h.get()) {
                // Undoes the parking in Start_StoryMode. Set_Empty has to come before
                // Load_Customer, or the character that acted in the scene would be cleared only
                // after the real customer had been loaded, and that customer with it.
                seat->SetIsDoingStory(false);
                seat->gameObject()->SetActive(false);
                seat->Set_Empty();
                seat->Load_Customer();
            }
    if (hallUI) hallUI->SetEnabled(true);
    UIManager::instance()->Set_StoryMode_UI(true);
    SetShown(areas->m_navi, true);
    if (Area* shelf = areas->Get_Area(Flag::Doll_Create))
        if (auto* board = shelf->GetComponentInChildren<SignBoard>(true)) board->Set_Re();
    m_isStory = false;
    if (m_isHall) {
        UIManager::instance()->SetActive_NewIcon_inNote(UIManager::BOOK_TYPE::CUSTOMER, true, -1);
        for (const HanaFeed& feed : kHanaFeeds) {
            if (m_chapterName != feed.chapter) continue;
            // The counter is raised first because it can open the diary chapter, and
            // CanDisplayStory on the next line is true only for an open chapter whose notice was
            // never opened.
            Set_HanaData(feed.diary, feed.counter);
            if (CanDisplayStory(kHana, feed.diary))
                if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Init_StoryWidget(feed.diary);
        }
    } else if (UI_Main* main = UIManager::instance()->UI_MAIN()) {
        // A chapter started from the book returns the player there, to the page of the customer
        // whose story it was. No Hana counter rises on this path.
        main->On_NoteButtonClick();
        if (auto* book = engine::FindObjectOfType<UI_Book>(true)) {
            book->ChangeCategory(UIManager::BOOK_TYPE::CUSTOMER);
            book->Open_CustomerPage(m_customerName);
        }
    }
    engine::Resources::UnloadUnusedAssets();
}

// ---- balloons and the talk-pop ---------------------------------------------------------

void StoryManager::InitChatBox(const std::string& templet, const std::string& text, bool isLeft,
                               engine::Vector3 position, bool isStanding) {
    const engine::GameObject* model = m_chatBox.get();
    engine::Transform* canvas = transform()->Find("Canvas");
    if (!model || !canvas) {
        engine::Debug::Log("StoryManager: no balloon template or no \"Canvas\"; " + templet + " shows no balloon");
        return;
    }
    engine::GameObject* box = engine::Instantiate(model, canvas, false);
    // The number is the balloon's place in the list, so the first after a change of speaker ends
    // in 0.
    box->SetName(model->name() + std::to_string(m_chatBoxList.size()));
    BillChatBox* chat = box->GetComponent<BillChatBox>();
    if (chat) {
        chat->StopAllRoutines();
        chat->m_time = 0.0f;  // the stage removes its balloons itself
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(box->transform());
    // A standing figure's height is in canvas units and is set as an anchored position; a seat's
    // height comes from the world and is set as a world position. The x of 0 is replaced by the
    // side offsets below when there is a rect.
    if (isStanding && rect)
        rect->SetAnchoredPosition({0.0f, position.y + kStandingLift});
    else
        box->transform()->SetPosition({0.0f, position.y + kSeatLift, 0.0f});
    if (rect) {
        // The right offset is stored with its sign turned: the defaults -118 and -115 give a left
        // edge offset of -118 and a right one of 115. The vertical offsets are passed through,
        // which keeps the height set above.
        rect->SetOffsetMin({m_leftOffset, rect->offsetMin().y});
        rect->SetOffsetMax({-m_rightOffset, rect->offsetMax().y});
    }
    box->SetActive(true);
    if (!chat) {
        engine::Debug::Log("StoryManager: the balloon template is no BillChatBox");
        engine::Destroy(box);
        return;
    }
    chat->InitChatBox(text, isLeft, 0);
    chat->SetEnabled(false);
    // Added before ResetChatboxPosition, which takes the last entry as the newest balloon and
    // leaves it where it is.
    m_chatBoxList.emplace_back(chat);
    ResetChatboxPosition();
}

void StoryManager::ResetChatboxPosition() {
    // Drops balloons that are gone or about to go, so the loop below can use the handles without
    // testing them.
    std::erase_if(m_chatBoxList, [](const engine::Handle<BillChatBox>& h) {
        BillChatBox* chat = h.get();
        return !chat || chat->gameObject()->destroyPending();
    });
    for (std::size_t i = 0; i + 1 < m_chatBoxList.size(); ++i) {
        auto* rect = dynamic_cast<engine::RectTransform*>(m_chatBoxList[i]->transform());
        if (!rect) continue;
        // Each older balloon rises by the height of the one after it plus half of m_termY; a next
        // balloon 100 high with the default 170 gives 185. The lift is added to the present
        // position, so this has to run once for each new balloon and no more.
        const float lift = m_chatBoxList[i + 1]->Get_Height() + m_termY / 2.0f;
        rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{0.0f, lift});
    }
}

void StoryManager::TurnOffScripts() {
    for (const engine::Handle<BillChatBox>& chat : m_chatBoxList)
        if (BillChatBox* c = chat.get()) engine::Destroy(c->gameObject());
    m_chatBoxList.clear();
}

void StoryManager::TurnOffChatBoxes() { SetShown(m_talkPop, false); }

int StoryManager::CalculateStringLength(const std::string& line) const {
    return BillChatBox::LineWidth(line, m_fontSize);
}

void StoryManager::InitChatBox_X(const std::string& image, const std::string& text) {
    engine::GameObject* pop = m_talkPop.get();
    if (!pop) return;
    const std::vector<std::string> lines = engine::Split(text, '\n');
    pop->SetActive(true);
    engine::GameObject* headAt = Child(pop, "head");
    if (auto* head = headAt ? headAt->GetComponent<engine::Image>() : nullptr) {
        head->SetSprite(ResourceManager::instance()->Get_Sprite(ATLAS::Customer, image, false));
        // The sprite's own size is taken first and then halved by the scale, so portraits of
        // different sizes keep their proportions.
        head->SetNativeSize();
        head->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    }
    const auto [widest, extraLines] =
        BillChatBox::MeasureLines(lines, [this](const std::string& line) { return CalculateStringLength(line); });
    const int count = static_cast<int>(lines.size());
    // With the default space of 20 on both sides, a widest line of 300 gives 340 and is raised to
    // 380, 500 gives 540, and 700 gives 740 and is cut to 660.
    const float width = std::clamp(2.0f * m_emptySpace + static_cast<float>(widest), 380.0f, 660.0f);
    // One line height more than the text needs, as a margin: two lines of which one wraps once
    // make three rows and a height of four.
    const float height = static_cast<float>(count + extraLines) * BillChatBox::kLineHeight + BillChatBox::kLineHeight;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(pop->transform())) rect->SetSizeDelta({width, height});
    engine::GameObject* labelAt = Child(pop, "MiddleTextNormal");
    auto* label = labelAt ? labelAt->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    label->SetAlignment(engine::Alignment::MiddleCenter);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(label->transform()))
        // The label holds the wrapped lines too, or the text would be cut off.
        rect->SetSizeDelta({static_cast<float>(std::min(widest, BillChatBox::kLabelMax)),
                            static_cast<float>(count + extraLines) * BillChatBox::kLineHeight});
    label->SetText(text);
}

// ---- table items ------------------------------------------------------------------

Item_Story* StoryManager::TableItem(int place) const {
    // Children are counted whether shown or not, so a place keeps its number while its item is
    // hidden. A child that has no Item_Story gives null as well.
    engine::GameObject* root = m_itemRoot.get();
    if (!root || place < 0 || place >= root->transform()->childCount()) return nullptr;
    return root->transform()->GetChild(place)->gameObject()->GetComponent<Item_Story>();
}

void StoryManager::Set_TableItem(const std::string& animName, const std::string& itemName) {
    // Every animation with "drink" in its name, such as "drink_happy", takes the item off the
    // table; any other one puts back what was taken.
    if (Contains(animName, "drink"))
        TurnOff_Item(itemName);
    else
        Re_TurnOnItems();
}

void StoryManager::TurnOff_Item(const std::string& itemName) {
    // An empty name would match the places that never showed anything.
    if (itemName.empty()) return;
    for (int i = 0; i < 6; ++i) {
        if (m_itemNames[i] != itemName) continue;
        if (Item_Story* item = TableItem(i)) item->gameObject()->SetActive(false);
        // Set even when the place has no item object. The same item may lie on several places, and
        // all of them are hidden and marked.
        m_isReTurnOn[i] = true;
    }
}

void StoryManager::Re_TurnOnItems() {
    // The marks stay set afterwards, which does no harm as items already showing are skipped. They
    // are cleared by a new item on the place or by the next story.
    for (int i = 0; i < 6; ++i)
        if (m_isReTurnOn[i])
            if (Item_Story* item = TableItem(i); item && !item->gameObject()->activeSelf())
                item->gameObject()->SetActive(true);
}

void StoryManager::InputName() {
    // Changes just the name; rows already loaded stay as they are, and Play_Story replaces it with
    // its own argument.
    if (engine::InputField* field = m_chapterNameField.get()) m_chapterName = field->text();
}
