#pragma once
// The quest engine: the quest table "JsonQuest.json", the quests in progress
// and the queues that feed them, offers to the hall, action reports, the
// clear poll and the doll, harvest and doll-note checks, hand-ins, drops and
// the features that quests unlock ("OpenArea" in general info), and the five
// daily quests of each game day with their final quest ("DailyQuestList").
//
// Rows are shared: the engine's in-memory changes to a row (an empty count
// read as "1", for instance) reach every holder of the row. Failures are never
// fatal: a missing table leaves the engine with nothing to do (every getter
// tries to load it again), a code the table lacks does nothing and logs, a
// repeated code keeps its first row (logged), a table code without a saved
// record first gets the record a first start makes, and unreadable numbers in
// the table read 0 (logged; an unreadable "Time" gives no deadline). A quest
// taken off without a hand-in (expired at start, dropped) is saved as not done,
// so it comes back with the next fill. A saved day list of another day, or one
// that is no day list, draws a new day; a daily category that runs out leaves
// the day shorter (logged).
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/core/singleton.h"
#include "game/core/tables/quest_rows.h"
#include "game/core/tables/table_row.h"
#include "game/items/save_manager.h"

class QuestManager : public Singleton<QuestManager> {
    ENGINE_COMPONENT(QuestManager, engine::Component)
public:
    using QuestRow = std::shared_ptr<questData>;
    using QuestTable = RowMap<std::string, questData>;  // by code, in table order

    // Unlockable features: index of m_canOpenSomething, bit 1 << value of "OpenArea".
    enum class OPEN {
        INTEROIR = 1, HARVEST = 2, SPECIAL_SHOP = 3, ROASTING = 4, SPINNING = 5, MAKE_DOLL = 6,
        GIVE_DOLL = 7, GIVE_TEA = 8, OOL = 9, ADVENTURE = 10, FIX_DOLL = 11, DOLL_DECO = 12, END = 13
    };
    // The same features as bits; nothing uses it.
    enum class OPEN_FLAG {
        INTEROIR = 1, HARVEST = 2, SPECIAL_SHOP = 4, ROASTING = 8, SPINNING = 16, MAKE_DOLL = 32,
        GIVE_DOLL = 64, GIVE_TEA = 128, OOL = 256, ADVENTURE = 512, FIX_DOLL = 1024, DOLL_DECO = 2048, END = 2049
    };
    // Kinds of daily progress, matched by these names.
    enum class TYPE { Serve = 0, Harvest = 1, Dry = 2, Roast = 3, Earn = 4, doll = 5, Adventure = 6, Soul = 7,
                      Gift = 8, AnyServe = 9, None = 10 };

    static constexpr int kMaxActive = 5;
    // Also done when a tea tree seed is planted in the garden.
    static constexpr const char* kHarvestQuest = "MQuest_0008";
    // Counters of the dolls kept in the note book, toward targets 3, 10 and 15.
    static constexpr std::array<const char*, 3> kDollNoteQuests = {"MQuest_0022", "NQuest_0010", "NQuest_0011"};
    static constexpr int m_maxDailyQuestCount = 5;
    // The table's Kind texts.
    static constexpr const char* kMandatory = "MandatoryQuest";
    static constexpr const char* kNormal = "NormalQuest";
    static constexpr const char* kRepeat = "RepeatQuest";
    static constexpr const char* kDaily = "DailyQuest";
    // The day's final daily quest, and the record slots of the current and the final daily quest.
    static constexpr const char* kFinalDaily = "DQuest_0001";
    static constexpr int kDailySlot = 6;
    static constexpr int kFinalDailySlot = 7;

    void Awake() override;  // start-up restore
    void Start() override;  // queue fill, poll, first checks
    void Update() override;  // the day's roll-over
    // Frames stop in the background: the day's countdown is read from the clock again.
    void OnApplicationFocus(bool focused) override;

