// Every service a lower folder declares is bound before main() by the game
// library alone, as the game, the tests and the benchmarks link it: one row
// per interface, under the folder whose registration binds it, so a
// registration dropped from game/main's list shows by name.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/core/core_services.h"
#include "game/core/database_services.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/hall/hall_bill_services.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/hall_services.h"
#include "game/hall/serving_services.h"
#include "game/hall/tray_services.h"
#include "game/items/item_services.h"
#include "game/production/kitchen_services.h"
#include "game/ui/book/book_services.h"
#include "game/ui/main/area_title.h"
#include "game/ui/main/main_services.h"
#include "game/ui/options/option_services.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/ui_services.h"

namespace {

using Row = std::pair<const char*, bool>;

template <class I>
Row Bound() {
    return {I::kServiceName, Provided<I>::IsBound()};
}

TEST(Wiring, EveryServiceIsBoundBeforeMain) {
    const std::vector<Row> rows = {
        // items
        Bound<GeneralInfoService>(),
        Bound<ItemCodeService>(),
        // ui, by room
        Bound<TextSource>(),
        Bound<ToastService>(),
        Bound<HubScreen>(),
        Bound<NoteBookScreen>(),
        Bound<OptionScreen>(),
        // hall
        Bound<HallService>(),
        Bound<TrayService>(),
        // production
        Bound<KitchenMenu>(),
        Bound<BookProduction>(),
        Bound<RoastingState>(),
        // dolls
        Bound<DollScreens>(),
        Bound<DollDressing>(),
        Bound<DollJudge>(),
        // story
        Bound<QuestQueries>(),
        Bound<StoryScreens>(),
        Bound<BookStories>(),
        Bound<RewardStory>(),
        // shop
        Bound<AdService>(),
        Bound<ShopService>(),
        Bound<ShopScreens>(),
        Bound<RewardShop>(),
        Bound<ShopRows>(),
        // online
        Bound<SeasonService>(),
        Bound<OnlineService>(),
        Bound<OnlineScreens>(),
        Bound<RewardOnline>(),
        // tutorial
        Bound<TutorialService>(),
        Bound<TutorialHooks>(),
        Bound<RewardTutorial>(),
        Bound<BillTutorials>(),
        Bound<TermsServices>(),
        // game/main: its own and the adapters that span folders
        Bound<TitleServices>(),
        Bound<ItemEvents>(),
        Bound<HubPanelTypes>(),
        Bound<VisitServices>(),
        Bound<ServingServices>(),
        Bound<TrayTargets>(),
        Bound<KitchenHooks>(),
    };
    for (const auto& [name, bound] : rows) EXPECT_TRUE(bound) << name << " is not bound";
}

}  // namespace
