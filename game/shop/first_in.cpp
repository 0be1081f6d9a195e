#include "game/shop/first_in.h"

#include "game/shop/sdk_manager.h"
#include "game/shop/sdk_test_panels.h"
#include "platform/sdk_aggregator.h"

ENGINE_REGISTER(FirstIn) {}

namespace {

using Aggregator = platform::SdkAggregator;
using Kind = Aggregator::SignalKind;

enum class Level { Info, Error };

// One result: the aggregator's own pair of lines, then what it does to the flag.
struct SignalRow {
    Kind kind;
    Level level;
    const char* chinese;
    const char* english;
    int setsFlag;  // 1 sets, 0 clears, -1 leaves it
};

constexpr SignalRow kSignals[] = {
    {Kind::LoginSuccess, Level::Info, "登录成功,进入游戏...", "Login successful, enter the game...", 1},
    {Kind::LoginFailure, Level::Error, "登录失败！", "Login failed!", -1},
    {Kind::InitSuccess, Level::Info, "初始化成功，登录游戏", "SDK Initialization succeeded. Login to the game", -1},
    {Kind::InitFailure, Level::Error, "SDK初始化失败！", "SDK initialization failed!", -1},
    {Kind::SwitchAccount, Level::Error, "切换账号成功！", "Account switching succeeded", 0},
    {Kind::Logout, Level::Error, "登出账号成功！", "Account logout succeeded", 0},
};

void Say(Level level, const std::string& line) {
    if (level == Level::Error)
        engine::Debug::LogError(line);
    else
        engine::Debug::Log(line);
}

// The handler of one row; it reaches the aggregator that runs when it is
// called, so a handler never outlives the engine it was made for.
Aggregator::Signal HandlerOf(const SignalRow& row) {
    return [row] {
        Say(row.level, row.chinese);
        Say(row.level, row.english);
        if (row.setsFlag < 0) return;
        if (Aggregator* sdk = Aggregator::Current()) sdk->SetLoggedIn(row.setsFlag == 1);
    };
}

}  // namespace

void FirstIn::InstallHandlers() {
    Aggregator* sdk = Aggregator::Current();
    if (!sdk) {
        engine::Debug::LogWarning("FirstIn: no SDK aggregator runs; the login handlers are not installed");
        return;
    }
    // Made once per process: the same six handlers each time they are installed.
    static const std::vector<std::pair<Kind, Aggregator::Signal>> handlers = [] {
        std::vector<std::pair<Kind, Aggregator::Signal>> made;
        for (const SignalRow& row : kSignals) made.emplace_back(row.kind, HandlerOf(row));
        return made;
    }();
    for (const auto& [kind, handler] : handlers) sdk->SetSignalHandler(kind, handler);
}

void FirstIn::Awake() { InstallHandlers(); }

void FirstIn::Start() {
    PlaceSdkTestCanvas();
    StartRoutine("Login", LoginRoutine());
}

engine::Routine FirstIn::LoginRoutine() {
    co_await engine::WaitForSeconds(kLoginDelay);
    const Aggregator* sdk = Aggregator::Current();
    if (sdk && sdk->IsLoggedIn()) co_return;
    SDKManager::Instance()->Login();
    engine::DontDestroyOnLoad(gameObject());
}
