#pragma once
// The weekly re-sale event: seven past seasons' bundles, one a week from
// 1 December 2021 to 18 January 2022 (game days: the clock plus 9 hours).
// Knows the weeks, reads the re-sale table once, tells the current week,
// checks and grants bought bundles (the purchase manager's success hands the
// product id to Buy_Product) and opens and closes the two re-sale screens.
//
// How it fails: a missing or unreadable table leaves every dictionary empty,
// so nothing is shown or sold. An item the player owns and may own only once
// is refunded from its table row; one without a usable refund row is
// refused by the check, skipped by grants, and stops a sub-package before
// anything is granted. Data faults go to the debug log, never a throw.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "game/core/language_manager.h"
#include "game/core/singleton.h"
#include "game/items/item_manager.h"

class ReproductManager : public Singleton<ReproductManager> {
    ENGINE_COMPONENT(ReproductManager, engine::Component)
public:
    // Each enumerator is its week's all-in-one bundle's item variable name.
    enum class PACKAGE_NAME {
        package_all_2104 = 0, package_all_2105, package_all_2107, package_all_2108,
        package_all_2109, package_all_2110, package_all_2111, END
    };
    // One item of a bundle: the refund when it is already owned.
    struct ItemData {
        int m_itemCode = 0;
        int m_itemCount = 0;
        std::string m_priceType;  // "heart" or "Dollar"
        int m_price = 0;          // hearts whole, dollars in hundredths
    };
    // One all-in-one bundle.
    struct PackageData {
        std::string m_packageCode;  // picture code: "icon_" + code, the vote row
        std::string m_colorCode;    // hex digits without "#"
        std::string m_packageName;  // title
    };
    // What a purchase does with one item of a bundle; one rule for the
    // check, the grants and the screens' warnings.
    enum class Verdict {
        NoRecord,     // the item table lacks the code
        Grant,        // added again
        Refund,       // owned and once-only: its row's price comes back
        NoRefundRow,  // owned and once-only, but the table gives no price
        BadPrice,     // owned and once-only, price type neither "heart" nor "Dollar"
    };
    static Verdict Classify(const ItemManager::ItemInfo* record, const ItemData* data);

    // A week's first and last game day, yyyyMMdd.
    using Window = std::pair<int, int>;
    // The week holding a game day; END outside every week.
    static PACKAGE_NAME WeekOf(int gameDay);
    static std::string NameOf(PACKAGE_NAME week);  // "package_all_2104"; "END"

    using ItemList = std::vector<std::pair<int, int>>;          // code, count in table order
    using ItemDataList = std::vector<ItemData>;                  // table order
    std::map<std::string, ItemList>& ItemDict();
    std::map<std::string, ItemDataList>& ItemDataDict();
    std::map<std::string, PackageData>& PackageDict();
    // Fills the dictionaries from table rows; nothing when bundles are held.
    void Take_Rows(const engine::Json& rows);

    void Start() override;
    void Update() override;

    PACKAGE_NAME CurrentPackageName() const { return m_currentPackageName; }
    // "end" for END, else the week's season number ("2104").
    const std::string& CurrentPackageCode();
    void Init_ReproductManager();
    void Set_Date();
    void Check_Day();
    std::optional<Window> Get_Date(const std::string& packageName) const;
    static std::string Get_Title(LanguageManager::Language language, const std::string& packageCode);

    void TurnOff_ReproductUI();
    // False while the re-sale list or screen is shown.
    bool IsClose_ReproductUI() const;
    // Shows the bundle screen unless no week runs.
    void Open_Reproduct();
    void Open_ReproductList();

    bool Buy_Checker(int itemCode);
    bool Buy_Checker(const std::string& packageName);
    bool Buy_Product(int itemCode);
    bool Buy_Product(const std::string& packageName);
    bool Pack_Product(const std::string& packageName);

    // What a purchase of a sub-package would refund: the owned once-only
    // items with a usable refund row, their names and the sums. Sorted by
    // Classify, as the check and the grants sort them; other owned
    // once-only items and unknown codes are left out with a log line.
    struct Overlap {
        std::vector<std::string> names;
        int hearts = 0;
        int dollars = 0;  // hundredths
    };
    void Collect_Overlap(const std::string& packageName, Overlap& into);
    // The part of a bundle or sub-package name after its last "_" (the season, "2104").
    static std::string SuffixOf(const std::string& name);
    // The sub-package names of a bundle's season, tea, doll, interior.
    static std::vector<std::string> SubPackageNames(const std::string& season);
    // The bundle or sub-package's own item is owned.
    static bool IsOwned(const std::string& name);

    engine::Handle<engine::GameObject> m_reproductUI;
    engine::Handle<engine::GameObject> m_reproductListUI;
    PACKAGE_NAME m_currentPackageName = PACKAGE_NAME::END;

private:
    void GetReProductDataFromJson();
    const ItemData* Find_ItemData(const std::string& packageName, int code);
    // Sorts one list's items: refunds into `refunds`, grant items to `grant`
    // (none: only sorted), the rest skipped with a log line.
    void Sort_List(const std::string& packageName, Overlap& refunds,
                   const std::function<void(const ItemManager::ItemInfoPtr&, int)>& grant);
    void Finish(const std::string& packageName, const Overlap& refunds);

    std::string m_currentPackageCode;
    std::vector<Window> m_dates;
    std::map<std::string, ItemList> m_itemDict;
    std::map<std::string, ItemDataList> m_itemDataDict;
    std::map<std::string, PackageData> m_packageDict;
    bool m_read = false;
};
