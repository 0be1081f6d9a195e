// The material shop's long slots as a player sees them on the shipped data:
// every part the slot fills (icon, count, title, text, money box) sits inside
// the slot and clear of the others (the icon as drawn, at its own size), so a
// layout change cannot stack the title on the next row or float the count
// over the icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_rect.h"
#include "game/shop/store_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kList = "Canvas/Shop/Material/BasicScroll";
constexpr const char* kLongSlots = "Canvas/Shop/Material/BasicScroll/Grid/Viewport/Slots/long";
const char* const kParts[] = {"Icon/Image", "Count", "Title", "Info", "Money"};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class LongSlotLayout : public ui_test::MainScene {};

TEST_F(LongSlotLayout, EveryPartSitsInsideItsSlotAndClearOfTheOthers) {
    FreshSave();
    Launch();
    StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::material);
    H().Step();
    ASSERT_TRUE(H().Tap(std::string(kList) + "/SubTabs/Sub_machine"));
    H().Step();
    engine::GameObject* list = H().Find(kLongSlots);
    ASSERT_NE(list, nullptr);
    bool any = false;
    for (engine::Transform* child : list->transform()->children()) {
        engine::GameObject* slot = child->gameObject();
        if (!slot->activeInHierarchy()) continue;
        any = true;
        const engine::Rect box = engine::RectTransformOf(slot)->screenRect();
        EXPECT_GT(box.width, 2 * box.height) << slot->name() << " is no long slot";
        std::vector<std::pair<std::string, engine::Rect>> parts;
        for (const char* part : kParts) {
            engine::GameObject* go = H().Find(std::string(kLongSlots) + "/" + slot->name() + "/" + part);
            ASSERT_NE(go, nullptr) << slot->name() << "/" << part;
            parts.emplace_back(part, engine::RectTransformOf(go)->screenRect());
            EXPECT_TRUE(Inside(parts.back().second, box)) << slot->name() << "/" << part << " leaves the slot";
        }
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                    << slot->name() << ": " << parts[i].first << " over " << parts[j].first;
        // Reading order of a long row: picture, then words, then the price.
        EXPECT_LT(parts[0].second.xMax(), parts[2].second.xMin()) << slot->name();
        EXPECT_LT(parts[2].second.xMax(), parts[4].second.xMin()) << slot->name();
    }
    EXPECT_TRUE(any) << "the machine tab lists no long slot";
}

}  // namespace
