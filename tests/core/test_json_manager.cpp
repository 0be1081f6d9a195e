// The JSON store: the cipher's known answers, table and file reads, saves,
// both merges (and what they do with damaged files), the text it writes,
// names and files it must not touch, the tree it keeps between calls, and the
// cafe-save tool.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "game/core/json_manager.h"
#include "game/core/json_text.h"
#include "tests/support/test_support.h"

using engine::Json;
namespace fs = std::filesystem;

namespace {

// Exercises JsonManager from its cipher up to the command line tool built on it. Tests that need a
// store run an engine with a save folder of their own, put files there directly, call the store
// and then look at the disk again without going through it. Comparisons are made on text or bytes,
// not just on trees, so member order and formatting count as behaviour. The helpers and the store
// must use this same password, or files laid down by a test would not decipher. The tool's tests
// need no engine and run it as a separate process.
constexpr const char* kPassword = "Qrelbox47";
// Both texts are already compact, so a tree parsed from them must dump back to the identical
// string. Their multi-byte characters also show that the cipher and the writer leave UTF-8 alone.
const std::string kKorean = "{\"General\":{\"Name\":\"카페 인형 만들기\"}}";
const std::string kChinese = "{\"Book\":{\"Title\":\"咖啡馆的玩偶\",\"Note\":\"茶叶·羊毛\"}}";

std::string Read(const std::string& path) { return engine::files::ReadAll(path).value_or("<missing>"); }

// Counts error-level lines since the log was last cleared. Tests that expect an exact number clear
// it first, or lines from earlier cases would be added in.
int ErrorsWith(const std::string& substring) { return testing_support::LogLines(substring, engine::LogLevel::Error); }
bool LoggedError(const std::string& substring) { return ErrorsWith(substring) > 0; }

// {"a":{"a":...1...}}, `levels` deep.
std::string Nested(size_t levels) {
    std::string text;
    for (size_t i = 0; i < levels; ++i) text += "{\"a\":";
    text += "1";
    text.append(levels, '}');
    return text;
}

// ---- the cipher, without an engine (cafe-save runs so) ----------------------------

TEST(JsonCipher, KnownAnswerAndRoundTrips) {
    // Two bytes of text are padded to one 16-byte block, which is 24 characters of Base64. The
    // fixed answer catches a change of key or mode that a round trip would miss, since both
    // directions would change together.
    EXPECT_EQ(JsonManager::EncryptionString("{}", kPassword), "nK/MbgRoLUwWLZiJfbGrtw==");
    std::string block(16, 'x');  // a whole block gains a whole block of padding
    std::string large(20000, 'a');
    for (const std::string& plain : {std::string("{}"), kKorean, kChinese, block, large, std::string("😀 \t\n\"")}) {
        std::string cipher = JsonManager::EncryptionString(plain, kPassword);
        EXPECT_EQ(cipher.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(cipher.size() % 4, 0u);
        // Equal input must give equal output because many tests below compare a saved file with a
        // fresh encipherment of the expected text.
        EXPECT_EQ(JsonManager::EncryptionString(plain, kPassword), cipher) << "the same text, the same cipher";
        std::string why;
        auto back = JsonManager::DecryptionString(cipher, kPassword, &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, plain);
    }
    // The 16 bytes of text and 16 of padding make 32 bytes, and Base64 turns those into 11 groups
    // of four characters, hence 44.
    EXPECT_EQ(JsonManager::EncryptionString(block, kPassword).size(), 44u);  // 32 bytes of cipher text
    EXPECT_NE(JsonManager::EncryptionString(kKorean, kPassword), JsonManager::EncryptionString(kChinese, kPassword));
}

TEST(JsonCipher, DefaultPasswordIsTheBuiltInOne) {
    // The calls below pass no password, so an environment value could take the place of the
    // built-in one and the known answer would not hold.
    if (std::getenv("CAFE_CIPHER_PASSWORD")) GTEST_SKIP() << "CAFE_CIPHER_PASSWORD is set";
    EXPECT_EQ(JsonManager::EncryptionString("{}"), "nK/MbgRoLUwWLZiJfbGrtw==");
    EXPECT_EQ(JsonManager::DecryptionString("nK/MbgRoLUwWLZiJfbGrtw=="), std::optional<std::string>("{}"));
}

TEST(JsonCipher, AnotherPasswordDoesNotDecipher) {
    std::string cipher = JsonManager::EncryptionString(kKorean, kPassword);
    // Near misses: a changed last character, a changed letter case, an empty password and a
    // trailing space. None may be trimmed, folded or ignored on the way to a key.
    for (const char* other : {"Qrelbox48", "qrelbox47", "", "Qrelbox47 "}) {
        std::string why;
        auto plain = JsonManager::DecryptionString(cipher, other, &why);
        // A wrong key shows itself through the padding, which can come out valid by rare chance.
        // If the text or these passwords change, a pair may happen to decipher, so a new failure
        // here need not mean a broken cipher.
        EXPECT_FALSE(plain) << other;
        EXPECT_NE(why.find("does not decipher"), std::string::npos) << other;
        // And the other way round: each password has its own key.
        EXPECT_NE(JsonManager::EncryptionString(kKorean, other), cipher) << other;
    }
}

TEST(JsonCipher, BadCipherTextGivesNothing) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The expected reason tells which step gave up. Text with a foreign character or misplaced
    // padding stops at Base64, while well-formed Base64 such as "AAAA", just 3 bytes, gets through
    // and fails in the cipher.
    const Case cases[] = {
        {"{\"General\":{}}", "not Base64"},
        {"nK/MbgRoLUwWLZiJfbGrtw=", "not Base64"},       // padding cut short
        {"nK/MbgRoLUwWLZiJfbGrtw===", "not Base64"},
        {"nK/MbgRoLUwW=ZiJfbGrtw==", "not Base64"},      // padding inside
        {"nK/MbgRoLUwWLZiJfbGrtw-_", "not Base64"},      // URL alphabet
        {"====", "not Base64"},
        {"AAAA", "does not decipher"},                   // 3 bytes: not whole blocks
        {"nK/MbgRoLUwWLZiJfbGrtw==nK/MbgRoLUwWLZiJfbGrtw==", "not Base64"},
        {"nK/MbgRoLUwWLZiJfbGrtwAA", "does not decipher"},  // last block changed
        {" \n", "does not decipher"},                     // white space only: no cipher text
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(JsonManager::DecryptionString(c.text, kPassword, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
    // An empty string deciphers to an empty string, unlike white space alone. A save file of no
    // bytes is still unreadable to the store, as JsonRead.SaveFiles checks. The null argument
    // shows that the reason is optional.
    EXPECT_EQ(JsonManager::DecryptionString("", kPassword, nullptr), std::optional<std::string>(""));
    // Line breaks an editor may add do not matter.
    EXPECT_EQ(JsonManager::DecryptionString("nK/MbgRo\r\nLUwWLZiJfbGrtw==\n", kPassword, nullptr),
              std::optional<std::string>("{}"));
}

// ---- the store in an engine ------------------------------------------------------

class JsonStore : public ::testing::Test {
protected:
    void SetUp() override { Start(CAFE_TEST_DATA_DIR); }
    // The engine goes first, then the clock. Some tests fix the device time, and without the reset
    // that time would leak into whichever test runs next.
    void TearDown() override {
        h.reset();
        engine::DeviceClock::Reset();
    }

    // May be called again within a test to start over with other packaged data. That destroys the
    // old engine, so the store pointer and the folder paths are set anew and older copies of the
    // pointer must not be used.
    void Start(const std::string& dataDir) {
        h.reset();
        auto options = testing_support::Options();
        options.dataDir = dataDir;
        // The known answers assume the built-in password whatever the shell has.
        options.settings["cipher.password"] = kPassword;
        root = options.persistentDir;
        saves = root + "/saves";
        // The store doesn't create a folder it is asked to save into, so the tests have to make
        // this one.
        fs::create_directories(saves);
        h = std::make_unique<engine::Harness>(options);
        // The scene lists no objects, yet the manager's instance is available after loading it.
        // Fetching it earlier could give the one from the engine just destroyed.
        h->engine().LoadSceneFromJson("Main", Json{{"objects", Json::array()}});
        store = JsonManager::instance();
    }
    std::string PathOf(const std::string& name) const { return saves + "/" + name; }
    // A fatal assertion in a helper leaves just the helper. The calling test goes on and then
    // fails on its own checks.
    void PutFile(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(engine::files::WriteAllAtomic(PathOf(name), bytes));
    }
    // Takes text and does not parse it, so tests can also encipher null, arrays or cut-off JSON.
    void PutTree(const std::string& name, const std::string& json) const {
        PutFile(name, JsonManager::EncryptionString(json, kPassword));
    }
    // The deciphered text of a save file, exactly as written.
    std::string Plain(const std::string& name) const {
        // Reads the disk directly. Going through the store could return the tree it keeps in
        // memory and hide a file that was never written.
        auto bytes = engine::files::ReadAll(PathOf(name));
        if (!bytes) return "<missing>";
        return JsonManager::DecryptionString(*bytes, kPassword, nullptr).value_or("<does not decipher>");
    }
    std::vector<std::string> SetAside(const std::string& name) const {
        // Matches names that start with "<name>.damaged-", with or without a trailing counter.
        // Directory order is unspecified, so callers compare the names just when a single one is
        // expected and otherwise use the count.
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(saves)) {
            std::string f = e.path().filename().string();
            if (f.rfind(name + ".damaged-", 0) == 0) found.push_back(f);
        }
        return found;
    }

    // Owns the engine. The raw store pointer below belongs to that engine and dangles once this is
    // reset.
    std::unique_ptr<engine::Harness> h;
    JsonManager* store = nullptr;
    std::string root, saves;
};

using JsonRead = JsonStore;
using JsonSave = JsonStore;
using JsonMerge = JsonStore;
using JsonBookMerge = JsonStore;

TEST_F(JsonRead, PlainTablesAreNeverDeciphered) {
    Json expected = Json::parse(Read(std::string(CAFE_TEST_DATA_DIR) + "/MySelfJson/JsonItemData_cn.json"));
    // The same table is asked for under its packaged folder and under the save folder, with the
    // cipher flag on and off. Each call must give the tree of the plain file, so for this table
    // neither the path nor the flag matters.
    const std::vector<std::pair<std::string, bool>> reads = {{"Json", true}, {saves, true}, {saves, false}};
    for (const auto& [path, cipher] : reads) {
        auto tree = store->Get_JsonData("JsonItemData_eng.json", path, cipher);
        ASSERT_TRUE(tree) << path;
        EXPECT_EQ(*tree, expected);
        // A member that is null in the table has to stay in the tree as null and not be dropped.
        EXPECT_TRUE((*tree)["Item"][1]["Name"].is_null());
    }
    EXPECT_EQ(store->Get_JsonData("JsonItemData_eng.json", true), expected);  // the manager's own path
    EXPECT_TRUE(h->LogContains("item_heart1")) << "a logged row writes its text";
    EXPECT_FALSE(h->LogContains("_strJsonName:JsonItemData_eng.json"));
}

TEST_F(JsonRead, PlainTableRows) {
    struct Case {
        const char* name;
        JsonManager::ReadStatus status;
        bool textLogged;
    };
    using S = JsonManager::ReadStatus;
    const Case cases[] = {
        {"Json_questman_eng.json", S::Ok, false},
        {"Json_questMan_eng", S::Ok, false},              // the same resource without ".json"
        {"JsonQuest.json", S::Missing, false},            // no resource packaged
        {"Json_customer12_Story_eng.json", S::Unreadable, true},
    };
    for (const auto& c : cases) {
        // Cleared for each row so that the log check sees this row's read alone.
        engine::Debug::Clear();
        Json tree;
        EXPECT_EQ(store->Read_File(c.name, saves, true, tree), c.status) << c.name;
        EXPECT_EQ(h->LogContains("quest_man_hello") || h->LogContains("{\"Story\": [1, 2"), c.textLogged) << c.name;
        if (c.status == S::Ok) {
            EXPECT_EQ(tree["QuestMan"]["Greeting"], "quest_man_hello");
        }
        // The two ways to read must agree: Get_JsonData has a value for Ok and nothing for Missing
        // or Unreadable.
        EXPECT_EQ(store->Get_JsonData(c.name, saves, true).has_value(), c.status == S::Ok);
    }
    // The log was cleared at the start of the last round, so this finds the error of the last row.
    // The unreadable table therefore has to stay at the end of the list.
    EXPECT_TRUE(LoggedError("MySelfJson/Json_customer12_Story_cn"));
}

TEST_F(JsonRead, PackagedTables) {
    // "JsonItemPopup.json" under "Json": the resource without ".json", read as it stands.
    auto plain = store->Get_JsonData("JsonItemPopup.json", "Json", false);
    ASSERT_TRUE(plain);
    // The dump keeps "Title" before "Order" and the list as 3, 1, 2, which shows that nothing is
    // sorted on reading.
    EXPECT_EQ(plain->dump(), "{\"Popup\":{\"Title\":\"item_popup_title\",\"Order\":[3,1,2]}}");
    EXPECT_TRUE(h->LogContains("_strJsonName:JsonItemPopup.json"));
    // Asked to decipher plain text: nothing, and a clear line.
    EXPECT_FALSE(store->Get_JsonData("JsonItemPopup.json", "Json", true));
    EXPECT_TRUE(LoggedError("Json/JsonItemPopup"));
    EXPECT_FALSE(store->Get_JsonData("JsonNoSuchTable.json", "Json", true));
    EXPECT_FALSE(store->Get_JsonData("JsonNoSuchTable.json", "Json", false));

    // Enciphered packaged tables, as the build makes them (no extension).
    std::string data = testing_support::FreshDir(testing_support::TestName() + ".data");
    fs::create_directories(data + "/Json");
    const std::string table = "{\"Vote\":[{\"Code\":\"V1\",\"Text\":\"투표 投票\"}],\"Empty\":null}";
    ASSERT_TRUE(engine::files::WriteAllAtomic(data + "/Json/JsonVote", JsonManager::EncryptionString(table, kPassword)));
    // Restarts the engine on the new data folder and replaces the store pointer used from here on.
    Start(data);
    // The name with ".json", without it, and with a leading "Json." and a small j all have to
    // reach the same resource.
    for (const char* name : {"JsonVote.json", "JsonVote", "Json.jsonVote.json"}) {
        auto tree = store->Get_JsonData(name, true);
        ASSERT_TRUE(tree) << name;
        EXPECT_EQ(tree->dump(), table) << name;
    }
    EXPECT_FALSE(store->Get_JsonData("JsonVote.json", false)) << "cipher text is not JSON";
}

TEST_F(JsonRead, SaveFiles) {
    using S = JsonManager::ReadStatus;
    // The one tree is reused by the reads below, and its content is looked at just after those
    // that return Ok.
    Json tree;
    EXPECT_EQ(store->Read_File("SaveData.json", saves, true, tree), S::Missing);
    EXPECT_FALSE(LoggedError("SaveData.json")) << "a first run is not an error";

    PutTree("SaveData.json", kKorean);
    EXPECT_EQ(store->Read_File("SaveData.json", saves, true, tree), S::Ok);
    EXPECT_EQ(tree.dump(), kKorean);
    EXPECT_EQ(store->Read_File("SaveData.json", saves, false, tree), S::Unreadable) << "cipher text read as plain";

    PutFile("Plain.json", kChinese);
    EXPECT_EQ(store->Read_File("Plain.json", saves, false, tree), S::Ok);
    EXPECT_EQ(tree.dump(), kChinese);

    // JSON null is a value, not a missing file.
    PutTree("Null.json", "null");
    ASSERT_EQ(store->Read_File("Null.json", saves, true, tree), S::Ok);
    EXPECT_TRUE(tree.is_null());
    EXPECT_TRUE(store->Get_JsonData("Null.json", saves, true).has_value());

    const std::string good = JsonManager::EncryptionString(kKorean, kPassword);
    // Each entry fails at a different stage. Cutting 8 characters leaves whole groups of four, so
    // Base64 still accepts the text, but at most 6 bytes are gone from a sequence of 16-byte
    // blocks and the cipher refuses the rest. The last entry deciphers and then fails to parse.
    const std::pair<const char*, std::string> damaged[] = {
        {"not Base64", "{\"General\":{}}"},
        {"truncated", good.substr(0, good.size() - 8)},
        {"another password", JsonManager::EncryptionString(kKorean, "Qrelbox48")},
        {"empty", ""},
        {"cipher text of non-JSON", JsonManager::EncryptionString("{\"General\":", kPassword)},
    };
    for (const auto& [label, bytes] : damaged) {
        engine::Debug::Clear();
        PutFile("Bad.json", bytes);
        EXPECT_EQ(store->Read_File("Bad.json", saves, true, tree), S::Unreadable) << label;
        EXPECT_FALSE(store->Get_JsonData("Bad.json", saves, true)) << label;
        EXPECT_TRUE(LoggedError("\"Bad.json\"")) << label;
        EXPECT_EQ(Read(PathOf("Bad.json")), bytes) << label << ": a read never touches the file";
    }
}

TEST_F(JsonSave, NameGainsJsonOnceAndTextIsCompactInOrder) {
    // The members are out of alphabetical order on purpose. A tree type that sorts its keys would
    // write "Alpha" first and fail the text comparison.
    Json first = Json::parse("{\"Zeta\":1,\"Alpha\":{\"b\":[1,2],\"a\":null},\"Mid\":\"카페\"}");
    ASSERT_TRUE(store->Save("SaveData", first, saves));
    // Compares raw bytes, so the file holds the cipher text alone, with no header and no line
    // break at the end.
    EXPECT_EQ(Read(PathOf("SaveData.json")), JsonManager::EncryptionString(first.dump(), kPassword));
    EXPECT_EQ(Plain("SaveData.json"), "{\"Zeta\":1,\"Alpha\":{\"b\":[1,2],\"a\":null},\"Mid\":\"카페\"}");

    // Saving replaces the whole content. The three members from the first save are gone, where
    // Write would have kept them.
    ASSERT_TRUE(store->Save("SaveData.json", Json{{"Second", true}}, saves));
    EXPECT_EQ(Plain("SaveData.json"), "{\"Second\":true}");
    EXPECT_FALSE(fs::exists(PathOf("SaveData")));
    EXPECT_FALSE(fs::exists(PathOf("SaveData.json.json")));
}

TEST_F(JsonSave, FailedWriteReportsAndKeepsWhatWasThere) {
    // The folder is not created on the way. The caller gets false and the log names the file.
    EXPECT_FALSE(store->Save("SaveData.json", Json::object(), saves + "/no-such-folder"));
    EXPECT_TRUE(LoggedError("\"SaveData.json\" not saved"));

    fs::create_directories(PathOf("Blocked.json"));  // a folder where the file would go
    engine::Debug::Clear();
    EXPECT_FALSE(store->Save("Blocked", Json{{"a", 1}}, saves));
    EXPECT_TRUE(LoggedError("\"Blocked.json\" not saved"));
    EXPECT_TRUE(fs::is_directory(PathOf("Blocked.json")));
}

// One row of either merge test: the file before, the object handed in, the path of keys, and the
// deciphered text expected after. Comparing text makes the position of a new or replaced member
// part of the result.
struct MergeCase {
    const char* label;
    std::optional<std::string> before;  // nothing: no file
    const char* object;
    std::vector<std::string> keys;
    const char* after;
};

TEST_F(JsonMerge, GeneralMerge) {
    // The state of the file decides how much is written. With no file, the object itself becomes
    // the root and the keys are not used, so {"Tuto":"True"} stands without "General". With a
    // file, just the object's last pair is merged at the end of the path, and absent or null
    // levels on the way become objects. An existing member keeps its place and a new one goes to
    // the end.
    const MergeCase cases[] = {
        {"pair under its section", "{\"General\":{\"Lang\":\"2\"},\"Book\":{}}", "{\"Tuto\":\"True\"}", {"General"},
         "{\"General\":{\"Lang\":\"2\",\"Tuto\":\"True\"},\"Book\":{}}"},
        {"missing section is created", "{\"Book\":{}}", "{\"Tuto\":\"True\"}", {"General"},
         "{\"Book\":{},\"General\":{\"Tuto\":\"True\"}}"},
        {"missing file holds the pair alone", std::nullopt, "{\"Tuto\":\"True\"}", {"General"}, "{\"Tuto\":\"True\"}"},
        {"missing file takes the whole object", std::nullopt, "{\"A\":1,\"B\":{\"c\":null}}", {"General"},
         "{\"A\":1,\"B\":{\"c\":null}}"},
        {"replace keeps member order", "{\"General\":{\"A\":\"1\",\"Tuto\":\"False\",\"B\":\"2\"},\"Z\":0}",
         "{\"Tuto\":\"True\"}", {"General"}, "{\"General\":{\"A\":\"1\",\"Tuto\":\"True\",\"B\":\"2\"},\"Z\":0}"},
        {"only the last pair is written", "{\"General\":{}}", "{\"Ignored\":1,\"Tuto\":\"True\"}", {"General"},
         "{\"General\":{\"Tuto\":\"True\"}}"},
        {"null on the path becomes an object", "{\"General\":null,\"X\":1}", "{\"Tuto\":\"True\"}", {"General"},
         "{\"General\":{\"Tuto\":\"True\"},\"X\":1}"},
        {"deep levels are created", "{\"Doll\":{}}", "{\"0\":[1,2]}", {"Doll", "Shelf", "Row"},
         "{\"Doll\":{\"Shelf\":{\"Row\":{\"0\":[1,2]}}}}"},
        {"no keys: the root", "{\"A\":1}", "{\"B\":{\"c\":2}}", {}, "{\"A\":1,\"B\":{\"c\":2}}"},
        {"a null value is written as null", "{\"General\":{\"K\":\"v\"}}", "{\"K\":null}", {"General"},
         "{\"General\":{\"K\":null}}"},
        {"an object value replaces in place", "{\"Inv\":{\"1\":{\"n\":1},\"2\":{\"n\":2}}}", "{\"1\":{\"n\":5}}",
         {"Inv"}, "{\"Inv\":{\"1\":{\"n\":5},\"2\":{\"n\":2}}}"},
    };
    for (const auto& c : cases) {
        // Each row starts from its own file. Without the removal, a row meant to have no file
        // would merge into the result of the row before it.
        fs::remove(PathOf("SaveData.json"));
        if (c.before) PutTree("SaveData.json", *c.before);
        EXPECT_TRUE(store->Write("SaveData.json", saves, Json::parse(c.object), c.keys)) << c.label;
        EXPECT_EQ(Plain("SaveData.json"), c.after) << c.label;
    }
    EXPECT_TRUE(SetAside("SaveData.json").empty());
}

TEST_F(JsonMerge, NameWithoutJsonMergesIntoTheSameFile) {
    PutTree("SaveData.json", "{\"General\":{\"A\":\"1\"}}");
    // The name is completed before the file is looked for. If only the save added ".json", the
    // merge would find no file and "A" would be lost.
    ASSERT_TRUE(store->Write("SaveData", saves, Json{{"B", "2"}}, {"General"}));
    EXPECT_EQ(Plain("SaveData.json"), "{\"General\":{\"A\":\"1\",\"B\":\"2\"}}");
    EXPECT_FALSE(fs::exists(PathOf("SaveData")));
}

TEST_F(JsonMerge, UnreadableFileIsSetAsideNeverOverwritten) {
    // Fixing the clock makes the name of the file set aside predictable: 6 May 2024, 07:08:09
    // becomes the suffix 20240506070809.
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc));
    const std::string good = JsonManager::EncryptionString("{\"General\":{\"Dollar\":\"99999\"}}", kPassword);
    // The first three entries cannot be turned into JSON. The last is valid JSON, but an array has
    // no members to merge into, so a merge treats it as damaged although a plain read accepts it.
    const std::pair<const char*, std::string> damaged[] = {
        {"garbage", "garbage, not the store's text"},
        {"truncated", good.substr(0, good.size() - 4)},
        {"another password", JsonManager::EncryptionString("{\"General\":{}}", "Qrelbox48")},
        {"not an object", JsonManager::EncryptionString("[1,2,3]", kPassword)},
    };
    for (const auto& [label, bytes] : damaged) {
        // The clock stands still, so a file left from the previous round would already hold the
        // expected name and this round's would get a counter added.
        for (const auto& f : SetAside("SaveData.json")) fs::remove(PathOf(f));
        engine::Debug::Clear();
        PutFile("SaveData.json", bytes);
        // The merge reports failure even though the move worked, because the caller's pair was not
        // stored. It takes a second call to start a new file.
        EXPECT_FALSE(store->Write("SaveData.json", saves, Json{{"Tuto", "True"}}, {"General"})) << label;
        EXPECT_FALSE(fs::exists(PathOf("SaveData.json"))) << label << ": nothing written in its place";
        auto aside = SetAside("SaveData.json");
        ASSERT_EQ(aside, std::vector<std::string>{"SaveData.json.damaged-20240506070809"}) << label;
        EXPECT_EQ(Read(PathOf(aside[0])), bytes) << label << ": its bytes are kept";
        EXPECT_TRUE(LoggedError("kept as " + PathOf(aside[0]))) << label;
    }
    // A second damaged file in the same second does not replace the first one set aside.
    PutFile("SaveData.json", "second");
    // The name for this second is taken by the file from the last round, so the next one gets "-2"
    // added. Both must remain, as each may be the sole copy of a player's progress.
    EXPECT_FALSE(store->Write("SaveData.json", saves, Json{{"Tuto", "True"}}, {"General"}));
    EXPECT_EQ(SetAside("SaveData.json").size(), 2u);
    EXPECT_EQ(Read(PathOf("SaveData.json.damaged-20240506070809-2")), "second");
    // With the damaged file out of the way the next merge starts a new one.
    EXPECT_TRUE(store->Write("SaveData.json", saves, Json{{"Tuto", "True"}}, {"General"}));
    EXPECT_EQ(Plain("SaveData.json"), "{\"Tuto\":\"True\"}");
}

TEST_F(JsonMerge, RefusedMergesLeaveTheFileAlone) {
    // Both sections exist but are not objects: one is text, the other a list. Turning them into
    // objects would destroy what they hold.
    const std::string before = "{\"General\":\"text, not a section\",\"Book\":[1]}";
    PutTree("SaveData.json", before);
    const std::string bytes = Read(PathOf("SaveData.json"));
    EXPECT_FALSE(store->Write("SaveData.json", saves, Json{{"Tuto", "True"}}, {"General"}));
    EXPECT_FALSE(store->Write("SaveData.json", saves, "Tea", Json{{"Tea", {1}}}, {"Book"}));
    // The first two calls above met a section of the wrong type. From here on the argument is at
    // fault: an object with no pair, an array in place of an object, and an object without the
    // "Tea" member that was asked for.
    EXPECT_FALSE(store->Write("SaveData.json", saves, Json::object(), {"General"}));
    EXPECT_FALSE(store->Write("SaveData.json", saves, Json::array({1}), {}));
    EXPECT_FALSE(store->Write("SaveData.json", saves, "Tea", Json{{"Doll", {1}}}, {"Book"}));
    // Equal bytes prove that no refused call wrote anything, not even the same content in another
    // form.
    EXPECT_EQ(Read(PathOf("SaveData.json")), bytes);
    EXPECT_TRUE(SetAside("SaveData.json").empty()) << "a readable file is never moved";
    EXPECT_TRUE(LoggedError("\"General\" holds string, not an object"));

    // A write that cannot land reports failure.
    EXPECT_FALSE(store->Write("SaveData.json", saves + "/no-such-folder", Json{{"Tuto", "True"}}, {"General"}));
}

TEST_F(JsonBookMerge, ListUnderItsKey) {
    // This merge looks for one named member, here "Tea", and not for the last pair.
    // {"Doll":[9],"Tea":[7]} therefore stores Tea alone. It also differs when there is no file: it
    // starts from an empty root and creates the keys, giving {"Book":{"Tea":[7]}}.
    const MergeCase cases[] = {
        {"replace in place", "{\"General\":{},\"Book\":{\"Tea\":[1],\"Doll\":[]}}", "{\"Tea\":[1,2]}", {"Book"},
         "{\"General\":{},\"Book\":{\"Tea\":[1,2],\"Doll\":[]}}"},
        {"added when the node lacks it", "{\"Book\":{\"Doll\":[]}}", "{\"Tea\":[7]}", {"Book"},
         "{\"Book\":{\"Doll\":[],\"Tea\":[7]}}"},
        {"missing section is created", "{\"General\":{}}", "{\"Tea\":[7]}", {"Book"},
         "{\"General\":{},\"Book\":{\"Tea\":[7]}}"},
        {"missing file starts empty", std::nullopt, "{\"Tea\":[7]}", {"Book"}, "{\"Book\":{\"Tea\":[7]}}"},
        {"only the member under the key", "{\"Book\":{}}", "{\"Doll\":[9],\"Tea\":[7]}", {"Book"},
         "{\"Book\":{\"Tea\":[7]}}"},
    };
    for (const auto& c : cases) {
        fs::remove(PathOf("SaveData.json"));
        if (c.before) PutTree("SaveData.json", *c.before);
        EXPECT_TRUE(store->Write("SaveData.json", saves, "Tea", Json::parse(c.object), c.keys)) << c.label;
        EXPECT_EQ(Plain("SaveData.json"), c.after) << c.label;
    }
}

TEST_F(JsonBookMerge, UnreadableFileIsSetAside) {
    PutFile("SaveData.json", "damaged");
    // The list merge follows the same rule as the general one: an unreadable file is moved away
    // with its bytes intact, and the call returns false.
    EXPECT_FALSE(store->Write("SaveData.json", saves, "Tea", Json{{"Tea", {1}}}, {"Book"}));
    EXPECT_FALSE(fs::exists(PathOf("SaveData.json")));
    ASSERT_EQ(SetAside("SaveData.json").size(), 1u);
    EXPECT_EQ(Read(PathOf(SetAside("SaveData.json")[0])), "damaged");
}

// ---- byte for byte ----------------------------------------------------------------

// The store's own writer against the library's, where the two could part:
// escapes, every way UTF-8 can be broken, floats and integer limits, empty
// containers; then random bytes, which find the cases nobody listed.
TEST(JsonCompactText, IsTheLibrarysCompactDumpByteForByte) {
    // The reference is the library's dump with no indentation, non-ASCII text left as it is, and
    // invalid UTF-8 replaced. With the library's default handler, the broken texts below would
    // throw instead of giving something to compare.
    auto same = [](const Json& tree, const std::string& label) {
        EXPECT_EQ(CompactJsonText(tree), tree.dump(-1, ' ', false, Json::error_handler_t::replace)) << label;
    };
    const std::string texts[] = {
        "",
        "plain",
        "quote \" and \\ back",
        std::string("nul \0 in", 8),
        "\x01\x07\b\t\n\x0B\f\r\x1F\x7F",
        "/ stays",
        "카페 인형",
        "咖啡馆",
        "emoji 😀",
        "\xEF\xBF\xBD as text",
        "\x80 lone continuation",
        "\xC0\xAF overlong",
        "\xC1\xBF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 above U+10FFFF",
        "\xF5\x80",
        "\xFF",
        "cut \xE2\x82",
        "cut at end \xF0\x9F\x98",
        "\xE2\x82\xE2\x82\xAC broken then whole",
        "\xC3",
        "a\xC3(b",
    };
    // Each text is used as a key and as a value, at the top and inside a list, since a writer may
    // take separate paths for them.
    for (const std::string& text : texts) {
        Json tree = Json::object();
        tree[text] = text;
        tree["list"] = Json::array({text, Json::object({{text, Json::array()}})});
        // The label is dumped with ASCII output forced, so a failure on control or broken bytes
        // can still be printed.
        same(tree, Json(text).dump(-1, ' ', true, Json::error_handler_t::replace));
    }
    // JSON has no form for NaN or the infinities, and the library writes null for them. The rest
    // covers negative zero, the smallest and very large doubles, and the limits of signed and
    // unsigned 64-bit integers.
    const Json numbers =
        Json::array({0.0, -0.0, 1e-05, 2.32, 0.1, 100.0, 1e21, 1e300, 5e-324, -2.5f, std::nan(""),
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0, -1,
                     std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                     std::numeric_limits<std::uint64_t>::max(), 7u});
    same(numbers, "numbers");
    Json integers = Json::array();
    for (std::int64_t n = 0; n <= 1100; ++n) integers.push_back(n);
    // Tests around each power of ten, where the number of digits changes. For 1000 these are 999,
    // 1000, 1001, -1000 and 2037. Non-negative ones are added again as unsigned, because the
    // library stores those as a separate number type.
    for (std::int64_t ten = 1; ten <= 100000000; ten *= 10)
        for (std::int64_t n : {ten - 1, ten, ten + 1, -ten, 2 * ten + 37}) {
            integers.push_back(n);
            if (n >= 0) integers.push_back(static_cast<std::uint64_t>(n));
        }
    same(integers, "integers");
    // A tree need not be an object. Bare values and empty containers at the root have to be
    // written as well.
    for (const char* text :
         {"{}", "[]", "[[],{}]", "{\"a\":{\"b\":[]},\"c\":null}", "[true,false,null]", "null", "3", "\"s\""})
        same(Json::parse(text), text);

    // The seed is fixed so that a failing round comes up again on the next run, with its number in
    // the label.
    std::mt19937 rng(20240506);
    // Plain letters often, so that runs long enough to be taken eight at a time come up.
    const unsigned char edges[] = {0x00, 0x1F, 0x20, 0x22, 0x5C, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED,
                                   0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x9F, 0xA0, 0x8F, 0x90, 0x21, 0x5B, 0x5D, 'a',
                                   'a',  'a',  'a',  'a',  'a',  'a',  'a',  'a',  'a',  'a',  'a'};
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 20, so texts may be empty, shorter than eight bytes or longer than
        // two groups of eight. The loop below overwrites each of the spaces.
        std::string text(std::uniform_int_distribution<int>(0, 20)(rng), ' ');
        for (char& c : text)
            c = static_cast<char>(edges[std::uniform_int_distribution<size_t>(0, std::size(edges) - 1)(rng)]);
        same(Json::array({text, Json::object({{text, 1}})}), "random " + std::to_string(round));
    }
}