    // ---- table and state
    const QuestTable& QuestDataDic();  // loads the table when empty
    void Load_JsonData();
    void Create_QuestSaveData();
    std::vector<std::string> Get_QuestCode_Kind(const std::string& kind);
    const std::map<std::string, bool>& ClearData() const { return m_clearDatas; }
    // The row of a code; null for a code the table lacks (no log: callers ask freely).
    QuestRow Get_QuestData(const std::string& code);
    // The row's Kind; none for a code the table lacks.
    std::optional<std::string> Kind(const std::string& code);
    bool IsCurrent(const std::string& code) const;
    // Tests: adds a row after the loaded ones (a repeated code is dropped).
    void Add_QuestData(QuestRow row);
    // A count of the table that must be a whole number 1..9999 (rewards, items
    // handed over): anything else reads 1; logged unless the cell is empty.
    static int QuestCount(const std::string& text);
    // An amount the table asks for: "" reads 1, an unreadable one 0 (logged).
    static int NeedCount(const std::string& text, const std::string& code);

    // ---- unlocks
    bool CanUseHere(OPEN something) const;  // false outside 0..12
    void Open_Something(const std::string& questCode);
    void Open_Area_byType(int type);  // 1..12, saved
    void Open_Somthing(int type);     // 1..12, not saved
    void Save_AreaOpen(int type);
    void Open_Area();  // restores "OpenArea"

    // ---- offers and life of a quest
    void Increase_Term();
    bool Can_Quest() const { return m_currentTerm >= m_term; }
    bool Can_RepeatQuest() const { return m_currentRandTerm >= m_randTerm; }
    void Init_MainTerm();
    void Init_RepeatTerm();
    void Init_Term();
    void Increase_MainTerm() { ++m_currentTerm; }
    void Increase_ReturnTerm() { ++m_currentReturnTerm; }
    void Increase_RepeatTerm() { ++m_currentRandTerm; }
    bool IsReturnNormalQuest();
    void Remove_ManatoryQuestQueue();
    std::string Get_QuestCode();
    std::string Get_RandomQuestCode();  // quest_repeat.cpp
    void Add_Quest(const std::string& code);
    void Give_Item(const std::string& code);
    void Check_ClearQuest(const std::string& code);
    bool IsQuestClear(const std::string& code) const;
    void Clear_Quest(const std::string& code);
    void Clear_Quest();  // the tea-tree heal report, called by no code
    void Remove_Quest(const std::string& code);
    // The player's hand-in of a clear quest (the caller checks it is clear):
    // Clear_Quest, then the needed items taken and the rewards given
    // (s_handInItems). Nothing for a code that is not in progress.
    void Hand_In(const std::string& code);
    // The player's drop: the record saved with no deadline, slot -1 and not
    // done (a repeat quest keeps the count of its earlier hand-ins), then
    // Remove_Quest. Nothing for a code that is not in progress.
    void Drop_Quest(const std::string& code);
    // What Hand_In runs after Clear_Quest (the quest page's taking and giving);
    // while none is set, Hand_In is Clear_Quest alone.
    static inline void (*s_handInItems)(const std::string& code) = nullptr;
    bool Is_UnckeckQuestCode(const std::string& code);
    void Check_QuestButton(const std::string& code);
    void Init_QuestCodeQueue();
    void Sort_Queue();
    void Reset_QuestNum();
    std::vector<std::string> Get_QuestCode_requireCodes(const std::string& code);
    void Start_CutScene(const std::string& code);

