// The saved game when things go wrong: a full disk during the first run or a
// save, a file damaged while the game runs, a section of the wrong type, a
// save folder written under another password; and starts that must write
// nothing at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "game/core/json_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/items/save_test_support.h"

using engine::Json;
namespace fs = std::filesystem;
using namespace save_testing;

namespace {

// Name of the file a first run leaves in the save folder, with no SaveData.json beside it, when
// some of its writes failed.
constexpr const char* kPendingFirstRun = "SaveData.json.firstrun";

// Bytes and modification time of every save file.
using FolderState = std::map<std::string, std::pair<std::string, fs::file_time_type>>;

// Shared fixture of every suite here. Each group below aliases it, so gtest reports the group
// under its own suite name while all of them use the same helpers.
class SaveFaults : public SaveGame {
protected:
    // A missing file gets no entry, so a file created or deleted between two calls makes the maps
    // differ just as a rewrite does. Only names in kAllFiles are looked at; extra files need a
    // separate check through OtherFiles().
    FolderState State() const {
        FolderState state;
        for (const char* name : kAllFiles)
            if (fs::exists(PathOf(name))) state[name] = {ReadBytes(PathOf(name)), fs::last_write_time(PathOf(name))};
        return state;
    }
    // Lets a rewrite show in the modification times.
    static void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
};

// ---- the first run -----------------------------------------------------------------

using SaveFirstRunFaults = SaveFaults;

// The unfinished state has to survive into the next start: the child plays on a limited disk, then
// a normal start must complete the items without losing what the child saved.
TEST_F(SaveFirstRunFaults, AFirstRunOnAFullDiskIsRepeatedAndKeepsWhatWasPlayed) {
    // Room for the first ten starting items, not for all thirteen; every
    // other first-run file fits.
    Json ten = Json::object();
    // Builds the same records the item file would hold, taken in table order, so the limit follows
    // the starting items if their codes or counts change.
    for (size_t i = 0; i < 10; ++i) {
        const auto& [code, count] = SaveManager::StartingItems()[i];
        ten[std::to_string(code)] = Json{{"Count", count}, {"Buying", true}, {"Enduarance", -1}};
    }
    const size_t room = StoredSize(ten);
    // Guards the premise of the test. SaveData.json must fit under the limit, or its absence
    // further down could be blamed on the disk rather than on the first run holding it back.
    ASSERT_LT(StoredSize(Json::parse(ReadBytes(std::string(CAFE_GAME_DATA_DIR) + "/Json/SaveData.json"))), room);

    // The child sends its findings back as one string, which the parent compares. Both facts are
    // needed: the save during play succeeds, and the failed first run is logged.
    const std::string child = RunOnFullDisk(m_options, room, [] {
        SaveManager& save = *SaveManager::instance();
        const bool saved = save.Save_GeneralInfo("Tuto", "True");
        bool logged = false;
        for (const auto& l : engine::Debug::lines()) logged |= l.text.find("first run could not save everything") != std::string::npos;
        return std::string(saved ? "saved" : "lost") + (logged ? " logged" : " silent");
    });
    EXPECT_EQ(child, "saved logged");
    EXPECT_FALSE(fs::exists(PathOf("SaveData.json"))) << "the first run was taken for complete";
    EXPECT_TRUE(fs::exists(PathOf(kPendingFirstRun)));
    // 27001 is the last starting item, so it lies beyond the ten that fit.
    EXPECT_FALSE(Doc("ItemInfo.json").contains("27001"));

    // This start has no limit. It must add the missing items and also carry over "Tuto", which was
    // saved while SaveData.json did not exist yet.
    SaveManager& save = Start();
    Json items = Doc("ItemInfo.json");
    ASSERT_EQ(items.size(), SaveManager::StartingItems().size());
    EXPECT_EQ(Keys(items).back(), "27001");
    EXPECT_EQ(items["101"]["Count"], 20000);
    EXPECT_EQ(save.Get_GeneralInfo("Tuto"), "True");
    EXPECT_EQ(Doc("SaveData.json")["General"]["Tuto"], "True");
    EXPECT_TRUE(OtherFiles().empty()) << OtherFiles().front();
}

// ---- the default interior ------------------------------------------------------------

using SaveInteriorFaults = SaveFaults;

// The limit is the exact stored size of two pieces. Code that saved piece by piece would leave two
// in the file; one write of all five fails and leaves the empty object from the first start.
TEST_F(SaveInteriorFaults, TheDefaultRoomIsSavedWholeOrNotAtAll) {
    Start();
    m_harness.reset();
    // Room for two of the five default pieces.
    const Json two = Json::parse(R"({"0":{"ItemCode":20201,"Parent":"Hall_First","xPos":2.32,"yPos":-1.6,"Use":true},)"
                                 R"("1":{"ItemCode":20501,"Parent":"Hall_First","xPos":-1.52,"yPos":4.48,"Use":true}})");
    const std::string child = RunOnFullDisk(m_options, StoredSize(two), [] {
        return std::to_string(SaveManager::instance()->Get_All_SaveInteriorInfo().size());
    });
    EXPECT_EQ(child, "5");  // shown, though not saved
    EXPECT_EQ(Doc("InteriorInfo.json"), Json::object());

    // With the file still empty, the next read of the interior supplies the five defaults again,
    // and this time they reach the disk.
    auto pieces = Start().Get_All_SaveInteriorInfo();
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[4].m_iItemCode, 26001);
    EXPECT_EQ(Doc("InteriorInfo.json").size(), 5u);
}

