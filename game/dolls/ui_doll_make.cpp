/*
 * Turns dolls between their saved and in-memory forms, judges whether five papers and five threads
 * make a set doll, and runs the page where the player makes one. Every choice ends up in
 * m_dollInfo. Redraw compares that record with m_prevDollInfo to decide what the preview must
 * rebuild or recolour, and Change_CostText derives the cotton need and thread use from it. Update
 * then settles on each frame which buttons show and whether making is allowed. Click_MakeDoll
 * fixes the doll's hp and leads to MakeDoll, which takes a shelf key, consumes the items, hands
 * the doll to the hub and starts over with an empty record.
 */
#include "game/dolls/ui_doll_make.h"

#include <array>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/select_scroll_doll.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/serving_services.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/game_info.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_DollMake) {
    t.Field("m_titleText", &UI_DollMake::m_titleText);
    t.Field("m_paperScroll", &UI_DollMake::m_paperScroll);
    t.Field("m_doll", &UI_DollMake::m_doll);
    t.Field("m_threatChoose", &UI_DollMake::m_threatChoose);
    t.Field("m_dollAddIconRoot", &UI_DollMake::m_dollAddIconRoot);
    t.Field("m_mainButton", &UI_DollMake::m_mainButton);
    t.Field("m_dollMakeButton", &UI_DollMake::m_dollMakeButton);
    t.Field("m_resetButtonText", &UI_DollMake::m_resetButtonText);
    t.Field("m_cottonCountText", &UI_DollMake::m_cottonCountText);
    t.Field("m_detailContextText", &UI_DollMake::m_detailContextText);
    t.Field("m_categoryText", &UI_DollMake::m_categoryText);
    t.Field("m_gotoFixButtonText", &UI_DollMake::m_gotoFixButtonText);
    t.Field("m_button", &UI_DollMake::m_button);
    t.Field("m_skeleton", &UI_DollMake::m_skeleton);
    t.Field("m_cottonCode", &UI_DollMake::m_cottonCode);
    // The registered name differs from the member's: whatever looks this field up by name has to
    // ask for COTTON_COUNT.
    t.Field("COTTON_COUNT", &UI_DollMake::m_cottonCount);
    t.Field("m_canMakeDoll", &UI_DollMake::m_canMakeDoll, false);
    engine::DeclareMethod(t, "OnClick_MainButton", &UI_DollMake::OnClick_MainButton);
    engine::DeclareMethod(t, "OnClick_Reset", &UI_DollMake::OnClick_Reset);
    engine::DeclareMethod(t, "Click_MakeDoll", &UI_DollMake::Click_MakeDoll);
    engine::DeclareMethod(t, "OnClick_HowTo", &UI_DollMake::OnClick_HowTo);
    engine::DeclareMethod(t, "Click_HowTo", &UI_DollMake::Click_HowTo);
    engine::DeclareMethod(t, "OnClick_GoToFix", &UI_DollMake::OnClick_GoToFix);
}