// The template and other shipped files, saved and merged, give exactly the
// bytes the stock ordered tree gave.
TEST_F(JsonSave, ShippedFilesRoundTripByteForByte) {
    using Stock = nlohmann::ordered_json;
    const std::string files[] = {std::string(CAFE_GAME_DATA_DIR) + "/Json/SaveData.json",
                                 std::string(CAFE_GAME_DATA_DIR) + "/Scenes/Main.json",
                                 std::string(CAFE_TEST_DATA_DIR) + "/MySelfJson/JsonItemData_cn.json"};
    for (const std::string& file : files) {
        const std::string text = Read(file);
        // The library's own ordered tree is the reference. Each change made through the store is
        // made to it too, and the enciphered dumps have to be identical.
        Stock stock = Stock::parse(text);
        ASSERT_TRUE(store->Save("RoundTrip", Json::parse(text), saves)) << file;
        EXPECT_EQ(Read(PathOf("RoundTrip.json")), JsonManager::EncryptionString(stock.dump(), kPassword)) << file;
        auto back = store->Get_JsonData("RoundTrip.json", saves, true);
        ASSERT_TRUE(back) << file;
        EXPECT_EQ(JsonManager::DumpCompact(*back), stock.dump()) << file;

        // contains() has to come first, because indexing a non-const tree with an absent key would
        // insert a null "General" and change the reference.
        const bool general = stock.contains("General") && stock["General"].is_object();
        (general ? stock["General"] : stock)["Tuto"] = "True";
        // The store must change the same place as the reference above: inside "General" when it is
        // an object, otherwise at the root, which an empty key list means.
        const std::vector<std::string> keys =
            general ? std::vector<std::string>{"General"} : std::vector<std::string>{};
        for (int twice = 0; twice < 2; ++twice) {  // from the file, then from the tree kept
            ASSERT_TRUE(store->Write("RoundTrip.json", saves, Json{{"Tuto", "True"}}, keys)) << file;
            EXPECT_EQ(Read(PathOf("RoundTrip.json")), JsonManager::EncryptionString(stock.dump(), kPassword)) << file;
        }
    }
}

