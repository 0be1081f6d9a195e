#pragma once
// The sign board of the doll workshop: open, closed, fast or slow. Each mode
// sets the first hall's open flag and its arrival factor, saves itself as
// general "SignBoard" and may toast. FAST needs "item_faster" or a watched
// video (300 s of engine time); without either the hall closes and "CLOSE"
// is saved. A restore ends a running rewarded fast mode before it applies the
// saved mode, so a saved "FAST" never stays fast without the item. Without a
// first hall the board still shows and saves its mode.
#include <string>

#include "engine/world/world.h"

class Area_Hall;

class SignBoard : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(SignBoard, engine::Component)
public:
    enum class Mode { PLAY = 0, STOP = 1, FAST = 2, SLOW = 3 };
    static constexpr float kFastAdSeconds = 300.0f;
    static constexpr const char* kSaveKey = "SignBoard";
    static constexpr const char* kFasterItem = "item_faster";
    static constexpr const char* kFirstQuest = "MQuest_0001";

    void Play() { Apply(Mode::PLAY); }
    void Stop() { Apply(Mode::STOP); }
    void Fast() { Apply(Mode::FAST); }
    void Slow() { Apply(Mode::SLOW); }
    // The current mode again (after a story scene or the tutorial mode).
    void Set_Re() { Apply(m_mode); }
    void Set_Fast_AD();
    float Get_Time() const { return m_currentTime; }
    // "00:00" for nothing left, else minutes and seconds, the seconds counted up.
    static std::string SetTimerText(float seconds);
    // The saved mode; also run when the workshop reloads its data.
    void Restore();

    engine::Handle<engine::TextMesh> m_text;
    engine::Handle<engine::TextMesh> m_timeText;
    engine::Handle<engine::SpriteRenderer> m_board;
    engine::Handle<engine::SpriteRenderer> m_playButton;
    engine::Handle<engine::SpriteRenderer> m_stopButton;
    engine::Handle<engine::SpriteRenderer> m_fastButton;
    engine::Handle<engine::GameObject> m_buyIcon;
    Mode m_mode = Mode::PLAY;
    bool m_isFast_AD = false;
    float m_currentTime = 0.0f;
    bool m_isClick = false;
    bool m_isFirst = true;

public:  // life cycle
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseExit() override;
    void OnMouseUpAsButton() override;

private:
    void Apply(Mode mode);
    // FAST without the item and without a video: the hall closes.
    bool CanRunFast() const;
    void ShowButtons(Mode activeButton);
    void ReportFirstQuest();
    void Step_FastAd();
};

// One of the board's buttons: a press applies its mode.
class SignBoard_Button : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(SignBoard_Button, engine::Component)
public:
    enum class Mode { PLAY = 0, STOP = 1, FAST = 2 };

    engine::Handle<SignBoard> m_signBoard;
    engine::Handle<engine::SpriteRenderer> m_sprite;
    Mode m_mode = Mode::PLAY;

public:  // life cycle
    void OnEnable() override;
    void OnMouseDown() override;
};
