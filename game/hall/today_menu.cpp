/*
 * Keeps one featured tea and its remaining seconds in the controller and mirrors them on the title
 * area's board. Save_Menu takes both a start and an end: it writes code and end stamp, sets the
 * fields and resets the board, with code 0 and 0 seconds meaning the end. The controller's Update
 * counts down and calls it when the time is up; the board copies the time each frame but wakes
 * from idle only through Reset. The recipe rows, loaded apart from this, decide which materials
 * Can_Remove protects.
 */
#include "game/hall/today_menu.h"

#include <algorithm>
#include <initializer_list>

#include "engine/text/text.h"
#include "engine/world/world_render.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/sign_board.h"
#include "game/hall/today_menu_popup.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/area_title.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/main/ui_title.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(TodayMenuController) {
    t.Field("m_titleUI", &TodayMenuController::m_titleUI);
    t.Field("m_menuCode", &TodayMenuController::m_menuCode, false);
    t.Field("m_remainTime", &TodayMenuController::m_remainTime, false);
    t.Field("m_isFirst", &TodayMenuController::m_isFirst, false);
}
ENGINE_REGISTER(UI_TodayMenu_Title) {
    t.Field("m_timeText", &UI_TodayMenu_Title::m_timeText);
    t.Field("m_teaName", &UI_TodayMenu_Title::m_teaName);
    t.Field("m_teaImage", &UI_TodayMenu_Title::m_teaImage);
    t.Field("m_menuPopup", &UI_TodayMenu_Title::m_menuPopup);
    t.Field("m_time", &UI_TodayMenu_Title::m_time, false);
    engine::DeclareMethod(t, "Open_Popup", &UI_TodayMenu_Title::Open_Popup);
}

namespace {

constexpr const char* kNoMenuText = "system_0349";
constexpr const char* kEndedToast = "toast_0229";

constexpr std::initializer_list<const char*> kNeverMenu = {
    "HeartTea_1",     "BraveTea_1",     "BraveTea_2",  "SupportTea_1", "SupportTea_2",
    "SincerityTea_1", "SincerityTea_2", "NothingTea1", "NothingTea2",  "NothingTea3"};

std::shared_ptr<engine::Sprite> TeaSprite(const ItemManager::ItemInfo& tea) {
    return ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, tea.m_strMainSpriteName);
}

}  // namespace

// ---- controller ------------------------------------------------------------------------------

std::optional<TodayMenuController::Saved> TodayMenuController::Read_Saved(const std::string& value) {
    if (value.empty()) return std::nullopt;
    const std::vector<std::string> fields = engine::Split(value, '/');
    int code = 0;
    if (fields.size() < 2 || !engine::TryParseInt(fields[0], code)) {
        engine::Debug::LogWarning(std::string("TodayMenuController: \"") + m_saveKey + "\" holds '" + value +
                                  "', not <code>/<end>; no menu");
        return std::nullopt;
    }
    const double seconds = TimeManager::instance()->Calculate_TimeDiff(fields[1]);
    // An ended menu is saved as "0/<stamp>", so code 0 is an expected value and returns without a
    // warning.
    if (!(seconds > 0.0) || code == 0) return std::nullopt;
    if (!ItemManager::instance()->Get_ItemInfo(code)) {
        engine::Debug::LogWarning("TodayMenuController: the saved menu " + std::to_string(code) +
                                  " is no item; no menu");
        return std::nullopt;
    }
    return Saved{code, seconds};
}

bool TodayMenuController::CanBeMenu(const std::string& variableName) {
    return std::none_of(kNeverMenu.begin(), kNeverMenu.end(), [&](const char* n) { return variableName == n; });
}

void TodayMenuController::Start() {
    Load_JsonData();
    m_menuCode = 0;
    Restore();
    // The board may have run its own Start before this one and read an empty menu, so it is reset
    // after the restore.
    if (UI_TodayMenu_Title* board = Board()) board->Reset();
}

// Both fields are cleared first, so every rejected value leaves no menu. m_isFirst is not set
// here, so a menu that ran out while the game was closed ends without the toast.
void TodayMenuController::Restore() {
    m_menuCode = 0;
    m_remainTime = 0.0f;
    const std::optional<Saved> saved = Read_Saved(SaveManager::instance()->Get_GeneralInfo(m_saveKey));
    if (!saved) return;
    m_menuCode = saved->code;
    m_remainTime = static_cast<float>(saved->seconds);
}

