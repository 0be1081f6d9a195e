#pragma once
// The one facade to the online back end: analytics, achievements, votes,
// event dates, server mails, notices, logins and the cloud archive. This
// edition has no back end: most calls write one debug line and do nothing
// (a callback handed in is never called), nobody is logged in, the user id
// and the notices stay empty. The cloud save and load are real: the save
// folder's files go to and come from platform::CloudStore as plain JSON.
//
// How it fails: a save file that does not read ends the cloud save with
// "simplepopup74" before the archive call, and the save files are never
// changed by a save. A cloud load checks every text it got before it
// touches a file: unless each non-empty one is a JSON object the load is
// refused ("simplepopup74", no restart). It writes temporary files first,
// then renames them over the old ones; on a failure the old files stay (or
// are put back). Once the first file is replaced nothing the running game
// holds is saved until "Splash" loads the loaded game afresh.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/singleton.h"
#include "game/items/item_services.h"

// The cloud data keys; each names one file of the save folder.
enum class DataItem { ItemInfo = 1, DollInfo, SaveData, QuestInfo, HarvestInfo, CustomerInfo, InteriorInfo };

class ServerManager : public Singleton<ServerManager> {
    ENGINE_COMPONENT(ServerManager, engine::Component)
public:
    using ACHICVE = Achievement;
    using Func = std::function<void()>;
    using FuncEvent = std::function<void(const std::string& current, const std::string& previous,
                                         const std::string& start, const std::string& end)>;
    using FuncVoteInit = std::function<void(const std::string& seasonPass, std::int32_t count)>;

    static std::string Name(DataItem key);          // "SaveData"
    static std::string FileOf(DataItem key);        // "SaveData.json"
    static std::optional<DataItem> ParseKey(const std::string& name);  // any letter case

    // ---- no effect in this edition ---------------------------------------------
    void Analytics(const std::string& event, const std::string& name, const std::string& value,
                   std::optional<float> sum = std::nullopt);
    // Kept in order (Reported) so the callers' thresholds can be checked.
    void Achive(ACHICVE id);
    void Show_Achive();
    void Achivement();
    void Get_Vote(const std::string& seasonCode, FuncVoteInit callback);
    void Set_Vote(const std::string& seasonCode);
    void Update_Vote(const std::string& seasonCode, int count);
    void Get_Date(FuncEvent callback);
    void Post_Complete(const std::string& mailItemId, Func callback);
    void Cloud_Save_Item();
    void SetData(const std::pair<std::string, std::string>& pair, bool toast);
    void Get_TitleData();
    void GetInventory();
    void GetData();
    void Confirm();
    void OnInitComplete();

    // ---- with an effect -------------------------------------------------------
    bool Is_GoogleLogin() const { return false; }
    bool Is_Facebook_Login() const { return false; }
    const std::string& Get_Id() const { return m_strId; }
    const std::map<std::string, std::string>& NOTICES() const { return m_dicNotic; }
    void Function();

    // The save folder's files to the cloud store, then the fixed archive to
    // the SDK. True when every key reached the store; on the phone platform
    // only (elsewhere nothing happens and it is false).
    bool Cloud_Save();
    // The store's write and read.
    bool SaveDataToCloud(const std::string& key, const std::string& value);
    std::string GetCloudDataItem(int key);
    // The cloud load from the options, on the phone platform only.
    void Cloud_Load_InGame();
    // The cloud load on every platform.
    void GetCloudData();
    // Writes the texts of the last load over the save files and restarts at
    // "Splash"; false (nothing restarted) when refused or a write failed.
    bool Cloud_Load();

    const std::vector<ACHICVE>& Reported() const { return m_reported; }
    const std::optional<std::map<std::string, std::string>>& ServerData() const { return m_ServerData; }

    std::string m_strId;
    std::map<std::string, std::string> m_dicNotic;
    std::optional<std::map<std::string, std::string>> m_ServerData;

public:  // life cycle
    void Awake() override;

private:
    void Failed(const std::string& why);
    std::vector<ACHICVE> m_reported;
};
