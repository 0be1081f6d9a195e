// The information popups on scene "Main": consent at first start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "engine/ui/ui.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/info_popups.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Path of the consent popup. The rows, the full texts and the confirm button are all looked up
// below it.
constexpr const char* kTerms = "Canvas/PopupManager/GameTerms";

// Fixture for the information popups. It adds helpers that open the consent popup, tap its rows
// and read its toggles, so the consent tests can be written as lists of taps.
class InfoPopups : public ui_test::MainScene {
protected:
    // Launches anew on each call, so ticks made in one case are not carried into the next. The
    // popup is asked for directly and given one frame. Callers check the result for null.
    PopupTerms* OpenTerms() {
        Launch();
        Popups()->Display_GameTerms();
        H().Step();
        return Get<PopupTerms>(kTerms);
    }
    bool TapRow(const std::string& row) { return H().Tap(std::string(kTerms) + "/Consent/" + row); }
    // A missing toggle reads as not ticked.
    bool Ticked(const std::string& row) {
        auto* toggle = Get<engine::Toggle>(std::string(kTerms) + "/Consent/" + row);
        return toggle && toggle->isOn();
    }
};

TEST_F(InfoPopups, ConsentRowsFollowTheirTaps) {
    struct Case {
        std::vector<std::string> taps;
        bool game, personal, night, all;
    };
    const Case cases[] = {
        {{}, false, false, false, false},  // nothing is assumed
        {{"AllRow"}, true, true, true, true},
        {{"AllRow", "AllRow"}, false, false, false, false},
        {{"AllRow", "GameTermsRow"}, false, true, true, false},
        {{"AllRow", "NightRow"}, true, true, false, true},  // night leaves agree-to-all alone
        {{"GameTermsRow", "PersonalRow"}, true, true, false, false},
        {{"NightRow", "PersonalRow", "PersonalRow"}, false, false, true, false},
    };
    // The all row sets or clears the three others together. Unticking a required row clears it
    // again: AllRow then GameTermsRow leaves personal and night on, game and all off. It does not
    // work upwards: ticking both required rows one by one leaves the all row off.
    for (const Case& c : cases) {
        PopupTerms* terms = OpenTerms();
        ASSERT_NE(terms, nullptr);
        // Collects the taps made so far, so a failure names the case it belongs to.
        std::string trail;
        for (const std::string& row : c.taps) {
            ASSERT_TRUE(TapRow(row)) << row;
            trail += row + " ";
        }
        EXPECT_EQ(terms->Agreed(PopupTerms::Row::GameTerms), c.game) << trail;
        EXPECT_EQ(terms->Agreed(PopupTerms::Row::Personal), c.personal) << trail;
        EXPECT_EQ(terms->Agreed(PopupTerms::Row::Night), c.night) << trail;
        EXPECT_EQ(terms->Agreed(PopupTerms::Row::All), c.all) << trail;
        // The toggles show what the flags hold.
        EXPECT_EQ(Ticked("GameTermsRow"), c.game) << trail;
        EXPECT_EQ(Ticked("AllRow"), c.all) << trail;
    }
}

TEST_F(InfoPopups, ConfirmNeedsBothRequiredRowsThenSavesAndResumes) {
    struct Case {
        std::vector<std::string> taps;
        bool signs;
        const char* night;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"GameTermsRow"}, false, ""},
        {{"PersonalRow", "NightRow"}, false, ""},
        {{"GameTermsRow", "PersonalRow"}, true, "False"},
        {{"AllRow"}, true, "True"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(OpenTerms(), nullptr);
        for (const std::string& row : c.taps) ASSERT_TRUE(TapRow(row)) << row;
        // Confirm is tapped in every case, also where a required row is missing. The button can be
        // tapped then too, and the refusal comes as a toast.
        ASSERT_TRUE(H().Tap(std::string(kTerms) + "/Confirm"));
        H().Step();
        SaveManager* save = SaveManager::instance();
        EXPECT_EQ(save->Get_GeneralInfo("SignTerms"), c.signs ? "True" : "") << c.taps.size();
        // Nothing is written on a refusal, so the entry stays empty. On success the night choice
        // is stored even when it was not ticked: the two required rows alone give "False", AllRow
        // gives "True".
        EXPECT_EQ(save->Get_GeneralInfo("Night"), c.night) << c.taps.size();
        // Game time stands still while the terms are open. A refusal leaves the scale at 0, and
        // only a valid confirm sets it back to 1.
        EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), c.signs ? 1.0f : 0.0f);
        // Find must return null, so being hidden is not enough: the popup has to be gone from the
        // scene.
        EXPECT_EQ(H().Find(kTerms) == nullptr, c.signs) << "the popup goes once confirmed";
        if (!c.signs) {
            EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), "Please agree to the required terms to start.");
        }
    }
}

