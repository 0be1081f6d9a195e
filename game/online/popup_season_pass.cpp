#include "game/online/popup_season_pass.h"

#include <cstdlib>
#include <optional>

#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/online/season_pass_item.h"
#include "game/online/season_pass_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(SeasonPassInfo) {
    t.Field("m_title", &SeasonPassInfo::m_title);
    t.Field("m_context", &SeasonPassInfo::m_context);
    engine::DeclareMethod(t, "TurnOff_Info", &SeasonPassInfo::TurnOff_Info);
}

ENGINE_REGISTER(PopupSeasonPass) {
    t.Field("m_title", &PopupSeasonPass::m_title);
    t.Field("m_titleText", &PopupSeasonPass::m_titleText);
    t.Field("m_dateText", &PopupSeasonPass::m_dateText);
    t.Field("m_icon", &PopupSeasonPass::m_icon);
    t.Field("m_itemRoot", &PopupSeasonPass::m_itemRoot);
    t.Field("m_contentRoot", &PopupSeasonPass::m_contentRoot);
    t.Field("m_scrollbar", &PopupSeasonPass::m_scrollbar);
    t.Field("m_info", &PopupSeasonPass::m_info);
    t.Field("m_buttonPay", &PopupSeasonPass::m_buttonPay);
    t.Field("m_seasonPassItemPair", &PopupSeasonPass::m_seasonPassItemPair);
    t.Field("m_lastItem", &PopupSeasonPass::m_lastItem);
    t.Field("m_slider", &PopupSeasonPass::m_slider);
    t.Field("m_pointGauge", &PopupSeasonPass::m_pointGauge);
    t.Field("m_lastGauge", &PopupSeasonPass::m_lastGauge);
    t.Field("m_lastStageDot", &PopupSeasonPass::m_lastStageDot);
    t.Field("m_pointText", &PopupSeasonPass::m_pointText);
    t.Field("m_stageText", &PopupSeasonPass::m_stageText);
    t.Field("m_sticker", &PopupSeasonPass::m_sticker);
    t.Field("m_maxEXP", &PopupSeasonPass::m_maxEXP, false);
    t.Field("m_currentEXP", &PopupSeasonPass::m_currentEXP, false);
    t.Field("m_getCount_sticker", &PopupSeasonPass::m_getCount_sticker, false);
    engine::DeclareMethod(t, "OnClick_SeasonInco", &PopupSeasonPass::OnClick_SeasonInco);
    engine::DeclareMethod(t, "OnClick_SeasonVote", &PopupSeasonPass::OnClick_SeasonVote);
    engine::DeclareMethod(t, "OnClick_Gauge", &PopupSeasonPass::OnClick_Gauge);
    engine::DeclareMethod(t, "OnClick_Pay", &PopupSeasonPass::OnClick_Pay);
    engine::DeclareMethod(t, "OnClick_Info", &PopupSeasonPass::OnClick_Info);
}

namespace {

constexpr const char* kPoints = "Starpowder";
constexpr const char* kPass = "SeasonPass";
constexpr const char* kPassProduct = "seasonpass";
constexpr const char* kMissingReward = "시즌패스 보상 아이템 데이터가 없음. ";
// Each further take of the final reward needs this many more points.
constexpr int kLastStep = 100;
// The progress line stops short of the list's first and last half stage.
constexpr float kSliderTrim = 280.0f;
constexpr float kSliderThickness = 21.0f;

struct SeasonDates {
    const char* code;
    const char* date;
    const char* picture;
};
constexpr SeasonDates kSeasons[] = {
    {"SP_2104", "~ 21.05.11", "banner_SP_kitty_popup"},
    {"SP_2105", "~ 21.06.29", "banner_SP_doggy_popup"},
    {"SP_2107", "~ 21.07.27", "banner_SP_steampunk_popup"},
    {"SP_2108", "~ 21.08.28", "banner_SP_deepsea_popup"},
    {"SP_2109", "~ 21.09.26", "banner_SP_camping_popup"},
    {"SP_2110", "~ 21.10.26", "banner_SP_alice_popup"},
    {"SP_2111", "~ 21.11.23", "banner_SP_romanticrenaissance_popup"},
    {"SP_2112", "~ 21.12.26", "banner_SP_21smas_popup"},
};

const SeasonDates* SeasonOf(const std::string& code) {
    for (const SeasonDates& season : kSeasons)
        if (code == season.code) return &season;
    return nullptr;
}

PopupManager* Popups() { return PopupManager::instance(); }
SeasonPassManager* Season() { return SeasonPassManager::instance(); }

int CountOf(const std::string& name) { return ItemManager::instance()->Get_ItemCount(name); }

// The code of a reward cell naming one item; 0, with the error line, for a name the table lacks.
int RewardCode(const std::string& name) {
    if (name.empty()) return 0;
    if (ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name)) return info->m_iItemCode;
    engine::Debug::LogError(kMissingReward + name);
    return 0;
}

