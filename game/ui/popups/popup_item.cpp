/*
 * Fills and answers the item card. An opening stores its three callbacks, then writes texts,
 * price, upper row and buttons, then picks the picture mode, then adds the optional icon rows, and
 * last sets the function button. The order matters because picking the picture mode hides the icon
 * line root, the upper icon holder and the function button, which later steps show again. The card
 * is one reused object, so steps also undo what an earlier opening left. A button press hides the
 * card unless its callback opened it again, which a counter of openings reveals.
 */
#include "game/ui/popups/popup_item.h"

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/ui/popups/popup_format.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/ui_services.h"

// Fields and click handlers are registered under these strings, apart from their C++ names, so the
// spelling in "OnLefttButtonClick" is part of what is registered.
ENGINE_REGISTER(PopupItem) {
    t.Field("m_itemUI", &PopupItem::m_itemUI);
    t.Field("m_imagesRoot", &PopupItem::m_imagesRoot);
    t.Field("m_baseImage", &PopupItem::m_baseImage);
    t.Field("m_titleText", &PopupItem::m_titleText);
    t.Field("m_contentText", &PopupItem::m_contentText);
    t.Field("m_moneyIcon", &PopupItem::m_moneyIcon);
    t.Field("m_moneyText", &PopupItem::m_moneyText);
    t.Field("m_btnRight", &PopupItem::m_btnRight);
    t.Field("m_btnLeft", &PopupItem::m_btnLeft);
    t.Field("m_upperType", &PopupItem::m_upperType);
    t.Field("m_upperImageRoot", &PopupItem::m_upperImageRoot);
    t.Field("m_upperTypeText", &PopupItem::m_upperTypeText);
    t.Field("m_downTypeRoot", &PopupItem::m_downTypeRoot);
    t.Field("m_downType", &PopupItem::m_downType);
    t.Field("m_funcObject", &PopupItem::m_funcObject);
    t.Field("m_funcText", &PopupItem::m_funcText);
    t.Field("m_displayItem", &PopupItem::m_displayItem);
    engine::DeclareMethod(t, "OnLefttButtonClick", &PopupItem::OnLefttButtonClick);
    engine::DeclareMethod(t, "OnRightButtonClick", &PopupItem::OnRightButtonClick);
    engine::DeclareMethod(t, "OnContextButtonClick", &PopupItem::OnContextButtonClick);
}