// A first start as the player meets it: no setting lets the terms be skipped.
class FirstStart : public InfoPopups {
protected:
    void SetUp() override {
        InfoPopups::SetUp();
        // A fresh save holds no signature. With one stored, the terms would not come up.
        FreshSave();
        m_options.settings["terms.accepted"] = "false";
    }
    static int Area() { return AreaManager::instance()->GetCurrentAreaIndex(); }
    // The index of the first hall, which is the area the player reaches once the terms are signed.
    static int Hall() { return AreaManager::instance()->Get_UseAreaIndex(AreaManager::Area_Flag::Hall_First); }
    std::string Part(const std::string& rest) { return std::string(kTerms) + "/" + rest; }
};

TEST_F(FirstStart, TheDoorWaitsForTheTermsAndOpensOnConfirm) {
    Launch();
    ASSERT_TRUE(Active(kTerms));
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 0.0f);
    const int title = Area();
    // Two seconds is longer than the 1.5 that are enough after the confirm below, so the area
    // staying the same shows that the terms hold the door and not that the wait was too short.
    H().Wait(2.0);
    EXPECT_EQ(Area(), title) << "the door stays shut while the terms are shown";
    // The back key neither closes them nor asks to quit behind them.
    H().PressBack();
    H().Step(2);
    EXPECT_TRUE(Active(kTerms));
    EXPECT_FALSE(Active(ui_test::kSimple));
    // Only the two required rows are ticked; the night row is not needed to get in.
    ASSERT_TRUE(TapRow("GameTermsRow"));
    ASSERT_TRUE(TapRow("PersonalRow"));
    ASSERT_TRUE(H().Tap(Part("Confirm")));
    H().Wait(1.5);
    EXPECT_EQ(Area(), Hall());
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 1.0f);
    // The start of the tutorial is seen through its log line.
    EXPECT_TRUE(LogContains("TODO(tutorial) GameManager::Start_Tuto"));
    // Signed once: the next start goes straight in.
    Launch();
    engine::GameObject* terms = H().Find(kTerms);
    // The popup may be missing or merely inactive; both mean that the player does not see it.
    EXPECT_TRUE(terms == nullptr || !terms->activeInHierarchy());
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 1.0f);
}

TEST_F(FirstStart, EachRequiredRowOpensItsFullTextAndBackReturns) {
    Launch();
    struct Case {
        const char* row;
        const char* text;
        const char* title;
        const char* opening;  // the table's first words
    } cases[] = {
        {"GameTermsRow", "GameTermsText", "Terms of Service", "This is an offline game."},
        {"PersonalRow", "PersonalText", "Privacy Policy", "The game keeps its saves on this device"},
    };
    for (const Case& c : cases) {
        // "Read" is a button inside the row. It opens the full text and must not tick the row it
        // sits in.
        ASSERT_TRUE(H().Tap(Part(std::string("Consent/") + c.row + "/Read")));
        EXPECT_TRUE(Active(Part(std::string("Texts/") + c.text))) << c.row;
        EXPECT_FALSE(Active(Part("Consent"))) << c.row;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with these words.
        EXPECT_EQ(TextAt(Part(std::string("Texts/") + c.text)).rfind(c.opening, 0), 0u) << c.row;
        EXPECT_EQ(TextAt(Part("Title")), c.title);
        ASSERT_TRUE(H().Tap(Part("Texts/Back")));
        EXPECT_TRUE(Active(Part("Consent"))) << c.row;
        EXPECT_FALSE(Active(Part(std::string("Texts/") + c.text))) << c.row;
        // The first text has this same title, so only the privacy policy's round shows that Back
        // really restores it.
        EXPECT_EQ(TextAt(Part("Title")), "Terms of Service");
        EXPECT_FALSE(Get<PopupTerms>(kTerms)->Agreed(PopupTerms::Row::GameTerms)) << "reading is no consent";
    }
}

}  // namespace

