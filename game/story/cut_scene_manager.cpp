/*
 * Steps through the page tables one key at a time. Initiate_CutScene resets the showing's state,
 * closes the hall and calls Next, which builds a page key and either shows that page or ends the
 * cut scene. Ending pays the reward, clears the code and puts the hall back, in that order,
 * because the reward is looked up and recorded under the code. The layout rows are loaded into a
 * map by page key beforehand and are only looked up while pages are shown. The field traits at the
 * top convert those rows to and from scene data.
 */
#include "game/story/cut_scene_manager.h"

#include <cmath>
#include <utility>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/json_manager.h"
#include "game/core/language_manager.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/story_counts.h"
#include "game/story/story_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/object_shown.h"

// The layout rows as scene fields, so scripts can print them.
namespace engine {
template <>
struct FieldTraits<CutSceneTextPosition> {
    using Row = CutSceneTextPosition;
    // Anything but an object is reported and the row stays as it was. An object replaces the whole
    // row: a key that is absent or has the wrong type ends up as "" or 0, not as the earlier
    // value.
    static void Read(Row& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            detail::WrongShape(ctx, j, "a layout row");
            return;
        }
        auto text = [&j](const char* key) {
            return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
        };
        auto number = [&j](const char* key) {
            return j.contains(key) && j[key].is_number() ? j[key].get<float>() : 0.0f;
        };
        v = Row{};
        v.m_code = text("m_code");
        v.m_textCode = text("m_textCode");
        v.m_fontSize = number("m_fontSize");
        v.m_alpha = number("m_alpha");
        v.m_alignmentW = text("m_alignmentW");
        v.m_alignmentH = text("m_alignmentH");
        v.m_materialPerset = text("m_materialPerset");
        if (j.contains("m_pos")) FieldTraits<Vector3>::Read(v.m_pos, j["m_pos"], ctx);
    }
    static Json Write(const Row& v) {
        return Json{{"m_code", v.m_code},
                    {"m_textCode", v.m_textCode},
                    {"m_pos", FieldTraits<Vector3>::Write(v.m_pos)},
                    {"m_fontSize", v.m_fontSize},
                    {"m_alpha", v.m_alpha},
                    {"m_alignmentW", v.m_alignmentW},
                    {"m_alignmentH", v.m_alignmentH},
                    {"m_materialPerset", v.m_materialPerset}};
    }
    static void Copy(const Row& s, Row& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<CutSceneManager::TextPositions> {
    using Map = CutSceneManager::TextPositions;
    using Rows = std::vector<CutSceneTextPosition>;
    static void Read(Map& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            detail::WrongShape(ctx, j, "an object of page keys");
            return;
        }
        v.clear();
        // Indexing creates the entry before its rows are read, so each key of the object gets an
        // entry whatever its value holds.
        for (auto it = j.begin(); it != j.end(); ++it) FieldTraits<Rows>::Read(v[it.key()], it.value(), ctx);
    }
    static Json Write(const Map& v) {
        Json out = Json::object();
        for (const auto& [key, rows] : v) out[key] = FieldTraits<Rows>::Write(rows);
        return out;
    }
    static void Copy(const Map& s, Map& d, const CloneContext&) { d = s; }
};
}  // namespace engine

ENGINE_REGISTER(CutSceneManager) {
    t.Field("m_btnBack", &CutSceneManager::m_btnBack);
    t.Field("m_frame", &CutSceneManager::m_frame);
    t.Field("m_skip", &CutSceneManager::m_skip);
    t.Field("m_iIndex", &CutSceneManager::m_iIndex, false);
    t.Field("m_strCode", &CutSceneManager::m_strCode, false);
    t.Field("m_strObject", &CutSceneManager::m_strObject, false);
    t.Field("m_strImageNum", &CutSceneManager::m_strImageNum, false);
    t.Field("m_cut", &CutSceneManager::m_cut);
    t.Field("m_itemContext", &CutSceneManager::m_itemContext, false);
    t.Field("m_stroyTextPosition", &CutSceneManager::m_stroyTextPosition, false);
    t.Field("m_isFirst", &CutSceneManager::m_isFirst, false);
    engine::DeclareMethod(t, "Next", &CutSceneManager::Next);
    engine::DeclareMethod(t, "End_CutScene", &CutSceneManager::End_CutScene);
}

