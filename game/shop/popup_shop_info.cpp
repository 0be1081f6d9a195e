// The item panel's fills: what it shows for an item, by the item's
// material-shop row, in the shop and in the bag.
#include "game/shop/popup_shop_info.h"

#include <charconv>
#include <limits>

#include "engine/text/format.h"
#include "game/core/resource_manager.h"
#include "game/production/area_kitchen.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/object_shown.h"

// The quoted names are separate from the C++ identifiers: renaming a member does not rename its
// entry, so whatever refers to a field or handler by its quoted name depends on that string
// staying put.
ENGINE_REGISTER(PopupShopInfo) {
    t.Field("m_itemUI", &PopupShopInfo::m_itemUI);
    t.Field("m_titleText", &PopupShopInfo::m_titleText);
    t.Field("m_itemInfo", &PopupShopInfo::m_itemInfo);
    t.Field("m_moneyTypeImage", &PopupShopInfo::m_moneyTypeImage);
    t.Field("m_moneyText", &PopupShopInfo::m_moneyText);
    t.Field("m_infoText", &PopupShopInfo::m_infoText);
    t.Field("m_itemCount", &PopupShopInfo::m_itemCount);
    t.Field("m_button", &PopupShopInfo::m_button);
    t.Field("m_moneyEffect", &PopupShopInfo::m_moneyEffect);
    t.Field("m_moneyPos", &PopupShopInfo::m_moneyPos);
    t.Field("m_btnGarvage", &PopupShopInfo::m_btnGarvage);
    engine::DeclareMethod(t, "OnClick_BuyButton", &PopupShopInfo::OnClick_BuyButton);
    engine::DeclareMethod(t, "OnClick_Garvage", &PopupShopInfo::OnClick_Garvage);
}

namespace {
constexpr const char* kTeaMat = "tea_mat";
// The note under a priced tool: what the bag's and the shop's entries say.
constexpr const char* kUsePriceNoteBag = "system_0286";
constexpr const char* kUsePriceNoteShop = "system_0287";

std::string Out(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

const std::string& PriceType(const MateriorShopData& row) { return TextOf(row.Pricetype()); }

// A count of 0 or below reads as not held.
bool Held(const ItemManager::ItemInfo& item) { return item.m_iItemCount >= 1; }

// These names bypass the price type altogether: both Display and Display_Inven give them a green
// "toast_0079" button and no discard button before they look at the type or the count.
bool IsUsedUpEarthItem(const std::string& name) {
    return name == "RestingPot" || name == "DiedTeatree" || name == "Dry_mildew";
}

// Callers test the result for null before asking it about displays; a null kitchen is treated as
// one where the item is not on display.
Area_Kitchen* KitchenArea() {
    return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
}

// The texts the bag shows for what is made elsewhere, by price type.
struct MadeElsewhere {
    const char* priceType;
    const char* shopText;
    const char* bagText;
};
// Display reads shopText for an item not held, Display_Inven reads bagText for one that is held.
// The two columns are equal at present, but they answer different cases and can be changed apart.
constexpr MadeElsewhere kMadeElsewhere[] = {
    {"spinn", "toast_0077", "toast_0077"},
    {"adventure", "toast_0076", "toast_0076"},
    {"special", "system_0444", "system_0444"},
};
// The pointer goes into the static table, so it stays valid after the call. Null means the type is
// not in the table, and the callers' else-if chains rely on that to fall through.
const MadeElsewhere* MadeElsewhereOf(const std::string& priceType) {
    for (const MadeElsewhere& m : kMadeElsewhere)
        if (priceType == m.priceType) return &m;
    return nullptr;
}
}  // namespace

// ---- prices -----------------------------------------------------------------------------

std::optional<long long> PopupShopInfo::FirstPrice(const MateriorShopData& row) {
    // A missing or empty first entry is a normal case and returns without a log line; later
    // entries of the list are not looked at.
    if (row.Price().empty() || row.Price().front().empty()) return std::nullopt;
    const std::string& text = row.Price().front();
    long long value = 0;
    // from_chars takes neither leading spaces nor a plus sign and stops at the first character
    // that is no digit, so the end check is what rejects trailing text. "120" gives 120; "12.5"
    // stops at the dot and is refused; "-5" parses but fails the sign test; a number too large for
    // long long comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        engine::Debug::LogWarning("PopupShopInfo: price \"" + text + "\" of " + TextOf(row.Itemcode()) +
                                  " is no whole number of 0 or more; not sold");
        return std::nullopt;
    }
    return value;
}