namespace {

using Codes = std::array<int, 5>;
// Positions in the saved lists of both papers and threads. To_SaveDollInfo writes its lists out in
// the same order by hand, so a change here without one there would load an ear as a leg.
enum Stored { kHead = 0, kBody, kEar, kLeg, kTail };

// Code 0 means no paper and is answered without asking the item table. An unknown code gives an
// empty name too, which HasPaper reads as nothing chosen.
std::string SpriteOf(int paperCode) {
    if (paperCode == 0) return {};
    const ItemManager::ItemInfoPtr paper = ItemManager::instance()->Get_ItemInfo(paperCode);
    return paper ? paper->m_strMainSpriteName : std::string();
}

// "paper_ear_14" gives "14". A name without an underscore comes back whole, and one that ends in
// an underscore gives an empty string.
std::string AfterLastUnderscore(const std::string& name) {
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The item must not be null; Judge tests it before calling. TintOf further down is the form that
// takes a code and copes with a lacking item.
std::string FirstTint(const ItemManager::ItemInfoPtr& item) {
    return item->m_colTint.empty() ? std::string() : item->m_colTint.front();
}

// The shared ear and tail papers stand for the set's own in the sets that use them.
std::string AsSetPaper(const std::string& name, const std::string& n) {
    // With n "14" the name "paper_ear_0" becomes "paper_ear_14" and so ends like the head paper.
    // With n "12" it stays as it is, and its ending "0" then fails the comparison in Judge.
    if (name == "paper_ear_0" && UI_DollMake::IsEarHere(n)) return "paper_ear_" + n;
    if (name == "paper_tail_0" && UI_DollMake::IsTailHere(n)) return "paper_tail_" + n;
    return name;
}

// Five papers of one set number and five threads of the head paper's tint.
// The stored form skips a part whose paper has no tint.
int Judge(const Codes& papers, const Codes& threads, bool skipUntinted) {
    // The head has to come first in both arrays: its name gives the set number and its tint is the
    // one all threads are held against. The other four parts may follow in any order, as long as
    // papers and threads share it.
    ItemManager* items = ItemManager::instance();
    std::array<std::string, 5> names;
    for (size_t i = 0; i < papers.size(); ++i) {
        const ItemManager::ItemInfoPtr paper = items->Get_ItemInfo(papers[i]);
        if (!paper) return -1;
        names[i] = paper->m_strVariableName;
    }
    const std::string n = AfterLastUnderscore(names[0]);
    // Done before the endings are compared, since a shared ear or tail ends in "0" and would
    // otherwise break the match with the head.
    for (std::string& name : names) name = AsSetPaper(name, n);
    // A text comparison: "07" is not set 7.
    for (size_t i = 1; i < names.size(); ++i)
        if (AfterLastUnderscore(names[i - 1]) != AfterLastUnderscore(names[i])) return -1;

    // Looked up a second time, now by name, because AsSetPaper may have swapped a shared paper for
    // the set's own. The tint has to come from that one, and a swapped name the table lacks ends
    // in -1.
    std::array<std::string, 5> paperTints;
    for (size_t i = 0; i < names.size(); ++i) {
        const ItemManager::ItemInfoPtr paper = items->Get_ItemInfo(names[i]);
        if (!paper) return -1;
        paperTints[i] = FirstTint(paper);
    }
    // Tints are compared in lower case, so "FFAA00" and "ffaa00" agree. If the head paper has no
    // tint, the wanted tint is the empty string, which a thread matches only by having no tint
    // itself.
    const std::string headTint = engine::ToLowerAscii(paperTints[0]);
    for (size_t i = 0; i < threads.size(); ++i) {
        // Skipped before the thread is looked up, so in the stored form an untinted part passes
        // with any thread or none.
        if (skipUntinted && paperTints[i].empty()) continue;
        // Thread codes 0 and -1 both mean none and never reach the item table; the null they leave
        // here makes the judgement -1.
        const ItemManager::ItemInfoPtr thread = threads[i] > 0 ? items->Get_ItemInfo(threads[i]) : nullptr;
        if (!thread || engine::ToLowerAscii(FirstTint(thread)) != headTint) return -1;
    }
    // Set number "14" leads to the item "Doll_14". Matching papers and threads are not enough on
    // their own: without that item the result is still -1.
    const ItemManager::ItemInfoPtr set = items->Get_ItemInfo("Doll_" + n);
    return set ? set->m_iItemCode : -1;
}

// A list shorter than five reads as 0, meaning none, in the missing places, so short or empty
// saved lists need no special handling by the callers.
int At(const std::vector<int>& codes, size_t i) { return i < codes.size() ? codes[i] : 0; }

}  // namespace

// ---- the record -------------------------------------------------------------------

UI_DollMake::DollInfo UI_DollMake::DollInfo::Clone() const {
    DollInfo copy = *this;
    copy.m_name.clear();
    return copy;
}

UI_DollMake::DollInfo UI_DollMake::DollInfo::From_SaveDollInfo(const SaveManager::SaveDollInfo& saved) {
    // A new record brings its own decoration map, so the saved decorations are filled into a map
    // that no other record shares yet.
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
    // Must follow the order of Stored, since From_SaveDollInfo reads the lists back by those
    // positions.
    saved.m_iPartsCodes = {m_headCode, m_bodyCode, m_earCode, m_legCode, m_tailCode};
    saved.m_iThreadCodes = {m_headThreadCode, m_bodyThreadCode, m_earThreadCode, m_legThreadCode, m_tailThreadCode};
    saved.m_hp = m_hp;
    saved.m_isLock = m_isLock;
    // The map is held by pointer and may have been reset by a holder; the saved record then keeps
    // its own default decorations.
    if (m_dollDecos) saved.m_decoCodes = *m_dollDecos;
    return saved;
}

// Sets no part codes. IsEmpty reads a missing head code as 0, so the key counts as empty without
// five zeros being written out. The hp is set explicitly because 0 would pass Hp::IsSpecial.
SaveManager::SaveDollInfo UI_DollMake::EmptyRecord(const std::string& slotKey) {
    SaveManager::SaveDollInfo empty;
    empty.m_strSlotKey = slotKey;
    empty.m_hp = Hp::kOrdinary;
    return empty;
}

// The head alone decides: a record with other parts but head code 0 still counts as holding no
// doll.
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

// A doll in memory is judged strictly: the last argument keeps every part in the thread check, so
// even the thread on an untinted paper must have the head's tint.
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
    // Stops an emptied key before Judge asks the item table for code 0.
    if (At(parts, kHead) <= 0) return -1;
    return Judge({At(parts, 0), At(parts, 1), At(parts, 2), At(parts, 3), At(parts, 4)},
                 {At(threads, 0), At(threads, 1), At(threads, 2), At(threads, 3), At(threads, 4)}, true);
}

