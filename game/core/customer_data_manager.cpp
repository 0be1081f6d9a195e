/*
 * Registers CustomerDataManager with the engine; it adds no fields or behaviour.
 */
#include "game/core/customer_data_manager.h"

ENGINE_REGISTER(CustomerDataManager) {}