// With a use price of 50 and a durability of 70 the result is 50 * (100 - 70) = 1500. At 0 the
// per-point rule no longer applies and the row's own price takes over, so the sum can jump there.
// The cast comes before the multiplication so that the product is formed in 64 bits. A caller has
// to test for -1 before it shows or charges the result.
long long PopupShopInfo::IceRepairPrice(const ItemInfo& machine, const MateriorShopData& row) {
    const int durability = machine.m_iEnduarance;
    if (durability >= kIceFull) return 0;
    if (durability <= 0) return FirstPrice(row).value_or(-1);
    return static_cast<long long>(machine.m_iUsePrice) * (kIceFull - durability);
}

// The division drops the remainder: 801 leaves 199 missing points, 199 / 200 + 1 = 1 heart; 800
// leaves 200, which makes 2; 1 leaves 999, which makes 5. A worn machine therefore costs 1 to 5,
// and the broken price stands apart from that scale.
int PopupShopInfo::RoastRepairPrice(const ItemInfo& machine) {
    const int durability = machine.m_iEnduarance;
    if (durability <= 0) return kRoastBrokenHearts;
    if (durability >= kRoastFull) return 0;
    return (kRoastFull - durability) / 200 + 1;
}

bool PopupShopInfo::CanBuyItem(const std::string& category) {
    if (category == "doll") return QuestManager::instance()->CanUseHere(QuestManager::OPEN::MAKE_DOLL);
    if (category == "harvest") return QuestManager::instance()->CanUseHere(QuestManager::OPEN::HARVEST);
    return true;
}

// ---- life cycle ---------------------------------------------------------------------------

void PopupShopInfo::Start() {
    // The discard button's text and look are set once here; the fills afterwards just show or hide
    // it. Its caption goes in as the second argument of Initiate, while ActionButton passes the
    // action button's caption as the first.
    engine::GameObject* discard = m_btnGarvage.get();
    if (ButtonPopup* button = discard ? discard->GetComponent<ButtonPopup>() : nullptr)
        button->Initiate("", Out("system_0423"), "button_red", "");
}

// ---- filling --------------------------------------------------------------------------------

bool PopupShopInfo::DisplayItemInfo(int itemCode) { return Fill(itemCode, false); }

bool PopupShopInfo::DisplayInfo_Inven(int itemCode) { return Fill(itemCode, true); }

// Both public entries end here. bagEntry says which entry was called, while Bag() says where the
// panel sits; the two are asked separately, so a shop-style fill of a panel inside the bag still
// gets the bag's note.
bool PopupShopInfo::Fill(int itemCode, bool bagEntry) {
    // This precedes the early returns because an earlier item may have hidden the action button,
    // as Display_Inven does for types it offers no action for.
    ShowAction(true);
    if (itemCode <= 0 || !gameObject()->activeInHierarchy()) return false;
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) {
        engine::Debug::LogWarning("PopupShopInfo: no item " + std::to_string(itemCode) + "; the panel stays as it was");
        return false;
    }
    Row row = StoreManager::instance()->Get_MateriorShopData(itemCode);
    // The code has to be stored before FillCategory runs: Display, Display_Inven and the fallback
    // in Refrigerated look the item up through m_itemCode, not through an argument, and would
    // otherwise work on the previous item.
    m_itemCode = itemCode;
    NameTextIcon(*item);
    // Common starting state for the category views: no discard button and a plain caption. Views
    // that want something else turn it on afterwards, so nothing of this kind carries over from
    // the last item.
    ShowGarvage(false);
    ActionFont(engine::FontStyle::Normal);
    FillCategory(*item, row, bagEntry);
    // The note comes last because the views above write to the price text and its icon; hiding the
    // surrounding area afterwards covers whatever they put there.
    if (Bag()) BagNote(*item, bagEntry);
    return true;
}

