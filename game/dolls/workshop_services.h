#pragma once
// What the doll workshop's hub and shelf slots ask of the folders above the
// dolls: the quests' feature unlocks and doll checks (story), the shop
// screens (shop) and the tutorial's hooks (tutorial). Bound in game/main;
// unbound, every feature reads as locked, no shop opens and no tutorial runs,
// each call leaving one debug line, so a dolls test that links nothing above
// never crashes.
#include <string>

#include "engine/core/engine.h"

class WorkshopServices {
public:
    static constexpr const char* kServiceName = "WorkshopServices";
    virtual ~WorkshopServices() = default;

    // The quests' unlockable features the workshop gates on (QuestManager::OPEN).
    enum class Feature { SPECIAL_SHOP = 3, MAKE_DOLL = 6, FIX_DOLL = 11, DOLL_DECO = 12 };
    virtual bool CanUseHere(Feature feature) { return false; }
    // The doll quests look at the shelves again (after a lock changed).
    virtual void Check_DollRandomQuest() {}

    // The currency shop on category "Item", a sub-category of it, scrolled to
    // an item's variable name when one is given.
    virtual void Open_CurrencyShop(const std::string& subCategory, const std::string& scrollTo) {
        engine::Debug::Log("WorkshopServices: Open_CurrencyShop " + subCategory + " " + scrollTo + " (no shop)");
    }
    virtual void Open_SpecialShop() { engine::Debug::Log("WorkshopServices: Open_SpecialShop (no shop)"); }
    // The accessory editor.
    virtual void Open_DollDeco() { engine::Debug::Log("WorkshopServices: Open_DollDeco (no shop)"); }
    // The random decoration shop, from the editor's "+" entry.
    virtual void Open_DollDecoShop() { engine::Debug::Log("WorkshopServices: Open_DollDecoShop (no shop)"); }
    // No shop screen is shown (StoreManager::IsTurnOff_Shop), so the editor may take the back key.
    virtual bool IsTurnOff_Shop() { return true; }

    // A guided tutorial runs (TutorialManager::IsTuto).
    virtual bool IsTuto() { return false; }
    // The doll tutorial's hooks: the making button, a doll tapped on the shelf, the lock button.
    enum class Hook { DollCreate, Doll, Lock };
    virtual void Tutorial_Hook(Hook hook) {}
    // The scripted opening's step index, and its jump to the doll-making page.
    virtual int OpeningStep() { return 0; }
    virtual void Opening_ToDollMake() {}
};
