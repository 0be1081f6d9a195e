#include "game/shop/reproduct_manager.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/core/time_manager.h"
#include "game/shop/reproduct_ui.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(ReproductManager) {
    t.Field("m_reproductUI", &ReproductManager::m_reproductUI);
    t.Field("m_reproductListUI", &ReproductManager::m_reproductListUI);
    t.Field("m_currentPackageName", &ReproductManager::m_currentPackageName);
    t.Order(BackKeyOrder::Screens);
}

namespace {

constexpr const char* kTable = "JsonRePruductEventData.json";
constexpr const char* kNoList = "해당 패키지는 아이템 데이터가 없어, 시트확인 ";
constexpr const char* kNoRecord = "아이템 데이터가 이상한게 들어있어, 시트 확인 ";
constexpr const char* kBadPrice = "최대개수 초과시 금액 데이터가 이상하다? 확인해봐 ";
constexpr const char* kNoRefund = "최대 갯수를 넘어가서 정상획득 불가능, 해당부분 처리 해줘 ";

struct Week {
    const char* name;
    int first;
    int last;
};
constexpr std::array<Week, 7> kWeeks{{{"package_all_2104", 20211201, 20211207},
                                      {"package_all_2105", 20211208, 20211214},
                                      {"package_all_2107", 20211215, 20211221},
                                      {"package_all_2108", 20211222, 20211228},
                                      {"package_all_2109", 20211229, 20220104},
                                      {"package_all_2110", 20220105, 20220111},
                                      {"package_all_2111", 20220112, 20220118}}};
constexpr std::array<const char*, 3> kSubPackages{"package_tea_", "package_doll_", "package_interior_"};

std::string Text(const engine::Json& row, const char* column) { return ReadCell(row, column, kTable).value_or(""); }

// A number cell; 0 when it does not parse.
int Number(const engine::Json& row, const char* column) {
    int value = 0;
    return engine::TryParseInt(Text(row, column), value) ? value : 0;
}

bool IsAllInOne(const std::string& name) { return name.find("all") != std::string::npos; }

void Log(const char* message, const std::string& what) { engine::Debug::Log(message + what); }

void Log(ReproductManager::Verdict verdict, int code) {
    using V = ReproductManager::Verdict;
    const std::string what = std::to_string(code);
    if (verdict == V::NoRecord) Log(kNoRecord, what);
    else if (verdict == V::BadPrice) Log(kBadPrice, what);
    else if (verdict == V::NoRefundRow) Log(kNoRefund, what);
}

// Shows a refund as a floating amount and its toast.
void Show_Refund(const char* type, int amount, const char* toast) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(type, amount);
    PopupManager* popups = PopupManager::instance();
    popups->Initiate_ToastPopup(engine::FormatSafe(popups->GetOutputContext(toast), std::to_string(amount)));
}

bool Shown(const engine::Handle<engine::GameObject>& screen) {
    const engine::GameObject* object = screen.get();
    return object && object->activeInHierarchy();
}

void Hide(const engine::Handle<engine::GameObject>& screen) {
    if (engine::GameObject* object = screen.get()) object->SetActive(false);
}

}  // namespace

// ---- the one classification ------------------------------------------------------------

ReproductManager::Verdict ReproductManager::Classify(const ItemManager::ItemInfo* record, const ItemData* data) {
    if (!record) return Verdict::NoRecord;
    // A multi-count item, or one not owned yet, is simply added; an owned
    // once-only one (maximum 1, or below 0) would be lost, so it is refunded.
    if (record->m_iItemCount < 1 || (record->m_iItemMaxCount >= 0 && record->m_iItemMaxCount != 1)) return Verdict::Grant;
    if (!data) return Verdict::NoRefundRow;
    if (data->m_priceType == "heart" || data->m_priceType == "Dollar") return Verdict::Refund;
    return Verdict::BadPrice;
}

// ---- the weeks ----------------------------------------------------------------------------

ReproductManager::PACKAGE_NAME ReproductManager::WeekOf(int gameDay) {
    for (size_t i = 0; i < kWeeks.size(); ++i)
        if (kWeeks[i].first <= gameDay && gameDay <= kWeeks[i].last) return static_cast<PACKAGE_NAME>(i);
    return PACKAGE_NAME::END;
}

std::string ReproductManager::NameOf(PACKAGE_NAME week) {
    const auto i = static_cast<size_t>(week);
    return i < kWeeks.size() ? kWeeks[i].name : "END";
}

void ReproductManager::Set_Date() {
    m_dates.clear();
    for (const Week& week : kWeeks) m_dates.emplace_back(week.first, week.last);
}

void ReproductManager::Check_Day() {
    const int today = TimeManager::DateNumber(TimeManager::instance()->Get_GameDay_By_String());
    for (size_t i = 0; i < m_dates.size(); ++i) {
        if (m_dates[i].first <= today && today <= m_dates[i].second) {
            m_currentPackageName = static_cast<PACKAGE_NAME>(i);
            m_currentPackageCode.clear();
            return;
        }
    }
}

