#pragma once
// The gifting page over the garage: its garage entry with the pending-gift badge, the gift tab
// (cars, NOS and props to give, the friends to give them to), the log tab, the help popup and
// the buy-gift dialog, with their generated pictures.

namespace engine {
class GameObject;
}

namespace content {

// The gift pictures and the garage entry "ShowGiftingPage". Once, from content::RegisterAll.
void RegisterGiftContent();
// The page "GiftingPage" of a garage being built; after the garage's row of entries is filled.
void BuildGiftingPage();
// The dialog "Messages/BuyGiftMessage".
engine::GameObject* BuildBuyGiftDialog();

// The car gifts of the catalogue (their ids after "jqs_giftitem_"), then the style gifts.
const char* const* GiftCarIds(int& count);
const char* const* GiftStyleIds(int& count);
// The pictures "gift/" + id, the status icons and "gift_default_avatar" under the theme.
void RegisterGiftPictures();

} // namespace content