void SetFill(const engine::Handle<engine::Image>& image, float fill) {
    if (engine::Image* shown = image.get()) shown->SetFillAmount(fill);
}

void SetSize(const engine::Handle<engine::Transform>& target, float width, float height) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(target.get())) {
        rect->SetSizeWithCurrentAnchors(0, width);
        rect->SetSizeWithCurrentAnchors(1, height);
    }
}

engine::RectTransform* RectOf(const engine::Handle<engine::Transform>& target) {
    return dynamic_cast<engine::RectTransform*>(target.get());
}

}  // namespace

// ---- the information panel --------------------------------------------------------------

void SeasonPassInfo::OnEnable() {
    SetLabel(m_title, Popups()->GetOutputContext("Howto_1073"));
    SetLabel(m_context, Popups()->GetOutputContext("Howto_1074"));
}

void SeasonPassInfo::TurnOff_Info() { gameObject()->SetActive(false); }

// ---- tables -------------------------------------------------------------------------------

std::string PopupSeasonPass::DateTextOf(const std::string& seasonCode) {
    const SeasonDates* season = SeasonOf(seasonCode);
    return season ? season->date : "";
}

std::string PopupSeasonPass::PictureOf(const std::string& seasonCode) {
    const SeasonDates* season = SeasonOf(seasonCode);
    return season ? season->picture : "";
}

const std::vector<SeasonPassLevel>& PopupSeasonPass::Rows() const { return Season()->Get_SeasonPassData(); }

int PopupSeasonPass::Get_Require(const std::vector<SeasonPassLevel>& rows, int points) {
    if (rows.empty()) return 0;
    const int max = rows.back().m_need;
    if (points >= max) return max;
    for (const SeasonPassLevel& row : rows)
        if (row.m_need > points) return row.m_need;
    return max;
}

std::string PopupSeasonPass::Get_Stage(const std::vector<SeasonPassLevel>& rows, int points) {
    if (rows.empty()) return "1";
    if (points >= rows.back().m_need) return rows.back().m_level;
    for (const SeasonPassLevel& row : rows)
        if (row.m_need > points) return row.m_level;
    return "1";
}

void PopupSeasonPass::GetSeasonPassVoteDataFromJson(LanguageManager::Language language) {
    if (m_seasonPassDataData) return;
    const std::string table = "JsonSeasonPassVote_" + LanguageManager::Get_LanguageName(language) + ".json";
    const std::optional<engine::Json> rows = JsonManager::instance()->Get_JsonData(table, true);
    if (!rows || !rows->is_array()) {
        engine::Debug::LogWarning("PopupSeasonPass: " + table + " is missing or not a list; no season row");
        return;
    }
    const std::string& season = Season()->CURRENT_CODE();
    for (const engine::Json& row : *rows) {
        std::shared_ptr<SeasonPassVoteData> data = FillRow<SeasonPassVoteData>(row, table);
        if (!season.empty() && TextOf(data->Sessoncode()) == season) m_seasonPassDataData = std::move(data);
    }
    if (!m_seasonPassDataData) engine::Debug::LogWarning("PopupSeasonPass: no season row for \"" + season + "\"");
}

// ---- life cycle ---------------------------------------------------------------------------

void PopupSeasonPass::Awake() { GetSeasonPassVoteDataFromJson(LanguageManager::instance()->CURRENT_LANGUAGE()); }

