/*
 * Turns a doll record into a dressed skeleton and keeps track of which shelf keys hold dolls.
 * Dressing runs in a fixed order: part skins merged into one custom skin, bones moved to reference
 * bones, threads tinted, then marks and accessories shown; the bone step resets the slots, so
 * anything shown earlier would be lost. The shelf side caches occupied keys in m_keys but reads
 * the records again for every count, and Load_Data rebuilds the cache after a removal. World cells
 * receive their doll through Rest_Shelf, which hands the converted record to the cell's own
 * dressing call.
 */
#include "game/dolls/doll_object.h"

#include <algorithm>
#include <array>

#include "engine/core/routine.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/language_manager.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"

ENGINE_REGISTER(DollObject) {}
ENGINE_REGISTER(DollShelf) { t.Field("m_dollCanSell", &DollShelf::m_canSell, false); }
ENGINE_REGISTER(DollSlot) {
    t.Field("m_dollSpine", &DollSlot::m_dollSpine);
    t.Field("m_baseImage", &DollSlot::m_baseImage);
    t.Field("m_isExist", &DollSlot::m_isExist, false);
}

namespace {
using Skeleton = engine::Skeleton;

// An item the manager does not know counts as 0 owned.
int OwnedCount(const char* variableName) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(variableName);
    return info ? info->m_iItemCount : 0;
}

// The pieces of "paper_<part>_<N>": {part, N}; empty for a name without both.
std::optional<std::pair<std::string, std::string>> PaperPieces(const std::string& imageName) {
    // The first piece is not compared with "paper", and pieces after the third are ignored:
    // "paper_leg_12" and "paper_leg_12_x" both give {"leg", "12"}.
    const std::vector<std::string> pieces = engine::Split(imageName, '_');
    if (pieces.size() < 3 || pieces[1].empty() || pieces[2].empty()) return std::nullopt;
    return std::make_pair(pieces[1], pieces[2]);
}

// The data skin of a paper: "<part>/<N>", "legs/<N>" for the legs.
std::string PartSkinName(const std::string& imageName) {
    // "paper_head_7" becomes "head/7", while "paper_leg_3" becomes "legs/3", because only the leg
    // skins sit under a plural folder.
    auto pieces = PaperPieces(imageName);
    if (!pieces) return "";
    return pieces->first + (pieces->first == "leg" ? "s/" : "/") + pieces->second;
}

// An empty name means the doll has no such part and is skipped silently; a name that cannot be
// split is logged. A well-formed name whose skin is absent from the data is skipped without a log
// line, and the other parts are still added.
void AddPartSkin(Skeleton& skeleton, engine::Skin& custom, const std::string& imageName) {
    if (imageName.empty()) return;
    const std::string name = PartSkinName(imageName);
    if (name.empty()) {
        engine::Debug::LogWarning("DollObject: paper name without its number: " + imageName);
        return;
    }
    std::shared_ptr<const engine::Skin> data = skeleton.FindSkin(name);
    if (!data) return;
    std::shared_ptr<engine::Skin> newOne = skeleton.CopySkin(*data, "newOne");
    custom.AddSkin(*newOne);
}

// Shows an attachment when the slot and attachment exist; a missing one is skipped.
bool TryShow(Skeleton& skeleton, const std::string& slot, const std::string& attachment) {
    // Both lookups come first, so a missing slot or attachment is an ordinary false; the catch
    // covers an error the skeleton still raises. Change_Parts uses the result to log an accessory
    // that could not be shown.
    if (!skeleton.FindSlot(slot) || !skeleton.HasAttachment(slot, attachment)) return false;
    try {
        skeleton.SetAttachment(slot, attachment);
        return true;
    } catch (const engine::SkeletonError& e) {
        engine::Debug::LogWarning(std::string("DollObject: ") + e.what());
        return false;
    }
}

// A fresh skin on a UI skeleton: rebuilt from its data, no earlier skin left.
void ResetUi(engine::SkeletonHost& host) {
    // The skeleton is fetched only after the rebuild, so the reference belongs to the rebuilt
    // state. A skin present after it is replaced by a new, empty "default" one.
    host.Initialize(true);
    Skeleton& skeleton = host.skeleton();
    if (skeleton.GetSkin()) skeleton.SetSkin(skeleton.CreateSkin("default"));
}

