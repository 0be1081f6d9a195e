/*
 * Runs one tappable bubble over the main screen, from set-up to its own destruction. What a bubble
 * stands for is read from two strings: a non-empty m_chapter means a story, else a non-empty
 * m_code a quest, and with both empty the bubble leads to the area in m_flag. Each set-up
 * therefore fills its own string and clears the rest, and OnClick tests them in that order. A tap,
 * the timer or decorating the hall ends the bubble; a tutorial blocks set-ups and taps alike.
 */
#include "game/ui/main/ui_main_event_widget.h"

#include "engine/math/mathf.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/items/item_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/navigation.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(UI_Main_EventWidget) {
    t.Field("m_widgetBase", &UI_Main_EventWidget::m_widgetBase);
    t.Field("m_contextImage", &UI_Main_EventWidget::m_contextImage);
    t.Field("m_flag", &UI_Main_EventWidget::m_flag);
    t.Field("m_time", &UI_Main_EventWidget::m_time);
    t.Field("m_code", &UI_Main_EventWidget::m_code);
    t.Field("m_chapter", &UI_Main_EventWidget::m_chapter);
    engine::DeclareMethod(t, "OnClick", &UI_Main_EventWidget::OnClick);
}

namespace {

using ATLAS = ResourceManager::ATLAS;
using BOOK = BookTab;

bool InteriorMode() { return Provided<HallService>::Get().IsInteriorMode(); }

engine::Color HtmlColor(const std::string& text) {
    engine::Color color = engine::Color::white();
    if (!engine::TryParseHtmlColor(text, color)) {
        engine::Debug::LogWarning("UI_Main_EventWidget: \"" + text + "\" is no HTML colour; the bubble stays white");
        return engine::Color::white();
    }
    return color;
}

std::shared_ptr<engine::Sprite> Sprite(ATLAS atlas, const std::string& name) {
    return ResourceManager::instance()->Get_Sprite(atlas, name);
}

engine::Image* ChildImage(engine::Image* base, const char* name) {
    engine::Transform* child = base ? base->transform()->Find(name) : nullptr;
    return child ? child->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

bool UI_Main_EventWidget::Refused() const { return Provided<TutorialHooks>::Get().IsTuto(); }

// ---- set-up -------------------------------------------------------------------------------

void UI_Main_EventWidget::Init_Widget(std::shared_ptr<engine::Sprite> image, bool isLeft, AreaManager::Area_Flag flag,
                                      float time, const std::string& color) {
    if (Refused()) return;
    // Both strings empty is what makes OnClick take the move to m_flag.
    m_code.clear();
    m_chapter.clear();
    SetSide(isLeft);
    m_flag = flag;
    if (Navigation* navi = AreaManager::instance()->Navi()) navi->SetActive_NewIcon(flag);
    // Without an image the old picture stays, but the tab's badge is lit and the timer runs all
    // the same.
    if (image) {
        engine::Image* picture = m_contextImage.get();
        SetPicture(picture, image);
        if (flag == AreaManager::Area_Flag::Doll_Spnning) {
            // The colour arrives without its hash: "ff8000" is parsed as "#ff8000".
            if (picture) picture->SetColor(HtmlColor("#" + color));
            OutlineCopy();
        } else if (picture) {
            picture->SetColor(engine::Color::white());
        }
    }
    StartTimer(time);
}

// The spun thread's outline lies over the tinted thread, in white, as a copy
// of the picture under the same parent.
void UI_Main_EventWidget::OutlineCopy() {
    engine::Image* picture = m_contextImage.get();
    if (!picture) return;
    engine::GameObject* copy = engine::Instantiate(picture->gameObject(), picture->transform()->parent());
    // The copied object is the one that held picture, so its Image is used without a test. The
    // copy also carries the thread's tint, hence the white set below.
    auto* outline = copy->GetComponent<engine::Image>();
    SetPicture(outline, Sprite(ATLAS::Item_Doll, "line_special_thread"));
    outline->SetColor(engine::Color::white());
}

void UI_Main_EventWidget::Init_QuestWidget(const std::string& code, const std::string& customerName) {
    if (Refused()) return;
    std::optional<std::string> kind = Provided<StoryScreens>::Get().QuestKind(code);
    if (!kind)
        engine::Debug::LogWarning("UI_Main_EventWidget: the quest table has no quest \"" + code +
                                  "\"; its bubble takes the ordinary quest colour");
    // An empty optional compares unequal to the string, so an unknown quest falls to kQuestColor
    // and its bubble still appears.
    QuestLook(code, customerName, kind == "MandatoryQuest" ? kMandatoryColor : kQuestColor, true);
    UIManager::instance()->SetActive_NewIcon_inNote(BOOK::QUEST, true, -1);
}

void UI_Main_EventWidget::Init_QuestClearWidget(const std::string& code, const std::string& customerName) {
    if (Refused() || InteriorMode()) return;
    QuestLook(code, customerName, kClearedColor, false);
    UIManager::instance()->SetActive_NewIcon_inNote(BOOK::QUEST, true, -1);
}

void UI_Main_EventWidget::QuestLook(const std::string& code, const std::string& customerName,
                                    const std::string& color, bool mark) {
    m_code = code;
    // A chapter left here would win in OnClick and play a story instead of opening the quest.
    m_chapter.clear();
    SetSide(true);
    Paint(color);
    engine::Image* base = m_widgetBase.get();
    if (engine::Transform* icon = base ? base->transform()->Find("Icon") : nullptr)
        icon->gameObject()->SetActive(mark);
    SetPicture(m_contextImage.get(), Sprite(ATLAS::Customer, customerName == "tutoman" ? "tutohead1" : customerName));
    StartTimer(kQuestSeconds);
}

void UI_Main_EventWidget::Init_StoryWidget(const std::string& chapter) {
    if (Refused()) return;
    m_chapter = chapter;
    m_code.clear();
    if (InteriorMode()) return;
    SetSide(true);
    UIManager::instance()->SetActive_NewIcon_inNote(BOOK::CUSTOMER, true, -1);
    Paint(kStoryColor);
    // No timer is started here, so the story bubble doesn't time out as quest and area bubbles do.
    SetPicture(m_contextImage.get(), Sprite(ATLAS::Customer, "hanaStory"));
}

void UI_Main_EventWidget::SetSide(bool isLeft) {
    // The left side is a mirror image, x scale -1. The scale is set, not multiplied, so a second
    // call for the same side doesn't flip it back.
    if (engine::Image* base = m_widgetBase.get()) base->transform()->SetLocalScale({isLeft ? -1.0f : 1.0f, 1.0f, 1.0f});
}

void UI_Main_EventWidget::Paint(const std::string& color) {
    const engine::Color tint = HtmlColor(color);
    engine::Image* base = m_widgetBase.get();
    if (base) base->SetColor(tint);
    if (engine::Image* inner = ChildImage(base, "Image")) inner->SetColor(tint);
}

void UI_Main_EventWidget::SetPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (!image) return;
    image->SetSprite(std::move(sprite));
    // The native size comes from the sprite, so the sprite has to be set first.
    image->SetNativeSize();
    image->transform()->SetLocalScale({kPictureScale, kPictureScale, 1.0f});
}

// ---- life time ----------------------------------------------------------------------------

void UI_Main_EventWidget::StartTimer(float seconds) {
    // Timer() reads m_time for its wait, so it is set before the routine starts.
    m_time = seconds;
    StartRoutine("Timer", Timer());
}

engine::Routine UI_Main_EventWidget::Timer() {
    co_await engine::WaitForSeconds(m_time);
    engine::Destroy(gameObject());
}

void UI_Main_EventWidget::Update() {
    // Removes a bubble that was already up when decorating began; checks made at set-up can't
    // reach it.
    if (InteriorMode()) engine::Destroy(gameObject());
}

// ---- tap ----------------------------------------------------------------------------------

void UI_Main_EventWidget::OnClick() {
    // A refused tap leaves the bubble in place for a later one.
    if (Refused()) return;
    UIManager* hub = UIManager::instance();
    UI_Main* main = hub->UI_MAIN();
    if (!m_chapter.empty()) {
        Provided<StoryScreens>::Get().Play_Story("hana", m_chapter, true, false);
        // For chapter "3" this stores "True" under "hana_3". It is saved right after the
        // Play_Story call, without asking for its outcome.
        Provided<GeneralInfoService>::Get().Save("hana_" + m_chapter, "True");
    } else if (m_code.empty()) {
        ShopScreens& shops = Provided<ShopScreens>::Get();
        // Shops, workshop panels, note book and adventure screen are closed so that they don't
        // cover the area moved to.
        shops.Close_Shop();
        shops.Close_SpecialShop();
        Provided<DollScreens>::Get().HideWorkshopPanels();
        if (main) {
            main->TurnOff_Note();
            main->TurnOff_Adventure();
        }
        AreaManager::instance()->Change_Area(m_flag);
    } else if (main) {
        main->Open_QuestPage(m_code, -1);
    }
    // Reached from all three branches: an accepted tap uses the bubble up, even a quest tap with
    // no main screen to open.
    engine::Destroy(gameObject());
}
