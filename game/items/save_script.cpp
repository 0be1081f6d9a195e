// Script commands for the save files:
//   save NAME                        prints the deciphered file ("ItemInfo" or "ItemInfo.json")
//   expect save NAME POINTER VALUE   e.g. expect save SaveData /General/ReviewTime 600
// VALUE follows the one comparison rule of every expectation
// (ScriptRunner::Matches). A missing, undecipherable or non-JSON file is named:
// a script error of `save`, a failed `expect save`. Files are only read.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"

using engine::Json;

namespace {

// The deciphered document, or an error text. Names are plain file names, as
// for the store: "../x" never reads outside the save folder.
std::optional<Json> ReadSave(const std::string& name, std::string& error) {
    const std::string file = engine::EndsWith(name, ".json") ? name : name + ".json";
    const std::string folder = engine::Application::persistentDataPath() + "/Json";
    Json doc;
    std::string why;
    switch (JsonManager::instance()->Peek_File(file, folder, true, &doc, &why)) {
        case JsonManager::FileState::Ok: return doc;
        case JsonManager::FileState::BadName: error = "\"" + name + "\" is not a plain file name"; break;
        case JsonManager::FileState::Missing: error = "no save file " + folder + "/" + file; break;
        default: error = "cannot read " + folder + "/" + file + (why.empty() ? "" : ": " + why); break;
    }
    return std::nullopt;
}

const bool kRegistered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("save", {"save NAME", "prints a save file, deciphered (\"ItemInfo\" or \"ItemInfo.json\")"},
                          [](const engine::ScriptRunner::Args& a, std::ostream& out) -> std::string {
                              if (a.size() != 1) return "usage: save NAME";
                              std::string error;
                              auto doc = ReadSave(a[0], error);
                              if (!doc) return error;
                              out << doc->dump(2) << "\n";
                              return "";
                          });
        runner.AddExpectation(
            "save", {"expect save NAME POINTER VALUE", "the value at a JSON pointer into a save file is VALUE"},
            [](const engine::ScriptRunner::Args& a) -> std::optional<std::string> {
                if (a.size() != 3) return "usage: expect save NAME POINTER VALUE";
                std::string error;
                auto doc = ReadSave(a[0], error);
                if (!doc) return error;
                try {
                    const Json::json_pointer pointer(a[1]);
                    if (!doc->contains(pointer)) return "nothing at " + a[1];
                    const Json& found = doc->at(pointer);
                    if (engine::ScriptRunner::Matches(found, a[2])) return std::nullopt;
                    return "value is " + found.dump();
                } catch (const std::exception&) {
                    return "'" + a[1] + "' is not a JSON pointer into " + a[0];
                }
            });
    });
    return true;
}();

}  // namespace