// The slots return to setup pose after the skin is set, so that they pick their attachments from
// the new skin. A UI skeleton gets a world transform update and a second slot reset on top.
void ApplySkin(Skeleton& skeleton, std::shared_ptr<engine::Skin> custom, bool ui) {
    skeleton.SetSkin(std::move(custom));
    skeleton.SetSlotsToSetupPose();
    if (!ui) return;
    skeleton.UpdateWorldTransform();
    skeleton.SetSlotsToSetupPose();
}

// The ear bone takes its head reference's scale, local rotation and skeleton position.
void FitEar(Skeleton& skeleton, const std::string& headN) {
    // Unlike Set_BonePos, this copies the local rotation and does not update the world transform.
    // The caller has to update afterwards: PlaceBones does so for world skeletons, Dress and the
    // preview at their end for UI ones.
    engine::Bone* ear = skeleton.FindBone("ear");
    const engine::Bone* ref = skeleton.FindBone("ear_" + headN);
    if (!ear || !ref) return;
    ear->SetScaleX(ref->GetScaleX());
    ear->SetScaleY(ref->GetScaleY());
    ear->SetRotation(ref->GetRotation());
    ear->SetSkeletonPosition(ref->GetSkeletonPosition());
}

struct PartTint {
    const std::string* imageName;
    int threadCode;
    std::vector<const char*> types;
};

// Without both a head and an ear nothing moves, not even hand and tail. The side ear follows the
// ear's number and the face bones follow the head's: head 4 with ear 2 gives "ear_side_2" but
// "eye_4" and "neck_4".
void PlaceBones(Skeleton& skeleton, const UI_DollMake::DollInfo& info, bool ui) {
    if (info.m_headImageName.empty() || info.m_earImageName.empty()) return;
    const std::string headN = DollObject::PatternNumber(info.m_headImageName);
    const std::string earN = DollObject::PatternNumber(info.m_earImageName);
    DollObject::Set_BonePos(skeleton, "ear_side", "ear_side_" + earN);
    for (const char* bone : {"ear", "eye", "nose", "cheek_L", "cheek_R", "neck"})
        DollObject::Set_BonePos(skeleton, bone, std::string(bone) + "_" + headN);
    // A leg or tail name without a number leaves a reference name ending in "_"; Set_BonePos moves
    // nothing when no such bone exists.
    DollObject::Set_BonePos(skeleton, "hand", "hand_" + DollObject::PatternNumber(info.m_legImageName));
    DollObject::Set_BonePos(skeleton, "tail_root", "tail_root_" + DollObject::PatternNumber(info.m_tailImageName));
    // Runs after the loop has already placed "ear", and replaces the skeleton-space rotation set
    // there with the reference's local one.
    FitEar(skeleton, headN);
    if (ui) return;
    skeleton.UpdateWorldTransform();
    skeleton.SetSlotsToSetupPose();
}

// A code of 0 or below means no thread was chosen, and the part keeps its drawn colour. Legs and
// ears have two slots each, so their one thread colours both.
void TintThreads(Skeleton& skeleton, const UI_DollMake::DollInfo& info) {
    const std::array<std::pair<int, std::vector<const char*>>, 5> tints{{
        {info.m_legThreadCode, {"leg_F", "leg_B"}},
        {info.m_tailThreadCode, {"tail"}},
        {info.m_headThreadCode, {"head"}},
        {info.m_bodyThreadCode, {"body"}},
        {info.m_earThreadCode, {"ear", "ear_B"}},
    }};
    for (const auto& [code, types] : tints) {
        if (code <= 0) continue;
        const engine::Color color = DollObject::ThreadColor(code);
        for (const char* type : types) DollObject::Change_AttachmentColor(skeleton, type, color);
    }
}

// The slot comes from the item's m_strSubInfo, not from the key in the record. A code without an
// item is skipped and the remaining accessories are still shown.
void DressAccessories(Skeleton& skeleton, const UI_DollMake::DollInfo& info) {
    if (!info.m_dollDecos) return;
    for (const auto& [slot, code] : *info.m_dollDecos) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
        if (!item) continue;
        DollObject::Change_Parts(skeleton, item->m_strSubInfo, item->m_strMainSpriteName, 0, info);
    }
}

