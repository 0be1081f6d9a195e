#include "game/shop/package_controller.h"

#include <climits>
#include <cmath>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(PackageController) {
    t.Field("m_packageUI", &PackageController::m_packageUI);
    engine::DeclareMethod(t, "Buy_CurrencyItem", &PackageController::Buy_CurrencyItem);
    engine::DeclareMethod(t, "Clear_UI", &PackageController::Clear_UI);
    engine::DeclareMethod(t, "Refresh_UI", &PackageController::Refresh_UI);
}

ENGINE_REGISTER(PackageUI) {
    t.Field("m_image", &PackageUI::m_image);
    t.Field("m_text", &PackageUI::m_text);
    t.Field("m_time", &PackageUI::m_time, false);
    t.Field("m_isUseTime", &PackageUI::m_isUseTime, false);
    engine::DeclareMethod(t, "OnClick", &PackageUI::OnClick);
    engine::DeclareMethod(t, "Buy_CurrencyItem", &PackageUI::Buy_CurrencyItem);
}

namespace {

using Packages = PackageController::Packages;
using TYPE = PackageController::TYPE;
using ItemInfoPtr = ItemManager::ItemInfoPtr;

constexpr const char* kTimeKey = "packageTime_";
constexpr const char* kTimeReKey = "packageTimeRe_";
constexpr const char* kCountKey = "package_";
constexpr float kNoOffer = -1.0f;
constexpr float kIconScale = 0.6f;

constexpr std::array<const char*, PackageController::kPackages> kPackageNames = {
    "kit_heart",        "kit_startertea2",  "kit_greentea50",   "kit_soul50",       "kit_startertime1",
    "kit_startertime2", "kit_startertime3", "kit_specialshop1", "kit_specialshop2", "kit_specialshop3",
};
constexpr std::array<const char*, 5> kTypeNames = {"HARVEST", "ROAST", "CATCH_OOL", "SPECIAL_SHOP", "TUTO"};

// When a kit is offered: the kit that must be owned first, the counter and
// the count it needs (TUTO: every tutorial done), the offer's length (-1:
// no countdown), and the count that offers it once more (0: never).
struct OfferRule {
    Packages package;
    const char* ownedFirst;
    TYPE counter;
    int count;
    float seconds;
    int againAt;
};
constexpr OfferRule kOfferRules[] = {
    {Packages::kit_heart, nullptr, TYPE::TUTO, 0, PackageController::kOfferSeconds, 0},
    {Packages::kit_startertea2, "kit_startertea", TYPE::HARVEST, 10, kNoOffer, 0},
    {Packages::kit_greentea50, nullptr, TYPE::ROAST, 5, kNoOffer, 0},
    {Packages::kit_soul50, nullptr, TYPE::CATCH_OOL, 5, kNoOffer, 0},
    {Packages::kit_startertime1, nullptr, TYPE::HARVEST, 20, PackageController::kOfferSeconds, 100},
    {Packages::kit_startertime2, "kit_startertime1", TYPE::HARVEST, 150, kNoOffer, 0},
    {Packages::kit_startertime3, "kit_startertime2", TYPE::HARVEST, 300, kNoOffer, 0},
    {Packages::kit_specialshop1, nullptr, TYPE::SPECIAL_SHOP, 10, PackageController::kOfferSeconds, 100},
    {Packages::kit_specialshop2, "kit_specialshop1", TYPE::SPECIAL_SHOP, 130, PackageController::kOfferSeconds, 0},
    {Packages::kit_specialshop3, "kit_specialshop2", TYPE::SPECIAL_SHOP, 250, PackageController::kOfferSeconds, 0},
};

// The kits an activity's icon tries, in order, and which icon shows them.
struct IconRow {
    TYPE type;
    std::vector<Packages> packages;
    int icon;
};
const std::vector<IconRow>& IconRows() {
    static const std::vector<IconRow> rows = {
        {TYPE::HARVEST,
         {Packages::kit_startertime1, Packages::kit_startertime2, Packages::kit_startertime3},
         PackageController::kAreaIcon},
        {TYPE::ROAST, {Packages::kit_greentea50}, PackageController::kAreaIcon},
        {TYPE::CATCH_OOL, {Packages::kit_soul50}, PackageController::kAreaIcon},
        {TYPE::SPECIAL_SHOP,
         {Packages::kit_specialshop1, Packages::kit_specialshop2, Packages::kit_specialshop3},
         PackageController::kSpecialShopIcon},
    };
    return rows;
}

const OfferRule& RuleOf(Packages package) { return kOfferRules[static_cast<int>(package)]; }
int Index(Packages package) { return static_cast<int>(package); }
bool Counts(TYPE type) { return type != TYPE::TUTO; }

SaveManager& Save() { return *SaveManager::instance(); }
ItemInfoPtr ItemNamed(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name); }
std::string Stamp(const std::string& key) { return Save().Get_GeneralInfo(key); }

