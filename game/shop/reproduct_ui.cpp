#include "game/shop/reproduct_ui.h"

#include "engine/math/mathf.h"
#include "engine/ui/ui_layout.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(ReproductItemSlot) { t.Field("m_itemUI", &ReproductItemSlot::m_itemUI); }

ENGINE_REGISTER(ReproductItemScroll) {
    t.Field("m_image", &ReproductItemScroll::m_image);
    t.Field("m_ribbonText", &ReproductItemScroll::m_ribbonText);
    t.Field("m_itemSlot", &ReproductItemScroll::m_itemSlot);
    t.Field("m_root", &ReproductItemScroll::m_root);
    t.Field("m_costText", &ReproductItemScroll::m_costText);
    t.Field("m_button", &ReproductItemScroll::m_button);
    t.Field("m_buttonIcon", &ReproductItemScroll::m_buttonIcon);
    engine::DeclareMethod(t, "OnClick_Buy", &ReproductItemScroll::OnClick_Buy);
}

ENGINE_REGISTER(ReproductUI) {
    t.Field("m_title", &ReproductUI::m_title);
    t.Field("m_date", &ReproductUI::m_date);
    t.Field("m_warning", &ReproductUI::m_warning);
    t.Field("m_costText", &ReproductUI::m_costText);
    t.Field("m_backGroundUIImage", &ReproductUI::m_backGroundUIImage);
    t.Field("m_backGroundImage", &ReproductUI::m_backGroundImage);
    t.Field("m_allPackageImage", &ReproductUI::m_allPackageImage);
    t.Field("m_buttonIcon", &ReproductUI::m_buttonIcon);
    t.Field("m_button", &ReproductUI::m_button);
    t.Field("m_teaPackage", &ReproductUI::m_teaPackage);
    t.Field("m_dollPackage", &ReproductUI::m_dollPackage);
    t.Field("m_interiorPackage", &ReproductUI::m_interiorPackage);
    t.Field("m_layout", &ReproductUI::m_layout);
    engine::DeclareMethod(t, "OnClick_BuyAllProduct", &ReproductUI::OnClick_BuyAllProduct);
    engine::DeclareMethod(t, "OnClick_Info", &ReproductUI::OnClick_Info);
    engine::DeclareMethod(t, "OnClick_DateInfo", &ReproductUI::OnClick_DateInfo);
    engine::DeclareMethod(t, "OnClick_Close", &ReproductUI::OnClick_Close);
}

ENGINE_REGISTER(ReproductListSlot) {
    t.Field("m_title", &ReproductListSlot::m_title);
    t.Field("m_date", &ReproductListSlot::m_date);
    t.Field("m_icon", &ReproductListSlot::m_icon);
    t.Field("m_ribbon", &ReproductListSlot::m_ribbon);
}

ENGINE_REGISTER(ReproductListUI) {
    t.Field("m_slot", &ReproductListUI::m_slot);
    t.Field("m_root", &ReproductListUI::m_root);
    t.Field("m_smallTitle", &ReproductListUI::m_smallTitle);
    t.Field("m_title", &ReproductListUI::m_title);
    t.Field("m_warning", &ReproductListUI::m_warning);
    engine::DeclareMethod(t, "OnClick_Close", &ReproductListUI::OnClick_Close);
}

namespace {

using ATLAS = ResourceManager::ATLAS;
constexpr const char* kCannotBuy = "구매 불가능, 데이터 확인";
constexpr const char* kSubTitles[] = {"system_0455", "system_0456", "system_0457"};

std::string TextOfCode(const char* code) { return PopupManager::instance()->GetOutputContext(code); }

void SetSprite(const engine::Handle<engine::Image>& image, ATLAS atlas, const std::string& name) {
    if (engine::Image* i = image.get()) i->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, name));
}

// A tint of "#" + hex digits; a colour that does not parse leaves the tint.
void Tint(const engine::Handle<engine::Image>& image, const std::string& hex) {
    engine::Image* i = image.get();
    engine::Color colour;
    if (!i) return;
    if (engine::TryParseHtmlColor("#" + hex, colour)) i->SetColor(colour);
    else engine::Debug::LogWarning("Reproduct: colour \"" + hex + "\" is no colour");
}

std::string AllInOneOf(const std::string& season) { return "package_all_" + season; }


std::string NameOf(int itemCode) {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    return info ? info->m_strVariableName : std::string();
}

// Nothing of a week bought yet: its all-in-one and every existing sub-package unowned.
bool NoneOfWeekOwned(const std::string& season) {
    if (ReproductManager::IsOwned(AllInOneOf(season))) return false;
    for (const std::string& sub : ReproductManager::SubPackageNames(season))
        if (ReproductManager::IsOwned(sub)) return false;
    return true;
}

