#include "game/dolls/adventure_widgets.h"


ENGINE_REGISTER(Adventure_DollSlot) {
    t.Field("m_code", &Adventure_DollSlot::m_code, false);
    t.Field("m_selectLine", &Adventure_DollSlot::m_selectLine);
    t.Field("m_resetIcon", &Adventure_DollSlot::m_resetIcon);
    t.Field("m_thumbnail", &Adventure_DollSlot::m_thumbnail);
}
ENGINE_REGISTER(AdventureCapybaraSlot) {
    t.Field("m_state", &AdventureCapybaraSlot::m_state, false);
    t.Field("m_time", &AdventureCapybaraSlot::m_time, false);
    t.Field("m_text", &AdventureCapybaraSlot::m_text);
    t.Field("m_capybaraIcon", &AdventureCapybaraSlot::m_capybaraIcon);
    t.Field("m_addIcon", &AdventureCapybaraSlot::m_addIcon);
    t.Field("m_selectLine", &AdventureCapybaraSlot::m_selectLine);
}
ENGINE_REGISTER(AdventureNaviButton) {
    t.Field("m_index", &AdventureNaviButton::m_index, false);
    t.Field("m_code", &AdventureNaviButton::m_code, false);
    t.Field("m_animator", &AdventureNaviButton::m_animator);
    t.Field("m_currentTime", &AdventureNaviButton::m_currentTime, false);
    t.Field("m_adventure", &AdventureNaviButton::m_adventure, false);
}
ENGINE_REGISTER(AdventureNavi) {
    t.Field("m_naviButton", &AdventureNavi::m_naviButton);
}
ENGINE_REGISTER(AdventureSlot) {
    t.Field("m_code", &AdventureSlot::m_code, false);
    t.Field("m_image", &AdventureSlot::m_image);
}
ENGINE_REGISTER(AdventureDiscoverItem) {
    t.Field("m_skeleton", &AdventureDiscoverItem::m_skeleton);
    t.Field("m_skeletonIcon", &AdventureDiscoverItem::m_skeletonIcon);
    t.Field("m_sprite", &AdventureDiscoverItem::m_sprite);
    t.Field("m_spriteIcon", &AdventureDiscoverItem::m_spriteIcon);
}
ENGINE_REGISTER(AdventureUIButton) {
    t.Field("m_AdventureUI", &AdventureUIButton::m_AdventureUI);
    t.Field("m_image", &AdventureUIButton::m_image);
    t.Field("m_newIcon", &AdventureUIButton::m_newIcon);
}

// TODO(dolls): bodies follow once the adventure screen lands.
void Adventure_DollSlot::Awake() {}
void Adventure_DollSlot::Init(const std::string& key) { m_code = key; }
void Adventure_DollSlot::Remove_Doll(const std::string&) {}
bool Adventure_DollSlot::Return_Doll(const std::string&, int) { return false; }
void Adventure_DollSlot::Reset_Slot() { m_code.clear(); }
void Adventure_DollSlot::UnSelected() {}
void Adventure_DollSlot::TurnOff_Reset() {}
void Adventure_DollSlot::OnClick() {}
int Adventure_DollSlot::WornHp(int hp, int amount) { return hp - amount < 0 ? 0 : hp - amount; }
UI_Adventure* Adventure_DollSlot::Screen() const { return nullptr; }
void Adventure_DollSlot::ShowThumbnail(bool) {}

void AdventureCapybaraSlot::Init() {}
void AdventureCapybaraSlot::ChangeState(STATE s) { m_state = s; }
void AdventureCapybaraSlot::OnClick() {}
void AdventureCapybaraSlot::Show_AD() {}
void AdventureCapybaraSlot::CapybaraSet() {}
AdventureCapybaraSlot::STATE AdventureCapybaraSlot::StateFromSave(const std::string&, float) {
    return STATE::BEFROE_SET;
}
std::string AdventureCapybaraSlot::RestLabel(float) { return {}; }
void AdventureCapybaraSlot::Update() {}
UI_Adventure* AdventureCapybaraSlot::Screen() const { return nullptr; }
void AdventureCapybaraSlot::ApplyLook() {}

void AdventureNaviButton::Init(int index, const std::string& code) {
    m_index = index;
    m_code = code;
}
void AdventureNaviButton::Open() {}
void AdventureNaviButton::Set_Close() {}
void AdventureNaviButton::TurnOn_New() {}
void AdventureNaviButton::OnClick() {}
void AdventureNaviButton::Update() {}
void AdventureNaviButton::ShowNew(bool) {}

void AdventureNavi::Init(const std::vector<std::string>&) {}
void AdventureNavi::Open_Navi(int) {}
void AdventureNavi::OnClick(int) {}
void AdventureNavi::On_NewIcon(const std::string&) {}
void AdventureNavi::CloseAll() {}

void AdventureSlot::Initialize(const std::string& code, const std::string&) { m_code = code; }

void AdventureDiscoverItem::Init(const std::string&) {}
void AdventureDiscoverItem::Set_RenderType(int) {}
std::string AdventureDiscoverItem::PlaceholderIcon(const std::string&) { return {}; }

void AdventureUIButton::OnPointerDown(engine::PointerEventData&) {}
void AdventureUIButton::OnPointerUp(engine::PointerEventData&) {}