// ---- the making page -----------------------------------------------------------------

namespace {

using Doll = UI_DollMake::DollInfo;

constexpr const char* kDollCategory = "doll";
constexpr const char* kSpecial = "special";
constexpr float kCreateTickSeconds = 0.3f;

ItemManager* Items() { return ItemManager::instance(); }
PopupManager* Popups() { return PopupManager::instance(); }
std::string Text(const char* code) { return Popups()->GetOutputContext(code); }
void Toast(const char* code) { Popups()->Initiate_ToastPopup(code); }

void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}
// One body part of the record: its fields, its placeholder name and the
// "<slot>_back" attachments its thread colours.
struct Part {
    const char* name;
    // These are pointers to members: doll.*part.image reads or writes the field on whichever
    // record is at hand, so one loop serves the page's record, preview copies and the last drawn
    // record alike.
    std::string Doll::*image;
    int Doll::*code;
    int Doll::*thread;
    const char* placeholder;
    std::vector<const char*> tinted;
};

// Indexed by UI_Doll_AddButton::BODY_TYPE: ear, head, body, leg, tail.
const std::array<Part, 5>& Parts() {
    static const std::array<Part, 5> parts{{
        {"ear", &Doll::m_earImageName, &Doll::m_earCode, &Doll::m_earThreadCode, nullptr, {"ear", "ear_B"}},
        {"head", &Doll::m_headImageName, &Doll::m_headCode, &Doll::m_headThreadCode, "paper_head", {"head"}},
        {"body", &Doll::m_bodyImageName, &Doll::m_bodyCode, &Doll::m_bodyThreadCode, "paper_body", {"body"}},
        {"leg", &Doll::m_legImageName, &Doll::m_legCode, &Doll::m_legThreadCode, nullptr, {"leg_F", "leg_B"}},
        {"tail", &Doll::m_tailImageName, &Doll::m_tailCode, &Doll::m_tailThreadCode, nullptr, {"tail"}},
    }};
    return parts;
}
// Does no range check. Callers that get the type from outside compare it with Parts().size()
// first, and MakeDoll uses the fixed kMakingOrder.
const Part& PartOf(UI_Doll_AddButton::BODY_TYPE type) { return Parts()[static_cast<size_t>(type)]; }
// The result points into the static table and stays valid. Names outside the five parts give null,
// "cotton" among them, so Change_Color handles that one before asking here.
const Part* PartNamed(const std::string& name) {
    for (const Part& part : Parts())
        if (name == part.name) return &part;
    return nullptr;
}

// The order the making takes papers and tints in: tail, leg, body, head, ear.
constexpr std::array<UI_Doll_AddButton::BODY_TYPE, 5> kMakingOrder{
    UI_Doll_AddButton::BODY_TYPE::tail, UI_Doll_AddButton::BODY_TYPE::leg, UI_Doll_AddButton::BODY_TYPE::body,
    UI_Doll_AddButton::BODY_TYPE::head, UI_Doll_AddButton::BODY_TYPE::ear};

// Looks at image names only, not at codes or threads, so that a thread change does not cost a new
// skin. Compared with a fresh Doll it tells whether any paper is chosen at all.
bool PapersDiffer(const Doll& a, const Doll& b) {
    for (const Part& part : Parts())
        if (a.*part.image != b.*part.image) return true;
    return false;
}

// Codes 0 and -1, unknown items and items without a tint all give the empty string.
std::string TintOf(int itemCode) {
    const ItemManager::ItemInfoPtr item = itemCode > 0 ? Items()->Get_ItemInfo(itemCode) : nullptr;
    return item && !item->m_colTint.empty() ? item->m_colTint.front() : std::string();
}

bool IsSpecialItem(int itemCode) {
    const ItemManager::ItemInfoPtr item = itemCode > 0 ? Items()->Get_ItemInfo(itemCode) : nullptr;
    return item && item->m_strSubInfo == kSpecial;
}

}  // namespace

bool UI_DollMake::HasPaper(const std::string& imageName, const char* placeholder) {
    return !imageName.empty() && (!placeholder || imageName != placeholder);
}

bool UI_DollMake::HasAllPapers() const {
    for (const Part& part : Parts())
        if (!HasPaper(m_dollInfo.*part.image, part.placeholder)) return false;
    return true;
}

