#pragma once
// The saved game: a folder of enciphered JSON files in the persistent data
// folder. Every save operation rewrites its whole file through the JSON store
// and refreshes the copy kept here, so nothing is lost when the game is killed
// between two actions.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/math/math.h"
#include "game/core/singleton.h"
#include "game/items/save_ordered_map.h"

class SaveManager : public Singleton<SaveManager> {
    ENGINE_COMPONENT(SaveManager, engine::Component)

public:
    // One file per category, named after the enumerator with ".json".
    enum class SAVE_FILES { GeneralInfo, CustomerInfo, InteriorInfo, HarvestInfo, DollInfo, QuestInfo, ItemInfo, END };
    // How-to pages; the enumerator's name is the general-info key of its flag.
    enum class AREA {
        OPTION, HALL, OOL, INTERIOR, TEA_MAKE, TEA_SHOP, HARVEST, DRY, ROAST, ADVENTURE,
        DOLL_NOTE, DOLL_MAKE, DOLL_REPAIR, SPINN, ITEM_RE
    };
    static std::string FileName(SAVE_FILES file);  // "ItemInfo.json"; "" for END
    static std::string AreaName(AREA area);        // "HARVEST"

    static constexpr const char* kSaveDataFile = "SaveData.json";
    static constexpr const char* kTemplateResource = "Json/SaveData";

    // Accessory slot name to accessory item code, in the order they were put on.
    using DecoMap = SaveOrderedMap<int>;

    // ---- records --------------------------------------------------------------
    // Texts a file lacks read as "", numbers as 0, bools as false; an array that
    // is "nothing" is an empty vector.
    struct SaveItemInfo {
        int m_iItemCode = 0;
        int m_iItemCount = 0;
        bool m_isBuying = false;
        int m_iEnduarance = 0;
    };
    struct SaveCustomerInfo {
        int m_iCustomer = 0;
        std::string m_strState;
        float m_fTimeDelta = 0.0f;
        int m_iOrderCode = 0;
        int m_iCupCode = 0;
        int m_iTeaCode = 0;
        int m_iMenuPrice = 0;
        std::string m_strDollSlotCode;
        std::string m_strDollName;
        std::vector<int> m_iDollCodes;  // ten codes, or empty when the seat saved none
    };
    struct SaveInteriorInfo {
        int m_iInteriorIndex = 0;
        int m_iItemCode = 0;
        std::string m_strParent;
        float m_fPosX = 0.0f;
        float m_fPosY = 0.0f;
        bool m_isUse = false;
    };
    struct SaveHarvestInfo {
        std::string m_strSlotKey;
        int m_iPotCode = 0;
        int m_iDirtCode = 0;
        int m_iItemCode = 0;
        std::string m_strLevel;
        std::string m_strCondition;
        std::string m_strLastTime;
    };
    struct SaveDollInfo {
        std::string m_strSlotKey;
        std::string m_strDollName;
        std::vector<int> m_iPartsCodes = std::vector<int>(5, 0);   // head, body, ear, leg, tail
        std::vector<int> m_iThreadCodes = std::vector<int>(5, 0);  // same order
        int m_hp = 0;  // -1 ordinary doll, 0..100 special doll
        bool m_isLock = false;
        DecoMap m_decoCodes;
    };
    struct QuestSaveInfo {
        std::string m_strCode;
        std::string m_strTime;  // "yyyyMMddHHmmss"
        int m_iCompleteCount = 0;
        int m_iNumber = 0;
        std::vector<int> m_iRequireCount;
        std::vector<int> m_iCurrentCount;
    };
    struct SaveInventoryInfo {
        int m_iInventoryNumber = 0;
        std::vector<int> m_iCodes = std::vector<int>(10, 0);
    };
    struct SaveKichenDisplayInfo {
        int m_iDisplayNumber = 0;
        std::vector<int> m_iCodes = std::vector<int>(12, 0);
    };
    struct SaveKichenManufactoryInfo {
        std::vector<int> m_iManufactoryCodes = std::vector<int>(6, 0);
    };
    // An entry of "GeneralInfo.json", read once at first run.
    struct Save_General {
        std::string m_strKey;
        std::string m_strValue;
        const std::string& VALUE() const { return m_strValue; }
    };
    // A placed interior piece as the hall hands it over for the interior rewrite
    // (item code, holding hall's name, local position).
    struct PlacedInterior {
        int m_iItemCode = 0;
        std::string m_strParent;
        engine::Vector2 m_position;
    };

