#include "game/core/tables/shop_rows.h"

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
