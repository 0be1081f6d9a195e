// The soul a customer may bring: drawn at arrival, its ghost set above the head.
#include <algorithm>

#include "engine/math/random.h"
#include "game/core/database_manager.h"
#include "game/hall/ghost.h"
#include "game/hall/hall_customer.h"

namespace {
constexpr int kSoulChance = 8;  // in 100 arrivals of a kind with a profile
// Skeleton units between the "head2" bone and the ghost's foot.
constexpr float kAboveHead = 5.0f;
}  // namespace

void Hall_Customer::Spawn_Soul() {
    // The draw comes first, so an arrival takes the same draws with or without a profile.
    const int r = engine::Random::Range(0, 100);
    const std::vector<std::string> profiles = DataBaseManager::instance()->Get_Customers();
    if (std::find(profiles.begin(), profiles.end(), CustomerName()) == profiles.end()) return;
    if (r >= kSoulChance) {
        if (auto* ool = m_ool.get()) ool->SetActive(false);
        return;
    }
    m_isOol = true;
    Place_Soul(engine::Random::Range(0, Ghost::kTypes));
}

bool Hall_Customer::Place_Soul(int type) {
    m_isOol = true;
    engine::GameObject* ool = m_ool.get();
    engine::SkeletonHost* spine = Spine();
    const engine::Bone* head = spine ? spine->skeleton().FindBone("head2") : nullptr;
    if (!ool || !head) {
        engine::Debug::Log("Hall_Customer: seat " + std::to_string(m_iIndexNum) +
                           " has no \"head2\" bone or ghost holder; the soul is not shown");
        return false;
    }
    // Just above the head, wherever this kind's skeleton puts it.
    engine::Vector2 foot = head->GetSkeletonPosition();
    foot.y += kAboveHead;
    const engine::Vector3 world = spine->SkeletonToWorld(foot);
    engine::Transform* holder = ool->transform();
    const engine::Vector3 local = holder->parent() ? holder->parent()->InverseTransformPoint(world) : world;
    holder->SetLocalPosition({0.0f, local.y, 0.0f});
    ool->SetActive(true);
    std::vector<Ghost*> ghosts = ool->GetComponentsInChildren<Ghost>(true);
    for (Ghost* ghost : ghosts) ghost->gameObject()->SetActive(false);
    if (ghosts.empty()) {
        engine::Debug::Log("Hall_Customer: seat " + std::to_string(m_iIndexNum) + " has no ghost under its holder");
        return false;
    }
    ghosts.front()->m_customerName = CustomerName();
    ghosts.front()->Init(static_cast<Ghost::TYPE>(std::clamp(type, 0, Ghost::kTypes - 1)));
    return true;
}