// ---- names, depth, and what is not a save file --------------------------------------

using JsonNames = JsonStore;
using JsonDeep = JsonStore;
using JsonNotAFile = JsonStore;

TEST_F(JsonNames, OnlyPlainFileNamesReachTheDisk) {
    // The folder exists, so a name with a separator would have somewhere to land if it were let
    // through. It has to be empty at the end.
    fs::create_directories(saves + "/sub");
    PutTree("Save", "{\"General\":{}}");  // where a name cut at its NUL would land
    const std::string before = Read(PathOf("Save"));
    // Covers climbing out of the folder, both kinds of slash, an embedded NUL, the empty name and
    // two dots in a row. The NUL entry passes its length of 14, since a plain literal would end at
    // "Save".
    const std::string names[] = {"../../escaped",
                                 "../merged",
                                 "sub/SaveData.json",
                                 "sub\\SaveData.json",
                                 std::string("Save\0Data.json", 14),
                                 "..",
                                 "",
                                 "Save..json"};
    for (const std::string& name : names) {
        engine::Debug::Clear();
        Json tree;
        EXPECT_FALSE(store->Get_JsonData(name, saves, true)) << name;
        EXPECT_FALSE(store->Get_JsonData(name, true)) << name;
        EXPECT_EQ(store->Read_File(name, saves, true, tree), JsonManager::ReadStatus::Unreadable) << name;
        EXPECT_FALSE(store->Save(name, Json{{"a", 1}}, saves)) << name;
        EXPECT_FALSE(store->Write(name, saves, Json{{"a", 1}}, {"General"})) << name;
        EXPECT_FALSE(store->Write(name, saves, "Tea", Json{{"Tea", {1}}}, {"Book"})) << name;
        EXPECT_FALSE(store->Set_Aside(name, saves)) << name;
        // Seven calls come before this line: two reads by Get_JsonData, then Read_File, Save, both
        // forms of Write, and Set_Aside. The peek comes after the count and gives its own state
        // for a refused name. A call added above must raise the number.
        EXPECT_EQ(ErrorsWith("refused the file name"), 7) << name << ": one line a call";
        EXPECT_EQ(store->Peek_File(name, saves, true), JsonManager::FileState::BadName) << name;
    }
    // From the save folder, "../../escaped" would end beside the test's root folder and
    // "../merged" directly in it.
    EXPECT_FALSE(fs::exists(fs::path(root).parent_path() / "escaped.json"));
    EXPECT_FALSE(fs::exists(root + "/merged.json"));
    EXPECT_TRUE(fs::is_empty(saves + "/sub"));
    std::vector<std::string> present;
    for (const auto& e : fs::directory_iterator(saves)) present.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, (std::vector<std::string>{"Save", "sub"}));
    EXPECT_EQ(Read(PathOf("Save")), before);
}

