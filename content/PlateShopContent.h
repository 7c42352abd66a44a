#pragma once
// The plate shop as content: the catalogue "platesList", its plate models and the shop screen
// "PlateShop" (opened from the plate screen), which also lists the bought plates to use.
namespace content {

void RegisterPlateShopContent();

} // namespace content
