#pragma once
// The two bill buttons over the hall and the bill popup they open. Each
// button keeps the four seats' orders and shows the current seat's tea and
// doll bills; the tea order is saved as "order_Tea<seat>" =
// "<customer>/<tea code>/<line>/<open count>". The popup shows a tea bill
// (the customer's lines and a recipe hint, revealed line by line) or a doll
// bill (the doll line and the ordered doll), takes a fee to reject the
// order, sells the ordered shelf doll, and prices dolls for the customers.
//
// Damage never stops a bill: a saved order whose fields do not read
// restores nothing, a customer without lines for the tea shows the common
// line and the hint, a missing recipe table leaves the hints as they were,
// and a doll material without a shop row is priced by a fixed rule, each
// with one log line.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/items/save_manager.h"

class Area_Hall;
class ButtonPopup;
class Hall_Customer;
class UI_Hall;

class Hall_BillPopupUI : public engine::Component {
    ENGINE_COMPONENT(Hall_BillPopupUI, engine::Component)
public:
    struct RecipeData {
        int m_itemCode = 0;
        int m_mustOrder = 0;  // read, nothing depends on it
        std::array<int, 5> m_matCode{};
        std::array<std::string, 3> m_matCategory;
    };
    // Rejecting costs 10 dollars for a tea bill and 20 for a doll bill.
    static constexpr int kTeaRejectFee = 1000;
    static constexpr int kDollRejectFee = 2000;
    // A bill line never grows wider than this, its label than kMaxLabelWidth.
    static constexpr int kMaxLineWidth = 660;
    static constexpr int kMaxLabelWidth = 560;
    static constexpr int kLineHeight = 50;
    // What a material without a dollar price adds to a doll's price.
    static constexpr int kUnpricedMaterial = 500;

    // A table line with its leading placeholder ("{Tea}") replaced: the name
    // followed by what comes after the first "}" (the whole line without one).
    static std::string FillPlaceholder(const std::string& line, const std::string& name);

    void InitBillPopup_Tea(const std::string& customerName, int seat, int lineNumber, const std::string& itemName);
    void Open_BillTea(int openCount);
    // Shows the first hidden line; false when every line was shown already.
    bool OpenChatBox();
    void Save_OpenCount();
    // The "Next" control: the next line, counted only when one was revealed.
    void OnClick_Next();
    void InitBillPopup_Doll(const std::string& customerName, int seat, const std::string& dollKey,
                            const std::string& dollName, const std::optional<SaveManager::SaveDollInfo>& remembered,
                            bool isSame);
    void OnClick_Reject();
    void OnClick_SellDoll();
    void OnClick_Empty();
    std::string Make_Hint(const std::string& itemName);
    void Load_JsonData();

    // Sale price of a doll in dollar hundredths; the customers pay it for a
    // doll handed over from the tray. 0 for a key without a doll.
    static int Calculate_DollPrice(const SaveManager::SaveDollInfo& doll);
    static int Calculate_DollPrice(const std::string& dollKey);
    // The item code of "Doll_<N>" when the five papers end in the same N and
    // every thread has the head paper's tint; -1 otherwise.
    static int JudgeSetDoll(const SaveManager::SaveDollInfo& doll);

    int Index() const { return m_index; }
    bool IsDoll() const { return m_isDoll; }
    int RejectFee() const { return m_isDoll ? kDollRejectFee : kTeaRejectFee; }
    // The popup's lines in order (copies of m_chatX).
    std::vector<engine::GameObject*> Lines() const;

    engine::Handle<Area_Hall> m_Hall;
    engine::Handle<engine::Transform> m_chatRoot;
    engine::Handle<engine::GameObject> m_chatX;
    engine::Handle<engine::GameObject> m_chatHint;
    engine::Handle<engine::GameObject> m_next;
    float m_fontSize = 40.0f;
    float m_emptySpace = 30.0f;
    engine::Handle<engine::Image> m_customerHeadImage;
    engine::Handle<engine::GameObject> m_button;
    engine::Handle<engine::SkeletonGraphic> m_doll;
    engine::Handle<ButtonPopup> m_rejectButton;
    std::vector<engine::Handle<engine::GameObject>> m_chatBoxList;
    std::string m_dollKey;
    int m_index = -1;
    bool m_isInit = false;
    bool m_isDoll = false;
    std::map<int, RecipeData> m_recipeDic;

public:  // life cycle
    void Awake() override;

private:
    void Take_Hall();
    // Shows the popup for a seat with no lines and the customer's head.
    void Begin(const std::string& customerName, int seat);
    void ClearLines();
    // A hidden line laid out for its text.
    engine::GameObject* AddLine(const std::string& text);
    void Update_Marker();
    void Restyle_AsHint(engine::GameObject* line);
    void Set_Buttons();
    Hall_Customer* SeatCustomer() const;
    void Close();
};

class Hall_BillButton : public engine::Component {
    ENGINE_COMPONENT(Hall_BillButton, engine::Component)
public:
    struct Info {
        std::string m_customerName;
        int m_itemCode = -1;
        std::string m_dollKey;
        std::string m_dollName;
        std::optional<SaveManager::SaveDollInfo> m_info;
        int m_menuDictNum = 0;
    };
    static std::string OrderKey(int seat) { return "order_Tea" + std::to_string(seat); }

    void Init_Tea(const std::string& customerName, int seat, int itemCode, int lineNumber);
    void Init_Doll(const std::string& customerName, int seat, const std::string& dollKey, const std::string& dollName);
    void Init(const std::string& customerName, int seat, int itemCode, int lineNumber, const std::string& dollKey,
              const std::string& dollName);
    bool Load_TeaBill(int seat);
    void Reset_Info(int seat);
    void Check_DollIsHere();
    int Get_OpenCount(int seat) const;
    void Increase_OpenCount(int seat);
    void Save_OrderTea(const std::string& customer, int teaCode, int lineNumber, int openCount);
    // Whether the doll stored under the key now is the remembered one: both
    // exist with equal name, hp, parts and threads.
    static bool Check_SameDoll(const std::string& dollKey, const std::optional<SaveManager::SaveDollInfo>& remembered);
    void OnClick_Tea();
    void OnClick_Doll();
    // The line a tea bill keeps: 0 while the planting tutorial is pending or
    // for the quest customer; at most 1 while spinning help is pending.
    static int TeaLine(const std::string& customerName, int lineNumber);
    // The seat's order record; null before its first order.
    const Info* InfoOf(int seat) const;
    // The badges of the seat shown now (each frame for the seat UI_Hall assigns).
    void Refresh_State();

    engine::Handle<UI_Hall> m_UI;
    int m_index = 0;
    std::optional<std::array<Info, 4>> infos;

public:  // life cycle
    void OnEnable() override;

private:
    Info& Record(int seat);
    void Remember_Doll(Info& info, const std::string& dollKey, const std::string& dollName);
    void Badge(const char* child, bool on);
    void ShowChild(const char* child, bool shown);
    Hall_BillPopupUI* Popup() const;
};