// Picks the view by the row's output category. Calls made after a view are corrections to it, so
// their order matters: the last call on a button decides how it looks.
void PopupShopInfo::FillCategory(const ItemInfo& item, const Row& row, bool bagEntry) {
    // The conditional yields a temporary string in either case, and binding it to the const
    // reference keeps it alive to the end of the function.
    const std::string& category = row ? TextOf(row->Categoryoutput()) : std::string();
    if (!row) {
        if (bagEntry)
            Display_Inven(row);
        else
            ShowGarvage(true);
    } else if (category == kTeaMat) {
        if (item.m_strVariableName == "HeartTea")
            DisplayItemInfo_TeaMat_HeartTea(item.m_iItemCode, row);
        else
            DisplayItemInfo_TeaMat(item.m_iItemCode, row);
        // The tea-material view decides about the discard button itself, so this has to follow it.
        // It can only hide the button: an item not marked as buying never shows it, whatever the
        // view chose.
        if (!item.m_isBuying) ShowGarvage(false);
        // For this item the shop keeps the action button and drops the discard button, while the
        // bag drops both.
        if (item.m_strVariableName == "item_todaymenu") {
            ShowGarvage(false);
            if (bagEntry) ShowAction(false);
        }
    } else if (category == "harvest" || category == "doll") {
        // Shown before the view runs, so that the view can take it away again for particular
        // supplements and machines; the m_isBuying test below may then hide it as well.
        ShowGarvage(true);
        if (category == "harvest")
            DisplayItemInfo_Harvest(item.m_iItemCode, row);
        else
            DisplayItemInfo_Doll(item.m_iItemCode, row);
        // Changes the button's look and leaves its caption alone. For a "doll" row it is the
        // item's own category that is tested, so an item there with some category other than
        // "doll" or "harvest" counts as open.
        if (!CanBuyItem(category == "harvest" ? category : item.m_strCategory)) ActionType("button_null");
        if (!item.m_isBuying) ShowGarvage(false);
        // Runs after the shop view and overwrites its button. For the types "init" and "none"
        // Display_Inven returns early, and the shop view's button remains.
        if (bagEntry) Display_Inven(row);
    } else if (bagEntry) {
        Display_Inven(row);
    }
}

void PopupShopInfo::BagNote(const ItemInfo& item, bool bagEntry) {
    // Switches off the parent of the price text, not just the text. None of the fills switches
    // that parent on again, so this must not run for a panel outside the bag; Fill checks that.
    if (engine::Text* price = m_moneyText.get())
        if (engine::Transform* area = price->transform()->parent()) area->gameObject()->SetActive(false);
    engine::Text* note = m_infoText.get();
    if (!note) return;
    // Set before the early return, so an item without a use price also removes the note an earlier
    // item left.
    note->gameObject()->SetActive(item.m_iUsePrice > 0);
    if (item.m_iUsePrice <= 0) return;
    note->SetColor(Constant::g_colRed);
    note->SetText(Out(bagEntry ? kUsePriceNoteBag : kUsePriceNoteShop));
}

// ---- category views ---------------------------------------------------------------------------

void PopupShopInfo::DisplayItemInfo_TeaMat(int itemCode, const Row& row) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || !row) return;
    NameTextIcon(*item);
    ActionFont(engine::FontStyle::Normal);
    if (IsPriced(*row, true)) {
        PriceLine(*item, *row);
        // Here it is the item's own category that counts, not the row's. A held ingredient gets
        // the kitchen display toggle; an ingredient not held, or a tool listed among the tea
        // materials, gets the buy button.
        if (Held(*item) && item->m_strCategory == kTeaMat)
            DisplayToggleButton(*item);
        else
            ActionButton("toast_0053", "button_green");
    } else {
        RefrigeratorTest();
        Display(row);
    }
    CountLine(*item);
    // Placed before Display_Machine, which hides the button for two of the machines; the other way
    // round this line could bring it back.
    ShowGarvage(item->m_strVariableName != "Water_Hot" && item->m_strSubCategory != "cup" && item->m_canDelete);
    Display_Machine(itemCode, row);
    // Must stay the last step: the branches above and Display_Machine can each set the action
    // button anew, and the notice about the absent refrigerator has to win over all of them.
    RefrigeratorTest();
}

