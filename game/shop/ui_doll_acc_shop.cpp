#include "game/shop/ui_doll_acc_shop.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/getting_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_DollAcc_Category) {
    t.Field("m_type", &UI_DollAcc_Category::m_type);
    t.Field("m_select", &UI_DollAcc_Category::m_select);
    t.Field("m_rightBox", &UI_DollAcc_Category::m_rightBox);
    t.Field("m_image", &UI_DollAcc_Category::m_image);
    t.Field("m_text", &UI_DollAcc_Category::m_text);
    t.Field("m_code", &UI_DollAcc_Category::m_code);
    t.Field("m_codeList", &UI_DollAcc_Category::m_codeList, false);
    engine::DeclareMethod(t, "OnClick", &UI_DollAcc_Category::OnClick);
}

ENGINE_REGISTER(UI_DollAccShop_Percent) {
    t.Field("m_textObject", &UI_DollAccShop_Percent::m_textObject);
    t.Field("m_textRoot", &UI_DollAccShop_Percent::m_textRoot);
    t.Field("m_titleText", &UI_DollAccShop_Percent::m_titleText);
    t.Field("m_contextText", &UI_DollAccShop_Percent::m_contextText);
    engine::DeclareMethod(t, "OnClick_Close", &UI_DollAccShop_Percent::OnClick_Close);
}

ENGINE_REGISTER(UI_DollAccShop) {
    t.Field("m_titleText", &UI_DollAccShop::m_titleText);
    t.Field("m_nameText", &UI_DollAccShop::m_nameText);
    t.Field("m_contextText", &UI_DollAccShop::m_contextText);
    t.Field("m_costText", &UI_DollAccShop::m_costText);
    t.Field("m_priceIcon", &UI_DollAccShop::m_priceIcon);
    t.Field("m_itemImage", &UI_DollAccShop::m_itemImage);
    t.Field("m_buyButton", &UI_DollAccShop::m_buyButton);
    t.Field("m_gettingEffect", &UI_DollAccShop::m_gettingEffect);
    t.Field("m_targetPos", &UI_DollAccShop::m_targetPos);
    t.Field("m_howto", &UI_DollAccShop::m_howto);
    t.Field("m_categoryButtons", &UI_DollAccShop::m_categoryButtons);
    t.Field("m_percentPage", &UI_DollAccShop::m_percentPage);
    t.Field("m_type", &UI_DollAccShop::m_type, false);
    t.Field("m_cost", &UI_DollAccShop::m_cost, false);
    t.Field("m_priceType", &UI_DollAccShop::m_priceType, false);
    t.Field("m_lastPrize", &UI_DollAccShop::m_lastPrize, false);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick_Buy", &UI_DollAccShop::OnClick_Buy);
    engine::DeclareMethod(t, "OnClick_Percent", &UI_DollAccShop::OnClick_Percent);
    engine::DeclareMethod(t, "OnClick_Right", &UI_DollAccShop::OnClick_Right);
    engine::DeclareMethod(t, "OnClick_Left", &UI_DollAccShop::OnClick_Left);
    engine::DeclareMethod(t, "OnClick_GotoDeco", &UI_DollAccShop::OnClick_GotoDeco);
    engine::DeclareMethod(t, "Open_CurrencyShop", &UI_DollAccShop::Open_CurrencyShop);
    engine::DeclareMethod(t, "OnClick_Info", &UI_DollAccShop::OnClick_Info);
    engine::DeclareMethod(t, "OnClick_Back", &UI_DollAccShop::OnClick_Back);
}

namespace {

using ATLAS = ResourceManager::ATLAS;
using DollDecoDraw::RATE;
using DollDecoDraw::TYPE;

constexpr const char* kTable = "JsonShopData_DollDeco.json";
constexpr const char* kTitleCode = "system_0365";
constexpr const char* kBuyCaption = "toast_0053";

// What each tab asks and how it reads.
struct TabPrice {
    int price;  // hundredths of a dollar, or hearts
    bool hearts;
    const char* icon;
    const char* nameCode;
    const char* contextCode;
};
constexpr std::array<TabPrice, DollDecoDraw::kTypes> kTabPrices = {{
    {15000, false, "icon_money", "system_0136", "system_0364"},
    {10, true, "icon_cash", "system_0366", "system_0334"},
    {10, true, "icon_cash", "system_0367", "system_0335"},
    {20, true, "icon_cash", "system_0368", "system_0336"},
}};

bool IsType(TYPE type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) < DollDecoDraw::kTypes; }
const TabPrice& PriceRow(TYPE type) { return kTabPrices[IsType(type) ? static_cast<size_t>(type) : 0]; }

