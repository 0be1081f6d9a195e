#pragma once
// The game manager of scene "Main": the game-wide engine settings, the store
// that installed the game, the quit question on the back key, the review
// timer saved on pause and quit, and the opening tutorial of a new game.
#include "engine/core/routine.h"
#include "game/core/singleton.h"

class GameManager : public Singleton<GameManager> {
    ENGINE_COMPONENT(GameManager, engine::Component)
public:
    enum class Market { Google = 0, Onestore = 1, Other = 2 };

    // The store that installed the game, from the installer's package name;
    // no name or an unknown one gives Other. Also kept in m_eMarket.
    Market Get_Market();
    static Market MarketOf(const std::string& installerName);
    static std::string Get_MarketName(Market market);

    // A saved game frees the areas; a new one starts the opening tutorial.
    void Start_Tuto();
    // Starts the opening tutorial at the end of the current frame.
    engine::Routine TutoStart();
    // Bound to a control: the opening tutorial whatever the save says.
    void TutoForcedStert();
    // Re-enables the blocker's button and opens the first hall again.
    void Reset_Hall();
    void Pause_Hall();

    bool FOCUS() const { return isFocus; }
    // Also the game clock's focus.
    void SetFOCUS(bool value);

    Market m_eMarket = Market::Other;
    float m_fReviewTime = 600.0f;
    bool m_isRivewShow = false;
    bool isFocus = true;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    // Nothing is open over the main screen: no popup, book, how-to page,
    // shop, adventure, yarn bowl, option or season-pass screen, doll panel,
    // today's-menu popup or re-sale screen.
    bool NothingOpen() const;
    void Ask_Quit();
    void Save_ReviewTime();
};
