#include "game/ui/popups/popup_simple.h"

#include <algorithm>
#include <array>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/ui/popups/popup_format.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/fixed_texts.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/ui_services.h"

// The strings are the names the engine knows the fields and click handlers by, so renaming a
// member here must leave its string alone. The click callbacks and the shop item are not
// registered; they are set in code when a form opens.
ENGINE_REGISTER(PopupSimple) {
    t.Field("m_itemUI", &PopupSimple::m_itemUI);
    t.Field("m_imgBanner", &PopupSimple::m_imgBanner);
    t.Field("m_imgItemBase", &PopupSimple::m_imgItemBase);
    t.Field("m_moneyUI", &PopupSimple::m_moneyUI);
    t.Field("m_moneyUI2", &PopupSimple::m_moneyUI2);
    t.Field("m_displayItem", &PopupSimple::m_displayItem);
    t.Field("m_textTitle", &PopupSimple::m_textTitle);
    t.Field("m_textItemContent", &PopupSimple::m_textItemContent);
    t.Field("m_btnLeft", &PopupSimple::m_btnLeft);
    t.Field("m_btnRight", &PopupSimple::m_btnRight);
    t.Field("m_btnAd", &PopupSimple::m_btnAd);
    t.Field("m_btnAd2", &PopupSimple::m_btnAd2);
    t.Field("m_context", &PopupSimple::m_context, false);
    t.Field("m_time", &PopupSimple::m_time, false);
    engine::DeclareMethod(t, "OnLeftButtonClick", &PopupSimple::OnLeftButtonClick);
    engine::DeclareMethod(t, "OnRightButtonClick", &PopupSimple::OnRightButtonClick);
    engine::DeclareMethod(t, "OnAdButtonClick", &PopupSimple::OnAdButtonClick);
    engine::DeclareMethod(t, "OnAdButtonClick2", &PopupSimple::OnAdButtonClick2);
}