std::string TextFor(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }


void SetPicture(const engine::Handle<engine::Image>& image, ATLAS atlas, const std::string& name, bool native) {
    engine::Image* target = image.get();
    if (!target) return;
    target->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, name));
    if (native) target->SetNativeSize();
}

int Today() { return StoreManager::Parse_Date(TimeManager::instance()->Get_LocalTime_By_String()); }
std::string RunningSeason() { return Provided<SeasonService>::Get().CurrentSeasonCode(); }

bool IsSixDigits(const std::string& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// A day "yyMMdd" as yyyyMMdd; none when it is not six digits.
std::optional<int> DayOf(const std::string& text) {
    int day = 0;
    if (!IsSixDigits(text) || !engine::TryParseInt("20" + text, day)) return std::nullopt;
    return day;
}

bool IsRateName(const std::string& text) {
    for (int i = 0; i < DollDecoDraw::kRates; ++i)
        if (text == DollDecoDraw::RateName(static_cast<RATE>(i))) return true;
    return false;
}

void Cloud_Save_Item() { Provided<OnlineScreens>::Get().Cloud_Save_Item(); }

}  // namespace

// ---- the draw's rules -------------------------------------------------------------------

namespace DollDecoDraw {

std::string TypeName(TYPE type) {
    static constexpr std::array<const char*, kTypes> kNames = {"all", "head", "body", "etc"};
    return IsType(type) ? kNames[static_cast<size_t>(type)] : "";
}

std::string RateName(RATE rate) {
    static constexpr std::array<const char*, kRates> kNames = {"S", "A", "B", "C", "D", "E"};
    const int i = std::clamp(static_cast<int>(rate), 0, kRates - 1);
    return kNames[static_cast<size_t>(i)];
}

RATE RateOfRoll(int roll) {
    roll = std::clamp(roll, 0, kRolls - 1);
    int upTo = 0;
    for (int i = 0; i < kRates; ++i) {
        upTo += kRateWidths[static_cast<size_t>(i)];
        if (roll < upTo) return static_cast<RATE>(i);
    }
    return RATE::E;
}

std::optional<RATE> TurnOf(RATE drawn, const Offered& offered) {
    const int from = std::clamp(static_cast<int>(drawn), 0, kRates - 1);
    for (int i = from; i >= 0; --i)
        if (offered[static_cast<size_t>(i)]) return static_cast<RATE>(i);
    for (int i = from + 1; i < kRates; ++i)
        if (offered[static_cast<size_t>(i)]) return static_cast<RATE>(i);
    return std::nullopt;
}

std::array<int, kRates> RateShares(const Offered& offered) {
    std::array<int, kRates> shares{};
    for (int i = 0; i < kRates; ++i)
        if (std::optional<RATE> turn = TurnOf(static_cast<RATE>(i), offered))
            shares[static_cast<size_t>(*turn)] += kRateWidths[static_cast<size_t>(i)];
    return shares;
}

bool IsOnOffer(const std::string& note, int today, const std::string& season) {
    if (note.empty() || note == season) return true;
    const std::vector<std::string> days = engine::Split(note, '/');
    if (days.size() == 1) {
        const std::optional<int> from = DayOf(days[0]);
        return from && today >= *from;
    }
    if (days.size() != 2) return false;
    const std::optional<int> from = DayOf(days[0]);
    const std::optional<int> until = DayOf(days[1]);
    return from && until && *from <= today && today < *until;
}

bool IsReadableNote(const std::string& note) {
    if (note.empty() || note.starts_with("SP_")) return true;
    const std::vector<std::string> days = engine::Split(note, '/');
    if (days.size() > 2) return false;
    return std::all_of(days.begin(), days.end(), [](const std::string& day) { return DayOf(day).has_value(); });
}

std::vector<int> RouletteStrip(const std::vector<int>& offered, int prize, int count) {
    if (offered.empty() || count < 3) return {};
    const size_t length = static_cast<size_t>(count);
    // One draw per place: distinct codes while there are enough, else every
    // code once in a drawn order, repeated to fill the strip.
    std::vector<int> order = engine::PickDistinct(offered, length);
    std::vector<int> strip;
    strip.reserve(length);
    for (size_t i = 0; i < length; ++i) strip.push_back(order[i % order.size()]);
    strip[length - 3] = prize;
    return strip;
}

}  // namespace DollDecoDraw

// ---- UI_DollAcc_Category -----------------------------------------------------------------

void UI_DollAcc_Category::Start() {
    SetLabel(m_text, TextFor(m_code));
    Load_JsonData_DollDecoShop(m_type);
}

