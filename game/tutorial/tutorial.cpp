/*
 * Counts every replay request, then lifts the block on area moves only if the saved "Tuto" value
 * parses as true.
 */
#include "game/tutorial/tutorial.h"

#include "engine/text/text.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"

ENGINE_REGISTER(Tutorial) {
    t.Field("m_guide_Slide", &Tutorial::m_guide_Slide);
    t.Field("m_iReplayCount", &Tutorial::m_iReplayCount, false);
}

void Tutorial::Replay_Game() {
    ++m_iReplayCount;
    bool finished = false;
    // Text that does not parse as a bool counts as unfinished.
    if (!engine::TryParseBool(SaveManager::instance()->Get_GeneralInfo("Tuto"), finished) || !finished) return;
    AreaManager::instance()->SetMOVEABLE(true);
}
