#pragma once
// The offers' layouts: the big one (one full card per page, over the garage) and the small strip
// of preview cards, their card and page-dot templates.
namespace content {
void RegisterOfferScreens();
}
