/*
 * Handles the order bills of the hall: Hall_BillButton keeps a record per seat of what the
 * customer ordered, and Hall_BillPopupUI shows that record as chat lines. Init_Tea, Init_Doll and
 * Init fill the record, OnClick_Tea and OnClick_Doll hand it to the popup, and Refresh_State
 * decides which bill icons show. Tea orders are also saved with the number of lines opened, so
 * Load_TeaBill can restore them. A tea bill reveals its lines one at a time; a doll bill shows one
 * line and may offer a sale. The popup also prices dolls and builds recipe hints.
 */
#include "game/hall/hall_bill_popup.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "engine/ui/ui_events.h"
#include "game/core/database_manager.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/hall/area_hall.h"
#include "game/hall/bill_chat_box.h"
#include "game/hall/hall_bill_services.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/hall_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(Hall_BillPopupUI) {
    t.Field("m_Hall", &Hall_BillPopupUI::m_Hall, false);
    t.Field("m_chatRoot", &Hall_BillPopupUI::m_chatRoot);
    t.Field("m_chatX", &Hall_BillPopupUI::m_chatX);
    t.Field("m_chatHint", &Hall_BillPopupUI::m_chatHint);
    t.Field("m_next", &Hall_BillPopupUI::m_next);
    t.Field("m_fontSize", &Hall_BillPopupUI::m_fontSize);
    t.Field("m_emptySpace", &Hall_BillPopupUI::m_emptySpace);
    t.Field("m_customerHeadImage", &Hall_BillPopupUI::m_customerHeadImage);
    t.Field("m_button", &Hall_BillPopupUI::m_button);
    t.Field("m_doll", &Hall_BillPopupUI::m_doll);
    t.Field("m_rejectButton", &Hall_BillPopupUI::m_rejectButton);
    t.Field("m_dollKey", &Hall_BillPopupUI::m_dollKey, false);
    t.Field("m_index", &Hall_BillPopupUI::m_index);
    t.Field("m_isInit", &Hall_BillPopupUI::m_isInit, false);
    t.Field("m_isDoll", &Hall_BillPopupUI::m_isDoll, false);
    engine::DeclareMethod(t, "OnClick_Next", &Hall_BillPopupUI::OnClick_Next);
    engine::DeclareMethod(t, "OnClick_Reject", &Hall_BillPopupUI::OnClick_Reject);
    engine::DeclareMethod(t, "OnClick_SellDoll", &Hall_BillPopupUI::OnClick_SellDoll);
    engine::DeclareMethod(t, "OnClick_Empty", &Hall_BillPopupUI::OnClick_Empty);
}
ENGINE_REGISTER(Hall_BillButton) {
    t.Field("m_UI", &Hall_BillButton::m_UI, false);
    t.Field("m_index", &Hall_BillButton::m_index);
    engine::DeclareMethod(t, "OnClick_Tea", &Hall_BillButton::OnClick_Tea);
    engine::DeclareMethod(t, "OnClick_Doll", &Hall_BillButton::OnClick_Doll);
}

namespace {

constexpr const char* kBillSound = "sfx_bill";

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

// Code 0 means no item and is answered without asking the table; the price code relies on this for
// empty doll parts.
ItemManager::ItemInfoPtr Item(int code) { return code != 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr; }
ItemManager::ItemInfoPtr Item(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name); }

// The item's name as the player reads it; the variable name when the table has no name.
std::string DisplayName(const ItemManager::ItemInfoPtr& item, const std::string& fallback) {
    return item && !item->m_strKorName.empty() ? item->m_strKorName : fallback;
}

// The customer's rows of an item key; null, with the design's log line, when its table lacks the key.
const DataBaseManager::CustomerInfoMap* CustomerLines(const std::string& customer, const std::string& key,
                                                      const std::string& itemName) {
    try {
        return &DataBaseManager::instance()->Get_CustomerInfo(customer, key);
    } catch (const MissingKeyError&) {
        engine::Debug::Log("Excepiton : Info !!! " + itemName);
        return nullptr;
    }
}

// Empty when the table or the row is missing; a row that exists with an empty text still counts as
// a line.
std::optional<std::string> LineOf(const DataBaseManager::CustomerInfoMap* lines, const std::string& key) {
    if (!lines) return std::nullopt;
    const DataBaseManager::CustomerInfo* row = lines->Find(key);
    if (!row) return std::nullopt;
    return row->m_strContext;
}

engine::Text* LabelOf(engine::GameObject* line) {
    engine::Transform* label = line ? line->transform()->Find("MiddleTextNormal") : nullptr;
    return label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
}

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// ---- doll prices --------------------------------------------------------------------

// The first price of the item's material-shop row, with its price type; none
// when the shop has no row or the price is not a whole number.
struct ShopPrice {
    std::string type;
    int price = 0;
};
std::optional<ShopPrice> MaterialPrice(const ItemManager::ItemInfoPtr& item) {
    if (!item) return std::nullopt;
    const std::shared_ptr<const MateriorShopData> row =
        Provided<ShopRows>::Get().Get_MateriorShopData(item->m_iItemCode);
    if (!row) return std::nullopt;
    int price = 0;
    // Only the first price entry is read; a row with no entries takes the same path as one whose
    // entry is not a number.
    if (row->Price().empty() || !engine::TryParseInt(row->Price().front(), price)) {
        engine::Debug::LogWarning("Doll price: the material-shop price of \"" + item->m_strVariableName +
                                  "\" is not a whole number; the row is not used");
        return std::nullopt;
    }
    return ShopPrice{TextOf(row->Pricetype()), price};
}