namespace {

// Builds a table row from text, since the table keeps numbers as text too. This lets the cases
// pass unreadable values. The preset may be left out, which gives the normal style.
HowToData Row(std::string x, std::string y, std::string size, std::string alpha, std::string w, std::string h,
              std::string preset = "") {
    HowToData row;
    row.Posx(std::move(x));
    row.Posy(std::move(y));
    row.Fontsize(std::move(size));
    row.A(std::move(alpha));
    row.Alignmentw(std::move(w));
    row.Alignmenth(std::move(h));
    row.Materialpreset(std::move(preset));
    return row;
}

TEST(HowToPlacement, RowsReadWithUnreadableNumbersAsZero) {
    using engine::Alignment;
    using Style = HowToPlacement::Style;
    struct Case {
        HowToData row;
        Style style;
        int fontSize;
        float x, y, alpha;
        Alignment alignment;
    };
    const Case cases[] = {
        {Row("10", "-20", "40", "1", "1", "1", "BinggraeWhite"), Style::White, 40, 10, -20, 1, Alignment::UpperLeft},
        {Row("0", "0", "30", "0.5", "1", "3", "BinggraeRed"), Style::Red, 30, 0, 0, 0.5f, Alignment::LowerLeft},
        {Row("0", "0", "30", "1", "1", "2", "Binggrae"), Style::Normal, 30, 0, 0, 1, Alignment::MiddleLeft},
        {Row("0", "0", "30", "1", "3", "1"), Style::Normal, 30, 0, 0, 1, Alignment::UpperRight},
        {Row("0", "0", "30", "1", "3", "3"), Style::Normal, 30, 0, 0, 1, Alignment::LowerRight},
        {Row("0", "0", "30", "1", "3", "7"), Style::Normal, 30, 0, 0, 1, Alignment::MiddleRight},
        {Row("0", "0", "30", "1", "2", "1"), Style::Normal, 30, 0, 0, 1, Alignment::UpperCenter},
        {Row("0", "0", "30", "1", "0", "3"), Style::Normal, 30, 0, 0, 1, Alignment::LowerCenter},
        {Row("0", "0", "30", "1", "2", "2"), Style::Normal, 30, 0, 0, 1, Alignment::MiddleCenter},
        // Unreadable parts count as 0: centred, at the origin, fully transparent.
        {Row("x", "12.5", "big", "", "left", "top", "binggraewhite"), Style::Normal, 0, 0, 0, 0,
         Alignment::MiddleCenter},
        {Row("7", "", "", "nan", "", ""), Style::Normal, 0, 7, 0, 0, Alignment::MiddleCenter},
    };
    for (const Case& c : cases) {
        // Width 1 is left and 3 is right, height 1 is upper and 3 is lower; any other value means
        // the middle. So "3" with "7" gives MiddleRight and "0" with "3" gives LowerCenter. Preset
        // names are compared with their case, so "binggraewhite" falls back to Normal. Positions
        // are whole numbers: "12.5" counts as unreadable and gives 0, while the alpha does take
        // "0.5".
        const HowToPlacement p = HowToPlacement::Of(c.row);
        // Names the row in a failure message by its raw text, as the parsed values may be the very
        // thing that is wrong.
        const std::string id = TextOf(c.row.Posx()) + "," + TextOf(c.row.Posy()) + " " + TextOf(c.row.Alignmentw()) +
                               "/" + TextOf(c.row.Alignmenth());
        EXPECT_EQ(p.style, c.style) << id;
        EXPECT_EQ(p.fontSize, c.fontSize) << id;
        EXPECT_EQ(p.position.x, c.x) << id;
        EXPECT_EQ(p.position.y, c.y) << id;
        // Plain equality is enough here, because 0, 0.5 and 1 have exact float values.
        EXPECT_EQ(p.alpha, c.alpha) << id;
        EXPECT_EQ(p.alignment, c.alignment) << id;
    }
}

TEST_F(InfoPopups, HowToPagesPlaceTheirLabelsAndUnknownPagesChangeNothing) {
    Launch();
    // Fetched once: the same popup object shows each page in turn, and the checks below follow its
    // state from page to page.
    auto* howto = Get<PopupHowto>("Canvas/PopupManager/HowTo");
    ASSERT_NE(howto, nullptr);
    Popups()->Display_HowTo("Howto_Dollmake");  // the old name
    H().Step();
    // The old spelling is turned into the table's own name before it is stored, so later
    // comparisons see only "Howto_DollMake".
    EXPECT_EQ(howto->m_strCode, "Howto_DollMake");
    // An ASSERT, because front() below needs a list that is not empty.
    ASSERT_EQ(howto->m_textObjs.size(), 3u);
    const engine::Text* first = howto->m_textObjs.front().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "Choose a pattern and its threads.");
    EXPECT_EQ(first->alignment(), engine::Alignment::UpperCenter);
    auto* image = Get<engine::Image>("Canvas/PopupManager/HowTo/Image");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    // Only the beginning of the sprite's name is fixed; whatever follows it is left open.
    EXPECT_EQ(image->sprite()->name.rfind("Howto_DollMake_none", 0), 0u) << image->sprite()->name;

