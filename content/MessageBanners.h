#pragma once
// The short messages of the screens ("Messages/..." banners): a strip across the top of the
// screen with the message's text in the current language, drawn above every screen, gone
// after its time.
#include <string>

namespace engine {
class GameObject;
}

namespace content {

// A banner named name showing the translated key name (empty: the text its label is given).
engine::GameObject* BuildMessageBanner(const std::string& name, float lifeTime);

} // namespace content