namespace {

using Row = SimplePopupData;

// Owned-stock codes of "Buffcount" and the item each shows.
struct StockCode {
    // Compared whole with the row's number, not as bit flags: 3 matches no entry, although 1 and 2
    // both exist.
    int code;
    const char* variableName;
};
// A number without an entry, 0 included, hides the owned-stock box.
constexpr StockCode kStockCodes[] = {
    {1, "item_timer1"}, {2, "item_supplement1"}, {4, "item_SpecialShop_1"}, {8, "item_hint"}, {16, "item_AdSkip1"},
};

// The right button of the item forms, by item code.
enum class Caption { Row, Video, Free, VideoUnlessOwned };
// Row keeps the icon of the popup row, None clears it, and AdUnlessOwned shows the ad icon unless
// the row's caption already reads as owned.
enum class Icon { Row, None, Ad, AdUnlessOwned };
struct RightButton {
    int code;
    Caption caption;
    Icon icon;
};
// Items without an entry take both caption and icon from the row. The two columns are independent:
// 706 gets the video caption but keeps the row's icon. The icon column counts for Init_ShopItem
// alone; Init_Item uses just the caption.
constexpr RightButton kRightButtons[] = {
    {204, Caption::Free, Icon::None}, {206, Caption::Video, Icon::Ad},
    {207, Caption::Video, Icon::Ad},  {208, Caption::Video, Icon::Ad},
    {209, Caption::Video, Icon::Ad},  {210, Caption::Video, Icon::Ad},
    {211, Caption::Free, Icon::Row},  {214, Caption::Video, Icon::Ad},
    {317, Caption::Video, Icon::Ad},  {501, Caption::VideoUnlessOwned, Icon::AdUnlessOwned},
    {505, Caption::Video, Icon::Ad},  {701, Caption::Video, Icon::Ad},
    {704, Caption::Video, Icon::Ad},  {705, Caption::Video, Icon::Ad},
    {706, Caption::Video, Icon::Row}, {908, Caption::Free, Icon::Row},
    {911, Caption::Free, Icon::Row},  {9009, Caption::Video, Icon::Ad},
};
constexpr const char* kAdIcon = "icon_ad";
// The shop items whose second video button grants their pack.
constexpr std::array<int, 3> kVideoPacks = {902, 318, 906};

// Looks a code up through the popup manager, so the result is display text and can be compared
// with other display text.
std::string TextOfCode(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

// Null means "no special case", for a missing item as well as for an unlisted code. The pointer
// refers to the constant table, so the caller has nothing to free.
const RightButton* RightButtonOf(const ItemManager::ItemInfoPtr& item) {
    if (!item) return nullptr;
    for (const RightButton& b : kRightButtons)
        if (b.code == item->m_iItemCode) return &b;
    return nullptr;
}

// The row's caption column is compared as ready text, so the owned code has to be turned into text
// first.
bool RowCaptionIsOwned(const Row& row) { return TextOf(row.Rightbuttoncode()) == TextOfCode(FixedText::kOwned); }

// Recognises the two buff popups by their displayed title, so the argument must be the resolved
// title and not its code.
bool IsBuffTitle(const std::string& title) {
    return title == TextOfCode(FixedText::kBuffVitaminTitle) || title == TextOfCode(FixedText::kBuffTimeTitle);
}

// Looks for the amount label under its fixed child name; a missing box, child or component gives
// null, which callers test.
engine::Text* AmountOf(engine::GameObject* box) {
    engine::Transform* t = box ? box->transform()->Find("SmallTextNormal") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// The currency icon sits in the child named "Image"; null under the same conditions as AmountOf.
engine::Image* CurrencyOf(engine::GameObject* box) {
    engine::Transform* t = box ? box->transform()->Find("Image") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// Returns a borrowed pointer to the sprite the image now holds, or null when there is no image.
engine::Sprite* SetIconSprite(engine::Image* image, const char* icon) {
    if (!image) return nullptr;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, icon));
    return image->sprite().get();
}

}  // namespace

// ---- opening and closing ---------------------------------------------------------

void PopupSimple::OnEnable() { Provided<AdService>::Get().ShowBigNative(); }
// Pairs with OnEnable, so the native ad is up while the popup is enabled and is taken down when it
// is disabled.
void PopupSimple::OnDisable() { Provided<AdService>::Get().HideBigNative(); }

// Shared start of the forms. The ad callback is not touched here: Init_Text and Init_Icon set it,
// and the other forms hide the button that uses it.
void PopupSimple::Open(PopupClickFunc left, PopupClickFunc right) {
    gameObject()->SetActive(true);
    // A value not above zero makes Update return at once, so a countdown left from the previous
    // popup cannot overwrite the new body.
    m_time = -1.0f;
    m_funcLeftClick = std::move(left);
    m_funcRightClick = std::move(right);
}

// Hides the panel without clearing the callbacks or the shop item; they stay until a later opening
// replaces them.
void PopupSimple::Close() { gameObject()->SetActive(false); }

// A handle that no longer resolves is skipped, so optional parts need no test at the call.
void PopupSimple::Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}

void PopupSimple::ShowButton(const engine::Handle<ButtonPopup>& h, bool shown) {
    if (ButtonPopup* button = h.get()) button->gameObject()->SetActive(shown);
}

// ---- the forms -------------------------------------------------------------------

