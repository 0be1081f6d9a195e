// The special shop's rules (keys, clock, packs as text, the taken list) and
// its screen: the category tabs, the main button and the pack panel.
#include "game/shop/special_shop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "engine/world/world_render.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/package_controller.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/story/story_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(SpecialShopUI) {
    t.Field("m_category", &SpecialShopUI::m_category);
    t.Field("m_time", &SpecialShopUI::m_time);
    t.Field("m_isNotOpen", &SpecialShopUI::m_isNotOpen);
    t.Field("m_titleText", &SpecialShopUI::m_titleText);
    t.Field("m_categoryText", &SpecialShopUI::m_categoryText);
    t.Field("m_penguinContextText", &SpecialShopUI::m_penguinContextText);
    t.Field("m_notOpenText", &SpecialShopUI::m_notOpenText);
    t.Field("m_baseImage", &SpecialShopUI::m_baseImage);
    t.Field("m_button", &SpecialShopUI::m_button);
    t.Field("m_buttonImage", &SpecialShopUI::m_buttonImage);
    t.Field("m_buttonText", &SpecialShopUI::m_buttonText);
    t.Field("m_buttonSmallText", &SpecialShopUI::m_buttonSmallText);
    t.Field("m_packRoot", &SpecialShopUI::m_packRoot);
    t.Field("m_itemListRoot1", &SpecialShopUI::m_itemListRoot1);
    t.Field("m_itemListRoot2", &SpecialShopUI::m_itemListRoot2);
    engine::DeclareMethod(t, "OnClick_Button", &SpecialShopUI::OnClick_Button);
    engine::DeclareMethod(t, "Show_AD", &SpecialShopUI::Show_AD);
    engine::DeclareMethod(t, "Use_PenguinPhone", &SpecialShopUI::Use_PenguinPhone);
}

