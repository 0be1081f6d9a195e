/*
 * Builds the customer list of the book and the popup behind each entry. Enabling the page clones
 * one slot per customer from the tables; a tap on a slot finds the page above it and hands over
 * the stored info, and the popup then sets the figure, the texts and one balloon per story chapter
 * or chat. Page and popup each keep handles to the clones they made and destroy them before
 * building new ones. Percentages and open states are read while building, so a change shows only
 * after a rebuild.
 */
#include "game/ui/book/book_customer_page.h"

#include <algorithm>
#include <exception>

#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/tables/table_row.h"
#include "game/ui/book/book_chat_box.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/book/book_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(CustomerListBookUI) {
    t.Field("m_customerSlot", &CustomerListBookUI::m_customerSlot);
    t.Field("m_customerDetailPopup", &CustomerListBookUI::m_customerDetailPopup);
    t.Field("m_customerRoot", &CustomerListBookUI::m_customerRoot);
}

ENGINE_REGISTER(CustomerButtonUI) {
    t.Field("m_customerImage", &CustomerButtonUI::m_customerImage);
    t.Field("m_titleText", &CustomerButtonUI::m_titleText);
    t.Field("m_detailText", &CustomerButtonUI::m_detailText);
    t.Field("m_gaugeImage", &CustomerButtonUI::m_gaugeImage);
    t.Field("m_gazeText", &CustomerButtonUI::m_gazeText);
    engine::DeclareMethod(t, "OnClick", &CustomerButtonUI::OnClick);
}

ENGINE_REGISTER(CustomerPopupUI) {
    t.Field("m_titleText", &CustomerPopupUI::m_titleText);
    t.Field("m_detailText", &CustomerPopupUI::m_detailText);
    t.Field("m_spine", &CustomerPopupUI::m_spine);
    t.Field("m_chatBox", &CustomerPopupUI::m_chatBox);
    t.Field("m_chatRibbon", &CustomerPopupUI::m_chatRibbon);
    t.Field("m_chatBoxRoot_Story", &CustomerPopupUI::m_chatBoxRoot_Story);
    t.Field("m_chatBoxRoot_Chat", &CustomerPopupUI::m_chatBoxRoot_Chat);
}

namespace {

constexpr const char* kUnknown = "???";

// Compares with the object's own switch, not its visibility in the hierarchy, so a hidden parent
// does not matter. SetActive is called only on a real change, and null is ignored.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// ---- the page -----------------------------------------------------------------------

void CustomerListBookUI::OnEnable() {
    // Clearing first keeps each customer from being listed twice when the page is enabled again.
    ClearList();
    Init();
}

// The popup is switched off as well, so it is not still open when the page comes back.
void CustomerListBookUI::OnDisable() {
    ClearList();
    HidePopup();
}

void CustomerListBookUI::HidePopup() { SetShown(m_customerDetailPopup.get(), false); }

// Handles whose object is already gone are skipped. The clone list and the info list are emptied
// together because AddCustomerList fills them in step.
void CustomerListBookUI::ClearList() {
    for (const auto& entry : m_customerBookList)
        if (engine::GameObject* go = entry.get()) engine::Destroy(go);
    m_customerBookList.clear();
    m_customerInfoList.clear();
}

void CustomerListBookUI::Init() {
    DataBaseManager* db = DataBaseManager::instance();
    BookStories& stories = Provided<BookStories>::Get();
    for (const std::string& code : db->Get_Customers()) {
        const auto row = db->Get_CustomerInfoData(code);
        // A customer without a profile still gets an entry, with the code as the name and empty
        // texts.
        if (!row) engine::Debug::LogWarning("CustomerListBookUI: no profile for " + code);
        AddCustomerList(row ? TextOf(row->Namekor()) : code, row ? TextOf(row->Contextkor()) : "",
                        row ? TextOf(row->Contextkorlong()) : "", code, stories.Get_CustomerStoryPercent(code), true);
    }
    HidePopup();
}

// Without a slot template nothing is added to either list, so they keep the same length. A missing
// root falls back to the page's own transform.
void CustomerListBookUI::AddCustomerList(const std::string& name, const std::string& simpleInfo,
                                         const std::string& detail, const std::string& code, int percent, bool found) {
    CustomerInfo info{name, code, simpleInfo, detail, percent};
    engine::GameObject* slot = m_customerSlot.get();
    if (!slot) return;
    engine::Transform* root = m_customerRoot.get() ? m_customerRoot.get() : transform();
    engine::GameObject* clone = engine::Instantiate(slot, root);
    clone->SetName("Customer_" + code);
    clone->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // The clone is switched on whatever state the template is in.
    clone->SetActive(true);
    if (auto* button = clone->GetComponent<CustomerButtonUI>()) {
        // Filled before the button is bound, so a tap finds m_info and m_isFounded already set.
        button->SetCutomerInfo(info, found);
        button->BindButton();
    }
    m_customerBookList.push_back(clone);
    // Moved last: the button has read info by now, and it must not be used after this.
    m_customerInfoList.push_back(std::move(info));
}

// Opens the popup through the same OnClick as a tap, so an entry that is not found stays shut and
// an unknown code does nothing. It works on existing clones, so the page must have built its list.
void CustomerListBookUI::Open_Popup(const std::string& customerCode) {
    for (const auto& entry : m_customerBookList)
        if (engine::GameObject* go = entry.get())
            if (auto* button = go->GetComponent<CustomerButtonUI>(); button && button->IsCustomerRight(customerCode))
                button->OnClick();
}

void CustomerListBookUI::ShowPopup(const CustomerInfo& info) {
    // The popup is switched on before it is filled; without a CustomerPopupUI on it, it opens with
    // the content it had.
    engine::GameObject* popup = m_customerDetailPopup.get();
    if (!popup) return;
    SetShown(popup, true);
    if (auto* detail = popup->GetComponent<CustomerPopupUI>()) detail->DesplayCustomerInfo(info);
}

// ---- one entry ----------------------------------------------------------------------

void CustomerButtonUI::BindButton() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &CustomerButtonUI::OnClick);
}

