#include "game/online/popup_vote.h"

#include "game/core/json_manager.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/online/season_pass_manager.h"
#include "game/online/server_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(PopupVote) {
    t.Field("m_currentCode", &PopupVote::m_currentCode, false);
    t.Field("m_heartButton", &PopupVote::m_heartButton);
    t.Field("m_dollorButton", &PopupVote::m_dollorButton);
    t.Field("m_title", &PopupVote::m_title);
    t.Field("m_context", &PopupVote::m_context);
    t.Field("m_moneyEffect", &PopupVote::m_moneyEffect);
    t.Field("m_dollarPos", &PopupVote::m_dollarPos);
    t.Field("m_heartPos", &PopupVote::m_heartPos);
    t.Field("m_canVote", &PopupVote::m_canVote, false);
    engine::DeclareMethod(t, "OnClick_Vote_heart", &PopupVote::OnClick_Vote_heart);
    engine::DeclareMethod(t, "OnClick_Vote_dollar", &PopupVote::OnClick_Vote_dollar);
}

ENGINE_REGISTER(PopupVote_Item) {
    t.Field("m_code", &PopupVote_Item::m_code, false);
    t.Field("m_select", &PopupVote_Item::m_select);
    t.Field("m_name", &PopupVote_Item::m_name);
    t.Field("m_voteCount", &PopupVote_Item::m_voteCount);
    t.Field("m_iconImage", &PopupVote_Item::m_iconImage);
    t.Field("m_count", &PopupVote_Item::m_count, false);
    engine::DeclareMethod(t, "OnClick", &PopupVote_Item::OnClick);
}

namespace {

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

}  // namespace

// ---- opening ------------------------------------------------------------------------

void PopupVote::Init_PopupVote() {
    if (m_seasonPassData.empty()) GetSeasonPassVoteDataFromJson(LanguageManager::instance()->CURRENT_LANGUAGE());
    Set_Items();
    Refresh();
    SetLabel(m_title, Text("system_0014"));
    SetLabel(m_context, Text("system_0015"));
    StyleButtons("button_null");
    // A lock left running by a popup closed within its second ends here.
    StopRoutine("Tick");
    m_canVote = true;
    m_currentCode.clear();
}

void PopupVote::GetSeasonPassVoteDataFromJson(LanguageManager::Language language) {
    if (!m_seasonPassData.empty()) return;
    const std::string table = "JsonSeasonPassVote_" + LanguageManager::Get_LanguageName(language) + ".json";
    const std::optional<engine::Json> rows = JsonManager::instance()->Get_JsonData(table, true);
    if (!rows || !rows->is_array()) {
        engine::Debug::LogWarning("PopupVote: " + table + " is missing or not a list; no candidates");
        return;
    }
    const std::string season = SeasonPassManager::instance()->m_currentSeasonCode;
    for (const engine::Json& row : *rows) {
        std::shared_ptr<SeasonPassVoteData> data = FillRow<SeasonPassVoteData>(row, table);
        if (!season.empty() && TextOf(data->State()) == season) m_seasonPassData.push_back(std::move(data));
    }
}

std::vector<PopupVote_Item*> PopupVote::Entries() const { return GetComponentsInChildren<PopupVote_Item>(true); }

void PopupVote::Set_Items() {
    const std::vector<PopupVote_Item*> entries = Entries();
    for (size_t i = 0; i < entries.size() && i < m_seasonPassData.size(); ++i) {
        const SeasonPassVoteData& data = *m_seasonPassData[i];
        entries[i]->Init_VoteItem(TextOf(data.Variablecode()), TextOf(data.Titlecodekor()), TextOf(data.Image()), 0);
    }
}

void PopupVote::Refresh() {
    const std::vector<PopupVote_Item*> entries = Entries();
    ServerManager* server = ServerManager::instance();
    if (!server) return;
    // The facade never answers here, so the counts stay as the popup keeps them.
    for (size_t i = 0; i < entries.size() && i < m_seasonPassData.size(); ++i) {
        engine::Handle<PopupVote_Item> entry(entries[i]);
        server->Get_Vote(TextOf(m_seasonPassData[i]->Variablecode()), [entry](const std::string& code, std::int32_t n) {
            if (PopupVote_Item* item = entry.get()) item->Refresh(code, n);
        });
    }
}