// Only a price in dollars counts; a paper sold for anything else, or not sold at all, counts
// kUnpricedMaterial.
int PaperPrice(const ItemManager::ItemInfoPtr& paper) {
    const std::optional<ShopPrice> price = MaterialPrice(paper);
    return price && price->type == "dollar" ? price->price : Hall_BillPopupUI::kUnpricedMaterial;
}

// A special thread ("spethread_<N>") costs what the ordinary "thread_<N>" costs.
ItemManager::ItemInfoPtr PricedThread(const ItemManager::ItemInfoPtr& thread) {
    if (!thread || thread->m_strVariableName.find("spe") == std::string::npos) return thread;
    // The second field is the number, so "spethread_3" leads to the item "thread_3"; a name
    // without "_" gives null, and ThreadPrice then falls back to its default.
    const std::vector<std::string> fields = engine::Split(thread->m_strVariableName, '_');
    return fields.size() > 1 ? Item("thread_" + fields[1]) : nullptr;
}

// The test is the reverse of PaperPrice: a price in hearts is replaced by kUnpricedMaterial, and a
// price of another type is taken as it stands.
int ThreadPrice(int threadCode) {
    const ItemManager::ItemInfoPtr thread = PricedThread(Item(threadCode));
    const std::optional<ShopPrice> price = MaterialPrice(thread);
    if (!price) {
        engine::Debug::LogWarning("Doll price: thread " + std::to_string(threadCode) +
                                  " has no material-shop row; it counts " +
                                  std::to_string(Hall_BillPopupUI::kUnpricedMaterial));
        return Hall_BillPopupUI::kUnpricedMaterial;
    }
    return price->type == "heart" ? Hall_BillPopupUI::kUnpricedMaterial : price->price;
}

// One price serves the whole doll; Calculate_DollPrice multiplies it by the cotton that all the
// papers need. The price type is not looked at.
int CottonPrice() {
    const std::optional<ShopPrice> price = MaterialPrice(Item(std::string("Cotton")));
    if (!price) {
        engine::Debug::LogWarning("Doll price: \"Cotton\" has no material-shop row; cotton counts 0");
        return 0;
    }
    return price->price;
}

// How much cotton a paper needs: its item note, 1 when the note is empty.
int CottonNeed(const ItemManager::ItemInfoPtr& paper) {
    if (!paper || paper->m_strNote.empty()) return 1;
    int need = 0;
    // A whole number is used as written, so a note of "0" adds no cotton.
    if (engine::TryParseInt(paper->m_strNote, need)) return need;
    engine::Debug::LogWarning("Doll price: the cotton need \"" + paper->m_strNote + "\" of \"" +
                              paper->m_strVariableName + "\" is not a whole number; it counts 1");
    return 1;
}

// "a_b_c" gives "c", and a name without "_" is returned whole. JudgeSetDoll compares papers by
// this last part.
std::string LastField(const std::string& name) {
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string FirstTint(const ItemManager::ItemInfoPtr& item) {
    return item && !item->m_colTint.empty() ? item->m_colTint.front() : std::string();
}

// ---- recipe rows ----------------------------------------------------------------------

std::string CategoryText(const std::string& category) {
    // A category not listed here comes back unchanged, so the hint shows its raw name.
    static const std::pair<const char*, const char*> kCategories[] = {
        {"sweet", "system_0265"}, {"fruit", "system_0264"}, {"peppermint", "system_0263"}, {"flower", "system_0262"}};
    for (const auto& [name, code] : kCategories)
        if (category == name) return Text(code);
    return category;
}

}  // namespace

// ---- bill popup: lines ----------------------------------------------------------------

void Hall_BillPopupUI::Awake() {
    Take_Hall();
    Load_JsonData();
}

void Hall_BillPopupUI::Take_Hall() {
    if (m_isInit) return;
    m_Hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    // Stays false while the hall is not found, so that Begin tries again when a bill opens.
    m_isInit = static_cast<bool>(m_Hall);
}

// "{item} please" with "Tea" gives "Tea please": everything up to the first "}" is replaced. A
// line without "}" comes back unchanged, without the name.
std::string Hall_BillPopupUI::FillPlaceholder(const std::string& line, const std::string& name) {
    const size_t close = line.find('}');
    return close == std::string::npos ? line : name + line.substr(close + 1);
}

// Leaves out handles whose object is gone, so the callers can use the pointers without a null
// check.
std::vector<engine::GameObject*> Hall_BillPopupUI::Lines() const {
    std::vector<engine::GameObject*> lines;
    for (const engine::Handle<engine::GameObject>& line : m_chatBoxList)
        if (engine::GameObject* go = line.get()) lines.push_back(go);
    return lines;
}