// Repeats the default save with the process killed at varying moments. The fixed seed repeats the
// sequence of random numbers, but where a kill lands still depends on the machine's timing.
TEST_F(SaveInteriorFaults, AKillWhileTheDefaultRoomIsSavedLeavesNoPartOfIt) {
    std::mt19937 rng(314);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(Dir());
        // A complete first run comes before the child, so the folder already holds its files and
        // the child's own work is the interior save.
        Start();
        m_harness.reset();
        RunAndKill(m_options, rng, 15000, [](int fd) {
            Ready(fd);
            SaveManager::instance()->Get_All_SaveInteriorInfo();
        });
        // Both outcomes are right: 0 if the kill came before the new file took effect, 5 if after.
        // Anything from 1 to 4 is a partial save, which the game could not tell from a room the
        // player had cleared.
        const size_t saved = Doc("InteriorInfo.json").size();
        EXPECT_TRUE(saved == 0 || saved == 5) << saved;
        // From 0 the defaults are supplied again, from 5 they are read back, so the player sees
        // five pieces either way.
        EXPECT_EQ(Start().Get_All_SaveInteriorInfo().size(), 5u);
        m_harness.reset();
    }
}

// ---- writes during play ---------------------------------------------------------------

// One record kind per category file: a write of record i and whether the game
// reads record i back.
struct RecordKind {
    const char* file;
    std::function<bool(SaveManager&, int)> write;
    // Asks the game's own getter, not the file, so a test can tell what the game believes from
    // what is on disk.
    std::function<bool(SaveManager&, int)> reads;
    // The key of record i in the file's JSON. For i = 2 that is "Note_2" for a doll, "3" for a
    // customer seat and "40002" for an item.
    std::function<std::string(int)> key;
};

