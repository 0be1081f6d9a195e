#include "game/dolls/ui_adventure.h"

#include "game/dolls/adventure_lists.h"

ENGINE_REGISTER(UI_Adventure) {
    t.Field("m_currentCode", &UI_Adventure::m_currentCode);
    t.Field("m_isAdventure", &UI_Adventure::m_isAdventure);
    t.Field("m_useCapybara", &UI_Adventure::m_useCapybara);
}

AdventureState AdventureState::Parse(const std::string& code, const std::string& value) {
    AdventureState state;
    state.m_running = !value.empty();
    (void)code;
    return state;
}

std::string AdventureState::Compose(const std::vector<std::string>& keys, const std::string& endStamp, bool useCapybara) {
    std::string joined;
    for (const auto& key : keys) joined += (joined.empty() ? "" : ",") + key;
    return joined + "/" + endStamp + "/" + (useCapybara ? "True" : "False");
}

void UI_Adventure::Init(const std::string& code) { m_currentCode = code; }
void UI_Adventure::OnClick_Go() {}
void UI_Adventure::ChangeButtonState() {}
void UI_Adventure::SetTimerText(float) {}
std::string UI_Adventure::TimerText(float) { return "00:00:00"; }
void UI_Adventure::Set_Items(const AdventureData&) {}
void UI_Adventure::Reset_bySeasonPass(bool) {}
bool UI_Adventure::IsSelectedDollCode(const std::string&) { return false; }
bool UI_Adventure::CanSelectDoll(const std::string&) { return false; }
bool UI_Adventure::CanGoDoll(const std::string&) { return false; }
bool UI_Adventure::CanGo(const std::string&) { return false; }
bool UI_Adventure::Can_SetDoll() { return CanGo(m_currentCode); }
bool UI_Adventure::Is_Adventure(const std::string& code) {
    return !SaveManager::instance()->Get_GeneralInfo(code).empty();
}
std::string UI_Adventure::Get_Time_FromData(const std::string& code) {
    const std::string state = SaveManager::instance()->Get_GeneralInfo(code);
    const size_t first = state.find('/');
    if (first == std::string::npos) return {};
    const size_t second = state.find('/', first + 1);
    return state.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
bool UI_Adventure::Get_UseCapybara_FromData(const std::string&) { return false; }
std::vector<std::string> UI_Adventure::Get_DollCode_FromData(const std::string&) { return {}; }
void UI_Adventure::Save_AdventureData(const std::string& code, const std::vector<std::string>& keys,
                                      const std::string& endStamp, bool useCapybara) {
    SaveManager::instance()->Save_GeneralInfo(code, AdventureState::Compose(keys, endStamp, useCapybara));
}
std::vector<int> UI_Adventure::Get_Reward(const std::string&, bool) { return {}; }
bool UI_Adventure::Reture_Dolls(const std::vector<std::string>&) { return false; }
void UI_Adventure::Achivement() {}
void UI_Adventure::Set_Anim(const std::string&, const SaveManager::SaveDollInfo&) {}
std::string UI_Adventure::RunAnimationOf(const std::string& set) { return "run" + set; }
void UI_Adventure::OnEnable() {}
void UI_Adventure::OnDisable() {}
void UI_Adventure::Update() {}
void UI_Adventure::OnApplicationFocus(bool) {}
void UI_Adventure::Open() {}
void UI_Adventure::Start_Adventure() {}
void UI_Adventure::Collect_Adventure() {}
void UI_Adventure::Show_RunningDolls(const AdventureState&) {}
void UI_Adventure::Show_Capybara(bool) {}
std::vector<Adventure_DollSlot*> UI_Adventure::SlotsInUse() const { return {}; }
engine::Routine UI_Adventure::Refresh_AfterFocus() { co_return; }