void Hall_BillPopupUI::ClearLines() {
    for (engine::GameObject* line : Lines()) {
        // Hidden now so this frame's layout and reveal no longer see it.
        line->SetActive(false);
        engine::Destroy(line);
    }
    m_chatBoxList.clear();
}

// Builds a line hidden and appends it to m_chatBoxList, whose order is the order in which
// OpenChatBox reveals lines. Showing it is left to the caller. Null comes back when the scene has
// no line template or no root.
engine::GameObject* Hall_BillPopupUI::AddLine(const std::string& plain) {
    engine::GameObject* source = m_chatX.get();
    engine::Transform* root = m_chatRoot.get();
    if (!source || !root) return nullptr;
    engine::GameObject* line = engine::Instantiate(source, root);
    line->SetActive(false);
    m_chatBoxList.emplace_back(line);

    const std::vector<std::string> rows = engine::Split(plain, '\n');
    int widest = 1;
    int extra = 0;
    for (const std::string& row : rows) {
        widest = std::max(widest, BillChatBox::LineWidth(row, m_fontSize));
        // A row exactly kMaxLineWidth wide adds nothing. The count follows the widest row so far,
        // so rows after a too wide one add height as well.
        if (widest > kMaxLineWidth) extra += widest / kMaxLineWidth;
    }
    const int count = static_cast<int>(rows.size());
    // The side space is added before the cap: with m_emptySpace 20 a widest row of 300 asks for
    // 340, unless kMaxLineWidth is smaller.
    const int width = std::min(engine::FloatToInt(2.0f * m_emptySpace + static_cast<float>(widest)), kMaxLineWidth);
    if (engine::RectTransform* rect = RectOf(line))
        rect->SetSizeDelta(
            {static_cast<float>(width), static_cast<float>((count + extra) * kLineHeight + kLineHeight)});
    if (engine::Text* label = LabelOf(line)) {
        if (count > 0) label->SetAlignment(engine::Alignment::MiddleLeft);
        if (engine::RectTransform* rect = RectOf(label->gameObject()))
            rect->SetSizeDelta(
                {static_cast<float>(std::min(widest, kMaxLabelWidth)), static_cast<float>(count * kLineHeight)});
        label->SetText(plain);
    }
    return line;
}

// The start shared by both bills. Old lines must be cleared before new ones are added, and m_index
// names the seat that rejecting, selling and counting opened lines will act on.
void Hall_BillPopupUI::Begin(const std::string& customerName, int seat) {
    Take_Hall();
    gameObject()->SetActive(true);
    ClearLines();
    if (engine::Image* head = m_customerHeadImage.get()) {
        head->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Customer, customerName));
        head->SetNativeSize();
    }
    m_index = seat;
}

void Hall_BillPopupUI::InitBillPopup_Tea(const std::string& customerName, int seat, int lineNumber,
                                         const std::string& itemName) {
    // Adds up to three lines in a fixed order: the customer's own line, the order, the hint. The
    // first is shown at once and the others wait for the next button.
    Begin(customerName, seat);
    if (engine::GameObject* sell = m_button.get()) sell->SetActive(false);
    if (engine::SkeletonGraphic* doll = m_doll.get()) doll->transform()->parent()->gameObject()->SetActive(false);

    const ItemManager::ItemInfoPtr tea = Item(itemName);
    // An item the table does not know has no code, so its name serves as the key instead.
    const std::string code = tea ? std::to_string(tea->m_iItemCode) : itemName;
    const DataBaseManager::CustomerInfoMap* own = CustomerLines(customerName, code, itemName);
    const DataBaseManager::CustomerInfoMap* common = CustomerLines(customerName, "Common", itemName);
    // Number 0 stands for no line of the customer's own; TeaLine returns it to leave that line
    // out.
    if (lineNumber > 0)
        if (std::optional<std::string> line = LineOf(own, std::to_string(lineNumber))) AddLine(*line);
    if (std::optional<std::string> order = LineOf(common, "")) {
        AddLine(FillPlaceholder(*order, DisplayName(tea, itemName)));
    }
    // The hint has to be the last line added, because Update_Marker restyles whatever stands last.
    AddLine(Make_Hint(itemName));

    if (engine::GameObject* marker = m_chatHint.get()) {
        marker->SetActive(true);
        marker->transform()->SetAsLastSibling();
    }
    if (engine::GameObject* next = m_next.get()) next->SetActive(true);
    if (!m_chatBoxList.empty())
        if (engine::GameObject* first = m_chatBoxList.front().get()) first->SetActive(true);
    // Set before Set_Buttons, which picks the fee text by it.
    m_isDoll = false;
    Set_Buttons();
}

void Hall_BillPopupUI::Open_BillTea(int openCount) {
    // openCount is the number of lines opened beyond the first, which is already shown. On a bill
    // of three lines a count of 1 leaves two visible and a count of 2 shows all; a count of 4 is
    // refused and only the first line stays.
    if (static_cast<int>(Lines().size()) < openCount) return;
    for (int i = 0; i < openCount; ++i) OpenChatBox();
}

// Reveals the first hidden line in list order. False means nothing was left to reveal, and
// OnClick_Next then saves no count.
bool Hall_BillPopupUI::OpenChatBox() {
    for (engine::GameObject* line : Lines()) {
        if (line->activeSelf()) continue;
        line->SetActive(true);
        Update_Marker();
        return true;
    }
    return false;
}