void SetShown(engine::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

}  // namespace

// ---- names ------------------------------------------------------------------------

std::string PackageController::TypeName(TYPE type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kTypeNames.size()) ? kTypeNames[i] : "";
}

std::string PackageController::PackageName(Packages package) {
    const int i = Index(package);
    return i >= 0 && i < kPackages ? kPackageNames[i] : "";
}

std::optional<PackageController::Packages> PackageController::PackageNamed(const std::string& name) {
    for (int i = 0; i < kPackages; ++i)
        if (name == kPackageNames[i]) return static_cast<Packages>(i);
    return std::nullopt;
}

std::optional<PackageController::TYPE> PackageController::TypeNamed(const std::string& name) {
    for (int i = 0; i < static_cast<int>(kTypeNames.size()); ++i)
        if (name == kTypeNames[i]) return static_cast<TYPE>(i);
    return std::nullopt;
}

bool PackageController::Is_Package(const std::string& name) { return PackageNamed(name).has_value(); }

// ---- life cycle -------------------------------------------------------------------

void PackageController::Awake() {
    Get_CurrentCount();
    Get_Time();
}

void PackageController::Start() {
    if (Provided<PackageTutorials>::Get().Clear_AllTuto()) Set_Times();
}

void PackageController::Update() {
    const float dt = engine::Time::deltaTime();
    for (float& t : m_times)
        if (t > 0) t -= dt;
}

void PackageController::OnApplicationPause(bool paused) {
    if (!paused) Recompute_Times();
}

void PackageController::OnApplicationFocus(bool focused) {
    if (focused) Recompute_Times();
}

void PackageController::Recompute_Times() {
    Get_Time();
    for (const engine::Handle<PackageUI>& handle : m_packageUI) {
        PackageUI* icon = handle.get();
        if (!icon || !icon->gameObject()->activeSelf() || !icon->m_isUseTime) continue;
        icon->m_time = m_times[Index(icon->m_type)];
        icon->SetTimerText(icon->m_time);
    }
}

// ---- counters ---------------------------------------------------------------------

void PackageController::Get_CurrentCount() {
    for (int i = 0; i < kCounters; ++i) m_nums[i] = Get_Count_fromSaveData(static_cast<TYPE>(i));
}

int PackageController::Get_Count_fromSaveData(TYPE type) {
    if (!Counts(type)) return 0;
    const std::string key = kCountKey + TypeName(type);
    const std::string text = Save().Get_GeneralInfo(key);
    if (text.empty()) return 0;
    int count = 0;
    if (engine::TryParseInt(text, count)) {
        Save().Save_GeneralInfo(key, text);
        return count;
    }
    engine::Debug::LogWarning("PackageController: \"" + key + "\" holds \"" + text + "\", no number; reset to 0");
    Save().Save_GeneralInfo(key, "0");
    return 0;
}

void PackageController::Set_Count_fromSaveData(TYPE type) {
    if (!Counts(type)) return;
    const std::string key = kCountKey + TypeName(type);
    const std::string text = Save().Get_GeneralInfo(key);
    int count = 0;
    if (!text.empty() && !engine::TryParseInt(text, count)) {
        engine::Debug::LogWarning("PackageController: \"" + key + "\" holds \"" + text + "\", no number; counted from 0");
        count = 0;
    }
    if (count < INT_MAX) ++count;
    Save().Save_GeneralInfo(key, std::to_string(count));
    m_nums[static_cast<int>(type)] = count;
    Set_Times();
    Init_PackageUI(type, false);
}

