// The client event bus: registration once, last-registered first, a handler
// that leaves mid-dispatch, listeners whose object is gone, and a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/event_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Type = ClientEventType;

// Writes its name to a shared trail; may leave the bus from its own handler.
struct Listener : IClientEventListener {
    Listener(std::string n, std::vector<std::string>* t) : name(std::move(n)), trail(t) {}
    void OnClientEventHandler(ClientEventType, const std::vector<std::any>& param) override {
        trail->push_back(name + ":" + std::to_string(param.size()));
        if (leaveOnCall) EventManager::Instance()->UnRegisterClientEventListener(Type::ShowVideo, this);
    }
    std::string name;
    std::vector<std::string>* trail;
    bool leaveOnCall = false;
};

// A scene component that listens, for the gone-object case.
class ListeningComponent : public engine::Component, public IClientEventListener {
    ENGINE_COMPONENT(ListeningComponent, engine::Component)
public:
    void OnClientEventHandler(ClientEventType, const std::vector<std::any>&) override { ++calls; }
    int calls = 0;
};

class EventBus : public ui_test::MainScene {
protected:
    void SetUp() override {
        ui_test::MainScene::SetUp();
        Launch();
        EventManager::Instance()->Release();  // each test its own bus
    }
    EventManager& Bus() { return *EventManager::Instance(); }
    std::vector<std::string> trail;
};

}  // namespace

ENGINE_REGISTER(ListeningComponent) {}

TEST_F(EventBus, RegistersOnceDispatchesLastFirstAndLetsAHandlerLeave) {
    Listener a("A", &trail), b("B", &trail), c("C", &trail);
    Bus().RegisterClientEventListener(Type::ShowVideo, &a);
    Bus().RegisterClientEventListener(Type::ShowVideo, &b);
    Bus().RegisterClientEventListener(Type::ShowVideo, &b);  // a repeat: one entry, one log line
    Bus().RegisterClientEventListener(Type::ShowVideo, &c);
    Bus().RegisterClientEventListener(Type::ShowInter, &a);
    EXPECT_EQ(LogCount("The listener(listener) has been registered for Client Event(ShowVideo)."), 1);
    EXPECT_EQ(Bus().Listeners(Type::ShowVideo), (std::vector<IClientEventListener*>{&a, &b, &c}));

    // C leaves from its own handler; B and A, registered before it, still hear.
    c.leaveOnCall = true;
    Bus().DispatchClientEvent(Type::ShowVideo, {1, std::string("x")});
    EXPECT_EQ(trail, (std::vector<std::string>{"C:2", "B:2", "A:2"}));
    EXPECT_EQ(Bus().Listeners(Type::ShowVideo), (std::vector<IClientEventListener*>{&a, &b}));

    // Unregistering from one type leaves the other; unknown types and strangers do nothing.
    trail.clear();
    Bus().UnRegisterClientEventListener(Type::ShowVideo, &a);
    Bus().UnRegisterClientEventListener(Type::HideBanner, &a);
    Bus().UnRegisterClientEventListener(Type::ShowVideo, &c);
    Bus().DispatchClientEvent(Type::ShowInter, {});
    Bus().DispatchClientEvent(Type::ShowBanner, {});
    EXPECT_EQ(trail, (std::vector<std::string>{"A:0"}));
    EXPECT_EQ(Bus().Listeners(Type::ShowVideo), (std::vector<IClientEventListener*>{&b}));
}

TEST_F(EventBus, AListenerWhoseObjectIsGoneIsSkippedAndARestartEmptiesTheBus) {
    engine::GameObject* go = engine::GameObject::Create("Listening");
    auto* gone = go->AddComponent<ListeningComponent>();
    Listener stays("S", &trail);
    Bus().RegisterClientEventListener(Type::ReturnGame, &stays);
    Bus().RegisterClientEventListener(Type::ReturnGame, gone);
    engine::Destroy(go);
    H().Step();
    Bus().DispatchClientEvent(Type::ReturnGame, {});
    EXPECT_EQ(trail, (std::vector<std::string>{"S:0"}));
    EXPECT_EQ(Bus().Listeners(Type::ReturnGame), (std::vector<IClientEventListener*>{&stays}));

    ASSERT_TRUE(H().Restart());
    EXPECT_TRUE(EventManager::Instance()->Listeners(Type::ReturnGame).empty());
}