// Unlike the other priced tea materials, this one gets the status line instead of a price and is
// never given the "toast_0053" buy button: held, it can be put on or taken off display; not held,
// the button is a "button_null" one.
void PopupShopInfo::DisplayItemInfo_TeaMat_HeartTea(int itemCode, const Row& row) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || !row) return;
    NameTextIcon(*item);
    StatusLine();
    ActionFont(engine::FontStyle::Normal);
    if (IsPriced(*row, true)) {
        if (Held(*item))
            DisplayToggleButton(*item);
        else
            ActionButton("system_0274", "button_null");
    }
    CountLine(*item);
}

// The garden's and the workshop's items: priced ones are bought whatever
// the count; the others show their price type's view.
void PopupShopInfo::BuyOrTypeView(const ItemInfo& item, const Row& row) {
    NameTextIcon(item);
    if (IsPriced(*row, false)) {
        PriceLine(item, *row);
        ActionButton("toast_0053", "button_green");
    } else {
        Display(row);
    }
}

void PopupShopInfo::DisplayItemInfo_Harvest(int itemCode, const Row& row) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || !row) return;
    BuyOrTypeView(*item, row);
    if (item->m_strVariableName == "item_supplement1" || item->m_strVariableName == "item_timer1") ShowGarvage(false);
    CountLine(*item);
    Display_Machine(itemCode, row);
}

void PopupShopInfo::DisplayItemInfo_Doll(int itemCode, const Row& row) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || !row) return;
    BuyOrTypeView(*item, row);
    CountLine(*item);
    // A pattern set can be bought again and again: its count says nothing.
    const bool patternSet = item->m_iItemMaxCount <= 0 && item->m_strVariableName.find("set") != std::string::npos;
    if (engine::Text* count = m_itemCount.get(); count && patternSet) count->gameObject()->SetActive(false);
    Display_Machine(itemCode, row);
}

// Replaces parts of an already filled view for three machine names and leaves other items
// untouched. It reuses the count text for the durability, which is why the views call CountLine
// first.
void PopupShopInfo::Display_Machine(int itemCode, const Row& row) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || !row) return;
    const std::string& name = item->m_strVariableName;
    const int durability = item->m_iEnduarance;
    if (name == "machine_ice") {
        // A machine not yet held keeps the purchase view built before this call.
        if (!Held(*item)) return;
        SetLabel(m_itemCount, std::to_string(durability) + "%");
        ShowMoneyIcon("icon_money");
        const long long price = IceRepairPrice(*item, *row);
        // A negative price means that no repair price could be read, and the label is left empty.
        // At full durability the price is 0 and the button below is a "button_null" one.
        SetLabel(m_moneyText, price < 0 ? std::string() : engine::FormatMoney(price));
        ActionButton("toast_0116", durability < kIceFull ? "button_green" : "button_null");
    } else if (name == "machine_roast") {
        // Comes before the count check, so the discard button is hidden whether or not the machine
        // is held.
        ShowGarvage(false);
        if (!Held(*item)) return;
        SetLabel(m_itemCount, std::to_string(durability));
        ShowMoneyIcon("icon_cash");
        // The formatter works in hundredths, so hearts are scaled first: durability 650 misses 350
        // points, 350 / 200 + 1 = 2 hearts, passed on as 200.
        SetLabel(m_moneyText, engine::FormatMoney(static_cast<long long>(RoastRepairPrice(*item)) * 100));
        ActionButton("toast_0116", durability < kRoastFull ? "button_green" : "button_null");
    } else if (name == "machine_refridgerator") {
        ShowGarvage(false);
    }
}

// ---- price-type views -------------------------------------------------------------------------