void CustomerButtonUI::SetCutomerInfo(const CustomerListBookUI::CustomerInfo& info, bool found) {
    if (engine::Image* portrait = m_customerImage.get()) {
        // The portrait is set for entries that are not found too; only the texts and the gauge
        // depend on found.
        portrait->SetSprite(
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Customer, info.m_customerCode));
        // Comes after the sprite, since the native size is taken from the sprite then set.
        portrait->SetNativeSize();
    }
    // Limits both the text and the gauge: 130 shows as 100% with a full gauge, 45 as 45% with a
    // fill of 0.45.
    const int percent = std::clamp(info.m_gazePercent, 0, 100);
    SetText(m_titleText, found ? info.m_strName : kUnknown);
    SetText(m_detailText, found ? info.m_strSimpleInfoText : kUnknown);
    SetText(m_gazeText, (found ? std::to_string(percent) : "0") + "%");
    // An entry that is not found shows 0% and leaves the gauge and the text colour as the template
    // has them.
    if (found) {
        if (engine::Image* gauge = m_gaugeImage.get()) gauge->SetFillAmount(static_cast<float>(percent) / 100.0f);
        if (engine::Text* label = m_gazeText.get(); label && percent == 100) label->SetColor(Constant::g_colYellow);
    }
    m_info = info;
    m_isFounded = found;
}

void CustomerButtonUI::OnClick() {
    if (!m_isFounded) return;
    // The page is searched for among the parents, hidden ones included, so the slots must sit
    // somewhere below it; otherwise the tap has no effect.
    if (auto* page = GetComponentInParent<CustomerListBookUI>(true)) page->ShowPopup(m_info);
}

// ---- the detail popup ---------------------------------------------------------------

void CustomerPopupUI::DesplayCustomerInfo(const CustomerListBookUI::CustomerInfo& info) {
    m_info = info;
    ShowFigure(info.m_customerCode);
    SetText(m_titleText, info.m_strName);
    SetText(m_detailText, info.m_strDetailText);
    Init_TalkHistroy(info.m_customerCode);
}