// 50,000 levels overflowed the stack before the file could be set aside, at
// every start. Now it is a damaged file like any other.
TEST_F(JsonDeep, DeepFileIsDamagedAtEveryEntryPoint) {
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc));
    // Far beyond the limit of 512 levels, and deep enough to exhaust the stack of a reader that
    // recurses once for each level.
    const std::string deep = Nested(50000);
    const std::string bytes = JsonManager::EncryptionString(deep, kPassword);
    PutFile("SaveData.json", bytes);
    Json tree;
    EXPECT_FALSE(store->Get_JsonData("SaveData.json", saves, true));
    EXPECT_EQ(store->Read_File("SaveData.json", saves, true, tree), JsonManager::ReadStatus::Unreadable);
    // The text deciphers and is then refused for its depth, so the peek calls it damaged and does
    // not blame the password.
    EXPECT_EQ(store->Peek_File("SaveData.json", saves, true), JsonManager::FileState::Damaged);
    EXPECT_TRUE(LoggedError("nested deeper than 512 levels"));
    EXPECT_EQ(Read(PathOf("SaveData.json")), bytes) << "a read leaves it";
    PutFile("Plain.json", deep);
    EXPECT_FALSE(store->Get_JsonData("Plain.json", saves, false));

    // Both merges are wrapped as functions so that one loop can check them against the same file
    // and the same outcome.
    const std::pair<const char*, std::function<bool()>> merges[] = {
        {"general merge",
         [&] {
             return store->Write("SaveData.json", saves, Json{{"Tuto", "True"}}, {"General"});
         }},
        {"note-book merge",
         [&] {
             return store->Write("SaveData.json", saves, "Tea", Json{{"Tea", {1}}}, {"Book"});
         }},
    };
    for (const auto& [label, merge] : merges) {
        for (const auto& f : SetAside("SaveData.json")) fs::remove(PathOf(f));
        // The merge in the previous round moved the file away, so it is put back. The old copy was
        // removed above to free its name under the fixed clock.
        PutFile("SaveData.json", bytes);
        EXPECT_FALSE(merge()) << label;
        EXPECT_FALSE(fs::exists(PathOf("SaveData.json"))) << label;
        ASSERT_EQ(SetAside("SaveData.json"), std::vector<std::string>{"SaveData.json.damaged-20240506070809"}) << label;
        EXPECT_EQ(Read(PathOf("SaveData.json.damaged-20240506070809")), bytes) << label;
    }

    // Nor is a tree written that could not be read back. (Built by moves: a
    // copy of it would recurse as deep.)
    auto tower = [](const char* key) {
        Json top = 1;
        // Each round moves the tree so far into a new array, giving 50,000 arrays around the
        // number 1, and the result then goes under the given key.
        for (int i = 0; i < 50000; ++i) {
            Json level = Json::array();
            level.push_back(std::move(top));
            top = std::move(level);
        }
        Json pair = Json::object();
        pair[key] = std::move(top);
        return pair;
    };
    PutTree("SaveData.json", "{\"General\":{}}");
    const std::string kept = Read(PathOf("SaveData.json"));
    EXPECT_FALSE(store->Save("SaveData.json", tower("Tower"), saves));
    EXPECT_FALSE(store->Write("SaveData.json", saves, tower("Tower"), {"General"}));
    EXPECT_FALSE(store->Write("SaveData.json", saves, "Tea", tower("Tea"), {"Book"}));
    // The refusal has to come before the file is replaced. The same bytes after a save and both
    // merges show that the good file survived.
    EXPECT_EQ(Read(PathOf("SaveData.json")), kept);
}

