#include "game/core/tables/shop_rows.h"

std::span<const ColumnRule<CurrencyShopData>> TableColumns<CurrencyShopData>::Get() {
    using R = CurrencyShopData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("ItemCode", &R::Itemcode),
        TextColumn<R>("CategoryOutput", &R::Categoryoutput),
        TextColumn<R>("SubCategoryOutput", &R::Subcategoryoutput),
        TextColumn<R>("SubInfo", &R::Subinfo),
        TextColumn<R>("PriceType", &R::Pricetype),
        ListColumn<R>("Price", &R::Price),
        TextColumn<R>("SellPrice", &R::Sellprice),
        TextColumn<R>("ColorTint", &R::Colortint),
        TextColumn<R>("Prerequisite", &R::Prerequisite),
        TextColumn<R>("Note", &R::Note),
        TextColumn<R>("Comment", &R::Comment),
    };
    return kColumns;
}

std::span<const ColumnRule<MateriorShopData>> TableColumns<MateriorShopData>::Get() {
    using R = MateriorShopData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("ItemCode", &R::Itemcode),
        TextColumn<R>("CategoryOutput", &R::Categoryoutput),
        TextColumn<R>("SubCategoryOutput", &R::Subcategoryoutput),
        TextColumn<R>("SubInfo", &R::Subinfo),
        TextColumn<R>("Type", &R::Type),
        TextColumn<R>("PriceType", &R::Pricetype),
        ListColumn<R>("Price", &R::Price),
        TextColumn<R>("ColorTint", &R::Colortint),
        TextColumn<R>("Prerequisite", &R::Prerequisite),
        TextColumn<R>("Note", &R::Note),
        TextColumn<R>("Comment", &R::Comment),
    };
    return kColumns;
}

std::span<const ColumnRule<InteriorShopData>> TableColumns<InteriorShopData>::Get() {
    using R = InteriorShopData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("ItemCode", &R::Itemcode),
        TextColumn<R>("CategoryOutput", &R::Categoryoutput),
        TextColumn<R>("SubInfo", &R::Subinfo),
        TextColumn<R>("Type", &R::Type),
        TextColumn<R>("PriceType", &R::Pricetype),
        TextColumn<R>("Price", &R::Price),
        TextColumn<R>("Note", &R::Note),
        TextColumn<R>("Comment", &R::Comment),
    };
    return kColumns;
}

std::span<const ColumnRule<SpecialShopData>> TableColumns<SpecialShopData>::Get() {
    using R = SpecialShopData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("ItemCode", &R::Itemcode),
        TextColumn<R>("Category", &R::Category),
        ListColumn<R>("SpecDollarPrice", &R::Spedollarprice),
        ListColumn<R>("DollarCount", &R::Dollarcount),
        ListColumn<R>("SpecHeartPrice", &R::Speheartprice),
        ListColumn<R>("HeartCount", &R::Heartcount),
        TextColumn<R>("Note", &R::Note),
        TextColumn<R>("Comment", &R::Comment),
    };
    return kColumns;
}

std::span<const ColumnRule<PackageData>> TableColumns<PackageData>::Get() {
    using R = PackageData;
    constexpr auto C = TextReading::Count;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Code", &R::Code),
        TextColumn<R>("ItemCode_1", &R::Itemcode1),
        TextColumn<R>("Count_1", &R::Count1, C),
        TextColumn<R>("ItemCode_2", &R::Itemcode2),
        TextColumn<R>("Count_2", &R::Count2, C),
        TextColumn<R>("ItemCode_3", &R::Itemcode3),
        TextColumn<R>("Count_3", &R::Count3, C),
        TextColumn<R>("ItemCode_4", &R::Itemcode4),
        TextColumn<R>("Count_4", &R::Count4, C),
        TextColumn<R>("ItemCode_5", &R::Itemcode5),
        TextColumn<R>("Count_5", &R::Count5, C),
        TextColumn<R>("ItemCode_6", &R::Itemcode6),
        TextColumn<R>("Count_6", &R::Count6, C),
        TextColumn<R>("ItemCode_7", &R::Itemcode7),
        TextColumn<R>("Count_7", &R::Count7, C),
    };
    return kColumns;
}

std::span<const ColumnRule<RandomDolldecoData>> TableColumns<RandomDolldecoData>::Get() {
    using R = RandomDolldecoData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("SubCategory", &R::Subcategory),
        TextColumn<R>("ItemCode", &R::Itemcode),
        TextColumn<R>("Context", &R::Context),
        TextColumn<R>("Rate", &R::Rate),
        TextColumn<R>("Note", &R::Note),
    };
    return kColumns;
}

std::span<const ColumnRule<RandomYarnbowlData>> TableColumns<RandomYarnbowlData>::Get() {
    using R = RandomYarnbowlData;
    static const ColumnRule<R> kColumns[] = {
        TextColumn<R>("Category", &R::Category),
        TextColumn<R>("SubCategory", &R::Subcategory),
        TextColumn<R>("ItemCode", &R::Itemcode),
        TextColumn<R>("Rate", &R::Rate),
        TextColumn<R>("Count", &R::Count),
    };
    return kColumns;
}

void LoadDollDecoShop(const engine::Json* table, std::string_view subcategory,
                      RowMap<int, RandomDolldecoData>& rows, std::vector<int>& codes) {
    if (!table) return;
    // The code list is rebuilt together with the rows: appending to the old
    // list would repeat every code on each reload.
    RowMap<int, RandomDolldecoData> fresh;
    LoadKeyed(*table, fresh,
              {.table = "JsonShopData_DollDeco.json",
               .order = VisitOrder::InOrder,
               .take = WhereCellIs("SubCategory", std::string(subcategory)),
               .key = KeyByIntegerField(&RandomDolldecoData::Itemcode)});
    rows = std::move(fresh);
    codes = rows.Keys();
}

std::shared_ptr<RandomYarnbowlData> FillYarnbowlRow(const engine::Json& cells, std::string_view table) {
    std::shared_ptr<RandomYarnbowlData> row = FillRow<RandomYarnbowlData>(cells, table);
    if (row->Category() != "Fill") row->Sesson(ReadTextCell(cells, "Sesson", TextReading::Text, table));
    return row;
}
