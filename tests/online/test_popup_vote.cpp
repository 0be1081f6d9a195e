// The season vote on the shipped scene over a small vote table, played by
// taps: which candidates fill the entries, what a vote costs with each
// currency at the edge of the balance, the one-second lock, and counts that
// live only while the popup is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/items/item_manager.h"
#include "game/online/popup_vote.h"
#include "game/online/season_pass_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::Json;

constexpr const char* kVote = "Canvas/PopupManager/Vote";

std::string At(const std::string& part) { return std::string(kVote) + "/" + part; }
std::string EntryAt(int i, const std::string& part = "") {
    const std::string entry = At("Entry" + std::to_string(i));
    return part.empty() ? entry : entry + "/" + part;
}

Json Row(const char* code, const char* state, const char* title, const char* image) {
    return Json{{"VariableCode", code}, {"state", state},         {"SessonCode", ""},
                {"Image", image},       {"TitleCodeKor", title}, {"ContentCodeKor", ""}};
}

class SeasonVote : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        namespace fs = std::filesystem;
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-vote");
        testing_support::LinkShippedData(data, {"MySelfJson/JsonSeasonPassVote_cn.json"});
        // Three candidates of the running season around rows of others; the
        // fourth entry stays as the scene has it.
        const Json rows = Json::array({
            Row("vote_a", "SP_2112", "Kitty Corner", "interior_kitty"),
            Row("vote_old", "SP_2111", "Old Candidate", "interior_doggy"),
            Row("vote_b", "SP_2112", "Doggy Nook", "interior_doggy"),
            Row("reproduct_2104", "end", "Kitty Season", "reproduct_2104"),
            Row("vote_c", "SP_2112", "Snow Table", "star"),
        });
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson/JsonSeasonPassVote_cn.json").string(),
                                                  rows.dump()));
        m_options.dataDir = data.string();
    }

    // A new game in season SP_2112 holding these hearts and dollars.
    void Start(int hearts, int dollars) {
        Launch();
        SeasonPassManager::instance()->m_currentSeasonCode = "SP_2112";
        Items().SetHeart(hearts);
        Items().SetDollar(dollars);
    }
    void Open() {
        Popups()->Display_PopupVote();
        H().Step();
    }
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(H().Tap(path, &error)) << path << ": " << error;
    }
    std::string Count(int i) { return TextAt(EntryAt(i, "Count")); }
    static std::string Votes(int n) { return Popups()->GetOutputContext("system_0020") + std::to_string(n); }
    std::string ToastText() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }
    static ItemManager& Items() { return *ItemManager::instance(); }
};

TEST_F(SeasonVote, TheSeasonsCandidatesFillTheEntriesInTableOrder) {
    Start(5, 0);
    const std::string fourthName = TextAt(EntryAt(3, "Name"));
    Open();
    ASSERT_TRUE(Active(kVote));
    EXPECT_EQ(TextAt(At("Title")), Popups()->GetOutputContext("system_0014"));
    EXPECT_EQ(TextAt(At("Context")), Popups()->GetOutputContext("system_0015"));
    const char* names[] = {"Kitty Corner", "Doggy Nook", "Snow Table"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextAt(EntryAt(i, "Name")), names[i]);
        EXPECT_EQ(Count(i), Votes(0));
        EXPECT_FALSE(Active(EntryAt(i, "Select")));
    }
    EXPECT_EQ(TextAt(EntryAt(3, "Name")), fourthName);
    EXPECT_EQ(H().Field(EntryAt(2, "Icon"), "Image.sprite"), Json("icon_star(Clone)"));
    // One tap marks one entry.
    Tap(EntryAt(0));
    Tap(EntryAt(2));
    EXPECT_FALSE(Active(EntryAt(0, "Select")));
    EXPECT_TRUE(Active(EntryAt(2, "Select")));
    EXPECT_EQ(Get<PopupVote>(kVote)->CurrentCode(), "vote_c");
}

TEST_F(SeasonVote, AVoteCostsOneHeartOrAHundredDollarsAndNeverMore) {
    struct Case {
        const char* button;
        int hearts, dollars;
        bool counted;
        int heartsLeft, dollarsLeft;
        const char* panel;  // the not-enough panel, or nullptr
    };
    const Case cases[] = {
        {"Heart", 1, 0, true, 0, 0, nullptr},
        {"Heart", 0, 50000, false, 0, 50000, "HeartPop"},
        {"Dollar", 3, 10000, true, 3, 0, nullptr},
        {"Dollar", 3, 9999, false, 3, 9999, "MoneyPop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.hearts) + " hearts, " +
                     std::to_string(c.dollars) + " dollars");
        Start(c.hearts, c.dollars);
        Open();
        Tap(EntryAt(1));
        Tap(At(c.button));
        EXPECT_EQ(Items().Heart(), c.heartsLeft);
        EXPECT_EQ(Items().Dollar(), c.dollarsLeft);
        EXPECT_EQ(Count(1), Votes(c.counted ? 1 : 0));
        EXPECT_EQ(Count(0), Votes(0));
        if (c.panel) EXPECT_TRUE(Active(std::string(ui_test::kPopups) + "/" + c.panel));
        if (c.counted) {
            EXPECT_EQ(ToastText(), Popups()->GetOutputContext("toast_0144"));
            // The spent amount floats by its button.
            EXPECT_GE(H().Find(At(c.button) + "/Anchor")->transform()->childCount(), 1);
        }
    }
}

TEST_F(SeasonVote, VotesWaitASecondApartAndCountOnlyWhileOpen) {
    Start(10, 0);
    Open();
    // Nothing selected: a hint, nothing spent.
    Tap(At("Heart"));
    EXPECT_EQ(ToastText(), Popups()->GetOutputContext("toast_0169"));
    EXPECT_EQ(Items().Heart(), 10);

    Tap(EntryAt(2));
    Tap(At("Heart"));
    Tap(At("Heart"));  // within the second: ignored
    EXPECT_EQ(Count(2), Votes(1));
    EXPECT_EQ(Items().Heart(), 9);
    for (int n = 2; n <= 3; ++n) {
        H().Wait(1.05);
        Tap(At("Heart"));
        EXPECT_EQ(Count(2), Votes(n));
    }
    EXPECT_EQ(Items().Heart(), 7);

    // Closed during the lock and opened again: counts back at 0, nothing
    // selected, and a vote may be cast at once.
    Popups()->OnClick_RightBox();
    H().Step();
    Open();
    EXPECT_EQ(Count(2), Votes(0));
    EXPECT_FALSE(Active(EntryAt(2, "Select")));
    Tap(EntryAt(0));
    Tap(At("Heart"));
    EXPECT_EQ(Count(0), Votes(1));
    EXPECT_EQ(Items().Heart(), 6);
}

}  // namespace
