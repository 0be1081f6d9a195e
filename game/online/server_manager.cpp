#include "game/online/server_manager.h"

ENGINE_REGISTER(ServerManager) {}