int UI_DollMake::CottonNeedOf(const ItemManager::ItemInfoPtr& paper) {
    if (!paper) return 0;
    int need = 0;
    if (engine::TryParseInt(paper->m_strNote, need)) return need;
    engine::Debug::LogWarning("UI_DollMake: paper " + paper->m_strVariableName + " has no whole cotton need ('" +
                              paper->m_strNote + "'); counted 0");
    return 0;
}

// Null when no parent carries a UI_Doll; every use in this code tests for that before calling into
// it.
UI_Doll* UI_DollMake::Hub() const { return GetComponentInParent<UI_Doll>(true); }

SelectScroll_Doll* UI_DollMake::PaperList() const {
    engine::GameObject* list = m_paperScroll.get();
    return list ? list->GetComponent<SelectScroll_Doll>() : nullptr;
}

std::vector<UI_Doll_AddButton*> UI_DollMake::AddButtons() const {
    std::vector<UI_Doll_AddButton*> buttons;
    if (engine::GameObject* main = m_mainButton.get())
        if (auto* button = main->GetComponent<UI_Doll_AddButton>()) buttons.push_back(button);
    if (engine::GameObject* row = m_dollAddIconRoot.get())
        for (UI_Doll_AddButton* button : row->GetComponentsInChildren<UI_Doll_AddButton>(true))
            buttons.push_back(button);
    return buttons;
}

// ---- life cycle --------------------------------------------------------------------

void UI_DollMake::Start() {
    // Init has to run first: ResetPage fills the slots from the record, which by then holds -1 for
    // every thread.
    Init();
    ShowPage();
    ResetPage();
}

// The record is not emptied here, so papers and threads already chosen are still there when the
// page is shown again.
void UI_DollMake::OnEnable() { ShowPage(); }

void UI_DollMake::OnDisable() {
    // Found, not made: the page also goes when the scene is torn down.
    auto* areas = engine::FindObjectOfType<AreaManager>();
    // Gives back the movement that ShowPage had switched off.
    if (areas) areas->SetMOVEABLE(true);
    UI_Doll* hub = Hub();
    engine::GameObject* repair = hub ? hub->m_dollFixUI.get() : nullptr;
    // When the repair page takes over, the main screen stays hidden. This depends on
    // OnClick_GoToFix activating the repair page before it hides this one.
    if (repair && repair->activeSelf()) return;
    if (UIManager* ui = UIManager::instance(); ui && areas)
        if (UI_Main* main = ui->UI_MAIN()) main->Set_MainUI(true, true);
}

// Takes the screen over by hiding the main UI and stopping movement in the areas; OnDisable undoes
// both. The closing Reset draws the record as it stands.
void UI_DollMake::ShowPage() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(false, false);
    SetLabel(m_titleText, Text("system_0012"));
    SetLabel(m_resetButtonText, Text("system_0110"));
    SetLabel(m_categoryText, Text("system_0392"));
    SetLabel(m_gotoFixButtonText, "< " + Text("system_0390"));
    if (auto* areas = engine::FindObjectOfType<AreaManager>()) areas->SetMOVEABLE(false);
    Reset();
}

// The page as on its first showing: slots from the record, only the main button.
void UI_DollMake::ResetPage() {
    if (UI_Doll_ThreatChoose* panel = m_threatChoose.get()) {
        // A cleared record (-1 everywhere) empties every slot; asking the
        // item table for code -1 would only log a warning per part.
        bool anyThread = false;
        for (const Part& part : Parts()) anyThread = anyThread || m_dollInfo.*part.thread > 0;
        // Init_Slots takes the threads in the order head, body, tail, leg, ear, which is neither
        // the saved order nor the making order; the arguments are all ints, so the compiler would
        // not notice a swap.
        if (anyThread)
            panel->Init_Slots(m_dollInfo.m_headThreadCode, m_dollInfo.m_bodyThreadCode, m_dollInfo.m_tailThreadCode,
                              m_dollInfo.m_legThreadCode, m_dollInfo.m_earThreadCode);
        else
            for (Button_Threat* slot : panel->Slots()) slot->Change_Icon();
    }
    Show(m_mainButton, true);
    Show(m_dollAddIconRoot, false);
    if (UI_Doll_ThreatChoose* panel = m_threatChoose.get()) panel->gameObject()->SetActive(false);
    Show(m_button, Provided<GuideServices>::Get().CanUseHere(GuideServices::Feature::FixDoll));
}