UI_TodayMenu_Title* TodayMenuController::Board() {
    if (!m_titleUI) {
        auto* title = engine::ComponentAs<Area_Title>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Title));
        engine::GameObject* board = title ? title->m_todayMenuTitle.get() : nullptr;
        if (board) m_titleUI = board->GetComponent<UI_TodayMenu_Title>();
    }
    return m_titleUI.get();
}

bool TodayMenuController::Stands() const {
    return Provided<TutorialHooks>::Get().IsTuto() || Provided<TodayMenuServices>::Get().IsStoryPlaying();
}

void TodayMenuController::Update() {
    // With 0.01 s left and a step of 0.02 s the time falls to -0.01 and m_isFirst is set; the next
    // call skips this block, ends the menu and clears the flag, so the end runs once and never for
    // an idle controller.
    if (m_remainTime > 0.0f) {
        if (Stands()) return;
        m_remainTime -= TimeManager::instance()->DELTA_TIME_HALL();
        m_isFirst = true;
        return;
    }
    if (!m_isFirst) return;
    m_menuCode = 0;
    Save_Menu(0, 0.0f);
    PopupManager::instance()->Initiate_ToastPopup(PopupManager::instance()->GetOutputContext(kEndedToast));
    m_isFirst = false;
}

// Called with 600 seconds it stores an end stamp rather than a duration, which is what lets
// Read_Saved work out the time left later.
void TodayMenuController::Save_Menu(int itemCode, float seconds) {
    const std::string end = TimeManager::instance()->Calculate_DestTime(seconds);
    SaveManager::instance()->Save_GeneralInfo(m_saveKey, std::to_string(itemCode) + "/" + end);
    // The fields must be set before Reset, since the board reads them back from the controller.
    m_menuCode = itemCode;
    m_remainTime = seconds;
    if (UI_TodayMenu_Title* board = Board()) board->Reset();
    // The title's add and reset buttons follow whoever started or ended the menu.
    if (UI_Title* title = UIManager::instance()->UI_Title()) title->Refresh();
}

// Loads on first use, and tries again on each call while the table yields no rows. A later
// Load_JsonData replaces the content behind the returned reference.
const std::map<int, TodayMenuController::RecipeData>& TodayMenuController::Get_Dict() {
    if (m_recipeDic.empty()) Load_JsonData();
    return m_recipeDic;
}

void TodayMenuController::Load_JsonData() {
    const std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(book::kRecipeTable, true);
    if (!table) {
        engine::Debug::LogWarning(std::string("TodayMenuController: ") + book::kRecipeTable +
                                  " is missing or unreadable; the recipe rows stay as they were");
        return;
    }
    // The drink's heat and book code come from a second reading of the same table, joined by item
    // code; a row with no match keeps false and 0.
    std::map<int, std::pair<bool, int>> hotAndBook;
    for (const book::TeaRecipe& tea : book::ReadTeaRecipes(*table))
        hotAndBook.try_emplace(tea.itemCode, tea.hot, tea.bookCode);
    // Rows and order are built aside and moved in together, so they list the same codes.
    std::map<int, RecipeData> rows;
    std::vector<int> order;
    for (book::RecipeMaterials& row : book::ReadRecipeMaterials(*table)) {
        RecipeData data{.m_itemCode = row.itemCode,
                        .m_mustOrder = row.mustOrder,
                        .m_matCode = row.materials,
                        .m_matCategory = std::move(row.categories)};
        if (auto it = hotAndBook.find(row.itemCode); it != hotAndBook.end())
            std::tie(data.m_isHot, data.m_bookCode) = it->second;
        // The first row of a code wins, and only it enters the order: codes 7, 5, 7 give the order
        // 7, 5, while the map iterates 5, 7.
        if (rows.try_emplace(row.itemCode, std::move(data)).second) order.push_back(row.itemCode);
    }
    m_recipeDic = std::move(rows);
    m_recipeOrder = std::move(order);
}

