// One placed piece and its menu: the mask, the kind, the hold that lifts it,
// following the finger, and buying or selling it in place.
#include <algorithm>
#include <cmath>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/interior_manager.h"
#include "game/ui/main/buttons.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(Item_Interior) {
    t.Field("m_Interior", &Item_Interior::m_Interior);
    t.Field("m_InteriorSha", &Item_Interior::m_InteriorSha);
    t.Field("m_InteriorTex", &Item_Interior::m_InteriorTex);
    t.Field("m_interiorMenu", &Item_Interior::m_interiorMenu);
    t.Field("m_eMode", &Item_Interior::m_eMode);
    t.Field("m_eType", &Item_Interior::m_eType);
    t.Field("m_fDepthZ", &Item_Interior::m_fDepthZ);
    t.Field("m_isTexExist", &Item_Interior::m_isTexExist);
    t.Field("m_iTileSizeX", &Item_Interior::m_iTileSizeX);
    t.Field("m_iTileSizeY", &Item_Interior::m_iTileSizeY);
    t.Field("m_fPullTime", &Item_Interior::m_fPullTime);
    t.Field("m_isDeco_Green", &Item_Interior::m_isDeco_Green);
}

ENGINE_REGISTER(InteriorMenu) {
    t.Field("m_btnCancle", &InteriorMenu::m_btnCancle);
    t.Field("m_btnConfirm", &InteriorMenu::m_btnConfirm);
    t.Field("m_btnCancleBuy", &InteriorMenu::m_btnCancleBuy);
}

using State = InteriorManager::State;
using Kind = InteriorManager::InteriorType;
using Mode = Item_Interior::Mode;

namespace {

constexpr engine::Color kMoveable = Constant::g_colMoveable;
constexpr engine::Color kConfirm = Constant::g_colConfirm;
constexpr engine::Color kCantMove = Constant::g_colCantMove;
constexpr engine::Color kCantMoveConst = Constant::g_colCantMoveConst;

// Tiles covering a length in world units: whole 32 px tiles, one more for a rest.
int TilesOf(float worldLength) {
    const int pixels = std::max(0, static_cast<int>(worldLength * 100.0f + 0.0001f));
    return std::max(1, pixels / InteriorManager::m_iUnitSize + (pixels % InteriorManager::m_iUnitSize != 0 ? 1 : 0));
}

State StateOf(engine::Rgba8 p) {
    if (p.a == 0) return State::Empty;
    if (p.r == 0 && p.g == 0 && p.b == 255) return State::BLUE;
    if (p.r == 255 && p.g == 0 && p.b == 0) return State::RED;
    if (p.r == 0 && p.g == 255 && p.b == 0) return State::GREEN;
    if (p.r == 255 && p.g == 0 && p.b == 255) return State::MAGENTA;
    return State::Empty;
}

struct KindRow {
    const char* subCategory;
    Kind type;
    std::vector<State> blocking;
    float depth;
};

const std::vector<KindRow>& Kinds() {
    static const std::vector<KindRow> rows = {
        {"funiture", Kind::Furniture, {State::RED, State::GREEN, State::BLUE}, -0.002f},
        {"wall_funiture", Kind::WallFurniture, {State::RED, State::GREEN, State::BLUE}, -0.002f},
        {"deco", Kind::Deco, {State::RED, State::BLUE}, -0.003f},
        {"walldeco", Kind::WallDeco, {State::RED, State::GREEN, State::BLUE}, -0.001f},
        {"ceiling", Kind::Celling, {State::MAGENTA}, -0.004f},
        {"table", Kind::Table, {}, -0.001f},
        {"coaster", Kind::Coaster, {}, -0.001f},
    };
    return rows;
}

// A price text that is not a number counts 0, logged.
long long PriceOf(const std::string& text, int itemCode) {
    if (text.empty()) return 0;
    int64_t value = 0;
    if (engine::TryParseInt64(text, value)) return value;
    double d = 0;
    if (engine::TryParseDouble(text, d) && std::isfinite(d)) return static_cast<long long>(d);
    engine::Debug::LogWarning("Item_Interior: price '" + text + "' of item " + std::to_string(itemCode) +
                              " is not a number; counted 0");
    return 0;
}

InteriorManager* Manager() { return InteriorManager::instance(); }

}  // namespace

// ---- initialising -----------------------------------------------------------------------

engine::Vector3 Item_Interior::POSITION() const { return transform()->localPosition(); }