TEST_F(JsonNotAFile, FifoDeviceOrFolderIsNeitherReadNorMoved) {
    // Opening a FIFO with no writer blocks, and /dev/zero has no end. The store has to look at the
    // type before it reads, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(PathOf("SaveData.json").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", PathOf("ItemInfo.json").c_str()), 0);
    fs::create_directories(PathOf("GeneralInfo.json"));
    for (const char* name : {"SaveData.json", "ItemInfo.json", "GeneralInfo.json"}) {
        // status() follows links, so for ItemInfo.json this is the type of the device behind the
        // link. It is compared again at the end, when no call may have replaced or moved the
        // entry.
        const auto type = fs::status(PathOf(name)).type();
        engine::Debug::Clear();
        Json tree;
        EXPECT_EQ(store->Read_File(name, saves, true, tree), JsonManager::ReadStatus::Unreadable) << name;
        // One read gives one error line with the name and the kind of thing found. Both counts are
        // taken before the other calls can add lines of their own.
        EXPECT_EQ(ErrorsWith(name), 1) << name;
        EXPECT_EQ(ErrorsWith("is not read: it is a"), 1) << name;
        EXPECT_EQ(store->Peek_File(name, saves, true), JsonManager::FileState::NotAFile) << name;
        EXPECT_FALSE(store->Write(name, saves, Json{{"Tuto", "True"}}, {"General"})) << name;
        EXPECT_FALSE(store->Set_Aside(name, saves)) << name;
        EXPECT_TRUE(SetAside(name).empty()) << name;
        EXPECT_EQ(fs::status(PathOf(name)).type(), type) << name;
    }
}

