#pragma once
// The garage's tell-a-friend button and the panel it opens.
namespace engine {
class GameObject;
}

namespace content {

// The top row's square "TellAFriendButton" at x, in the keyboard order given.
engine::GameObject* BuildTellAFriendButton(engine::GameObject* row, float x, float size, int order);
// The "TellAFriend" panel under the garage interface; active, so the toggle finds and hides it.
void BuildTellAFriendPanel(engine::GameObject* interfaceRoot);

} // namespace content