void Hall_BillPopupUI::Update_Marker() {
    const std::vector<engine::GameObject*> lines = Lines();
    const bool hidden = std::any_of(lines.begin(), lines.end(), [](engine::GameObject* l) { return !l->activeSelf(); });
    // Nothing changes until the last line is out; then that line takes the hint's look, and the
    // marker and the next button go away, as no line is left to ask for.
    if (hidden || lines.size() <= 1) return;
    Restyle_AsHint(lines.back());
    if (engine::GameObject* marker = m_chatHint.get()) marker->SetActive(false);
    if (engine::GameObject* next = m_next.get()) next->SetActive(false);
}

// Runs at most once for a bill, as OpenChatBox no longer succeeds after the last line is out. The
// colour is taken from the marker, so changing the marker's colour in the scene changes the hint
// too.
void Hall_BillPopupUI::Restyle_AsHint(engine::GameObject* line) {
    const engine::Image* marker = m_chatHint ? m_chatHint->GetComponent<engine::Image>() : nullptr;
    if (marker) {
        if (engine::Image* body = line->GetComponent<engine::Image>()) body->SetColor(marker->color());
        if (engine::Transform* tail = line->transform()->Find("Chattail"))
            if (engine::Image* image = tail->gameObject()->GetComponent<engine::Image>())
                image->SetColor(marker->color());
    }
    // Line and label each grow by one m_fontSize along with the bold style, but not past their
    // caps: at size 30 a label 200 wide becomes 230, if kMaxLabelWidth allows it.
    const float grow = m_fontSize;
    if (engine::RectTransform* rect = RectOf(line)) {
        const engine::Vector2 size = rect->sizeDelta();
        rect->SetSizeDelta({std::min(size.x + grow, static_cast<float>(kMaxLineWidth)), size.y});
    }
    if (engine::Text* label = LabelOf(line)) {
        label->SetFontStyle(engine::FontStyle::Bold);
        label->SetColor(Constant::g_colRealWhite);
        if (engine::RectTransform* rect = RectOf(label->gameObject())) {
            const engine::Vector2 size = rect->sizeDelta();
            rect->SetSizeDelta({std::min(size.x + grow, static_cast<float>(kMaxLabelWidth)), size.y});
        }
    }
}

void Hall_BillPopupUI::Save_OpenCount() {
    if (UI_Hall* ui = GetComponentInParent<UI_Hall>(true)) ui->Increase_OpenCount(m_index);
}

void Hall_BillPopupUI::OnClick_Next() {
    // Counting a tap that revealed nothing would make the next opening ask for
    // more lines than the bill has, and it would then open on its first line.
    if (OpenChatBox()) Save_OpenCount();
}

// ---- bill popup: the doll bill --------------------------------------------------------

void Hall_BillPopupUI::InitBillPopup_Doll(const std::string& customerName, int seat, const std::string& dollKey,
                                          const std::string& dollName,
                                          const std::optional<SaveManager::SaveDollInfo>& remembered, bool isSame) {
    // remembered is the snapshot Hall_BillButton took of the ordered doll, and isSame tells
    // whether the stored doll still matches it. The popup draws the snapshot, and the single order
    // line is shown at once.
    Begin(customerName, seat);
    engine::SkeletonGraphic* doll = m_doll.get();
    if (doll) doll->transform()->parent()->gameObject()->SetActive(true);
    m_dollKey = dollKey;
    bool sellable = false;
    // A first part code of 0 is taken as no doll to dress, and the sell button then stays hidden.
    if (remembered && !remembered->m_iPartsCodes.empty() && remembered->m_iPartsCodes[0] != 0) {
        sellable = true;
        try {
            Provided<DollDressing>::Get().Set_Doll_withSpine(*remembered, doll);
        } catch (const std::exception& ex) {
            engine::Debug::LogWarning(std::string("Hall_BillPopupUI: the ordered doll could not be dressed (") +
                                      ex.what() + "); it is shown undressed");
        }
    }
    // Selling needs both: a doll was remembered, and the stored one has not changed since.
    if (engine::GameObject* sell = m_button.get()) sell->SetActive(sellable && isSame);

    // The order template for "questman" is looked up under "Common" rather than "Doll".
    const std::string key = customerName == "questman" ? "Common" : "Doll";
    if (std::optional<std::string> order = LineOf(CustomerLines(customerName, key, dollName), "")) {
        // AddLine measures the plain name, so whatever RichTextLiteral adds does not widen the
        // line; the label's text is replaced afterwards.
        if (engine::GameObject* line = AddLine(FillPlaceholder(*order, dollName))) {
            // The doll's name is the player's text: the label shows it as written, never as markup.
            engine::Text* label = LabelOf(line);
            if (label && label->richText()) label->SetText(FillPlaceholder(*order, engine::RichTextLiteral(dollName)));
            line->SetActive(true);
        }
    }
    if (engine::GameObject* marker = m_chatHint.get()) marker->SetActive(false);
    if (engine::GameObject* next = m_next.get()) next->SetActive(false);
    m_isDoll = true;
    Set_Buttons();
}