// A folder missing, a path through a file, no permission: not the file's
// fault, so never called damaged and never moved.
TEST_F(JsonStore, UnreachableFileIsAnIoErrorNeverDamaged) {
    PutFile("file", "x");
    // A file absent from an existing folder counts as missing, and a merge would start a new one.
    // Here the folder itself is absent or is a file, so nothing can be said about the save, and
    // the state is an I/O error.
    std::vector<std::pair<std::string, std::string>> places = {{"folder missing", saves + "/missing"},
                                                               {"folder is a file", PathOf("file")}};
    if (::geteuid() != 0) {  // root reads anything
        fs::create_directories(saves + "/locked");
        ASSERT_TRUE(engine::files::WriteAllAtomic(saves + "/locked/SaveData.json",
                                                  JsonManager::EncryptionString("{}", kPassword)));
        ::chmod((saves + "/locked/SaveData.json").c_str(), 0);
        places.emplace_back("no permission", saves + "/locked");
    }
    for (const auto& [label, path] : places) {
        engine::Debug::Clear();
        Json tree;
        EXPECT_EQ(store->Read_File("SaveData.json", path, true, tree), JsonManager::ReadStatus::Unreadable) << label;
        EXPECT_EQ(ErrorsWith("I/O error"), 1) << label;
        EXPECT_EQ(store->Peek_File("SaveData.json", path, true), JsonManager::FileState::IoError) << label;
        EXPECT_FALSE(store->Write("SaveData.json", path, Json{{"Tuto", "True"}}, {"General"})) << label;
        EXPECT_FALSE(store->Write("SaveData.json", path, "Tea", Json{{"Tea", {1}}}, {"Book"})) << label;
        EXPECT_FALSE(store->Set_Aside("SaveData.json", path)) << label;
        // Covers the log of the whole round, including both merges and the attempt to set the file
        // aside. Such words would tell a player that a save is broken when it merely could not be
        // reached.
        EXPECT_EQ(ErrorsWith("damaged") + ErrorsWith("unreadable") + ErrorsWith("kept as"), 0) << label;
    }
    EXPECT_EQ(Read(PathOf("file")), "x");
    if (::geteuid() != 0) {
        // The file must still be at its old place. Its permissions are then restored, having been
        // taken away for the read checks.
        EXPECT_TRUE(fs::exists(saves + "/locked/SaveData.json"));
        ::chmod((saves + "/locked/SaveData.json").c_str(), 0600);
    }
}

TEST_F(JsonStore, UnfinishedWritesAreRemovedAtStart) {
    const std::string folder = root + "/Json";
    fs::create_directories(folder);
    // A temporary name ends in the number of the process that wrote it. One with this process's
    // own number is cleared as well when a store starts.
    const std::string mine = "SaveData.json.tmp" + std::to_string(::getpid());
    // Far above the highest process number Linux gives out, so no running process can own it.
    const std::string dead = "ItemInfo.json.tmp999999999";
    const std::string live = "GeneralInfo.json.tmp" + std::to_string(::getppid());  // another process, running
    // Besides the live process's file, these are names that merely look similar: a finished save,
    // ".tmp" with no number, and a number followed by a letter. None may be removed.
    const std::vector<std::string> kept = {live, "SaveData.json", "notes.tmp", "SaveData.json.tmp12x", "x.tmp"};
    for (const auto& name : kept) ASSERT_TRUE(engine::files::WriteAllAtomic(folder + "/" + name, "kept"));
    for (const auto& name : {mine, dead}) ASSERT_TRUE(engine::files::WriteAllAtomic(folder + "/" + name, "{\"Gen"));
    // A new store starts with the next scene.
    h->engine().LoadSceneFromJson("Main", Json{{"objects", Json::array()}});
    store = JsonManager::instance();
    EXPECT_FALSE(fs::exists(folder + "/" + mine));
    EXPECT_FALSE(fs::exists(folder + "/" + dead));
    for (const auto& name : kept) EXPECT_EQ(Read(folder + "/" + name), "kept") << name;
    EXPECT_TRUE(h->LogContains("removed " + mine));
}

