/*
 * Dresses a popup button with a caption, colours and an icon, and plays the click sound. Initiate
 * sets the whole look by type name or by given colours, and Change_ButtonType later changes only
 * the look. A caption with the sign-board marker raises a flag that makes FixedUpdate rewrite it
 * as a countdown until the next Initiate clears it.
 */
#include "game/ui/widgets/button_popup.h"

#include <string_view>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(ButtonPopup) {
    t.Field("m_imageBase", &ButtonPopup::m_imageBase);
    t.Field("m_imageOutLine", &ButtonPopup::m_imageOutLine);
    t.Field("m_imageIcon", &ButtonPopup::m_imageIcon);
    t.Field("m_text", &ButtonPopup::m_text);
    t.Field("m_smallText", &ButtonPopup::m_smallText);
    t.Field("m_isADTime", &ButtonPopup::m_isADTime);
    t.Field("m_isSignBoardTime", &ButtonPopup::m_isSignBoardTime);
    engine::DeclareMethod(t, "OnClick", &ButtonPopup::OnClick);
}

namespace {

// Only the opening of a marker is matched, so whatever follows it in the braces makes no
// difference.
constexpr std::string_view kAdMarker = "{광고";
constexpr std::string_view kSignBoardMarker = "{주문";
constexpr const char* kClickSound = "sfx_button2";

struct TypeLook {
    std::string_view type;
    engine::Color face, outline;
};

// Initiate's looks; any other type is the disabled look.
constexpr TypeLook kInitiateLooks[] = {
    {"button_normal", Constant::g_colRealWhite, Constant::g_colMain},
    {"button_green", Constant::g_colGreen, Constant::g_colMain},
    {"button_yellow", Constant::g_colGold, Constant::g_colMain},
    {"button_green_shop", Constant::g_colRealWhite, Constant::g_colGreen},
    {"button_red", Constant::g_colRed, Constant::g_colMain},
    {"button_normalred", Constant::g_colRealWhite, Constant::g_colRed},
};
// Change_ButtonType knows fewer: yellow and green-shop fall to the disabled look.
constexpr TypeLook kChangeLooks[] = {
    {"button_normal", Constant::g_colRealWhite, Constant::g_colMain},
    {"button_green", Constant::g_colGreen, Constant::g_colMain},
    {"button_red", Constant::g_colRed, Constant::g_colMain},
    {"button_normalred", Constant::g_colRealWhite, Constant::g_colRed},
};
// Used when FindLook returns null; its empty type name is not compared with anything.
constexpr TypeLook kDisabledLook{"", Constant::g_colLightGrey, Constant::g_colGrey};

// The pointer leads into one of the constant tables above, so it stays valid; null means the type
// is not in that table.
template <size_t N>
const TypeLook* FindLook(const TypeLook (&looks)[N], const std::string& type) {
    for (const TypeLook& look : looks)
        if (look.type == type) return &look;
    return nullptr;
}

}  // namespace

void ButtonPopup::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &ButtonPopup::OnClick);
}

// An image set in the scene wins; otherwise the one on this object is looked up and kept.
engine::Image* ButtonPopup::Face() {
    if (!m_imageBase) m_imageBase = GetComponent<engine::Image>();
    return m_imageBase.get();
}

void ButtonPopup::SetInline(bool shown) {
    if (engine::Transform* line = transform()->Find("Inline")) line->gameObject()->SetActive(shown);
}

void ButtonPopup::SetBASE_COLOR(engine::Color color) {
    if (engine::Image* face = Face()) face->SetColor(color);
}

void ButtonPopup::SetOUTLINE_COLOR(engine::Color color) {
    if (engine::Image* outline = m_imageOutLine.get()) outline->SetColor(color);
}

void ButtonPopup::Initiate(const std::string& text, const std::string& smallText, const std::string& type,
                           const std::string& iconName, PopupClickFunc) {
    Face();
    // Shown first because an earlier unknown type may have hidden it; the look chosen below can
    // hide it again.
    SetInline(true);
    // Both flags must be cleared before SetCaption, which raises them for a marker. Cleared
    // afterwards, a sign-board button would never count down; not cleared at all, FixedUpdate
    // would overwrite a plain caption.
    m_isADTime = false;
    m_isSignBoardTime = false;
    SetCaption(text);
    if (engine::Text* small = m_smallText.get()) small->SetText(smallText);
    // Without an outline image the type has no effect: the face keeps its colour and Inline stays
    // shown.
    if (m_imageOutLine) {
        const TypeLook* look = FindLook(kInitiateLooks, type);
        if (!look) SetInline(false);
        SetBASE_COLOR((look ? *look : kDisabledLook).face);
        SetOUTLINE_COLOR((look ? *look : kDisabledLook).outline);
    }
    SetIcon(iconName);
}