// Dressing from a doll record; `ui` re-initialises the skeleton first.
void Dress(engine::SkeletonHost& host, const UI_DollMake::DollInfo& info, bool ui) {
    // ResetUi has to come before the skeleton is used and the skin is created. The marks and
    // accessories come after PlaceBones, since each Set_BonePos that moves a bone puts the slots
    // back to setup pose and would take them off again.
    if (ui) ResetUi(host);
    Skeleton& skeleton = host.skeleton();
    std::shared_ptr<engine::Skin> custom = skeleton.CreateSkin("customSkin");
    for (const std::string* name : {&info.m_bodyImageName, &info.m_headImageName, &info.m_earImageName,
                                    &info.m_tailImageName, &info.m_legImageName})
        AddPartSkin(skeleton, *custom, *name);
    ApplySkin(skeleton, custom, ui);
    PlaceBones(skeleton, info, ui);
    TintThreads(skeleton, info);
    DollObject::Set_Attachment_Spec(skeleton, info.m_hp);
    DressAccessories(skeleton, info);
    if (ui) skeleton.UpdateWorldTransform();
}

// The part a preview name belongs to, by the first text it contains.
std::string PreviewPart(const std::string& name) {
    // The length minus one drops the underscore: "paper_leg_3" contains "leg_" and gives "leg". A
    // name with none of the four texts, even an empty one, counts as body.
    for (const char* part : {"leg_", "head_", "ear_", "tail_"})
        if (name.find(part) != std::string::npos) return std::string(part, std::char_traits<char>::length(part) - 1);
    return "body";
}

// The same part-to-slot lists stand in TintThreads; a new slot for a part has to be added in both,
// or the preview and the finished doll are tinted differently.
std::vector<const char*> TintTypes(const std::string& part) {
    if (part == "leg") return {"leg_F", "leg_B"};
    if (part == "ear") return {"ear", "ear_B"};
    if (part == "head") return {"head"};
    if (part == "tail") return {"tail"};
    return {"body"};
}

// Empty when the paper has no item or no tint; the preview then draws the part white.
std::string PaperTint(const std::string& imageName) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(imageName);
    return item && !item->m_colTint.empty() ? item->m_colTint.front() : "";
}

// The test compares pointers, not names: a skin made by this skeleton may share a name with one in
// the data and still counts as its own. Casting const away is valid only because of this test.
std::shared_ptr<engine::Skin> OwnSkin(Skeleton& skeleton) {
    const std::shared_ptr<const engine::Skin>& skin = skeleton.GetSkin();
    // Only a skin this skeleton made is edited; a skin of the shared data never is.
    if (!skin || skeleton.GetData().FindSkin(skin->GetName()) == skin) return nullptr;
    return std::const_pointer_cast<engine::Skin>(skin);
}
}  // namespace

// kNames must keep the order and length of DECO_SLOT, as the enum value is the index. A value
// outside the table, a negative one included, since it turns into a huge size_t, gives "end".
const char* DollObject::SlotName(DECO_SLOT slot) {
    static constexpr std::array<const char*, 16> kNames{
        "ear_acc_a", "ear_acc_b", "head_acc_a", "head_acc_b", "head_acc_c", "head_acc_d",
        "body_acc_a", "body_acc_b", "body_acc_c", "tail_acc_a", "leg_acc_a", "leg_acc_b",
        "back_acc_a", "back_acc_b", "back_acc_c", "end"};
    const auto i = static_cast<size_t>(slot);
    return i < kNames.size() ? kNames[i] : "end";
}

std::string DollObject::PatternNumber(const std::string& imageName) {
    auto pieces = PaperPieces(imageName);
    return pieces ? pieces->second : "";
}

// Tints are stored without the leading "#", which is added here. On failure a new white is
// returned instead of whatever the failed parse left in color.
engine::Color DollObject::HtmlColor(const std::string& hex) {
    engine::Color color = engine::Color::white();
    if (engine::TryParseHtmlColor("#" + hex, color)) return color;
    engine::Debug::LogWarning("DollObject: tint '" + hex + "' is no colour, drawn white");
    return engine::Color::white();
}

engine::Color DollObject::ThreadColor(int threadCode) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(threadCode);
    return HtmlColor(item && !item->m_colTint.empty() ? item->m_colTint.front() : "");
}

void DollObject::Set_Doll_withSpine(const SaveManager::SaveDollInfo& info, engine::SkeletonGraphic* ui) {
    Set_Doll_withSpine(UI_DollMake::DollInfo::From_SaveDollInfo(info), ui);
}

