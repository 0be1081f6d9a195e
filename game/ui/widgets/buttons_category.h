#pragma once
// The category and sub-category tabs of the shops, the bag, the doll
// accessory editor, the post box and the option screen, with their captions.
//
// A tab hands its code to the screen that owns its row. Owners in later
// folders (the accessory editor, the bag, the post box) answer through
// TabOwner on one of their components; the shop is reached through the shop
// service. A code without a caption shows as the code itself.
#include <string>

#include "engine/ui/ui.h"

// What a tab row's owner takes from its tabs.
class TabOwner {
public:
    enum class Kind { DollAcc, Bag, Post };
    virtual ~TabOwner() = default;
    virtual Kind TabOwnerKind() const = 0;
    virtual void Change_Category(const std::string& category) {}
    virtual void ChangeSubCategory(const std::string& category, const std::string& subCategory) {}
    // The post box rebuilds its mail list for the category.
    virtual void Init_Mail(const std::string& category) {}
    // The accessory editor's "+" entry without a list opens the random
    // decoration shop.
    virtual void OnClick_GotoDecoShop() {}
};

// The nearest owner of that kind among the object and its parents.
TabOwner* FindTabOwner(const engine::GameObject* from, TabOwner::Kind kind);

class ButtonCategory : public engine::Component {
    ENGINE_COMPONENT(ButtonCategory, engine::Component)
public:
    static constexpr const char* kIconPrefix = "icon_shop_";
    static constexpr engine::Color kIconGrey{158.0f / 255.0f, 169.0f / 255.0f, 165.0f / 255.0f, 1.0f};

    static std::string TranslateCategory_Kor(const std::string& code);
    const std::string& CATEGORY() const { return m_category; }

    void ClickCategoryButton();
    void OnClick_MailCategoryButton();
    void SetCategory(const std::string& code);
    void ChangeColor_Select();
    void ChangeColor_Default();

    engine::Handle<engine::Text> m_categoryNameText;
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::GameObject> m_select;
    std::string m_category;

    void Start() override;
};

class ButtonSubCategory : public engine::Component {
    ENGINE_COMPONENT(ButtonSubCategory, engine::Component)
public:
    static std::string TranslateCategory_Kor(const std::string& code);

    void ClickSubCategoryButton();
    void SetSubCategory(const std::string& category, const std::string& subCategory);
    void ChangeColor_Select();
    void ChangeColor_Default();

    engine::Handle<engine::Text> m_categoryNameText;
    std::string m_category;
    std::string m_subCategory;

    void Start() override;
};

// Switches off the "new" badge among a tab's children, hidden ones included.
void ClearTabNewIcon(const engine::Component* tab);
