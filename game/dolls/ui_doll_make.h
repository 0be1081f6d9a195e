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
//
// The same component is the making page (under the workshop screen): the
// player takes one paper per part with the add buttons (UI_Doll_AddButton and
// the paper list), then one thread per part and one cotton in the thread
// panel, watches the doll on the preview skeleton and makes it. Making takes
// the first free shelf key before anything is consumed: with none the page
// toasts "toast_0166" and keeps every item. A paper whose Note is no whole
// number needs no cotton (logged); a paper name without its number draws no
// part. The preview rebuilds its skin only when a paper changed; thread
// changes recolour the parts they touch.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/dolls/select_scroll_doll.h"
#include "game/dolls/select_scroll_threat.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class ButtonPopup;
class UI_Doll;

class UI_DollMake : public engine::Component, public ThreatChooserPage, public DollMakePickerPage {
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
        // A doll coming back from a station below 25 asks for the repair tutorial.
        static bool AsksRepair(int hp) { return hp < 25; }
        // Choosers list a doll below 15 in its repair look.
        static bool ShowsRepairLook(int hp) { return hp < 15; }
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

    // ---- the making page ----------------------------------------------------------
    // The set doll the page's record makes, or -1.
    int JudgeSetDoll() const { return JudgeSetDoll(m_dollInfo); }
    // A part's paper is chosen: not empty and not the part's placeholder
    // ("paper_head", "paper_body"; the others have none).
    static bool HasPaper(const std::string& imageName, const char* placeholder = nullptr);
    bool HasAllPapers() const;
    // A paper's cotton need: its Note as a whole number; anything else is 0, logged.
    static int CottonNeedOf(const ItemManager::ItemInfoPtr& paper);

    // Empties the record, the use map, the slots and the add buttons; hides the preview.
    void Init();
    using BODY_TYPE = UI_Doll_AddButton::BODY_TYPE;
    // Takes the paper list's centred paper for a part.
    void Set_DollInfo(BODY_TYPE type) override;
    // The record with `name` as the part's paper, drawn, not taken.
    void Change_Doll_Preview(BODY_TYPE type, const std::string& name) override;
    void Change_Doll(BODY_TYPE type, const std::string& name);
    // Redraws the preview without forcing the thread colours.
    void Reset() override;
    // "head", "body", "leg", "tail", "ear" or "cotton"; code -1 clears. Then redraws.
    void Change_Color(const std::string& part, int code);
    // Shows a thread on the preview without storing it.
    void Change_Color_preview(const std::string& part, int code);
    void Change_ButtonState_ChooseMode() override;
    void Check_ThreatOpen() override;
    void Show_ThreadPanel(bool shown) override;
    int Get_CurrentUseItemCount(int itemCode) const override;
    void Change_CostText() override;
    // The paper code of a part; -1 outside the enumeration.
    int Get_ThreadCode(BODY_TYPE type) const override;
    ItemManager::ItemInfoPtr Get_PartsItemInfo() const;
    SelectScroll_Doll* PaperList() const override;

    void OnClick_MainButton();
    void OnClick_Reset();
    void Click_MakeDoll();
    void MakeDoll();
    void OnClick_HowTo();
    void Click_HowTo();
    // Bound to the go-to-repair button.
    void OnClick_GoToFix();
    // Hides the page after 0.3 s; the hub may start it when it switches pages.
    engine::Routine Create_Tick();

    // What the thread chooser asks of the page.
    bool IsRepairPage() const override { return false; }
    int NeedOf(int category) const override;
    void Take(const std::string& part, int itemCode) override { Change_Color(part, itemCode); }
    void Preview(const std::string& part, int itemCode) override { Change_Color_preview(part, itemCode); }
    void OnChooserClosed() override;

    bool CanMakeDoll() const { return m_canMakeDoll; }
    int COTTON_COUNT() const { return m_cottonCount; }
    // How often the preview's skin was rebuilt (a paper changed).
    int SkinBuilds() const { return m_skinBuilds; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- scene fields ---------------------------------------------------------
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::GameObject> m_paperScroll;
    engine::Handle<engine::GameObject> m_doll;
    engine::Handle<UI_Doll_ThreatChoose> m_threatChoose;
    engine::Handle<engine::GameObject> m_dollAddIconRoot;
    engine::Handle<engine::GameObject> m_mainButton;
    engine::Handle<ButtonPopup> m_dollMakeButton;
    engine::Handle<engine::Text> m_resetButtonText, m_cottonCountText, m_detailContextText, m_categoryText,
        m_gotoFixButtonText;
    engine::Handle<engine::GameObject> m_button;
    engine::Handle<engine::SkeletonGraphic> m_skeleton;

    int m_cottonCode = 0;  // 0 none, -1 cleared
    int m_cottonCount = 0;
    bool m_canMakeDoll = false;
    DollInfo m_dollInfo;
    std::map<int, int> m_useThreadDict;
    DollInfo m_prevDollInfo;

private:
    UI_Doll* Hub() const;
    std::vector<UI_Doll_AddButton*> AddButtons() const;
    void ShowPage();
    void ResetPage();
    void Change_Button();
    void Chcek_DollMake();
    void ShowMakeLook(bool canMake);
    void Make_ThreadDict();
    void ClearParts(bool ear, bool others);
    // Redraws the preview from a record; `force` recolours every threaded part.
    void Redraw(const DollInfo& doll, bool force);
    int m_skinBuilds = 0;
    int m_lookShown = -1;  // the make button's last look: -1 none yet
};