int PackageController::Get_Count(TYPE type) const { return Counts(type) ? m_nums[static_cast<int>(type)] : 0; }

// ---- timers -----------------------------------------------------------------------

void PackageController::Get_Time() {
    for (int i = 0; i < kPackages; ++i) m_times[i] = Get_Time_fromSaveData(static_cast<Packages>(i));
}

float PackageController::Get_Time_fromSaveData(Packages package) {
    const std::string name = PackageName(package);
    const std::string first = Stamp(kTimeKey + name);
    if (first.empty()) return kNoOffer;
    const double left = TimeManager::instance()->Calculate_TimeDiff(first);
    if (left >= 0) return static_cast<float>(left);
    const std::string again = Stamp(kTimeReKey + name);
    if (again.empty()) return kNoOffer;
    const double leftAgain = TimeManager::instance()->Calculate_TimeDiff(again);
    return leftAgain > 0 ? static_cast<float>(leftAgain) : 0.0f;
}

float PackageController::Get_Time(Packages package) const {
    const int i = Index(package);
    return i >= 0 && i < kPackages ? m_times[i] : kNoOffer;
}

// ---- offers -----------------------------------------------------------------------

bool PackageController::Owned(const std::string& name) {
    const ItemInfoPtr item = ItemNamed(name);
    return item && item->m_iItemCount > 0;
}

bool PackageController::RuleHolds(Packages package) {
    const OfferRule& rule = RuleOf(package);
    if (rule.ownedFirst) {
        if (!ItemNamed(rule.ownedFirst)) {
            engine::Debug::Log("exception... " + PackageName(package) + ": no item " + rule.ownedFirst);
            return false;
        }
        if (!Owned(rule.ownedFirst)) return false;
    }
    if (rule.counter == TYPE::TUTO) return Provided<PackageTutorials>::Get().Clear_AllTuto();
    return Get_Count(rule.counter) >= rule.count;
}

void PackageController::Set_Times() {
    for (const char* name : kPackageNames) Set_DisplayTime(name);
}

void PackageController::Set_DisplayTime(const std::string& name) {
    const std::optional<Packages> package = PackageNamed(name);
    if (!package || !ItemNamed(name) || Owned(name)) return;
    if (!RuleHolds(*package)) return;
    const OfferRule& rule = RuleOf(*package);
    Set_Time(*package, rule.seconds, false);
    if (rule.againAt > 0 && Get_Count(rule.counter) >= rule.againAt) Set_Time(*package, kOfferSeconds, true);
}

void PackageController::Set_Time(Packages package, float seconds, bool canRe) {
    const std::string name = PackageName(package);
    if (name.empty()) return;
    if (Stamp(kTimeKey + name).empty())
        Offer(kTimeKey + name, package, seconds);
    else if (canRe && Stamp(kTimeReKey + name).empty())
        Offer(kTimeReKey + name, package, seconds);
}

// Each key is written once, so a popup opens at most once per offer.
void PackageController::Offer(const std::string& key, Packages package, float seconds) {
    Save().Save_GeneralInfo(key, TimeManager::instance()->Calculate_DestTime(seconds));
    m_times[Index(package)] = seconds;
    m_info = ItemNamed(PackageName(package));
    if (!m_info) return;
    if (package == Packages::kit_soul50) PopupManager::instance()->OnClick_RightBox();
    engine::Handle<PackageController> self(this);
    Open_OfferPopup(m_info, seconds >= 0, [self] {
        if (PackageController* c = self.get()) c->Buy_CurrencyItem();
    });
}

bool PackageController::Open_OfferPopup(const ItemInfoPtr& item, bool timed, std::function<void()> buy) {
    if (!item) return false;
    std::string priceType = "cash";
    std::vector<std::string> prices;
    std::string code = timed ? "simplepopup86" : "simplepopup85";
    if (auto row = StoreManager::instance()->Get_CurrencyShopData(item->m_iItemCode)) {
        priceType = TextOf(row->Pricetype());
        for (const auto& price : row->Price()) prices.push_back(TextOf(price));
    } else {
        prices = {std::to_string(item->m_iPriceDollar), std::to_string(item->m_iPriceHeart)};
        code = "simplepopup97";
    }
    return PopupManager::instance()->Initiate_SimplePopup(item, code, {}, std::move(buy), priceType, prices,
                                                          ResourceManager::ATLAS::Item_Dummy);
}

