#pragma once
// Dressing a doll skeleton ("doll" data) from its record, and the doll
// workshop's storage index of shelf keys (which keys hold dolls, which are
// special, which may be sold) with the area's nine world doll cells.
//
// Dressing builds one skeleton-owned skin from the papers' part skins, moves
// the face bones onto the head's reference bones, tints the "<type>_back"
// image attachments with the thread colours (a coloured copy in the
// skeleton's own skin: the shared data never changes), shows the special and
// repair marks and the accessories. How it fails: a missing skin, bone, slot
// or attachment skips that step with the rest still drawn; a tint that is no
// HTML colour draws white with a log line; nothing throws.
//
// How the index fails: a key without a record or with head code 0 is free;
// a damaged hp below -1 is written back as 0 when the index is rebuilt.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_component.h"
#include "game/core/singleton.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/save_manager.h"

class DollObject : public Singleton<DollObject> {
    ENGINE_COMPONENT(DollObject, engine::Component)
public:
    // Accessory slots; the value name is the slot name and the accessory item's SubInfo.
    enum class DECO_SLOT {
        ear_acc_a, ear_acc_b, head_acc_a, head_acc_b, head_acc_c, head_acc_d, body_acc_a, body_acc_b,
        body_acc_c, tail_acc_a, leg_acc_a, leg_acc_b, back_acc_a, back_acc_b, back_acc_c, end
    };
    static const char* SlotName(DECO_SLOT slot);

    // Saved record or doll record, on a UI or a world skeleton. A null
    // skeleton logs "Null" and draws nothing.
    static void Set_Doll_withSpine(const SaveManager::SaveDollInfo& info, engine::SkeletonGraphic* ui);
    static void Set_Doll_withSpine(const SaveManager::SaveDollInfo& info, engine::SkeletonAnimation* world);
    static void Set_Doll_withSpine(const UI_DollMake::DollInfo& info, engine::SkeletonGraphic* ui);
    static void Set_Doll_withSpine(const UI_DollMake::DollInfo& info, engine::SkeletonAnimation* world);
    // Preview of paper names ("paper_<part>_<N>") with colour codes at the
    // same index; empty codes tint each part with its own paper's tint. No
    // marks, no accessories, only the ear bone moves.
    static void Set_Doll_withSpine(const std::vector<std::string>& imageNames, const std::vector<std::string>& codes,
                                   engine::SkeletonGraphic* ui);

    // Tints the image attachment "<type>_back" (meshes stay as drawn).
    static void Change_AttachmentColor(engine::Skeleton& skeleton, const std::string& type, engine::Color color);
    // Moves `bone` onto the reference bone `boneNum` (skeleton space).
    static void Set_BonePos(engine::Skeleton& skeleton, const std::string& bone, const std::string& boneNum);
    // hp 0..24: repair and special marks; 25..100: special only; below 0: none.
    static void Set_Attachment_Spec(engine::Skeleton& skeleton, int hp);
    // Accessory `attachName` into slot `type` ("_jp" variant in jp; the head
    // accessory d twice for heads with a "cheek_R_<N>" bone).
    static void Change_Parts(engine::Skeleton& skeleton, const std::string& type, const std::string& attachName,
                             int itemCode, const UI_DollMake::DollInfo& info);

    // "#" + the thread item's first tint; white (logged) when it is no colour.
    static engine::Color ThreadColor(int threadCode);
    static engine::Color HtmlColor(const std::string& hex);
    // The N of "paper_<part>_<N>", "" for a name without one.
    static std::string PatternNumber(const std::string& imageName);

    // Unloads the assets no longer referenced, in the background.
    void UnloadAsset_Destroy();
    bool Unloading() const { return m_unloading; }

private:
    engine::Routine Use_UnloadAssets();
    bool m_unloading = false;
};

// One of the workshop area's nine world doll cells ("Doll1".."Doll9").
class DollSlot : public engine::Component {
    ENGINE_COMPONENT(DollSlot, engine::Component)
public:
    // Finds its "Spine" child when the scene sets no skeleton.
    void Awake() override;
    void Init_Doll(int index, const std::optional<UI_DollMake::DollInfo>& info, bool isExist);
    void ClearImages();
    void MakeDoll(const UI_DollMake::DollInfo& info);
    bool Initialize_itemCode(int itemCode);
    bool EXIST() const { return m_isExist; }

    engine::Handle<engine::SkeletonAnimation> m_dollSpine;
    engine::Handle<engine::GameObject> m_baseImage;
    std::vector<engine::Handle<engine::GameObject>> m_images;
    bool m_isExist = false;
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
    // The workshop's index reads the records again and the shelf screen,
    // shown or hidden, goes back to its first page.
    static void Reload_Workshop();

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
    // Shelf dolls of a set ("Doll_<N>" item code), read from the current
    // records: the first leaves locked dolls out, the second counts them too;
    // special dolls count only with checkSpec.
    int Get_DollCount(int setItemCode, bool checkSpec);
    int Get_DollCount_includeLock(int setItemCode, bool checkSpec);
    // Special shelf dolls forming any set, locks not considered.
    int Get_DollCount_Special();
    // Empties the first unlocked shelf doll of the set (special ones only
    // with removeSpec), then rebuilds and resets the shelf screen to shelf 1.
    void Remove_Doll(int setItemCode, bool removeSpec);

    // The cell of an index (0 to 8), or null.
    DollSlot* Slot(int index);

    // Per occupied shelf key: may a hall customer buy it. Read by scripts as m_dollCanSell.
    std::map<std::string, bool> m_canSell;

private:
    int Count(int setItemCode, bool checkSpec, bool includeLock);
    std::vector<std::string> m_keys, m_specialKeys;
};
