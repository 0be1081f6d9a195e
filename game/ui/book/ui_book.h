#pragma once
// The note book: four pages (teas, dolls, customers, quests) under a row of
// tabs. While it is shown area moves are frozen and the main screen keeps
// only its money box; closing it unlocks moves unless a hand roast or a
// kitchen rearrangement still needs them locked.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/tables/quest_rows.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/screen_services.h"

class ButtonMenu;

class UI_Book : public engine::Component {
    ENGINE_COMPONENT(UI_Book, engine::Component)
public:
    // The tabs are declared below the main screen, which opens them.
    using BOOK_TYPE = BookTab;
    static constexpr int kBookTypeCount = kBookTabCount;

    // The "new" badge of a tab's button; null when the scene has none.
    NewIcon* TabNewIcon(BOOK_TYPE type) const;
    void ChangeCategory(BOOK_TYPE type);
    BOOK_TYPE Category() const { return m_eCategory; }

    void ButtonStateClear();
    void Set_PopupAnim(bool open);
    void OnClick_PopHandle() { Set_PopupAnim(!m_isOpen); }
    bool IsPopupOpen() const { return m_isOpen; }
    void Set_DisableBook();
    // After the book was switched to CUSTOMER: that customer's detail popup.
    void Open_CustomerPage(const std::string& customer);
    // The quest page's answers (the hall's bill and the quest chats ask).
    int Get_CurrentQuestCount();
    int Get_QuestNumber();
    std::string Get_QuestCode(int number);
    std::shared_ptr<questData> Get_QuestData(const std::string& code);

    // One per BOOK_TYPE, in order; set on the scene object. Missing ones are skipped.
    std::vector<engine::Handle<NewIcon>> m_tabNewIcons;
    std::vector<engine::Handle<ButtonMenu>> m_buttons;
    std::vector<engine::Handle<engine::GameObject>> m_bookUIs;
    engine::Handle<engine::GameObject> m_itemInfoPopup;
    engine::Handle<engine::Text> m_titleText;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    BOOK_TYPE m_eCategory = BOOK_TYPE::ITEM;
    bool m_isOpen = false;
};

// A tab of the book.
class ButtonMenu : public engine::Component {
    ENGINE_COMPONENT(ButtonMenu, engine::Component)
public:
    void OnClick();
    void Set_Select(bool active);
    bool IsSelected() const { return m_isSelected; }

    UI_Book::BOOK_TYPE m_bookType = UI_Book::BOOK_TYPE::ITEM;
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::GameObject> m_select;

private:
    bool m_isSelected = false;
};

// The book's back button: the customer popup closes first, then the book.
class ButtonBackBook : public engine::Component {
    ENGINE_COMPONENT(ButtonBackBook, engine::Component)
public:
    void OnClick();

    engine::Handle<engine::GameObject> m_customerPopupUI;
    engine::Handle<engine::GameObject> m_noteUI;

public:  // life cycle
    void Update() override;

private:
    bool ClosePopup();
    void CloseBook(bool showTray);
};
