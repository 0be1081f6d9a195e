// Binds the ui's DollScreens and DollDressing and the hall's DollJudge to the
// doll workshop, its doll model and its shelves.
#include "game/dolls/dolls_bindings.h"

#include "game/core/provided.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/items/item_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/hall/hall_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/reward_services.h"

namespace {

// None of the three service classes here has a field: each call looks up its target afresh, so
// they can be bound by type alone.
class Workshop : public DollScreens {
public:
    void HideWorkshopPanels() override {
        // A workshop panel that cannot be found means there is nothing to hide.
        if (UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>()) doll->Hide_Panels();
    }
};

// Turns a make card into the form the doll model draws. The decorations are written through the
// m_dollDecos pointer, so a new DollInfo must already own a list to write into. Fields not
// assigned here keep their defaults.
UI_DollMake::DollInfo FromCard(const DollMakeInfo& card) {
    UI_DollMake::DollInfo doll;
    doll.m_hp = card.m_hp;
    // Special is derived from hp and not carried on the card: hp 0 or 10 counts as special, -1
    // does not.
    doll.m_isSpecial = card.m_hp >= 0;
    doll.m_headImageName = card.m_headImageName;
    doll.m_bodyImageName = card.m_bodyImageName;
    doll.m_earImageName = card.m_earImageName;
    doll.m_legImageName = card.m_legImageName;
    doll.m_tailImageName = card.m_tailImageName;
    doll.m_headThreadCode = card.m_headThreadCode;
    doll.m_bodyThreadCode = card.m_bodyThreadCode;
    doll.m_earThreadCode = card.m_earThreadCode;
    doll.m_legThreadCode = card.m_legThreadCode;
    doll.m_tailThreadCode = card.m_tailThreadCode;
    *doll.m_dollDecos = card.m_dollDecos;
    return doll;
}

class DollModel : public DollDressing {
public:
    void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(doll, graphic);
    }
    void Set_Doll_withSpine(const DollMakeInfo& doll, engine::SkeletonGraphic* graphic) override {
        // A card has no overload of its own in DollObject, hence the conversion first.
        DollObject::Set_Doll_withSpine(FromCard(doll), graphic);
    }
    void Set_Doll_withSpine(const std::vector<std::string>& papers, const std::vector<std::string>& colors,
                            engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(papers, colors, graphic);
    }
    void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonAnimation* world) override {
        DollObject::Set_Doll_withSpine(doll, world);
    }
    // Goes from item code to variable name to set to papers: an item named "Doll_14" gives set
    // "14" and papers such as "paper_head_14". No colours are passed.
    void Set_SetDoll_withSpine(int setItemCode, engine::SkeletonGraphic* graphic) override {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(setItemCode);
        const std::string set = item ? Item_UI_Doll::SetOfItem(item->m_strVariableName) : "";
        // An unknown item code and a name without a set number both end here, and the graphic
        // keeps what it showed before.
        if (set.empty()) {
            engine::Debug::Log("DollObject: item " + std::to_string(setItemCode) + " is no set doll; nothing drawn");
            return;
        }
        DollObject::Set_Doll_withSpine(Item_UI_Doll::SetPapers(set), {}, graphic);
    }
    void Set_CantSell(const std::string& shelfKey, bool canSell) override {
        // Without a workshop shelf the call changes nothing; the flag is handed on as received.
        if (DollShelf* shelf = DollShelf::OfWorkshop()) shelf->Set_CantSell(shelfKey, canSell);
    }
};

class SetDolls : public DollJudge {
public:
    int JudgeSetDoll(const SaveManager::SaveDollInfo& doll) override { return UI_DollMake::JudgeSetDoll(doll); }
    // Takes an optional so that a missing record can be passed straight in; the answer is the
    // reverse of IsEmpty.
    bool HoldsDoll(const std::optional<SaveManager::SaveDollInfo>& doll) override {
        return !UI_DollMake::IsEmpty(doll);
    }
};

}  // namespace

// The implementing classes are private to this source, so the rest of the game reaches them only
// through the interfaces bound here.
void BindDollsServices() {
    Provided<DollScreens>::BindStatic<Workshop>();
    Provided<DollDressing>::BindStatic<DollModel>();
    Provided<DollJudge>::BindStatic<SetDolls>();
}
