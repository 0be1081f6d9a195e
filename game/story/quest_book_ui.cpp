#include "game/story/quest_book_ui.h"

#include <algorithm>

#include "engine/text/text.h"
#include "engine/ui/ui.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_simple.h"

ENGINE_REGISTER(QuestBookUI) { t.Field("m_questRow", &QuestBookUI::m_questRow); }

namespace {

constexpr const char* kRowPrefix = "Quest_";
// A repeat quest's finished-tea dollar reward is worked out, not granted as an item.
constexpr const char* kWorkedOutReward = "완성";

const std::string& Entry(const TableList& list, size_t i) {
    static const std::string kEmpty;
    return i < list.size() ? list[i] : kEmpty;
}

// From the player's items only, and only when they hold the whole amount.
void TakeNeededItems(const std::string& code, const questData& row) {
    ItemManager* items = ItemManager::instance();
    for (size_t i = 0; i < row.Needitem().size(); ++i) {
        const ItemManager::ItemInfoPtr info = items->Get_ItemInfo(row.Needitem()[i]);
        // Dolls stay on their shelves; an amount that does not read takes nothing.
        if (!info || info->m_strSubInfo == "spine") continue;
        const int amount = QuestManager::NeedCount(Entry(row.Needitemcount(), i), code);
        if (amount <= 0) continue;
        if (info->m_iItemCount < amount) {
            engine::Debug::Log("QuestBookUI: " + code + " hand-in takes no " + info->m_strVariableName + " (" +
                               std::to_string(info->m_iItemCount) + " held of " + std::to_string(amount) + ")");
            continue;
        }
        items->Remove_Item(info, amount);
    }
}

void GrantRewards(const std::string& code, const questData& row) {
    ItemManager* items = ItemManager::instance();
    for (size_t i = 0; i < row.Gainitem().size(); ++i) {
        const std::string& name = row.Gainitem()[i];
        const std::string& count = Entry(row.Gainitemcount(), i);
        if (name.empty() || count.find(kWorkedOutReward) != std::string::npos) continue;
        const ItemManager::ItemInfoPtr info = items->Get_ItemInfo(name);
        if (!info) {
            engine::Debug::LogWarning("QuestBookUI: " + code + " rewards \"" + name + "\", which is no item");
            continue;
        }
        items->Add_Item(info, static_cast<uint32_t>(QuestManager::QuestCount(count)));
    }
}

std::string TimeLeft(const std::string& code) {
    const std::optional<SaveManager::QuestSaveInfo> quest = SaveManager::instance()->Get_QuestInfo(code);
    if (!quest || quest->m_strTime.empty()) return "";
    return PopupSimple::SetTimerText(static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(quest->m_strTime)));
}

void SetChildText(engine::GameObject* row, const char* child, const std::string& text) {
    engine::Transform* t = row->transform()->Find(child);
    if (auto* label = t ? t->GetComponent<engine::Text>() : nullptr)
        if (label->text() != text) label->SetText(text);
}

void ShowChild(engine::GameObject* row, const char* child, bool shown) {
    engine::Transform* t = row->transform()->Find(child);
    if (t && t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}

void Fill(engine::GameObject* row, const std::string& code) {
    QuestManager* quests = QuestManager::instance();
    const QuestManager::QuestRow data = quests->Get_QuestData(code);
    const bool clear = quests->IsQuestClear(code);
    SetChildText(row, "Name", data && data->Questname() ? *data->Questname() : code);
    SetChildText(row, "Text", data ? TextOf(data->Context()) : "");
    SetChildText(row, "Time", TimeLeft(code));
    ShowChild(row, "Clear", clear);
    ShowChild(row, "HandIn", clear);
    ShowChild(row, "Drop", data && data->Kind() == "NormalQuest" && !clear);
}

// Hidden at once: the object itself goes at the end of the frame.
void RemoveRow(engine::GameObject* row) {
    if (!row) return;
    row->SetActive(false);
    engine::Destroy(row);
}

template <class Tap>
void OnTap(engine::GameObject* row, const char* child, Tap tap) {
    engine::Transform* t = row->transform()->Find(child);
    if (auto* button = t ? t->GetComponent<engine::Button>() : nullptr) button->onClick.AddListener(std::move(tap));
}

}  // namespace

