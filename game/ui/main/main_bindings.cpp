/*
 * Forwards the HubScreen calls to the UI manager, the main screen and the title area. Hub keeps no
 * state and looks its targets up on each call, so it holds no pointer to a screen that may go
 * away.
 */
#include "game/ui/main/main_bindings.h"

#include "game/core/provided.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/area_title.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/widgets/screen_services.h"

namespace {

class Hub : public HubScreen {
public:
    void Clear_GetItemCodeList(const std::string& subCategory) override {
        UIManager::instance()->Clear_GetItemCodeList(subCategory);
    }
    void Refresh() override { UIManager::instance()->Refresh(); }
    void Set_MainUI(bool activeMoney, bool activeOther) override {
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(activeMoney, activeOther);
    }
    engine::Component* ShownTutorialPanel() override {
        UIManager* hub = UIManager::instance();
        // The panel is returned only while the tutorial is active, so null here does not mean that
        // no panel exists.
        return hub->IsTutorialActive() ? hub->UI_TUTO() : nullptr;
    }
    void Init_StoryWidget(const std::string& chapter) override {
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Init_StoryWidget(chapter);
    }
    engine::GameObject* NoteObject() override {
        UI_Main* main = UIManager::instance()->UI_MAIN();
        // Null either when there is no main screen or when its note object is gone.
        return main ? main->m_noteUI.get() : nullptr;
    }
    void OpenTitleDoor() override {
        // An absent area yields no title, and the request is then dropped without effect.
        if (auto* title = engine::ComponentAs<Area_Title>(AreaManager::instance()->Get_Area(AreaFlag::Title)))
            title->Anim_Start();
    }
};

}  // namespace

void BindMainScreenServices() { Provided<HubScreen>::BindStatic<Hub>(); }
