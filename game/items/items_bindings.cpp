// Binds core's GeneralInfoService to the save manager and ItemCodeService to
// the item registry.
#include "game/items/items_bindings.h"

#include "game/core/core_services.h"
#include "game/core/database_services.h"
#include "game/core/provided.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

namespace {

// Stateless adapters let core reach the save and the item table through its own interfaces; each
// call fetches the manager singleton anew, so no pointer is kept here.
class SavedGeneralInfo : public GeneralInfoService {
public:
    std::string Get(const std::string& key) override { return SaveManager::instance()->Get_GeneralInfo(key); }
    // Save_GeneralInfo's success flag stops here, as this interface returns void.
    void Save(const std::string& key, const std::string& value) override {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
};

class RegistryItemCodes : public ItemCodeService {
public:
    // The first look-up may load the item table. An unknown name gives nullopt, which callers can
    // tell from a record whose code is 0.
    std::optional<int> CodeOf(const std::string& variableName) override {
        if (auto info = ItemManager::instance()->Get_ItemInfo(variableName)) return info->m_iItemCode;
        return std::nullopt;
    }
};

}  // namespace

// Constructing the adapters touches neither manager; only a service call does.
void BindItemsServices() {
    Provided<GeneralInfoService>::BindStatic<SavedGeneralInfo>();
    Provided<ItemCodeService>::BindStatic<RegistryItemCodes>();
}