void PopupSimple::Init_Text(const Row& row, PopupClickFunc left, PopupClickFunc right, ATLAS atlas,
                            const std::string& priceType, int price, const Texts& args, PopupClickFunc ad) {
    Open(std::move(left), std::move(right));
    // Reached through m_btnAd, which this form shows for buff titles alone.
    m_funcAdClick = std::move(ad);
    Show(m_displayItem, false);
    if (engine::Image* base = m_imgItemBase.get()) base->gameObject()->SetActive(false);
    // The box was hidden above; Fill_Stock turns it on again if the row's number names a known
    // item.
    if (!TextOf(row.Buffcount()).empty()) Fill_Stock(row);
    if (const std::string& icon = TextOf(row.Iconimage()); !icon.empty())
        Set_IconSprite(atlas, icon);
    else if (Item_UI* item = m_itemUI.get())
        item->gameObject()->SetActive(false);

    // The row decides whether there is a price box, the caller's priceType which currency fills
    // it. The match here is on the capitalised "Dollar" and "Heart", whereas Set_ShopPrice expects
    // lower case.
    if (TextOf(row.Pricetype()).empty()) {
        ShowPriceBoxes(false, false);
    } else {
        ShowPriceBoxes(true, false);
        if (priceType == "Dollar") Set_Price(m_moneyUI.get(), PopupFormat::kDollarIcon, PopupFormat::Dollars(price));
        if (priceType == "Heart") Set_Price(m_moneyUI.get(), PopupFormat::kHeartIcon, PopupFormat::Hearts(price));
    }

    std::string title = TextOfCode(TextOf(row.Titlecode()));
    // Titles are looked up first, since the placeholder is in the text and not in the code. The
    // body column is filled as it stands, without a lookup.
    if (engine::Contains(title, "{0")) title = PopupFormat::Fill(title, args);
    Set_TitleBody(title, PopupFormat::Fill(TextOf(row.Contentcode()), args));
    Set_Banner(row);
    Set_LeftButton(row);
    // Tested on the finished title, after lookup and filling.
    ShowButton(m_btnAd, IsBuffTitle(title));
    ShowButton(m_btnAd2, false);
    Set_RightButton(row, TextOf(row.Rightbuttoncode()), TextOf(row.Rightbuttonicon()));
}

// Like Init_Text, but the icon comes from the caller and there are no arguments to fill in, no
// price and no ad callback.
void PopupSimple::Init_Icon(const Row& row, PopupClickFunc left, PopupClickFunc right, ATLAS atlas,
                            const std::string& spriteName) {
    Open(std::move(left), std::move(right));
    m_funcAdClick = nullptr;
    Show(m_displayItem, false);
    if (engine::Image* base = m_imgItemBase.get()) base->gameObject()->SetActive(false);
    if (!TextOf(row.Buffcount()).empty()) Fill_Stock(row);
    // The caller's price type is empty: a row with a price type shows an empty box.
    ShowPriceBoxes(!TextOf(row.Pricetype()).empty(), false);

    std::string title = TextOfCode(TextOf(row.Titlecode()));
    std::string body = TextOf(row.Contentcode());
    // With no argument to show, a "{0}" is replaced by an empty string so the raw placeholder does
    // not reach the player.
    if (engine::Contains(title, "{0")) title = engine::FormatSafe(title, "");
    if (engine::Contains(body, "{0")) body = engine::FormatSafe(body, "");
    Set_TitleBody(title, body);
    Set_Banner(row);
    Set_LeftButton(row);
    ShowButton(m_btnAd, false);
    ShowButton(m_btnAd2, false);
    Set_RightButton(row, TextOf(row.Rightbuttoncode()), TextOf(row.Rightbuttonicon()));
    // Turns the item widget on itself, so the row's own icon column plays no part in this form.
    Set_IconSprite(atlas, spriteName);
}

// Opens the popup for an item: a positive price from the caller wins, otherwise the item's own
// price is shown. The item may be null, which gives an empty name and description where the row
// asks for them and no price.
void PopupSimple::Init_Item(const Row& row, const ItemInfoPtr& item, PopupClickFunc left, PopupClickFunc right,
                            ATLAS atlas, const std::string& priceType, int price) {
    Open(std::move(left), std::move(right));
    Show(m_displayItem, false);
    if (engine::Image* base = m_imgItemBase.get()) base->gameObject()->SetActive(true);
    // Needs no test for an empty column: it parses to 0, which has no stock entry, and the box is
    // hidden.
    Fill_Stock(row);

    if (TextOf(row.Pricetype()).empty() || !item) {
        ShowPriceBoxes(false, false);  // an item the registry lacks has no price to show
    } else {
        ShowPriceBoxes(true, false);
        // A price of 5 with "Dollar" shows 5 dollars, and with another type 5 hearts. With price 0
        // the item decides: m_iPriceDollar of 1 or more means dollars, otherwise its heart price
        // is used.
        const bool inDollars = price > 0 ? priceType == "Dollar" || priceType == "dollar" : item->m_iPriceDollar >= 1;
        const int amount = price > 0 ? price : inDollars ? item->m_iPriceDollar : item->m_iPriceHeart;
        if (inDollars)
            Set_Price(m_moneyUI.get(), PopupFormat::kDollarIcon, PopupFormat::Dollars(amount));
        else
            Set_Price(m_moneyUI.get(), PopupFormat::kHeartIcon, PopupFormat::Hearts(amount));
    }
    Set_Banner(row);

    // True lets "[" as well as "{" in the icon column stand for the item's own icon.
    Set_RowIcon(TextOf(row.Iconimage()), item, atlas, true);

    Set_ItemTitleBody(row, item);
    Set_LeftButton(row);
    ShowButton(m_btnAd, false);
    ShowButton(m_btnAd2, false);
    // The caption may be replaced by the item's entry in kRightButtons, while the icon stays the
    // row's.
    Set_RightButton(row, GetRightString(row, item), TextOf(row.Rightbuttonicon()));
}