    // Starting items in the order they are written at first run (code, count).
    static const std::vector<std::pair<int, int>>& StartingItems();
    // Written on the first read of an empty interior file.
    static const std::vector<SaveInteriorInfo>& DefaultInterior();
    static SaveCustomerInfo BlankSeat();

    // ---- "SaveData.json" ------------------------------------------------------
    void Save_GeneralInfo(const std::string& key, const std::string& value);
    // "" when the key is absent or does not hold a text.
    std::string Get_GeneralInfo(const std::string& key);

    bool CanDisplay_HowTo(AREA area);
    void Save_DisplayHowTo(AREA area);

    void Save_InventoryInfo(int slot, const std::vector<int>& codes);
    // Ten codes, or nothing when the slot was never saved.
    std::optional<std::vector<int>> Get_InventoryInfo(int slot);

    void Save_KichenDisplayInfo(int display, const std::vector<int>& codes);
    std::vector<int> Get_KichenDisplayInfo(int display);  // twelve codes

    void Save_KichenManufactoryInfo(int cup, const std::vector<int>& codes);
    std::vector<int> Get_KichenManufactoryInfo();  // empty when never saved

    void Save_StaticInteior(int wall, int table, int coaster);
    std::vector<int> Get_StaticInteiorInfo();  // empty when never saved

    // key is "Tea" or "Doll".
    void Save_BookInfo(const std::string& key, int code);
    bool Book_Contain(const std::string& key, int code);
    std::optional<std::vector<int>> Get_SaveBookInfo(const std::string& key);

    const std::string& DEFAULT_PATH() const { return m_strSavePath; }
    const std::string& ORIGIN_PATH() const { return m_strOriginPath; }
    bool BANNER_USE() const { return m_isBannerUse; }

    // ---- per-category files ---------------------------------------------------
    // Items: read from the file on every call.
    std::optional<SaveItemInfo> Get_SaveItemInfo(int code);
    void Save_ItemInfo(const SaveItemInfo& info);
    // The registry's live record (ItemManager::ItemInfo) or anything else with
    // the same fields.
    template <class Info>
        requires(!std::is_same_v<Info, SaveItemInfo> && requires(const Info& i) {
            i.m_iItemCode; i.m_iItemCount; i.m_isBuying; i.m_iEnduarance;
        })
    void Save_ItemInfo(const Info& info) {
        Save_ItemInfo(SaveItemInfo{static_cast<int>(info.m_iItemCode), static_cast<int>(info.m_iItemCount),
                                   static_cast<bool>(info.m_isBuying), static_cast<int>(info.m_iEnduarance)});
    }
    // Writes a starting item's entry; nothing for other codes.
    std::optional<SaveItemInfo> Set_InitItemData(int code);

    void Save_CustomerInfo(int seat, const SaveCustomerInfo& info);
    // A seat without a record is saved blank and returned blank.
    SaveCustomerInfo Get_SaveCustomerInfo(int seat);

    std::vector<SaveInteriorInfo> Get_All_SaveInteriorInfo();
    void Save_InteriorInfo(const SaveInteriorInfo& info);
    void Save_InteriorInfo_All(const std::vector<PlacedInterior>& placed);
    std::vector<SaveInteriorInfo> Get_SaveInteriorInfoList(const std::vector<PlacedInterior>& placed);
    void Save_InteriorInfo_All(const std::vector<SaveInteriorInfo>& records);

