#pragma once
// The saved game: a folder of enciphered JSON files in the persistent data
// folder. The JSON store holds the one parsed tree of each file
// (JsonManager::Hold); every save operation changes that tree and has the
// store rewrite the whole file at once, so nothing is lost when the game is
// killed between two actions.
//
// How it fails: a file that does not read is set aside (its bytes kept, one
// log line) and the game goes on from its tree or the defaults; a file
// changed behind the game's back is read again before it is written over. A
// write that fails returns false and leaves the tree as it was. When no save
// file deciphers under the cipher password the game refuses to start and
// touches nothing (StartRefused). A first run whose writes fail is repeated,
// from the missing steps, at the next start.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/math/math.h"
#include "game/core/json_manager.h"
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

    // True when the last save manager to start found save files of which none
    // deciphers under the setting "cipher.password": it logged one error,
    // asked the application to quit and wrote nothing. The executable then
    // exits with status 1.
    static bool StartRefused();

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
    // Saves return false when the file could not be written; what the game
    // reads back is then what it was before. A value equal to the saved one
    // writes nothing.
    bool Save_GeneralInfo(const std::string& key, const std::string& value);
    // "" when the key is absent or does not hold a text.
    std::string Get_GeneralInfo(const std::string& key);

    bool CanDisplay_HowTo(AREA area);
    bool Save_DisplayHowTo(AREA area);

    bool Save_InventoryInfo(int slot, const std::vector<int>& codes);
    // Ten codes, or nothing when the slot was never saved.
    std::optional<std::vector<int>> Get_InventoryInfo(int slot);

    bool Save_KichenDisplayInfo(int display, const std::vector<int>& codes);
    std::vector<int> Get_KichenDisplayInfo(int display);  // twelve codes

    bool Save_KichenManufactoryInfo(int cup, const std::vector<int>& codes);
    std::vector<int> Get_KichenManufactoryInfo();  // empty when never saved

    bool Save_StaticInteior(int wall, int table, int coaster);
    std::vector<int> Get_StaticInteiorInfo();  // empty when never saved

    // key is "Tea" or "Doll".
    bool Save_BookInfo(const std::string& key, int code);
    bool Book_Contain(const std::string& key, int code);
    std::optional<std::vector<int>> Get_SaveBookInfo(const std::string& key);

    const std::string& DEFAULT_PATH() const { return m_strSavePath; }
    // The save files were replaced on disk under the running game (a cloud
    // load): from now on nothing it holds is written over them; the next
    // start reads them afresh. Stop_Writes(false) after they were put back.
    void Stop_Writes(bool stop = true) { m_writesStopped = stop; }
    bool WritesStopped() const { return m_writesStopped; }
    const std::string& ORIGIN_PATH() const { return m_strOriginPath; }
    bool BANNER_USE() const { return m_isBannerUse; }

    // ---- per-category files ---------------------------------------------------
    // Items: from the held tree, which is read again whenever the file
    // changed since the game last read or wrote it.
    std::optional<SaveItemInfo> Get_SaveItemInfo(int code);
    // Every saved item record by code, from one read.
    std::unordered_map<int, SaveItemInfo> Get_SaveItemInfos();
    bool Save_ItemInfo(const SaveItemInfo& info);
    // The registry's live record (ItemManager::ItemInfo) or anything else with
    // the same fields.
    template <class Info>
        requires(!std::is_same_v<Info, SaveItemInfo> && requires(const Info& i) {
            i.m_iItemCode; i.m_iItemCount; i.m_isBuying; i.m_iEnduarance;
        })
    bool Save_ItemInfo(const Info& info) {
        return Save_ItemInfo(SaveItemInfo{static_cast<int>(info.m_iItemCode), static_cast<int>(info.m_iItemCount),
                                   static_cast<bool>(info.m_isBuying), static_cast<int>(info.m_iEnduarance)});
    }
    // Writes a starting item's entry; nothing for other codes.
    std::optional<SaveItemInfo> Set_InitItemData(int code);

    bool Save_CustomerInfo(int seat, const SaveCustomerInfo& info);
    // A seat without a record is saved blank and returned blank.
    SaveCustomerInfo Get_SaveCustomerInfo(int seat);

    std::vector<SaveInteriorInfo> Get_All_SaveInteriorInfo();
    bool Save_InteriorInfo(const SaveInteriorInfo& info);
    // One rewrite of the file for all records.
    bool Save_InteriorInfo_All(const std::vector<PlacedInterior>& placed);
    std::vector<SaveInteriorInfo> Get_SaveInteriorInfoList(const std::vector<PlacedInterior>& placed);
    bool Save_InteriorInfo_All(const std::vector<SaveInteriorInfo>& records);

    bool Save_HarvestInfo(const std::string& slotKey, int pot, int dirt, int item, const std::string& level,
                          const std::string& condition, const std::string& lastTime);
    bool Save_HarvestInfo(const std::string& slotKey, int item, const std::string& level,
                          const std::string& condition, const std::string& lastTime);
    std::optional<SaveHarvestInfo> Get_SaveHarvestInfo(const std::string& slotKey);

    // False (and nothing written) for more than five parts or threads, and
    // false when the file could not be written (the doll map unchanged).
    bool Save_DollInfo(const std::string& slotKey, const std::string& name, const std::vector<int>& parts,
                       const std::vector<int>& threads, int hp, bool isLock, const DecoMap& decos = {});
    // The whole record under a key (its own key field is not read).
    bool Save_DollInfo(const std::string& slotKey, const SaveDollInfo& doll);
    std::optional<SaveDollInfo> Get_SaveDollInfo(const std::string& slotKey);
    using DollDict = SaveOrderedMap<std::optional<SaveDollInfo>>;
    const DollDict& Get_AllDollInfo();
    DollDict Get_AllDollInfo_fromJson();

    bool Save_Quest(const std::string& code, const std::string& time, int number, int complete,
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
    // One value a write sets: root[key], or root[section][key].
    struct Change {
        std::string section;
        std::string key;
        engine::Json value;
    };
    using Held = JsonManager::Held;

    static const std::string& File(SAVE_FILES file);
    std::string PathOf(const std::string& fileName) const { return m_strSavePath + "/" + fileName; }

    // start-up
    bool RefuseForeignSave();
    void FirstRun();
    bool TryCompleteFirstRun();
    bool RunFirstRunSetUp();

    // held trees and writes
    // A save file's tree as the store holds it, held on first use: an object,
    // empty when the file is missing or does not read.
    const engine::Json& Tree(const std::string& fileName);
    void Load(const std::string& fileName);
    // One log line for a file that did not read; `fallback` says what the
    // game does instead.
    void LogUnread(const std::string& fileName, const JsonManager::Holding& holding, const char* fallback) const;
    // Brings the held tree up to the file before a write: a changed file is
    // read again, a damaged one set aside. Stuck when a damaged file could not
    // be moved aside, so nothing may be written over it.
    JsonManager::Holding Refresh(const std::string& fileName);
    // Sets the values in the held tree and rewrites the file when any changed
    // (or the file is missing). False, with the tree as it was, when the file
    // could not be written.
    bool Commit(const std::string& fileName, std::vector<Change> changes);

    // "SaveData.json"
    void LoadSaveData();
    // The held tree had sections of the wrong type replaced: the file's bytes
    // are set aside first (their new path in asidePath). False when they
    // could not be, and nothing may be written.
    bool SetAsideWrongSections(const std::vector<std::string>& wrong, std::string* asidePath = nullptr);
    const engine::Json& SaveData();
    bool CommitSaveData(std::vector<Change> changes);
    bool WriteSaveData(const std::string& section, const std::string& key, engine::Json value);

    // per-category files
    static engine::Json CustomerJson(const SaveCustomerInfo& info);
    static engine::Json ItemJson(const SaveItemInfo& info);
    static std::optional<SaveItemInfo> ReadItem(int code, const engine::Json& entry);
    const engine::Json& CurrentItems();
    std::optional<SaveDollInfo> ReadDoll(const engine::Json& doll, const std::string& slotKey) const;
    static std::optional<QuestSaveInfo> ReadQuest(const engine::Json& entry);

    std::string m_strSavePath;
    std::string m_strOriginPath;

    // "SaveData.json", or the first run's file while that is pending.
    std::string m_mainFile = kSaveDataFile;
    std::optional<DollDict> m_dollDict;
    SaveOrderedMap<Save_General> m_dicGeneralInfo;
    // The first run's writes did not all succeed: "SaveData.json" is still
    // the pending file, and the set-up is tried again before its next write.
    bool m_firstRunPending = false;
    // The save files do not read under the password: nothing is read or written.
    bool m_refused = false;
    bool m_writesStopped = false;
};
