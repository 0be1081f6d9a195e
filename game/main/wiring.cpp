// Binds what the lower layers ask for to the folders that provide it. This is
// the one place that knows every subsystem; it runs before main().
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/online/season_pass_manager.h"
#include "game/online/server_manager.h"
#include "game/production/area_kitchen.h"
#include "game/story/quest_stub.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/area_manager.h"
#include "game/ui/ui_manager.h"

namespace {

class SavedGeneralInfo : public GeneralInfoService {
public:
    std::string Get(const std::string& key) override { return SaveManager::instance()->Get_GeneralInfo(key); }
    void Save(const std::string& key, const std::string& value) override {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
};

class RunningSeason : public SeasonService {
public:
    std::string CurrentSeasonCode() override { return SeasonPassManager::instance()->m_currentSeasonCode; }
};

class ItemEventRouter : public ItemEvents {
public:
    void MoneyChanged() override { UIManager::instance()->Refresh(); }
    void SoulsCaught(int count) override {
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::CATCH_OOL, count, true);
    }
    void Achieved(Achievement id) override { ServerManager::instance()->Achive(id); }
    void IceTakenAway() override {
        Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen);
        if (auto* kitchen = engine::ComponentAs<Area_Kitchen>(area)) kitchen->Initialize_Recipe();
    }
};

SavedGeneralInfo s_generalInfo;
RunningSeason s_season;
ItemEventRouter s_itemEvents;
QuestStub s_quests;  // TODO(story): the quest engine answers.

[[maybe_unused]] const bool s_bound = [] {
    Provided<GeneralInfoService>::Bind(&s_generalInfo);
    Provided<SeasonService>::Bind(&s_season);
    Provided<ItemEvents>::Bind(&s_itemEvents);
    Provided<QuestQueries>::Bind(&s_quests);
    return true;
}();

}  // namespace
