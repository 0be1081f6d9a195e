#pragma once
// The server-notice popup the popup layer shows. Stand-in: it records what
// it was given.
#include <string>
#include <vector>

#include "engine/ui/ui.h"

// TODO(online): the notice list, its header and the never-see-again button
// (general "NoticeKey") come with the online services.
class Popup_ServerNotice : public engine::Component {
    ENGINE_COMPONENT(Popup_ServerNotice, engine::Component)
public:
    struct Notice {
        std::string key, title, text;
        bool isFirst, isOption;
    };
    void Init_Notice(const std::string& key, const std::string& title, const std::string& text, bool isFirst,
                     bool isOption);
    const std::vector<Notice>& Notices() const { return m_notices; }

    engine::Handle<engine::Text> m_title, m_text;

private:
    std::vector<Notice> m_notices;
};