// ---- bill popup: reject, sell, close --------------------------------------------------

void Hall_BillPopupUI::Set_Buttons() {
    if (ButtonPopup* reject = m_rejectButton.get()) {
        const ItemManager::ItemInfoPtr dollar = Item(std::string("Dollar"));
        const std::string fee = (m_isDoll ? "20 " : "10 ") + DisplayName(dollar, "Dollar");
        // This only picks the button's style; OnClick_Reject compares the money with the fee again
        // before taking it.
        const bool short_ = ItemManager::instance()->Dollar() < RejectFee();
        reject->Initiate(Text("system_0280"), engine::FormatSafe(Text("system_0298"), fee),
                         short_ ? "button_null" : "button_normal", "");
    }
    if (engine::GameObject* sell = m_button.get())
        if (ButtonPopup* button = sell->GetComponent<ButtonPopup>())
            button->Initiate(Text("system_0107"), "", "button_green", "");
}

Hall_Customer* Hall_BillPopupUI::SeatCustomer() const {
    const Area_Hall* hall = m_Hall.get();
    return hall ? hall->Customer(m_index) : nullptr;
}

void Hall_BillPopupUI::Close() { gameObject()->SetActive(false); }

void Hall_BillPopupUI::OnClick_Empty() { Close(); }

void Hall_BillPopupUI::OnClick_Reject() {
    ItemManager* items = ItemManager::instance();
    const int fee = RejectFee();
    // With too little money nothing is taken, the customer is left as is and the bill stays open.
    if (items->Dollar() < fee) {
        PopupManager::instance()->ShowMoneyNoEnoughPop();
        return;
    }
    items->SetDollar(items->Dollar() - fee);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast("Dollar", -fee);
    if (Hall_Customer* customer = SeatCustomer()) {
        // The customer is told which kind of order was refused before the state changes to REJECT.
        customer->Reject_Something(m_isDoll);
        customer->Change_State(Hall_Customer::State::REJECT);
    }
    Close();
}

void Hall_BillPopupUI::OnClick_SellDoll() {
    Hall_Customer* customer = SeatCustomer();
    // A customer who no longer wants the doll takes nothing: nothing is paid and the shelf keeps it.
    if (!customer || !customer->Serve_Doll()) {
        Close();
        return;
    }
    // Read now, because the slot under m_dollKey is overwritten with an empty doll further down;
    // the price needs the old contents too.
    const std::optional<SaveManager::SaveDollInfo> doll = SaveManager::instance()->Get_SaveDollInfo(m_dollKey);
    // A stored doll with m_hp above 0 brings no money and starts Effect_Tick on the customer
    // instead.
    if (!doll || doll->m_hp <= 0) {
        const int price = Calculate_DollPrice(m_dollKey);
        ItemManager* items = ItemManager::instance();
        // The sum stops at the 32-bit limit instead of wrapping to a negative amount: 2147483600 +
        // 100 gives 2147483647.
        items->SetDollar(engine::SaturatingAdd32(items->Dollar(), price));
        customer->Instantiate_Toast("Dollar", price);
    } else {
        customer->StartRoutine(customer->Effect_Tick());
    }
    Close();
    if (UI_Hall* ui = GetComponentInParent<UI_Hall>(true)) ui->Check_DollBillState();
    // Empties the slot with a blank name and two sets of five zero codes. It must follow the
    // pricing above, and the shelves are refreshed only after it.
    SaveManager::instance()->Save_DollInfo(m_dollKey, "", std::vector<int>(5, 0), std::vector<int>(5, 0), -1, false);
    Provided<VisitServices>::Get().Refresh_Shelves();
}

// ---- bill popup: hints and recipes ------------------------------------------------------

std::string Hall_BillPopupUI::Make_Hint(const std::string& itemName) {
    // Turns a tea into its hint in two passes: first the recipe's material codes and category
    // names are gathered as text, then they are changed to display names. A tea without a recipe
    // still gets the hint text, with an empty list; an item the table does not know gives an empty
    // text.
    const ItemManager::ItemInfoPtr tea = Item(itemName);
    if (!tea) return {};
    // An empty table is loaded here, in case Awake could not read it or has not run.
    if (m_recipeDic.empty()) Load_JsonData();
    static const std::pair<const char*, const char*> kFailedBrews[] = {
        {"NothingTea2", "system_0289"}, {"NothingTea1", "system_0290"}, {"NothingTea3", "system_0291"}};
    // These items answer with a text of their own and skip the recipe lookup.
    for (const auto& [name, code] : kFailedBrews)
        if (itemName == name) return Text(code);

    std::vector<std::string> entries;
    if (auto it = m_recipeDic.find(tea->m_iItemCode); it != m_recipeDic.end()) {
        const RecipeData& recipe = it->second;
        // A material slot may also bring one category, in step: materials {12, 0} with categories
        // {"sweet", "fruit"} give "12", "sweet", "fruit". The slot holding 0 adds no material but
        // still brings its category.
        size_t category = 0;
        for (int material : recipe.m_matCode) {
            if (material > 0) entries.push_back(std::to_string(material));
            if (category < recipe.m_matCategory.size()) {
                // An empty category ends the list: the index jumps to the end and no later slot
                // adds one.
                if (recipe.m_matCategory[category].empty())
                    category = recipe.m_matCategory.size();
                else
                    entries.push_back(recipe.m_matCategory[category++]);
            }
        }
    }
    for (std::string& entry : entries) {
        int code = 0;
        // Digits are read as an item code and stay digits if no such item exists; anything else is
        // taken as a category name.
        if (engine::TryParseInt(entry, code)) {
            if (const ItemManager::ItemInfoPtr item = Item(code)) entry = DisplayName(item, entry);
        } else {
            entry = CategoryText(entry);
        }
    }
    return engine::FormatSafe(Text("system_0251"), engine::Join(entries, ", "));
}

