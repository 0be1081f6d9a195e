#pragma once
// The customer database of scene "Main": order and answer lines, customer
// profiles, story and chat chapters with their requirements, the two
// picture-story tables, adventures and the post-process steps of tea. Every
// table is read once, when the component is created (in a fixed order, see
// Awake); afterwards the manager only answers. Maps keep the tables' row
// order, and every list it gives is in that order.
//
// How it fails: a required table that does not read gives one error line
// naming the file and stays empty (only the chat tables may be missing). A
// repeated key keeps the row stored first, with one log line per repeat. A
// cell that should be a whole number and is not reads 0, with a log line.
// A query for a key its table lacks throws MissingKeyError; no query adds an
// entry, and a customer name without tables gets empty results, never throws.
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/core/language_manager.h"
#include "game/core/singleton.h"
#include "game/core/tables/customer_rows.h"
#include "game/core/tables/story_rows.h"

// A data-table query for a key its table lacks: a caller passed a key that
// did not come from the same manager or the item registry.
class MissingKeyError : public std::out_of_range {
public:
    MissingKeyError(std::string table, std::string key);
    const std::string& table() const { return m_table; }
    const std::string& key() const { return m_key; }

private:
    std::string m_table;
    std::string m_key;
};

class DataBaseManager : public Singleton<DataBaseManager> {
    ENGINE_COMPONENT(DataBaseManager, engine::Component)
public:
    // The customer tables; the names form the file names and are the customer
    // names the queries recognise.
    enum class CUSTOMERS {
        questman = 0,
        customerCommon,
        customer6,
        customer7,
        customer8,
        customer9,
        customer10,
        customer11,
        customer12
    };
    static std::string CustomerName(CUSTOMERS customer);

    // One row of an order table.
    struct CustomerInfo {
        std::string m_strCode;
        std::string m_strSubInfo;
        std::string m_strKind;
        std::string m_strItemCode;  // the item key the row is filed under
        std::string m_strAnimation;
        std::string m_strContext;
        std::string m_strButtonIcon;
        std::string m_strNote;
    };
    // One row of the post-process table.
    struct PostProcessInfo {
        int m_iItemCode = 0;
        std::string m_strCategory;
        engine::Color m_colTint{0, 0, 0, 0};
        std::vector<int> m_Time;
        std::vector<int> m_iRewardCode;  // the first is the product
        std::string m_strNote;
    };

    using CustomerInfoMap = TableMap<std::string, CustomerInfo>;    // sub-info -> row
    using CustomerTable = TableMap<std::string, CustomerInfoMap>;   // item key -> rows
    using StoryChapter = RowMap<std::string, StoryCommonData>;      // row key -> row
    using StoryTable = TableMap<std::string, StoryChapter>;         // chapter -> rows
    using PageMap = RowMap<std::string, webtoonData>;               // page code -> page
    using PostProcessMap = TableMap<std::string, PostProcessInfo>;  // item code text -> step
    using RequireInfo = TableMap<std::string, std::vector<std::string>>;

    void Awake() override;

    // ---- loading (run by Awake) --------------------------------------------
    void GetCustomersDataFromJson(LanguageManager::Language language);
    void GetCustomerDataFromJson(CustomerTable& map, CUSTOMERS customer, LanguageManager::Language language);
    void GetCustomerInfoDataFromJson(RowMap<std::string, CustomerInfoData>& map, LanguageManager::Language language);
    void GetCustomerStoryDataFromJson(LanguageManager::Language language);
    void GetCustomerStoryDataFromJson(StoryTable& map, CUSTOMERS customer, LanguageManager::Language language);
    void GetCustomerChatDataFromJson(StoryTable& map, CUSTOMERS customer, LanguageManager::Language language);
    void GetWebtoonDataFromJson(PageMap& map, LanguageManager::Language language);
    void GetHanaDataFromJson(PageMap& map, LanguageManager::Language language);
    void GetAdventureDataFromJson(RowMap<std::string, AdventureData>& map);
    // Reads the categories whose maps are empty ("Dry", "Plant", "Roasting"),
    // so a reload never meets a filled category's codes a second time.
    void GetPostprocessDataFromJson();
    void GetPostprocessData(PostProcessMap& map, const std::string& category);
    // The loaders' one line for a repeated key (the first row stays).
    static void LogRepeatedKey(const TableRowRef& ref, const std::string& key);

    // ---- orders and profiles -------------------------------------------------
    // customer6 ... customer12 and questman: their own rows of the item key,
    // else the common table's; any other name: the common table's. The
    // table's own map.
    const CustomerInfoMap& Get_CustomerInfo(const std::string& customerName, const std::string& itemName) const;
    // The numeric item keys of customer6 ... customer12's own table, or of the
    // common table for every other name (questman included).
    std::vector<int> Get_CustomerTeaList(const std::string& customerName) const;
    std::vector<std::string> Get_Customers() const;  // profile codes that are not empty
    std::shared_ptr<CustomerInfoData> Get_CustomerInfoData(const std::string& code) const;