bool PackageController::Can_Display_Package_forStore(const std::string& name) {
    const std::optional<Packages> package = PackageNamed(name);
    if (!package || !ItemNamed(name) || Owned(name)) return false;
    if (!RuleHolds(*package)) return false;
    const bool timed = RuleOf(*package).seconds > 0;
    return !timed || m_times[Index(*package)] > 0;
}

// ---- icons ------------------------------------------------------------------------

void PackageController::Clear_UI() {
    for (const engine::Handle<PackageUI>& icon : m_packageUI) SetShown(icon.get(), false);
}

void PackageController::Init_PackageUI(TYPE type, bool) {
    Clear_UI();
    m_type = type;
    for (const IconRow& row : IconRows()) {
        if (row.type != type) continue;
        PackageUI* icon = row.icon < static_cast<int>(m_packageUI.size()) ? m_packageUI[row.icon].get() : nullptr;
        for (Packages package : row.packages) {
            if (!Can_Display_Package_forStore(PackageName(package))) continue;
            if (icon) icon->Init_PackageUI(true, package, m_times[Index(package)]);
            return;
        }
    }
}

void PackageController::Buy_CurrencyItem() {
    if (!m_info) return;
    PurchaseManager::instance()->BuyProductID(m_info->m_strVariableName);
}

// ---- one icon ---------------------------------------------------------------------

void PackageUI::Init_PackageUI(bool active, Packages package, float seconds) {
    SetShown(this, active);
    m_itemInfo = ItemNamed(PackageController::PackageName(package));
    if (!m_itemInfo) {
        SetShown(this, false);
        return;
    }
    m_type = package;
    if (engine::Image* image = m_image.get()) {
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Dummy, m_itemInfo->m_strMainSpriteName));
        image->SetNativeSize();
        image->transform()->SetLocalScale(engine::Vector3(kIconScale, kIconScale, kIconScale));
    }
    m_time = seconds;
    m_isUseTime = seconds > 0;
    SetTimerText(seconds);
}

std::string PackageUI::TimerText(float seconds) {
    if (!(seconds > 0)) return "";
    const long long whole = static_cast<long long>(seconds);
    long long h = whole / 3600;
    long long m = whole % 3600 / 60;
    long long s = whole % 60 + 1;
    if (s >= 60) {
        s = 0;
        ++m;
    }
    if (m >= 60) {
        m = 0;
        ++h;
    }
    return engine::FormatSafe("{0:00}:{1:00}:{2:00}", h, m, s);
}

void PackageUI::SetTimerText(float seconds) {
    if (engine::Text* text = m_text.get()) text->SetText(TimerText(seconds));
}

void PackageUI::Update() {
    if (!m_isUseTime) return;
    if (m_time <= 0) {
        SetShown(this, false);
        return;
    }
    m_time -= engine::Time::deltaTime();
    SetTimerText(m_time);
}

void PackageUI::OnClick() {
    if (!m_itemInfo) return;
    engine::Handle<PackageUI> self(this);
    PackageController::Open_OfferPopup(m_itemInfo, m_isUseTime, [self] {
        if (PackageUI* icon = self.get()) icon->Buy_CurrencyItem();
    });
}

void PackageUI::Buy_CurrencyItem() {
    if (!m_itemInfo) return;
    PurchaseManager::instance()->BuyProductID(m_itemInfo->m_strVariableName);
    PackageController::instance()->StartRoutine("RefreshTick", RefreshTick());
}

engine::Routine PackageUI::RefreshTick() {
    co_await engine::WaitForFixedUpdate{};
    PackageController::instance()->Clear_UI();
    co_await engine::WaitForFixedUpdate{};
    PackageController* controller = PackageController::instance();
    controller->Init_PackageUI(controller->m_type, false);
}