void Hall_BillPopupUI::Load_JsonData() {
    const std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(book::kRecipeTable, true);
    if (!table) {
        engine::Debug::LogWarning(std::string("Hall_BillPopupUI: ") + book::kRecipeTable +
                                  " is missing or unreadable; the recipe hints stay as they were");
        return;
    }
    // Filled aside and moved in at the end, so m_recipeDic is replaced whole and rows of an
    // earlier load do not linger. When two rows carry the same item code the first one stays, as
    // try_emplace does not overwrite.
    std::map<int, RecipeData> recipes;
    for (book::RecipeMaterials& row : book::ReadRecipeMaterials(*table))
        recipes.try_emplace(row.itemCode,
                            RecipeData{row.itemCode, row.mustOrder, row.materials, std::move(row.categories)});
    m_recipeDic = std::move(recipes);
}

// ---- doll prices ------------------------------------------------------------------------

int Hall_BillPopupUI::Calculate_DollPrice(const std::string& dollKey) {
    const std::optional<SaveManager::SaveDollInfo> doll = SaveManager::instance()->Get_SaveDollInfo(dollKey);
    // The dereference below counts on HoldsDoll to refuse an empty optional.
    if (!Provided<DollJudge>::Get().HoldsDoll(doll)) {
        engine::Debug::LogWarning("Doll price: no doll is stored under \"" + dollKey + "\"; the price is 0");
        return 0;
    }
    return Calculate_DollPrice(*doll);
}

// Adds paper and thread prices over five parts plus the cotton, then applies the set factor. Five
// parts with paper 5 and thread 3 give 40, cotton at 1 with a need of 1 each adds 5, so 45 becomes
// 63 for a set and 49 for an ordinary doll.
int Hall_BillPopupUI::Calculate_DollPrice(const SaveManager::SaveDollInfo& doll) {
    const int64_t cotton = CottonPrice();
    int64_t materials = 0;
    int64_t cottonNeed = 0;
    for (size_t part = 0; part < 5; ++part) {
        // Parts missing from a short list count as code 0: no item, so kUnpricedMaterial for paper
        // and for thread, and a cotton need of 1.
        const int paperCode = part < doll.m_iPartsCodes.size() ? doll.m_iPartsCodes[part] : 0;
        const int threadCode = part < doll.m_iThreadCodes.size() ? doll.m_iThreadCodes[part] : 0;
        const ItemManager::ItemInfoPtr paper = Item(paperCode);
        materials += PaperPrice(paper) + ThreadPrice(threadCode);
        cottonNeed += CottonNeed(paper);
    }
    int64_t total = 0;
    int64_t cottonTotal = 0;
    // Both steps are checked for overflow, and a total too large for 64 bits is held at INT64_MAX
    // instead of wrapping.
    if (!engine::CheckedMul64(cotton, cottonNeed, cottonTotal) || !engine::CheckedAdd64(materials, cottonTotal, total))
        total = INT64_MAX;
    // Single precision on purpose: 45 x 1.4f is 63, where a double product truncates to 62.
    const float factor = JudgeSetDoll(doll) > 0 ? 1.4f : 1.1f;
    return engine::FloatToInt(static_cast<float>(total) * factor);
}

// Returns the set doll's item code, or -1 for an ordinary doll. All five papers must share the
// last part of their names, and every thread must carry the head paper's first tint; papers ending
// in "_bear" then need an item "Doll_bear".
int Hall_BillPopupUI::JudgeSetDoll(const SaveManager::SaveDollInfo& doll) {
    if (doll.m_iPartsCodes.size() < 5 || doll.m_iThreadCodes.size() < 5) return -1;
    const ItemManager::ItemInfoPtr head = Item(doll.m_iPartsCodes[0]);
    if (!head) return -1;
    const std::string set = LastField(head->m_strVariableName);
    const std::string tint = FirstTint(head);
    for (size_t part = 0; part < 5; ++part) {
        const ItemManager::ItemInfoPtr paper = Item(doll.m_iPartsCodes[part]);
        if (!paper || LastField(paper->m_strVariableName) != set) return -1;
        // An unknown thread has an empty tint, so it passes only if the head paper has none
        // either.
        if (FirstTint(Item(doll.m_iThreadCodes[part])) != tint) return -1;
    }
    engine::Debug::Log("Make Set Doll! " + set);
    const ItemManager::ItemInfoPtr setDoll = Item("Doll_" + set);
    if (!setDoll) {
        engine::Debug::LogWarning("Doll price: the papers make set " + set + " but the item table has no \"Doll_" +
                                  set + "\"; priced as an ordinary doll");
        return -1;
    }
    return setDoll->m_iItemCode;
}

