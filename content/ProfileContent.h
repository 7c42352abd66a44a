#pragma once
// The player's profile on screen: the garage's profile button with the name label and the
// name checker, the profile page with its statistics list, and the run-long avatar service.
namespace engine {
class GameObject;
}

namespace content {

// The profile button and the name label in the garage's top bar; the name checker on root.
void BuildGarageProfile(engine::GameObject* top, engine::GameObject* root);
// The avatar service, made once with the run-long managers and kept across loads.
void BuildAvatarService();
// The "ProfilePage" screen.
void RegisterProfileContent();

} // namespace content
