#pragma once
// Snow falling round whatever the camera looks at: one soft-dot emitter over the camera,
// following it, with a random stream of its own so the flakes leave the game's draws alone.
namespace engine { class GameObject; }

namespace content::tracks {

engine::GameObject* AddSnowfall(engine::GameObject* parent);

} // namespace content::tracks
