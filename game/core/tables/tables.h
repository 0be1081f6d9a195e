#pragma once
// Every data-table row type and sheet asset, for code that uses several.
#include "game/core/tables/customer_rows.h"
#include "game/core/tables/event_rows.h"
#include "game/core/tables/item_rows.h"
#include "game/core/tables/popup_rows.h"
#include "game/core/tables/quest_rows.h"
#include "game/core/tables/shop_rows.h"
#include "game/core/tables/story_rows.h"
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"
#include "game/core/tables/table_sheet.h"
#include "game/core/tables/text_lookup.h"
#include "game/core/tables/tutorial_rows.h"
