#pragma once
// The login gate of scene "Main": at creation it installs the game's handlers
// for the SDK aggregator's login, initialisation, account-switch and logout
// results (each only logs, and keeps the aggregator's logged-in flag), and
// half a second after its start asks the SDK facade for a login unless one is
// already reported. The game never waits for the login: a payment attempted
// while logged out starts it again.
//
// How it fails: a failed login or initialisation is only logged; without an
// aggregator nothing is installed and the login call is the facade's logged
// no-op. Another caller installing a handler for one of these results
// replaces the gate's, since each result slot holds one handler.
//
// Its start also places the maintainer's SDK test canvas when sdk.panel is on
// (see sdk_test_panels.h): the gate is the one SDK object every start of
// "Main" carries.
#include "engine/core/engine.h"
#include "engine/core/routine.h"

class FirstIn : public engine::Component {
    ENGINE_COMPONENT(FirstIn, engine::Component)
public:
    static constexpr float kLoginDelay = 0.5f;

    // The six handlers into the running aggregator's result slots.
    static void InstallHandlers();

    // Waits kLoginDelay; logged out: a login, and this object is kept across
    // scene loads; logged in: nothing.
    engine::Routine LoginRoutine();

public:  // life cycle
    void Awake() override;
    void Start() override;
};