void DollObject::Set_Doll_withSpine(const SaveManager::SaveDollInfo& info, engine::SkeletonAnimation* world) {
    Set_Doll_withSpine(UI_DollMake::DollInfo::From_SaveDollInfo(info), world);
}

void DollObject::Set_Doll_withSpine(const UI_DollMake::DollInfo& info, engine::SkeletonGraphic* ui) {
    if (!ui) {
        engine::Debug::Log("Null");
        return;
    }
    Dress(*ui, info, true);
}

void DollObject::Set_Doll_withSpine(const UI_DollMake::DollInfo& info, engine::SkeletonAnimation* world) {
    if (!world) {
        engine::Debug::Log("Null");
        return;
    }
    Dress(*world, info, false);
}

// If several names belong to the head or the ear, the last one decides the ear's fit, though each
// of them adds its skin.
void DollObject::Set_Doll_withSpine(const std::vector<std::string>& imageNames, const std::vector<std::string>& codes,
                                    engine::SkeletonGraphic* ui) {
    if (!ui) {
        engine::Debug::Log("Null");
        return;
    }
    ResetUi(*ui);
    Skeleton& skeleton = ui->skeleton();
    std::shared_ptr<engine::Skin> custom = skeleton.CreateSkin("customSkin");
    std::string headName, earName;
    for (const std::string& name : imageNames) {
        const std::string part = PreviewPart(name);
        if (part == "head") headName = name;
        if (part == "ear") earName = name;
        AddPartSkin(skeleton, *custom, name);
    }
    ApplySkin(skeleton, custom, true);
    if (!headName.empty() && !earName.empty()) FitEar(skeleton, PatternNumber(headName));
    // Tinted in the fixed part order leg, tail, head, body, ear.
    for (const char* part : {"leg", "tail", "head", "body", "ear"}) {
        for (size_t i = 0; i < imageNames.size(); ++i) {
            if (PreviewPart(imageNames[i]) != part) continue;
            // With no codes at all, each paper supplies its own tint. Once codes are given, a
            // missing or empty one leaves the drawn colour: names {"paper_head_1", "paper_ear_2"}
            // with one code tint the head and skip the ear.
            std::string hex = codes.empty() ? PaperTint(imageNames[i]) : (i < codes.size() ? codes[i] : "");
            if (!codes.empty() && hex.empty()) continue;
            // A paper without a tint draws white.
            const engine::Color color = hex.empty() ? engine::Color::white() : HtmlColor(hex);
            for (const char* type : TintTypes(part)) Change_AttachmentColor(skeleton, type, color);
        }
    }
    // FitEar changed the bone without updating, so its move takes effect here.
    skeleton.UpdateWorldTransform();
}

// Works only on a skin the skeleton owns, so Dress and the preview install their custom skin
// first. The colour is set, not multiplied, so tinting twice leaves the last colour.
void DollObject::Change_AttachmentColor(Skeleton& skeleton, const std::string& type, engine::Color color) {
    const std::string name = type + "_back";
    const int slotIndex = skeleton.FindSlotIndex(name);
    std::shared_ptr<engine::Skin> skin = OwnSkin(skeleton);
    if (slotIndex < 0 || !skin) return;
    std::shared_ptr<const engine::Attachment> current = skin->GetAttachment(slotIndex, name);
    if (!current || current->IsMesh()) return;
    std::shared_ptr<engine::Attachment> tinted = current->Copy();
    tinted->SetColor(color);
    skin->SetAttachment(slotIndex, name, tinted);
    engine::Slot* slot = skeleton.FindSlot(name);
    // The slot keeps its own pointer to the attachment, so replacing it in the skin alone would
    // leave the old colour on screen. A slot showing something else is left as it is.
    if (slot && slot->GetAttachment() == current) slot->SetAttachment(tinted);
}