UI_DollAccShop* UI_DollAcc_Category::Shop() const { return GetComponentInParent<UI_DollAccShop>(true); }

void UI_DollAcc_Category::OnClick() {
    UI_DollAccShop* shop = Shop();
    if (!shop) return;
    shop->Set_Category_UnSelect();
    shop->Set_CategoryItems(m_type);
    Set(true);
}

void UI_DollAcc_Category::Set(bool isOpen) {
    SetShown(m_select, isOpen);
    SetShown(m_rightBox, !isOpen);
    SetPicture(m_image, ATLAS::UIButton, isOpen ? "button_packopen" : "button_pack", true);
}

void UI_DollAcc_Category::Load_JsonData_DollDecoShop(TYPE type) {
    m_type = type;
    Init_CategoryDict();
}

void UI_DollAcc_Category::Init_CategoryDict() {
    std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(kTable, true);
    if (!table) {
        engine::Debug::LogWarning(std::string("UI_DollAcc_Category: no ") + kTable + "; the tab \"" +
                                  DollDecoDraw::TypeName(m_type) + "\" keeps what it had");
        return;
    }
    LoadDollDecoShop(&*table, DollDecoDraw::TypeName(m_type), m_typeDollDecoDict, m_codeList);
    for (const auto& [code, row] : m_typeDollDecoDict) {
        if (!DollDecoDraw::IsReadableNote(TextOf(row->Note())))
            engine::Debug::LogWarning("UI_DollAcc_Category: the Note \"" + TextOf(row->Note()) + "\" of item " +
                                      std::to_string(code) + " is no day, day window or season; it is never offered");
        if (!IsRateName(TextOf(row->Rate())))
            engine::Debug::LogWarning("UI_DollAcc_Category: the Rate \"" + TextOf(row->Rate()) + "\" of item " +
                                      std::to_string(code) + " is no grade S to E; it is never offered");
    }
}

void UI_DollAcc_Category::EnsureLoaded() {
    if (m_typeDollDecoDict.empty()) Load_JsonData_DollDecoShop(m_type);
}

// Only a row the draw can land on is offered: a grade S to E, and an item the
// registry holds, so that it can be granted.
bool UI_DollAcc_Category::IsOffered(int itemCode, int today, const std::string& season) {
    std::shared_ptr<RandomDolldecoData> row = m_typeDollDecoDict.Get(itemCode);
    return row && IsRateName(TextOf(row->Rate())) && DollDecoDraw::IsOnOffer(TextOf(row->Note()), today, season) &&
           ItemManager::instance()->Get_ItemInfo(itemCode) != nullptr;
}

std::vector<int> UI_DollAcc_Category::Get_OfferedCodes() {
    EnsureLoaded();
    const int today = Today();
    const std::string season = RunningSeason();
    std::vector<int> codes;
    for (int code : m_codeList)
        if (IsOffered(code, today, season)) codes.push_back(code);
    return codes;
}

std::vector<int> UI_DollAcc_Category::Get_Value_byRank(RATE rate) {
    const std::string name = DollDecoDraw::RateName(rate);
    std::vector<int> codes;
    for (int code : Get_OfferedCodes())
        if (TextOf(m_typeDollDecoDict.Get(code)->Rate()) == name) codes.push_back(code);
    return codes;
}

DollDecoDraw::Offered UI_DollAcc_Category::Get_OfferedRates() {
    DollDecoDraw::Offered offered{};
    for (int i = 0; i < DollDecoDraw::kRates; ++i)
        offered[static_cast<size_t>(i)] = !Get_Value_byRank(static_cast<RATE>(i)).empty();
    return offered;
}

std::vector<int> UI_DollAcc_Category::Make_RandomList_forRandomEffect(int count, int itemCode) {
    return DollDecoDraw::RouletteStrip(Get_OfferedCodes(), itemCode, count);
}

// ---- UI_DollAccShop_Percent --------------------------------------------------------------

void UI_DollAccShop_Percent::Set_PercentPage(UI_DollAcc_Category& tab) {
    gameObject()->SetActive(true);
    Clear_Text();
    SetLabel(m_contextText, TextFor(PriceRow(tab.m_type).nameCode));
    const std::array<int, DollDecoDraw::kRates> shares = DollDecoDraw::RateShares(tab.Get_OfferedRates());
    for (int i = 0; i < DollDecoDraw::kRates; ++i)
        Set_RateList(tab, static_cast<RATE>(i), shares[static_cast<size_t>(i)]);
}