void UI_DollMake::Init() {
    for (const Part& part : Parts()) {
        m_dollInfo.*part.image = std::string();
        m_dollInfo.*part.code = 0;
        m_dollInfo.*part.thread = 0;
    }
    m_cottonCode = 0;
    if (engine::SkeletonGraphic* preview = m_skeleton.get()) preview->gameObject()->SetActive(false);
    Reset();
    // Leaves every thread at -1 rather than 0, so a test for a chosen thread has to be > 0, not !=
    // 0. Each call also recounts the cost, which brings the cotton need down to 0 and its label to
    // "X0".
    for (const char* part : {"body", "ear", "tail", "leg", "head"}) Change_Color(part, -1);
    for (UI_Doll_AddButton* button : AddButtons()) button->ChooseMode();
    if (UI_Doll_ThreatChoose* panel = m_threatChoose.get())
        for (Button_Threat* slot : panel->Slots()) slot->Change_Icon();
    m_useThreadDict.clear();
}

void UI_DollMake::Update() {
    // Goes first because it may drop papers; the make check then sees the reduced record in the
    // same frame.
    Change_Button();
    Chcek_DollMake();
}

// ---- choosing papers ----------------------------------------------------------------

int UI_DollMake::Get_ThreadCode(BODY_TYPE type) const {
    // As an unsigned index a negative value becomes very large, so the single comparison below
    // rejects both ends of the range.
    const auto i = static_cast<size_t>(type);
    return i < Parts().size() ? m_dollInfo.*Parts()[i].code : -1;
}

ItemManager::ItemInfoPtr UI_DollMake::Get_PartsItemInfo() const {
    SelectScroll_Doll* list = PaperList();
    return list ? list->Get_DollInfo() : nullptr;
}

void UI_DollMake::Set_DollInfo(BODY_TYPE type) {
    const ItemManager::ItemInfoPtr paper = Get_PartsItemInfo();
    // The record stays untouched unless the centred item really is a doll paper; the list may also
    // give nothing at all.
    if (!paper || paper->m_strCategory != kDollCategory || paper->m_strSubCategory != "paper") return;
    if (static_cast<size_t>(type) >= Parts().size()) return;
    // Taken before the redraw, so the preview shows the paper just centred.
    const Part& part = PartOf(type);
    m_dollInfo.*part.image = paper->m_strMainSpriteName;
    m_dollInfo.*part.code = paper->m_iItemCode;
    // The cotton need is summed from the paper codes, so it is recounted only after the new code
    // is in the record.
    Change_CostText();
    Reset();
}

void UI_DollMake::Change_Doll_Preview(BODY_TYPE type, const std::string& name) {
    if (static_cast<size_t>(type) >= Parts().size()) return;
    // Only the copy gets the new image, and its paper code stays the old one, so browsing changes
    // neither the cost nor the record. The next Reset finds the papers on screen differing from
    // the record and draws the real doll again.
    Doll shown = m_dollInfo.Clone();
    shown.*PartOf(type).image = name;
    Redraw(shown, true);
}

// Draws without storing, just as the preview does; a paper enters the record through Set_DollInfo.
void UI_DollMake::Change_Doll(BODY_TYPE type, const std::string& name) { Change_Doll_Preview(type, name); }
void UI_DollMake::Reset() { Redraw(m_dollInfo, false); }

void UI_DollMake::Change_ButtonState_ChooseMode() {
    for (UI_Doll_AddButton* button : AddButtons()) button->ChooseMode();
}

void UI_DollMake::Show_ThreadPanel(bool shown) {
    if (UI_Doll_ThreatChoose* panel = m_threatChoose.get()) panel->gameObject()->SetActive(shown);
}

void UI_DollMake::Check_ThreatOpen() {
    // The threads come after the papers: with even one part lacking a paper the call does nothing.
    if (!HasAllPapers()) return;
    Show(m_dollAddIconRoot, false);
    Show_ThreadPanel(true);
    // TODO(tutorial): TutorialManager::Clear_DollPaper while a guided tutorial runs.
}

void UI_DollMake::OnClick_MainButton() {
    Show(m_dollAddIconRoot, true);
    Show(m_mainButton, false);
}

void UI_DollMake::OnChooserClosed() {
    Show(m_dollAddIconRoot, true);
    // After a thread was only previewed, this returns a part that has a stored thread to that
    // thread's colour.
    Reset();
}

// Clears image and paper code but leaves the thread codes alone, so a thread picked earlier still
// applies once the part gets a new paper.
void UI_DollMake::ClearParts(bool ear, bool others) {
    for (const Part& part : Parts()) {
        const bool isEar = std::string(part.name) == "ear";
        // The two flags split the ear from the other four parts: (true, false) clears just the
        // ear, (true, true) clears everything.
        if (isEar ? !ear : !others) continue;
        m_dollInfo.*part.image = std::string();
        m_dollInfo.*part.code = 0;
    }
}

