#pragma once
// One chapter box of the customer popup, a speech balloon: an open chapter
// shows its title and replays on a tap; the first closed story chapter and
// every closed chat list what the customer still asks for, with the progress
// its records ("<customer>_require", "_present" and their "Chat" twins) show;
// other closed story chapters show "???" on grey. Hana's diary boxes list her
// counters against their thresholds. The box sizes itself to its lines.
//
// How it fails: a chapter the tables lack shows its key as title and no
// requirement (logged); a count in a record or requirement that is no number
// reads 0 (logged), an empty count reads 1; an item the registry lacks gives
// no line, and with no line at all the box shows an empty text. Nothing here
// throws.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/database_manager.h"

class StoryChatBox : public engine::Component {
    ENGINE_COMPONENT(StoryChatBox, engine::Component)
public:
    // Box sizes: a fixed width, one height step per line and one for the margin.
    static constexpr float kBoxWidth = 660.0f;
    static constexpr float kTextWidth = 560.0f;
    static constexpr float kLineHeight = 50.0f;
    // A line this wide or wider counts extra lines of height.
    static constexpr int kWrapWidth = 620;

    // A story or diary chapter; _num counted from 1 (0 or less: no label).
    void Init(int _num, const std::string& _customerName, const std::string& _chapterName, bool _isOpen,
              bool _isDisplay);
    void Init_Chat(const std::string& _customerName, const std::string& _chapterName, bool _isOpen, bool _isDisplay);
    void OnClick();
    bool IsOpen() const { return m_isOpen; }

    void Set_Box(const std::string& title, bool isOpen, const std::string& requireKey, const std::string& presentKey,
                 bool isDisplay);
    void Set_Box_forHana(const std::string& chapter, const std::string& title, bool isOpen, bool isDisplay);
    // The progress shown for one requirement name over split records.
    static std::string Get_Count_Text(const std::vector<std::string>& records, const std::string& name);
    void Calculate_ChatBox(const std::vector<std::string>& lines, const std::string& text);
    // Pixels of a line: a rich-text tag counts as one character, a space, "."
    // or digit a third of one.
    int CalculateStringLength(const std::string& line) const;

    std::string m_customerName;
    std::string m_chapterName;
    bool m_isOpen = false;
    bool m_isChat = false;
    float m_fontSize = 34.0f;
    float m_emptySpace = 50.0f;
    DataBaseManager::RequireInfo m_requireInfo;
    engine::Handle<engine::Text> m_contextText;
    engine::Handle<engine::Text> m_chapterText;

private:
    void Show_Title(const std::string& title);
    void Show_Unknown();
    void Show_Requirements(std::string list);
    void Paint(engine::Color body);
    std::string RequireLines(const std::string& requireKey, const std::string& presentKey) const;
    std::string HanaLines(const std::string& chapter) const;
    int Threshold(const std::string& chapter, size_t position) const;
};