// ---- the tree the store keeps ------------------------------------------------------

using JsonKept = JsonStore;

// Overwrites the file where it is, keeping its size (and, within one tick
// of the clock, its times).
void OverwriteInPlace(const std::string& path, const std::string& bytes) {
    // Opening for both input and output does not truncate the file or replace it with a new one.
    // The bytes must be as long as the old content, or a tail of it would remain.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f << bytes;
}

TEST_F(JsonKept, ChangesBehindItsBackAreSeen) {
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc));
    const std::string start = "{\"General\":{\"A\":\"1\"}}";
    // The two outcomes are separate because a read and a merge treat some changes differently. A
    // removed file gives a read nothing, but lets a merge start afresh.
    struct Change {
        const char* label;
        std::function<void()> make;
        std::optional<std::string> read;  // what a read then gives; nothing: unreadable
        const char* afterMerge;           // nothing: set aside
    };
    const std::string heldThen = "{\"General\":{\"A\":\"1\",\"B\":\"2\"}}";
    // Differs from the held text by a single digit, so the cipher text has the same length. Size
    // alone cannot reveal the edit, and a store relying on it would return the old tree.
    const std::string sameSize = "{\"General\":{\"A\":\"7\",\"B\":\"2\"}}";
    const Change changes[] = {
        {"replaced", [&] { PutTree("SaveData.json", "{\"General\":{\"X\":\"9\"}}"); }, "{\"General\":{\"X\":\"9\"}}",
         "{\"General\":{\"X\":\"9\",\"C\":\"3\"}}"},
        {"edited in place, same size",
         [&] { OverwriteInPlace(PathOf("SaveData.json"), JsonManager::EncryptionString(sameSize, kPassword)); },
         sameSize, "{\"General\":{\"A\":\"7\",\"B\":\"2\",\"C\":\"3\"}}"},
        {"damaged in place, same size",
         [&] { OverwriteInPlace(PathOf("SaveData.json"), std::string(Read(PathOf("SaveData.json")).size(), '!')); },
         std::nullopt, nullptr},
        {"removed", [&] { fs::remove(PathOf("SaveData.json")); }, std::nullopt, "{\"C\":\"3\"}"},
    };
    for (const auto& c : changes) {
        for (const auto& f : SetAside("SaveData.json")) fs::remove(PathOf(f));
        PutTree("SaveData.json", start);
        // This merge and the read after it give the store a tree to keep. The change made behind
        // its back must then win over that tree, first for a read and again for the next merge.
        ASSERT_TRUE(store->Write("SaveData.json", saves, Json{{"B", "2"}}, {"General"})) << c.label;
        Json tree;
        ASSERT_EQ(store->Read_File("SaveData.json", saves, true, tree), JsonManager::ReadStatus::Ok) << c.label;
        ASSERT_EQ(tree.dump(), heldThen) << c.label;
        c.make();
        auto read = store->Get_JsonData("SaveData.json", saves, true);
        EXPECT_EQ(read ? std::optional<std::string>(read->dump()) : std::nullopt, c.read) << c.label;
        const bool merged = store->Write("SaveData.json", saves, Json{{"C", "3"}}, {"General"});
        EXPECT_EQ(merged, c.afterMerge != nullptr) << c.label;
        // After the file was removed, the merge writes {"C":"3"} without "General", by the rule
        // for no file. Had the kept tree been used, A and B would have come back.
        if (c.afterMerge)
            EXPECT_EQ(Plain("SaveData.json"), c.afterMerge) << c.label;
        else
            EXPECT_EQ(SetAside("SaveData.json").size(), 1u) << c.label;
    }
}

// A merge whose write fails changed the kept tree; the store must not go on
// with a change the file never got.
TEST_F(JsonKept, FailedWriteLeavesTheFilesContent) {
    PutTree("SaveData.json", "{\"General\":{\"A\":\"1\"}}");
    ASSERT_TRUE(store->Write("SaveData.json", saves, Json{{"B", "2"}}, {"General"}));
    fs::create_directories(PathOf("SaveData.json.tmp" + std::to_string(::getpid())));  // the write's temporary
    // A folder stands where the temporary file would be created, so both merges fail at the write,
    // after the new members were put into the tree.
    EXPECT_FALSE(store->Write("SaveData.json", saves, Json{{"C", "3"}}, {"General"}));
    EXPECT_FALSE(store->Write("SaveData.json", saves, "Tea", Json{{"Tea", {1}}}, {"Book"}));
    fs::remove(PathOf("SaveData.json.tmp" + std::to_string(::getpid())));
    // Neither C nor the Book section may show up, since the caller was told that both merges
    // failed.
    EXPECT_EQ(store->Get_JsonData("SaveData.json", saves, true)->dump(), "{\"General\":{\"A\":\"1\",\"B\":\"2\"}}");
    ASSERT_TRUE(store->Write("SaveData.json", saves, Json{{"D", "4"}}, {"General"}));
    // D is added to A and B alone. A leftover C here would mean that a failed merge had reached
    // the disk with the next successful one.
    EXPECT_EQ(Plain("SaveData.json"), "{\"General\":{\"A\":\"1\",\"B\":\"2\",\"D\":\"4\"}}");
}

// The tree kept is the file's to the last bit: a value the file cannot hold
// as given reads the same from the store as from the file.
TEST_F(JsonKept, KeptTreeIsWhatTheFileHolds) {
    PutTree("SaveData.json", "{\"General\":{}}");
    // These change on their way through a file. NaN is written as null, a signed 5 is parsed back
    // as unsigned, and the broken byte is written as a replacement character.
    const Json values = Json::array({std::nan(""), 5, -5, 2.5f, "bad \xC3 text", Json::object({{"n", 1u}})});
    for (const Json& value : values) {
        ASSERT_TRUE(store->Write("SaveData.json", saves, Json{{"V", value}}, {"General"})) << value.dump();
        Json kept, fresh;
        std::string why;
        ASSERT_EQ(store->Read_File("SaveData.json", saves, true, kept), JsonManager::ReadStatus::Ok);
        // The expected value is parsed from the file itself, so the test doesn't need to state
        // what each value turns into.
        ASSERT_TRUE(ParseJsonText(Plain("SaveData.json"), fresh, why)) << why;
        EXPECT_EQ(kept, fresh) << value.dump();
        // The library treats a signed and an unsigned 5 as equal, so the comparison above would
        // pass either way. The stored types have to be compared separately.
        EXPECT_EQ(kept["General"]["V"].type(), fresh["General"]["V"].type()) << value.dump();
        EXPECT_EQ(kept["General"]["V"].is_number_unsigned(), fresh["General"]["V"].is_number_unsigned());
    }
}

// ---- telling a wrong password from damage ------------------------------------------