void UI_DollAccShop_Percent::Set_RateList(UI_DollAcc_Category& tab, RATE rate, int share) {
    const std::vector<int> codes = tab.Get_Value_byRank(rate);
    if (codes.empty()) return;
    // Per mille to percent, shared evenly: float, as the page was tuned.
    const float each = static_cast<float>(share) / 10.0f / static_cast<float>(codes.size());
    for (int code : codes) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
        Set_RateText(item ? item->m_strKorName : std::to_string(code), each);
    }
}

void UI_DollAccShop_Percent::Set_RateText(const std::string& itemName, float percent) {
    engine::GameObject* line = m_textObject.get();
    engine::Transform* root = m_textRoot.get();
    if (!line || !root) return;
    engine::GameObject* copy = engine::Instantiate(line, root, false);
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* rect = engine::ComponentAs<engine::RectTransform>(copy->transform())) rect->SetSizeDelta({650.0f, 30.0f});
    if (auto* text = copy->GetComponent<engine::Text>())
        text->SetText(itemName + " : " + engine::Format("{0:0.#####}", percent) + "%");
    copy->SetActive(true);
    m_textObjectList.push_back(copy);
}

void UI_DollAccShop_Percent::Clear_Text() {
    for (const auto& line : m_textObjectList)
        if (engine::GameObject* go = line.get()) engine::Destroy(go);
    m_textObjectList.clear();
}

void UI_DollAccShop_Percent::OnClick_Close() { gameObject()->SetActive(false); }

// ---- UI_DollAccShop: tabs ----------------------------------------------------------------

int UI_DollAccShop::PriceOf(TYPE type) { return PriceRow(type).price; }
bool UI_DollAccShop::PaysHearts(TYPE type) { return PriceRow(type).hearts; }

UI_DollAcc_Category* UI_DollAccShop::Category(TYPE type) const {
    for (const auto& tab : m_categoryButtons)
        if (UI_DollAcc_Category* c = tab.get(); c && c->m_type == type) return c;
    return nullptr;
}

void UI_DollAccShop::OnEnable() {
    if (!m_percentPage) m_percentPage = GetComponentInChildren<UI_DollAccShop_Percent>(true);
    SetLabel(m_titleText, TextFor(kTitleCode));
    if (!m_categoryButtons.empty())
        if (UI_DollAcc_Category* first = m_categoryButtons.front().get()) first->OnClick();
}

void UI_DollAccShop::Set_Category_UnSelect() {
    for (const auto& tab : m_categoryButtons)
        if (UI_DollAcc_Category* c = tab.get()) c->Set(false);
}

void UI_DollAccShop::Set_CategoryItems(TYPE type) {
    m_type = IsType(type) ? type : TYPE::all;
    const TabPrice& row = PriceRow(m_type);
    SetPicture(m_itemImage, ATLAS::Icon, "dolldeco_" + DollDecoDraw::TypeName(m_type), true);
    m_cost = row.price;
    m_priceType = row.hearts ? "Heart" : "Dollar";
    SetPicture(m_priceIcon, ATLAS::Icon, row.icon, false);
    SetLabel(m_nameText, TextFor(row.nameCode));
    SetLabel(m_contextText, TextFor(row.contextCode));
    SetLabel(m_costText, row.hearts ? std::to_string(row.price) : engine::FormatMoney(row.price));
    Set_Buttons(m_priceType, m_cost);
}

void UI_DollAccShop::Set_Buttons(const std::string& priceType, int price) {
    ItemManager* items = ItemManager::instance();
    const int owned = priceType == "Heart" ? items->Heart() : items->Dollar();
    // The button stays tappable either way: short of money, a tap explains.
    if (ButtonPopup* button = m_buyButton.get())
        button->Initiate(TextFor(kBuyCaption), "", owned >= price ? "button_green" : "button_null", "");
}

void UI_DollAccShop::Step(int by) {
    const int next = std::clamp(static_cast<int>(m_type) + by, 0, DollDecoDraw::kTypes - 1);
    if (UI_DollAcc_Category* tab = Category(static_cast<TYPE>(next))) tab->OnClick();
}

void UI_DollAccShop::OnClick_Right() { Step(1); }
void UI_DollAccShop::OnClick_Left() { Step(-1); }

std::vector<int> UI_DollAccShop::Get_RateList(TYPE type, RATE rate) {
    UI_DollAcc_Category* tab = Category(type);
    return tab ? tab->Get_Value_byRank(rate) : std::vector<int>{};
}

void UI_DollAccShop::OnClick_Percent() {
    UI_DollAccShop_Percent* page = m_percentPage.get();
    UI_DollAcc_Category* tab = Category(m_type);
    if (page && tab) page->Set_PercentPage(*tab);
}