// The ear comes only after a head, every other part only after a body.
void UI_DollMake::Change_Button() {
    engine::GameObject* row = m_dollAddIconRoot.get();
    if (!row) return;
    const bool body = HasPaper(m_dollInfo.m_bodyImageName, "paper_body");
    // While the row is hidden, a chosen body is what opens it in place of the main button; nothing
    // is cleared on this path.
    if (!row->activeSelf()) {
        if (body) {
            Show(m_mainButton, false);
            row->SetActive(true);
        }
        return;
    }
    // Read before ClearParts empties the record. With no paper chosen beforehand there is nothing
    // to recount or redraw.
    const bool hadAny = PapersDiffer(m_dollInfo, Doll());
    bool cleared = false;
    if (!body) {
        row->SetActive(false);
        Show(m_mainButton, true);
        cleared = hadAny;
        // Losing the body drops the other four papers too, since none of them may be chosen
        // without it.
        ClearParts(true, true);
    } else {
        const bool head = HasPaper(m_dollInfo.m_headImageName, "paper_head");
        engine::Transform* ear = row->transform()->Find("Ear");
        if (ear) ear->gameObject()->SetActive(head);
        // An ear cannot outlast its head: once the head is gone the ear's paper goes too, while
        // body, leg and tail stay.
        if (!head && !m_dollInfo.m_earImageName.empty()) {
            ClearParts(true, false);
            cleared = true;
        }
    }
    if (cleared) {
        Change_CostText();
        Reset();
    }
}

// ---- threads and cotton ---------------------------------------------------------------

void UI_DollMake::Change_Color(const std::string& part, int code) {
    // Cotton belongs to no part and has a field of its own. An unknown part name stores nothing,
    // but the cost and the preview are still brought up to date.
    if (part == "cotton") m_cottonCode = code;
    else if (const Part* p = PartNamed(part)) m_dollInfo.*p->thread = code;
    Change_CostText();
    Reset();
}

void UI_DollMake::Change_Color_preview(const std::string& part, int code) {
    // Works on a copy, so the thread counts and the make check do not see the previewed thread.
    Doll shown = m_dollInfo.Clone();
    if (const Part* p = PartNamed(part)) shown.*p->thread = code;
    Redraw(shown, false);
}

int UI_DollMake::Get_CurrentUseItemCount(int itemCode) const {
    const auto at = m_useThreadDict.find(itemCode);
    return at == m_useThreadDict.end() ? 0 : at->second;
}

int UI_DollMake::NeedOf(int category) const {
    // Only cotton has an amount to show, taken from the chosen papers; every other category
    // answers 0.
    return category == static_cast<int>(Button_Threat::CATEGORY::cotton) ? m_cottonCount : 0;
}

void UI_DollMake::Make_ThreadDict() {
    // Counts how many parts use each thread. With body 31, ear 31, head 40, leg 0 and tail -1 the
    // map becomes 31 to 2 and 40 to 1; the codes for none are left out.
    m_useThreadDict.clear();
    for (int code : {m_dollInfo.m_bodyThreadCode, m_dollInfo.m_earThreadCode, m_dollInfo.m_headThreadCode,
                     m_dollInfo.m_legThreadCode, m_dollInfo.m_tailThreadCode})
        if (code > 0) ++m_useThreadDict[code];
}

void UI_DollMake::Change_CostText() {
    Make_ThreadDict();
    int need = 0;
    for (int code : {m_dollInfo.m_headCode, m_dollInfo.m_tailCode, m_dollInfo.m_bodyCode, m_dollInfo.m_earCode,
                     m_dollInfo.m_legCode})
        if (code > 0) need += CottonNeedOf(Items()->Get_ItemInfo(code));
    // The make check compares this number with the stock and MakeDoll removes exactly this much,
    // so it has to be recounted after every change of paper. Papers needing 2, 1, 3, 1 and 1 give
    // 8 and the label "X8".
    m_cottonCount = need;
    SetLabel(m_cottonCountText, "X" + std::to_string(need));
}

// ---- the make check ---------------------------------------------------------------------

void UI_DollMake::Chcek_DollMake() {
    bool canMake = HasAllPapers() && m_cottonCode > 0;
    for (const Part& part : Parts()) canMake = canMake && m_dollInfo.*part.thread > 0;
    if (canMake) {
        const ItemManager::ItemInfoPtr cotton = Items()->Get_ItemInfo(m_cottonCode);
        // Owning exactly the needed amount is enough: 8 in stock for a need of 8 passes. A cotton
        // the item table lacks does not.
        canMake = cotton && cotton->m_iItemCount >= m_cottonCount;
    }
    m_canMakeDoll = canMake;
    ShowMakeLook(canMake);
}