TEST_F(JsonRead, PeekTellsAnotherPasswordFromDamageAndTouchesNothing) {
    using F = JsonManager::FileState;
    // One time in 256 another key leaves valid padding: noise comes out, not text.
    std::string lucky;
    // Tries numbered texts until one enciphered with the other password happens to decipher. The
    // cipher gives the same output each time, so the same text is found on each run.
    for (int i = 0; i < 5000 && lucky.empty(); ++i) {
        std::string cipher =
            JsonManager::EncryptionString("{\"General\":{\"n\":\"" + std::to_string(i) + "\"}}", "Qrelbox48");
        if (JsonManager::DecryptionString(cipher, kPassword, nullptr)) lucky = cipher;
    }
    ASSERT_FALSE(lucky.empty());
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        F state;
    };
    // A read calls several of these unreadable, while the peek tells them apart. Failure in the
    // cipher, or noise coming out of it, is undecipherable. An empty file, or deciphered text that
    // isn't JSON, is damaged. An array counts as Ok because the peek doesn't require an object,
    // though a merge does.
    const Case cases[] = {
        {"Other.json", JsonManager::EncryptionString("{\"General\":{}}", "Qrelbox48"), F::Undecipherable},
        {"OtherLong.json", JsonManager::EncryptionString(kKorean, "Qrelbox48"), F::Undecipherable},
        {"OtherPadded.json", lucky, F::Undecipherable},
        {"Garbage.json", "garbage, not the store's text", F::Undecipherable},  // the cipher fails at its first step
        {"Empty.json", "", F::Damaged},
        {"NotJson.json", JsonManager::EncryptionString("{\"General\":", kPassword), F::Damaged},
        {"Array.json", JsonManager::EncryptionString("[1,2]", kPassword), F::Ok},
        {"Good.json", JsonManager::EncryptionString(kKorean, kPassword), F::Ok},
        {"Missing.json", std::nullopt, F::Missing},
    };
    // The files are laid down before the log is cleared, so the check for silence covers the peeks
    // alone.
    for (const auto& c : cases)
        if (c.bytes) PutFile(c.name, *c.bytes);
    engine::Debug::Clear();
    for (const auto& c : cases) {
        Json tree;
        std::string why;
        EXPECT_EQ(store->Peek_File(c.name, saves, true, &tree, &why), c.state) << c.name << ": " << why;
        // A reason is given exactly when the state is neither Ok nor Missing, so callers may rely
        // on an empty one.
        EXPECT_EQ(c.state == F::Ok || c.state == F::Missing, why.empty()) << c.name << ": " << why;
        if (c.bytes) EXPECT_EQ(Read(PathOf(c.name)), *c.bytes) << c.name;
    }
    for (const auto& line : engine::Debug::lines())
        EXPECT_EQ(line.level, engine::LogLevel::Log) << "a peek is silent: " << line.text;
    Json good;
    ASSERT_EQ(store->Peek_File("Good.json", saves, true, &good), F::Ok);
    EXPECT_EQ(good.dump(), kKorean);
}

// ---- cafe-save --------------------------------------------------------------------

class JsonCafeSave : public ::testing::Test {
protected:
    // The status is the tool's exit code, or -1 if it did not exit normally, for instance after a
    // signal.
    struct Result {
        int status;
        std::string out, err;
    };
    void SetUp() override { dir = testing_support::FreshDir(testing_support::TestName()); }
    // Returns the full path so that a call can stand directly as the input argument of Run.
    std::string Put(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        EXPECT_TRUE(engine::files::WriteAllAtomic(path, bytes));
        return path;
    }
    // Runs the built tool; standard input from `in` (a file) or nothing.
    Result Run(const std::string& args, const std::string& in = "/dev/null", const std::string& env = "") {
        // The variable is first removed from the inherited environment, so the built-in password
        // applies unless the test sets one after it. Paths stand in single quotes for the shell
        // and so must not contain one.
        std::string cmd = "env -u CAFE_CIPHER_PASSWORD " + env + " '" CAFE_BINARY_DIR "/app/cafe-save' " + args +
                          " < '" + in + "' > '" + dir + "/stdout' 2> '" + dir + "/stderr'";
        int rc = std::system(cmd.c_str());
        // Both outputs are copied into strings here, because the next run overwrites the same two
        // files.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Read(dir + "/stdout"), Read(dir + "/stderr")};
    }
    std::string dir;
};

TEST_F(JsonCafeSave, EncodeAndDecode) {
    // The source has a byte order mark, indentation and a final line break. None of these may
    // reach the cipher text, which has to equal that of the compact form.
    std::string source = Put("table.json", "\xEF\xBB\xBF{\n  \"Title\": \"咖啡\",\n  \"List\": [1, 2],\n  \"N\": null\n}\n");
    const std::string compact = "{\"Title\":\"咖啡\",\"List\":[1,2],\"N\":null}";
    const std::string cipher = JsonManager::EncryptionString(compact, kPassword);

    Result enc = Run("encode '" + source + "'");
    EXPECT_EQ(enc.status, 0) << enc.err;
    // On standard output a line break follows the cipher text. With -o it must be absent, as the
    // file has to be what the store itself would write.
    EXPECT_EQ(enc.out, cipher + "\n");
    EXPECT_EQ(Run("encode", source).out, cipher + "\n") << "standard input";

    // -o writes exactly what the store keeps, nothing after it.
    std::string out = dir + "/Json_table";
    EXPECT_EQ(Run("encode '" + source + "' -o '" + out + "'").status, 0);
    EXPECT_EQ(Read(out), cipher);

    Result dec = Run("decode '" + out + "'");
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, compact + "\n");
    // The line break that encode prints is accepted on the way back, so the output of one command
    // can be piped into the other.
    EXPECT_EQ(Run("decode", Put("piped", cipher + "\n")).out, compact + "\n");
    EXPECT_EQ(Run("decode", Put("known", "nK/MbgRoLUwWLZiJfbGrtw==")).out, "{}\n");

    // The password comes from the environment.
    Result other = Run("encode '" + source + "'", "/dev/null", "CAFE_CIPHER_PASSWORD=Qrelbox48");
    EXPECT_EQ(other.out, JsonManager::EncryptionString(compact, "Qrelbox48") + "\n");
    // The file was made with the built-in password, so another one from the environment has to
    // fail with status 1.
    EXPECT_EQ(Run("decode '" + out + "'", "/dev/null", "CAFE_CIPHER_PASSWORD=Qrelbox48").status, 1);

    Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("cafe-save encode"), std::string::npos);
    // The help text must not print the built-in password.
    EXPECT_EQ(help.out.find(kPassword), std::string::npos);
}

TEST_F(JsonCafeSave, BadInputIsOneLineAndStatusOne) {
    struct Case {
        const char* label;
        const char* command;
        std::string input;
        const char* message;
    };
    // The message must name the stage that failed. Encode fails just on parsing, while decode can
    // fail at Base64, at the cipher or on the text that comes out. The deep trees show that the
    // tool keeps the store's limit of 512 levels.
    const Case cases[] = {
        {"encode non-JSON", "encode", "{\"a\":", "input is not JSON"},
        {"encode nothing", "encode", "", "input is not JSON"},
        {"decode non-Base64", "decode", "{\"a\":1}", "not Base64"},
        {"decode another password", "decode", JsonManager::EncryptionString("{}", "Qrelbox48"), "does not decipher"},
        {"decode cipher text of non-JSON", "decode", JsonManager::EncryptionString("{\"a\":", kPassword),
         "deciphered text is not JSON"},
        {"decode nothing", "decode", "\n", "input is empty"},
        {"encode a deep tree", "encode", Nested(50000), "input is not JSON: nested deeper than 512 levels"},
        {"decode a deep tree", "decode", JsonManager::EncryptionString(Nested(50000), kPassword),
         "deciphered text is not JSON: nested deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        Result r = Run(c.command, Put("input", c.input));
        EXPECT_EQ(r.status, 1) << c.label;
        // Nothing may be printed on standard output after a failure, so that a redirected result
        // is not mistaken for a good one.
        EXPECT_TRUE(r.out.empty()) << c.label;
        EXPECT_EQ(r.err.rfind("cafe-save: ", 0), 0u) << c.label << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.label << ": " << r.err;
        // The first line break has to be the last character, which rules out both a second line
        // and a message with no ending.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.label << ": one line";
    }
    EXPECT_EQ(Run("decode '" + dir + "/no-such-file'").status, 1);
    // Status 2 is for a wrong command line: no command, an unknown one, or -o without a file name.
    // An input file that can't be read gives 1, like bad input.
    EXPECT_EQ(Run("").status, 2);
    EXPECT_EQ(Run("scramble").status, 2);
    EXPECT_EQ(Run("encode -o").status, 2);
}

}  // namespace