// ---- hand-in and drop ------------------------------------------------------------

bool QuestBookUI::Hand_In(const std::string& code) {
    QuestManager* quests = QuestManager::instance();
    if (!quests->IsCurrent(code) || !quests->IsQuestClear(code)) {
        engine::Debug::Log("QuestBookUI: " + code + " is not an active clear quest; nothing handed in");
        return false;
    }
    quests->Hand_In(code);
    return true;
}

void QuestBookUI::Hand_In_Items(const std::string& code) {
    if (const QuestManager::QuestRow row = QuestManager::instance()->Get_QuestData(code)) {
        TakeNeededItems(code, *row);
        GrantRewards(code, *row);
    }
    UIManager::instance()->Refresh();
}

bool QuestBookUI::Drop(const std::string& code) {
    QuestManager* quests = QuestManager::instance();
    if (!quests->IsCurrent(code)) {
        engine::Debug::Log("QuestBookUI: " + code + " is not active; nothing dropped");
        return false;
    }
    quests->Drop_Quest(code);
    return true;
}

// ---- the rows ---------------------------------------------------------------------

void QuestBookUI::OnEnable() { Refresh(); }
void QuestBookUI::OnDisable() { ClearRows(); }
void QuestBookUI::Update() { Refresh(); }

void QuestBookUI::Refresh() {
    const std::vector<std::string>& active = QuestManager::instance()->m_currentQuestCodes;
    auto gone = [&](const auto& entry) {
        if (std::find(active.begin(), active.end(), entry.first) != active.end() && entry.second.get()) return false;
        RemoveRow(entry.second.get());
        return true;
    };
    std::erase_if(m_rows, gone);
    int position = 0;
    for (size_t i = 0; i < active.size(); ++i) {
        const std::string code = active[i];  // a tap may change the list
        if (code.empty()) continue;
        engine::GameObject* row = Row(code);
        if (!row && !(row = MakeRow(code))) return;
        row->transform()->SetSiblingIndex(position++);
        Fill(row, code);
    }
}

engine::GameObject* QuestBookUI::Row(const std::string& code) const {
    for (const auto& [rowCode, row] : m_rows)
        if (rowCode == code) return row.get();
    return nullptr;
}

engine::GameObject* QuestBookUI::MakeRow(const std::string& code) {
    engine::GameObject* model = m_questRow.get();
    if (!model) {
        engine::Debug::LogWarning("QuestBookUI: no row template; the quest page stays empty");
        return nullptr;
    }
    engine::GameObject* row = engine::Instantiate(model, transform());
    row->SetName(kRowPrefix + code);
    row->SetActive(true);
    OnTap(row, "HandIn", [code] { Hand_In(code); });
    OnTap(row, "Drop", [code] { Drop(code); });
    m_rows.emplace_back(code, row);
    return row;
}

void QuestBookUI::ClearRows() {
    for (const auto& entry : m_rows) RemoveRow(entry.second.get());
    m_rows.clear();
}

// ---- stand-ins of the quest book -------------------------------------------------

void QuestBookUI::Init(const std::string& code, int itemCode) {
    m_code = code;
    engine::Debug::Log("QuestBookUI: Init " + code + " " + std::to_string(itemCode));
}

int QuestBookUI::Get_CurrentQuestCount() {
    engine::Debug::Log("QuestBookUI: Get_CurrentQuestCount 0 (no quest book yet)");
    return 0;
}

int QuestBookUI::Get_QuestNumber() {
    engine::Debug::Log("QuestBookUI: Get_QuestNumber 0");
    return 0;
}

std::string QuestBookUI::GetQuestCode(int number) {
    engine::Debug::Log("QuestBookUI: GetQuestCode " + std::to_string(number) + " (no quest book yet)");
    return "";
}

std::shared_ptr<questData> QuestBookUI::GetQuestData(const std::string& code) {
    return QuestManager::instance()->Get_QuestData(code);
}
