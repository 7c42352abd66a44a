#pragma once
// The desktop notification's look: a strip across the top of the screen, above every screen,
// showing the toast on screen (title and text); a click closes it. Kept for the whole run.

namespace engine {
class GameObject;
}

namespace content {

engine::GameObject* BuildNotificationToast();

} // namespace content