namespace special_shop {
namespace {

using OPEN = QuestManager::OPEN;

constexpr CategoryRule kRules[] = {
    {CATEGORY::FREE, 86400.0f, "CoolTime_Free", "#fdfaf7", "", "system_0095", ""},
    {CATEGORY::DOLL, 14400.0f, "CoolTime_Doll", "#ffa153", "doll", "system_0082", "toast_0218"},
    {CATEGORY::TEA, 14400.0f, "CoolTime_Tea", "#75d4c2", "tea_mat", "system_0080", ""},
    {CATEGORY::HARVEST, 14400.0f, "CoolTime_Harvest", "#ffa7b6", "harvest", "system_0081", "toast_0219"},
};

// A price below 0, no items, or a total past the balance's range would pay
// the player or wrap around: such an entry is no offer.
bool IsOffer(const std::vector<std::string>& f, int& code) {
    int cost = 0, count = 0;
    if (f.size() != 4 || !engine::TryParseInt(f[0], code) || (f[1] != "Dollar" && f[1] != "Heart")) return false;
    if (!engine::TryParseInt(f[2], cost) || !engine::TryParseInt(f[3], count)) return false;
    return cost >= 0 && count >= 1 && static_cast<long long>(cost) * count <= std::numeric_limits<int>::max();
}

}  // namespace

const char* Name(CATEGORY category) {
    switch (category) {
        case CATEGORY::FREE: return "FREE";
        case CATEGORY::DOLL: return "DOLL";
        case CATEGORY::TEA: return "TEA";
        case CATEGORY::HARVEST: return "HARVEST";
        case CATEGORY::NONE: break;
    }
    return "NONE";
}

std::string ClockText(float seconds) {
    const int whole = static_cast<int>(std::floor(std::max(0.0f, seconds)));
    int h = whole / 3600, m = whole % 3600 / 60, s = whole % 60 + 1;
    if (s == 60) s = 0, ++m;
    if (m == 60) m = 0, ++h;
    return engine::FormatSafe("{0:00} : {1:00} : {2:00}", h, m, s);
}

std::string WritePack(const PackData& pack) {
    std::string text;
    for (const auto& [code, offer] : pack) {
        if (!text.empty()) text += "/";
        text += std::to_string(code) + "," + offer[0] + "," + offer[1] + "," + offer[2];
    }
    return text;
}

PackData ReadPack(const std::string& text, const std::string& key) {
    PackData pack;
    if (text.empty()) return pack;
    for (const std::string& entry : engine::Split(text, '/')) {
        const std::vector<std::string> f = engine::Split(entry, ',');
        int code = 0;
        const bool fresh =
            IsOffer(f, code) && std::none_of(pack.begin(), pack.end(), [&](const auto& e) { return e.first == code; });
        if (!fresh) {
            engine::Debug::LogWarning("SpecialShop: " + key + " entry \"" + entry + "\" dropped");
            continue;
        }
        pack.push_back({code, {f[1], f[2], f[3]}});
    }
    return pack;
}

bool ListHolds(const std::string& list, int code) {
    if (list.empty()) return false;
    const std::string wanted = std::to_string(code);
    for (const std::string& entry : engine::Split(list, ','))
        if (entry == wanted) return true;
    return false;
}

std::string ListWith(const std::string& list, int code) {
    return list.empty() ? std::to_string(code) : list + "," + std::to_string(code);
}

int PickFromRange(const std::vector<int>& values) {
    if (values.empty()) return 1;
    if (values.size() == 1) return values[0];
    const int low = std::min(values[0], values[1]), high = std::max(values[0], values[1]);
    return engine::Random::Range(low, high + 1);
}

const CategoryRule& RuleOf(CATEGORY category) {
    for (const CategoryRule& rule : kRules)
        if (rule.category == category) return rule;
    return kRules[0];
}

bool IsLocked(CATEGORY category) {
    QuestManager* quests = QuestManager::instance();
    if (category == CATEGORY::DOLL) return !quests->CanUseHere(OPEN::MAKE_DOLL);
    if (category == CATEGORY::HARVEST) return !quests->CanUseHere(OPEN::HARVEST);
    return false;
}

float CoolTime(CATEGORY category) {
    StoreManager* store = StoreManager::instance();
    switch (category) {
        case CATEGORY::FREE: return store->COOLTIME_FREE();
        case CATEGORY::DOLL: return store->COOLTIME_DOLL();
        case CATEGORY::TEA: return store->COOLTIME_TEA();
        case CATEGORY::HARVEST: return store->COOLTIME_HARVEST();
        case CATEGORY::NONE: break;
    }
    return 0.0f;
}

void SetCoolTime(CATEGORY category, float seconds) {
    StoreManager* store = StoreManager::instance();
    switch (category) {
        case CATEGORY::FREE: store->SetCOOLTIME_FREE(seconds); break;
        case CATEGORY::DOLL: store->SetCOOLTIME_DOLL(seconds); break;
        case CATEGORY::TEA: store->SetCOOLTIME_TEA(seconds); break;
        case CATEGORY::HARVEST: store->SetCOOLTIME_HARVEST(seconds); break;
        case CATEGORY::NONE: break;
    }
}

void StartCoolTime(CATEGORY category, float seconds) {
    SetCoolTime(category, seconds);
    SaveManager::instance()->Save_GeneralInfo(RuleOf(category).coolKey,
                                              TimeManager::instance()->Calculate_DestTime(seconds));
}

const SpecialShopData* RowOf(CATEGORY category, int code) {
    StoreManager* store = StoreManager::instance();
    return category == CATEGORY::FREE ? store->Get_SpecialShop_freeData(code).get()
                                      : store->Get_SpecialShopData(code).get();
}

std::string SpentKey(CATEGORY category) {
    return category == CATEGORY::FREE ? std::string("Buy_FreeShopItem") : std::string("Buy_") + Name(category);
}

}  // namespace special_shop

// ---- the screen -----------------------------------------------------------------------

namespace {

using special_shop::CATEGORY;

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
void SetGeneral(const std::string& key, const std::string& value) {
    SaveManager::instance()->Save_GeneralInfo(key, value);
}
void Toast(const std::string& code) { PopupManager::instance()->Initiate_ToastPopup(Text(code)); }
// The pack's taken list: CAT + "_buy".
std::string TakenKey(CATEGORY category) { return std::string(special_shop::Name(category)) + "_buy"; }


engine::Color Colour(const char* hex) {
    engine::Color c = engine::Color::white();
    engine::TryParseHtmlColor(hex, c);
    return c;
}

}  // namespace

void SpecialShopUI::OnEnable() {
    m_itemObjectList.clear();
    m_category = CATEGORY::NONE;
    SetShown(m_buttonImage, false);
    SetLabel(m_buttonText, Text("system_0104"));
    SetLabel(m_buttonSmallText, "");
    ShowRows(false);
    SetShown(m_notOpenText, false);
    CollectItems(m_itemListRoot1.get());
    CollectItems(m_itemListRoot2.get());
    SetLabel(m_titleText, Text("toast_0083"));
    SetLabel(m_categoryText, "");
    SetLabel(m_penguinContextText, Text("toast_0085"));
    if (m_baseImage) m_baseImage->SetColor(Colour("#FFCE49"));
    for (SpecialShop_CategoryButton* button : CategoryButtons()) button->Init();
    ShowResaleNotice();
}