bool Item_Interior::Initialize(int itemCode, engine::Vector3 position, InteriorManager::Parent parent, Mode mode) {
    m_eParent = parent;
    if (!m_interiorMenu.get()) m_interiorMenu = GetComponentInChildren<InteriorMenu>(true);
    if (InteriorMenu* menu = m_interiorMenu.get()) menu->m_itemInterior = this;
    Item::Initialize(itemCode);
    const ItemManager::ItemInfoPtr& info = ITEM_INFO();
    const std::string sprite = info ? info->m_strMainSpriteName : std::string();
    ResourceManager* resources = ResourceManager::instance();
    if (engine::SpriteRenderer* r = m_Interior.get()) r->SetSprite(resources->Get_Sprite(ResourceManager::ATLAS::Interior, sprite));
    if (engine::SpriteRenderer* r = m_InteriorSha.get())
        r->SetSprite(resources->Get_Sprite(ResourceManager::ATLAS::Interior_Shadow, sprite + "_sha"));
    std::shared_ptr<engine::Sprite> tex = engine::Assets::LoadSprite("Tex/" + sprite + "_tex");
    m_isTexExist = tex != nullptr;
    if (engine::SpriteRenderer* r = m_InteriorTex.get()) r->SetSprite(tex);
    const engine::SpriteRenderer* main = m_Interior.get();
    const engine::Vector2 size = main && main->sprite() ? main->sprite()->size() : engine::Vector2{32, 32};
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetSize({size.x * 0.01f, size.y * 0.01f, 0.1f});
    const engine::Vector2 maskSize =
        tex ? tex->worldSize() : (main && main->sprite() ? main->sprite()->worldSize() : engine::Vector2{0.32f, 0.32f});
    Read_Mask(tex ? tex->texture.get() : nullptr, maskSize);
    if (engine::SpriteRenderer* r = m_InteriorTex.get()) engine::Destroy(r);
    m_InteriorTex = nullptr;
    Set_Kind(info ? info->m_strSubCategory : std::string(), info ? info->m_strSubInfo : std::string());
    transform()->SetLocalPosition({position.x, position.y, m_fDepthZ});
    Set_Mode(mode);
    return true;
}

void Item_Interior::Read_Mask(const engine::Texture* texture, engine::Vector2 worldSize) {
    m_iTileSizeX = TilesOf(worldSize.x);
    m_iTileSizeY = TilesOf(worldSize.y);
    m_isDeco_Green = false;
    arrTex.assign(static_cast<size_t>(m_iTileSizeX) * m_iTileSizeY, State::RED);
    if (!texture || texture->empty()) return;
    for (int k = 0; k < m_iTileSizeY; ++k)
        for (int j = 0; j < m_iTileSizeX; ++j) {
            const State s = StateOf(texture->GetPixel8(32 * j + 16, 32 * k + 16));
            arrTex[static_cast<size_t>(k) * m_iTileSizeX + j] = s;
            m_isDeco_Green = m_isDeco_Green || s == State::GREEN;
        }
}

void Item_Interior::Set_Kind(const std::string& subCategory, const std::string& subInfo) {
    m_eType = Kind::Wall;
    m_colStates.clear();
    m_fDepthZ = -0.001f;
    for (const KindRow& row : Kinds())
        if (subCategory == row.subCategory) {
            m_eType = row.type;
            m_colStates = row.blocking;
            m_fDepthZ = row.depth;
        }
    if (m_eType == Kind::Furniture && !subInfo.empty()) m_eType = Kind::WallFurniture;
}

State Item_Interior::Mask(int j, int k) const {
    if (j < 0 || k < 0 || j >= m_iTileSizeX || k >= m_iTileSizeY) return State::Empty;
    const size_t i = static_cast<size_t>(k) * m_iTileSizeX + j;
    return i < arrTex.size() ? arrTex[i] : State::RED;
}

// ---- modes ----------------------------------------------------------------------------

void Item_Interior::Set_Mode(Mode mode) {
    const bool menuShown = m_eMode == Mode::MOVING || m_eMode == Mode::SETTING;
    const bool mainShown = m_eMode != Mode::MOVING;
    Set_Menu_Enable(menuShown);
    // Loading the layout at start-up must leave the screens as the scene has them.
    if (Manager()->MODE()) UIManager::instance()->Set_Active_MainUI(mainShown);
    m_eMode = mode;
}

void Item_Interior::Set_Menu_Enable(bool shown) {
    if (InteriorMenu* menu = m_interiorMenu.get()) menu->gameObject()->SetActive(shown);
}

void Item_Interior::Set_Color(engine::Color color) {
    if (engine::SpriteRenderer* r = m_Interior.get()) r->SetColor(color);
}

// ---- tests ----------------------------------------------------------------------------

bool Item_Interior::Get_Normal_Collision() { return Manager()->Is_Collision(*this, m_colStates); }
bool Item_Interior::Get_Bottom_Touch() { return Manager()->Is_BottomTouch(*this); }
bool Item_Interior::Get_Ceiling_Touch() { return Manager()->Is_CeilingTouch(*this, 32.0f); }