void ReproductManager::Init_ReproductManager() {
    Set_Date();
    Check_Day();
}

const std::string& ReproductManager::CurrentPackageCode() {
    if (m_currentPackageCode.empty())
        m_currentPackageCode = m_currentPackageName == PACKAGE_NAME::END ? "end" : SuffixOf(NameOf(m_currentPackageName));
    return m_currentPackageCode;
}

std::optional<ReproductManager::Window> ReproductManager::Get_Date(const std::string& packageName) const {
    for (size_t i = 0; i < kWeeks.size(); ++i)
        if (packageName == kWeeks[i].name) return i < m_dates.size() ? m_dates[i] : Window{kWeeks[i].first, kWeeks[i].last};
    return std::nullopt;
}

// ---- the table ----------------------------------------------------------------------------

std::string ReproductManager::Get_Title(LanguageManager::Language language, const std::string& packageCode) {
    const std::string table = "JsonSeasonPassVote_" + LanguageManager::Get_LanguageName(language) + ".json";
    const std::optional<engine::Json> rows = JsonManager::instance()->Get_JsonData(table, true);
    if (!rows || !rows->is_array()) return "";
    for (const engine::Json& row : *rows)
        if (row.is_object() && ReadCell(row, "VariableCode", table).value_or("") == packageCode)
            return ReadCell(row, "TitleCodeKor", table).value_or("");
    return "";
}

void ReproductManager::Take_Rows(const engine::Json& rows) {
    if (!m_packageDict.empty() || !rows.is_array()) return;
    ItemManager* items = ItemManager::instance();
    const LanguageManager::Language language = LanguageManager::instance()->CURRENT_LANGUAGE();
    for (const engine::Json& row : rows) {
        if (!row.is_object()) continue;
        const std::string name = Text(row, "PackageName");
        if (name.empty() || !items->Get_ItemInfo(name)) continue;
        if (IsAllInOne(name) && !m_packageDict.contains(name)) {
            const std::string code = Text(row, "Image");
            m_packageDict[name] = PackageData{code, Text(row, "Color"), Get_Title(language, code)};
        }
        ItemList& list = m_itemDict[name];
        ItemDataList& data = m_itemDataDict[name];
        const int code = Number(row, "ItemCode");
        if (code <= 0 || std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == code; })) continue;
        const int count = Number(row, "Count");
        list.emplace_back(code, count);
        data.push_back(ItemData{code, count, Text(row, "PriceType"), Number(row, "Price")});
    }
}

void ReproductManager::GetReProductDataFromJson() {
    if (m_read || !m_packageDict.empty()) return;
    m_read = true;
    const std::optional<engine::Json> rows = JsonManager::instance()->Get_JsonData(kTable, true);
    if (!rows) {
        engine::Debug::LogWarning("ReproductManager: " + std::string(kTable) + " does not read; no re-sale");
        return;
    }
    Take_Rows(*rows);
}

std::map<std::string, ReproductManager::ItemList>& ReproductManager::ItemDict() {
    if (m_itemDict.empty()) GetReProductDataFromJson();
    return m_itemDict;
}
std::map<std::string, ReproductManager::ItemDataList>& ReproductManager::ItemDataDict() {
    if (m_itemDataDict.empty()) GetReProductDataFromJson();
    return m_itemDataDict;
}
std::map<std::string, ReproductManager::PackageData>& ReproductManager::PackageDict() {
    if (m_packageDict.empty()) GetReProductDataFromJson();
    return m_packageDict;
}

const ReproductManager::ItemData* ReproductManager::Find_ItemData(const std::string& packageName, int code) {
    const auto list = ItemDataDict().find(packageName);
    if (list == m_itemDataDict.end()) return nullptr;
    const auto hit = std::find_if(list->second.begin(), list->second.end(),
                                  [&](const ItemData& d) { return d.m_itemCode == code; });
    return hit == list->second.end() ? nullptr : &*hit;
}

// ---- lifecycle and screens ----------------------------------------------------------------

// At start rather than at creation: the item registry answers the table read.
void ReproductManager::Start() {
    GetReProductDataFromJson();
    Init_ReproductManager();
    if (engine::GameObject* list = m_reproductListUI.get())
        if (auto* ui = list->GetComponent<ReproductListUI>()) ui->Init_List(PackageDict());
}

void ReproductManager::Update() {
    if (!engine::Input::BackReleased()) return;
    if (Shown(m_reproductListUI)) Hide(m_reproductListUI);
    else if (Shown(m_reproductUI)) Hide(m_reproductUI);
    else return;
    engine::Input::ConsumeBack();
}

void ReproductManager::TurnOff_ReproductUI() {
    Hide(m_reproductListUI);
    Hide(m_reproductUI);
}

bool ReproductManager::IsClose_ReproductUI() const {
    return !Shown(m_reproductUI) && !Shown(m_reproductListUI);
}

void ReproductManager::Open_Reproduct() {
    if (m_currentPackageName == PACKAGE_NAME::END) return;
    if (engine::GameObject* ui = m_reproductUI.get()) ui->SetActive(true);
}