void PopupShopInfo::Display(const Row& row) {
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(m_itemCode);
    if (!item || !row) return;
    if (IsUsedUpEarthItem(item->m_strVariableName)) {
        ShowGarvage(false);
        StatusLine();
        ActionButton("toast_0079", "button_green");
        ShowMoneyIcon(nullptr);
        return;
    }
    ActionFont(engine::FontStyle::Normal);
    const std::string& type = PriceType(*row);
    // Set in the branches where a held item is offered for the kitchen display and is still
    // subject to CannotDisplay at the end. The "sesson" branch does not set it.
    bool mayDisplay = false;
    if (type == "dependence") {
        StatusLine();
        ActionButton("toast_0079", "button_null");
        if (!Held(*item)) {
            ActionButton("system_0222", "button_null");
        } else {
            DisplayToggleButton(*item);
            mayDisplay = true;
        }
    } else if (type == "sesson") {
        StatusLine();
        if (Held(*item))
            DisplayToggleButton(*item);
        else
            ActionButton("system_0302", "button_null");
    } else if (type == "harvest") {
        StatusLine();
        ActionButton("toast_0075", "button_null");
        if (Held(*item)) {
            DisplayToggleButton(*item);
            mayDisplay = true;
        }
    } else if (const MadeElsewhere* made = MadeElsewhereOf(type)) {
        StatusLine();
        if (Held(*item))
            ActionButton("toast_0079", "button_normal");
        else
            ActionButton(made->shopText, "button_null");
    }
    // Checked after the branches so that it replaces the toggle button they set. The font goes
    // back to normal because DisplayToggleButton left it bold.
    if (mayDisplay && StoreManager::CannotDisplay(item->m_strVariableName)) {
        ActionButton("system_0248", "button_null");
        ActionFont(engine::FontStyle::Normal);
    }
}

void PopupShopInfo::Display_Inven(const Row& row) {
    // A null row is a valid call: it is how FillCategory asks for a bag item without any buttons.
    if (!row) {
        ShowAction(false);
        ShowGarvage(false);
        return;
    }
    ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(m_itemCode);
    if (!item) return;
    if (IsUsedUpEarthItem(item->m_strVariableName)) {
        ShowGarvage(false);
        ActionButton("toast_0079", "button_green");
        ShowMoneyIcon(nullptr);
        return;
    }
    ActionFont(engine::FontStyle::Normal);
    const std::string& type = PriceType(*row);
    bool mayDisplay = false;
    // Leaves the button exactly as the caller's view set it, apart from the font, which has just
    // been made normal.
    if (type == "init" || type == "none") return;
    if (type == "dependence") {
        ActionButton("toast_0079", "button_null");
        ShowMoneyIcon(nullptr);
        if (!Held(*item)) {
            ActionButton("system_0222", "button_null");
        } else {
            DisplayToggleButton(*item);
            mayDisplay = true;
        }
    } else if (type == "harvest") {
        ActionButton("toast_0075", "button_null");
        ShowMoneyIcon(nullptr);
        if (Held(*item)) {
            // Close to DisplayToggleButton, but an item not on display gets "button_null" here
            // where that method uses "button_normal"; calling it instead would change how the
            // bag's button looks.
            Area_Kitchen* kitchen = KitchenArea();
            if (kitchen && kitchen->Is_Display_Contain(item->m_iItemCode))
                ActionButton("toast_0078", "button_green_shop");
            else
                ActionButton("toast_0054", "button_null");
            ActionFont(engine::FontStyle::Bold);
            mayDisplay = true;
        }
    } else if (const MadeElsewhere* made = MadeElsewhereOf(type)) {
        ActionButton("toast_0079", "button_null");
        ShowMoneyIcon(nullptr);
        if (Held(*item)) {
            // The subcategory matters for "spinn" alone; the same subcategory under another type
            // still gets the table's text. An item not held keeps the "toast_0079" button set
            // above.
            const bool ool = type == "spinn" && TextOf(row->Subcategoryoutput()) == "ool";
            ActionButton(ool ? "toast_0202" : made->bagText, "button_null");
        }
    } else {
        // The bag offers no action for the remaining types, such as "dollar" or "cash". The next
        // fill shows the button again at its start.
        ShowAction(false);
    }
    if (mayDisplay && StoreManager::CannotDisplay(item->m_strVariableName)) {
        ActionButton("system_0248", "button_null");
        ActionFont(engine::FontStyle::Normal);
    }
}

