// The season notice: once per season pass, when nothing else is on screen,
// the long popup about the running season, with a left button that hides it
// for good (general info "True" under its popup code). Also the quest
// engine's pieces that no control starts: the routines that open every
// feature and the five-heart gift of a finished event.
#include <array>
#include <utility>

#include "engine/core/routine.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/story/quest_manager.h"
#include "game/story/story_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using OPEN = QuestManager::OPEN;
using Flag = AreaManager::Area_Flag;

// Every season opened on a game day after this one has a notice of its own;
// until then one opening notice stood for all of them.
constexpr int kLastOpeningDay = 20210601;
constexpr const char* kOpeningNotice = "simplepopup84";
constexpr std::array<std::pair<const char*, const char*>, 8> kSeasonNotices = {{{"SP_2104", "simplepopup81"},
                                                                                {"SP_2105", "simplepopup79"},
                                                                                {"SP_2107", "simplepopup101"},
                                                                                {"SP_2108", "simplepopup94"},
                                                                                {"SP_2109", "simplepopup103"},
                                                                                {"SP_2110", "simplepopup104"},
                                                                                {"SP_2111", "simplepopup110"},
                                                                                {"SP_2112", "simplepopup111"}}};
constexpr const char* kSeen = "True";
constexpr double kSeeDelay = 2.0;
constexpr double kGiftDelay = 1.0;
constexpr const char* kGiftTitle = "system_0196";
constexpr const char* kGiftText = "system_0197";
constexpr const char* kGiftItem = "Heart";
constexpr int kGiftHearts = 5;

// Opened for the texts without saving: the interior button and these flags;
// the strip opens these areas.
constexpr std::array<OPEN, 8> kTextFlags = {OPEN::HARVEST,  OPEN::SPECIAL_SHOP, OPEN::MAKE_DOLL, OPEN::GIVE_DOLL,
                                            OPEN::GIVE_TEA, OPEN::OOL,          OPEN::ADVENTURE, OPEN::FIX_DOLL};
constexpr std::array<Flag, 3> kTextAreas = {Flag::Tea_Harvest, Flag::Tea_Roasting, Flag::Doll_Spnning};

// The notice's code for the running season on today's game day.
std::string TodaysNotice() {
    const int today = TimeManager::DateNumber(TimeManager::instance()->Get_GameDay_By_String());
    return QuestManager::EventPopupCode(Provided<StorySeason>::Get().CurrentSeasonCode(), today);
}

}  // namespace

// ---- the season notice ------------------------------------------------------------

std::string QuestManager::EventPopupCode(const std::string& seasonCode, int dateNumber) {
    if (dateNumber <= kLastOpeningDay) return kOpeningNotice;
    for (const auto& [season, popup] : kSeasonNotices)
        if (seasonCode == season) return popup;
    return {};
}

std::string QuestManager::See_EventPopup() {
    PopupManager* popups = PopupManager::instance();
    // Never over something the player is looking at, nor during the opening.
    if (popups->CantTurnOff() || UIManager::instance()->IsTutorialActive() || !popups->IsTurnOff_All()) return {};
    const std::string code = TodaysNotice();
    if (code.empty() || SaveManager::instance()->Get_GeneralInfo(code) == kSeen) return {};
    popups->OnClick_RightBox();
    const engine::Handle<QuestManager> self(this);
    popups->Initiate_SimplePopup_long(
        code,
        [self] {
            if (QuestManager* quests = self.get()) quests->NeverSeeAgain();
        },
        {}, ResourceManager::ATLAS::Banner, "", 0, "");
    engine::Debug::Log("QuestManager: the season notice " + code);
    return code;
}

void QuestManager::NeverSeeAgain() {
    // Worked out again: the button may be pressed after the game day turned.
    const std::string code = TodaysNotice();
    if (!code.empty()) SaveManager::instance()->Save_GeneralInfo(code, kSeen);
}

engine::Routine QuestManager::See() {
    co_await engine::WaitForSeconds(kSeeDelay);
    See_EventPopup();
}

// ---- every feature at once ----------------------------------------------------------

void QuestManager::Open_All() {
    for (int type = static_cast<int>(OPEN::INTEROIR); type <= static_cast<int>(OPEN::DOLL_DECO); ++type)
        Open_Area_byType(type);
    engine::Debug::Log("OpenAreaNum + " + SaveManager::instance()->Get_GeneralInfo("OpenArea"));
}

void QuestManager::Open_Everything_forText() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->SetCanOpenInterior(true);
    for (OPEN feature : kTextFlags) m_canOpenSomething[static_cast<size_t>(feature)] = true;
    AreaManager* areas = AreaManager::instance();
    for (Flag area : kTextAreas)
        if (!areas->IsOpen(area)) areas->Open_Area(area);
}

// ---- the event's gift ---------------------------------------------------------------

engine::Routine QuestManager::Clear_AllEventQuest() {
    co_await engine::WaitForSeconds(kGiftDelay);
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr heart = items->Get_ItemInfo(std::string(kGiftItem));
    if (!heart) {
        engine::Debug::LogWarning(std::string("QuestManager: the item table has no \"") + kGiftItem +
                                  "\"; the event's gift is not given");
        co_return;
    }
    PopupManager* popups = PopupManager::instance();
    popups->Initiate_GettingPopup(popups->GetOutputContext(kGiftTitle), kGiftText, heart->m_iItemCode,
                                  PopupManager::POPUP_TYPE::NORMAL);
    items->Add_Item(heart, kGiftHearts);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(kGiftItem, kGiftHearts);
}