void CustomerPopupUI::ShowFigure(const std::string& code) {
    engine::SkeletonGraphic* spine = m_spine.get();
    if (!spine) return;
    const auto data = ResourceManager::instance()->Get_CustomerSpine(code);
    if (!data) {
        engine::Debug::LogWarning("CustomerPopupUI: no figure for " + code);
        return;
    }
    spine->SetSkeletonData(data);
    // The figure stands still: the book shows a portrait, not a scene.
    spine->SetTimeScale(0.0f);
    // Rebuilds the skeleton from the data just assigned. It must come before state() is used,
    // because the rebuild replaces the animation state and would drop a pose set earlier.
    spine->Initialize(true);
    try {
        // Plays once on track 0 at time scale 0, which holds the first frame. Hana's pose has a
        // name of its own. If the pose is missing, the exception is caught and the rest of the
        // popup is still filled.
        spine->state().SetAnimation(0, code == "hana" ? "S_idle" : "idle", false);
    } catch (const std::exception& ex) {
        engine::Debug::Log("CustomerPopupUI: figure of " + code + " has no idle pose: " + ex.what());
    }
}

// Story and chat boxes share one list although they hang under different roots, so one pass
// removes both.
void CustomerPopupUI::Clear_ChatBox() {
    for (const auto& box : m_chatBoxList)
        if (engine::GameObject* go = box.get()) engine::Destroy(go);
    m_chatBoxList.clear();
}

// Removes the previous customer's boxes, then adds the stories and after them the chats.
// StoryBoxes and ChatBoxes get the chapter names with a test for "open" and decide which boxes
// appear, their numbers and whether each lists its requirements.
void CustomerPopupUI::Init_TalkHistroy(const std::string& code) {
    Clear_ChatBox();
    DataBaseManager* db = DataBaseManager::instance();
    BookStories& stories = Provided<BookStories>::Get();
    engine::GameObject* ribbon = m_chatRibbon.get();
    if (ribbon)
        if (auto* label = ribbon->GetComponentInChildren<engine::Text>(true))
            label->SetText(PopupManager::instance()->GetOutputContext("system_0306"));
    // Switched on every time, because the customer shown before may have had no chats and left it
    // hidden.
    SetShown(ribbon, true);
    const auto isOpen = [&](const std::string& chapter) { return stories.IsOpen(code, chapter); };
    for (const book::ChapterBox& box : book::StoryBoxes(db->Get_Chapters(code), isOpen))
        InitChatBox(box.number, code, box.chapter, box.open, box.display);
    const std::vector<std::string> chats = db->Get_Chapters_Chat(code);
    // Leaves before the chat boxes are built; the story boxes above stay in place.
    if (chats.empty()) {
        SetShown(ribbon, false);
        return;
    }
    const auto isChatOpen = [&](const std::string& chapter) { return stories.IsOpen_Chat(code, chapter); };
    for (const book::ChapterBox& box : book::ChatBoxes(chats, isChatOpen))
        InitChatBox_Chat(box.number, code, box.chapter, box.open, box.display);
}

engine::GameObject* CustomerPopupUI::CloneBox(engine::Transform* root, const std::string& name) {
    engine::GameObject* box = m_chatBox.get();
    if (!box) return nullptr;
    engine::GameObject* clone = engine::Instantiate(box, root ? root : transform());
    clone->SetName(name);
    clone->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    clone->SetActive(true);
    // Recorded at once, so Clear_ChatBox also removes a clone that lacks a button or a
    // StoryChatBox.
    m_chatBoxList.push_back(clone);
    // Each button is tied to the StoryChatBox of its own clone, so a tap replays that box's
    // chapter.
    if (auto* button = clone->GetComponent<engine::Button>())
        if (auto* chat = clone->GetComponent<StoryChatBox>()) button->onClick.AddListener(chat, &StoryChatBox::OnClick);
    return clone;
}

void CustomerPopupUI::InitChatBox(int number, const std::string& code, const std::string& chapter, bool isOpen,
                                  bool isDisplay) {
    if (engine::GameObject* box = CloneBox(m_chatBoxRoot_Story.get(), "Story" + std::to_string(number)))
        if (auto* chat = box->GetComponent<StoryChatBox>()) chat->Init(number, code, chapter, isOpen, isDisplay);
}

// The number only names the object here, as in "Chat2"; unlike a story box, a chat shows no
// number, so Init_Chat is not given one.
void CustomerPopupUI::InitChatBox_Chat(int number, const std::string& code, const std::string& chapter, bool isOpen,
                                       bool isDisplay) {
    if (engine::GameObject* box = CloneBox(m_chatBoxRoot_Chat.get(), "Chat" + std::to_string(number)))
        if (auto* chat = box->GetComponent<StoryChatBox>()) chat->Init_Chat(code, chapter, isOpen, isDisplay);
}