// The bought look ("system_0106", no buying) or the buy look ("toast_0053").
void SetBuyLook(const engine::Handle<ButtonPopup>& button, const engine::Handle<engine::Image>& icon, bool bought) {
    if (ButtonPopup* b = button.get())
        b->Initiate(TextOfCode(bought ? "system_0106" : "toast_0053"), "", bought ? "button_null" : "button_green", "");
    SetShown(icon, bought);
}

// A popup about one item: its icon from the Icon atlas, no price.
void AskAbout(int itemCode, const char* popupCode, PopupClickFunc left) {
    engine::Debug::Log(std::string("Reproduct: asks ") + popupCode + " about " + NameOf(itemCode));
    PopupManager::instance()->Initiate_SimplePopup(itemCode, popupCode, std::move(left), nullptr, ATLAS::Icon, "", 0);
}

bool OpenWarning(const ReproductManager::Overlap& overlap, const ItemManager::ItemInfoPtr& about,
                 std::function<void()> action) {
    if (overlap.names.empty()) return false;
    engine::Debug::Log("Reproduct: asks simplepopup114 about " + (about ? about->m_strVariableName : std::string()) +
                       ", refunds " + std::to_string(overlap.hearts) + " hearts, " + std::to_string(overlap.dollars) +
                       " dollar hundredths");
    PopupManager::instance()->Initiate_SimplePopup_forReproduct("simplepopup114", std::move(action), nullptr, about,
                                                                overlap.names, overlap.hearts, overlap.dollars);
    return true;
}

engine::RectTransform* RectOf(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
}

}  // namespace

std::string ReproductDateText(int yyyyMMdd) {
    const std::string digits = std::to_string(yyyyMMdd);
    if (digits.size() != 8) return digits;
    return digits.substr(2, 2) + "." + digits.substr(4, 2) + "." + digits.substr(6, 2);
}

std::string ReproductWindowText(const std::optional<ReproductManager::Window>& window) {
    if (!window) return "";
    return ReproductDateText(window->first) + "~" + ReproductDateText(window->second);
}

// ---- ReproductItemSlot -------------------------------------------------------------------

void ReproductItemSlot::Init_ItemUI(int code, int count) {
    Item_UI* icon = m_itemUI.get();
    if (!icon) icon = GetComponent<Item_UI>();
    if (!icon) return;
    icon->Initialize(code);
    engine::Text* label = icon->m_textCount.get();
    if (!label) return;
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(code);
    label->SetText(std::to_string(count));
    label->gameObject()->SetActive(!info || info->m_iItemMaxCount >= 0);
}

// ---- ReproductItemScroll -----------------------------------------------------------------

std::string ReproductItemScroll::VariableName() const { return NameOf(m_itemCode); }