// ---- refilling ----------------------------------------------------------------------------------

void PopupShopInfo::Reset() {
    if (InventoryScroll* bag = Bag()) {
        // The bag has to be brought up to date first, or IsSlotActive and Get_FirstSlotCode would
        // answer for slots from before the action.
        bag->ResetDatas();
        if (bag->IsSlotActive(m_itemCode)) {
            DisplayInfo_Inven(m_itemCode);
            return;
        }
        const int first = bag->Get_FirstSlotCode();
        if (first <= 0)
            bag->Set_PopupAnim(false);
        else
            DisplayInfo_Inven(first);
        return;
    }
    // Without a current list the same item is simply filled again, which refreshes its count and
    // button.
    ShopScroll* list = StoreManager::instance()->Get_CurrentSlotScroll();
    if (list && !list->IsSlotActive(m_itemCode))
        DisplayItemInfo(list->Get_FirstSlotCode());
    else
        DisplayItemInfo(m_itemCode);
}

// ---- display pieces -------------------------------------------------------------------------------

bool PopupShopInfo::IsPriced(const MateriorShopData& row, bool withInit) const {
    const std::string& type = PriceType(row);
    return type == "dollar" || type == "heart" || type == "cash" || (withInit && type == "init");
}

void PopupShopInfo::NameTextIcon(const ItemInfo& item) {
    SetLabel(m_titleText, item.m_strKorName);
    SetLabel(m_itemInfo, item.m_strKorInfo);
    if (Item_UI* icon = m_itemUI.get()) icon->Initialize(item.m_iItemCode, nullptr);
}

void PopupShopInfo::PriceLine(const ItemInfo& item, const MateriorShopData& row) {
    // Clears what a status line may have left, as that is red and centred. The "dollar" and
    // "heart" branches then set just the text and rely on this alignment and colour.
    MoneyText("", engine::Alignment::MiddleRight, Constant::g_colGreen);
    const std::string& type = PriceType(row);
    const std::optional<long long> price = FirstPrice(row);
    if (type == "dollar") {
        ShowMoneyIcon("icon_money");
        SetLabel(m_moneyText, price ? engine::FormatMoney(*price) : std::string());
    } else if (type == "heart") {
        ShowMoneyIcon("icon_cash");
        // Heart prices are whole hearts and are scaled to hundredths, so "3" becomes 300; a
        // "dollar" price is passed on unscaled. The limit is tested before multiplying because
        // signed overflow would be undefined; a price beyond it shows as empty text.
        SetLabel(m_moneyText, price && *price <= std::numeric_limits<long long>::max() / 100
                                  ? engine::FormatMoney(*price * 100)
                                  : std::string());
    } else if (type == "cash") {
        // The text "none" is a sprite name: the icon object stays active with that sprite. A null
        // pointer, by contrast, hides the icon.
        ShowMoneyIcon("none");
        const std::string product = item.m_strMainSpriteName == "SeasonPass" ? "seasonpass" : item.m_strMainSpriteName;
        // Get_Pricing ignores the product it is given and returns one fixed text, so each "cash"
        // item gets the same label; "Retry" appears if that text comes back empty.
        const std::string label = PurchaseManager::instance()->Get_Pricing(product);
        MoneyText(label.empty() ? "Retry" : label, engine::Alignment::MiddleCenter, Constant::g_colGreen);
    } else if (type == "init") {
        ShowMoneyIcon(nullptr);
        MoneyText(Out("toast_0056"), engine::Alignment::MiddleCenter, Constant::g_colRed);
    }
}

void PopupShopInfo::StatusLine() {
    ShowMoneyIcon(nullptr);
    MoneyText(Out("toast_0056"), engine::Alignment::MiddleCenter, Constant::g_colRed);
}

