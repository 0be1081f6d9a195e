#pragma once
// The note book's customer page: one entry "Customer_<code>" per customer of
// the profile table, with portrait, short text and how much of the story is
// open ("Percent", "Gauge"), and the detail popup with the customer's figure
// standing still, the long text and one box per story and chat chapter.
// Built each time the page is shown, destroyed when it is hidden.
//
// How it fails: a customer without a profile row is listed by code alone; a
// customer without story chapters shows 0 % and no story box, one without
// chat chapters no ribbon; a figure the resources lack stays empty.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"

class CustomerListBookUI : public engine::Component {
    ENGINE_COMPONENT(CustomerListBookUI, engine::Component)
public:
    struct CustomerInfo {
        std::string m_strName;
        std::string m_customerCode;
        std::string m_strSimpleInfoText;
        std::string m_strDetailText;
        int m_gazePercent = 0;
    };

    void Init();
    void ClearList();
    void AddCustomerList(const std::string& name, const std::string& simpleInfo, const std::string& detail,
                         const std::string& code, int percent, bool found);
    // Taps every entry of the customer; nothing for a code no entry carries.
    void Open_Popup(const std::string& customerCode);
    void ShowPopup(const CustomerInfo& info);
    const std::vector<CustomerInfo>& Customers() const { return m_customerInfoList; }

    engine::Handle<engine::GameObject> m_customerSlot;
    engine::Handle<engine::GameObject> m_customerDetailPopup;
    engine::Handle<engine::Transform> m_customerRoot;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    void HidePopup();

    std::vector<CustomerInfo> m_customerInfoList;
    std::vector<engine::Handle<engine::GameObject>> m_customerBookList;
};

class CustomerButtonUI : public engine::Component {
    ENGINE_COMPONENT(CustomerButtonUI, engine::Component)
public:
    void SetCutomerInfo(const CustomerListBookUI::CustomerInfo& info, bool found);
    void OnClick();
    bool IsCustomerRight(const std::string& customerCode) const { return m_info.m_customerCode == customerCode; }
    void BindButton();

    engine::Handle<engine::Image> m_customerImage;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_detailText;
    engine::Handle<engine::Image> m_gaugeImage;
    engine::Handle<engine::Text> m_gazeText;

private:
    CustomerListBookUI::CustomerInfo m_info;
    bool m_isFounded = false;
};

class CustomerPopupUI : public engine::Component {
    ENGINE_COMPONENT(CustomerPopupUI, engine::Component)
public:
    void DesplayCustomerInfo(const CustomerListBookUI::CustomerInfo& info);
    void Init_TalkHistroy(const std::string& customerCode);
    void Clear_ChatBox();
    const CustomerListBookUI::CustomerInfo& Info() const { return m_info; }

    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_detailText;
    engine::Handle<engine::SkeletonGraphic> m_spine;
    engine::Handle<engine::GameObject> m_chatBox;
    engine::Handle<engine::GameObject> m_chatRibbon;
    engine::Handle<engine::Transform> m_chatBoxRoot_Story;
    engine::Handle<engine::Transform> m_chatBoxRoot_Chat;

private:
    void InitChatBox(int number, const std::string& code, const std::string& chapter, bool isOpen, bool isDisplay);
    void InitChatBox_Chat(int number, const std::string& code, const std::string& chapter, bool isOpen, bool isDisplay);
    engine::GameObject* CloneBox(engine::Transform* root, const std::string& name);
    void ShowFigure(const std::string& code);

    std::vector<engine::Handle<engine::GameObject>> m_chatBoxList;
    CustomerListBookUI::CustomerInfo m_info;
};
