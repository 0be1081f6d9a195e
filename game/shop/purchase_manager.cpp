#include "game/shop/purchase_manager.h"

#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/fixed_texts.h"

ENGINE_REGISTER(PurchaseManager) {}

std::string PurchaseManager::Get_Pricing(const std::string&) {
    return PopupManager::instance()->GetOutputContext(FixedText::kVideoPrice);
}