namespace {

using ATLAS = ResourceManager::ATLAS;
// An upper type containing this marker shows the icon holder; other non-empty types show the owned
// count instead.
constexpr const char* kBuffMarker = "버프";
// Clear_Children spares a child with exactly this name. Copies get a suffix, as in "DownType_0",
// so the next filling removes them and keeps the template.
constexpr const char* kDownTypeTemplate = "DownType";
constexpr const char* kUpperTypeTemplate = "UpperType";
constexpr engine::Vector2 kResetIconSize{42.0f, 42.0f};
// Names beyond the fourth are joined into it; places after it stay empty.
constexpr size_t kNamedPlaces = 4;

std::string TextOfCode(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// For a component handle the whole game object is switched, not just the component. An empty
// handle is ignored, so a scene may lack any of these parts.
template <class T>
void Show(const engine::Handle<T>& h, bool shown) {
    if (T* c = h.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            c->SetActive(shown);
        else
            c->gameObject()->SetActive(shown);
    }
}

std::shared_ptr<engine::Sprite> IconSprite(const std::string& name) {
    return ResourceManager::instance()->Get_Sprite(ATLAS::Icon, name);
}

engine::Text* TextUnder(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}
// Looks for a child named exactly "Icon"; without it the caller gets null and leaves the icon
// alone.
engine::Image* IconUnder(engine::GameObject* go) {
    engine::Transform* t = go ? go->transform()->Find("Icon") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// The title of a row: the item's name for a title beginning with "_".
std::string TitleOrName(const TableText& text, const std::string& name) {
    // The same rule serves the description: a code such as "_x" yields the item's own text, while
    // "system_0233" is looked up in the text table.
    return engine::StartsWith(TextOf(text), "_") ? name : TextOfCode(TextOf(text));
}

}  // namespace

// ---- openings ------------------------------------------------------------------------

void PopupItem::Keep(Callbacks callbacks) {
    // Replaces all three callbacks, empty ones included, so no answer of the previous opening can
    // run for this card.
    m_funcLeftClick = std::move(callbacks.left);
    m_funcContextClick = std::move(callbacks.context);
    m_funcRightClick = std::move(callbacks.right);
    // Answer compares this count before and after a callback to see whether the card was opened
    // again meanwhile.
    ++m_iOpenCount;
}

// The icon form: the picture is the item's own icon widget, and no layers are built.
void PopupItem::Init(const Row& row, int itemCode, Callbacks callbacks, bool isRedPrice, const Texts& iconNames,
                     const Texts& iconTexts) {
    Keep(std::move(callbacks));
    ItemManager::ItemInfoPtr item = Init_Base(row, itemCode, isRedPrice);
    // Has to come before SetDownType and Set_Func, since it hides the icon lines and the function
    // button they may show.
    Show_Picture(false);
    if (Item_UI* icon = m_itemUI.get()) {
        // Show_Picture has just shown the icon widget; a code without an item hides it again
        // rather than leaving the previous item's picture.
        icon->gameObject()->SetActive(item != nullptr);
        if (item) icon->Initialize(itemCode);
    }
    if (!iconNames.empty()) SetDownType(iconNames, iconTexts);
    // An unknown item has an empty category, which hides the function button.
    Set_Func(item ? item->m_strCategory : "");
}

void PopupItem::Init(const Row& row, int itemCode, const Texts& layerNames, Callbacks callbacks, bool isRedPrice,
                     const Texts& iconNames, const Texts& iconTexts) {
    Keep(std::move(callbacks));
    ItemManager::ItemInfoPtr item = Init_Base(row, itemCode, isRedPrice);
    Show_Picture(true);
    // Without positions every layer sits at the anchor's origin and only the Item_Dummy atlas is
    // searched.
    Add_Layers(layerNames, nullptr);
    if (!iconNames.empty()) SetDownType(iconNames, iconTexts);
    Set_Func(item ? item->m_strCategory : "");
}

// The placed form for one item: it differs from the plain layered form by the position map, the
// upper icons and the stock box.
void PopupItem::Init(const Row& row, const LayerPositions& positions, int itemCode, const Texts& upperIcons,
                     int stockItemCode, const Texts& layerNames, Callbacks callbacks, bool isRedPrice,
                     const Texts& iconNames, const Texts& iconTexts) {
    Keep(std::move(callbacks));
    ItemManager::ItemInfoPtr item = Init_Base(row, itemCode, isRedPrice);
    Show_Picture(true);
    Add_Layers(layerNames, &positions);
    Placed_Extras(positions, upperIcons, stockItemCode, iconNames, iconTexts);
    Set_Func(item ? item->m_strCategory : "");
}

// The form for several items. There is no single category to go by, so the function button is
// always the reset one.
void PopupItem::Init(const Row& row, const LayerPositions& positions, const std::vector<int>& itemCodes,
                     const Texts& upperIcons, int stockItemCode, const Texts& layerNames, Callbacks callbacks,
                     bool isRedPrice, const Texts& iconNames, const Texts& iconTexts) {
    Keep(std::move(callbacks));
    Init_Base(row, itemCodes, isRedPrice);
    // The base for several items leaves the buttons to its caller, while the base for one item
    // sets them itself.
    Set_Buttons(row);
    Show_Picture(true);
    Add_Layers(layerNames, &positions);
    Placed_Extras(positions, upperIcons, stockItemCode, iconNames, iconTexts);
    Set_FuncLook("icon_reset_ex", false, kResetIconSize, "toast_0016");
}

void PopupItem::Placed_Extras(const LayerPositions&, const Texts& upperIcons, int stockItemCode, const Texts& iconNames,
                              const Texts& iconTexts) {
    // Empty lists skip their rows, which then stay as Show_Picture left them: hidden. The stock
    // box is set in any case, so a code of 0 hides it.
    if (!iconNames.empty()) SetDownType(iconNames, iconTexts);
    if (!upperIcons.empty()) SetUpperType(upperIcons);
    Set_Stock(stockItemCode);
}

// ---- the base ------------------------------------------------------------------------

ItemManager::ItemInfoPtr PopupItem::Init_Base(const Row& row, int itemCode, bool isRedPrice) {
    gameObject()->SetActive(true);
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    // Hides a stock box left by an earlier opening; only the placed forms show it again, through
    // Set_Stock.
    Show(m_displayItem, false);
    const std::string name = item ? item->m_strKorName : "";
    const std::string description = item ? item->m_strKorInfo : "";
    if (engine::Text* title = m_titleText.get()) title->SetText(TitleOrName(row.Titlecode(), name));
    if (engine::Text* content = m_contentText.get()) content->SetText(TitleOrName(row.Contentcode(), description));
    // Code 0 stands for no item here: it gets no price even if the registry returns an entry for
    // it.
    Set_Price(row, itemCode != 0 ? item : nullptr);
    Set_AmountColor(isRedPrice);
    Set_Upper(row, item);
    Set_Buttons(row);
    return item;
}

// Texts are composed first and written once at the end. The names go into the numbered places of
// the description.
void PopupItem::Init_Base(const Row& row, const std::vector<int>& itemCodes, bool isRedPrice) {
    gameObject()->SetActive(true);
    std::string title = TextOfCode(TextOf(row.Titlecode()));
    std::string content = TextOfCode(TextOf(row.Contentcode()));
    // With an empty list, or 0 as the first code, the table texts are shown as they are, without
    // names filled in.
    if (!itemCodes.empty() && itemCodes.front() != 0) {
        // At least four places exist, so a description using "{3}" still finds an empty text when
        // only two items are given.
        Texts names(std::max(itemCodes.size(), kNamedPlaces));
        // Five items A to E fill the description's places as "A", "B", "C" and "D, E"; an unknown
        // code adds an empty name but keeps its place.
        for (size_t i = 0; i < itemCodes.size(); ++i) {
            ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCodes[i]);
            const std::string name = item ? item->m_strKorName : "";
            if (i < kNamedPlaces)
                names[i] = name;
            else
                names[kNamedPlaces - 1] += ", " + name;
        }
        if (itemCodes.size() >= 2)
            title = engine::FormatSafe(title, itemCodes.size() == 2 ? names[0] : names[itemCodes.size() - 1]);
        content = PopupFormat::Fill(content, names);
    }
    if (engine::Text* t = m_titleText.get()) t->SetText(title);
    if (engine::Text* t = m_contentText.get()) t->SetText(content);

    engine::GameObject* box = m_moneyIcon ? m_moneyIcon.get()->transform()->parent()->gameObject() : nullptr;
    const std::string& priceType = TextOf(row.Pricetype());
    Show(box, !priceType.empty());
    if (!priceType.empty()) {
        if (engine::Image* icon = m_moneyIcon.get()) {
            if (priceType == "Dollar") icon->SetSprite(IconSprite(PopupFormat::kDollarIcon));
            if (priceType == "Heart") icon->SetSprite(IconSprite(PopupFormat::kHeartIcon));
        }
        // Several items have no one amount, so only the currency icon shows. Set_Price switches
        // the text on again for the next single item.
        Show(m_moneyText, false);
    }
    Set_AmountColor(isRedPrice);

    const std::string& upper = TextOf(row.Uppertype());
    engine::RectTransform* holder = m_upperImageRoot.get();
    if (upper.empty()) {
        if (holder && holder->parent()) holder->parent()->gameObject()->SetActive(false);
    } else if (engine::Contains(upper, kBuffMarker)) {
        if (holder && holder->parent()) holder->parent()->gameObject()->SetActive(true);
        if (holder) holder->gameObject()->SetActive(true);
        Show(m_upperTypeText, false);
    }
}

// The row only decides whether a price shows. The amount comes from the interior shop's entry if
// the item has one, otherwise from the item itself in the currency the row names.
void PopupItem::Set_Price(const Row& row, const ItemManager::ItemInfoPtr& item) {
    engine::Image* icon = m_moneyIcon.get();
    engine::Text* amount = m_moneyText.get();
    engine::GameObject* box = icon && icon->transform()->parent() ? icon->transform()->parent()->gameObject() : nullptr;
    const std::string& priceType = TextOf(row.Pricetype());
    // An item the registry lacks has no price to show.
    Show(box, !priceType.empty() && item);
    // Undoes the hiding done by an opening with several items; the box around it still decides
    // whether the amount can be seen.
    Show(m_moneyText, true);
    if (priceType.empty() || !item) return;

    // A shop entry wins over the item's own prices, even when its currency differs from the row's.
    std::shared_ptr<InteriorShopData> shop = Provided<ShopService>::Get().Get_InteriorShopData(item->m_iItemCode);
    std::string currency, text;
    if (shop) {
        const std::string& type = TextOf(shop->Pricetype());
        const std::string& price = TextOf(shop->Price());
        // The shop table writes its currencies in lower case, the popup rows with a capital. The
        // comparisons are exact, so the two spellings cannot be swapped.
        currency = type == "dollar" ? PopupFormat::kDollarIcon : type == "heart" ? PopupFormat::kHeartIcon : "";
        // A price that is no number counts as 0. A dollar price of "1250" is in hundredths and
        // shows as 12.50, while a heart price of "5" shows as "5.00".
        const int value = engine::ParseIntOr(price, 0);
        // An empty price or "0" shows a table text in place of an amount, whatever the currency.
        if (price.empty() || price == "0")
            text = TextOfCode("toast_0056");
        else if (type == "dollar")
            text = PopupFormat::Dollars(value);
        else if (type == "heart")
            text = PopupFormat::HeartsTwoDecimals(value);
    } else if (priceType == "Dollar") {
        currency = PopupFormat::kDollarIcon;
        text = PopupFormat::Dollars(item->m_iPriceDollar);
    } else if (priceType == "Heart") {
        currency = PopupFormat::kHeartIcon;
        text = PopupFormat::HeartsTwoDecimals(item->m_iPriceHeart);
    }
    // An unknown currency gives an empty name here, and the icon keeps the sprite it had.
    if (icon && !currency.empty()) icon->SetSprite(IconSprite(currency));
    if (amount && !text.empty()) amount->SetText(text);
}

// Sets the colour both ways, so a red price does not carry over to the next opening.
void PopupItem::Set_AmountColor(bool isRedPrice) {
    if (engine::Text* amount = m_moneyText.get())
        amount->SetColor(isRedPrice ? Constant::g_colRed : Constant::g_colMain);
}

void PopupItem::Set_Upper(const Row& row, const ItemManager::ItemInfoPtr& item) {
    engine::RectTransform* holder = m_upperImageRoot.get();
    // The row is the holder's parent: it contains both the icon holder and the count text, of
    // which one at a time is switched on here.
    engine::GameObject* upperRow = holder && holder->parent() ? holder->parent()->gameObject() : nullptr;
    const std::string& upper = TextOf(row.Uppertype());
    Show(upperRow, !upper.empty());
    if (upper.empty()) return;
    const bool buff = engine::Contains(upper, kBuffMarker);
    if (holder) holder->gameObject()->SetActive(buff);
    Show(m_upperTypeText, !buff);
    // An item owned 3 times with a maximum of 10 shows "3/10"; without an item the text is
    // cleared.
    if (!buff)
        if (engine::Text* count = m_upperTypeText.get())
            count->SetText(item ? std::to_string(item->m_iItemCount) + "/" + std::to_string(item->m_iItemMaxCount)
                                : "");
}

// Treats both buttons alike through a small table of references into the row. The left button's
// type and the right button's outline fill the same argument.
void PopupItem::Set_Buttons(const Row& row) {
    struct Side {
        const engine::Handle<ButtonPopup>& button;
        const TableText &caption, &small, &type, &icon;
    };
    const Side sides[] = {
        {m_btnLeft, row.Leftbuttoncode(), row.Leftbuttonsmallcode(), row.Leftbuttontype(), row.Leftbuttonicon()},
        {m_btnRight, row.Rightbuttoncode(), row.Rightbuttonsmallcode(), row.Rightbuttonoutline(),
         row.Rightbuttonicon()},
    };
    for (const Side& side : sides) {
        ButtonPopup* button = side.button.get();
        if (!button) continue;
        const std::string& caption = TextOf(side.caption);
        // A button without a caption is hidden and not initiated, which is how a row asks for a
        // card with one answer.
        button->gameObject()->SetActive(!caption.empty());
        if (!caption.empty()) button->Initiate(caption, TextOf(side.small), TextOf(side.type), TextOf(side.icon));
    }
}

// ---- pictures ------------------------------------------------------------------------

void PopupItem::Show_Picture(bool layered) {
    // Returns the picture area to a known state: function button, icon lines and upper icons off,
    // and either the layers' root or the icon widget on.
    Show(m_funcObject, false);
    Show(m_imagesRoot, layered);
    Show(m_baseImage, false);
    if (engine::RectTransform* root = m_downTypeRoot.get()) root->gameObject()->SetActive(false);
    if (engine::RectTransform* holder = m_upperImageRoot.get()) holder->gameObject()->SetActive(false);
    Show(m_itemUI, !layered);
    // No name is spared, so every layer of the last opening goes. The layer template must
    // therefore live outside this root.
    if (layered)
        if (engine::GameObject* root = m_imagesRoot.get()) Clear_Children(root->transform(), "", false);
}

// Makes one copy of the template for each name, in list order. Positions are optional; passing
// them also allows the second atlas and resets the scale.
void PopupItem::Add_Layers(const Texts& layerNames, const LayerPositions* positions) {
    engine::GameObject* root = m_imagesRoot.get();
    engine::Image* layerTemplate = m_baseImage.get();
    if (!root || !layerTemplate) return;
    ResourceManager* resources = ResourceManager::instance();
    for (const std::string& name : layerNames) {
        engine::Image* layer = engine::Instantiate(layerTemplate, root->transform());
        if (!layer) continue;
        auto sprite = resources->Get_Sprite(ATLAS::Item_Dummy, name);
        // Placed layers may come from the garden's pictures.
        if (positions && (!sprite || engine::Contains(sprite->name, "None")))
            sprite = resources->Get_Sprite(ATLAS::Harvest, name);
        layer->SetSprite(sprite);
        layer->SetNativeSize();
        layer->gameObject()->SetName("Layer_" + name);
        // Show_Picture hid the template, so its copies have to be switched on one by one.
        layer->gameObject()->SetActive(true);
        layer->SetEnabled(true);
        engine::RectTransform* rect = engine::RectTransformOf(layer);
        if (positions) layer->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        // A name absent from the position map stays at the origin instead of being dropped.
        engine::Vector2 at{0.0f, 0.0f};
        if (positions)
            if (auto it = positions->find(name); it != positions->end()) at = it->second;
        if (rect) rect->SetAnchoredPosition(at);
    }
}

// Only these two categories have a function button; any other, the empty one included, hides it.
void PopupItem::Set_Func(const std::string& category) {
    if (category == "interior")
        Set_FuncLook("button_interior_start", true, {}, "toast_0054");
    else if (category == "tea_mat")
        Set_FuncLook("icon_reset_ex", false, kResetIconSize, "toast_0016");
    else
        Show(m_funcObject, false);
}

void PopupItem::Set_FuncLook(const char* sprite, bool fromButtonAtlas, engine::Vector2 size, const char* textCode) {
    engine::GameObject* func = m_funcObject.get();
    if (!func) return;
    func->SetActive(true);
    if (auto* image = func->GetComponent<engine::Image>()) {
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(fromButtonAtlas ? ATLAS::UIButton : ATLAS::Icon, sprite));
        // A button picture keeps its own size and the size argument is ignored; an icon is set to
        // the given size, 42 by 42 for the reset icon.
        if (fromButtonAtlas)
            image->SetNativeSize();
        else if (engine::RectTransform* rect = engine::RectTransformOf(image))
            rect->SetSizeDelta(size);
    }
    if (engine::Text* text = m_funcText.get()) text->SetText(TextOfCode(textCode));
}

