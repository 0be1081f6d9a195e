#include "game/shop/purchase_manager.h"

#include "game/ui/fixed_texts.h"
#include "game/ui/popup_manager.h"

ENGINE_REGISTER(PurchaseManager) {}

std::string PurchaseManager::Get_Pricing(const std::string&) {
    return PopupManager::instance()->GetOutputContext(FixedText::kVideoPrice);
}