void DollObject::Set_BonePos(Skeleton& skeleton, const std::string& boneName, const std::string& boneNum) {
    engine::Bone* bone = skeleton.FindBone(boneName);
    const engine::Bone* ref = skeleton.FindBone(boneNum);
    if (!bone || !ref) return;
    bone->SetSkeletonPosition(ref->GetSkeletonPosition());
    bone->SetScaleX(ref->GetScaleX());
    bone->SetScaleY(ref->GetScaleY());
    // A bone whose name contains "neck" takes position and scale but keeps its own rotation.
    if (boneName.find("neck") == std::string::npos) bone->SetSkeletonRotation(ref->GetSkeletonRotation());
    // Updated after each bone, so the next call reads and sets skeleton-space values against
    // current transforms.
    skeleton.UpdateWorldTransform();
    skeleton.SetSlotsToSetupPose();
}

// Nothing here hides a mark, so the slots must have been reset beforehand, as Dress does through
// ApplySkin. At hp 10 both marks are tried, at 60 only the special one.
void DollObject::Set_Attachment_Spec(Skeleton& skeleton, int hp) {
    if (hp < 0) return;
    if (UI_DollMake::Hp::ShowsRepairMark(hp)) TryShow(skeleton, "Doll_Repair", "Doll_Repair");
    TryShow(skeleton, "Doll_Special", "Doll_Special");
}

// The unnamed item code plays no part. The "_jp" picture is used only if the slot has one;
// otherwise Japanese falls back to the common name.
void DollObject::Change_Parts(Skeleton& skeleton, const std::string& type, const std::string& attachName, int,
                              const UI_DollMake::DollInfo& info) {
    std::string name = attachName;
    if (LanguageManager::instance()->CURRENT_LANGUAGE() == LanguageManager::Language::jp &&
        skeleton.HasAttachment(type, attachName + "_jp"))
        name = attachName + "_jp";
    if (!TryShow(skeleton, type, name))
        engine::Debug::Log("DollObject: no accessory " + name + " in slot " + type);
    const std::string headN = PatternNumber(info.m_headImageName);
    // For head "paper_head_5" the test looks for bone "cheek_R_5"; if it exists, the same picture
    // also goes into slot "head_acc_d2".
    if (type == "head_acc_d" && !headN.empty() && skeleton.FindBone("cheek_R_" + headN))
        TryShow(skeleton, type + "2", name);
}

void DollObject::UnloadAsset_Destroy() {
    // Set before the routine starts, so Unloading() is already true during its first wait.
    m_unloading = true;
    StartRoutine("Use_UnloadAssets", Use_UnloadAssets());
}

engine::Routine DollObject::Use_UnloadAssets() {
    co_await engine::WaitForSeconds(0.1f);
    // Polled every 0.1 s until done; a null operation ends the wait at once and still clears the
    // flag.
    std::shared_ptr<engine::AsyncOperation> unloading = engine::Resources::UnloadUnusedAssets();
    while (unloading && !unloading->isDone()) co_await engine::WaitForSeconds(0.1f);
    m_unloading = false;
}

// ---- DollSlot -------------------------------------------------------------------------

void DollSlot::Awake() {
    // A skeleton set in the scene wins over the child. Without either, the handle stays empty and
    // the methods below check for it.
    if (m_dollSpine.get()) return;
    if (engine::Transform* spine = transform()->Find("Spine"))
        m_dollSpine = spine->gameObject()->GetComponent<engine::SkeletonAnimation>();
}

void DollSlot::Init_Doll(int, const std::optional<UI_DollMake::DollInfo>& info, bool isExist) {
    ClearImages();
    // Both conditions are needed, so *info is read only when it holds a value.
    m_isExist = isExist && info.has_value();
    if (m_isExist) {
        MakeDoll(*info);
        return;
    }
    if (engine::SkeletonAnimation* spine = m_dollSpine.get()) spine->gameObject()->SetActive(false);
    if (engine::GameObject* base = m_baseImage.get()) base->SetActive(false);
}

// Objects already gone are passed over by the handle check. The skeleton is hidden as well, and
// MakeDoll has to switch it on again.
void DollSlot::ClearImages() {
    for (auto& image : m_images)
        if (engine::GameObject* go = image.get()) engine::Destroy(go);
    m_images.clear();
    if (engine::SkeletonAnimation* spine = m_dollSpine.get()) spine->gameObject()->SetActive(false);
}

void DollSlot::MakeDoll(const UI_DollMake::DollInfo& info) {
    engine::SkeletonAnimation* spine = m_dollSpine.get();
    if (spine) {
        spine->gameObject()->SetActive(true);
        spine->transform()->SetLocalScale({1, 1, 1});
    }
    // A missing skeleton is passed on as null, which logs "Null" and draws nothing.
    DollObject::Set_Doll_withSpine(info, spine);
    if (engine::GameObject* base = m_baseImage.get()) base->SetActive(false);
}

