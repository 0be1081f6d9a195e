#include "game/online/season_pass_item.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/online/popup_season_pass.h"
#include "game/online/season_pass_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(SeasonPassItem) {
    t.Field("m_item", &SeasonPassItem::m_item);
    t.Field("m_locker", &SeasonPassItem::m_locker);
    t.Field("m_buttonImage", &SeasonPassItem::m_buttonImage);
    t.Field("m_buttonGiftImage", &SeasonPassItem::m_buttonGiftImage);
    t.Field("m_stageText", &SeasonPassItem::m_stageText);
    t.Field("m_stageNum", &SeasonPassItem::m_stageNum, false);
    t.Field("m_itemCount", &SeasonPassItem::m_itemCount, false);
    t.Field("m_isLastItem", &SeasonPassItem::m_isLastItem, false);
    t.Field("m_isActive", &SeasonPassItem::m_isActive, false);
    t.Field("m_canRecive", &SeasonPassItem::m_canRecive, false);
    engine::DeclareMethod(t, "OnClick_Receive", &SeasonPassItem::OnClick_Receive);
}

ENGINE_REGISTER(SeasonPassItem_Pair) {
    t.Field("m_stageText", &SeasonPassItem_Pair::m_stageText);
    t.Field("m_freeItem", &SeasonPassItem_Pair::m_freeItem);
    t.Field("m_payItem", &SeasonPassItem_Pair::m_payItem);
    t.Field("m_freeDot", &SeasonPassItem_Pair::m_freeDot);
    t.Field("m_payDot", &SeasonPassItem_Pair::m_payDot);
    t.Field("m_stageDot", &SeasonPassItem_Pair::m_stageDot);
    t.Field("m_stageNum", &SeasonPassItem_Pair::m_stageNum, false);
}

namespace {

constexpr const char* kPassProduct = "seasonpass";
constexpr const char* kCoaster = "coaster_21xmas";
constexpr int kCoasterStage = 28;
constexpr int kCoasterRefundHearts = 20;
// Where a further reward icon sits against the main one.
const engine::Vector3 kCopyOffset{160.0f, -90.0f, 0.0f};
constexpr int kCopySiblingIndex = 6;

PopupManager* Popups() { return PopupManager::instance(); }
std::string Text(const std::string& code) { return Popups()->GetOutputContext(code); }
SaveManager* Saves() { return SaveManager::instance(); }

ItemManager::ItemInfoPtr Info(int code) { return code > 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr; }

void SetColour(const engine::Handle<engine::Image>& image, engine::Color colour) {
    if (engine::Image* shown = image.get()) shown->SetColor(colour);
}

bool IsCoasterSeason() { return SeasonPassManager::instance()->CURRENT_CODE() == "SP_2112"; }

// The acquisition card of the season rewards: item names joined by ",".
void ShowCard(const std::vector<int>& codes, const std::vector<std::string>& names) {
    std::string context;
    for (const std::string& name : names) context += (context.empty() ? "" : ",") + name;
    Popups()->Initiate_GettingPopup(Text("system_0021"), Text("system_0022"), codes, PopupManager::POPUP_TYPE::NORMAL,
                                    context);
}

void GiveCoasterHearts() {
    ItemManager* items = ItemManager::instance();
    items->SetHeart(engine::SaturatingAdd32(items->Heart(), kCoasterRefundHearts));
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast("Heart", kCoasterRefundHearts);
    UIManager::instance()->Refresh();
}

void ToastCoasterHearts() {
    Popups()->Initiate_ToastPopup(engine::FormatSafe(Text("toast_0260"), std::to_string(kCoasterRefundHearts)));
}

}  // namespace

bool SeasonPassItem::IsDecoItem(const std::string& variableName) {
    static constexpr const char* kDecos[] = {"deco_kitty", "deco_doggy", "deco_steampunk", "deco_deepsea"};
    return std::find(std::begin(kDecos), std::end(kDecos), variableName) != std::end(kDecos);
}

// ---- set-up and redraw --------------------------------------------------------------

void SeasonPassItem::Init_PassItem(int itemCode, int count, int stage, bool isActive, bool canRecive, bool isOpen,
                                   bool isLastItem) {
    Init_PassItem(std::vector<int>{itemCode}, count, stage, isActive, canRecive, isOpen, isLastItem);
}

