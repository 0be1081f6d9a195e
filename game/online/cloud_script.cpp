// Script commands of the cloud store:
//   cloud get KEY        prints the text stored under KEY ("" for none)
//   cloud put KEY TEXT   stores TEXT under KEY as the store holds it
#include <ostream>

#include "engine/core/harness.h"
#include "platform/cloud_store.h"

namespace {

constexpr const char* kUsage = "cloud get KEY | cloud put KEY TEXT";

std::string Cloud(const engine::ScriptRunner::Args& a, std::ostream& out) {
    const bool get = a.size() == 2 && a[0] == "get", put = a.size() >= 3 && a[0] == "put";
    if (!get && !put) return kUsage;
    if (!platform::CloudStore::KeyOf(a[1])) return "cloud: \"" + a[1] + "\" is not a cloud key";
    if (get) {
        out << platform::CloudStore::Get(a[1]) << "\n";
        return "";
    }
    std::string text = a[2];
    for (size_t i = 3; i < a.size(); ++i) text += " " + a[i];
    return platform::CloudStore::Put(a[1], text) ? "" : "cloud: " + a[1] + " was not stored";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("cloud",
                          {"cloud get KEY | cloud put KEY TEXT",
                           "prints the cloud store's text of KEY (ItemInfo, DollInfo, SaveData, QuestInfo, "
                           "HarvestInfo, CustomerInfo, InteriorInfo; \"\" for none), or stores TEXT under it"},
                          Cloud);
    });
    return true;
}();

}  // namespace
