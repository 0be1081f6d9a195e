// What a frame of the doll making page costs with a whole doll chosen and
// the thread list open while nothing changes: the part rules and the make
// check run, the list re-applies its centred thread, and the preview's skin
// is not rebuilt (the figure reports how many times it was).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/dolls/select_scroll_threat.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/ui/main/ui_manager.h"

namespace {

using BODY_TYPE = UI_Doll_AddButton::BODY_TYPE;

// The constructor brings the page into the measured state, and the benchmark then only steps the
// harness and reads counters. The order matters: the scene is loaded and stepped before its panels
// are looked up, the page is made active before it is filled, and stock is set before threads are
// taken. ImageOf and CodeOf turn a part type into the doll record's matching field, so one loop
// can fill all five parts.
struct MakingBench {
    // Declared before the harness, so its path is ready for the options and it is destroyed after
    // the harness.
    BenchFolder folder{"doll-making"};
    std::unique_ptr<engine::Harness> harness;
    UI_DollMake* page = nullptr;

    MakingBench() {
        harness = std::make_unique<engine::Harness>(BenchOptions(folder.path));
        harness->LoadScene("Main");
        harness->Step();
        UI_Doll* workshop = UIManager::instance()->Get_Panel<UI_Doll>();
        workshop->gameObject()->SetActive(true);
        engine::GameObject* go = workshop->m_dollMakeUI.get();
        go->SetActive(true);
        harness->Step();
        page = go->GetComponent<UI_DollMake>();
        ItemManager* items = ItemManager::instance();
        const struct {
            BODY_TYPE type;
            const char* part;
            const char* paper;
        } parts[] = {{BODY_TYPE::head, "head", "paper_head_1"},
                     {BODY_TYPE::body, "body", "paper_body_1"},
                     {BODY_TYPE::ear, "ear", "paper_ear_1"},
                     {BODY_TYPE::leg, "leg", "paper_leg_1"},
                     {BODY_TYPE::tail, "tail", "paper_tail_1"}};
        const ItemManager::ItemInfoPtr thread = items->Get_ItemInfo("thread_27");
        // All five parts take this same thread, so its count is raised before the first Take.
        thread->m_iItemCount = 10;
        for (const auto& p : parts) {
            const ItemManager::ItemInfoPtr paper = items->Get_ItemInfo(p.paper);
            paper->m_iItemCount = 1;
            // The call binds before the member access: for head these two lines set
            // m_headImageName and m_headCode.
            page->m_dollInfo.*ImageOf(p.type) = paper->m_strMainSpriteName;
            page->m_dollInfo.*CodeOf(p.type) = paper->m_iItemCode;
            page->Take(p.part, thread->m_iItemCode);
        }
        page->Check_ThreatOpen();
        // The head slot's list stays open over the frames measured.
        if (UI_Doll_ThreatChoose* panel = page->m_threatChoose.get())
            if (Button_Threat* slot = panel->Slot("head")) slot->OnClick();
        // These frames run before the benchmark reads its baseline, so skins built in them are not
        // counted.
        harness->Step();
        harness->Step();
        engine::Debug::Clear();
    }
    // Yields a pointer to a member, not to a string, so it needs no doll at hand. Tail leaves the
    // switch for the final return, which also serves a value not listed.
    static std::string UI_DollMake::DollInfo::*ImageOf(BODY_TYPE type) {
        switch (type) {
            case BODY_TYPE::head: return &UI_DollMake::DollInfo::m_headImageName;
            case BODY_TYPE::body: return &UI_DollMake::DollInfo::m_bodyImageName;
            case BODY_TYPE::ear: return &UI_DollMake::DollInfo::m_earImageName;
            case BODY_TYPE::leg: return &UI_DollMake::DollInfo::m_legImageName;
            case BODY_TYPE::tail: break;
        }
        return &UI_DollMake::DollInfo::m_tailImageName;
    }
    // Must pair types with parts just as ImageOf does, or a doll would carry one part's picture
    // under another's code.
    static int UI_DollMake::DollInfo::*CodeOf(BODY_TYPE type) {
        switch (type) {
            case BODY_TYPE::head: return &UI_DollMake::DollInfo::m_headCode;
            case BODY_TYPE::body: return &UI_DollMake::DollInfo::m_bodyCode;
            case BODY_TYPE::ear: return &UI_DollMake::DollInfo::m_earCode;
            case BODY_TYPE::leg: return &UI_DollMake::DollInfo::m_legCode;
            case BODY_TYPE::tail: break;
        }
        return &UI_DollMake::DollInfo::m_tailCode;
    }
};

MakingBench& Bench() {
    // Built on the first call and kept, since the library may call the benchmark function several
    // times while settling the iteration count.
    static MakingBench bench;
    return bench;
}

void DollMaking_FrameWithThreadListOpen(benchmark::State& state) {
    MakingBench& b = Bench();
    // The count covers the page's whole life, so only the difference belongs to this run: 3 before
    // and 3 after report 0.
    const int builds = b.page->SkinBuilds();
    for (auto _ : state) b.harness->Step();
    state.counters["skin_rebuilds"] = b.page->SkinBuilds() - builds;
    UI_Doll_ThreatChoose* panel = b.page->m_threatChoose.get();
    SelectScroll_Threat* list = panel ? panel->Scroll() : nullptr;
    // A 0 here means the list was missing or hidden at the end, so the timing does not stand for
    // an open list.
    state.counters["list_open"] = list && list->gameObject()->activeInHierarchy() ? 1 : 0;
}
BENCHMARK(DollMaking_FrameWithThreadListOpen);

}  // namespace