// Rewrites title and body without opening anything, so it has to come after a form, which would
// otherwise overwrite both. The item named "item_buff" brings its own description as the template;
// other items use the row's body. Both have their placeholders filled from args.
void PopupSimple::Set_ItemTexts(const Row& row, const ItemInfoPtr& item, const Texts& args) {
    const bool ownText = item && item->m_strVariableName == "item_buff";
    const std::string body = ownText ? item->m_strKorInfo : TextOf(row.Contentcode());
    Set_TitleBody(item ? item->m_strKorName : "", PopupFormat::Fill(body, args));
}

void PopupSimple::Init_ShopItem(const Row& row, const ItemInfoPtr& item, PopupClickFunc left, PopupClickFunc right,
                                const std::string& priceType, const Texts& prices, ATLAS atlas) {
    // Kept for OnAdButtonClick2, which needs the item code when the second video button is
    // pressed. The other forms hide that button and leave this value alone.
    info = item;
    Open(std::move(left), std::move(right));
    Show(m_displayItem, false);
    Fill_Stock(row);
    if (engine::Image* base = m_imgItemBase.get()) base->gameObject()->SetActive(true);
    if (Item_UI* widget = m_itemUI.get()) widget->gameObject()->SetActive(true);

    if (TextOf(row.Pricetype()).empty())
        ShowPriceBoxes(false, false);
    else
        Set_ShopPrice(item, priceType, prices);
    // Has to run before Set_RowIcon: it switches the item widget on, and Set_RowIcon may then hide
    // it for an empty icon column. In the reverse order the widget would come back with an earlier
    // popup's picture.
    Set_ShopBanner(item);

    // False keeps "[" as part of a sprite name here; just "{" stands for the item.
    Set_RowIcon(TextOf(row.Iconimage()), item, atlas, false);

    Set_ItemTitleBody(row, item);
    Set_LeftButton(row);
    ShowButton(m_btnAd, false);
    // A missing item counts as code 0, which is not a video pack, so the second video button stays
    // hidden.
    const int code = item ? item->m_iItemCode : 0;
    ShowButton(m_btnAd2, std::find(kVideoPacks.begin(), kVideoPacks.end(), code) != kVideoPacks.end());
    Set_RightButton(row, GetRightString(row, item), GetRightIcon(row, item));
}

