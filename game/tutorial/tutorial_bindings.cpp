// Binds the ui's TutorialService, TutorialHooks, RewardTutorial and
// TermsServices, the hall's BillTutorials and the story's StoryTutorials to
// the tutorial manager and the opening panel.
#include "game/tutorial/tutorial_bindings.h"

#include "game/core/provided.h"
#include "game/hall/hall_bill_services.h"
#include "game/story/story_services.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/ui_services.h"

namespace {

// The panel arrives as a plain Component, so both calls cast it first; when the cast gives null,
// the call does nothing and logs nothing.
class Opening : public TutorialService {
public:
    void Replay_Game(engine::Component* openingPanel) override {
        if (auto* tutorial = engine::ComponentAs<Tutorial>(openingPanel)) tutorial->Replay_Game();
    }
    void Hide_SlideGuide(engine::Component* openingPanel) override {
        if (auto* tutorial = engine::ComponentAs<Tutorial>(openingPanel))
            if (engine::GameObject* slide = tutorial->m_guide_Slide.get()) slide->SetActive(false);
    }
};

// Keeps no state: IsTuto reads the manager's m_isTuto at the moment of the call, and the four
// clicks end as debug lines there.
class Guides : public TutorialHooks {
public:
    bool IsTuto() override { return TutorialManager::instance()->IsTuto(); }
    void OnClick_Note() override { TutorialManager::instance()->OnClick_Note(); }
    void OnClick_Menu() override { TutorialManager::instance()->OnClick_Menu(); }
    void OnClick_Shop() override { TutorialManager::instance()->OnClick_Shop(); }
    void GoBack_Hall() override { TutorialManager::instance()->GoBack_Hall(); }
};

// IsClear goes to the manager, which answers true for any category, while the popup goes to the
// opening panel.
class QuestTutorials : public StoryTutorials {
public:
    bool IsClear(const std::string& category) override { return TutorialManager::instance()->IsClear(category); }
    void Instantiate_Popup() override {
        // The panel is looked up on each call, since this interface, unlike TutorialService, is
        // not handed one.
        if (auto* opening = engine::ComponentAs<Tutorial>(UIManager::instance()->UI_TUTO()))
            opening->Instantiate_Popup();
        else
            engine::Debug::Log("Tutorial: Instantiate_Popup: no opening panel");
    }
};

class RewardGuides : public RewardTutorial {
public:
    void Check_Condition(Condition condition, int count, bool tutoRightNow) override {
        // The cast carries over only the number, so both enums must keep equal values: a Condition
        // of 6 arrives as CATCH_OOL, whatever its own name.
        TutorialManager::instance()->Check_Condition(static_cast<TutorialManager::TUTO_CONDITION>(condition), count,
                                                     tutoRightNow);
    }
    bool Start_Tutorial_Adventure() override {
        // Start_Tutorial refuses only spinning_help and dollrepair by state, so this returns true
        // unless m_isTuto is set, and StartedState() then gives adventure.
        return TutorialManager::instance()->Start_Tutorial(TutorialManager::STATE::adventure, false);
    }
};

}  // namespace

// The first four bindings pair an interface with an adapter above; the last two name the interface
// itself as implementation, so its own method bodies answer.
void BindTutorialServices() {
    Provided<TutorialService>::BindStatic<Opening>();
    Provided<TutorialHooks>::BindStatic<Guides>();
    Provided<RewardTutorial>::BindStatic<RewardGuides>();
    Provided<StoryTutorials>::BindStatic<QuestTutorials>();
    // TODO(tutorial): the tea bill asks the tutorials; until they exist none may start.
    Provided<BillTutorials>::BindStatic<BillTutorials>();
    // TODO(tutorial): the opening tutorial after the terms; the stand-in logs.
    Provided<TermsServices>::BindStatic<TermsServices>();
}