const std::vector<RecordKind>& RecordKinds() {
    static const std::vector<RecordKind> kinds = {
        {"DollInfo.json",
         [](SaveManager& s, int i) { return s.Save_DollInfo("Note_" + std::to_string(i), "Doll", {i}, {i}, -1, false); },
         [](SaveManager& s, int i) { return s.Get_SaveDollInfo("Note_" + std::to_string(i)).has_value(); },
         [](int i) { return "Note_" + std::to_string(i); }},
        {"QuestInfo.json",
         [](SaveManager& s, int i) { return s.Save_Quest("DQuest_000" + std::to_string(i), "", i, 0, {3}, {1}); },
         [](SaveManager& s, int i) { return s.Get_QuestInfo("DQuest_000" + std::to_string(i)).has_value(); },
         [](int i) { return "DQuest_000" + std::to_string(i); }},
        {"HarvestInfo.json",
         [](SaveManager& s, int i) { return s.Save_HarvestInfo("Pot_" + std::to_string(i), 1001, "1", "", "20240101120000"); },
         [](SaveManager& s, int i) { return s.Get_SaveHarvestInfo("Pot_" + std::to_string(i)).has_value(); },
         [](int i) { return "Pot_" + std::to_string(i); }},
        {"CustomerInfo.json",
         [](SaveManager& s, int i) {
             // The seat getter returns a plain value, not an optional, so presence is judged by
             // the customer number: record 1 puts customer 71 in seat 2, and reading back any
             // other number counts as absent.
             SaveManager::SaveCustomerInfo seat = SaveManager::BlankSeat();
             seat.m_iCustomer = 70 + i;
             return s.Save_CustomerInfo(1 + i, seat);
         },
         [](SaveManager& s, int i) { return s.Get_SaveCustomerInfo(1 + i).m_iCustomer == 70 + i; },
         [](int i) { return std::to_string(1 + i); }},
        {"ItemInfo.json",
         [](SaveManager& s, int i) { return s.Save_ItemInfo(SaveManager::SaveItemInfo{40000 + i, i, true, 100}); },
         [](SaveManager& s, int i) { return s.Get_SaveItemInfo(40000 + i).has_value(); },
         [](int i) { return std::to_string(40000 + i); }},
    };
    return kinds;
}

using SaveWriteFaults = SaveFaults;

// Two records go in before the damage and one after. The damaged file holds neither of the first
// two, so finding all three afterwards proves the write started from the copy in memory.
TEST_F(SaveWriteFaults, AFileDamagedInPlayIsKeptAsideAndWrittenAgainFromTheGamesCopy) {
    SaveManager& save = Start();
    // Taken before any doll is saved and read again at the end. The size of 3 there shows that
    // this reference still follows the game's live collection after the file was damaged and
    // rewritten.
    const auto& dolls = save.Get_AllDollInfo();
    for (const RecordKind& kind : RecordKinds()) {
        SCOPED_TRACE(kind.file);
        ASSERT_TRUE(kind.write(save, 0));
        ASSERT_TRUE(kind.write(save, 1));
        // The file's name is part of the damage, so each kind looks for its own bytes among the
        // files kept aside.
        const std::string damage = std::string("damaged in play: ") + kind.file;
        PutBytes(kind.file, damage);

        ASSERT_TRUE(kind.write(save, 2));
        EXPECT_TRUE(KeptAside(damage));
        EXPECT_EQ(testing_support::LogLines(std::string(kind.file) + " was damaged"), 1);
        const Json doc = Doc(kind.file);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(doc.contains(kind.key(i))) << kind.key(i);
            EXPECT_TRUE(kind.reads(save, i)) << kind.key(i);
        }
    }
    EXPECT_EQ(dolls.size(), 3u);
    // A fresh start reads from disk, so the rewritten files must load as well. The count of item
    // 101 shows that the starting items came through the damage to ItemInfo.json too.
    EXPECT_EQ(Start().Get_AllDollInfo().size(), 3u);
    EXPECT_EQ(SaveManager::instance()->Get_SaveItemInfo(101)->m_iItemCount, 20000);
}

