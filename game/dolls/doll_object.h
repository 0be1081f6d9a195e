#pragma once
// Dressing a doll's skeletal graphic, and the doll shelf's sell flags.
// Stand-in until the doll model and the shelves exist: each call writes one
// debug line with its arguments and notes what it dressed; a test can make
// the dressing throw, as a record naming parts the skeleton lacks would.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_component.h"
#include "game/items/save_manager.h"

// TODO(dolls): the custom skin from the papers, threads, durability marks
// and accessories comes with the doll model.
class DollObject {
public:
    static void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic* graphic);
    static void Set_Doll_withSpine(int hp, engine::SkeletonGraphic* graphic);
    static void Set_Doll_withSpine(const std::vector<std::string>& paperImages,
                                   const std::vector<std::string>& colorCodes, engine::SkeletonGraphic* graphic);

    // What the last call dressed ("record Shelf_0", "workshop hp 40",
    // "papers tail_1,leg_1"); empty before the first.
    static const std::string& LastDressed();
    // While set, every dressing throws std::runtime_error.
    static void SetFailing(bool failing);
};

// TODO(dolls): the shelf index, its slots and selling come with the shelves.
// Here the flags are only kept, by key.
class DollShelf : public engine::Component {
    ENGINE_COMPONENT(DollShelf, engine::Component)
public:
    // The shelf of the doll workshop's area; null without that area.
    static DollShelf* OfWorkshop();
    void Set_CantSell(const std::string& shelfKey, bool canSell);
    // Whether the key was marked, and how; none when never marked.
    std::optional<bool> CanSell(const std::string& shelfKey) const;

private:
    std::map<std::string, bool> m_canSell;
};
