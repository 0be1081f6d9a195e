// The source tree's layers point one way: each folder includes only itself
// and the folders below it. The allowed directions are written once, here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom first; a folder may include itself and any folder before it. The
// feature folders follow the order in which their subsystems are built.
const std::vector<std::string> kLayers = {
    "engine",       "platform",  "game/core", "game/items", "game/ui",    "game/hall",
    "game/production", "game/dolls", "game/story", "game/shop", "game/online", "game/tutorial",
    "game/main",    "app",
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

struct Violation {
    std::string file;
    int line;
    std::string include;
};

std::vector<Violation> WrongWayIncludes(const fs::path& root) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> out;
    for (const std::string& top : {"engine", "platform", "game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            const int from = LayerOf(rel);
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                std::smatch m;
                if (!std::regex_search(text, m, kInclude)) continue;
                const int to = LayerOf(m[1].str());
                // Includes of a folder that is no layer (tests/support) are
                // wrong from any layer; own-folder includes must be rooted.
                if (to < 0 || to > from) out.push_back({rel, n, m[1].str()});
            }
        }
    }
    return out;
}

TEST(Layers, EveryIncludePointsDownOrSideways) {
    const auto violations = WrongWayIncludes(CAFE_SOURCE_DIR);
    for (const Violation& v : violations) ADD_FAILURE() << v.file << ":" << v.line << " includes \"" << v.include << "\"";
}

TEST(Layers, TheRuleCatchesAnUpwardInclude) {
    const fs::path root = fs::temp_directory_path() / "layers-fixture";
    fs::remove_all(root);
    for (const char* dir : {"engine/core", "platform", "game/items", "game/ui", "app"}) fs::create_directories(root / dir);
    std::ofstream(root / "engine/core/a.h") << "#include \"game/items/x.h\"\n";
    std::ofstream(root / "game/items/x.h") << "#include \"engine/core/a.h\"\n#include \"game/ui/y.h\"\n";
    std::ofstream(root / "game/ui/y.h") << "#include \"game/items/x.h\"\n  #  include \"game/main/m.h\"\n";
    auto found = WrongWayIncludes(root);
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) { return a.file < b.file; });
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].file, "engine/core/a.h");
    EXPECT_EQ(found[1].include, "game/ui/y.h");
    EXPECT_EQ(found[2].include, "game/main/m.h");
    fs::remove_all(root);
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
