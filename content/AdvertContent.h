#pragma once
// The rewarded-video adverts on screen: the run's advert manager on the splash scene, the
// garage's free-coins and free-NOS buttons.
namespace engine {
class GameObject;
}

namespace content {

// Each splash load: the advert board "AdBoard" (shown with a saved advert picture), and once a
// run the managers below.
void BuildSplashAdverts();
// Once a run: the video SDK started, the kept "AdManager" and "AdvertisingPlugins" listing it.
void BuildAdvertManagers();
// "FreeCoinsButton" in the "Coins" pill and "FreeNosButton" beside "NosShopButton" of top.
void BuildGarageAdvertButtons(engine::GameObject* top);
// The lock panel's watch-to-unlock button on its "watchCarAds" node.
void BuildWatchCarAds(engine::GameObject* node);
// The lock panel's share-for-a-free-car button, where the watch-to-unlock button stands (a car
// is earned one way or the other).
void BuildShareCarButton(engine::GameObject* panel);
// The template "AdsPlaylist (UI)".
void RegisterAdvertTemplates();

} // namespace content