void ReproductManager::Open_ReproductList() {
    if (engine::GameObject* ui = m_reproductListUI.get()) ui->SetActive(true);
}

// ---- checks and grants --------------------------------------------------------------------

bool ReproductManager::Buy_Checker(int itemCode) {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    return Buy_Checker(info ? info->m_strVariableName : std::to_string(itemCode));
}

bool ReproductManager::Buy_Checker(const std::string& packageName) {
    const auto list = ItemDict().find(packageName);
    if (list == m_itemDict.end()) {
        Log(kNoList, packageName);
        return true;
    }
    ItemManager* items = ItemManager::instance();
    for (const auto& [code, count] : list->second) {
        const Verdict verdict = Classify(items->Get_ItemInfo(code).get(), Find_ItemData(packageName, code));
        if (verdict == Verdict::Grant || verdict == Verdict::Refund) continue;
        Log(verdict, code);
        return false;
    }
    return true;
}

void ReproductManager::Sort_List(const std::string& packageName, Overlap& refunds,
                                 const std::function<void(const ItemManager::ItemInfoPtr&, int)>& grant) {
    const auto list = ItemDict().find(packageName);
    if (list == m_itemDict.end()) return;
    ItemManager* items = ItemManager::instance();
    for (const auto& [code, count] : list->second) {
        const ItemManager::ItemInfoPtr record = items->Get_ItemInfo(code);
        const ItemData* data = Find_ItemData(packageName, code);
        const Verdict verdict = Classify(record.get(), data);
        if (verdict == Verdict::Grant) {
            if (grant) grant(record, count);
        } else if (verdict == Verdict::Refund) {
            refunds.names.push_back(record->m_strKorName);
            int& sum = data->m_priceType == "heart" ? refunds.hearts : refunds.dollars;
            sum = engine::SaturatingAdd32(sum, std::max(data->m_price, 0));
        } else {
            Log(verdict, code);
        }
    }
}

void ReproductManager::Collect_Overlap(const std::string& packageName, Overlap& into) {
    Sort_List(packageName, into, nullptr);
}

std::string ReproductManager::SuffixOf(const std::string& name) {
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::vector<std::string> ReproductManager::SubPackageNames(const std::string& season) {
    std::vector<std::string> names;
    for (const char* sub : kSubPackages) names.push_back(sub + season);
    return names;
}

bool ReproductManager::IsOwned(const std::string& name) {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    return info && info->m_iItemCount > 0;
}

void ReproductManager::Finish(const std::string& packageName, const Overlap& refunds) {
    ItemManager* items = ItemManager::instance();
    PopupManager* popups = PopupManager::instance();
    if (const ItemManager::ItemInfoPtr own = items->Get_ItemInfo(packageName)) {
        items->Add_Item(own, 1);
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0188"), "system_0233", own->m_iItemCode,
                                      PopupManager::POPUP_TYPE::NORMAL);
    }
    if (refunds.hearts > 0) {
        items->SetHeart(engine::SaturatingAdd32(items->Heart(), refunds.hearts));
        Show_Refund("Heart", refunds.hearts, "toast_0260");
    }
    if (refunds.dollars > 0) {
        items->SetDollar(engine::SaturatingAdd32(items->Dollar(), refunds.dollars));
        Show_Refund("Dollar", refunds.dollars, "toast_0261");
    }
    // The screens keep no purchase state: the shown bundle re-reads the counts.
    if (engine::GameObject* screen = m_reproductUI.get())
        if (auto* ui = screen->GetComponent<ReproductUI>(); ui && screen->activeInHierarchy()) ui->Refresh();
}

bool ReproductManager::Buy_Product(int itemCode) {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    return info && Buy_Product(info->m_strVariableName);
}

bool ReproductManager::Buy_Product(const std::string& packageName) {
    if (!IsAllInOne(packageName)) return Pack_Product(packageName);
    // The all-in-one grants its sub-packages' contents, not their own items.
    const std::string season = SuffixOf(packageName);
    const auto add = [](const ItemManager::ItemInfoPtr& record, int count) {
        ItemManager::instance()->Add_Item(record, static_cast<uint32_t>(std::max(count, 0)));
    };
    Overlap refunds;
    for (const char* sub : kSubPackages) Sort_List(sub + season, refunds, add);
    Finish(packageName, refunds);
    return true;
}

bool ReproductManager::Pack_Product(const std::string& packageName) {
    if (!ItemDict().contains(packageName)) {
        Log(kNoList, packageName);
        return false;
    }
    // Checked whole first, so a refused sub-package grants nothing at all.
    if (!Buy_Checker(packageName)) return false;
    const auto add = [](const ItemManager::ItemInfoPtr& record, int count) {
        ItemManager::instance()->Add_Item(record, static_cast<uint32_t>(std::max(count, 0)));
    };
    Overlap refunds;
    Sort_List(packageName, refunds, add);
    Finish(packageName, refunds);
    return true;
}