namespace {

constexpr const char* kOpening = "Opening";
constexpr const char* kFirstEncounter = "FirstEncounter";

// Infinity and NaN parse as floats but are turned into 0 here, so they never reach a page's
// position, font size or alpha.
float NumberOr0(const std::string& text) {
    float v = 0.0f;
    return engine::TryParseFloat(text, v) && std::isfinite(v) ? v : 0.0f;
}

CutSceneTextPosition ReadRow(const engine::Json& cells, const std::string& file) {
    auto cell = [&](const char* column) { return TextOf(ReadCell(cells, column, file)); };
    CutSceneTextPosition row;
    row.m_code = cell("Storycode");
    row.m_textCode = cell("TextCode");
    // The table places texts in two dimensions only, so z is fixed at 0.
    row.m_pos = {NumberOr0(cell("PosX")), NumberOr0(cell("PosY")), 0.0f};
    row.m_fontSize = NumberOr0(cell("FontSize"));
    row.m_alpha = NumberOr0(cell("A"));
    row.m_alignmentW = cell("AlignmentW");
    row.m_alignmentH = cell("AlignmentH");
    row.m_materialPerset = cell("Material Preset");
    return row;
}

CutSceneTexts TextsOf(const webtoonData& row) {
    return {TextOf(row.Script1kor()), TextOf(row.Script2kor()), TextOf(row.Script3kor()), TextOf(row.Script4kor())};
}

// A reward's count: the part after ","; see StoryCount.
uint32_t RewardCount(const std::string& code, const std::string& text) {
    return static_cast<uint32_t>(StoryCount(text, "CutSceneManager: the reward of \"" + code + "\""));
}

// May give null, so both users test the result before touching the hall.
Area_Hall* FirstHall() {
    return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
}

}  // namespace

void CutSceneManager::Awake() {
    Load_Data();
    if (engine::Button* button = m_btnBack.get()) button->onClick.AddListener(this, &CutSceneManager::Next);
    // A host already wired in the scene is kept; the children are searched only when the handle is
    // empty.
    if (!m_cut.get()) m_cut = GetComponentInChildren<CutScene>(true);
}

// ---- layouts ---------------------------------------------------------------------------

void CutSceneManager::Load_Data() {
    // Load_Data_fromData appends, so without this clear a second load would hold every row twice.
    m_stroyTextPosition.clear();
    Load_Data_fromData("JsonWebtoonTextPos");
    // The language is looked at only here. After a language change the diary keeps its placement
    // until Load_Data runs again.
    const bool jp = LanguageManager::instance()->CURRENT_LANGUAGE() == LanguageManager::Language::jp;
    Load_Data_fromData(jp ? "JsonHanaTextPos_jp" : "JsonHanaTextPos");
}

void CutSceneManager::Load_Data_fromData(const std::string& fileName) {
    const std::string file = fileName + ".json";
    const std::optional<engine::Json> json = JsonManager::instance()->Get_JsonData(file, true);
    if (!json) {
        engine::Debug::Log("CutSceneManager: layout \"" + file +
                           "\" does not read; its pages keep the template's places");
        return;
    }
    ForEachTableRow(*json, VisitOrder::InOrder, file, [&](const TableRowRef& ref) {
        CutSceneTextPosition row = ReadRow(ref.cells, file);
        // The index is resolved, and the key copied into the map, before push_back moves the row,
        // so m_code is still intact when it is used.
        m_stroyTextPosition[row.m_code].push_back(std::move(row));
    });
}

// ---- playing ---------------------------------------------------------------------------

std::string CutSceneManager::PageKey(const std::string& code, int page) {
    if (page <= 0) return code + "_title";
    // The padding has to match the table keys: for code "Opening", page 9 gives "Opening_09", page
    // 10 "Opening_10" and page 100 "Opening_100".
    return code + (page < 10 ? "_0" : "_") + std::to_string(page);
}

void CutSceneManager::Initiate_CutScene(const std::string& code) {
    engine::Debug::Log("CutSceneManager: cut scene \"" + code + "\" starts");
    // These two are set again below only for a diary code, so they are cleared first; otherwise a
    // reward or title left from another showing could carry over.
    m_isFirst = false;
    m_itemContext.clear();
    Close_Hall();
    SetShown(m_btnBack, true);
    SetShown(m_skip, true);
    SetShown(m_frame, false);
    m_iIndex = 0;
    m_strCode = code;
    const DataBaseManager::PageMap& diary = DataBaseManager::instance()->DIC_HANA();
    // Only the diary table is asked for a title page. Finding one is what makes the showing start
    // on the title and brings in the frame.
    if (diary.Contains(PageKey(code, 0))) {
        m_isFirst = true;
        SetShown(m_frame, true);
        // The reward text comes from page 1, not from the title row. Without a page 1 it stays
        // empty and nothing is given at the end.
        if (std::shared_ptr<webtoonData> first = diary.Get(PageKey(code, 1))) m_itemContext = TextOf(first->Need());
    }
    // Shows the first page at once; for a code without pages this same call runs straight into
    // End_CutScene.
    Next();
}