bool Item_Interior::Get_Installable() {
    InteriorManager* manager = Manager();
    manager->Refresh();
    bool installable = !Get_Normal_Collision();
    if (installable) {
        if (m_eType == Kind::Furniture || m_eType == Kind::Deco) installable = Get_Bottom_Touch();
        else if (m_eType == Kind::Celling) installable = Get_Ceiling_Touch();
    }
    manager->Refresh();
    return installable;
}

bool Item_Interior::Get_Installable(bool) {
    const bool installable = Get_Installable();
    Set_Color(installable ? kConfirm : kCantMoveConst);
    return installable;
}

// ---- touch ----------------------------------------------------------------------------

void Item_Interior::OnMouseDown() { m_isPressed = true; }

void Item_Interior::OnMouseUp() {
    if (!m_isPressed) return;
    m_isPressed = false;
    if (Manager()->MODE()) UIManager::instance()->Set_Active_MainUI(true);
    if (engine::Input::IsPointerOverUI(0)) return;
    if (m_eMode == Mode::MOVING && engine::Input::GetMouseButtonUp(0)) Set_Mode(Mode::SETTING);
}

void Item_Interior::Update() {
    if (!Manager()->MODE()) return;
    Hold();
    Follow();
}

// Short holds add up: the countdown is not reset when the finger lifts early.
void Item_Interior::Hold() {
    if (!m_isPressed || !engine::Input::GetMouseButton(0) || engine::Input::IsPointerOverUI(0)) return;
    if (m_fPullTime > 0.0f) m_fPullTime -= engine::Time::unscaledDeltaTime();
    if (m_fPullTime <= 0.0f) {
        Set_Mode(Mode::MOVING);
        m_fPullTime = m_fMaxPullTime;
    }
}

void Item_Interior::Follow() {
    if (m_eMode != Mode::MOVING || engine::Input::IsPointerOverUI(0)) return;
    InteriorManager* manager = Manager();
    const engine::Vector2 mouse = engine::Input::mousePosition();
    engine::Vector3 snapped = transform()->localPosition();
    if (engine::Input::GetMouseButton(0)) {
        snapped = manager->Get_CurrentTile_Position({mouse.x, mouse.y, 0.0f}, *this);
        transform()->SetLocalPosition({snapped.x, snapped.y, m_fDepthZ});
    }
    const bool installable = Get_Installable();
    if (installable && m_eType == Kind::Celling)
        if (const engine::SpriteRenderer* r = m_Interior.get()) {
            const engine::Bounds b = r->bounds();
            transform()->SetLocalPosition({snapped.x, InteriorManager::kCeilingY - (b.max().y - b.min().y) / 2, m_fDepthZ});
        }
    Set_Color(installable ? kMoveable : kCantMove);
}

// ---- menu answers ---------------------------------------------------------------------

void Item_Interior::OnConfirmClick() {
    Set_Mode(Mode::EQUIP);
    Set_Color(Get_Installable() ? kConfirm : kCantMoveConst);
    Set_Menu_Enable(false);
}

void Item_Interior::OnCancleClick() { Manager()->Remove_Interior(this); }

Item_Interior::Price Item_Interior::Get_Price() const {
    const std::shared_ptr<InteriorShopData> row = Provided<ShopService>::Get().Get_InteriorShopData(ITEM_CODE());
    if (!row) return {};
    return {PriceOf(TextOf(row->Price()), ITEM_CODE()), TextOf(row->Pricetype())};
}

void Item_Interior::OnBuyClick() {
    const Price price = Get_Price();
    PopupManager* popups = PopupManager::instance();
    engine::Handle<Item_Interior> self(this);
    const int code = ITEM_CODE();
    if (Manager()->Is_Own(this)) {
        if (price.amount <= 0) {
            popups->Initiate_ToastPopup("toast_0259");
            if (price.type == "heart") popups->Initiate_ToastPopup("toast_0069");
        } else if (price.type == "dollar") {
            const int refund = static_cast<int>(static_cast<double>(price.amount) * 0.3);
            popups->Initiate_SimplePopup(code, "simplepopup15", nullptr,
                                         [self] { if (Item_Interior* p = self.get()) p->Sell_InteriorItem(); },
                                         ResourceManager::ATLAS::Interior_Thumbnail, price.type, refund);
        } else if (price.type == "heart") {
            popups->Initiate_ToastPopup("toast_0069");
        }
        return;
    }
    if (Manager()->Is_Installing(this) && price.amount > 0 && (price.type == "dollar" || price.type == "heart"))
        popups->Initiate_SimplePopup(code, "simplepopup14", nullptr,
                                     [self] { if (Item_Interior* p = self.get()) p->Buy_InteriorItem(); },
                                     ResourceManager::ATLAS::Interior_Thumbnail, price.type,
                                     static_cast<int>(std::min<long long>(price.amount, INT32_MAX)));
}

