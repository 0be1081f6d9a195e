#pragma once
// The request bubble of a hall customer who brings a quest: the first line of
// the quest's request with its random item filled in, sized to the text. It
// lives 60 s of game time (standing still while the game is paused); a press
// anywhere while it shows opens the note book on the quest page. Either way
// the customer then leaves and the bubble goes; the quest itself stays in
// progress. A quest the table lacks shows an empty bubble; a missing side,
// label or tail is skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "game/hall/bill_chat_box.h"
#include "game/ui/main/area_manager.h"

// The hall finds its balloons by seat as BillChatBox, hence the base; the
// base's own fields (m_index, m_fontSize, m_emptySpace, m_tail, m_context,
// m_time) serve this bubble too.
class ButtonQuestChat : public BillChatBox {
    ENGINE_COMPONENT(ButtonQuestChat, BillChatBox)
public:
    static constexpr int kBoxMin = 380;
    static constexpr int kBoxWide = 651;
    static constexpr int kBoxMax = 660;
    static constexpr int kTextMax = 560;
    static constexpr int kCutWidth = 1300;
    static constexpr float kLife = 60.0f;

    void Init(const std::string& questCode, int index, bool isLeft, int itemCode);
    // A press anywhere: the quest page, then the customer leaves.
    void OnClick();
    // The text up to its first line feed, cut with "..." when wider than kCutWidth.
    std::string MakeContext(const std::string& text) const;
    // Font units: a tag "<...>" counts one character, a space, "." or digit a third.
    int CalculateStringLength(std::string_view text) const;
    // Removal after m_time seconds; nothing starts it, the life in Update does the work.
    engine::Routine Timer();

    std::string m_questCode;
    int m_itemCode = -1;
    float m_fTimeDelta = kLife;
    AreaManager::Area_Flag m_flag = AreaManager::Area_Flag::Hall_First;

public:  // life cycle
    void Start() override {}
    void Update() override;

private:
    std::string FilledText() const;
    void SendCustomerOut() const;
    void Leave();  // the customer out, the bubble gone
    bool PressedNow() const;
    static void PressAll();
    uint64_t m_bornFrame = 0;
};