void ButtonPopup::Initiate(const std::string& text, const std::string& smallText, engine::Color face,
                           engine::Color outline, PopupClickFunc) {
    SetInline(true);
    SetBASE_COLOR(face);
    SetOUTLINE_COLOR(outline);
    m_isADTime = false;
    m_isSignBoardTime = false;
    // The text is written as given, with no search for markers, so a button made this way does not
    // count down. The icon is left as it was.
    if (engine::Text* caption = m_text.get()) caption->SetText(text);
    if (engine::Text* small = m_smallText.get()) small->SetText(smallText);
}

// Unlike Initiate, this recolours the face even when there is no outline image. Caption, icon and
// flags stay, so a running countdown goes on.
void ButtonPopup::Change_ButtonType(const std::string& type) {
    const TypeLook* look = FindLook(kChangeLooks, type);
    if (!look) SetInline(false);
    SetBASE_COLOR((look ? *look : kDisabledLook).face);
    SetOUTLINE_COLOR((look ? *look : kDisabledLook).outline);
}

void ButtonPopup::SetCaption(const std::string& text) {
    engine::Text* caption = m_text.get();
    // The ad marker is tested first, so a text with both markers counts as an ad and starts no
    // countdown.
    if (engine::Contains(text, kAdMarker)) {
        m_isADTime = true;  // the ad buttons keep the caption they were made with
        return;
    }
    if (engine::Contains(text, kSignBoardMarker)) {
        m_isSignBoardTime = true;
        // No sign-board time counts as 0 seconds. The caption is filled here so that the marker
        // text does not show before the first FixedUpdate.
        const float left = Provided<HallService>::Get().SignBoardTime().value_or(0.0f);
        if (caption) caption->SetText(TimerText(left));
        return;
    }
    if (caption) caption->SetText(text);
}

void ButtonPopup::SetIcon(const std::string& iconName) {
    engine::Image* icon = m_imageIcon.get();
    if (!icon) return;
    if (iconName.empty()) {
        icon->gameObject()->SetActive(false);
        return;
    }
    engine::Debug::Log("strIconImageName:" + iconName);
    icon->gameObject()->SetActive(true);
    icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, iconName));
    // Must follow SetSprite, since the native size is taken from the sprite in place.
    icon->SetNativeSize();
    // The scale is written for other icons too, so a button that showed "icon_time" at half size
    // returns to full size with its next icon.
    const float scale = iconName == "icon_time" ? 0.5f : 1.0f;
    icon->transform()->SetLocalScale({scale, scale, 1.0f});
}

void ButtonPopup::FixedUpdate() {
    if (!m_isSignBoardTime) return;
    if (engine::Text* caption = m_text.get())
        caption->SetText(TimerText(Provided<HallService>::Get().SignBoardTime().value_or(0.0f)));
}

// Gives minutes and two-digit seconds, with one second added to the seconds part: 125 seconds is 2
// minutes and 5 + 1 seconds, "2:06".
std::string ButtonPopup::TimerText(float seconds) {
    // The test is negated because a comparison with NaN is false: "seconds <= 0" would let NaN
    // through to the integer conversions below.
    if (!(seconds > 0.0f)) seconds = 0.0f;  // also NaN
    int minutes = engine::FloatToInt(seconds / 60.0f);
    int secs = engine::FloatToInt(seconds - static_cast<float>(minutes) * 60.0f) + 1;
    bool carried = false;
    // The added second can fill the minute: 59 seconds gives 0 minutes and 59 + 1 = 60, which must
    // become "1:00" and not "0:60".
    if (secs == 60) {
        secs = 0;
        ++minutes;
        carried = true;
    }
    const std::string pad = secs < 10 || carried ? ":0" : ":";
    return std::to_string(minutes) + pad + std::to_string(secs);
}

void ButtonPopup::OnClick() { SoundManager::instance()->Play_Audio(kClickSound); }