void PopupSeasonPass::OnEnable() {
    GetSeasonPassVoteDataFromJson(LanguageManager::instance()->CURRENT_LANGUAGE());
    if (Rows().empty()) {
        engine::Debug::LogWarning("PopupSeasonPass: no rows for season \"" + Season()->CURRENT_CODE() + "\"");
        return;
    }
    SetTitleBanner();
    Init();
    Set_Gauge();
    if (engine::Text* points = m_pointText.get()) points->gameObject()->SetActive(true);
    if (m_seasonPassDataData) {
        SetLabel(m_titleText, TextOf(m_seasonPassDataData->Titlecodekor()));
        const std::string icon = "icon_" + TextOf(m_seasonPassDataData->Image());
        std::shared_ptr<engine::Sprite> sprite =
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, icon, true);
        if (!sprite) engine::Debug::LogWarning("PopupSeasonPass: no icon \"" + icon + "\"");
        if (engine::Image* image = m_icon.get(); image && sprite) image->SetSprite(sprite);
    }
    Set_Text();
}

void PopupSeasonPass::SetTitleBanner() {
    const std::vector<std::string> parts = engine::Split(Rows().front().m_code, '_');
    const std::string name = parts.size() >= 2 ? parts[0] + "_" + parts[1] : Rows().front().m_code;
    std::shared_ptr<engine::Sprite> sprite =
        ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Banner, name, true);
    if (!sprite) {
        engine::Debug::LogWarning("PopupSeasonPass: no banner \"" + name + "\"");
        return;
    }
    if (engine::Image* banner = m_title.get()) banner->SetSprite(sprite);
}

void PopupSeasonPass::Reset_Data() {
    // The manager has dropped its rows; they load again for the current code.
    Rows();
    Set_Text();
}

void PopupSeasonPass::Set_Text() {
    const std::string date = DateTextOf(Season()->CURRENT_CODE());
    if (!date.empty()) SetLabel(m_dateText, date);
}

void PopupSeasonPass::ShowTexts() {
    SetLabel(m_pointText, std::to_string(m_currentEXP) + "/" + std::to_string(Get_Require()));
    SetLabel(m_stageText, Get_Stage());
}

void PopupSeasonPass::Init() {
    m_currentEXP = CountOf(kPoints);
    m_maxEXP = Rows().empty() ? 0 : Rows().back().m_need;
    Set_ItemList();
    ShowTexts();
}

// ---- building the stages ------------------------------------------------------------------

void PopupSeasonPass::Clear_Items() {
    for (const engine::Handle<engine::GameObject>& stage : m_seasonPassItemPairList)
        if (engine::GameObject* object = stage.get()) engine::Destroy(object);
    m_seasonPassItemPairList.clear();
}

bool PopupSeasonPass::OwnsPass() { return CountOf(kPass) > 0; }

void PopupSeasonPass::Update() {
    if (!m_seasonPassItemPairList.empty() && OwnsPass() != m_passShown) Refresh();
}

void PopupSeasonPass::Set_ItemList() {
    if (!m_seasonPassItemPairList.empty()) Clear_Items();
    m_passShown = OwnsPass();
    if (m_passShown) SetShown(m_buttonPay, false);
    const std::vector<SeasonPassLevel>& rows = Rows();
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const SeasonPassLevel& row = rows[i];
        const int freeCode = RewardCode(row.m_gain);
        std::vector<int> payCodes;
        int payCount = 0;
        const std::vector<std::string> parts = row.m_speGain.empty() ? std::vector<std::string>{}
                                                                       : engine::Split(row.m_speGain, ',');
        if (parts.size() >= 2) {
            for (size_t k = 0; k < 2; ++k)
                if (const int code = RewardCode(parts[k]); code > 0) payCodes.push_back(code);
            if (!payCodes.empty()) payCount = 1;
        } else if (parts.size() == 1) {
            if (const int code = RewardCode(parts[0]); code > 0) {
                payCodes.push_back(code);
                payCount = row.m_speGainCount;
            }
        }
        if (freeCode > 0) BuildStage(static_cast<int>(i) + 1, row, freeCode, payCodes, payCount);
    }
    SetLastItem();
}