void SpecialShopUI::ShowResaleNotice() {
    const std::string code = ReproductManager::instance()->CurrentPackageCode();
    if (code == "end" || code.empty() || !General("SpecialFirstOpen_" + code).empty()) return;
    engine::Handle<SpecialShopUI> self = this;
    PopupManager::instance()->Initiate_SimplePopup_changeIcon(
        "simplepopup116",
        [self] {
            if (SpecialShopUI* s = self.get()) s->DontSee();
        },
        nullptr, ResourceManager::ATLAS::Item_Dummy, "SeasonPass_SP_" + code);
}

void SpecialShopUI::CollectItems(engine::GameObject* row) {
    if (!row) return;
    for (Button_SpecialStoreItem* item : row->GetComponentsInChildren<Button_SpecialStoreItem>(true))
        m_itemObjectList.push_back(item);
}

void SpecialShopUI::ShowRows(bool shown) {
    SetShown(m_itemListRoot1, shown);
    SetShown(m_itemListRoot2, shown);
}

std::vector<SpecialShop_CategoryButton*> SpecialShopUI::CategoryButtons() const {
    engine::GameObject* root = m_packRoot ? m_packRoot.get() : gameObject();
    return root->GetComponentsInChildren<SpecialShop_CategoryButton>(true);
}

void SpecialShopUI::Update() {
    if (m_isNotOpen || m_category == CATEGORY::NONE) return;
    m_time = special_shop::CoolTime(m_category);
    SetTimerText(m_time);
}

void SpecialShopUI::SetTimerText(float seconds) {
    if (seconds <= 0.0f) {
        const std::string caption = m_buttonText ? m_buttonText->text() : std::string();
        if (m_button) m_button->Initiate(caption, "", "button_green", "");
        SetLabel(m_buttonText, Text("system_0105"));
        SetLabel(m_buttonSmallText, "");
        SetShown(m_buttonImage, false);
        return;
    }
    const std::string clock = special_shop::ClockText(seconds);
    const std::string small = Text("system_0408");
    if (m_button) m_button->Initiate(clock, small, "button_null", "");
    SetLabel(m_buttonText, clock);
    SetLabel(m_buttonSmallText, small);
    SetShown(m_buttonImage, true);
}

void SpecialShopUI::ChangeUI(CATEGORY category) {
    m_isNotOpen = false;
    SetShown(m_notOpenText, false);
    const special_shop::CategoryRule& rule = special_shop::RuleOf(category);
    if (special_shop::IsLocked(category)) {
        m_isNotOpen = true;
        Set_NotOpen();
        SetLabel(m_notOpenText, Text(rule.lockedCode));
    }
    Change_baseColor(category);
    if (m_buttonText) SetShown(m_buttonText->transform()->parent()->gameObject(), true);
    SetShown(m_buttonImage, false);
    m_category = category;
    for (SpecialShop_CategoryButton* button : CategoryButtons()) button->TurnOff_Selected();
    SetLabel(m_penguinContextText, Text(category == CATEGORY::FREE ? "toast_0086" : "toast_0087"));
    SetLabel(m_categoryText, Text(rule.titleCode));
    if (m_isNotOpen) return;
    m_time = special_shop::CoolTime(category);
    SetTimerText(m_time);
}

void SpecialShopUI::Set_NotOpen() {
    ShowRows(false);
    if (m_button) m_button->Initiate(Text("toast_0195"), "", "button_null", "");
    SetLabel(m_buttonText, Text("toast_0195"));
    SetLabel(m_buttonSmallText, "");
    SetShown(m_buttonImage, false);
    SetShown(m_notOpenText, true);
}

void SpecialShopUI::Change_baseColor(CATEGORY category) {
    if (m_baseImage) m_baseImage->SetColor(Colour(special_shop::RuleOf(category).colour));
}

void SpecialShopUI::OnClick_Button() {
    if (m_category == CATEGORY::NONE || special_shop::IsLocked(m_category)) return;
    if (m_time <= 0.0f) {
        OpenNewPack();
        return;
    }
    if (m_category == CATEGORY::FREE) {
        Toast("toast_0193");
        return;
    }
    Toast("toast_0134");
    engine::Handle<SpecialShopUI> self = this;
    PopupManager::instance()->Initiate_SimplePopup(
        "simplepopup17",
        [self] {
            if (SpecialShopUI* s = self.get()) s->Show_AD();
        },
        [self] {
            if (SpecialShopUI* s = self.get()) s->Use_PenguinPhone();
        },
        ResourceManager::ATLAS::Item_Dummy, "", 0, "");
}

