// Binds the ui's DollScreens and DollDressing and the hall's DollJudge to the
// doll workshop, its doll model and its shelves.
#include "game/dolls/dolls_bindings.h"

#include "game/core/provided.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/hall/hall_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/reward_services.h"

namespace {

class Workshop : public DollScreens {
public:
    void HideWorkshopPanels() override {
        if (UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>()) doll->Hide_Panels();
    }
};

class DollModel : public DollDressing {
public:
    void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(doll, graphic);
    }
    void Set_Doll_withSpine(const DollMakeInfo& doll, engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(doll.m_hp, graphic);
    }
    void Set_Doll_withSpine(const std::vector<std::string>& papers, const std::vector<std::string>& colors,
                            engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(papers, colors, graphic);
    }
    // TODO(dolls): a world skeleton is dressed with the doll model.
    void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonAnimation*) override {
        engine::Debug::Log("DollObject: Set_Doll_withSpine world " + doll.m_strSlotKey + " (no doll model yet)");
    }
    void Set_CantSell(const std::string& shelfKey, bool canSell) override {
        if (DollShelf* shelf = DollShelf::OfWorkshop()) shelf->Set_CantSell(shelfKey, canSell);
    }
};

class SetDolls : public DollJudge {
public:
    int JudgeSetDoll(const SaveManager::SaveDollInfo& doll) override { return UI_DollMake::JudgeSetDoll(doll); }
    bool HoldsDoll(const std::optional<SaveManager::SaveDollInfo>& doll) override {
        return !UI_DollMake::IsEmpty(doll);
    }
};

}  // namespace

void BindDollsServices() {
    Provided<DollScreens>::BindStatic<Workshop>();
    Provided<DollDressing>::BindStatic<DollModel>();
    Provided<DollJudge>::BindStatic<SetDolls>();
}