    // ---- stories, chats, picture stories ------------------------------------
    // A name other than customer6 ... customer12 reads the Hana diary where
    // the query says so and is otherwise answered empty.
    std::vector<std::string> Get_Chapters(const std::string& customer) const;
    std::vector<std::string> Get_Chapters_Chat(const std::string& customer) const;
    const StoryChapter& Get_DataDict(const std::string& customer, const std::string& chapter) const;
    const StoryChapter& Get_DataDict_Chat(const std::string& customer, const std::string& chapter) const;
    std::string Get_ChapterName(const std::string& customer, const std::string& chapter) const;
    std::string Get_ChapterName_Chat(const std::string& customer, const std::string& chapter) const;
    std::vector<std::string> Get_CustomerRequireItemList(const std::string& customer) const;
    std::vector<std::string> Get_CustomerRequireItemList_Chat(const std::string& customer) const;
    std::vector<std::string> Get_CustomerPresentItemList(const std::string& customer) const;
    std::vector<std::string> Get_CustomerPresentItemList_Chat(const std::string& customer) const;
    // Nothing when the chapter is not one of the customer's chapters.
    std::optional<std::vector<std::string>> Get_CustomerRequireItemList(const std::string& customer,
                                                                        const std::string& chapter) const;
    std::optional<std::vector<std::string>> Get_CustomerRequireItemList_Chat(const std::string& customer,
                                                                             const std::string& chapter) const;
    std::optional<std::vector<std::string>> Get_CustomerPresentItemList(const std::string& customer,
                                                                        const std::string& chapter) const;
    std::optional<std::vector<std::string>> Get_CustomerPresentItemList_Chat(const std::string& customer,
                                                                             const std::string& chapter) const;
    // "RequireStory", "RequireItem", "RequirePresent" of the chapter's first
    // title row, entries "name,count"; for "hana" the fixed diary table.
    RequireInfo Get_RequireInfo(const std::string& customer, const std::string& chapter) const;
    RequireInfo Get_RequireInfo_Chat(const std::string& customer, const std::string& chapter) const;
    // The picture-story maps themselves; readers must not change them.
    const PageMap& DIC_WEBTOON() const { return m_webtoonStoryDataDict; }
    const PageMap& DIC_HANA() const { return m_hanaStoryDict; }

    // ---- adventures and post-process (adventures reload while empty) --------
    std::shared_ptr<AdventureData> Get_AdventureData(const std::string& code);
    std::vector<std::string> Get_AdventureCodes();
    const PostProcessInfo& Get_PlantInfo(int itemCode) const;
    const PostProcessInfo& Get_DryInfo(int itemCode) const;
    const PostProcessInfo& Get_RostingInfo(int itemCode) const;
    std::vector<int> Get_PlantItemCode() const;
    std::vector<int> Get_RoastingItemCode() const;
    std::vector<int> Get_DryItemCode();  // reloads the post-process table while "Dry" is empty

    // The maps, in the design's order.
    PostProcessMap m_postProcessDryDict;
    PostProcessMap m_postProcessPlantDict;
    PostProcessMap m_postProcessRoastingDict;
    CustomerTable m_costomerCommonDict;
    CustomerTable m_costomerDict6, m_costomerDict7, m_costomerDict8, m_costomerDict9, m_costomerDict10,
        m_costomerDict11, m_costomerDict12;
    CustomerTable m_costomerQuestmanDict;
    RowMap<std::string, AdventureData> m_adventureDataDict;
    RowMap<std::string, CustomerInfoData> m_customerInfoDataDict;
    StoryTable m_customerStoryDict6, m_customerStoryDict7, m_customerStoryDict8, m_customerStoryDict9,
        m_customerStoryDict10, m_customerStoryDict11, m_customerStoryDict12;
    StoryTable m_customerChatDict6, m_customerChatDict7, m_customerChatDict8, m_customerChatDict9, m_customerChatDict10,
        m_customerChatDict11, m_customerChatDict12;
    PageMap m_hanaStoryDict;
    PageMap m_webtoonStoryDataDict;

private:
    // A table with deciphering requested; a required one that does not read
    // is reported once per file.
    std::optional<engine::Json> ReadTable(const std::string& file, bool required);
    void LoadPages(PageMap& map, const std::string& file);
    void LoadStory(StoryTable& map, const std::string& file, bool required);
    static std::vector<int> ItemCodesOf(const PostProcessMap& map);

    struct StoryMembers {
        CUSTOMERS customer;
        StoryTable DataBaseManager::*story;
        StoryTable DataBaseManager::*chat;
    };
    static const StoryMembers kStoryMembers[7];  // customer6 ... customer12

    struct StoryTables {
        const StoryTable* story = nullptr;
        const StoryTable* chat = nullptr;
    };
    // customer6 ... customer12's story and chat tables; both null for any other name.
    StoryTables StoryTablesOf(const std::string& customer) const;
    static CustomerTable DataBaseManager::*OrderTableOf(CUSTOMERS customer);
    const CustomerTable* OwnOrderTable(const std::string& customerName, bool withQuestman) const;
    static const StoryChapter& ChapterOf(const StoryTable* table, const std::string& customer,
                                         const std::string& chapter, const char* kind);
    std::vector<std::string> RequireList(const StoryTable* table, bool presents, const std::string* onlyChapter) const;
    std::optional<std::vector<std::string>> ChapterRequireList(const StoryTable* table, bool presents,
                                                               const std::string& chapter) const;
    const PostProcessInfo& StepOf(const PostProcessMap& map, const char* category, int itemCode) const;

    std::set<std::string> m_reportedMissing;
};
