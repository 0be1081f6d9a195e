#pragma once
// Dressing a doll's skeletal graphic, and the doll workshop's storage index
// of shelf keys (which keys hold dolls, which are special, which may be sold).
//
// Dressing is a stand-in until the doll model exists: each call writes one
// debug line and notes what it dressed; the picture shows the head paper's
// sprite on the graphic's "HeadPaper" child image when there is one. A test
// can make the dressing throw, as a record naming parts the skeleton lacks
// would.
//
// How the index fails: a key without a record or with head code 0 is free;
// a damaged hp below -1 is written back as 0 when the index is rebuilt.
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

    // The head paper's sprite name of a record ("" for none).
    static std::string HeadImage(const SaveManager::SaveDollInfo& doll);
    // Shows that sprite on the holder's "HeadPaper" child (an Image or a
    // SpriteRenderer); hides the child for "".
    static void Show_HeadPaper(engine::GameObject* holder, const std::string& imageName);

    // What the last call dressed ("record Shelf_0", "workshop hp 40",
    // "papers tail_1,leg_1"); empty before the first.
    static const std::string& LastDressed();
    // While set, every dressing throws std::runtime_error.
    static void SetFailing(bool failing);
};

// On the workshop area's world shelf; its children "Doll1".."Doll9" show the
// shown shelf's dolls.
class DollShelf : public engine::Component {
    ENGINE_COMPONENT(DollShelf, engine::Component)
public:
    static constexpr int kShelves = 3;
    static constexpr int kSlots = 9;

    // The index of the doll workshop's area; null without that area.
    static DollShelf* OfWorkshop();
    // 1 + the owned extra-shelf items.
    static int UsableShelves();

    void Load_Data();
    const std::vector<std::string>& Get_DollKeys();
    const std::vector<std::string>& Get_SpecialDollKeys();
    // Free keys of the usable shelves, slots 1 to 9 in order.
    std::vector<std::string> Get_EmptySpace() const;
    // False for a key the index does not hold.
    bool CanSell(const std::string& shelfKey) const;
    // Only for a key the index holds.
    void Set_CantSell(const std::string& shelfKey, bool canSell);
    // Shows or hides the world shelf's doll of a cell index (0 to 8).
    void Rest_Shelf(int index, const std::optional<SaveManager::SaveDollInfo>& doll, bool exists);
    // TODO(dolls): counting the shelves' dolls of a set ("Doll_<N>" item code)
    // comes with the doll model; until then no doll counts (one debug line).
    // Special dolls would count only with checkSpec; the first leaves locked
    // dolls out, the second counts them too.
    int Get_DollCount(int setItemCode, bool checkSpec);
    int Get_DollCount_includeLock(int setItemCode, bool checkSpec);

private:
    std::vector<std::string> m_keys, m_specialKeys;
    std::map<std::string, bool> m_canSell;
};
