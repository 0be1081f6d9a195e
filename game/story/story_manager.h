#pragma once
// Customer stories, chats and Hana's diary: which chapters are open and the
// hall turned into a stage that plays one.
//
// Chapters (story_chapters.cpp): the open flags of "customer6" ..
// "customer12" and "hana", saved as decimal bit masks "<customer>_StoryChapter"
// / "<customer>_ChatChapter" in general info; a chapter opens when its
// customer arrives after being handed what it asks for (the "<customer>_require"
// and "_present" records), a diary chapter when Hana's counters reach their
// thresholds. Stage (story_stage.cpp): the chapter's rows played one tap at a
// time over the emptied hall, with balloons, standing figures, the cat, the
// six table items, hints, a once-only reward and sounds; "hana" chapters play
// their cut scene instead.
//
// How it fails: nothing here throws. A mask that is negative, wider than 31
// bits or no number is cleared and derived again; a counter or record count
// that is no number reads 0; each is logged. A customer or chapter the maps
// lack answers false, 0 or "". A chapter without rows does not play (logged),
// and a tap past the last row ends the story as its end row would, so the hall
// never stays closed.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/core/database_manager.h"
#include "game/core/singleton.h"
#include "game/core/tables/table_row.h"

class BillChatBox;
class Item_Story;

class StoryManager : public Singleton<StoryManager> {
    ENGINE_COMPONENT(StoryManager, engine::Component)
public:
    using OpenMap = TableMap<std::string, TableMap<std::string, bool>>;    // customer -> chapter -> open
    using HanaInfo = TableMap<std::string, TableMap<std::string, int>>;  // diary chapter -> counter -> value
    using Records = std::vector<std::string>;                              // "name,count" entries

    // The story owners in the order every pass goes through them.
    static constexpr std::array<const char*, 7> kStoryCustomers = {
        "customer6", "customer7", "customer8", "customer9", "customer10", "customer11", "customer12"};
    static constexpr const char* kHana = "hana";

    void Start() override;  // Init_Data, once the other managers exist

    // The scene fields of each half, declared from its own file.
    static void DeclareChapterFields(engine::TypeBuilder<StoryManager>& t);
    static void DeclareStageFields(engine::TypeBuilder<StoryManager>& t);

    // ---- chapters (story_chapters.cpp) ------------------------------------------
    void Init_Data();
    // The chapter's key when one opens on this arrival, else "".
    std::string Open_Chapter(const std::string& customer);
    std::string Open_ChatChapter(const std::string& customer);
    void Open_AllStory();
    // A mail gift's opening of chapter number n (0-based), saved.
    void Restore_Story(const std::string& customer, int n);
    void Restore_Chat(const std::string& customer, int n);
    bool IsOpen(const std::string& customer, const std::string& chapter) const;
    bool IsOpen_Chat(const std::string& customer, const std::string& chapter) const;
    int Get_CustomerStoryPercent(const std::string& customer) const;
    // Open and its notice bubble never opened ("<customer>_<chapter>" empty).
    bool CanDisplayStory(const std::string& customer, const std::string& chapter) const;
    void Set_HanaData(const std::string& chapter, const std::string& kind);
    bool CanOpen_Hana(const std::string& chapter) const;
    // The counter of a diary chapter; 0 when it has none.
    int Get_CurrentCount_Hana(const std::string& chapter, const std::string& kind) const;
    void Save_Chatper(const std::string& customer, int n);
    void Save_ChatChatper(const std::string& customer, int n);
    // The records of a general-info key split at "/" ("" gives no entry).
    static Records Read_Records(const std::string& key);
    // The item and present check of a chapter against split records.
    bool Check_CanOpen_item(const std::string& customer, const std::string& chapter, const Records& require,
                            const Records& present) const;
    bool Check_CanOpen_item_Chat(const std::string& customer, const std::string& chapter, const Records& require,
                                 const Records& present) const;
    bool Check_CanOpen_story(const std::string& customer, const std::string& chapter) const;
    bool Check_CanOpen_chat(const std::string& customer, const std::string& chapter) const;