bool DollSlot::Initialize_itemCode(int) {
    ClearImages();
    if (engine::GameObject* base = m_baseImage.get()) base->SetActive(true);
    return true;
}

// ---- DollShelf ------------------------------------------------------------------------

DollShelf* DollShelf::OfWorkshop() {
    // The search includes inactive objects, so a hidden shelf is found. A component added as
    // fallback sits on the area's own object, where later calls find it instead of adding another.
    Area* workshop = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
    if (!workshop) return nullptr;
    if (auto* shelf = workshop->GetComponentInChildren<DollShelf>(true)) return shelf;
    // A workshop scene without its world shelf still keeps an index.
    return workshop->gameObject()->AddComponent<DollShelf>();
}

// The keys come from the index but each record is read afresh, so a doll emptied since the last
// load is not counted. With two unlocked ordinary dolls and one locked special doll of the set,
// Get_DollCount(set, true) gives 2 and Get_DollCount_includeLock(set, true) gives 3.
int DollShelf::Count(int setItemCode, bool checkSpec, bool includeLock) {
    if (m_keys.empty()) Load_Data();
    int count = 0;
    for (const std::string& key : m_keys) {
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
        if (UI_DollMake::IsEmpty(doll)) continue;
        if (doll->m_isLock && !includeLock) continue;
        if (!checkSpec && doll->m_hp >= 0) continue;
        if (UI_DollMake::JudgeSetDoll(doll) == setItemCode) ++count;
    }
    return count;
}

int DollShelf::Get_DollCount(int setItemCode, bool checkSpec) { return Count(setItemCode, checkSpec, false); }

int DollShelf::Get_DollCount_includeLock(int setItemCode, bool checkSpec) {
    return Count(setItemCode, checkSpec, true);
}

int DollShelf::Get_DollCount_Special() {
    // Tests m_keys rather than m_specialKeys, so shelves holding only ordinary dolls do not cause
    // a reload on each call.
    if (m_keys.empty()) Load_Data();
    int count = 0;
    for (const std::string& key : m_specialKeys)
        if (UI_DollMake::JudgeSetDoll(SaveManager::instance()->Get_SaveDollInfo(key)) > 0) ++count;
    return count;
}

// Walks m_keys as they stand, so the index must have been loaded. Keys are in shelf, then slot
// order: a match on shelf 1 slot 3 goes before one on shelf 2 slot 1.
void DollShelf::Remove_Doll(int setItemCode, bool removeSpec) {
    SaveManager* save = SaveManager::instance();
    for (const std::string& key : m_keys) {
        const auto doll = save->Get_SaveDollInfo(key);
        if (UI_DollMake::IsEmpty(doll) || doll->m_isLock || (!removeSpec && doll->m_hp >= 0)) continue;
        if (UI_DollMake::JudgeSetDoll(doll) != setItemCode) continue;
        // The key stays in the save with an empty, unlocked record, which IsEmpty then reports as
        // a free place.
        const SaveManager::SaveDollInfo empty = UI_DollMake::EmptyRecord(key);
        save->Save_DollInfo(key, empty.m_strDollName, empty.m_iPartsCodes, empty.m_iThreadCodes, empty.m_hp, false);
        break;
    }
    // Reload_Workshop rebuilds the workshop's own index, so only a different instance has to load
    // here.
    if (OfWorkshop() != this) Load_Data();
    Reload_Workshop();
}

void DollShelf::Reload_Workshop() {
    if (DollShelf* workshop = OfWorkshop()) workshop->Load_Data();
    // Only the first screen found is reset; inactive ones are included in the search.
    if (std::vector<UI_DollShelf*> screens = engine::FindObjectsOfType<UI_DollShelf>(true); !screens.empty())
        screens.front()->Reset_ShelfSlot();
}

// One "item_adddoll1" and no "item_adddoll2" give 2. The sum is not capped here; Get_EmptySpace
// limits it to kShelves.
int DollShelf::UsableShelves() { return 1 + OwnedCount("item_adddoll1") + OwnedCount("item_adddoll2"); }