// ---- bill buttons -----------------------------------------------------------------------

void Hall_BillButton::OnEnable() {
    m_UI = GetComponentInParent<UI_Hall>(true);
    Refresh_State();
}

// Creates the records on first use and wraps a seat past the end back into range, so there is
// always an entry to write to; InfoOf reads without creating and gives null instead.
Hall_BillButton::Info& Hall_BillButton::Record(int seat) {
    if (!infos) infos.emplace();
    return (*infos)[static_cast<size_t>(seat) % infos->size()];
}

const Hall_BillButton::Info* Hall_BillButton::InfoOf(int seat) const {
    if (!infos || seat < 0 || seat >= static_cast<int>(infos->size())) return nullptr;
    return &(*infos)[static_cast<size_t>(seat)];
}

Hall_BillPopupUI* Hall_BillButton::Popup() const {
    const UI_Hall* ui = m_UI.get();
    return ui ? ui->Bill_Popup() : nullptr;
}

void Hall_BillButton::Badge(const char* child, bool on) {
    engine::Transform* t = transform()->Find(child);
    NewIcon* badge = t ? t->gameObject()->GetComponentInChildren<NewIcon>(true) : nullptr;
    if (badge) badge->SetIsActive(on);
}

void Hall_BillButton::ShowChild(const char* child, bool shown) {
    if (engine::Transform* t = transform()->Find(child)) t->gameObject()->SetActive(shown);
}

// Chooses which of the customer's own lines the bill may use. 0 leaves that line out of the popup;
// a requested 2 drops to 1 while spinning_help can start and kFixDoll is not usable yet.
int Hall_BillButton::TeaLine(const std::string& customerName, int lineNumber) {
    using Tuto = BillTutorials::Tuto;
    BillTutorials& tutorials = Provided<BillTutorials>::Get();
    if (tutorials.Can_Start_Tuto(Tuto::plant) && tutorials.Check_TutoCondition_withData(Tuto::plant)) return 0;
    if (customerName == "questman") return 0;
    constexpr int kFixDoll = 11;  // QuestManager::OPEN::FIX_DOLL
    if (lineNumber >= 2 && tutorials.Can_Start_Tuto(Tuto::spinning_help) &&
        !Provided<VisitServices>::Get().CanUseHere(kFixDoll))
        return 1;
    return lineNumber;
}

// Keeps a snapshot of the ordered doll for Check_SameDoll to compare against later. The first call
// takes it; afterwards a call with the same key or the same name leaves it alone. It compares with
// the key and name still in the record, so callers must run it before they overwrite those.
void Hall_BillButton::Remember_Doll(Info& info, const std::string& dollKey, const std::string& dollName) {
    if (!info.m_info) {
        info.m_info = SaveManager::instance()->Get_SaveDollInfo(dollKey);
        return;
    }
    if (info.m_dollKey == dollKey || info.m_dollName == dollName) return;
    // m_index still holds its value from before this order, since the callers set it later. The
    // snapshot is replaced only while the doll recorded there is unchanged in the save.
    const Info* current = InfoOf(m_index);
    if (current && Check_SameDoll(current->m_dollKey, current->m_info))
        info.m_info = SaveManager::instance()->Get_SaveDollInfo(dollKey);
}

void Hall_BillButton::Init_Tea(const std::string& customerName, int seat, int itemCode, int lineNumber) {
    const int line = TeaLine(customerName, lineNumber);
    Badge("Bill_tea", true);
    Info& info = Record(seat);
    // Replaces the whole record, so a doll key and snapshot left from an earlier order are gone.
    info = Info{customerName, itemCode, {}, {}, std::nullopt, line};
    // Must come before Save_OrderTea, which builds its key from m_index. The new order is saved
    // with an open count of 0.
    m_index = seat;
    Save_OrderTea(customerName, itemCode, line, 0);
}

void Hall_BillButton::Init_Doll(const std::string& customerName, int seat, const std::string& dollKey,
                                const std::string& dollName) {
    Info& info = Record(seat);
    Remember_Doll(info, dollKey, dollName);
    Badge("Bill_doll", true);
    info.m_customerName = customerName;
    info.m_dollKey = dollKey;
    info.m_dollName = dollName;
    info.m_menuDictNum = 0;
    // A code of -1 keeps OnClick_Tea from opening a bill and makes Refresh_State hide the tea
    // icon.
    info.m_itemCode = -1;
    m_index = seat;
}

void Hall_BillButton::Init(const std::string& customerName, int seat, int itemCode, int lineNumber,
                           const std::string& dollKey, const std::string& dollName) {
    Info& info = Record(seat);
    Remember_Doll(info, dollKey, dollName);
    Badge("Bill_tea", true);
    Badge("Bill_doll", true);
    info.m_customerName = customerName;
    info.m_itemCode = itemCode;
    info.m_menuDictNum = customerName == "questman" ? 0 : lineNumber;
    info.m_dollKey = dollKey;
    info.m_dollName = dollName;
    m_index = seat;
    Save_OrderTea(customerName, itemCode, info.m_menuDictNum, 0);
}