void CutSceneManager::Next() {
    // The title leaves the counter at 0, while other pages advance it before the key is built. A
    // diary code therefore runs "_title", "_01", "_02", and a code without a title starts at
    // "_01".
    const std::string key = m_isFirst ? PageKey(m_strCode, 0) : PageKey(m_strCode, ++m_iIndex);
    DataBaseManager* db = DataBaseManager::instance();
    if (!db->DIC_WEBTOON().Contains(key) && !db->DIC_HANA().Contains(key)) {
        End_CutScene();
        return;
    }
    // Without the scene's pages nothing could be tapped through: end now
    // rather than keep the hall closed.
    if (!m_cut.get()) {
        engine::Debug::LogWarning("CutSceneManager: no page host; \"" + m_strCode + "\" ends at once");
        End_CutScene();
        return;
    }
    Show(key);
    // Cleared only after the title has been shown, so the next tap starts counting at page 1.
    m_isFirst = false;
}

void CutSceneManager::Show(const std::string& key) {
    // Static and empty, so the reference below can bind to it or to the stored rows without
    // copying either.
    static const CutSceneLayout kNoLayout;
    const auto rows = m_stroyTextPosition.find(key);
    const CutSceneLayout& layout = rows == m_stroyTextPosition.end() ? kNoLayout : rows->second;
    DataBaseManager* db = DataBaseManager::instance();
    std::shared_ptr<webtoonData> row = db->DIC_WEBTOON().Get(key);
    // The webtoon table wins when both tables hold the key; the page counts as a diary page only
    // when its row came from the diary table.
    const bool isHana = !row;
    if (isHana) row = db->DIC_HANA().Get(key);
    // A title is a diary row shown while the counter is still 0, since Next raises the counter
    // before any numbered page.
    if (CutScene* host = m_cut.get(); host && row)
        host->Init(key, isHana && m_iIndex == 0, TextsOf(*row), TextOf(row->Image()), layout, isHana);
}

void CutSceneManager::End_CutScene() {
    SetShown(m_btnBack, false);
    SetShown(m_cut, false);
    SetShown(m_frame, false);
    SetShown(m_skip, false);
    m_iIndex = 0;
    // Must run while m_strCode is still set: the reward is checked and recorded under that code.
    Give_Reward();
    if (m_strCode == kOpening) {
        SoundManager::instance()->Play_Audio("sfx_clang");
    } else if (m_strCode == kFirstEncounter && UIManager::instance()->IsTutorialActive()) {
        Provided<StoryTutorials>::Get().Instantiate_Popup();
    }
    if (!m_strCode.empty()) engine::Debug::Log("CutSceneManager: cut scene \"" + m_strCode + "\" ends");
    // Cleared after its last use above. From here Playing() reports that nothing runs, and another
    // call of End_CutScene finds no code to reward.
    m_strCode.clear();
    Restore_Hall();
}

void CutSceneManager::Give_Reward() {
    // Taken, so a second end of the same showing grants nothing.
    const std::string context = std::exchange(m_itemContext, std::string());
    SaveManager* save = SaveManager::instance();
    // Any non-empty value saved under the code blocks the reward, not just "True".
    if (context.empty() || m_strCode.empty() || !save->Get_GeneralInfo(m_strCode).empty()) return;
    // "Dollar,500" splits into the name "Dollar" and the count text "500". Without a comma, substr
    // takes the whole text as the name and the count text is empty.
    const size_t comma = context.find(',');
    const std::string name = context.substr(0, comma);
    PopupManager* popups = PopupManager::instance();
    if (ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(name)) {
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0275"), "system_0276", item->m_iItemCode,
                                      PopupManager::POPUP_TYPE::NORMAL);
        ItemManager::instance()->Add_Item(
            item, RewardCount(m_strCode, comma == std::string::npos ? "" : context.substr(comma + 1)));
        UIManager::instance()->Refresh();
    } else {
        popups->Initiate_ToastPopup(
            engine::FormatSafe(popups->GetOutputContext("toast_0253"), popups->GetOutputContext("Adventure_hana_1")));
    }
    // Reached from both branches, so the toast too appears only once per code.
    save->Save_GeneralInfo(m_strCode, "True");
}

// ---- the hall --------------------------------------------------------------------------

void CutSceneManager::Close_Hall() {
    Area_Hall* hall = FirstHall();
    // With no hall nothing is remembered, and Restore_Hall then leaves the hall alone.
    if (!hall) return;
    // A cut scene started inside another keeps what the first one found.
    if (!m_hallOpenBefore) m_hallOpenBefore = hall->HALL_OPEN();
    hall->Set_Hall_Open(false);
}

void CutSceneManager::Restore_Hall() {
    // Taken out of the field, so a second end without a new start cannot overwrite a hall state
    // that has changed since.
    const std::optional<bool> before = std::exchange(m_hallOpenBefore, std::nullopt);
    if (!before) return;
    if (Area_Hall* hall = FirstHall()) hall->Set_Hall_Open(*before);
}
