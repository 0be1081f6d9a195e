#pragma once
// The hall's speech-balloon layer over the four seats: one balloon per seat,
// older ones stepped up by m_termY, shown only for the hall room in view,
// and the quest balloons rebuilt whenever the layer is enabled (a cleared
// quest's customer is sent out instead). Balloons are copies of the two
// templates; a missing template shows nothing and writes a log line. A
// balloon that removed itself stays in the list until the next balloon or
// rebuild and is skipped meanwhile.
#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class Area_Hall;

class Hall_Bill : public engine::Component {
    ENGINE_COMPONENT(Hall_Bill, engine::Component)
public:
    static constexpr int kSeats = 4;
    // Balloons stand this far above the customer's head.
    static constexpr float kAboveHead = 60.0f;

    // Takes the hall and makes the seats' chat texts, once.
    void Initiate();
    engine::Vector3 Get_Bill_Location(int seat) const;
    void Refresh_HallUI();
    // A line by text code: "toast" codes from the bill text table, item
    // codes from the customer's order lines and the "Common" template.
    void Init_ChatBox(const std::string& customer, const std::string& code, int seat, bool isSaving);
    // A ready text over the seat; only the position's height is used.
    void Init_ChatBox(const std::string& text, int seat, bool isSaving, engine::Vector3 position);
    void Init_ChatBox_Quest(const std::string& questCode, int seat, engine::Vector3 position, int itemCode);
    void RemoveChat_Index(int seat);
    void ResetChatboxPosition();
    // The template's leading "{...}" (or "...]") part replaced by content.
    static std::string MakeContext(const std::string& context, const std::string& content);

    engine::Handle<Area_Hall> m_Hall;
    engine::Handle<engine::GameObject> m_chatBox;
    engine::Handle<engine::GameObject> m_chatBox_Quest;
    std::vector<engine::Handle<engine::GameObject>> m_chatBoxList;
    std::array<std::string, kSeats> m_chat;
    engine::Handle<engine::GameObject> m_leftBillButton;
    engine::Handle<engine::GameObject> m_rightBillButton;
    float m_termY = 120.0f;
    float m_leftOffset = 40.0f;
    float m_rightOffset = 40.0f;
    bool m_isInit = false;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;

private:
    engine::GameObject* Make_Balloon(const engine::Handle<engine::GameObject>& source, engine::Vector3 position);
    bool SeatInView(int seat) const;
    std::string Line_ForCode(const std::string& customer, const std::string& code) const;
};