// Answers false only for what the running menu needs, by code or by category; with no menu, no
// recipe row or an unknown item it answers true.
bool TodayMenuController::Can_Remove(int itemCode) {
    const std::map<int, RecipeData>& rows = Get_Dict();
    if (m_menuCode <= 0) return true;
    const auto recipe = rows.find(m_menuCode);
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (recipe == rows.end() || !item) return true;
    const RecipeData& r = recipe->second;
    if (std::find(r.m_matCode.begin(), r.m_matCode.end(), itemCode) != r.m_matCode.end()) return false;
    return std::none_of(r.m_matCategory.begin(), r.m_matCategory.end(), [&](const std::string& category) {
        // A category slot may be empty; without the first test it would match an item whose
        // m_strSubInfo is empty too.
        return !category.empty() && category == item->m_strSubInfo;
    });
}

// ---- board -----------------------------------------------------------------------------------

void UI_TodayMenu_Title::Start() { Reset(); }

void UI_TodayMenu_Title::Reset() {
    const TodayMenuController* menu = TodayMenuController::instance();
    m_time = menu->m_remainTime;
    Show_Time(m_time);
    const ItemManager::ItemInfoPtr tea =
        menu->MENU() > 0 ? ItemManager::instance()->Get_ItemInfo(menu->MENU()) : nullptr;
    if (tea)
        Show_Tea(tea->m_iItemCode);
    else
        Show_None();
}

void UI_TodayMenu_Title::Update() {
    // Tests the last copied time, so once it is 0 this stays idle until Reset copies a new one.
    // The copy that reaches 0 shows the no-menu text, and the next frame clears the tea.
    if (m_time > 0.0f) {
        m_time = TodayMenuController::instance()->m_remainTime;
        Show_Time(m_time);
        m_isFirst = true;
        return;
    }
    if (!m_isFirst) return;
    Show_Time(0.0f);
    Show_None();
    m_isFirst = false;
}

void UI_TodayMenu_Title::Show_Time(float seconds) {
    engine::TextMesh* label = m_timeText.get();
    if (!label) return;
    label->SetText(seconds > 0.0f ? SignBoard::SetTimerText(seconds)
                                  : PopupManager::instance()->GetOutputContext(kNoMenuText));
}

void UI_TodayMenu_Title::Show_Tea(int itemCode) {
    const ItemManager::ItemInfoPtr tea = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (engine::TextMesh* name = m_teaName.get()) name->SetText(tea ? tea->m_strKorName : "");
    engine::SpriteRenderer* image = m_teaImage.get();
    if (!image || !tea) return;
    image->SetSprite(TeaSprite(*tea));
    image->gameObject()->SetActive(true);
    // Show_None hides the frame too, so it has to come back with the picture.
    if (engine::Transform* frame = image->transform()->parent()) frame->gameObject()->SetActive(true);
}

void UI_TodayMenu_Title::Show_None() {
    if (engine::TextMesh* name = m_teaName.get()) name->SetText("");
    engine::SpriteRenderer* image = m_teaImage.get();
    if (!image) return;
    image->gameObject()->SetActive(false);
    engine::Transform* frame = image->transform()->parent();
    // When the picture sits directly under the board, its parent is the board itself, and hiding
    // that would switch off the whole board.
    if (frame && frame != transform()) frame->gameObject()->SetActive(false);
}

UI_TodayMenuPopup* UI_TodayMenu_Title::Popup() {
    // The popup lives on the canvas, out of the strip's reach: found once.
    if (!m_menuPopup)
        if (auto* popup = engine::FindObjectOfType<UI_TodayMenuPopup>(true)) m_menuPopup = popup->gameObject();
    engine::GameObject* popup = m_menuPopup.get();
    return popup ? popup->GetComponent<UI_TodayMenuPopup>() : nullptr;
}

void UI_TodayMenu_Title::Refresh_Popup() {
    if (UI_TodayMenuPopup* popup = Popup()) popup->Refresh_Count();
}

void UI_TodayMenu_Title::Open_Popup() {
    if (UI_TodayMenuPopup* popup = Popup()) popup->Init_TodayMenu(TodayMenuController::instance()->MENU());
}

void UI_TodayMenu_Title::OnMouseUpAsButton() {
    // Ignores a release over the UI or one that ends a gesture the input manager has cancelled.
    if (engine::Input::IsPointerOverUI(InputManager::POINTER_ID()) || InputManager::instance()->ACTING_CANCLE()) return;
    Open_Popup();
}
