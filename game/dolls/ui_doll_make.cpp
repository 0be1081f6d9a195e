#include "game/dolls/ui_doll_make.h"

#include <array>

#include "engine/text/text.h"
#include "game/items/item_manager.h"

ENGINE_REGISTER(UI_DollMake) {}

namespace {

using Parts = std::array<int, 5>;
enum Stored { kHead = 0, kBody, kEar, kLeg, kTail };

std::string SpriteOf(int paperCode) {
    if (paperCode == 0) return {};
    const ItemManager::ItemInfoPtr paper = ItemManager::instance()->Get_ItemInfo(paperCode);
    return paper ? paper->m_strMainSpriteName : std::string();
}

std::string AfterLastUnderscore(const std::string& name) {
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string FirstTint(const ItemManager::ItemInfoPtr& item) {
    return item->m_colTint.empty() ? std::string() : item->m_colTint.front();
}

// The shared ear and tail papers stand for the set's own in the sets that use them.
std::string AsSetPaper(const std::string& name, const std::string& n) {
    if (name == "paper_ear_0" && UI_DollMake::IsEarHere(n)) return "paper_ear_" + n;
    if (name == "paper_tail_0" && UI_DollMake::IsTailHere(n)) return "paper_tail_" + n;
    return name;
}

// Five papers of one set number and five threads of the head paper's tint.
// The stored form skips a part whose paper has no tint.
int Judge(const Parts& papers, const Parts& threads, bool skipUntinted) {
    ItemManager* items = ItemManager::instance();
    std::array<std::string, 5> names;
    for (size_t i = 0; i < papers.size(); ++i) {
        const ItemManager::ItemInfoPtr paper = items->Get_ItemInfo(papers[i]);
        if (!paper) return -1;
        names[i] = paper->m_strVariableName;
    }
    const std::string n = AfterLastUnderscore(names[0]);
    for (std::string& name : names) name = AsSetPaper(name, n);
    // A text comparison: "07" is not set 7.
    for (size_t i = 1; i < names.size(); ++i)
        if (AfterLastUnderscore(names[i - 1]) != AfterLastUnderscore(names[i])) return -1;

    std::array<std::string, 5> paperTints;
    for (size_t i = 0; i < names.size(); ++i) {
        const ItemManager::ItemInfoPtr paper = items->Get_ItemInfo(names[i]);
        if (!paper) return -1;
        paperTints[i] = FirstTint(paper);
    }
    const std::string headTint = engine::ToLowerAscii(paperTints[0]);
    for (size_t i = 0; i < threads.size(); ++i) {
        if (skipUntinted && paperTints[i].empty()) continue;
        const ItemManager::ItemInfoPtr thread = threads[i] > 0 ? items->Get_ItemInfo(threads[i]) : nullptr;
        if (!thread || engine::ToLowerAscii(FirstTint(thread)) != headTint) return -1;
    }
    const ItemManager::ItemInfoPtr set = items->Get_ItemInfo("Doll_" + n);
    return set ? set->m_iItemCode : -1;
}

int At(const std::vector<int>& codes, size_t i) { return i < codes.size() ? codes[i] : 0; }

}  // namespace

// ---- the record -------------------------------------------------------------------

UI_DollMake::DollInfo UI_DollMake::DollInfo::Clone() const {
    DollInfo copy = *this;
    copy.m_name.clear();
    return copy;
}

UI_DollMake::DollInfo UI_DollMake::DollInfo::From_SaveDollInfo(const SaveManager::SaveDollInfo& saved) {
    DollInfo doll;
    const std::vector<int>& parts = saved.m_iPartsCodes;
    const std::vector<int>& threads = saved.m_iThreadCodes;
    doll.m_headCode = At(parts, kHead);
    doll.m_bodyCode = At(parts, kBody);
    doll.m_earCode = At(parts, kEar);
    doll.m_legCode = At(parts, kLeg);
    doll.m_tailCode = At(parts, kTail);
    doll.m_headThreadCode = At(threads, kHead);
    doll.m_bodyThreadCode = At(threads, kBody);
    doll.m_earThreadCode = At(threads, kEar);
    doll.m_legThreadCode = At(threads, kLeg);
    doll.m_tailThreadCode = At(threads, kTail);
    doll.m_headImageName = SpriteOf(doll.m_headCode);
    doll.m_bodyImageName = SpriteOf(doll.m_bodyCode);
    doll.m_earImageName = SpriteOf(doll.m_earCode);
    doll.m_legImageName = SpriteOf(doll.m_legCode);
    doll.m_tailImageName = SpriteOf(doll.m_tailCode);
    doll.m_isLock = saved.m_isLock;
    doll.m_hp = saved.m_hp;
    *doll.m_dollDecos = saved.m_decoCodes;
    return doll;
}

SaveManager::SaveDollInfo UI_DollMake::DollInfo::To_SaveDollInfo(const std::string& slotKey) const {
    SaveManager::SaveDollInfo saved;
    saved.m_strSlotKey = slotKey;
    saved.m_strDollName = m_name;
    saved.m_iPartsCodes = {m_headCode, m_bodyCode, m_earCode, m_legCode, m_tailCode};
    saved.m_iThreadCodes = {m_headThreadCode, m_bodyThreadCode, m_earThreadCode, m_legThreadCode, m_tailThreadCode};
    saved.m_hp = m_hp;
    saved.m_isLock = m_isLock;
    if (m_dollDecos) saved.m_decoCodes = *m_dollDecos;
    return saved;
}

SaveManager::SaveDollInfo UI_DollMake::EmptyRecord(const std::string& slotKey) {
    SaveManager::SaveDollInfo empty;
    empty.m_strSlotKey = slotKey;
    empty.m_hp = Hp::kOrdinary;
    return empty;
}

bool UI_DollMake::IsEmpty(const std::optional<SaveManager::SaveDollInfo>& saved) {
    return !saved || At(saved->m_iPartsCodes, kHead) == 0;
}

// ---- keys --------------------------------------------------------------------------

std::string UI_DollMake::ShelfKey(int shelf, int slot) { return std::to_string(shelf) + std::to_string(slot); }
std::string UI_DollMake::AdventureKey(const std::string& code, int seat) { return code + "_" + std::to_string(seat); }
std::string UI_DollMake::InventoryKey(int slot) { return "Inventory_" + std::to_string(slot); }
std::string UI_DollMake::NoteKey(int index) { return "Note_" + std::to_string(index); }

// ---- set dolls ---------------------------------------------------------------------

bool UI_DollMake::IsEarHere(const std::string& n) { return n == "14" || n == "18" || n == "19"; }
bool UI_DollMake::IsTailHere(const std::string& n) { return n == "17"; }

int UI_DollMake::JudgeSetDoll(const DollInfo& doll) {
    // The making page's order: head, body, tail, ear, leg.
    return Judge({doll.m_headCode, doll.m_bodyCode, doll.m_tailCode, doll.m_earCode, doll.m_legCode},
                 {doll.m_headThreadCode, doll.m_bodyThreadCode, doll.m_tailThreadCode, doll.m_earThreadCode,
                  doll.m_legThreadCode},
                 false);
}

int UI_DollMake::JudgeSetDoll(const std::optional<SaveManager::SaveDollInfo>& saved) {
    return saved ? JudgeSetDoll(*saved) : -1;
}

int UI_DollMake::JudgeSetDoll(const SaveManager::SaveDollInfo& saved) {
    const std::vector<int>& parts = saved.m_iPartsCodes;
    const std::vector<int>& threads = saved.m_iThreadCodes;
    if (At(parts, kHead) <= 0) return -1;
    return Judge({At(parts, 0), At(parts, 1), At(parts, 2), At(parts, 3), At(parts, 4)},
                 {At(threads, 0), At(threads, 1), At(threads, 2), At(threads, 3), At(threads, 4)}, true);
}