void Item_Interior::Sell_InteriorItem() {
    const ItemManager::ItemInfoPtr& info = ITEM_INFO();
    if (!info || info->m_iItemCount <= 0) return;
    const Price price = Get_Price();
    ItemManager* items = ItemManager::instance();
    if (price.amount > 0 && price.type == "dollar") {
        const long long refund = static_cast<long long>(static_cast<double>(price.amount) * 0.3);
        items->Remove_Item(info->m_iItemCode, 1);
        items->SetDollar(static_cast<int>(std::clamp<long long>(items->Dollar() + refund, INT32_MIN, INT32_MAX)));
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast("Dollar", static_cast<int>(refund));
        PopupManager* popups = PopupManager::instance();
        const std::string text = popups->GetOutputContext("toast_0258");
        const engine::FormatArg arg(engine::FormatMoney(std::llabs(refund)));
        popups->Initiate_ToastPopup(engine::FormatSafe(text, std::span<const engine::FormatArg>(&arg, 1)));
    }
    Manager()->Sell_Interior(this);
    Provided<ShopService>::Get().Refresh();
}

void Item_Interior::Buy_InteriorItem() {
    const Price price = Get_Price();
    ItemManager* items = ItemManager::instance();
    PopupManager* popups = PopupManager::instance();
    const bool heart = price.type == "heart";
    if (!heart && price.type != "dollar") return;
    // A copy the registry would cap away is not paid for.
    if (const ItemManager::ItemInfoPtr& info = ITEM_INFO();
        !info || (info->m_iItemMaxCount > 0 && info->m_iItemCount >= info->m_iItemMaxCount)) {
        engine::Debug::Log("Item_Interior: item " + std::to_string(ITEM_CODE()) + " is owned to its maximum; not bought");
        return;
    }
    const long long owned = heart ? items->Heart() : items->Dollar();
    if (owned < price.amount) {
        popups->Initiate_ToastPopup(heart ? "toast_0002" : "toast_0001");
    } else {
        items->Add_Item(ITEM_CODE(), 1);
        const int left = static_cast<int>(owned - price.amount);
        heart ? items->SetHeart(left) : items->SetDollar(left);
        if (UI_Main* main = UIManager::instance()->UI_MAIN())
            main->Instantiate_Toast(heart ? "Heart" : "Dollar", -static_cast<int>(price.amount));
        Manager()->Refresh_BuyList(this);
    }
    Provided<ShopService>::Get().Refresh();
}

// ---- menu -----------------------------------------------------------------------------

void InteriorMenu::Awake() {
    if (!m_itemInterior.get()) m_itemInterior = GetComponentInParent<Item_Interior>(true);
    engine::Handle<InteriorMenu> self(this);
    auto bind = [self](const engine::Handle<engine::GameObject>& button, void (InteriorMenu::*click)()) {
        if (engine::GameObject* go = button.get())
            if (auto* b = go->GetComponent<ButtonIngame>())
                b->Set_ClickEvent([self, click] { if (InteriorMenu* m = self.get()) (m->*click)(); });
    };
    bind(m_btnCancle, &InteriorMenu::OnCancleClick);
    bind(m_btnConfirm, &InteriorMenu::OnConfirmClick);
    bind(m_btnCancleBuy, &InteriorMenu::OnBuyClick);
    if (engine::GameObject* cancel = m_btnCancle.get()) m_vBtnSizeOrigin = cancel->transform()->localScale();
    m_vBtnReverseSize = {m_vBtnSizeOrigin.x, -m_vBtnSizeOrigin.y, m_vBtnSizeOrigin.z};
}

// In the upper half the menu opens below the piece, its buttons kept upright.
void InteriorMenu::Update() {
    const bool flipped = transform()->position().y > 0.0f;
    transform()->SetLocalScale({1.0f, flipped ? -1.0f : 1.0f, 1.0f});
    for (const auto* button : {&m_btnCancle, &m_btnConfirm, &m_btnCancleBuy})
        if (engine::GameObject* go = button->get())
            go->transform()->SetLocalScale(flipped ? m_vBtnReverseSize : m_vBtnSizeOrigin);
}

void InteriorMenu::OnCancleClick() { if (Item_Interior* p = m_itemInterior.get()) p->OnCancleClick(); }
void InteriorMenu::OnConfirmClick() { if (Item_Interior* p = m_itemInterior.get()) p->OnConfirmClick(); }
void InteriorMenu::OnBuyClick() { if (Item_Interior* p = m_itemInterior.get()) p->OnBuyClick(); }