    // ---- stage (story_stage.cpp) ------------------------------------------------
    void Play_Story(const std::string& customerName, const std::string& chapterName, bool isHall, bool isChat);
    bool IsStory() const { return m_isStory; }
    void OnClick_Go();
    void OnClick_Mini();
    void Set_TableItem(const std::string& animName, const std::string& itemName);
    void InputName();
    void OnClick_start() {}
    void TurnOffChatBoxes();
    // The talk-pop's and the balloons' character widths (a third for a space, "." or digit).
    int CalculateStringLength(const std::string& line) const;

    // ---- chapter state ------------------------------------------------------------
    OpenMap m_StoryOpen;
    OpenMap m_ChatOpen;
    HanaInfo m_hanaStoryInfo;

    // ---- stage fields, in the design's order ------------------------------------
    DataBaseManager::StoryChapter m_storyDataDict;
    std::vector<std::shared_ptr<StoryCommonData>> m_storyInfos;
    std::string m_mainCharacterName;
    engine::Handle<engine::GameObject> m_talkPop;
    engine::Handle<engine::GameObject> m_itemRoot;
    engine::Handle<engine::GameObject> m_chatBox;
    std::vector<engine::Handle<BillChatBox>> m_chatBoxList;
    float m_termY = 170.0f;
    float m_leftOffset = -118.0f;
    float m_rightOffset = -115.0f;
    float m_posY = 440.0f;
    float m_fontSize = 36.0f;
    float m_emptySpace = 20.0f;
    std::string m_chapterName;
    std::string m_customerName;
    engine::Handle<engine::InputField> m_chapterNameField;
    engine::Handle<engine::GameObject> m_mini;
    engine::Handle<engine::GameObject> m_cat;
    engine::Handle<engine::Text> m_titleText;
    std::string m_currentCustomerName;
    int m_currentSceneNumber = 0;
    engine::Handle<engine::GameObject> m_nextButton;
    engine::Handle<engine::GameObject> m_startButton;
    engine::Handle<engine::SkeletonGraphic> m_standingCustomer_L;
    engine::Handle<engine::SkeletonGraphic> m_standingCustomer_R;
    bool m_json = false;
    bool m_isHall = false;
    bool m_isStory = false;
    std::array<std::string, 6> m_itemNames;
    std::array<bool, 6> m_isReTurnOn{};
    std::string m_prevAnim_L;
    std::string m_prevAnim_R;

private:
    // ---- chapters
    void Set_Dict(const std::string& customer);
    void Set_StoryData(const std::string& customer);
    void Set_ChatData(const std::string& customer);
    void Set_OpenChats(const std::string& customer);
    void Init_HanaData();
    void Set_OpenChapter(const std::string& customer);
    void Set_OpenChapter_Chat(const std::string& customer);
    void Clear_CustomerData(const std::string& customer);
    // Init_Data when a caller comes before the component's start.
    void Ready() const;
    bool m_initialised = false;

    // ---- stage
    void Load_Data();
    void Load_Data_Chat();
    void Load_Rows(bool isChat);  // both loaders: the chapter's rows, none for a key the table lacks
    void Start_StoryMode(bool isHall);
    void Set_Scene(int n);
    void Set_Templete_Title(const std::string& text);
    void Set_Templete_TalkLeft(const std::string& character, const std::string& animation, const std::string& text,
                               const std::string& item);
    void Set_Templete_TalkRight(const std::string& character, const std::string& animation, const std::string& text,
                                const std::string& item);
    void Set_Talk(bool isLeft, const std::string& character, const std::string& animation, const std::string& text,
                  const std::string& item);
    void Set_Templete_Table(const std::string& templet, const std::string& item);
    void Set_Templete_Talkpop(const std::string& image, const std::string& text);
    void Set_Templete_Mini(const std::string& image);
    void Set_Templete_Get(const std::vector<std::string>& items);
    void Set_Templete_Sound(const std::string& name);
    void Set_Templete_End();
    void End_StoryMode();
    void TurnOffScripts();
    void InitChatBox(const std::string& templet, const std::string& text, bool isLeft, engine::Vector3 position,
                     bool isStanding);
    void InitChatBox_X(const std::string& image, const std::string& text);
    void ResetChatboxPosition();
    void Set_PlayerAnim(engine::SkeletonGraphic* figure, const std::string& name, const std::string& animation);
    void Set_CatAnim(const std::string& animation);
    void TurnOff_Item(const std::string& itemName);
    void Re_TurnOnItems();
    engine::Routine Mini_Timer();
    Item_Story* TableItem(int place) const;  // 0..5, inactive ones counted
};
