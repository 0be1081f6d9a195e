#pragma once
// The services the shop folder provides to the ui and the hall: the SDK's ads
// (AdService), the store's rows, packing and screens as the ui asks for them
// (ShopService, ShopScreens, RewardShop) and the shop rows and screens the
// hall's bills open (ShopRows). game/main calls this once at start-up; before
// it those services answer their defaults and log once.
void BindShopServices();