void SpecialShopUI::OpenNewPack() {
    const CATEGORY category = m_category;
    Reset_BuyList(category);
    SetGeneral(special_shop::SpentKey(category), "False");
    SpecialShop_CategoryButton* opened = nullptr;
    for (SpecialShop_CategoryButton* button : CategoryButtons()) {
        if (button->m_category != category) continue;
        button->Set_Data();
        button->Reset_CoolTime();
        opened = button;
    }
    if (opened) Open_Pack(category, opened->DATA());
    Open_PackAnim();
    PlaySound("sfx_button1");
    if (category == CATEGORY::FREE) QuestManager::instance()->Check_ClearQuest("MQuest_0021");
    PackageController::instance()->Set_Count_fromSaveData(PackageController::TYPE::SPECIAL_SHOP);
}

void SpecialShopUI::Open_Pack(CATEGORY category, const special_shop::PackData& pack) {
    ShowRows(true);
    for (const auto& item : m_itemObjectList)
        if (item) item->gameObject()->SetActive(false);
    for (size_t j = 0; j < pack.size() && j < m_itemObjectList.size(); ++j) {
        Button_SpecialStoreItem* item = m_itemObjectList[j].get();
        if (!item) continue;
        const auto& [code, offer] = pack[j];
        item->gameObject()->SetActive(true);
        item->Initiate(category, code, engine::ParseIntOr(offer[2], 1), offer[0], engine::ParseIntOr(offer[1], 0));
        item->ShowSoldOut(!CanBuyItem(category, code));
    }
    if (General(special_shop::SpentKey(category)) == "True") SoldOut_AllItem();
    Open_PackAnim();
}

void SpecialShopUI::Open_PackAnim() { SetPackClosed(false); }
void SpecialShopUI::Close_PackAnim() { SetPackClosed(true); }

// The pack panel's animator sits on the first row's parent.
void SpecialShopUI::SetPackClosed(bool closed) {
    engine::Transform* parent = m_itemListRoot1 ? m_itemListRoot1->transform()->parent() : nullptr;
    if (auto* anim = parent ? parent->gameObject()->GetComponent<engine::Animator>() : nullptr)
        anim->SetBool("isClose", closed);
}

void SpecialShopUI::Show_AD() {
    engine::Debug::Log("Show_AD");
    // The reset lands on whichever category is selected when the video returns.
    engine::Handle<SpecialShopUI> self = this;
    SDKManager::Instance()->Show_Reward_Ad([self] {
        if (SpecialShopUI* screen = self.get()) screen->Init_Time();
    });
}

void SpecialShopUI::Init_Time() {
    ResetCoolTimeNow();
    Provided<StoryAnalytics>::Get().Analytics("ADCheck", "AD_Reset_Special", "AD_Reset_Special");
}

// Both early resets also move the saved end to now, so a restart does not
// bring back the cool time that was paid away.
void SpecialShopUI::ResetCoolTimeNow() {
    if (m_category == CATEGORY::NONE) return;
    special_shop::StartCoolTime(m_category, 0.0f);
    m_time = 0.0f;
    SetTimerText(m_time);
}

void SpecialShopUI::Use_PenguinPhone() {
    if (m_isNotOpen) return;
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr ticket = items->Get_ItemInfo(std::string(kTicket));
    if (!ticket || ticket->m_iItemCount < 1) {
        StoreManager* store = StoreManager::instance();
        store->Open_Shop(ItemManager::SHOP_TYPE::currency);
        store->ChangeCategory("Item");
        store->ChangeSubCategory("Item", "Item");
        store->ChangeScrollValue_ItemName_currency(kTicket);
        return;
    }
    ResetCoolTimeNow();
    items->Remove_Item(ticket, 1);
    Toast("toast_0180");
}

void SpecialShopUI::SoldOut_AllItem() {
    for (const auto& item : m_itemObjectList)
        if (item) item->ShowSoldOut(true);
}

void SpecialShopUI::DontSee() {
    SetGeneral("SpecialFirstOpen_" + ReproductManager::instance()->CurrentPackageCode(), "True");
}

bool SpecialShopUI::CanBuyItem(CATEGORY category, int code) {
    return !special_shop::ListHolds(General(TakenKey(category)), code);
}

void SpecialShopUI::Set_BuyList(CATEGORY category, int code) {
    const std::string key = TakenKey(category);
    SetGeneral(key, special_shop::ListWith(General(key), code));
}

void SpecialShopUI::Reset_BuyList(CATEGORY category) {
    SetGeneral(TakenKey(category), "");
}

void SpecialShopUI::PlaySound(const std::string& clip) {
    if (auto* sound = GetComponent<SoundResource>()) sound->Play_SFXSound(clip);
}