// The store holds the game's tree of each file. Someone else reading the file
// after it changed on disk (a script's `save`) must neither drop that tree nor
// put the file's content in its place: the game's next write decides, as it
// does for any change behind its back.
TEST_F(SaveWriteFaults, AReadOfAFileChangedBehindTheGameLeavesTheGamesTree) {
    struct Case {
        const char* label;
        bool damaged;  // else replaced by a save of its own
    };
    for (const Case c : {Case{"damaged", true}, Case{"replaced", false}}) {
        SCOPED_TRACE(c.label);
        fs::remove_all(Dir());
        SaveManager& save = Start();
        ASSERT_TRUE(save.Save_GeneralInfo("Tuto", "True"));
        Json other = Doc("SaveData.json");
        // Replaces the whole section, which drops "Tuto". The two sources can then be told apart:
        // "Tuto" exists only in the game's tree, "Other" only in the file.
        other["General"] = Json{{"Other", "1"}};
        // Encrypted the normal way but cut off inside the JSON, so the fault is in the content and
        // not in the cipher.
        const std::string damage = JsonManager::EncryptionString("{\"General\": cut short");
        if (c.damaged)
            PutBytes("SaveData.json", damage);
        else
            Put("SaveData.json", other);

        Json read;
        // Plays the part of the outside reader. It must report the file as it is now, without
        // changing what the getter below returns.
        const auto state = JsonManager::instance()->Peek_File("SaveData.json", Dir(), true, &read);
        EXPECT_EQ(state, c.damaged ? JsonManager::FileState::Damaged : JsonManager::FileState::Ok);
        if (!c.damaged) EXPECT_EQ(read, other) << "a read gives the file";
        EXPECT_EQ(save.Get_GeneralInfo("Tuto"), "True") << "the game's tree until it writes";

        // The write settles which side wins. A damaged file is set aside and the game's tree is
        // written, giving Tuto and Night; a readable replacement is taken as the base, giving
        // Other and Night.
        ASSERT_TRUE(save.Save_GeneralInfo("Night", "True"));
        const Json general = Doc("SaveData.json")["General"];
        EXPECT_EQ(general.value("Night", ""), "True");
        EXPECT_EQ(general.value("Tuto", ""), c.damaged ? "True" : "") << "written from the game's tree or the file";
        EXPECT_EQ(general.value("Other", ""), c.damaged ? "" : "1");
        EXPECT_EQ(KeptAside(damage), c.damaged);
        m_harness.reset();
    }
}

// A failed save must also be undone in memory. Otherwise the game would show a record that is gone
// after the next start.
TEST_F(SaveWriteFaults, AWriteOnAFullDiskFailsAndTheGameReadsWhatWasSaved) {
    SaveManager& save = Start();
    save.Save_GeneralInfo("Tuto", "Old");
    for (const RecordKind& kind : RecordKinds()) ASSERT_TRUE(kind.write(save, 0)) << kind.file;
    m_harness.reset();
    const FolderState before = State();

    // A limit of 1 leaves no room for any save file, so each write in the child has to fail.
    const std::string child = RunOnFullDisk(m_options, 1, [] {
        SaveManager& save = *SaveManager::instance();
        // Counted before the failed doll save and again at the end; "1->1" shows the rejected doll
        // did not stay in the collection.
        const size_t dolls = save.Get_AllDollInfo().size();
        std::string out;
        for (const RecordKind& kind : RecordKinds())
            out += std::string(kind.file) + (kind.write(save, 1) ? " saved" : " failed") +
                   (kind.reads(save, 1) ? " read;" : " absent;");
        // Covers overwriting, where the loops above cover adding: after the failure the getter
        // must return "Old", not the rejected "New".
        out += std::string("general ") + (save.Save_GeneralInfo("Tuto", "New") ? "saved " : "failed ") +
               save.Get_GeneralInfo("Tuto") + ";";
        out += "dolls " + std::to_string(dolls) + "->" + std::to_string(save.Get_AllDollInfo().size());
        return out;
    });
    EXPECT_EQ(child,
              "DollInfo.json failed absent;QuestInfo.json failed absent;HarvestInfo.json failed absent;"
              "CustomerInfo.json failed absent;ItemInfo.json failed absent;general failed Old;dolls 1->1");
    // Modification times are compared too, so a failed write may not even replace a file with
    // identical bytes.
    EXPECT_EQ(State(), before);
}

// ---- another password -------------------------------------------------------------------

using SavePassword = SaveFaults;

