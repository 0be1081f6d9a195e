/*
 * Builds the banner list of the option screen's post page and handles taps on it. The scroll list
 * reads the table into m_bannerData, then makes one copy of the template per row and hands the row
 * to the copy's UI_PostBanner. Init is the entry from the post page: it loads rows only while
 * there are none, but rebuilds the copies on each call. A banner keeps its own row, which OnClick
 * reads for the link.
 */
#include "game/ui/options/option_banner.h"

#include <algorithm>

#include "game/core/json_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_PostBanner) { engine::DeclareMethod(t, "OnClick", &UI_PostBanner::OnClick); }

ENGINE_REGISTER(SelectScroll_MailBanner) {
    t.Field("m_ui", &SelectScroll_MailBanner::m_ui);
    engine::DeclareMethod(t, "Init", &SelectScroll_MailBanner::Init);
}

// ---- UI_PostBanner --------------------------------------------------------------

void UI_PostBanner::Init(const PostBannerData& data) {
    // Stored before the image check, so a banner without an image still has its link for OnClick.
    m_data = data;
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    // A row with the sprite name "spring" asks the atlas for "banner_spring".
    image->SetSprite(
        ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Banner, "banner_" + TextOf(data.Spritename())));
    // Comes after SetSprite because the native size is that of the sprite just set.
    image->SetNativeSize();
}

void UI_PostBanner::Start() {
    // Guards against a second listener, with which one tap would run OnClick twice.
    if (m_bound) return;
    m_bound = true;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &UI_PostBanner::OnClick);
}

void UI_PostBanner::OnClick() {
    const std::string& link = TextOf(m_data.Link());
    const std::string& sprite = TextOf(m_data.Spritename());
    // Returns before the last line, so a banner without a link leaves the option screen open.
    if (link.empty()) {
        engine::Debug::Log("UI_PostBanner: banner \"" + sprite + "\" has no link; nothing opens");
        return;
    }
    if (link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0) {
        engine::Application::OpenURL(link);
    } else {
        engine::Debug::Log("UI_PostBanner: TODO(online) open \"" + link + "\" (shop item, talk or hana)");
    }
    // Reached for web links and for links that are only logged, so both close the option screen.
    if (UI_Option* option = GetComponentInParent<UI_Option>(true)) option->gameObject()->SetActive(false);
}

// ---- SelectScroll_MailBanner -------------------------------------------------------

void SelectScroll_MailBanner::Awake() {
    m_iPaddingSize = kPadding;
    // Rows that are already there are kept and the table is not read again.
    if (m_bannerData.empty()) Load_JsonData();
}

void SelectScroll_MailBanner::Load_JsonData() {
    const std::optional<engine::Json> json = JsonManager::instance()->Get_JsonData(kTable, true);
    if (!json) {
        engine::Debug::LogWarning(std::string("SelectScroll_MailBanner: table \"") + kTable +
                                  "\" does not read; the banners stay as they were");
        return;
    }
    // Rows are gathered in a local list and moved into m_bannerData at the end, so the old list
    // stays whole until the new one is complete.
    std::vector<std::pair<std::string, PostBannerData>> banners;
    ForEachTableRow(*json, VisitOrder::InOrder, kTable, [&](const TableRowRef& ref) {
        std::shared_ptr<PostBannerData> row = FillRow<PostBannerData>(ref.cells, kTable);
        const std::string& sprite = TextOf(row->Spritename());
        // The search over the rows kept so far holds on to table order: sprites A, B, A leave A
        // and B, with A's data from the first row.
        if (std::none_of(banners.begin(), banners.end(), [&](const auto& kept) { return kept.first == sprite; }))
            banners.emplace_back(sprite, *row);
    });
    m_bannerData = std::move(banners);
}

void SelectScroll_MailBanner::Init() {
    if (!m_ui) m_ui = GetComponentInParent<UI_Option>(true);
    // While the list is empty each Init reads the table again, so a failed read gets another try
    // when the page is next opened.
    if (m_bannerData.empty()) Load_JsonData();
    Initialize(m_bannerData);
}

void SelectScroll_MailBanner::Initialize(const std::vector<std::pair<std::string, PostBannerData>>& listInitiate) {
    // Init can run many times, so the old copies must go first or the banners would pile up.
    for (const engine::Handle<engine::GameObject>& entry : m_itemObjectList)
        if (engine::GameObject* go = entry.get()) {
            // Out of the way at once: the destroy lands at the end of the frame.
            go->SetActive(false);
            go->SetName(go->name() + " (removed)");
            engine::Destroy(go);
        }
    m_itemObjectList.clear();
    gameObject()->SetActive(true);
    m_currentIndex = 0;
    for (const auto& [sprite, data] : listInitiate) Init_Banners(data);
    m_isButtonClick = false;
    isCalculate = true;
}

void SelectScroll_MailBanner::Init_Banners(const PostBannerData& data) {
    engine::GameObject* source = m_itemObject.get();
    engine::GameObject* root = m_root.get();
    // Tested per banner, so a missing template or root gives one warning for each row.
    if (!source || !root) {
        engine::Debug::LogWarning("SelectScroll_MailBanner: no banner template or root; banner skipped");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(source, root->transform());
    copy->SetName("Banner_" + TextOf(data.Spritename()));
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // The row is handed over before the copy is activated, so the banner has its picture and link
    // by the time it shows.
    if (auto* banner = copy->GetComponent<UI_PostBanner>()) banner->Init(data);
    copy->SetActive(true);
    m_itemObjectList.push_back(copy);
}