// The form with two prices side by side, hearts in the first box and dollars in the second. The
// names are joined into one argument: "A" and "B" fill the body's placeholder as "A, B".
void PopupSimple::Init_Reproduct(const Row& row, PopupClickFunc left, PopupClickFunc right, const ItemInfoPtr& item,
                                 const Texts& names, int heartPrice, int dollarPrice) {
    Open(std::move(left), std::move(right));
    Show(m_displayItem, false);
    if (engine::Image* base = m_imgItemBase.get()) base->gameObject()->SetActive(false);
    if (!TextOf(row.Buffcount()).empty()) Fill_Stock(row);

    // The row's icon column serves as a switch here: when it is not empty the item's main sprite
    // is shown, not the sprite the column names.
    if (!TextOf(row.Iconimage()).empty() && item)
        Set_IconSprite(ATLAS::Item_SpecialShop, item->m_strMainSpriteName);
    else if (Item_UI* widget = m_itemUI.get())
        widget->gameObject()->SetActive(false);

    // A price of zero or less hides its box, so one, both or neither can be on show.
    ShowPriceBoxes(heartPrice > 0, dollarPrice > 0);
    if (heartPrice > 0) Set_Price(m_moneyUI.get(), PopupFormat::kHeartIcon, PopupFormat::Hearts(heartPrice));
    if (dollarPrice > 0) Set_Price(m_moneyUI2.get(), PopupFormat::kDollarIcon, PopupFormat::Dollars(dollarPrice));

    Set_TitleBody(item ? item->m_strKorName : "",
                  engine::FormatSafe(TextOf(row.Contentcode()), engine::Join(names, ", ")));
    Set_Banner(row);
    Set_LeftButton(row);
    ShowButton(m_btnAd, false);
    ShowButton(m_btnAd2, false);
    Set_RightButton(row, GetRightString(row, item), TextOf(row.Rightbuttonicon()));
}

// ---- parts -------------------------------------------------------------------------

void PopupSimple::Fill_Stock(const Row& row) { Set_Stock(engine::ParseIntOr(TextOf(row.Buffcount()), 0)); }

// Shows how many of an item the player holds. The code leads to a variable name, the name to the
// item, and the box is shown if that item exists; an unknown code hides it silently, a known code
// without an item also logs a warning.
void PopupSimple::Set_Stock(int code) {
    engine::GameObject* box = m_displayItem.get();
    if (!box) return;
    const StockCode* stock = nullptr;
    for (const StockCode& s : kStockCodes)
        if (s.code == code) stock = &s;
    ItemManager::ItemInfoPtr item = stock ? ItemManager::instance()->Get_ItemInfo(stock->variableName) : nullptr;
    if (stock && !item)
        engine::Debug::LogWarning(std::string("PopupSimple: no item ") + stock->variableName + " to show owned");
    box->SetActive(item != nullptr);
    if (!item) return;
    if (engine::Transform* t = box->transform()->Find("Image"))
        if (auto* image = t->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(ResourceManager::instance()->Get_Sprite_By_Category(ResourceManager::CATEGORY::ITEM,
                                                                                 item->m_strMainSpriteName));
            // The size is taken from the sprite just set, so this has to follow SetSprite; the
            // half scale then fits it to the small box.
            image->SetNativeSize();
            image->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
        }
    if (auto* count = box->GetComponentInChildren<engine::Text>(true))
        count->SetText(std::to_string(item->m_iItemCount));
}

// Chooses between three cases in order: a placeholder shows the item's own icon, other text is a
// sprite name in the given atlas, and an empty column hides the widget. The placeholder test comes
// first because such text would otherwise be looked up as a sprite.
void PopupSimple::Set_RowIcon(const std::string& icon, const ItemInfoPtr& item, ATLAS atlas, bool squareMarksItem) {
    if (engine::Contains(icon, "{") || (squareMarksItem && engine::Contains(icon, "[")))
        Set_ItemIcon(item);
    else if (!icon.empty())
        Set_IconSprite(atlas, icon);
    else if (Item_UI* widget = m_itemUI.get())
        widget->gameObject()->SetActive(false);
}

// Shows a plain sprite in the item widget. The widget may last have shown an item, so the render
// type, size and scale are set afresh each time.
void PopupSimple::Set_IconSprite(ATLAS atlas, const std::string& spriteName) {
    Item_UI* widget = m_itemUI.get();
    if (!widget) return;
    widget->gameObject()->SetActive(true);
    widget->Set_RenderType(Item_UI::Render_Type::SPRITE);
    engine::Transform* child = widget->transform()->Find("Image");
    auto* image = child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, spriteName));
    image->SetNativeSize();
    image->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Lets the widget draw the item by its code. Without an item the widget is hidden, so no earlier
