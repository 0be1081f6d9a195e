/*
 * Logs one line for each cloud call and touches no game data; the manager registers no fields.
 */
#include "game/online/server_manager.h"

ENGINE_REGISTER(ServerManager) {}

void ServerManager::Cloud_Save() { engine::Debug::Log("ServerManager: Cloud_Save (no cloud archive yet)"); }
void ServerManager::Cloud_Load_InGame() {
    engine::Debug::Log("ServerManager: Cloud_Load_InGame (no cloud archive yet)");
}
