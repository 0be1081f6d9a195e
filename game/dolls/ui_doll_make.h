#pragma once
// The doll record as the workshop works on it, and the set-doll judgement.
// A saved doll (SaveManager::SaveDollInfo) keeps its parts in the order head,
// body, ear, leg, tail; the in-memory record (UI_DollMake::DollInfo) names
// each part. Every holder of a doll (shelves, tray, spinning wheel,
// adventures, note book) stores it under a doll key; a key holds no doll when
// it has no record or its head paper code is 0.
//
// How it fails: a paper, thread or set-doll item that the item table lacks
// makes the judgement -1 (no set doll); nothing else changes.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

// TODO(dolls): the making page (papers, threads, cotton, preview, making)
// and its own JudgeSetDoll of the page's current record.
class UI_DollMake : public engine::Component {
    ENGINE_COMPONENT(UI_DollMake, engine::Component)
public:
    using DecoMap = SaveManager::DecoMap;

    class DollInfo {
    public:
        std::string m_name;
        std::string m_headImageName, m_bodyImageName, m_tailImageName, m_legImageName, m_earImageName;
        int m_headThreadCode = 0, m_bodyThreadCode = 0, m_tailThreadCode = 0, m_legThreadCode = 0,
            m_earThreadCode = 0;                                                           // 0 or -1: none
        int m_headCode = 0, m_bodyCode = 0, m_tailCode = 0, m_legCode = 0, m_earCode = 0;  // 0: none
        bool m_isSpecial = false;
        int m_hp = 0;
        int m_totalDollarCost = 0;
        bool m_isLock = false;
        // Slot name to accessory code. Shared on purpose: a clone dresses the
        // same doll, so the decoration editor's changes show on both.
        std::shared_ptr<DecoMap> m_dollDecos = std::make_shared<DecoMap>();

        // Every field but the name; the same decoration map.
        DollInfo Clone() const;

        // Stored to in-memory: codes by part, image names from the papers'
        // sprites, lock, hp and decorations; not the name.
        static DollInfo From_SaveDollInfo(const SaveManager::SaveDollInfo& saved);
        // In-memory to stored, under `slotKey`: name, lock, hp and decorations carried.
        SaveManager::SaveDollInfo To_SaveDollInfo(const std::string& slotKey) const;
    };

    // Durability: -1 an ordinary doll that never wears; 0 to 100 a special one.
    struct Hp {
        static constexpr int kOrdinary = -1;
        static constexpr int kFull = 100;
        static bool IsSpecial(int hp) { return hp >= 0; }
        static bool ShowsRepairMark(int hp) { return hp >= 0 && hp <= 24; }
        // A customer buys a special doll only above 15.
        static bool CanSell(int hp) { return hp < 0 || hp > 15; }
        static bool CanRepair(int hp) { return hp >= 0 && hp <= 99; }
        // What the storage index writes back for an hp below the ordinary one.
        static int Stored(int hp) { return hp < kOrdinary ? 0 : hp; }
    };

    // The record that empties a key: no name, codes 0, hp -1, unlocked, no decorations.
    static SaveManager::SaveDollInfo EmptyRecord(const std::string& slotKey);
    static bool IsEmpty(const std::optional<SaveManager::SaveDollInfo>& saved);

    // Doll keys.
    static std::string ShelfKey(int shelf, int slot);                    // "11" to "39"
    static std::string AdventureKey(const std::string& code, int seat);  // "<code>_1", "<code>_2"
    static std::string InventoryKey(int slot);                           // "Inventory_<slot>"
    static std::string NoteKey(int index);                               // "Note_<i>"
    static constexpr const char* kSpinnDollKey = "SpinnDoll";
    static constexpr const char* kBuffDollKey = "BuffDoll";

    // The item code of the set doll "Doll_<N>" the record makes, or -1.
    static int JudgeSetDoll(const DollInfo& doll);
    // -1 at once for no record or a head code <= 0; skips a part whose paper has no tint.
    static int JudgeSetDoll(const std::optional<SaveManager::SaveDollInfo>& saved);
    static int JudgeSetDoll(const SaveManager::SaveDollInfo& saved);

    // Sets whose ear ("paper_ear_0") or tail ("paper_tail_0") is the shared paper.
    static bool IsEarHere(const std::string& n);
    static bool IsTailHere(const std::string& n);
};