    void Save_HarvestInfo(const std::string& slotKey, int pot, int dirt, int item, const std::string& level,
                          const std::string& condition, const std::string& lastTime);
    void Save_HarvestInfo(const std::string& slotKey, int item, const std::string& level,
                          const std::string& condition, const std::string& lastTime);
    std::optional<SaveHarvestInfo> Get_SaveHarvestInfo(const std::string& slotKey);

    // False (and nothing written) for more than five parts or threads.
    bool Save_DollInfo(const std::string& slotKey, const std::string& name, const std::vector<int>& parts,
                       const std::vector<int>& threads, int hp, bool isLock, const DecoMap& decos = {});
    std::optional<SaveDollInfo> Get_SaveDollInfo(const std::string& slotKey);
    using DollDict = SaveOrderedMap<std::optional<SaveDollInfo>>;
    const DollDict& Get_AllDollInfo();
    DollDict Get_AllDollInfo_fromJson();

    void Save_Quest(const std::string& code, const std::string& time, int number, int complete,
                    const std::vector<int>& require = {}, const std::vector<int>& current = {});
    std::optional<QuestSaveInfo> Get_QuestInfo(const std::string& code);
    // The last entry in file order with that number.
    std::optional<QuestSaveInfo> Get_QuestInfo(int number);

    // The entries of "GeneralInfo.json" as read at first run.
    const SaveOrderedMap<Save_General>& GeneralInfoRecords() const { return m_dicGeneralInfo; }

    // Scene field; nothing in the game sets it.
    bool m_isBannerUse = false;

protected:
    void Awake() override;

private:
    // A category's parsed copy; loaded on first use, refreshed after each write.
    struct Copy {
        SAVE_FILES file;
        std::optional<engine::Json> json;
    };

    std::string PathOf(const std::string& fileName) const { return m_strSavePath + "/" + fileName; }
    // Reads a save file deciphered: an object, or nothing when it is missing
    // or unreadable. An unreadable file is set aside with one log line that
    // ends in `fallback`, what the game does instead.
    std::optional<engine::Json> ReadFile(const std::string& fileName, const char* fallback = "it starts afresh");

    // "SaveData.json"
    void FirstRun();
    void RunFirstRunSetUp();
    std::string TemplateText(engine::Json* tree);
    void RestoreSaveData();
    const engine::Json& SaveData();
    void ReloadSaveData();
    // Runs a store merge into "SaveData.json"; `apply` makes the same change
    // to a tree, for rebuilding the file from the copy when the merge cannot.
    void MergeSaveData(const std::function<bool()>& write, const std::function<void(engine::Json&)>& apply);
    void WriteSaveData(const std::string& section, const std::string& key, engine::Json value);

    // per-category files
    engine::Json& CopyOf(Copy& copy);
    void Reload(Copy& copy);
    void WriteRecord(SAVE_FILES file, const std::string& key, engine::Json value, Copy* refresh);
    static engine::Json CustomerJson(const SaveCustomerInfo& info);
    std::optional<SaveDollInfo> ReadDoll(const engine::Json& doll, const std::string& slotKey) const;
    static std::optional<QuestSaveInfo> ReadQuest(const engine::Json& entry);

    std::string m_strSavePath;
    std::string m_strOriginPath;

    std::optional<engine::Json> m_jsonSaveData;
    Copy m_jsonCustomer{SAVE_FILES::CustomerInfo, {}};
    Copy m_jsonInterior{SAVE_FILES::InteriorInfo, {}};
    Copy m_jsonHarvest{SAVE_FILES::HarvestInfo, {}};
    Copy m_jsonDoll{SAVE_FILES::DollInfo, {}};
    Copy m_jsonQuest{SAVE_FILES::QuestInfo, {}};
    std::optional<DollDict> m_dollDict;
    SaveOrderedMap<Save_General> m_dicGeneralInfo;
};