void SeasonPassItem::Init_PassItem(const std::vector<int>& itemCodes, int count, int stage, bool isActive,
                                   bool canRecive, bool isOpen, bool isLastItem) {
    Clear_Tmp();
    m_codes = itemCodes.empty() ? std::vector<int>{0} : itemCodes;
    m_isActive = isActive;
    Item_UI* main = m_item.get();
    if (main) main->Init_PassItem(m_codes.front(), count, isActive);
    ShowState(canRecive, isOpen);
    m_stageNum = stage;
    m_itemCount = count;
    m_isLastItem = isLastItem;
    SetLabel(m_stageText, std::to_string(stage));
    SetButtonEnabled();
    for (size_t i = 1; main && i < m_codes.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(main->gameObject(), main->transform()->parent());
        copy->SetName("Item" + std::to_string(i + 1));
        copy->transform()->SetSiblingIndex(kCopySiblingIndex);
        const engine::Image* picture = main->m_sprite.get();
        const engine::Vector3 pictureAt = picture ? picture->transform()->localPosition() : engine::Vector3{};
        copy->transform()->SetLocalPosition(main->transform()->localPosition() + pictureAt + kCopyOffset);
        copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        for (engine::Transform* child : copy->transform()->children())
            if (child->gameObject()->name() == "Gift") child->gameObject()->SetActive(false);
        auto* icon = copy->GetComponent<Item_UI>();
        if (icon) icon->Init_PassItem(m_codes[i], count, isActive);
        m_itemTmp.emplace_back(icon);
    }
    m_canRecive = canRecive;
    Set_Refresh_SP2112Exception(isActive);
}

void SeasonPassItem::Refresh(bool isActive, bool canRecive, bool isOpen, bool) {
    m_isActive = isActive;
    if (Item_UI* main = m_item.get()) main->Init_PassItem(m_codes.empty() ? 0 : m_codes.front(), m_itemCount, isActive);
    for (size_t i = 0; i < m_itemTmp.size(); ++i)
        if (Item_UI* copy = m_itemTmp[i].get(); copy && i + 1 < m_codes.size())
            copy->Init_PassItem(m_codes[i + 1], m_itemCount, isActive);
    ShowState(canRecive, isOpen);
    m_canRecive = canRecive;
    SetButtonEnabled();
    Set_Refresh_SP2112Exception(isActive);
}

void SeasonPassItem::ShowState(bool canRecive, bool isOpen) {
    SetShown(m_buttonImage, canRecive);
    SetColour(m_buttonImage, {1.0f, 1.0f, 1.0f, canRecive ? 1.0f : 0.5f});
    SetShown(m_locker, isOpen);
    SetColour(m_buttonGiftImage, isOpen ? Constant::g_colGrey : Constant::g_colRed);
}

void SeasonPassItem::SetButtonEnabled() {
    if (auto* button = GetComponent<engine::Button>()) button->SetEnabled(true);
}

void SeasonPassItem::Clear_Tmp() {
    for (const engine::Handle<Item_UI>& copy : m_itemTmp)
        if (Item_UI* icon = copy.get()) engine::Destroy(icon->gameObject());
    m_itemTmp.clear();
    if (m_codes.size() > 1) m_codes.resize(1);
}

bool SeasonPassItem::IsStage28Exception() const {
    return !m_itemTmp.empty() && m_stageNum == kCoasterStage && IsCoasterSeason();
}

// Players who took stage 28 before its second item existed may still claim it.
void SeasonPassItem::Set_Refresh_SP2112Exception(bool isActive) {
    if (!IsStage28Exception() || m_codes.size() < 2) return;
    Item_UI* copy = m_itemTmp.front().get();
    const bool handedOut = !Saves()->Get_GeneralInfo(kReciveCosterKey).empty();
    if (copy) copy->Init_PassItem(m_codes[1], m_itemCount, isActive && handedOut);
    if (isActive && !handedOut && !m_canRecive) {
        SetShown(m_buttonImage, true);
        SetColour(m_buttonImage, {1.0f, 1.0f, 1.0f, 1.0f});
        SetColour(m_buttonGiftImage, Constant::g_colRed);
    }
}

bool SeasonPassItem::CanTakeNow() const { return IsShown(m_buttonImage.get() ? m_buttonImage->gameObject() : nullptr); }

std::string SeasonPassItem::MainItemName() const {
    ItemManager::ItemInfoPtr info = Info(m_codes.empty() ? 0 : m_codes.front());
    return info ? info->m_strVariableName : "";
}

// ---- the tap --------------------------------------------------------------------------