// ---- rows of icons -------------------------------------------------------------------

void PopupItem::Clear_Children(engine::Transform* root, const std::string& keep, bool hideOnly) {
    // Walks a copy of the child list, because destroying children may change the list during the
    // loop.
    for (engine::Transform* child : std::vector<engine::Transform*>(root->children())) {
        if (!keep.empty() && child->gameObject()->name() == keep) continue;
        // Hidden first, so the child is out of sight whenever the destruction takes effect.
        child->gameObject()->SetActive(false);
        if (!hideOnly) engine::Destroy(child->gameObject());
    }
}

// Can be called again on an open card: the earlier lines are removed first, then one is added per
// icon name.
void PopupItem::SetDownType(const Texts& iconNames, const Texts& iconTexts) {
    engine::RectTransform* root = m_downTypeRoot.get();
    engine::GameObject* line = m_downType.get();
    if (!root || !line) return;
    root->gameObject()->SetActive(true);
    // The template may sit under this root; it survives only by bearing exactly the template name.
    Clear_Children(root, kDownTypeTemplate, false);
    for (size_t i = 0; i < iconNames.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(line, root, false);
        copy->SetName(std::string(kDownTypeTemplate) + "_" + std::to_string(i));
        copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        copy->SetActive(true);
        engine::Image* icon = IconUnder(copy);
        if (icon) icon->SetSprite(IconSprite(iconNames[i]));
        engine::Text* text = TextUnder(copy);
        // Fewer texts than icons is allowed: the remaining icons get an empty text. Surplus texts
        // are ignored.
        const std::string& value = i < iconTexts.size() ? iconTexts[i] : "";
        const std::vector<std::string> parts = engine::Split(value, '/');
        if (!text) continue;
        // For "3/5" the line shows just "3", bold, with icon and text in the main colour. A text
        // without a slash keeps the template's look.
        if (parts.size() >= 2) {
            if (icon) icon->SetColor(Constant::g_colMain);
            text->SetColor(Constant::g_colMain);
            text->SetFontStyle(engine::FontStyle::Bold);
            text->SetText(parts[0]);
        } else {
            text->SetText(value);
        }
    }
}

