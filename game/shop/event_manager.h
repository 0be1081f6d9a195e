#pragma once
// The client event bus between the game and the SDK glue: listeners register
// for an event type, and a dispatch hands the type and its parameters to
// every listener of that type, the most recently registered first. It lives
// as a global object, so it survives scene loads; a restart of the game
// empties it.
//
// How it fails: a repeated registration is logged and ignored; unregistering
// what is not registered does nothing; a listener that is a scene component is
// held by handle and skipped (and dropped) once its object is gone, so a
// destroyed listener is never called.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/singleton.h"

enum class ClientEventType { ReturnGame = 0, ShowBanner = 1, HideBanner = 2, ShowInter = 3, ShowVideo = 4,
                             ShowBigNative = 5 };

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    virtual void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) = 0;
};

class EventManager : public GlobalObject<EventManager> {
public:
    static const char* TypeName(ClientEventType type);

    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void DispatchClientEvent(ClientEventType type, const std::vector<std::any>& param);
    // The listeners of a type still there, in registration order (tests, scripts).
    std::vector<IClientEventListener*> Listeners(ClientEventType type) const;

private:
    struct Entry {
        IClientEventListener* listener = nullptr;  // identity; called only while `component` lives, if it is one
        engine::Handle<engine::Component> component;
        bool isComponent = false;
        bool Gone() const { return isComponent && !component.get(); }
    };
    std::map<ClientEventType, std::vector<Entry>> _clientEventListener;
};
