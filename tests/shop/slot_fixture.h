#pragma once
// Scene "Main" over a data folder like the shipped one whose currency and
// interior shop tables are small fixture tables, whose item table has the
// video and claim items the slots name, and whose popup tables hold the
// confirmations and interior cards the slots open (a confirmation's title
// is its own code, so a check reads which one opened).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "game/core/json_manager.h"
#include "game/items/item_manager.h"
#include "game/shop/store_items.h"
#include "tests/support/owned_items.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace slot_test {

namespace fs = std::filesystem;
using engine::Json;

inline Json CurrencyRow(int code, const char* category, const char* priceType, const char* price,
                        const char* tint = "") {
    return Json{{"ItemCode", code},      {"CategoryOutput", category}, {"SubCategoryOutput", "all"},
                {"SubInfo", ""},         {"PriceType", priceType},     {"Price", price},
                {"SellPrice", ""},       {"ColorTint", tint},          {"Prerequisite", ""},
                {"Note", ""},            {"Comment", ""}};
}

inline Json InteriorRow(int code, const char* priceType, const char* price) {
    return Json{{"ItemCode", std::to_string(code)}, {"CategoryOutput", "funiture"}, {"SubInfo", ""},
                {"Type", "interior"}, {"PriceType", priceType}, {"Price", price}, {"Comment", ""}, {"Note", ""}};
}

// Interior pieces of the fixture: each row of the money box's table has its own.
inline constexpr int kNoPrice = 20201, kSeason = 20501, kFreeDollar = 21003, kDollar = 20203, kHeart = 20204,
                     kNegative = 26001, kCashPiece = 20202, kOneOnly = 21004;

class SlotScene : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        UseFixture();
        FreshSave();
    }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static PopupManager& Texts() { return *PopupManager::instance(); }
    std::string Out(const std::string& code) { return Texts().GetOutputContext(code); }
    // The toast line shows that code's text.
    bool Toasted(const std::string& code) {
        return Active(ui_test::kToast) && TextAt(std::string(ui_test::kToast) + "/Text") == Out(code);
    }
    // The simple popup that opened, by its title (the fixture's titles are their codes).
    std::string SimpleOpen() {
        return Active(ui_test::kSimple) ? TextAt(std::string(ui_test::kSimple) + "/Title") : "";
    }
    // Closes whatever a purchase left open, as the blocker's tap would.
    void ClosePopups() {
        for (const char* path : {ui_test::kSimple, ui_test::kItem, "Canvas/PopupManager/PopupNotice",
                                 "Canvas/PopupManager/MoneyPop", "Canvas/PopupManager/HeartPop"})
            if (engine::GameObject* go = H().Find(path)) go->SetActive(false);
        Texts().Disable_RightBox();
        H().Step();
    }

    fs::path m_data;

