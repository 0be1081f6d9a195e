#pragma once
// The option screen's post page: a list of banners from "JsonPostBanner.json"
// (one per sprite name, the first row kept), each showing "banner_" + its
// sprite from the Banner atlas; a tap follows the banner's link and closes
// the option screen.
//
// How it fails: a table that does not read leaves the list as it was (empty
// at first); a banner without a picture shows the "none" sprite; an empty
// link opens nothing and logs one line.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/tables/event_rows.h"
#include "game/ui/widgets/select_scroll.h"

class UI_Option;

// TODO(online): the mail layer's banner. Here a web link opens as a page;
// item, "talk" and "hana" links only log what they would open.
class UI_PostBanner : public engine::Component {
    ENGINE_COMPONENT(UI_PostBanner, engine::Component)
public:
    void Init(const PostBannerData& data);
    void OnClick();
    const PostBannerData& Data() const { return m_data; }

public:  // life cycle
    void Start() override;

private:
    PostBannerData m_data;
    bool m_bound = false;
};

class SelectScroll_MailBanner : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_MailBanner, SelectScroll)
public:
    static constexpr int kPadding = 70;
    static constexpr const char* kTable = "JsonPostBanner.json";

    // Bound to the post page: builds the list from the table.
    void Init();
    void Load_JsonData();
    void Initialize(const std::vector<std::pair<std::string, PostBannerData>>& listInitiate);
    void Init_Banners(const PostBannerData& data);

    engine::Handle<UI_Option> m_ui;
    // Sprite name -> row, in table order.
    std::vector<std::pair<std::string, PostBannerData>> m_bannerData;

public:  // life cycle
    // Replaces the list's own creation step: padding and table only.
    void Awake() override;
};
