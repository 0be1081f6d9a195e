#include "game/dolls/area_doll.h"

#include "game/hall/sign_board.h"

ENGINE_REGISTER(Area_Doll) {}

void Area_Doll::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}

void Area_Doll::LoadData() {
    if (SignBoard* board = GetComponentInChildren<SignBoard>(true)) board->Restore();
}