bool Hall_BillButton::Load_TeaBill(int seat) {
    m_index = seat;
    const std::string saved = SaveManager::instance()->Get_GeneralInfo(OrderKey(seat));
    const std::vector<std::string> fields = engine::Split(saved, '/');
    if (saved.empty() || fields.size() < 4) return false;
    int itemCode = 0;
    int line = 0;
    if (!engine::TryParseInt(fields[1], itemCode) || !engine::TryParseInt(fields[2], line)) {
        engine::Debug::LogWarning("Hall_BillButton: the saved order " + OrderKey(seat) + " \"" + saved +
                                  "\" does not read; no tea bill is restored");
        return false;
    }
    // Only the tea fields are filled; the doll fields of the record stay as they are.
    Info& info = Record(seat);
    info.m_customerName = fields[0];
    info.m_itemCode = itemCode;
    info.m_menuDictNum = line;
    return true;
}

// Drops just the snapshot, so the next Remember_Doll takes a fresh one.
void Hall_BillButton::Reset_Info(int seat) { Record(seat).m_info.reset(); }

int Hall_BillButton::Get_OpenCount(int seat) const {
    const std::vector<std::string> fields =
        engine::Split(SaveManager::instance()->Get_GeneralInfo(OrderKey(seat)), '/');
    int count = 0;
    // A short, unreadable or negative entry counts as no lines opened.
    if (fields.size() < 4 || !engine::TryParseInt(fields[3], count) || count < 0) return 0;
    return count;
}

void Hall_BillButton::Increase_OpenCount(int seat) {
    const Info* info = InfoOf(seat);
    if (!info) return;
    // Save_OrderTea writes under m_index, so the seat is borrowed for the write and the old value
    // put back.
    const int previous = m_index;
    m_index = seat;
    Save_OrderTea(info->m_customerName, info->m_itemCode, info->m_menuDictNum, Get_OpenCount(seat) + 1);
    m_index = previous;
}

// The text is split at "/" again on loading, so a customer name must not contain one.
void Hall_BillButton::Save_OrderTea(const std::string& customer, int teaCode, int lineNumber, int openCount) {
    SaveManager::instance()->Save_GeneralInfo(
        OrderKey(m_index),
        customer + "/" + std::to_string(teaCode) + "/" + std::to_string(lineNumber) + "/" + std::to_string(openCount));
}

bool Hall_BillButton::Check_SameDoll(const std::string& dollKey,
                                     const std::optional<SaveManager::SaveDollInfo>& remembered) {
    // No snapshot or no key means not the same, and the doll bill then offers no sale.
    if (!remembered || dollKey.empty()) return false;
    const std::optional<SaveManager::SaveDollInfo> now = SaveManager::instance()->Get_SaveDollInfo(dollKey);
    return now && now->m_strDollName == remembered->m_strDollName && now->m_hp == remembered->m_hp &&
           now->m_iPartsCodes == remembered->m_iPartsCodes && now->m_iThreadCodes == remembered->m_iThreadCodes;
}

void Hall_BillButton::OnClick_Tea() {
    const Info* info = InfoOf(m_index);
    Hall_BillPopupUI* popup = Popup();
    if (!info || info->m_itemCode <= 0 || !popup) return;
    SoundManager::instance()->Play_Audio(kBillSound);
    const ItemManager::ItemInfoPtr tea = Item(info->m_itemCode);
    popup->InitBillPopup_Tea(info->m_customerName, m_index, info->m_menuDictNum,
                             tea ? tea->m_strVariableName : std::to_string(info->m_itemCode));
    Badge("Bill_tea", false);
    // InitBillPopup_Tea shows only the first line, so the lines opened on earlier visits are
    // revealed after it.
    popup->Open_BillTea(Get_OpenCount(m_index));
}

void Hall_BillButton::OnClick_Doll() {
    const Info* info = InfoOf(m_index);
    Hall_BillPopupUI* popup = Popup();
    if (!info || info->m_dollKey.empty() || !popup) return;
    SoundManager::instance()->Play_Audio(kBillSound);
    popup->InitBillPopup_Doll(info->m_customerName, m_index, info->m_dollKey, info->m_dollName, info->m_info,
                              Check_SameDoll(info->m_dollKey, info->m_info));
    Badge("Bill_doll", false);
}

void Hall_BillButton::Check_DollIsHere() { Refresh_State(); }

void Hall_BillButton::Refresh_State() {
    const Info* info = InfoOf(m_index);
    if (!info) return;
    UI_Hall* ui = m_UI.get();
    Area_Hall* hall = ui ? ui->HALL() : nullptr;
    const Hall_Customer* customer = hall ? hall->Customer(m_index) : nullptr;
    const Hall_Coster* coaster = customer ? customer->m_coster.get() : nullptr;
    // The tea icon needs both the record and the seated customer to hold a tea order; the doll
    // icon goes once the coaster holds a doll.
    ShowChild("Bill_tea", info->m_itemCode > 0 && customer && customer->MENUCODE() > 0);
    ShowChild("Bill_doll", !info->m_dollKey.empty() && customer && !customer->DOLLCODE().empty() &&
                               !(coaster && coaster->Has_Doll()));
}
