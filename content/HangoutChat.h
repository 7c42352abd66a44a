#pragma once
// The online race's chat: the race HUD's "HangoutChat" gets a chat panel on the Game tab,
// small at the side with a button that opens it large.
namespace engine {
class GameObject;
}

namespace content {

// Dresses the HUD's "HangoutChat" object (hidden until the online start shows it).
void BuildHangoutChat(engine::GameObject* hangoutChat);

} // namespace content
