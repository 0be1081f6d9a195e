/*
 * Finds three panels once, in Awake, and hands them out from the kept handles. Before Awake, or
 * without the panel, a getter gives null, so callers must check.
 */
#include "game/ui/ui_manager.h"

#include "game/ui/ui_main.h"
#include "game/ui/ui_option.h"
#include "game/ui/ui_title.h"

ENGINE_REGISTER(UIManager) {}

void UIManager::Awake() {
    m_mainUI = GetComponentInChildren<::UI_Main>(true);
    m_UI_Option = GetComponentInChildren<::UI_Option>(true);
    m_UITitle = GetComponentInChildren<::UI_Title>(true);
}

::UI_Main* UIManager::UI_MAIN() const { return m_mainUI.get(); }
::UI_Option* UIManager::UI_OPTION() const { return m_UI_Option.get(); }
::UI_Title* UIManager::UI_Title() const { return m_UITitle.get(); }
