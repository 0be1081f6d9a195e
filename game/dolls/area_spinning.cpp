/*
 * Keeps the spinning wheel's countdown and its saved form in step. A spin is stored as one text,
 * "<end stamp>/<wool>,<thread>/<auto>", which Save_SpinnData writes and LoadData turns back into
 * the fields. Tick then counts m_time down by frame time and, for an automatic spin, ends it once
 * on the screen and in the main UI. Because the end is stored as a stamp, reloading on focus works
 * out the remaining time anew. The saved text also serves as the spin's identity, so a reload does
 * not announce a finished one again.
 */
#include "game/dolls/area_spinning.h"

#include <vector>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(SpinningScreenView) {}

ENGINE_REGISTER(Area_Spinning) {
    t.Field("m_time", &Area_Spinning::m_time);
    t.Field("m_oolCode", &Area_Spinning::m_oolCode);
    t.Field("m_threadCode", &Area_Spinning::m_threadCode);
    t.Field("m_isAuto", &Area_Spinning::m_isAuto);
    t.Field("m_ui", &Area_Spinning::m_ui);
    t.Field("m_isFirst", &Area_Spinning::m_isFirst);
}

namespace {

std::string SavedText() { return SaveManager::instance()->Get_GeneralInfo(Area_Spinning::kSpinnKey); }

// The saved spin split at "/"; nothing on the wheel reads as no fields.
std::vector<std::string> SavedFields() {
    const std::string text = SavedText();
    if (text.empty()) return {};
    std::vector<std::string> fields = engine::Split(text, '/');
    // Callers index field 1 once the list is not empty, so a text without a "/" has to count as no
    // spin.
    if (fields.size() < 2) return {};
    return fields;
}

// One side of the "<wool>,<thread>" field; -1 when it is missing or no integer.
int CodeField(size_t side, const char* what) {
    const std::vector<std::string> fields = SavedFields();
    // An empty wheel gives -1 without a warning; only a spin whose code cannot be read is logged.
    // With "3,5" in the field, side 0 gives 3 and side 1 gives 5.
    if (fields.empty()) return -1;
    const std::vector<std::string> codes = engine::Split(fields[1], ',');
    int code = -1;
    if (side < codes.size() && engine::TryParseInt(codes[side], code)) return code;
    engine::Debug::LogWarning(std::string("Area_Spinning: the saved ") + what + " code in \"" + fields[1] +
                              "\" is no integer; it reads -1");
    return -1;
}

}  // namespace

void Area_Spinning::Initiate_Area(AreaManager::Area_Flag flag) {
    Area::Initiate_Area(flag);
    Find_Screen();
    LoadData();
}

void Area_Spinning::Find_Screen() {
    // Only missing handles are filled, so this can be repeated until the screen exists. The object
    // must be found first, since m_ui is searched for beneath it, inactive children included.
    if (!m_area_UI)
        if (engine::Component* panel = UIManager::instance()->UI_SPINNING()) m_area_UI = panel->gameObject();
    if (!m_ui)
        if (engine::GameObject* screen = m_area_UI.get())
            m_ui = screen->GetComponentInChildren<SpinningScreenView>(true);
}

bool Area_Spinning::Screen_Shown() const {
    const engine::GameObject* screen = m_area_UI.get();
    // Checking m_ui here lets callers use it without a null test of their own.
    return screen && screen->activeInHierarchy() && m_ui;
}

void Area_Spinning::Select_Area() {
    Area::Select_Area();
    Show_Tray(false);
}

void Area_Spinning::UnSelect_Area() {
    Active_UI(false);
    Show_Tray(true);
}

// ---- the saved text ----------------------------------------------------------------

float Area_Spinning::Get_Time_FromData() {
    const std::vector<std::string> fields = SavedFields();
    if (fields.empty() || fields[0].empty()) return 0.0f;
    return static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(fields[0]));
}

int Area_Spinning::Get_OolCode_FromData() { return CodeField(0, "wool"); }

int Area_Spinning::Get_ThreadCode_FromData() { return CodeField(1, "thread"); }

bool Area_Spinning::Get_IsAuto_FromData() {
    const std::vector<std::string> fields = SavedFields();
    // The flag is the last field and its case is ignored. In a text of only two fields the last
    // one is the code pair, which reads as not automatic.
    return !fields.empty() && engine::EqualsIgnoreCase(fields.back(), "true");
}