    Popups()->Display_HowTo("Howto_Nowhere");
    H().Step();
    // The unknown name must be refused before anything is cleared, so the page before keeps its
    // name and its three labels.
    EXPECT_EQ(howto->m_strCode, "Howto_DollMake");
    EXPECT_EQ(howto->m_textObjs.size(), 3u);

    Popups()->Display_HowTo("Howto_Hall");  // the labels before are gone
    H().Step();
    EXPECT_EQ(howto->m_textObjs.size(), 3u);
    // The list alone could hold three new labels while the old ones were still in the scene.
    // Counting the children shows that they were removed; otherwise there would be six.
    EXPECT_EQ(H().Find("Canvas/PopupManager/HowTo/Texts/TextRoot")->transform()->childCount(), 3);
}

// The kitchen and the doll shelf still name pages the table does not ship.
TEST_F(InfoPopups, AHowToPageTheTableLacksOpensNothing) {
    struct Case {
        const char* opener;
        void (PopupManager::*open)(const std::string&);
    } cases[] = {{"Display_HowTo", &PopupManager::Display_HowTo},
                 {"Display_HowTo_first", &PopupManager::Display_HowTo_first}};
    // Both ways of opening a page are run through a member pointer, each on a new launch, so a
    // lock left by one cannot affect the other.
    for (const Case& c : cases) {
        Launch();
        // The log may already hold this line, so the count is taken first and must rise by exactly
        // one.
        const int before = LogCount("no page \"Howto_TeaMake\"");
        (Popups()->*c.open)("Howto_TeaMake");
        H().Step();
        EXPECT_FALSE(Active("Canvas/PopupManager/HowTo")) << c.opener;
        // The option button and the money box must still be there: a refused page may not hide the
        // main screen's controls.
        EXPECT_TRUE(Active("Canvas/UI_Main/OptionButton")) << c.opener;
        EXPECT_TRUE(Active("Canvas/UI_Main/MoneyBox")) << c.opener;
        EXPECT_FALSE(Popups()->m_isFirst) << c.opener << ": no lock held for a page never shown";
        // No popup may count as open after the refusal.
        EXPECT_TRUE(Popups()->IsTurnOff_All()) << c.opener;
        EXPECT_EQ(LogCount("no page \"Howto_TeaMake\""), before + 1) << c.opener;
    }
}

}  // namespace