    // ---- clear detection
    void Begin_Poll();  // starts the 0.3 s poll unless it runs
    void Poll_Once();   // one pass of the poll
    bool Is_ClearQuest(const TableList& itemNames, const TableList& itemCounts);
    int Check_SpecialQuest(const std::string& code);
    void Check_DollRandomQuest();
    bool Is_ClearQuest(const std::vector<int>& itemCodes, const std::vector<int>& itemCounts);
    bool Is_ClearQuest_Doll(const std::string& code, const TableList& itemNames, const TableList& itemCounts,
                            bool checkSpec);
    bool Have_Doll_itemCode(const std::vector<int>& itemCodes, const std::vector<int>& itemCounts);
    bool Check_HaveDoll(const std::string& code, const TableList& itemNames, const TableList& itemCounts,
                        bool checkSpec);
    bool IsClearQuest_butCantClear(const std::string& code);
    void Check_HarvestQuest(const std::string& code);
    void Check_DollNoteQuest(const std::string& code);
    void Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts);

    // ---- repeat quests and their random items (quest_repeat.cpp)
    bool CanOut_RepeatQuest(const std::string& code);
    void Set_RandomQuest(const std::string& key);
    void Save_RandomItemInfo(const std::string& key, int itemCode, int count);
    void Save_RandomItemInfo(const std::string& key, const std::vector<int>& itemCodes, const std::vector<int>& counts);
    void Load_RandomItemCodes(const std::string& key);
    int Get_RandomItemCode(const std::string& key) const;   // -1 when none or a list
    int Get_RandomItemCount(const std::string& key) const;  // -1 when none or a list
    std::vector<int> Get_RandomItemCodes(const std::string& key) const;
    std::vector<int> Get_RandomItemCounts(const std::string& key) const;
    // `count` different codes of the list in draw order; fewer when the list
    // holds fewer different codes.
    static std::vector<int> Get_RandomItemCode(int count, const std::vector<int>& codeList);

    // ---- daily quests (quest_daily.cpp)
    void Set_DailyQuest(const std::string& code);
    std::string Make_DailyQuestList();
    std::string Get_RandomDailyQuestCode_byCategoryNum(const std::vector<std::string>& dailyQuestList, int num);
    std::string Get_RandomItem_forDaily(const std::string& context);
    void Create_EventQuestData(const std::string& key, double time, int num);
    void Increase_RequireCount_Daily(TYPE type, const std::string& name, int count);
    void Check_ClearDailyFinQuest();
    int Get_DailyQuestMenu();
    int CurrentDailyQuestNum() const { return static_cast<int>(m_dailyQuestQueue.size()); }
    static const char* TypeName(TYPE type);
    static std::optional<TYPE> ParseType(const std::string& name);
    // The quest page took a daily quest off (handed in or run out): the field
    // holding it is emptied. Taking off the day's last daily quest re-checks
    // the final one, so it clears in play and not only at the next start.
    void Take_Off_Daily(const std::string& code);
    // Whether the roll-over at the day's end is armed: set whenever the
    // seconds left of the day are worked out, cleared by the roll-over.
    bool DayArmed() const { return m_dayArmed; }

    // ---- season notice and the pieces nothing starts (quest_notice.cpp, quest_event.cpp)
    // The notice's popup code for a season code and game day (yyyyMMdd); "" for none.
    static std::string EventPopupCode(const std::string& seasonCode, int dateNumber);
    // The popup code asked for, or "" when the notice did not show.
    std::string See_EventPopup();
    void NeverSeeAgain();
    engine::Routine See();
    void Open_All();
    void Open_Everything_forText();
    engine::Routine Clear_AllEventQuest();
    void Init_EventQuestQueue(const std::string& eventKind, const std::string& code);
    void Init_EventFinQuest(const std::string& eventKind);
    void Increase_RequireCount_Event(TYPE type, const std::string& name, int amount);
    void Check_ClearEventFinQuest();

    // ---- names of the features ("HARVEST"), for scripts and logs
    static const char* OpenName(int type);
    static std::optional<OPEN> ParseOpen(const std::string& name);

    // ---- state: read by the quest page, the hall, scripts ("quest state") and tests
    std::deque<std::string> m_MandatoryQuests;
    std::deque<std::string> m_NormalQuests;
    std::vector<std::string> m_currentQuestCodes;  // at most 5; position = slot
    std::string m_currentDailyQuestCode;
    std::string m_finDailyQuestCode;
    QuestTable m_questDataDic;
    std::map<std::string, bool> m_clearDatas;
    std::map<std::string, std::string> m_QuestRandomItems;
    std::vector<std::string> m_RepeatQuests;
    std::deque<std::string> m_NormalQuests_Return;
    std::vector<std::string> m_uncheckQuestCodeList;
    int m_term = 0;
    int m_currentTerm = 0;
    int m_randTerm = 15;
    int m_currentRandTerm = 0;
    int m_currentReturnTerm = 0;
    std::array<bool, 13> m_canOpenSomething{};
    bool isRemoveQuest = false;
    std::deque<std::string> m_dailyQuestQueue;
    float m_time = 0.0f;
    bool m_isFirst = true;
    std::string m_currentEventQuestCode;
    std::string m_finEventQuestCode;
    std::deque<std::string> m_eventQuestCodeQueue;
    bool m_isEventDay = false;
    bool m_isPolling = false;

