#pragma once
// The item registry: every thing the player can own is one record of the
// item table, merged with the count saved in "ItemInfo.json". Dollars and
// hearts are the counts of the records "Dollar" and "Heart". Every change of a
// count is written through to the save at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/json.h"
#include "game/core/language_manager.h"
#include "game/core/singleton.h"

class ItemManager : public Singleton<ItemManager> {
    ENGINE_COMPONENT(ItemManager, engine::Component)

public:
    // Matched by name against the table's texts.
    enum class CATEGORY { Currency = 0, Cup = 1, tea_mat = 2, Tea = 3 };
    enum class TeaMat_SUB_CATEGORY { cup = 0, add, dilution, etc, nontea, fruittea, flowertea, tea };
    enum class SHOP_TYPE { currency = 0, material, interior, interior_deco, special };
    static std::string CategoryName(CATEGORY category);          // "tea_mat"
    static std::string SubCategoryName(TeaMat_SUB_CATEGORY sub);  // "dilution"
    static std::string ShopTypeName(SHOP_TYPE type);              // "interior_deco"

    // One item. Records are shared: callers keep and change the registry's own
    // objects (a shop sets m_isBuying, then saves through the save manager).
    // A text the row lacks is "", a number 0.
    class ItemInfo {
    public:
        int m_iItemCode = 0;
        std::string m_strCategory;
        std::string m_strSubCategory;
        std::string m_strVariableName;
        std::string m_strSubInfo;
        std::string m_strKorName;  // display name, in the table's language
        std::string m_strEngName;
        std::string m_strKorInfo;  // description shown in item popups
        std::string m_strSpineName;
        std::string m_strMainSpriteName;
        std::vector<std::string> m_colTint;  // hexadecimal colours without "#"; empty when the row has none
        int m_iPriceDollar = 0;              // hundredths of a dollar
        int m_iPriceHeart = 0;
        std::vector<int> m_iSpecialDollarPrice;
        std::vector<int> m_iSpecialHeartPrice;
        std::vector<int> m_iSpecialDollarCount;
        std::vector<int> m_iSpecialHeartCount;
        int m_iUsePrice = 0;                    // hundredths paid for each use
        std::vector<std::string> m_strShopType;  // SHOP_TYPE names; empty when the row has none
        std::string m_strNote;
        int m_iItemCount = 0;
        int m_iItemMaxCount = 0;  // above 0 caps what adding may reach
        bool m_isBuying = false;  // ever acquired
        int m_iEnduarance = 100;
        std::string m_strPrerequisite;
        bool m_canDelete = false;
    };
    using ItemInfoPtr = std::shared_ptr<ItemInfo>;

    // ---- look-up (each loads the table first when the registry is empty) ----
    // Nothing, with a log line, for a code the table lacks.
    ItemInfoPtr Get_ItemInfo(int code);
    // Nothing, silently, for a name the table lacks.
    ItemInfoPtr Get_ItemInfo(const std::string& variableName);
    // The count held of that item; 0 for a name the table lacks.
    int Get_ItemCount(const std::string& variableName);

    // ---- counts ----------------------------------------------------------------
    // Adds in 64 bits and saturates at the largest 32-bit count, then caps at the
    // maximum count; marks the item acquired; saves. False for no record.
    bool Add_Item(int code, uint32_t n);
    bool Add_Item(const ItemInfoPtr& info, uint32_t n);
    // No floor at 0: callers test the count first. Removing "HeartTea" spends
    // hearts. False, with a log line, for no record.
    bool Remove_Item(int code, int n);
    bool Remove_Item(int code);  // the whole count
    bool Remove_Item(const ItemInfoPtr& info, int n);
    // Durability := durability + delta (or := value), never below 0; saved.
    bool Change_Enduarance(int code, int delta);
    bool Change_Enduarance_Max(int code, int value);