// Reads all kShelves shelves, whether or not they are usable yet. Selling permissions start again
// from the lock flags, so changes made through Set_CantSell are lost.
void DollShelf::Load_Data() {
    m_keys.clear();
    m_specialKeys.clear();
    m_canSell.clear();
    SaveManager* save = SaveManager::instance();
    for (int shelf = 1; shelf <= kShelves; ++shelf) {
        for (int slot = 1; slot <= kSlots; ++slot) {
            const std::string key = UI_DollMake::ShelfKey(shelf, slot);
            std::optional<SaveManager::SaveDollInfo> doll = save->Get_SaveDollInfo(key);
            if (UI_DollMake::IsEmpty(doll)) continue;
            if (doll->m_hp < UI_DollMake::Hp::kOrdinary) {
                engine::Debug::LogWarning("DollShelf: doll " + key + " had hp " + std::to_string(doll->m_hp) +
                                          ", kept as 0");
                // doll is a local copy, so the correction has to be saved explicitly; lock and
                // decorations are passed along to keep them. It comes before the indexing below,
                // so IsSpecial judges the hp that was saved.
                doll->m_hp = UI_DollMake::Hp::Stored(doll->m_hp);
                save->Save_DollInfo(key, doll->m_strDollName, doll->m_iPartsCodes, doll->m_iThreadCodes, doll->m_hp,
                                    doll->m_isLock, doll->m_decoCodes);
            }
            m_keys.push_back(key);
            if (UI_DollMake::Hp::IsSpecial(doll->m_hp)) m_specialKeys.push_back(key);
            m_canSell[key] = !doll->m_isLock;
        }
    }
}

// The reference points at the member that Load_Data clears and refills; copy the list before
// calling something that rebuilds the index, such as Remove_Doll.
const std::vector<std::string>& DollShelf::Get_DollKeys() {
    if (m_keys.empty()) Load_Data();
    return m_keys;
}

const std::vector<std::string>& DollShelf::Get_SpecialDollKeys() {
    if (m_keys.empty()) Load_Data();
    return m_specialKeys;
}

// Asks the records instead of the index, so it needs no earlier load. With 2 usable shelves it
// returns at most 18 keys.
std::vector<std::string> DollShelf::Get_EmptySpace() const {
    std::vector<std::string> free;
    const int usable = std::min(UsableShelves(), kShelves);
    for (int shelf = 1; shelf <= usable; ++shelf)
        for (int slot = 1; slot <= kSlots; ++slot)
            if (const std::string key = UI_DollMake::ShelfKey(shelf, slot);
                UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo(key)))
                free.push_back(key);
    return free;
}

bool DollShelf::CanSell(const std::string& shelfKey) const {
    auto it = m_canSell.find(shelfKey);
    return it != m_canSell.end() && it->second;
}

// Despite the name, true allows the sale. The change lives only in this map and is not written to
// the save.
void DollShelf::Set_CantSell(const std::string& shelfKey, bool canSell) {
    auto it = m_canSell.find(shelfKey);
    engine::Debug::Log("DollShelf: Set_CantSell " + shelfKey + " " + (canSell ? "True" : "False") +
                       (it == m_canSell.end() ? " (no doll on the shelves under that key)" : ""));
    if (it != m_canSell.end()) it->second = canSell;
}

DollSlot* DollShelf::Slot(int index) {
    // Cell names count from 1, so index 0 is "Doll1" and index 8 is "Doll9".
    engine::Transform* cell = transform()->Find("Doll" + std::to_string(index + 1));
    if (!cell) return nullptr;
    if (auto* slot = cell->gameObject()->GetComponent<DollSlot>()) return slot;
    return nullptr;
}

void DollShelf::Rest_Shelf(int index, const std::optional<SaveManager::SaveDollInfo>& doll, bool exists) {
    DollSlot* slot = Slot(index);
    if (!slot) return;
    // The record is dereferenced only when shown is true, which relies on IsEmpty being true for a
    // missing record. Otherwise Init_Doll gets no value and hides the cell's images.
    const bool shown = exists && !UI_DollMake::IsEmpty(doll);
    // The cell shows only with a doll, as the shelf page's slot does.
    slot->gameObject()->SetActive(shown);
    slot->Init_Doll(index, shown ? std::optional(UI_DollMake::DollInfo::From_SaveDollInfo(*doll)) : std::nullopt, shown);
}
