#pragma once
// Snow falling round whatever the camera looks at: a repeating pattern of small flakes in one
// mesh that follows the camera through the pattern, falling and drifting with the time.
namespace engine { class GameObject; }

namespace content::tracks {

engine::GameObject* AddSnowfall(engine::GameObject* parent);

} // namespace content::tracks