TEST_F(SavePassword, UnderAnotherPasswordTheGameRefusesToStartAndTouchesNothing) {
    m_options.settings["time.worker"] = "false";
    Start().Save_GeneralInfo("Tuto", "True");
    SaveManager::instance()->Save_DollInfo("Note_0", "Mimi", {1}, {2}, -1, false);
    m_harness.reset();
    const FolderState before = State();
    Tick();

    m_options.settings["cipher.password"] = "not the one the files were written with";
    Launch();
    SaveManager& save = *SaveManager::instance();
    // Creates the item table as well, so that its start-up is covered by the check that nothing
    // was written.
    ItemManager::instance();
    m_harness->Step(3);
    EXPECT_TRUE(SaveManager::StartRefused());
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(testing_support::LogLines("cipher.password", engine::LogLevel::Error), 1);
    EXPECT_FALSE(save.Save_GeneralInfo("Night", "True"));
    // Quitting comes before the comparison, so a save made on the way out would be caught as well.
    m_harness->engine().SendQuit();
    m_harness.reset();
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(OtherFiles().empty()) << OtherFiles().front();

    // Back to the setting the files were written with. The same folder must open normally, and the
    // refusal, which is read through a static function, must not carry over from the start before.
    m_options.settings.erase("cipher.password");
    SaveManager& right = Start();
    EXPECT_FALSE(SaveManager::StartRefused());
    EXPECT_EQ(right.Get_GeneralInfo("Tuto"), "True");
    EXPECT_TRUE(right.Get_SaveDollInfo("Note_0").has_value());
    EXPECT_TRUE(OtherFiles().empty()) << OtherFiles().front();
}

// The counterpart of the test above. When one file fails to decipher and the others still open, it
// counts as damage: that file is set aside, and the game starts and can save.
TEST_F(SavePassword, OneDamagedFileIsNoReasonToRefuse) {
    Start();
    m_harness.reset();
    // Base64 that does not decipher, as a file of another password is.
    PutBytes("SaveData.json", JsonManager::EncryptionString("{}", "another password"));
    SaveManager& save = Start();
    EXPECT_FALSE(SaveManager::StartRefused());
    EXPECT_EQ(OtherFiles().size(), 1u);
    EXPECT_TRUE(save.Save_GeneralInfo("Tuto", "True"));
}

// ---- sections of the wrong type ----------------------------------------------------------

using SaveSectionTypes = SaveFaults;