void SeasonPassItem::OnClick_Receive() {
    const bool deco = IsDecoItem(MainItemName());
    const int mainCode = m_codes.empty() ? 0 : m_codes.front();
    engine::Handle<SeasonPassItem> self(this);
    auto call = [self](void (SeasonPassItem::*member)()) {
        return [self, member] {
            if (SeasonPassItem* slot = self.get()) (slot->*member)();
        };
    };
    if (CanTakeNow()) {
        if (IsShown(m_locker)) {
            if (deco)
                Popups()->Initiate_ItemPopup("ItemPopup0024", mainCode, call(&SeasonPassItem::Buy_SP), nullptr,
                                             call(&SeasonPassItem::Buy), false);
            else
                Popups()->Initiate_ItemPopup("ItemPopup0023", mainCode, nullptr, nullptr,
                                             call(&SeasonPassItem::Buy), false);
            return;
        }
        if (!m_isLastItem)
            SeasonPassManager::instance()->Save_Receive(
                m_stageNum, IsPaySlot() ? SeasonPassManager::TYPE::pay : SeasonPassManager::TYPE::free);
        const bool handedOut = !Saves()->Get_GeneralInfo(kReciveCosterKey).empty();
        if (!IsStage28Exception())
            Grant();
        else if (m_canRecive || handedOut)
            GrantStage28();
        else
            GrantLateCoaster();
    } else if (deco) {
        Popups()->Initiate_ItemPopup("ItemPopup0024", mainCode, call(&SeasonPassItem::Buy_SP), nullptr,
                                     call(&SeasonPassItem::Buy), false);
    } else if (m_isActive) {
        Popups()->Initiate_ItemPopup("ItemPopup0025", mainCode, nullptr, nullptr, nullptr, false);
    } else if (IsPaySlot()) {
        Popups()->Initiate_ItemPopup("ItemPopup0029", mainCode, nullptr, nullptr, call(&SeasonPassItem::Buy), false);
    } else {
        Popups()->Initiate_ItemPopup("ItemPopup0028", mainCode, nullptr, nullptr,
                                     call(&SeasonPassItem::DontGetToast), false);
    }
    RefreshScreen();
    UIManager::instance()->Refresh();
}

void SeasonPassItem::Grant() {
    std::vector<int> granted;
    std::vector<std::string> names;
    for (int code : m_codes) {
        ItemManager::ItemInfoPtr info = Info(code);
        if (!info) continue;  // logged when the stage was built
        ItemManager::instance()->Add_Item(info, static_cast<uint32_t>(std::max(m_itemCount, 0)));
        granted.push_back(code);
        names.push_back(info->m_strKorName);
    }
    if (!granted.empty()) ShowCard(granted, names);
}

// As Grant, but a coaster already owned comes back as 20 hearts.
void SeasonPassItem::GrantStage28() {
    std::vector<int> granted;
    std::vector<std::string> names;
    bool refunded = false;
    for (size_t i = 0; i < m_codes.size(); ++i) {
        ItemManager::ItemInfoPtr info = Info(m_codes[i]);
        if (!info) continue;
        if (i > 0 && info->m_strVariableName == kCoaster && info->m_iItemCount >= 1) {
            GiveCoasterHearts();
            refunded = true;
            if (ItemManager::ItemInfoPtr heart = ItemManager::instance()->Get_ItemInfo("Heart")) {
                granted.push_back(heart->m_iItemCode);
                names.push_back(heart->m_strKorName);
            }
            continue;
        }
        ItemManager::instance()->Add_Item(info, static_cast<uint32_t>(std::max(m_itemCount, 0)));
        granted.push_back(info->m_iItemCode);
        names.push_back(info->m_strKorName);
    }
    if (!granted.empty()) ShowCard(granted, names);
    if (refunded) ToastCoasterHearts();
    Saves()->Save_GeneralInfo(kReciveCosterKey, "True");
}

// The stage was taken before the coaster existed: only the coaster (or its hearts).
void SeasonPassItem::GrantLateCoaster() {
    ItemManager* items = ItemManager::instance();
    ItemManager::ItemInfoPtr coaster = items->Get_ItemInfo(kCoaster);
    if (coaster && coaster->m_iItemCount < 1) {
        items->Add_Item(coaster, 1);
        Popups()->Initiate_GettingPopup(Text("system_0021"), Text("system_0022"), coaster->m_iItemCode,
                                        PopupManager::POPUP_TYPE::NORMAL);
    } else {
        if (!coaster) engine::Debug::LogWarning("SeasonPassItem: no item \"" + std::string(kCoaster) + "\"; 20 hearts");
        items->SetHeart(engine::SaturatingAdd32(items->Heart(), kCoasterRefundHearts));
        if (ItemManager::ItemInfoPtr heart = items->Get_ItemInfo("Heart"))
            Popups()->Initiate_GettingPopup(Text("system_0021"), Text("system_0022"), heart->m_iItemCode,
                                            PopupManager::POPUP_TYPE::NORMAL);
        ToastCoasterHearts();
    }
    Saves()->Save_GeneralInfo(kReciveCosterKey, "True");
}

void SeasonPassItem::RefreshScreen() {
    if (auto* screen = GetComponentInParent<PopupSeasonPass>(true)) screen->Refresh();
}