void PopupSeasonPass::BuildStage(int stage, const SeasonPassLevel& row, int freeCode, const std::vector<int>& payCodes,
                                 int payCount) {
    engine::GameObject* source = m_seasonPassItemPair.get();
    engine::Transform* root = m_itemRoot.get();
    if (!source || !root) return;
    engine::GameObject* copy = engine::Instantiate(source, root);
    copy->SetName("Stage" + std::to_string(stage));
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    const bool reached = m_currentEXP >= row.m_need;
    SeasonPassManager* season = Season();
    const bool freeFlag = reached && season->CanReceive(stage, SeasonPassManager::TYPE::free);
    const bool payFlag = reached && season->CanReceive(stage, SeasonPassManager::TYPE::pay);
    if (auto* pair = copy->GetComponent<SeasonPassItem_Pair>())
        pair->Init_SeasonPassItem(stage, freeCode, row.m_gainCount, payCodes, payCount, reached, freeFlag, payFlag,
                                  !OwnsPass());
    m_seasonPassItemPairList.emplace_back(copy);
}

void PopupSeasonPass::SetLastItem() {
    SeasonPassItem* last = m_lastItem.get();
    const std::vector<SeasonPassLevel>& rows = Rows();
    m_lastCode = 0;
    if (!last || rows.empty()) return;
    const SeasonPassLevel& row = rows.back();
    last->gameObject()->SetActive(!row.m_gain.empty());
    if (row.m_gain.empty()) return;
    std::vector<int> codes;
    for (const std::string& part : engine::Split(row.m_gain, ','))
        if (codes.size() < 2) codes.push_back(RewardCode(part));
    m_lastCode = codes.empty() ? 0 : codes.front();
    const bool reached = LastReached();
    last->Init_PassItem(codes, row.m_gainCount, static_cast<int>(rows.size()), reached, reached, reached, true);
    SetLastDot(reached);
    last->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    last->transform()->SetAsLastSibling();
}

int PopupSeasonPass::LastOwned() const {
    ItemManager::ItemInfoPtr info = m_lastCode > 0 ? ItemManager::instance()->Get_ItemInfo(m_lastCode) : nullptr;
    return info ? info->m_iItemCount : 0;
}

bool PopupSeasonPass::LastReached() const { return m_currentEXP >= m_maxEXP + kLastStep * LastOwned(); }

void PopupSeasonPass::SetLastDot(bool reached) {
    if (engine::Image* dot = m_lastStageDot.get()) dot->SetColor(reached ? Constant::g_colYellow : Constant::g_colWhite);
}

// ---- gauges and layout --------------------------------------------------------------------

void PopupSeasonPass::SetGauges() {
    m_getCount_sticker.clear();
    if (m_currentEXP > m_maxEXP - kLastStep) {
        const int owned = LastOwned();
        const int left = m_maxEXP + kLastStep * owned - m_currentEXP;
        SetFill(m_lastGauge, left <= 0 ? 1.0f : static_cast<float>(kLastStep - left) * 0.01f);
        m_getCount_sticker = std::to_string(std::abs(m_maxEXP - m_currentEXP) / kLastStep - owned + 1);
    } else {
        SetFill(m_lastGauge, 0.0f);
    }
    SetLabel(m_sticker, m_getCount_sticker);
    if (engine::Text* sticker = m_sticker.get()) sticker->gameObject()->SetActive(!m_getCount_sticker.empty());
    const int require = Get_Require();
    SetFill(m_pointGauge, require > 0 ? static_cast<float>(m_currentEXP) / static_cast<float>(require) : 0.0f);
}

void PopupSeasonPass::Set_Gauge() {
    SetGauges();
    StartRoutine("ScrollSet", ScrollSet());
}

void PopupSeasonPass::Set_Gauge_Refresh() { SetGauges(); }

// Waits until the built stages have been laid out, then fits the content and
// the progress line to them and scrolls to the top.
engine::Routine PopupSeasonPass::ScrollSet() {
    co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForEndOfFrame();
    engine::RectTransform* items = RectOf(m_itemRoot);
    if (!items) co_return;
    SetSize(m_contentRoot, items->width(), items->height());
    if (engine::Slider* slider = m_slider.get()) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(slider->transform()))
            rect->SetSizeDelta({kSliderThickness, std::max(0.0f, items->height() - kSliderTrim)});
        slider->SetMaxValue(static_cast<float>(m_maxEXP));
        slider->SetValueWithoutNotify(static_cast<float>(m_currentEXP));
    }
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(1.0f);
}

