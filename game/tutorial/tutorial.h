#pragma once
// The scripted opening's panel, reached through the screen hub (UI_TUTO).
// While its object is shown the hub reports the opening as active.
#include "engine/core/engine.h"

// TODO(tutorial): the opening's steps, chat and pointer come with the
// tutorial. Replay_Game here only frees moves between areas once the opening
// was finished, and counts its calls.
class Tutorial : public engine::Component {
    ENGINE_COMPONENT(Tutorial, engine::Component)
public:
    // When general "Tuto" reads True: moves between areas are allowed again.
    void Replay_Game();
    // TODO(tutorial): ends the opening after the cut scene "FirstEncounter"
    // (money, "Tuto", sign board, acquisition popup); one debug line until
    // the opening's steps exist.
    void Instantiate_Popup() { engine::Debug::Log("Tutorial: Instantiate_Popup (no opening yet)"); }

    engine::Handle<engine::GameObject> m_guide_Slide;
    int m_iReplayCount = 0;
    // TODO(tutorial): the opening's current step; the steps advance it. The
    // sink ignores drops while the panel is shown and this is below 29.
    int m_currentTutoIndex = 0;
};
