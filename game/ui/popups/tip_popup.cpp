/*
 * Shows the stored video count on the tip panel's label and hides the panel and the native ad
 * together, while a separate button component asks the popup layer to open it.
 */
#include "game/ui/popups/tip_popup.h"

#include "game/core/provided.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/fixed_texts.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(TipPopup) {
    t.Field("textCount", &TipPopup::textCount);
    engine::DeclareMethod(t, "LeftPopBtn", &TipPopup::LeftPopBtn);
}

ENGINE_REGISTER(ButtonTip) { engine::DeclareMethod(t, "ShowTip", &ButtonTip::ShowTip); }

namespace {
constexpr const char* kVideoCountKey = "videoCount";
constexpr int kVideoGoal = 10;
}  // namespace

// The count is not capped at the goal: 12 videos give "12/10" after the prefix.
std::string TipPopup::CountText(int watched) {
    return PopupManager::instance()->GetOutputContext(FixedText::kVideoTotal) + std::to_string(watched) + "/" +
           std::to_string(kVideoGoal);
}

// Reads the setting anew on each update, so a changed count shows while the panel is open; a
// missing key counts as 0.
void TipPopup::Update() {
    if (engine::Text* text = textCount.get()) text->SetText(CountText(engine::Prefs::GetInt(kVideoCountKey, 0)));
}

void TipPopup::LeftPopBtn() {
    gameObject()->SetActive(false);
    engine::Debug::Log("LeftPopBtn....");
    Provided<AdService>::Get().HideBigNative();
}

void ButtonTip::ShowTip() {
    PopupManager::instance()->ShowTipPop();
    engine::Debug::Log("ShowTip....");
}
