// What the note book's tea page costs when a filter is chosen: the entries
// are rebuilt from the save every time, here over 200 recipe rows (150 book
// codes, a third of them served), each entry a clone of the slot template.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/book/book_tea_page.h"

using engine::Json;

namespace {

struct TeaPageBench {
    BenchFolder folder{"book"};
    std::unique_ptr<engine::Engine> engine;
    ItemListBookUI* page = nullptr;

    TeaPageBench() {
        engine = std::make_unique<engine::Engine>(BenchOptions(folder.path));
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": [
          {"name": "TeaPage", "active": false, "components": [{"type": "ItemListBookUI",
             "m_itemSlot": {"ref": "TeaPage/Slot"}}],
           "children": [{"name": "Slot", "active": false, "children": [{"name": "Unknown"}, {"name": "NewIcon"}]}]}]})"));
        Json rows = Json::array();
        for (int i = 0; i < 200; ++i)
            rows.push_back({{"ItemCode", std::to_string(3000 + i)},
                            {"Book", std::to_string(3000 + i * 3 / 4)},
                            {"HotnIce", i % 2 ? "1" : "2"}});
        page = engine::FindObjectOfType<ItemListBookUI>(true);
        page->SetRecipes(book::ReadTeaRecipes(rows));
        for (int i = 0; i < 150; i += 3) SaveManager::instance()->Save_BookInfo("Tea", 3000 + i);
        page->gameObject()->SetActive(true);
        engine->Frame(1.0f / 60.0f);
        engine::Debug::Clear();
    }
};

void Book_TeaPageRebuild(benchmark::State& state) {
    static TeaPageBench b;
    for (auto _ : state) {
        b.page->OnClick_All();
        b.engine->Frame(1.0f / 60.0f);  // the old entries go at the end of the frame
    }
}
BENCHMARK(Book_TeaPageRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