// Restyled only when the look changes: the check runs every frame.
void UI_DollMake::ShowMakeLook(bool canMake) {
    // m_lookShown starts at -1, which equals neither false nor true, so the first check gives the
    // button its look in either case.
    if (m_lookShown == static_cast<int>(canMake)) return;
    m_lookShown = static_cast<int>(canMake);
    if (ButtonPopup* button = m_dollMakeButton.get())
        button->Initiate(Text("system_0111"), "", canMake ? "button_red" : "button_null", "");
}

// ---- the preview ---------------------------------------------------------------------------

void UI_DollMake::Redraw(const Doll& doll, bool force) {
    engine::SkeletonGraphic* preview = m_skeleton.get();
    if (!preview) return;
    if (PapersDiffer(doll, m_prevDollInfo)) {
        preview->gameObject()->SetActive(true);
        // Parts without a paper are left out, so the list holds 0 to 5 names; the tint list is
        // made to the same length.
        std::vector<std::string> names;
        for (const Part& part : Parts())
            if (!(doll.*part.image).empty()) names.push_back(doll.*part.image);
        // No tints here: the threads colour the new skin below.
        DollObject::Set_Doll_withSpine(names, std::vector<std::string>(names.size()), preview);
        ++m_skinBuilds;
        // A rebuilt skin has lost every colour, so all threaded parts are recoloured.
        force = true;
    }
    for (const Part& part : Parts()) {
        const int code = doll.*part.thread;
        // A part without a thread keeps the look of its paper. Without force, a thread already on
        // screen is skipped: code 40 over a previous 40 does nothing, while 41 over 40 recolours.
        if (code <= 0 || (!force && code == m_prevDollInfo.*part.thread)) continue;
        const engine::Color colour = DollObject::ThreadColor(code);
        for (const char* slot : part.tinted) DollObject::Change_AttachmentColor(preview->skeleton(), slot, colour);
    }
    // Remembered even when a preview was drawn: the next Redraw has to compare with what is on
    // screen, not with what was last chosen, or the preview would stay.
    m_prevDollInfo = doll.Clone();
}

// ---- making ---------------------------------------------------------------------------------

void UI_DollMake::Click_MakeDoll() {
    if (!m_canMakeDoll) {
        // The first text is for a doll with all its papers that still lacks a thread or enough
        // cotton, the second for missing papers.
        Toast(HasAllPapers() ? "toast_0098" : "toast_0097");
        return;
    }
    // TODO(tutorial): TutorialManager::OnClick_Create while a guided tutorial runs.
    int special = 0;
    for (int code : {m_dollInfo.m_tailThreadCode, m_dollInfo.m_legThreadCode, m_dollInfo.m_headThreadCode,
                     m_dollInfo.m_earThreadCode, m_dollInfo.m_bodyThreadCode, m_cottonCode})
        special += IsSpecialItem(code) ? 1 : 0;
    // The count runs from 0 to 6, five threads and the cotton. At 6 the doll is special with full
    // hp. From 1 to 5 the player is asked first, because special materials would go into a doll
    // that is not special. At 0 it is made at once.
    if (special == 6) {
        m_dollInfo.m_isSpecial = true;
        m_dollInfo.m_hp = Hp::kFull;
        MakeDoll();
        return;
    }
    m_dollInfo.m_isSpecial = false;
    m_dollInfo.m_hp = 0;
    if (special == 0) {
        MakeDoll();
        return;
    }
    // The answer may come after the page is gone, so the callback holds a handle and tests it
    // instead of keeping a bare pointer.
    const engine::Handle<UI_DollMake> self(this);
    Popups()->Initiate_SimplePopup(
        "simplepopup13",
        [self] {
            if (UI_DollMake* page = self.get()) page->MakeDoll();
        },
        nullptr, ResourceManager::ATLAS::Icon, "", 0, "");
}