private:
    using Record = SaveManager::QuestSaveInfo;
    // The saved record of a table code, made as a first start makes it when
    // missing; none (logged) for a code the table lacks.
    std::optional<Record> Quest_Record(const std::string& code, const char* caller);
    Record New_Record(const questData& row) const;
    void Save(const Record& record);
    // Quest prerequisites need a done record; other entries are tutorial
    // categories, asked only when askTutorials.
    bool Prerequisites_Met(const questData& row, bool askTutorials);
    bool Counters_Met(const Record& record) const;
    void Queue_FollowUp(const std::string& code);
    void Fill_Kind(const std::string& kind, std::deque<std::string>* queue, std::vector<std::string>* list);
    void Restore_Slot(int slot);
    void Restore_Daily();
    // ---- daily quests (quest_daily.cpp)
    void Compute_DayLeft();   // m_time from the clock, and the roll-over armed
    void Resync_DayLeft();    // the same, or the roll-over due once the date turned
    void Tick_Day(float seconds);
    void Restore_Day(const std::string& code, const std::vector<std::string>& entries);
    void Build_Day();
    void Restore_FinalDaily();
    void Reset_Day(const std::string& code);
    // Gives every record that holds the slot slot -1; wipe also ends its time,
    // its done count and its counters.
    void Release_Slot(int slot, bool wipe);
    void Apply_Entry(const std::string& entry);
    // Create_EventQuestData with the record's end stamp itself.
    void Write_Daily(const std::string& key, const std::string& time, int num);
    void Count_Daily(int amount);
    // A report's amount toward a counter quest's first target, as daily and
    // event quests count: saved at once, clear (with the notice) once reached.
    void Count_Toward(const std::string& code, int amount, const char* caller);
    // "Greentea_2" and "Greentea_1" are one tea in two grades.
    static bool Same_Tea(const std::string& a, const std::string& b);
    std::vector<int> Draw_Categories();
    bool Daily_Requirement_Met(const std::string& require);
    std::string Deadline(const std::string& code, const questData& row);
    void Open(int type, bool save);  // 1..12
    void Refresh_Hall();
    // The doll, harvest and doll-note checks, run at start and at each activation.
    void Run_Checks();
    int Kind_Count(const std::string& kind);
    // Readers of the table's numbers: anything unreadable reads 0, logged.
    static int ReadNumber(const std::string& text, const std::string& what);
    static double ReadSeconds(const std::string& text, const std::string& code);
    static int CodeNumber(const std::string& code);  // the number after "_"
    bool m_loggedNoTable = false;
    bool m_dayArmed = false;
    int m_dayDate = -1;           // the game day m_time counts down
    std::string m_dayEnd;         // its end on the clock, "yyyyMMddHHmmss"
    float m_resyncLeft = 0.0f;    // seconds to the next reading of the clock
};
