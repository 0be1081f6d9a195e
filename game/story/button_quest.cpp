// Placeholder until the row is drawn: binds the quest only.
#include "game/story/button_quest.h"

#include "game/story/quest_book_ui.h"

ENGINE_REGISTER(ButtonQuest) {}

void ButtonQuest::InitButton(std::shared_ptr<questData> data, const std::string&, const std::string&,
                             int randItemCode) {
    Bind(std::move(data), randItemCode);
}
void ButtonQuest::InitButton_Null() { Bind(nullptr, -1); }
void ButtonQuest::Set_Base(const std::string&) {}
void ButtonQuest::SetTimerText(float) {}
std::string ButtonQuest::TimerText(float) { return {}; }
void ButtonQuest::ChangeState(bool clear) { m_isClear = clear; }
void ButtonQuest::OnClick() {}
void ButtonQuest::SelectedMode() {}
void ButtonQuest::UnSelectedMode() {}
void ButtonQuest::OnClick_HowTo() {}
void ButtonQuest::OnClick_clear() {}
void ButtonQuest::Clear_ADQuest() {}
void ButtonQuest::Awake() {}
void ButtonQuest::Update() {}