// With a maximum of 5 and 2 held this gives "2/5". Without a maximum there is no number, just one
// of two texts for held and not held. The text is switched on first because the workshop view may
// have hidden it for a pattern set.
void PopupShopInfo::CountLine(const ItemInfo& item) {
    engine::Text* count = m_itemCount.get();
    if (!count) return;
    count->gameObject()->SetActive(true);
    if (item.m_iItemMaxCount > 0)
        count->SetText(std::to_string(item.m_iItemCount) + "/" + std::to_string(item.m_iItemMaxCount));
    else
        count->SetText(Out(Held(item) ? "system_0061" : "system_0062"));
}

// The caption tells the current state, so it has to be rebuilt after the kitchen display changes.
// The bold font stays until someone resets it, which is why code that replaces this button also
// sets the normal font.
void PopupShopInfo::DisplayToggleButton(const ItemInfo& item) {
    Area_Kitchen* kitchen = KitchenArea();
    if (kitchen && kitchen->Is_Display_Contain(item.m_iItemCode))
        ActionButton("toast_0078", "button_green_shop");
    else
        ActionButton("toast_0054", "button_normal");
    ActionFont(engine::FontStyle::Bold);
}

// Replaces the button when the shown item needs a refrigerator and none is held, and otherwise
// does nothing; it never restores an earlier button.
void PopupShopInfo::RefrigeratorTest() {
    if (Refrigerated() && ItemManager::instance()->Get_ItemCount("machine_refridgerator") < 1)
        ActionButton("system_0224", "button_null");
}

// Null when the object is gone or carries no ButtonPopup. The helpers below then skip their work,
// so a panel without the button can still be filled.
ButtonPopup* PopupShopInfo::Action() const {
    engine::GameObject* button = m_button.get();
    return button ? button->GetComponent<ButtonPopup>() : nullptr;
}

void PopupShopInfo::ActionButton(const std::string& textCode, const std::string& type) {
    if (ButtonPopup* button = Action()) button->Initiate(Out(textCode), "", type, "");
}

void PopupShopInfo::ActionType(const std::string& type) {
    if (ButtonPopup* button = Action()) button->Change_ButtonType(type);
}

void PopupShopInfo::ActionFont(engine::FontStyle style) {
    if (ButtonPopup* button = Action())
        if (engine::Text* caption = button->m_text.get()) caption->SetFontStyle(style);
}

void PopupShopInfo::ShowAction(bool shown) {
    if (engine::GameObject* button = m_button.get()) button->SetActive(shown);
}

void PopupShopInfo::ShowGarvage(bool shown) {
    if (engine::GameObject* button = m_btnGarvage.get()) button->SetActive(shown);
}

// Null hides the icon; a name shows it and loads that sprite from the icon atlas.
void PopupShopInfo::ShowMoneyIcon(const char* sprite) {
    engine::Image* icon = m_moneyTypeImage.get();
    if (!icon) return;
    icon->gameObject()->SetActive(sprite != nullptr);
    if (sprite) icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, sprite));
}

void PopupShopInfo::MoneyText(const std::string& text, engine::Alignment alignment, engine::Color colour) {
    engine::Text* money = m_moneyText.get();
    if (!money) return;
    money->SetText(text);
    money->SetAlignment(alignment);
    money->SetColor(colour);
}

// Looked up on each call and not stored, so the answer follows wherever the panel currently sits.
InventoryScroll* PopupShopInfo::Bag() const { return GetComponentInParent<InventoryScroll>(true); }

// Prefers the item the icon holds, which NameTextIcon has set by the time the views ask, and falls
// back to m_itemCode. With no item from either source the answer is false.
bool PopupShopInfo::Refrigerated() const {
    Item_UI* icon = m_itemUI.get();
    ItemInfoPtr item = icon ? icon->ITEM_INFO() : nullptr;
    if (!item) item = ItemManager::instance()->Get_ItemInfo(m_itemCode);
    return item && StoreManager::IsRefrigerated(*item);
}