namespace {

TEST(PhotoCapture, TheRectangleIsThePictureCentredWithIntegerHalves) {
    struct Case {
        engine::Vector2 size;
        int screenW, screenH;
        engine::Rect expected;
    };
    const Case cases[] = {
        {{760, 380}, 1080, 1920, {160, 770, 760, 380}},
        {{761, 381}, 1080, 1920, {160, 770, 761, 381}},  // halves round down on both sides
        {{1080, 1920}, 1080, 1920, {0, 0, 1080, 1920}},
        {{0, 0}, 1080, 1920, {540, 960, 1, 1}},  // a picture without a size still gives one pixel
    };
    // Each half is cut to a whole number before subtracting. For 760 x 380 on 1080 x 1920, x is
    // 540 - 380 = 160 and y is 960 - 190 = 770. For 761 x 381 the halves are still 380 and 190, so
    // the corner stays and only the size grows. A size of 0 leaves the corner at the screen's
    // centre, 540 and 960, and is raised to 1 x 1.
    for (const Case& c : cases) EXPECT_EQ(PopupPhoto::CaptureRect(c.size, c.screenW, c.screenH), c.expected);
}

// Stands in for the quest system and keeps the codes in the order of the calls, so one comparison
// covers which quests were asked about, how often and in what order.
class QuestLog : public QuestQueries {
public:
    void Check_ClearQuest(const std::string& code) override { codes.push_back(code); }
    std::vector<std::string> codes;
};

TEST_F(InfoPopups, APhotoIsCapturedWrittenAndThenCountsForItsQuests) {
    struct Case {
        bool tea;
        std::vector<std::string> quests;
    };
    const Case cases[] = {{true, {"MQuest_0005", "NQuest_0018"}}, {false, {"MQuest_0023", "NQuest_0020"}}};
    for (const Case& c : cases) {
        Launch();
        QuestLog quests;
        // Bound after Launch and before the photo is asked for, so the log holds only the codes
        // that the photo reports.
        QuestQueries* previous = Provided<QuestQueries>::Bind(&quests);
        if (c.tea) Popups()->Display_Photo_Tea(0);
        else Popups()->Display_Photo_Doll(5401);
        // The capture belongs to the share popup, while the card that is photographed lies under
        // PopupPhoto. The test therefore looks at two objects.
        auto* share = Get<PopupPhoto>("Canvas/PopupManager/PopupPhoto_Share");
        ASSERT_NE(share, nullptr);
        // The capture has to fall between frame 30 and frame 90: no texture after the first wait,
        // and one after the second.
        H().Step(30);
        EXPECT_FALSE(share->m_screenTex) << "a second passes first";
        H().Step(60);
        // An ASSERT, because the size is read through the texture next.
        ASSERT_TRUE(share->m_screenTex);
        // The card's picture is the 760 x 380 frame.
        EXPECT_EQ(share->m_screenTex->width(), 760);
        EXPECT_EQ(share->m_screenTex->height(), 380);
        const std::string path = engine::Application::persistentDataPath() + "/ShareImage.png";
        EXPECT_EQ(share->m_strSharedPath, path);
        // Reads the file back from disk, which shows that it was written as a PNG that can be
        // loaded and not merely that its path was stored.
        EXPECT_EQ(engine::Texture::LoadPNG(path).width(), 760);
        // A tea photo and a doll photo report different pairs of quests, so a mixed-up card type
        // would show here.
        EXPECT_EQ(quests.codes, c.quests) << (c.tea ? "tea" : "doll");
        EXPECT_TRUE(Active(c.tea ? "Canvas/PopupManager/PopupPhoto/TeaCard" : "Canvas/PopupManager/PopupPhoto/DollCard"));
        // The log is a local of this round, so the earlier service is bound again before it goes
        // out of scope.
        Provided<QuestQueries>::Bind(previous);
    }
}

TEST_F(InfoPopups, ALockedShortcutToastsAndTheGuideStays) {
    Launch();
    // Opens the guide, whose shortcuts are tapped below.
    Popups()->OnClick_Tuto();
    H().Step();
    // The captions come from the text table, in English.
    EXPECT_EQ(TextAt("Canvas/PopupManager/GameInfo/Shortcuts/Harvest/Label"), "Harvest");
    EXPECT_EQ(TextAt("Canvas/PopupManager/GameInfo/Shortcuts/HowTo_DollMake/Label"), "How to: Dolls");
    ASSERT_TRUE(H().Tap("Canvas/PopupManager/GameInfo/Shortcuts/Harvest"));
    H().Step();
    // The harvest area is still locked, so the shortcut only shows a toast, and the guide must
    // stay open for another choice.
    EXPECT_TRUE(Active("Canvas/PopupManager/GameInfo"));
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Popups()->GetOutputContext("toast_0219"));

    // A how-to shortcut opens its page in the option screen's viewer.
    ASSERT_TRUE(H().Tap("Canvas/PopupManager/GameInfo/Shortcuts/HowTo_Spinning"));
    H().Step();
    // This shortcut does lead somewhere, so here the guide closes, unlike after the locked one.
    EXPECT_FALSE(Active("Canvas/PopupManager/GameInfo"));
    EXPECT_TRUE(Active("Canvas/UI_Main/Option/HowTo"));
    // The option screen has a how-to viewer of its own, separate from the one under PopupManager.
    // The page name must have reached this one.
    EXPECT_EQ(Get<PopupHowto>("Canvas/UI_Main/Option/HowTo")->m_strCode, "Howto_Spinning");
}

}  // namespace