    // ---- currencies ------------------------------------------------------------
    // Dollars in hundredths. Setting saves the record, redraws the money display
    // and reports the money achievements.
    int Dollar();
    void SetDollar(int value);
    // Setting below the current count stamps general "UseHeartDate : "; the
    // "HeartTea" count follows; saves "Heart" and redraws the money display.
    int Heart();
    void SetHeart(int value);
    // Adds hundredths earned to general "EarningAmount" (saturating) and reports
    // the earnings achievements reached. Nothing for 0 or less.
    void Dollar_Achivement(int amount);

    // ---- queries (registry order, or the order of the given codes) -----------
    std::vector<int> Get_ItemCodes_By_Category(const std::string& category);
    std::vector<int> Get_ItemCodes_By_Category(const std::vector<int>& codes, const std::string& category);
    std::vector<int> Get_ItemCodes_By_CategoryContains(const std::string& text);
    std::vector<ItemInfoPtr> Get_ItemInfos_By_Category(const std::string& category);
    // onlyBuy changes nothing.
    std::vector<int> Get_ItemCodes_By_SubCategory(const std::string& subCategory, bool onlyBuy);
    // "tea" also takes "flowertea"; "etc" also "nontea", "dilution" and "add".
    std::vector<int> Get_ItemCodes_By_SubCategory(const std::vector<int>& codes, const std::string& subCategory);
    std::vector<int> Get_ItemCodes_By_SubInfo(const std::string& category, const std::string& subCategory,
                                              const std::string& subInfo);
    // Tab names: the all-tab's text ("system_0136"), then each distinct
    // sub-category in order of first appearance.
    std::vector<std::string> Get_SubCategorys_InCategory(const std::vector<int>& codes);
    // The same for the codes of one category, without the sub-categories that
    // the grouping folds into "tea" and "etc".
    std::vector<std::string> Get_SubCategorys_InCategory(const std::vector<int>& codes, const std::string& category);
    std::vector<std::string> Get_Categorys_InShop(const std::vector<int>& codes);
    std::vector<std::string> Get_SubInfo_InCategory(const std::string& category);
    std::vector<int> Get_ItemCodes_By_ShopType(SHOP_TYPE type);

    // ---- development helpers (nothing in the game calls them) ---------------
    void Set_TestStarpowder();       // "Starpowder" := 3230, not saved
    void Save_TestDoll_Rabbit();     // doll slot "11"
    void Save_TestDoll_Bear();       // doll slot "12"

    // ---- loading ---------------------------------------------------------------
    // Replaces the registry with the table of that language. When the table
    // cannot be read the registry stays as it was; false then.
    bool Load_JsonData(LanguageManager::Language language);
    static std::string TableName(LanguageManager::Language language);  // "JsonItemData_eng.json"
    // Every record in table order.
    const std::vector<ItemInfoPtr>& Items() const { return m_itemList; }

protected:
    void Awake() override;
    void Start() override;

private:
    void EnsureLoaded();
    ItemInfoPtr Find(int code) const;
    ItemInfoPtr Find(const std::string& variableName) const;
    ItemInfoPtr FillRecord(const engine::Json& row, const std::string& table, size_t position) const;
    void TakeCurrencies();
    // The record of "Dollar" / "Heart" / "HeartTea", taken again after a late load.
    ItemInfoPtr DollarRecord();
    ItemInfoPtr HeartRecord();
    void MirrorHeartTea(int hearts);
    void Save(const ItemInfo& info) const;
    void RefreshMoney() const;
    void CountUse(const std::string& variableName) const;
    void Report_MoneyAchivement(int dollars) const;
    void Save_TestDoll(const std::string& slotKey, int pattern, const std::string& thread, const std::string& dollItem);

    // Code to record, in table order; the name index maps to codes.
    std::vector<ItemInfoPtr> m_itemList;
    std::unordered_map<int, ItemInfoPtr> m_itemDict;
    std::unordered_map<std::string, int> m_itemKeyDict;
    ItemInfoPtr m_iDollarInfo;
    ItemInfoPtr m_iHeartInfo;
};