// Each case spoils one section of a valid save. The start must keep the original bytes, then
// replace just the spoiled section with an empty one of the right type.
TEST_F(SaveSectionTypes, ASectionOfTheWrongTypeIsKeptAsideBeforeItIsReplaced) {
    // A JSON pointer to the section, the bad value put there, and the value expected after the
    // start. Spoiling "/Book/Tea" resets that list and keeps Doll's 50001, while spoiling "/Book"
    // resets both lists.
    struct Case {
        const char* pointer;
        const char* wrong;
        const char* fixed;
    };
    const Case cases[] = {
        {"/InventoryItem", "[[1,2,3]]", "{}"},
        {"/General", R"("Tuto=True")", "{}"},
        {"/KitchenDisplayInfo", "[0,0,0]", "{}"},
        {"/Book/Tea", "5", "[]"},
        {"/Book", "[3001]", R"({"Tea":[],"Doll":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        fs::remove_all(Dir());
        Json doc = Json::parse(
            R"({"General":{"Tuto":"True"},"InventoryItem":{"0":[1,0,0,0,0,0,0,0,0,0]},)"
            R"("KitchenDisplayInfo":{"Manufactory":[0,0,0,0,0,0]},"Book":{"Tea":[3001],"Doll":[50001]}})");
        doc[Json::json_pointer(c.pointer)] = Json::parse(c.wrong);
        // Copied after the bad value is in, then corrected at that one place, so the comparison
        // also demands that the other sections come through unchanged.
        Json expected = doc;
        expected[Json::json_pointer(c.pointer)] = Json::parse(c.fixed);
        Put("SaveData.json", doc);
        // Read before the start, because the copy kept aside must match the file as it was, byte
        // for byte.
        const std::string bytes = ReadBytes(PathOf("SaveData.json"));

        Start();
        EXPECT_TRUE(KeptAside(bytes));
        EXPECT_EQ(OtherFiles().size(), 1u);
        EXPECT_EQ(testing_support::LogLines("of the wrong type"), 1);
        EXPECT_EQ(Doc("SaveData.json"), expected);

        // Set aside once: the next start finds nothing to fix.
        const FolderState fixedState = State();
        Tick();
        Start();
        EXPECT_EQ(State(), fixedState);
        EXPECT_EQ(OtherFiles().size(), 1u);
        m_harness.reset();
    }
}

// ---- starts that write nothing ------------------------------------------------------------

using SaveStartWrites = SaveFaults;

TEST_F(SaveStartWrites, AStartOfAnUnchangedSaveWritesNoFile) {
    m_options.settings["time.worker"] = "false";
    // One whole session: start, load the scene, run ten steps, quit and destroy the harness.
    // Writes made on quitting or in destructors therefore count too.
    auto play = [&] {
        m_harness.reset();
        m_harness = std::make_unique<engine::Harness>(m_options);
        m_harness->LoadScene("Main");
        m_harness->Step(10);
        m_harness->engine().SendQuit();
        m_harness.reset();
    };
    play();  // the first run
    const FolderState before = State();
    // All the files must exist after the first run. One missing both before and after would
    // compare equal and go unnoticed.
    ASSERT_EQ(before.size(), std::size(kAllFiles));
    Tick();
    play();
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(OtherFiles().empty()) << OtherFiles().front();
}

TEST_F(SaveStartWrites, TheItemTableReadsTheSavedCountsOnce) {
    m_options.settings["time.worker"] = "false";
    Start();
    // Ends the first run, so the log line counted below belongs to a start that finds the counts
    // already saved.
    m_harness.reset();
    Launch();
    ItemManager& items = *ItemManager::instance();
    EXPECT_EQ(testing_support::LogLines("_strJsonName:ItemInfo.json"), 1);
    EXPECT_GT(items.Items().size(), 100u);
    // The money is the saved count of item 101, which shows that the single read did reach the
    // table.
    EXPECT_EQ(items.Dollar(), 20000);
}

// Unlike the general section, whose getter keeps the game's tree until the next write, the item
// getter picks up a replaced file at once.
TEST_F(SaveStartWrites, AnItemFileReplacedBehindTheGameIsReadAgainAndWrittenOnTop) {
    SaveManager& save = Start();
    EXPECT_EQ(save.Get_SaveItemInfo(101)->m_iItemCount, 20000);
    Json items = Doc("ItemInfo.json");
    items["101"]["Count"] = 7;
    Put("ItemInfo.json", items);
    EXPECT_EQ(save.Get_SaveItemInfo(101)->m_iItemCount, 7);
    // Saves a different item on purpose. If the game wrote from a stale copy, item 101 would go
    // back from 7 to 20000.
    ASSERT_TRUE(save.Save_ItemInfo(SaveManager::SaveItemInfo{1001, 29, true, -1}));
    EXPECT_EQ(Doc("ItemInfo.json")["101"]["Count"], 7);
    EXPECT_EQ(Doc("ItemInfo.json")["1001"]["Count"], 29);
}

// An unchanged save still returns true, so callers can't use the result to learn whether the disk
// was touched.
TEST_F(SaveStartWrites, SavingTheValueAlreadySavedWritesNothing) {
    SaveManager& save = Start();
    save.Save_GeneralInfo("ReviewTime", "600");
    save.Save_ItemInfo(SaveManager::SaveItemInfo{101, 5, true, -1});
    save.Save_BookInfo("Tea", 3001);
    save.Save_Quest("DQuest_0001", "", 1, 0, {3}, {1});
    const FolderState before = State();
    Tick();
    EXPECT_TRUE(save.Save_GeneralInfo("ReviewTime", "600"));
    EXPECT_TRUE(save.Save_ItemInfo(SaveManager::SaveItemInfo{101, 5, true, -1}));
    EXPECT_TRUE(save.Save_BookInfo("Tea", 3001));
    EXPECT_TRUE(save.Save_Quest("DQuest_0001", "", 1, 0, {3}, {1}));
    EXPECT_EQ(State(), before);
    // The control: a value that does differ must change the file. Without it, the equality above
    // could pass because the comparison is blind to writes.
    EXPECT_TRUE(save.Save_GeneralInfo("ReviewTime", "601"));
    EXPECT_NE(State().at("SaveData.json"), before.at("SaveData.json"));
}

}  // namespace