void SeasonPassItem::DontGetToast() { Popups()->Initiate_ToastPopup(Text("toast_0145")); }

// ---- offers -----------------------------------------------------------------------------

void SeasonPassItem::Buy() {
    if (PopupSeasonPass::OwnsPass()) {
        Popups()->Initiate_ToastPopup(Text("system_0061"));
        return;
    }
    engine::Handle<SeasonPassItem> self(this);
    PopupSeasonPass::Offer_Pass([self] {
        if (SeasonPassItem* slot = self.get()) slot->Buy_SeasonPass();
    });
}

void SeasonPassItem::Buy_SeasonPass() {
    if (PopupSeasonPass::OwnsPass()) {
        Popups()->Initiate_ToastPopup(Text("system_0061"));
        return;
    }
    PurchaseManager::instance()->BuyProductID(kPassProduct);
    RefreshScreen();
}

void SeasonPassItem::Buy_SP() { OfferDeco(); }

void SeasonPassItem::OfferDeco() {
    ItemManager::ItemInfoPtr deco = Info(m_codes.empty() ? 0 : m_codes.front());
    if (!deco) return;
    engine::Handle<SeasonPassItem> self(this);
    const std::vector<std::string> prices{std::to_string(deco->m_iPriceDollar), std::to_string(deco->m_iPriceHeart)};
    Popups()->Initiate_SimplePopup(
        deco, "simplepopup35", nullptr,
        [self] {
            if (SeasonPassItem* slot = self.get()) slot->Buy_SpecialItem();
        },
        "cash", prices, ResourceManager::ATLAS::Item_Dummy);
}

void SeasonPassItem::Buy_SpecialItem() {
    const std::string name = MainItemName();
    if (name.empty()) return;
    PurchaseManager::instance()->BuyProductID(name);
    RefreshScreen();
}

// ---- a stage ----------------------------------------------------------------------------

void SeasonPassItem_Pair::InitFree(int stage, int freeCode, int freeCount, bool isActive, bool freeCanRecive,
                                   bool isOpen) {
    m_stageNum = stage;
    SetLabel(m_stageText, std::to_string(stage));
    SeasonPassItem* free = m_freeItem.get();
    if (!free) return;
    free->gameObject()->SetActive(freeCode > 0);
    if (freeCode > 0) free->Init_PassItem(freeCode, freeCount, stage, isActive, freeCanRecive, isOpen, false);
}

void SeasonPassItem_Pair::Init_SeasonPassItem(int stage, int freeCode, int freeCount, int payCode, int payCount,
                                              bool isActive, bool freeCanRecive, bool payCanRecive, bool isOpen) {
    InitFree(stage, freeCode, freeCount, isActive, freeCanRecive, isOpen);
    if (SeasonPassItem* pay = m_payItem.get()) {
        pay->gameObject()->SetActive(payCode > 0);
        if (payCode > 0)
            pay->Init_PassItem(payCode, payCount, stage, isActive && !isOpen, payCanRecive, isOpen, false);
    }
    SetDots(isActive, false);
}

void SeasonPassItem_Pair::Init_SeasonPassItem(int stage, int freeCode, int freeCount, const std::vector<int>& payCodes,
                                              int payCount, bool isActive, bool freeCanRecive, bool payCanRecive,
                                              bool isOpen) {
    InitFree(stage, freeCode, freeCount, isActive, freeCanRecive, isOpen);
    if (SeasonPassItem* pay = m_payItem.get()) {
        // Codes the item table lacks are left out; a pay slot without any is hidden.
        std::vector<int> known;
        for (int code : payCodes)
            if (code > 0) known.push_back(code);
        pay->gameObject()->SetActive(!known.empty());
        if (!known.empty())
            pay->Init_PassItem(known, payCount, stage, isActive && !isOpen, payCanRecive, isOpen, false);
    }
    SetDots(isActive, false);
}

void SeasonPassItem_Pair::Refresh(bool isActive, bool freeCanRecive, bool payCanRecive, bool isOpen) {
    if (SeasonPassItem* free = m_freeItem.get()) free->Refresh(isActive, freeCanRecive, isOpen, false);
    if (SeasonPassItem* pay = m_payItem.get()) pay->Refresh(isActive && !isOpen, payCanRecive, isOpen, false);
    SetDots(isActive, isOpen);
}

void SeasonPassItem_Pair::SetDots(bool isActive, bool payLocked) {
    SetColour(m_stageDot, isActive ? Constant::g_colYellow : Constant::g_colLightGrey);
    SetColour(m_freeDot, isActive ? Constant::g_colYellow : Constant::g_colWhite);
    SetColour(m_payDot, isActive && payLocked ? Constant::g_colYellow : Constant::g_colWhite);
}
