// A special-shop category's tab: its countdown, lock and badge, and the pack
// it draws, prices and keeps in the general info.
#include <algorithm>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/tables/shop_rows.h"
#include "game/items/save_manager.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/special_shop.h"
#include "game/shop/store_manager.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(SpecialShop_CategoryButton) {
    t.Field("m_category", &SpecialShop_CategoryButton::m_category);
    t.Field("m_timeText", &SpecialShop_CategoryButton::m_timeText);
    t.Field("m_lock", &SpecialShop_CategoryButton::m_lock);
    engine::DeclareMethod(t, "OnClick", &SpecialShop_CategoryButton::OnClick);
}

namespace {

using special_shop::CATEGORY;

std::string PackKey(CATEGORY category) { return std::string(special_shop::Name(category)) + "shop"; }

// A row's Note lets it in while empty, while it names the running season, or
// while it holds the running re-sale week's code ("end" is no week).
bool NoteAllows(const std::string& note) {
    if (note.empty()) return true;
    if (note == Provided<SeasonService>::Get().CurrentSeasonCode()) return true;
    const std::string resale = ReproductManager::instance()->CurrentPackageCode();
    return !resale.empty() && resale != "end" && note.find(resale) != std::string::npos;
}

std::vector<int> Candidates(CATEGORY category) {
    StoreManager* store = StoreManager::instance();
    if (category == CATEGORY::FREE) return store->Get_SpecialShop_freeItemCodes();
    return store->Get_SpecialShopItemCodes_Category(special_shop::RuleOf(category).tableCategory);
}

bool Priced(const TableList& prices) { return !prices.empty() && !prices.front().empty(); }

// Price steps as numbers; an empty step counts as 1, text that is no number too (logged).
std::vector<int> Steps(const TableList& cells, int code) {
    std::vector<int> values;
    for (const std::string& cell : cells) {
        int v = 1;
        if (!cell.empty() && !engine::TryParseInt(engine::Trim(cell), v)) {
            engine::Debug::LogWarning("SpecialShop: step \"" + cell + "\" of " + std::to_string(code) + " read as 1");
            v = 1;
        }
        values.push_back(v);
    }
    return values;
}

}  // namespace

SpecialShopUI* SpecialShop_CategoryButton::Screen() const { return GetComponentInParent<SpecialShopUI>(true); }

void SpecialShop_CategoryButton::ShowChild(const char* name, bool shown) {
    if (engine::Transform* child = transform()->Find(name))
        if (child->gameObject()->activeSelf() != shown) child->gameObject()->SetActive(shown);
}

void SpecialShop_CategoryButton::ShowBadge(bool shown) {
    if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(shown);
}

void SpecialShop_CategoryButton::Init() {
    m_packData = Get_ItemDict(m_category);
    m_canUse = true;
    if (m_lock) m_lock->SetActive(false);
    if (special_shop::IsLocked(m_category)) {
        m_canUse = false;
        Set_LockUI();
    }
    Update_UI();
}

void SpecialShop_CategoryButton::Update() { Update_UI(); }

void SpecialShop_CategoryButton::Update_UI() {
    if (!m_canUse) return;
    m_time = special_shop::CoolTime(m_category);
    if (m_timeText) m_timeText->SetText(special_shop::ClockText(m_time));
    const bool ready = m_time <= 0.0f;
    ShowChild("Select (2)", !ready);
    if (ready) {
        ShowBadge(true);
        m_currentItemCodes.clear();
    }
    if (m_timeText && m_timeText->gameObject()->activeSelf() == ready) m_timeText->gameObject()->SetActive(!ready);
}

void SpecialShop_CategoryButton::Set_LockUI() {
    if (m_lock) m_lock->SetActive(true);
    ShowChild("Select (2)", true);
    if (m_timeText) m_timeText->gameObject()->SetActive(false);
    ShowBadge(false);
}

void SpecialShop_CategoryButton::OnClick() {
    SpecialShopUI* screen = Screen();
    if (!screen) return;
    screen->ChangeUI(m_category);
    screen->PlaySound("sfx_button2");
    ShowChild("Select", true);
    screen->Close_PackAnim();
    if (!m_packData.empty()) screen->Open_Pack(m_category, m_packData);
}

void SpecialShop_CategoryButton::TurnOff_Selected() { ShowChild("Select", false); }

void SpecialShop_CategoryButton::Reset_CoolTime() {
    ShowBadge(false);
    special_shop::StartCoolTime(m_category, special_shop::RuleOf(m_category).coolSeconds);
}

std::vector<int> SpecialShop_CategoryButton::GetRandomItemCodes() {
    m_currentItemCodes.clear();
    const std::vector<int> candidates = Candidates(m_category);
    if (candidates.empty()) return m_currentItemCodes;
    const int n = static_cast<int>(candidates.size());
    for (int pick = 0; pick < kMaxPicks && static_cast<int>(m_currentItemCodes.size()) < kPackSize; ++pick) {
        const int code = candidates[static_cast<size_t>(engine::Random::Range(0, n))];
        const SpecialShopData* row = special_shop::RowOf(m_category, code);
        if (!row) continue;
        if (std::find(m_currentItemCodes.begin(), m_currentItemCodes.end(), code) != m_currentItemCodes.end()) continue;
        if (NoteAllows(TextOf(row->Note()))) m_currentItemCodes.push_back(code);
    }
    return m_currentItemCodes;
}

special_shop::Offer SpecialShop_CategoryButton::Make_Arr(const std::string& type, int cost, int count) {
    return {type, std::to_string(cost), std::to_string(count)};
}

void SpecialShop_CategoryButton::Set_Data() {
    const std::vector<int> codes = GetRandomItemCodes();
    m_packData.clear();
    for (int code : codes) Price(code);
    Save_ItemDict(m_category);
}

void SpecialShop_CategoryButton::Price(int code) {
    const SpecialShopData* row = special_shop::RowOf(m_category, code);
    if (!row) return;
    const bool dollars = Priced(row->Spedollarprice()), hearts = Priced(row->Speheartprice());
    if (!dollars && !hearts) return;
    const bool useDollars = dollars && hearts ? engine::Random::Range(0, 50) < 25 : dollars;
    const TableList& prices = useDollars ? row->Spedollarprice() : row->Speheartprice();
    const TableList& counts = useDollars ? row->Dollarcount() : row->Heartcount();
    const int cost = Set_Special_Cost(Steps(prices, code));
    const int count = Priced(counts) ? Set_Special_Count(Steps(counts, code)) : 1;
    m_packData.push_back({code, Make_Arr(useDollars ? "Dollar" : "Heart", cost, count)});
}

special_shop::PackData SpecialShop_CategoryButton::Get_ItemDict(CATEGORY category) {
    const std::string key = PackKey(category);
    return special_shop::ReadPack(SaveManager::instance()->Get_GeneralInfo(key), key);
}

void SpecialShop_CategoryButton::Save_ItemDict(CATEGORY category) {
    SaveManager::instance()->Save_GeneralInfo(PackKey(category), special_shop::WritePack(m_packData));
}
