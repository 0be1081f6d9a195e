#pragma once
// The post box. Stand-in: the owner of its category tabs, which the shared
// tab buttons ask to list one mail category.
#include <string>

#include "engine/core/engine.h"
#include "game/ui/widgets/buttons_category.h"

// TODO(online): the mail list, its entries and claiming come with the post box.
// Init_Mail here remembers the category and writes one debug line.
class UI_Post : public engine::Component, public TabOwner {
    ENGINE_COMPONENT(UI_Post, engine::Component)
public:
    Kind TabOwnerKind() const override { return Kind::Post; }
    // "letter", "ad", "pack" or "all".
    void Init_Mail(const std::string& category) override;
    const std::string& Category() const { return m_category; }
    // TODO(online): the subscription kit's mail. Here only "/" and the game
    // day (yyyyMMdd) are appended to general "kit_subscription_Mail".
    static void Add_Mail_forKit(int date);

private:
    std::string m_category;
};