// ---- refresh ------------------------------------------------------------------------------

void PopupSeasonPass::Refresh() {
    m_currentEXP = CountOf(kPoints);
    ShowTexts();
    const bool owned = OwnsPass();
    m_passShown = owned;
    if (owned) SetShown(m_buttonPay, false);
    const std::vector<SeasonPassLevel>& rows = Rows();
    SeasonPassManager* season = Season();
    for (const engine::Handle<engine::GameObject>& stage : m_seasonPassItemPairList) {
        auto* pair = stage.get() ? stage->GetComponent<SeasonPassItem_Pair>() : nullptr;
        if (!pair) continue;
        const int s = pair->STAGE();
        if (s < 1 || static_cast<size_t>(s) > rows.size()) continue;
        const bool reached = m_currentEXP >= rows[static_cast<size_t>(s) - 1].m_need;
        pair->Refresh(reached, reached && season->CanReceive(s, SeasonPassManager::TYPE::free),
                      reached && season->CanReceive(s, SeasonPassManager::TYPE::pay), !owned);
    }
    if (SeasonPassItem* last = m_lastItem.get(); last && m_lastCode >= 0) {
        const bool reached = LastReached();
        last->Refresh(reached, reached, reached, true);
        SetLastDot(reached);
    }
    Set_Gauge_Refresh();
}

// ---- buttons --------------------------------------------------------------------------------

void PopupSeasonPass::OnClick_SeasonInco() {
    const std::string picture = PictureOf(Season()->CURRENT_CODE());
    if (picture.empty()) return;
    engine::Handle<PopupSeasonPass> self(this);
    Popups()->Initiate_SimplePopup_long(
        "simplepopup73", nullptr,
        [self] {
            if (PopupSeasonPass* screen = self.get()) screen->OnClick_Info();
        },
        ResourceManager::ATLAS::Banner, "", 0, picture);
}

void PopupSeasonPass::OnClick_SeasonVote() { Popups()->Display_PopupVote(); }

void PopupSeasonPass::OnClick_Gauge() {
    if (engine::Text* points = m_pointText.get()) points->gameObject()->SetActive(!points->gameObject()->activeSelf());
}

void PopupSeasonPass::OnClick_Info() { SetShown(m_info, true); }

void PopupSeasonPass::OnClick_Pay() {
    if (OwnsPass()) return;
    ItemManager::ItemInfoPtr pass = ItemManager::instance()->Get_ItemInfo(kPass);
    if (!pass) return;
    engine::Handle<PopupSeasonPass> self(this);
    Popups()->Initiate_ItemPopup("ItemPopup0023", pass->m_iItemCode, nullptr, nullptr,
                                 [self] {
                                     if (PopupSeasonPass* screen = self.get()) screen->Buy();
                                 },
                                 false);
}

void PopupSeasonPass::Buy() {
    if (OwnsPass()) return;
    engine::Handle<PopupSeasonPass> self(this);
    Offer_Pass([self] {
        if (PopupSeasonPass* screen = self.get()) screen->Buy_CurrencyItem();
    });
}

void PopupSeasonPass::Buy_CurrencyItem() {
    PurchaseManager::instance()->BuyProductID(kPassProduct);
    Refresh();
}

void PopupSeasonPass::Offer_Pass(std::function<void()> onBuy) {
    ItemManager::ItemInfoPtr pass = ItemManager::instance()->Get_ItemInfo(kPass);
    std::shared_ptr<const CurrencyShopData> row =
        pass ? StoreManager::instance()->Get_CurrencyShopData(pass->m_iItemCode) : nullptr;
    if (!row) {
        engine::Debug::LogWarning("PopupSeasonPass: no currency-shop row for \"SeasonPass\"; nothing offered");
        return;
    }
    Popups()->Initiate_SimplePopup(pass, "simplepopup35", nullptr, std::move(onBuy), TextOf(row->Pricetype()),
                                   row->Price(), ResourceManager::ATLAS::Item_Dummy);
}