void PopupItem::SetUpperType(const Texts& iconNames) {
    engine::RectTransform* holder = m_upperImageRoot.get();
    engine::GameObject* icon = m_upperType.get();
    if (!holder) return;
    // Both levels are switched on: Show_Picture hides the holder, and Set_Upper hides the row
    // around it when the row names no upper type.
    if (holder->parent()) holder->parent()->gameObject()->SetActive(true);
    holder->gameObject()->SetActive(true);
    Clear_Children(holder, kUpperTypeTemplate, false);
    if (!icon) return;
    for (const std::string& name : iconNames) {
        // Empty names are skipped, so they leave no blank icon in the row.
        if (name.empty()) continue;
        engine::GameObject* copy = engine::Instantiate(icon, holder, false);
        copy->SetName(std::string(kUpperTypeTemplate) + "_" + name);
        copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        copy->SetActive(true);
        if (auto* image = copy->GetComponent<engine::Image>()) image->SetSprite(IconSprite(name));
    }
}

void PopupItem::Set_Stock(int itemCode) {
    engine::GameObject* box = m_displayItem.get();
    if (!box) return;
    // Zero and negative codes mean no stock box; the registry is not asked.
    ItemManager::ItemInfoPtr item = itemCode > 0 ? ItemManager::instance()->Get_ItemInfo(itemCode) : nullptr;
    box->SetActive(item != nullptr);
    if (!item) return;
    // Two items have a picture of their own here. For others the image keeps its present sprite
    // and only the count changes.
    const char* picture = item->m_strVariableName == "item_timer1"        ? "icon_time"
                          : item->m_strVariableName == "item_supplement1" ? "icon_medicine"
                                                                          : nullptr;
    if (engine::Transform* t = box->transform()->Find("Image"))
        if (auto* image = t->gameObject()->GetComponent<engine::Image>(); image && picture)
            image->SetSprite(IconSprite(picture));
    if (engine::Text* count = TextUnder(box)) count->SetText(std::to_string(item->m_iItemCount));
}

// ---- buttons -------------------------------------------------------------------------

void PopupItem::Answer(const PopupClickFunc& callback) {
    // The argument refers to a member that Keep overwrites if the callback opens this card again.
    // Running a copy keeps the function alive until it returns.
    PopupClickFunc run = callback;
    PopupManager* popups = PopupManager::instance();
    // Lock and blocker are released before the callback runs, so a popup opened by the callback
    // can set both again and keep them.
    popups->SetCantTurnOff(false);
    popups->Disable_RightBox();
    // Pressed on the first opening, this holds 1; if the callback opens the card again the count
    // becomes 2, and the card stays shown.
    const int opened = m_iOpenCount;
    if (run) run();
    // A callback that opened the next card keeps it shown.
    if (m_iOpenCount == opened) gameObject()->SetActive(false);
}

void PopupItem::OnLefttButtonClick() { Answer(m_funcLeftClick); }
void PopupItem::OnRightButtonClick() { Answer(m_funcRightClick); }
void PopupItem::OnContextButtonClick() { Answer(m_funcContextClick); }
