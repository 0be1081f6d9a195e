// What a shelf tab tap costs over a full garden: all four shelves bought and
// every one of the 28 places holding a growing pot or drying leaves. The tap
// shows the chosen shelf and brings every record up to the clock; a record
// the catch-up leaves as it was is not written, so the first figure is the
// reading alone and the second adds rewriting the 21 records of the hidden
// shelves (their stages ended meanwhile).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/ui_harvest.h"
#include "game/production/ui_harvest_garden.h"

namespace {

using Section = garden::Section;

int Code(const char* name) { return ItemManager::instance()->Get_ItemInfo(std::string(name))->m_iItemCode; }

struct GardenBench {
    BenchFolder folder{"garden"};
    std::unique_ptr<engine::Harness> harness;
    UI_Harvest* screen = nullptr;

    GardenBench() {
        harness = std::make_unique<engine::Harness>(BenchOptions(folder.path));
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 1, 1, 12, 0, 0));
        harness->LoadScene("Main");
        harness->Step();
        for (const char* shelf : {"item_addharvest1", "item_addharvest2", "item_dry"})
            ItemManager::instance()->Add_Item(Code(shelf), 1);
        Fill(3600.0);
        screen = engine::FindObjectOfType<UI_Harvest>(true);
        screen->gameObject()->SetActive(true);
        harness->Step();
        engine::Debug::Clear();
    }
    // What a shelf tab's button does.
    void Tap(Section section) {
        garden::ChangeSection(section);
        screen->Change_Section(section);
    }
    // Every place's record, its stage ending `seconds` from now.
    void Fill(double seconds) {
        const std::string end = TimeManager::instance()->Calculate_DestTime(static_cast<float>(seconds));
        SaveManager* save = SaveManager::instance();
        for (int shelf = 1; shelf <= 4; ++shelf)
            for (int place = 1; place <= 7; ++place) {
                const std::string key = std::to_string(shelf) + std::to_string(place);
                if (shelf == 4 || place == 7)
                    save->Save_HarvestInfo(key, Code("Freshtea_Leaf"), "FIRST", "NORMAL", end);
                else
                    save->Save_HarvestInfo(key, Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), "FIRST",
                                           "NORMAL", end);
            }
    }
};

// Records the last tap moved on to their second stage.
double Stage2Records() {
    int count = 0;
    for (int shelf = 1; shelf <= 4; ++shelf)
        for (int place = 1; place <= 7; ++place) {
            auto record = SaveManager::instance()->Get_SaveHarvestInfo(std::to_string(shelf) + std::to_string(place));
            if (record && record->m_strLevel == "SECOND") ++count;
        }
    return count;
}

GardenBench& Bench() {
    static GardenBench bench;
    return bench;
}

// Alternates between shelves 1 and 2; nothing changes, nothing is written.
void Garden_TabTap_Unchanged(benchmark::State& state) {
    GardenBench& b = Bench();
    b.Fill(3600.0);
    bool first = false;
    for (auto _ : state) {
        first = !first;
        b.Tap(first ? Section::PLANT_1 : Section::PLANT_2);
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Garden_TabTap_Unchanged)->Unit(benchmark::kMicrosecond);

// Before each tap every record's stage has just ended under a running supply
// buff, which tends it on to the next stage: each record of the shelves not
// shown is caught up and written.
void Garden_TabTap_Rewrites(benchmark::State& state) {
    GardenBench& b = Bench();
    TimeManager* clock = TimeManager::instance();
    bool first = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Each tap restarts a running buff from now; put its start back.
        SaveManager::instance()->Save_GeneralInfo("SupplyBuff", clock->Calculate_DestTime(7200.0f));
        SaveManager::instance()->Save_GeneralInfo("SupplyBuffStart", clock->Calculate_DestTime(-7200.0f));
        b.Fill(-10.0);
        engine::Debug::Clear();
        state.ResumeTiming();
        first = !first;
        b.Tap(first ? Section::PLANT_1 : Section::PLANT_2);
    }
    state.counters["stage 2"] = Stage2Records();
    SaveManager::instance()->Save_GeneralInfo("SupplyBuff", "");
    SaveManager::instance()->Save_GeneralInfo("SupplyBuffStart", "");
}
BENCHMARK(Garden_TabTap_Rewrites)->Unit(benchmark::kMicrosecond);

}  // namespace