void ReproductItemScroll::Set_ScrollInfo(int itemCode, const std::string& pictureCode, const std::string& title,
                                         const std::string& colour, const ReproductManager::ItemList& items) {
    m_itemCode = itemCode;
    m_itemDict = items;
    Tint(m_image, colour);
    SetLabel(m_ribbonText, title);
    SetSprite(m_buttonIcon, ATLAS::Icon, "icon_" + pictureCode);
    Init_ScrollItems(items);
    Refresh();
    if (engine::Text* cost = m_costText.get()) {
        cost->gameObject()->SetActive(true);
        cost->SetText(PurchaseManager::instance()->Get_Pricing(VariableName()));
    }
    if (engine::RectTransform* root = RectOf(m_root)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

void ReproductItemScroll::Init_ScrollItems(const ReproductManager::ItemList& items) {
    Clear_Slot();
    engine::GameObject* source = m_itemSlot.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::LogWarning("ReproductItemScroll: no cell template or root; no cells shown");
        return;
    }
    for (const auto& [code, count] : items) {
        engine::GameObject* copy = engine::Instantiate(source, root->transform());
        copy->SetName(std::string(kCellPrefix) + std::to_string(code));
        copy->transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
        copy->SetActive(true);
        auto* cell = copy->GetComponent<ReproductItemSlot>();
        if (!cell) {
            engine::Destroy(copy);
            continue;
        }
        cell->Init_ItemUI(code, count);
        m_itemSlotList.emplace_back(cell);
    }
}

void ReproductItemScroll::Clear_Slot() {
    for (const auto& cell : m_itemSlotList)
        if (ReproductItemSlot* c = cell.get()) {
            // Out of the layout now; the object itself goes at the frame's end.
            c->gameObject()->SetActive(false);
            engine::Destroy(c->gameObject());
        }
    m_itemSlotList.clear();
}

bool ReproductItemScroll::IsItemHere() const {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(m_itemCode);
    return info && info->m_iItemCount > 0;
}

void ReproductItemScroll::Refresh() {
    const std::string name = VariableName();
    if (!gameObject()->activeSelf() || name.empty()) return;
    SetBuyLook(m_button, m_buttonIcon, IsItemHere() || ReproductManager::IsOwned(AllInOneOf(ReproductManager::SuffixOf(name))));
}

void ReproductItemScroll::OnClick_Buy() {
    const std::string name = VariableName();
    if (name.empty() || IsItemHere()) return;
    const std::string season = ReproductManager::SuffixOf(name);
    ReproductManager* manager = ReproductManager::instance();
    engine::Handle<ReproductItemScroll> self = this;
    if (NoneOfWeekOwned(season)) {
        if (!manager->Buy_Checker(m_itemCode)) return;
        AskAbout(m_itemCode, "simplepopup113", [self] {
            if (ReproductItemScroll* panel = self.get()) panel->Buy_Product_includePopup();
        });
        return;
    }
    if (ReproductManager::IsOwned(AllInOneOf(season)) || !manager->Buy_Checker(m_itemCode)) return;
    Buy_Product_includePopup();
}

void ReproductItemScroll::Buy_Product_includePopup() {
    engine::Handle<ReproductItemScroll> self = this;
    auto buy = [self] {
        if (ReproductItemScroll* panel = self.get()) panel->Buy_Product();
    };
    if (ReproductUI::Check_OverlapItem_eachPack(m_itemCode, buy)) return;
    AskAbout(m_itemCode, "simplepopup112", buy);
}

void ReproductItemScroll::Buy_Product() {
    if (IsItemHere()) return;
    PurchaseManager::instance()->BuyProductID(VariableName());
}

// ---- ReproductUI ---------------------------------------------------------------------------

void ReproductUI::OnEnable() {
    SetLabel(m_warning, TextOfCode("system_0451"));
    Init_PackageScroll(ReproductManager::NameOf(ReproductManager::instance()->CurrentPackageName()));
    Refresh();
    Rebuild_Layout();
    // Texts and cells settle their sizes in the next frame; lay out again then.
    StartRoutine("Set_Layout", Set_Layout());
}

engine::Routine ReproductUI::Set_Layout() {
    co_await engine::NextFrame();
    Rebuild_Layout();
}

void ReproductUI::Rebuild_Layout() {
    if (engine::RectTransform* layout = m_layout.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
}

std::vector<ReproductItemScroll*> ReproductUI::Panels() const {
    std::vector<ReproductItemScroll*> panels;
    for (const auto* handle : {&m_teaPackage, &m_dollPackage, &m_interiorPackage}) panels.push_back(handle->get());
    return panels;
}

std::string ReproductUI::Suffix() const { return ReproductManager::SuffixOf(NameOf(m_itemCode)); }

void ReproductUI::Init_PackageScroll(const std::string& name) {
    ReproductManager* manager = ReproductManager::instance();
    const auto& bundles = manager->PackageDict();
    const auto bundle = bundles.find(name);
    if (bundle == bundles.end()) return;
    const ReproductManager::PackageData& data = bundle->second;
    if (const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name)) m_itemCode = info->m_iItemCode;
    SetLabel(m_title, data.m_packageName);
    SetLabel(m_date, ReproductWindowText(manager->Get_Date(name)));

    std::string banner = ReproductManager::SuffixOf(data.m_packageCode);
    if (banner == "kitty") banner = "Kitty";
    SetSprite(m_backGroundUIImage, ATLAS::Banner, "Adventure_" + banner);
    SetSprite(m_buttonIcon, ATLAS::Icon, "icon_" + data.m_packageCode);
    SetSprite(m_backGroundImage, ATLAS::Banner, data.m_packageCode + "_bigimage");
    SetSprite(m_allPackageImage, ATLAS::Banner, data.m_packageCode + "_bigimage");
    SetLabel(m_costText, PurchaseManager::instance()->Get_Pricing(name));

    const std::vector<std::string> subs = ReproductManager::SubPackageNames(ReproductManager::SuffixOf(name));
    const std::vector<ReproductItemScroll*> panels = Panels();
    auto& lists = manager->ItemDict();
    for (size_t i = 0; i < subs.size(); ++i) {
        ReproductItemScroll* panel = panels[i];
        if (!panel) continue;
        const auto list = lists.find(subs[i]);
        const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(subs[i]);
        const bool shown = list != lists.end() && !list->second.empty() && info;
        panel->gameObject()->SetActive(shown);
        if (shown)
            panel->Set_ScrollInfo(info->m_iItemCode, data.m_packageCode, TextOfCode(kSubTitles[i]), data.m_colorCode,
                                  list->second);
    }
    Rebuild_Layout();
}

bool ReproductUI::IsBought() const {
    const ItemManager::ItemInfoPtr all = ItemManager::instance()->Get_ItemInfo(m_itemCode);
    if (all && all->m_iItemCount > 0) return true;
    for (ReproductItemScroll* panel : Panels())
        if (panel && panel->gameObject()->activeSelf() && panel->IsItemHere()) return true;
    return false;
}

void ReproductUI::Refresh() {
    SetBuyLook(m_button, m_buttonIcon, IsBought());
    for (ReproductItemScroll* panel : Panels())
        if (panel) panel->Refresh();
}

bool ReproductUI::Checks_Pass() {
    ReproductManager* manager = ReproductManager::instance();
    for (const std::string& sub : ReproductManager::SubPackageNames(Suffix()))
        if (!manager->Buy_Checker(sub)) return false;
    return true;
}

void ReproductUI::OnClick_BuyAllProduct() {
    if (m_itemCode == 0 || IsBought()) return;
    if (!Checks_Pass()) {
        engine::Debug::Log(kCannotBuy);
        return;
    }
    if (Check_OverlapItem_All()) return;
    engine::Handle<ReproductUI> self = this;
    AskAbout(m_itemCode, "simplepopup112", [self] {
        if (ReproductUI* ui = self.get()) ui->Buy_AllProduct();
    });
}

void ReproductUI::Buy_AllProduct() {
    if (m_itemCode == 0 || !Checks_Pass()) return;
    PurchaseManager::instance()->BuyProductID(NameOf(m_itemCode));
}

bool ReproductUI::Check_OverlapItem_All() {
    ReproductManager* manager = ReproductManager::instance();
    ReproductManager::Overlap overlap;
    for (const std::string& sub : ReproductManager::SubPackageNames(Suffix())) manager->Collect_Overlap(sub, overlap);
    engine::Handle<ReproductUI> self = this;
    return OpenWarning(overlap, ItemManager::instance()->Get_ItemInfo(m_itemCode), [self] {
        if (ReproductUI* ui = self.get()) ui->Buy_AllProduct();
    });
}

bool ReproductUI::Check_OverlapItem_eachPack(int itemCode, std::function<void()> action) {
    return Check_OverlapItem_eachPack(NameOf(itemCode), std::move(action));
}

bool ReproductUI::Check_OverlapItem_eachPack(const std::string& name, std::function<void()> action) {
    ReproductManager::Overlap overlap;
    ReproductManager::instance()->Collect_Overlap(name, overlap);
    return OpenWarning(overlap, ItemManager::instance()->Get_ItemInfo(name), std::move(action));
}

void ReproductUI::OnClick_Info() { PopupManager::instance()->Display_Terms_ForShop(); }

void ReproductUI::OnClick_DateInfo() { ReproductManager::instance()->Open_ReproductList(); }

void ReproductUI::OnClick_Close() { gameObject()->SetActive(false); }

// ---- the week list ---------------------------------------------------------------------------

void ReproductListSlot::Init_Slot(const std::optional<ReproductManager::Window>& window, const std::string& title,
                                  const std::string& iconName, const std::string& colour) {
    SetLabel(m_title, title);
    SetSprite(m_icon, ATLAS::Icon, "icon_" + iconName);
    SetLabel(m_date, ReproductWindowText(window));
    Tint(m_ribbon, colour);
}

void ReproductListUI::Init_List(const std::map<std::string, ReproductManager::PackageData>& bundles) {
    SetLabel(m_smallTitle, TextOfCode("system_0461"));
    SetLabel(m_title, TextOfCode("system_0462"));
    SetLabel(m_warning, TextOfCode("system_0451"));
    Set_List(bundles);
}

void ReproductListUI::Set_List(const std::map<std::string, ReproductManager::PackageData>& bundles) {
    if (!m_slotList.empty()) return;
    engine::GameObject* source = m_slot.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::LogWarning("ReproductListUI: no row template or root; no weeks listed");
        return;
    }
    const ReproductManager* manager = ReproductManager::instance();
    // The names are "package_all_" + yymm, so the map's order is the weeks' order.
    for (const auto& [name, data] : bundles) {
        engine::GameObject* copy = engine::Instantiate(source, root->transform());
        copy->SetName(std::string(kRowPrefix) + name);
        copy->transform()->SetLocalScale(engine::Vector3::one());
        copy->SetActive(true);
        auto* row = copy->GetComponent<ReproductListSlot>();
        if (!row) {
            engine::Destroy(copy);
            continue;
        }
        row->Init_Slot(manager->Get_Date(name), data.m_packageName, data.m_packageCode, data.m_colorCode);
        m_slotList.emplace_back(row);
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(root->transform()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void ReproductListUI::OnClick_Close() { gameObject()->SetActive(false); }