void Area_Spinning::Save_SpinnData(float time, int oolCode, int threadCode, bool isAuto) {
    m_time = time;
    m_oolCode = oolCode;
    m_threadCode = threadCode;
    m_isAuto = isAuto;
    // A time of 0 or less stores no stamp: wool 3 and thread 5 give a text starting "/3,5/", and
    // Get_Time_FromData reads its empty first field as 0. m_isFirst is left as it is; LoadData and
    // Reset_Data are what set it again.
    const std::string end = time > 0.0f ? TimeManager::instance()->Calculate_DestTime(time) : std::string();
    SaveManager::instance()->Save_GeneralInfo(kSpinnKey, end + "/" + std::to_string(oolCode) + "," +
                                                             std::to_string(threadCode) + "/" + engine::ToText(isAuto));
}

void Area_Spinning::Reset_Data() {
    m_oolCode = 0;
    m_threadCode = 0;
    m_time = 0.0f;
    m_isAuto = false;
    m_isFirst = true;
    // Forgetting the handled text lets a later spin be announced even if its saved text is the
    // same.
    m_handledSpin.clear();
    SaveManager::instance()->Save_GeneralInfo(kSpinnKey, "");
}

void Area_Spinning::LoadData() {
    m_time = Get_Time_FromData();
    m_oolCode = Get_OolCode_FromData();
    m_threadCode = Get_ThreadCode_FromData();
    m_isAuto = Get_IsAuto_FromData();
    const std::string saved = SavedText();
    // True unless this exact text was already announced, so reloading a finished spin does not
    // repeat its notice.
    m_isFirst = saved.empty() || saved != m_handledSpin;
}

// ---- the countdown -----------------------------------------------------------------

void Area_Spinning::Update() { Tick(engine::Time::unscaledDeltaTime()); }

void Area_Spinning::Tick(float frameTime) {
    // Zero still counts as running, so the end comes on a tick after m_time has gone negative.
    // From 0.02 with frames of 0.016, the first tick leaves 0.004, the second -0.012, and the
    // third goes on to the end.
    if (m_time >= 0.0f) {
        if (Screen_Shown()) m_ui->SetTimerText(m_time - 1.0f);
        m_time -= frameTime;
        return;
    }
    // Codes of 0 after a reset and -1 from an unreadable save both stop here, so an idle wheel
    // never ends a spin.
    if (m_oolCode <= 0 || m_threadCode <= 0 || !m_isAuto || !m_isFirst) return;
    if (Screen_Shown()) m_ui->End();
    Notice_End();
    // Without this the notice would be raised again on each following frame, as m_time stays below
    // zero.
    m_isFirst = false;
}

void Area_Spinning::Notice_End() {
    // Remembered even when there is no main UI to show the widget, so LoadData treats the spin as
    // handled either way.
    m_handledSpin = SavedText();
    ItemManager::ItemInfoPtr thread = ItemManager::instance()->Get_ItemInfo(m_threadCode);
    // An unknown thread, or one without colours, gives an empty tint.
    const std::string tint = thread && !thread->m_colTint.empty() ? thread->m_colTint.front() : std::string();
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->Init_EventWidget("", AreaManager::Area_Flag::Doll_Spnning, false, tint);
}

// ---- focus -------------------------------------------------------------------------

void Area_Spinning::OnApplicationFocus(bool focused) {
    if (focused) StartRoutine("Load_afterTwo", Load_afterTwo());
}

engine::Routine Area_Spinning::Load_afterTwo() {
    co_await engine::WaitFrames(2);
    Find_Screen();
    // With the screen hidden nothing is reloaded and the countdown goes on from the m_time it had.
    if (!Screen_Shown()) co_return;
    LoadData();
    m_ui->Init(m_time, m_oolCode, m_threadCode, m_isAuto);
}

// ---- the wheel's collider ------------------------------------------------------------

void Area_Spinning::Start_Use_Collider2(engine::Handle<engine::Collider2D> collider) {
    // This wait and the one in Start_Use_Collider run under different routine names, each with its
    // own delay.
    StartRoutine("Use_Collider2", Use_Collider_After(collider, kColliderLatestSeconds));
}

void Area_Spinning::Start_Use_Collider(engine::Handle<engine::Collider2D> collider) {
    StartRoutine("Use_Collider", Use_Collider_After(collider, kColliderGoOnSeconds));
}

engine::Routine Area_Spinning::Use_Collider_After(engine::Handle<engine::Collider2D> collider, float seconds) {
    // Counted on the frame time: a popup pausing the game's time must not leave the wheel dead.
    for (float left = seconds; left > 0.0f; left -= engine::Time::unscaledDeltaTime()) co_await engine::NextFrame();
    // The handle is resolved only after the wait, so a collider destroyed meanwhile is skipped.
    if (engine::Collider2D* wheel = collider.get()) wheel->SetEnabled(true);
}