private:
    void UseFixture() {
        m_data = testing_support::FreshDir(testing_support::TestName() + "-slots");
        testing_support::LinkShippedData(m_data, {"MySelfJson/JsonShopData_CurrencyShop_cn.json",
                                                  "MySelfJson/JsonShopData_Interior_cn.json",
                                                  "MySelfJson/JsonItemData_cn.json",
                                                  "MySelfJson/JsonSimplePopupData_cn.json", "Json/JsonItemPopup"});
        Write("MySelfJson/JsonShopData_CurrencyShop_cn.json", CurrencyRows());
        Write("MySelfJson/JsonShopData_Interior_cn.json", InteriorRows());
        Write("MySelfJson/JsonItemData_cn.json", ItemRows());
        Write("MySelfJson/JsonSimplePopupData_cn.json", SimplePopups());
        ASSERT_TRUE(engine::files::WriteAllAtomic((m_data / "Json" / "JsonItemPopup").string(),
                                                  JsonManager::EncryptionString(ItemCards().dump())));
        m_options.dataDir = m_data.string();
    }
    void Write(const std::string& path, const Json& rows) {
        ASSERT_TRUE(engine::files::WriteAllAtomic((m_data / path).string(), rows.dump(1)));
    }

    static Json CurrencyRows() {
        return Json::array({
            CurrencyRow(204, "currency", "dollar", "100"),  // the free heart; its row price must never be paid
            CurrencyRow(206, "currency", "cash", "0,0"),
            CurrencyRow(211, "currency", "heart", "10"),
            CurrencyRow(214, "currency", "cash", "0"),
            CurrencyRow(301, "Item", "heart", "5"),
            CurrencyRow(311, "package", "heart", "3"),
            CurrencyRow(317, "Item", "cash", "0"),
            CurrencyRow(503, "Item", "heart", "80"),
            CurrencyRow(507, "Item", "dollar", "100000"),
            CurrencyRow(702, "package", "dollar", "2500", "F98060"),
            CurrencyRow(704, "package", "cash", "0"),
            CurrencyRow(902, "Item", "dollar", "10000"),
            CurrencyRow(905, "Item", "free", "0"),
            CurrencyRow(908, "Item", "heart", "10"),
            CurrencyRow(911, "Item", "heart", "5"),
            CurrencyRow(9009, "Item", "cash", "0"),
            CurrencyRow(1101, "Item", "dollar", "150"),
            CurrencyRow(1102, "Item", "dollar", "0"),
        });
    }
    static Json InteriorRows() {
        return Json::array({InteriorRow(kNoPrice, "dollar", ""), InteriorRow(kSeason, "sesson", "0"),
                            InteriorRow(kFreeDollar, "dollar", "0"), InteriorRow(kDollar, "dollar", "6000"),
                            InteriorRow(kHeart, "heart", "40"), InteriorRow(kNegative, "dollar", "-5"),
                            InteriorRow(kCashPiece, "cash", "500"), InteriorRow(kOneOnly, "dollar", "6000")});
    }
    static Json ItemRows() {
        Json rows = testing_support::ShippedTable("MySelfJson/JsonItemData_cn.json");
        for (Json& row : rows)
            if (row.at("ItemCode") == kDollar) {  // sold back for both currencies
                row["DollarPrice"] = 10000;
                row["HeartPrice"] = 10;
            }
        return rows;
    }
    static Json SimplePopups() {
        Json rows = testing_support::ShippedTable("MySelfJson/JsonSimplePopupData_cn.json");
        for (const char* code : {"simplepopup30", "simplepopup35", "simplepopup45", "simplepopup97"})
            rows[code] = Json{{"IconImage", ""},          {"TitleCode", code},      {"ContentCode", "_"},
                              {"PriceType", ""},          {"PackageName", ""},      {"Buffcount", ""},
                              {"LeftButtonCode", "caption_later"}, {"LeftButtonSmallCode", ""},
                              {"LeftButtonType", "button_normal"}, {"LeftButtonIcon", ""},
                              {"RightButtonCode", "caption_buy"},  {"RightButtonSmallCode", ""},
                              {"RightButtonOutline", "button_green"}, {"RightButtonIcon", ""}, {"Note", ""}};
        return rows;
    }
    static Json ItemCards() {
        Json rows = testing_support::ShippedTable("JsonPlain/JsonItemPopup.json");
        const Json like = rows.at(0);
        for (const char* code : {"ItemPopup0009", "ItemPopup0010", "ItemPopup0011", "ItemPopup0012", "ItemPopup0013",
                                 "ItemPopup0014", "ItemPopup0015", "ItemPopup0016", "ItemPopup0022", "ItemPopup0030"}) {
            Json row = like;
            row["Code"] = code;
            row["TitleCode"] = code;
            row["LeftButtonCode"] = "caption_place";
            row["RightButtonCode"] = "caption_buy";
            rows.push_back(row);
        }
        return rows;
    }
};

}  // namespace slot_test