void UI_DollMake::MakeDoll() {
    UI_Doll* hub = Hub();
    const std::string key = hub ? hub->Get_shelfKey() : std::string();
    if (key.empty()) {
        Toast("toast_0166");
        return;
    }
    hub->OnClick_ButtonShelfUI();
    std::vector<std::string> names, tints;
    for (UI_Doll_AddButton::BODY_TYPE type : kMakingOrder) {
        const Part& part = PartOf(type);
        // Both lists grow together, so entry i of each describes the same part; a thread without a
        // tint adds an empty string and keeps them aligned.
        names.push_back(m_dollInfo.*part.image);
        tints.push_back(TintOf(m_dollInfo.*part.thread));
        if (const ItemManager::ItemInfoPtr paper = Items()->Get_ItemInfo(m_dollInfo.*part.image))
            Items()->Remove_Item(paper, 1);
    }
    // Judged while the record is still filled; after Init below it would hold no papers and give
    // -1.
    const int set = JudgeSetDoll();
    if (m_cottonCode > 0) Items()->Remove_Item(m_cottonCode, m_cottonCount);
    // Rebuilt from the record, so what is taken is what the doll is sewn with.
    Make_ThreadDict();
    // A thread used by several parts is taken in one call with its full count: 31 on body and ear
    // removes 2.
    for (const auto& [code, parts] : m_useThreadDict)
        if (Items()->Get_ItemInfo(code)) Items()->Remove_Item(code, parts);
    m_useThreadDict.clear();

    if (set == -1) {
        Popups()->Initiate_GettingPopup_Doll(key, "", names, tints, "", false, false, true);
        Popups()->SetCantTurnOff(true);
    } else {
        const ItemManager::ItemInfoPtr setItem = Items()->Get_ItemInfo(set);
        Popups()->Initiate_GettingPopup_Doll(key, "", names, tints, setItem ? setItem->m_strKorName : "", true, true,
                                             false);
        Provided<RewardOnline>::Get().Get_Star_forPopup(1);
        // A set doll also adds one of its set item to the player's items, besides the doll on the
        // shelf.
        Items()->Add_Item(set, 1);
        Provided<RewardTutorial>::Get().Check_Condition(RewardTutorial::Condition::MAKE_DOLL, 1, false);
    }
    // Copied before Init empties the record, because the hub still needs the papers, threads and
    // hp of the doll just made.
    const DollInfo made = m_dollInfo.Clone();
    hub->Add_Doll_InShelf(made, key, set);
    if (set == -1) hub->Set_DollCanSell(key, false);

    // The same three steps in the same order as in Start, so the next doll begins from an empty
    // page.
    Init();
    ShowPage();
    ResetPage();
    // ServerManager::Analytics "ContentInterest" (PageFirst, PageSecond: "doll") has no effect here.
    const std::optional<SaveManager::SaveDollInfo> stored = SaveManager::instance()->Get_SaveDollInfo(key);
    // The hp is read from what was stored under the key, not from the record, which has been
    // emptied by now. An hp of 0 or -1 does not count as the first dream doll.
    if (set != -1 && stored && stored->m_hp > 0) {
        Provided<RewardTutorial>::Get().Check_Condition(RewardTutorial::Condition::MAKE_FIRST_DREAM, 1, false);
        Provided<RewardTutorial>::Get().Start_Tutorial_Adventure();
    }
    Provided<ServingServices>::Get().Check_DollRandomQuest();
    // Comes last, when the doll is stored and the conditions are reported, since hiding the page
    // also brings OnDisable into play.
    if (UIManager::instance()->IsTutorialActive()) gameObject()->SetActive(false);
}

// ---- reset, how-to, pages -------------------------------------------------------------------

void UI_DollMake::OnClick_Reset() {
    // Nothing has to be given back on a reset: items are removed only in MakeDoll, so until then
    // the choices are mere codes in the record.
    const engine::Handle<UI_DollMake> self(this);
    Popups()->Initiate_SimplePopup(
        "simplepopup101",
        [self] {
            UI_DollMake* page = self.get();
            if (!page) return;
            page->Init();
            page->Change_CostText();
            if (UI_Doll_ThreatChoose* panel = page->m_threatChoose.get()) {
                // The list is closed separately from the panel around it; hiding the panel alone
                // would leave the list marked active and open again with it.
                if (SelectScroll_Threat* list = panel->Scroll()) list->gameObject()->SetActive(false);
                panel->gameObject()->SetActive(false);
            }
        },
        nullptr, ResourceManager::ATLAS::Icon, "", 0, "");
}

void UI_DollMake::OnClick_HowTo() { Popups()->Display_HowTo("Howto_DollMake"); }
void UI_DollMake::Click_HowTo() { Popups()->Display_HowTo("Howto_DollMake"); }

// The hub's switch to its repair page; small so the hub can take it over.
void UI_DollMake::OnClick_GoToFix() {
    UI_Doll* hub = Hub();
    engine::GameObject* repair = hub ? hub->m_dollFixUI.get() : nullptr;
    if (!repair) {
        engine::Debug::Log("UI_DollMake: no repair page to go to");
        return;
    }
    // Activated before this page is hidden, because OnDisable looks for an active repair page to
    // decide whether the main screen comes back.
    repair->SetActive(true);
    gameObject()->SetActive(false);
}

engine::Routine UI_DollMake::Create_Tick() {
    co_await engine::WaitForSeconds(kCreateTickSeconds);
    gameObject()->SetActive(false);
}