// ---- UI_DollAccShop: the purchase --------------------------------------------------------

bool UI_DollAccShop::CanAfford() const {
    ItemManager* items = ItemManager::instance();
    return (m_priceType == "Heart" ? items->Heart() : items->Dollar()) >= m_cost;
}

std::optional<int> UI_DollAccShop::DrawPrize(UI_DollAcc_Category& tab) {
    const RATE drawn = DollDecoDraw::RateOfRoll(engine::Random::Range(0, DollDecoDraw::kRolls));
    engine::Debug::Log("UI_DollAccShop: drew grade " + DollDecoDraw::RateName(drawn));
    const std::optional<RATE> turn = DollDecoDraw::TurnOf(drawn, tab.Get_OfferedRates());
    if (!turn) return std::nullopt;
    const std::vector<int> codes = tab.Get_Value_byRank(*turn);
    if (codes.empty()) return std::nullopt;
    return codes[engine::Random::Index(codes.size())];
}

void UI_DollAccShop::Pay() {
    ItemManager* items = ItemManager::instance();
    const bool hearts = m_priceType == "Heart";
    if (hearts)
        items->SetHeart(items->Heart() - m_cost);
    else
        items->SetDollar(items->Dollar() - m_cost);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(hearts ? "Heart" : "Dollar", -m_cost);
}

void UI_DollAccShop::OnClick_Buy() {
    UI_DollAcc_Category* tab = Category(m_type);
    PopupManager* popups = PopupManager::instance();
    // Checked before any money moves: with nothing on offer the draw has nothing to land on.
    if (!tab || tab->Get_OfferedCodes().empty()) {
        engine::Debug::LogWarning("UI_DollAccShop: the tab \"" + DollDecoDraw::TypeName(m_type) +
                                  "\" has nothing on offer today; nothing is paid");
        popups->Initiate_ToastPopup(TextFor(kNothingOffered));
        return;
    }
    if (!CanAfford()) {
        popups->Initiate_SimplePopup(
            "simplepopup96", nullptr, [this] { Open_CurrencyShop(); }, ATLAS::Icon, "", 0, "", nullptr);
        return;
    }
    const std::optional<int> prize = DrawPrize(*tab);
    if (!prize) return;
    const std::vector<int> strip = tab->Make_RandomList_forRandomEffect(DollDecoDraw::kStripLength, *prize);
    // Granted before paying: a grant that fails costs nothing.
    if (!ItemManager::instance()->Add_Item(*prize, 1)) {
        engine::Debug::LogWarning("UI_DollAccShop: item " + std::to_string(*prize) +
                                  " could not be granted; nothing is paid");
        return;
    }
    Pay();
    m_lastPrize = *prize;
    Cloud_Save_Item();
    Set_Buttons(m_priceType, m_cost);
    engine::Handle<UI_DollAccShop> self(this);
    popups->Init_RandomRoullet_dollDeco(
        strip,
        [self](int code) {
            if (UI_DollAccShop* shop = self.get()) shop->Getting_Item(code);
        },
        true);
}

void UI_DollAccShop::Getting_Item(int itemCode) {
    GettingEffect* effect = m_gettingEffect.get();
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!effect || !item) return;
    // The holder stays transparent; the flying copy takes its picture.
    if (engine::Image* image = effect->m_currentImage.get())
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(ATLAS::Item_Doll, "thumbnail_" + item->m_strMainSpriteName));
    effect->gameObject()->SetActive(true);
    effect->Init_GettingEffect(1, m_targetPos.get(), nullptr);
}

// ---- UI_DollAccShop: leaving -------------------------------------------------------------

void UI_DollAccShop::OnClick_GotoDeco() {
    StoreManager::instance()->Open_DollDeco();
    gameObject()->SetActive(false);
}

void UI_DollAccShop::Open_CurrencyShop() { StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::currency); }

void UI_DollAccShop::OnClick_Info() { SetShown(m_howto, true); }

void UI_DollAccShop::OnClick_Back() { gameObject()->SetActive(false); }

void UI_DollAccShop::Update() {
    if (!engine::Input::BackReleased() || !PopupManager::instance()->IsTurnOff_All() ||
        !StoreManager::instance()->IsTurnOff_Shop())
        return;
    engine::Input::ConsumeBack();
    engine::GameObject* percent = m_percentPage ? m_percentPage->gameObject() : nullptr;
    if (IsShown(m_howto))
        SetShown(m_howto, false);
    else if (IsShown(percent))
        percent->SetActive(false);
    else
        OnClick_Back();
}
