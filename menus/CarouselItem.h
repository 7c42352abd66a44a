#pragma once
// What every chooser item shares: its carousel, the select-first tap rule, its page title,
// the menu's root object, and the "ping master server" loading entry.
#include <string>

namespace engine {
class GameObject;
}
class UIGridSelected;

namespace carousel_item {

// The carousel among the item's parents; none when absent.
UIGridSelected* FindCarousel(engine::GameObject* item);
// True (after selecting the item) when the carousel's selection was another item.
bool SelectFirst(UIGridSelected* carousel, engine::GameObject* item);
// The PageInfo title, added when missing.
void SetPageTitle(engine::GameObject* item, const std::string& title);
engine::GameObject* Root(engine::GameObject* item);
void DisableCamerasUnderRoot(engine::GameObject* item);
// Removes the ping's loading entry when a Manager runs.
void HidePingLoading();

constexpr const char* kPingLoading = "ping master server";
constexpr const char* kWrongData = "ModeButton wrong mode data";

} // namespace carousel_item