void PopupVote::StyleButtons(const std::string& type) {
    if (ButtonPopup* heart = m_heartButton.get()) heart->Initiate(Text("system_0017"), "", type, "icon_cash");
    if (ButtonPopup* dollar = m_dollorButton.get()) dollar->Initiate(Text("system_0018"), "", type, "icon_money");
}

// ---- selecting ----------------------------------------------------------------------

void PopupVote::Select_Vote(const std::string& code) {
    for (PopupVote_Item* entry : Entries())
        if (entry->gameObject()->activeInHierarchy()) entry->Set_Select(false);
    m_currentCode = code;
    Button_Active();
}

void PopupVote::Button_Active() { StyleButtons("button_normal"); }

// ---- voting -------------------------------------------------------------------------

void PopupVote::OnClick_Vote_heart() { Vote("Heart", kHeartCost); }
void PopupVote::OnClick_Vote_dollar() { Vote("Dollar", kDollarCost); }

void PopupVote::Vote(const std::string& type, int cost) {
    if (m_currentCode.empty()) {
        PopupManager::instance()->Initiate_ToastPopup(Text("toast_0169"));
        return;
    }
    if (!m_canVote) return;
    ItemManager* items = ItemManager::instance();
    const bool hearts = type == "Heart";
    if ((hearts ? items->Heart() : items->Dollar()) < cost) {
        if (hearts)
            PopupManager::instance()->ShowHeartNoEnoughPop();
        else
            PopupManager::instance()->ShowMoneyNoEnoughPop();
        return;
    }
    if (hearts)
        items->SetHeart(items->Heart() - cost);
    else
        items->SetDollar(items->Dollar() - cost);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(type, -cost);
    Instantiate_Toast(type, -cost);
    if (ServerManager* server = ServerManager::instance()) {
        server->Set_Vote(m_currentCode);
        server->Cloud_Save_Item();
    }
    Increase_Count(m_currentCode);
    PopupManager::instance()->Initiate_ToastPopup(Text("toast_0144"));
    m_canVote = false;
    StartRoutine("Tick", Tick());
}

engine::Routine PopupVote::Tick() {
    co_await engine::WaitForSeconds(kLockSeconds);
    m_canVote = true;
}

void PopupVote::Increase_Count(const std::string& code) {
    const std::vector<PopupVote_Item*> entries = Entries();
    for (size_t i = 0; i < entries.size() && i < m_seasonPassData.size(); ++i)
        if (TextOf(m_seasonPassData[i]->Variablecode()) == code) entries[i]->Increase_Vote();
}

void PopupVote::Instantiate_Toast(const std::string& type, int amount) {
    engine::Transform* anchor = (type == "Dollar" ? m_dollarPos : m_heartPos).get();
    GetToastEffect* toast = nullptr;
    if (!anchor) return;
    if (engine::GameObject* source = m_moneyEffect.get()) {
        engine::GameObject* copy =
            engine::Instantiate(source, anchor->position(), engine::Quaternion::identity(), anchor);
        copy->SetActive(true);
        toast = copy->GetComponent<GetToastEffect>();
    } else {
        toast = GetToastEffect::Create(anchor);
    }
    if (toast) toast->Init_Toast(type, amount);
}

// ---- entries ------------------------------------------------------------------------

void PopupVote_Item::Init_VoteItem(const std::string& code, const std::string& name, const std::string& imageName,
                                   int count) {
    m_code = code;
    m_count = count;
    SetLabel(m_name, name);
    Show_Count();
    if (engine::Image* icon = m_iconImage.get()) {
        icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, "icon_" + imageName));
        icon->SetNativeSize();
    }
    SetShown(m_select, false);
}

void PopupVote_Item::Refresh(const std::string& code, int count) {
    m_code = code;
    m_count = count;
    Show_Count();
}

void PopupVote_Item::Increase_Vote() {
    ++m_count;
    Show_Count();
}

void PopupVote_Item::Show_Count() {
    SetLabel(m_voteCount, PopupManager::instance()->GetOutputContext("system_0020") + std::to_string(m_count));
}

void PopupVote_Item::OnClick() {
    if (auto* popup = GetComponentInParent<PopupVote>(true)) popup->Select_Vote(m_code);
    Set_Select(true);
}

void PopupVote_Item::Set_Select(bool isSelect) { SetShown(m_select, isSelect); }