// icon remains.
void PopupSimple::Set_ItemIcon(const ItemInfoPtr& item) {
    Item_UI* widget = m_itemUI.get();
    if (!widget) return;
    widget->gameObject()->SetActive(item != nullptr);
    if (!item) return;
    widget->Initialize(item->m_iItemCode);
    widget->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// An empty column hides the banner, which keeps the one from the previous popup from showing.
void PopupSimple::Set_Banner(const Row& row) {
    engine::Image* banner = m_imgBanner.get();
    if (!banner) return;
    const std::string& name = TextOf(row.Bannerimage());
    banner->gameObject()->SetActive(!name.empty());
    if (!name.empty()) banner->SetSprite(ResourceManager::instance()->Get_Sprite(ATLAS::Banner, name));
}

// Looks for a banner named after the item: main sprite "abc" asks for "banner_abc". Banner and
// item base exclude each other, so the base is shown exactly when there is no banner.
void PopupSimple::Set_ShopBanner(const ItemInfoPtr& item) {
    engine::Image* banner = m_imgBanner.get();
    auto sprite = item ? ResourceManager::instance()->Get_Sprite(ATLAS::Banner, "banner_" + item->m_strMainSpriteName)
                       : ResourceManager::instance()->NONE();
    // A missing banner can come back as a placeholder sprite and not as null, so the sprite's name
    // is tested too.
    const bool none = !sprite || engine::Contains(sprite->name, "None");
    if (engine::Image* base = m_imgItemBase.get()) base->gameObject()->SetActive(none);
    if (banner) {
        banner->gameObject()->SetActive(!none);
        if (!none) {
            banner->SetSprite(sprite);
            banner->SetNativeSize();
        }
    }
    if (Item_UI* widget = m_itemUI.get()) widget->gameObject()->SetActive(true);
}

// Expects finished text; lookup of codes and filling of placeholders are the caller's work.
void PopupSimple::Set_TitleBody(const std::string& title, const std::string& body) {
    if (engine::Text* t = m_textTitle.get()) t->SetText(title);
    if (engine::Text* t = m_textItemContent.get()) t->SetText(body);
}

// A "{" in a column replaces the whole text, not just the placeholder: a title of "Buy {0}" shows
// the item's name alone. Without a brace the column is looked up as a text code.
void PopupSimple::Set_ItemTitleBody(const Row& row, const ItemInfoPtr& item) {
    const std::string& title = TextOf(row.Titlecode());
    const std::string& body = TextOf(row.Contentcode());
    const std::string name = item ? item->m_strKorName : "";
    const std::string description = item ? item->m_strKorInfo : "";
    Set_TitleBody(engine::Contains(title, "{") ? name : TextOfCode(title),
                  engine::Contains(body, "{") ? description : TextOfCode(body));
}

// Sets both boxes together, so a form that needs one price also hides the second box.
void PopupSimple::ShowPriceBoxes(bool first, bool second) {
    Show(m_moneyUI, first);
    Show(m_moneyUI2, second);
}

void PopupSimple::Set_Price(engine::GameObject* box, const char* icon, const std::string& amount) {
    if (engine::Image* currency = CurrencyOf(box)) {
        // Set_ShopPrice hides the currency icon for free items, so it has to be switched on again
        // here.
        currency->gameObject()->SetActive(true);
        SetIconSprite(currency, icon);
    }
    if (engine::Text* text = AmountOf(box)) text->SetText(amount);
}

void PopupSimple::Set_ShopPrice(const ItemInfoPtr& item, const std::string& priceType, const Texts& prices) {
    engine::GameObject* box = m_moneyUI.get();
    engine::Image* currency = CurrencyOf(box);
    engine::Text* amount = AmountOf(box);
    ShowPriceBoxes(true, false);
    if (currency) currency->gameObject()->SetActive(true);
    if (amount) amount->SetColor(Constant::g_colMain);
    int value = 0;
    const bool single = prices.size() == 1;
    const bool free = single && (prices[0].empty() || prices[0] == "0");
    if (!item || prices.empty() || (single && !free && !engine::TryParseInt(prices[0], value))) {
        engine::Debug::LogWarning("PopupSimple: no price to show for " +
                                  (item ? std::to_string(item->m_iItemCode) : std::string("an unknown item")));
        ShowPriceBoxes(false, false);
        return;
    }
    if (prices.size() > 1) {
        // A real-money product: the store's label, by the item's sprite name as
        // product id, and no currency picture beside it.
        if (currency) currency->gameObject()->SetActive(false);
        const std::string id = engine::Replace(item->m_strMainSpriteName, "SeasonPass", "seasonpass");
        const std::string label = Provided<ShopService>::Get().Get_Pricing(id);
        if (amount) {
            amount->SetAlignment(engine::Alignment::MiddleCenter);
            amount->SetText(label.empty() ? "0.01" : label);
        }
    } else if (free) {
        if (currency) currency->gameObject()->SetActive(false);
        if (amount) {
            amount->SetAlignment(engine::Alignment::MiddleCenter);
            amount->SetColor(Constant::g_colRed);
            amount->SetText(TextOfCode("toast_0056"));
        }
    } else if (priceType == "dollar" || priceType == "heart") {
        const bool dollars = priceType == "dollar";
        SetIconSprite(currency, dollars ? PopupFormat::kDollarIcon : PopupFormat::kHeartIcon);
        if (amount) {
            amount->SetAlignment(engine::Alignment::MiddleRight);
            amount->SetText(dollars ? PopupFormat::Dollars(value) : PopupFormat::HeartsTwoDecimals(value));
        }
    }
}

// The caption column doubles as the switch: an empty caption hides the button, and Initiate is
// then not called.
void PopupSimple::Set_LeftButton(const Row& row) {
    ButtonPopup* button = m_btnLeft.get();
    if (!button) return;
    const std::string& caption = TextOf(row.Leftbuttoncode());
    button->gameObject()->SetActive(!caption.empty());
    if (!caption.empty())
        button->Initiate(caption, TextOf(row.Leftbuttonsmallcode()), TextOf(row.Leftbuttontype()),
                         TextOf(row.Leftbuttonicon()));
}

// Caption and icon are passed in because an item may override them; the small text and the outline
// still come from the row. An empty caption hides the button.
void PopupSimple::Set_RightButton(const Row& row, const std::string& caption, const std::string& icon) {
    ButtonPopup* button = m_btnRight.get();
    if (!button) return;
    button->gameObject()->SetActive(!caption.empty());
    if (!caption.empty())
        button->Initiate(caption, TextOf(row.Rightbuttonsmallcode()), TextOf(row.Rightbuttonoutline()), icon);
}

// Item 204 gives the free-claim text, an unlisted item the row's caption. Item 501 gives the video
// text until the row's caption reads as owned, and then keeps that caption.
std::string PopupSimple::GetRightString(const Row& row, const ItemInfoPtr& item) {
    const RightButton* b = RightButtonOf(item);
    switch (b ? b->caption : Caption::Row) {
        case Caption::Video: return TextOfCode(FixedText::kWatchVideo);
        case Caption::Free: return TextOfCode(FixedText::kClaimFree);
        case Caption::VideoUnlessOwned:
            return RowCaptionIsOwned(row) ? TextOf(row.Rightbuttoncode()) : TextOfCode(FixedText::kWatchVideo);
        case Caption::Row: break;
    }
    return TextOf(row.Rightbuttoncode());
}

// Follows the same table as GetRightString, so caption and icon agree: 501 has the ad icon while
// it offers the video and none once owned.
std::string PopupSimple::GetRightIcon(const Row& row, const ItemInfoPtr& item) {
    const RightButton* b = RightButtonOf(item);
    switch (b ? b->icon : Icon::Row) {
        case Icon::None: return "";
        case Icon::Ad: return kAdIcon;
        case Icon::AdUnlessOwned: return RowCaptionIsOwned(row) ? "" : kAdIcon;
        case Icon::Row: break;
    }
    return TextOf(row.Rightbuttonicon());
}

// ---- other operations ----------------------------------------------------------------

void PopupSimple::Set_ButtonType(const std::string& leftType, const std::string& rightType) {
    // An empty type leaves that button's present look, so one side can be changed alone.
    if (ButtonPopup* left = m_btnLeft.get(); left && !leftType.empty()) left->Change_ButtonType(leftType);
    if (ButtonPopup* right = m_btnRight.get(); right && !rightType.empty()) right->Change_ButtonType(rightType);
}

// Call it after the form and while the body still holds its "{0}": the text on show becomes the
// template, and Open would reset the time. Zero or a negative value starts no countdown.
void PopupSimple::SetTime(float seconds) {
    m_time = seconds;
    m_context = m_textItemContent ? m_textItemContent.get()->text() : "";
}

// Splits the seconds into hours, minutes and seconds, counting a begun second as a full one:
// 3725.2 gives 1 hour, 2 minutes and 5 + 1 seconds, "01 : 02 : 06". The negated test also sends a
// NaN to the zero text.
std::string PopupSimple::SetTimerText(float seconds) {
    if (!(seconds > 0.0f)) return "00:00:00";
    int hours = engine::FloatToInt(seconds / 3600.0f);
    const float rest = seconds - 3600.0f * static_cast<float>(hours);
    int minutes = engine::FloatToInt(rest / 60.0f);
    int secs = engine::FloatToInt(rest - 60.0f * static_cast<float>(minutes)) + 1;
    // The added second can reach 60 and has to carry upwards. At 3599.5 the parts are 0, 59 and
    // 60; the seconds wrap to 0, the minutes to 60 and then 0, and the result is "01 : 00 : 00".
    if (secs >= 60) {
        secs = 0;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes = 0;
        ++hours;
    }
    return engine::Format("{0:00} : {1:00} : {2:00}", hours, minutes, secs);
}

void PopupSimple::Update() {
    // Also ends the countdown: the frame that takes m_time to zero or below still writes the zero
    // text, and later frames stop here. The popup stays open and no callback runs.
    if (!(m_time > 0.0f)) return;
    m_time -= engine::Time::deltaTime();
    // Filled from the saved template each frame, because the text on show has already lost its
    // placeholder.
    if (engine::Text* body = m_textItemContent.get())
        body->SetText(engine::FormatSafe(m_context, SetTimerText(m_time)));
}

// ---- buttons -------------------------------------------------------------------------

void PopupSimple::Answer(const PopupClickFunc& callback) {
    // The callback may open the next popup, which refills this one.
    PopupClickFunc run = callback;
    PopupManager* popups = PopupManager::instance();
    popups->SetCantTurnOff(false);
    popups->OnClick_RightBox();
    // Must come before the callback: if that opens this same panel again, a later Close would hide
    // the new popup. An empty callback simply closes.
    Close();
    if (run) run();
}

void PopupSimple::OnLeftButtonClick() { Answer(m_funcLeftClick); }
void PopupSimple::OnRightButtonClick() { Answer(m_funcRightClick); }

// The callback is copied at the press, so refilling the popup during the ad does not change what
// runs. The handle covers a popup destroyed meanwhile, in which case neither the closing nor the
// callback happens.
void PopupSimple::OnAdButtonClick() {
    engine::Handle<PopupSimple> self(this);
    PopupClickFunc onAd = m_funcAdClick;
    Provided<AdService>::Get().Show_Reward_Ad([self, onAd] {
        if (PopupSimple* popup = self.get()) popup->Answer(onAd);
    });
}

// Keeps the item code from the moment of the press, since another shop item may replace info
// before the ad ends. Unlike the first ad button, the pack is granted even if the popup no longer
// exists.
void PopupSimple::OnAdButtonClick2() {
    engine::Handle<PopupSimple> self(this);
    const int code = info ? info->m_iItemCode : 0;
    Provided<AdService>::Get().Show_Reward_Ad([self, code] {
        // Close and not Answer, which would also call OnClick_RightBox and clear the manager's
        // can't-turn-off setting.
        if (PopupSimple* popup = self.get()) popup->Close();
        engine::Debug::Log("xxxxxxxxx");
        engine::Debug::Log(std::to_string(code));
        // The pack shows its own acquisition popup; the blocker stays on for it.
        if (std::find(kVideoPacks.begin(), kVideoPacks.end(), code) != kVideoPacks.end())
            Provided<ShopService>::Get().Pack_Item(code);
    });
}
