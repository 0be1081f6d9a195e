// The source tree's layers point one way: each folder includes only itself
// and the folders below it. The allowed directions are written once, here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bottom first; a folder may include itself and any folder before it. The
// feature folders follow the order in which their subsystems are built.
const std::vector<std::string> kLayers = {
    "engine",        "platform",       "game/core",   "game/items",      "game/ui",
    "game/ui/widgets", "game/ui/popups", "game/ui/main", "game/ui/book", "game/ui/options",
    "game/hall",     "game/production", "game/dolls", "game/story",      "game/shop",
    "game/online",   "game/tutorial",  "game/main",   "app",
};

// The layer a source path or include path belongs to, -1 for none.
int LayerOf(const std::string& path) {
    int found = -1;
    size_t longest = 0;
    for (size_t i = 0; i < kLayers.size(); ++i) {
        const std::string& layer = kLayers[i];
        if (path.rfind(layer + "/", 0) == 0 && layer.size() > longest) {
            found = static_cast<int>(i);
            longest = layer.size();
        }
    }
    return found;
}

struct Include {
    std::string file;  // relative to the root, '/'-separated
    int line;
    std::string include;
};

const std::vector<std::string> kTops = {"engine", "platform", "game", "app"};

// Every quoted include of the sources under the root's top folders.
std::vector<Include> QuotedIncludes(const fs::path& root, const std::vector<std::string>& tops = kTops) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const std::string& top : tops) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                std::smatch m;
                if (std::regex_search(text, m, kInclude)) out.push_back({rel, n, m[1].str()});
            }
        }
    }
    return out;
}

std::vector<Include> WrongWayIncludes(const fs::path& root) {
    std::vector<Include> out;
    for (const Include& inc : QuotedIncludes(root)) {
        const int to = LayerOf(inc.include);
        // Includes of a folder that is no layer (tests/support) are wrong
        // from any layer; own-folder includes must be rooted.
        if (to < 0 || to > LayerOf(inc.file)) out.push_back(inc);
    }
    return out;
}

// The game's headers that include themselves through others, as
// "a.h -> b.h -> a.h". (The engine's object header closes with its field
// templates on purpose; the game has no such pair.)
std::vector<std::string> HeaderLoops(const fs::path& root) {
    std::map<std::string, std::vector<std::string>> graph;
    for (const Include& inc : QuotedIncludes(root, {"game"}))
        if (inc.file.ends_with(".h")) graph[inc.file].push_back(inc.include);
    std::vector<std::string> loops;
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& header) {
        state[header] = 1;
        path.push_back(header);
        for (const std::string& next : graph[header]) {
            if (state[next] == 1) {
                std::string loop;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) loop += *it + " -> ";
                loops.push_back(loop + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[header] = 2;
    };
    for (const auto& [header, includes] : graph)
        if (state[header] == 0) visit(header);
    return loops;
}

TEST(Layers, EveryIncludePointsDownOrSideways) {
    const auto violations = WrongWayIncludes(CAFE_SOURCE_DIR);
    for (const Include& v : violations) ADD_FAILURE() << v.file << ":" << v.line << " includes \"" << v.include << "\"";
}

TEST(Layers, NoHeaderIncludesItself) {
    for (const std::string& loop : HeaderLoops(CAFE_SOURCE_DIR)) ADD_FAILURE() << loop;
}

// A small tree written for the rules; each checkout gets its own folder.
class LayerFixture : public ::testing::Test {
protected:
    const fs::path root = fs::temp_directory_path() / ("layers-fixture-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

TEST_F(LayerFixture, TheRuleCatchesAnUpwardInclude) {
    for (const char* dir : {"platform", "app"}) fs::create_directories(root / dir);
    Write("engine/core/a.h", "#include \"game/items/x.h\"\n");
    Write("game/items/x.h", "#include \"engine/core/a.h\"\n#include \"game/ui/y.h\"\n");
    Write("game/ui/y.h", "#include \"game/items/x.h\"\n  #  include \"game/main/m.h\"\n");
    // The screens' rooms: popups may use widgets, never the reverse, and the
    // main screen never the note book.
    Write("game/ui/popups/p.h", "#include \"game/ui/widgets/w.h\"\n");
    Write("game/ui/widgets/w.h", "#include \"game/ui/popups/p.h\"\n");
    Write("game/ui/main/m.cpp", "#include \"game/ui/popups/p.h\"\n#include \"game/ui/book/b.h\"\n");
    auto found = WrongWayIncludes(root);
    std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) { return a.file < b.file; });
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].file, "engine/core/a.h");
    EXPECT_EQ(found[1].include, "game/ui/y.h");
    EXPECT_EQ(found[2].include, "game/ui/book/b.h");
    EXPECT_EQ(found[3].file, "game/ui/widgets/w.h");
    EXPECT_EQ(found[4].include, "game/main/m.h");
}

TEST_F(LayerFixture, HeaderLoopsAreNamed) {
    Write("game/ui/widgets/a.h", "#include \"game/ui/widgets/b.h\"\n");
    Write("game/ui/widgets/b.h", "#include \"game/ui/widgets/c.h\"\n");
    Write("game/ui/widgets/c.h", "#include \"game/ui/widgets/a.h\"\n");
    // Sources may include each other's headers freely: only headers loop.
    Write("game/ui/widgets/a.cpp", "#include \"game/ui/widgets/d.h\"\n");
    Write("game/ui/widgets/d.h", "#include \"game/ui/widgets/b.h\"\n");
    const auto loops = HeaderLoops(root);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0], "game/ui/widgets/a.h -> game/ui/widgets/b.h -> game/ui/widgets/c.h -> game/ui/widgets/a.h");
}

// The engine is reusable: it names no product (folders, variables, titles).
TEST(Layers, TheEngineNamesNoProduct) {
    const std::regex product("cafe", std::regex::icase);
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CAFE_SOURCE_DIR) / "engine")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n)
            if (std::regex_search(text, product)) ADD_FAILURE() << entry.path().string() << ":" << n << ": " << text;
    }
}

}  // namespace
