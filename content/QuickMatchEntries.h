#pragma once
// The garage's one-button online entries (quick match, soccer quick match, free roam) with
// their buttons, and stand-ins for the two soccer scenes until they are built.
namespace engine {
class GameObject;
}

namespace content {

// For the garage scene: the entry objects, each with its button(s).
void BuildQuickMatchEntries();
// "SoccerDrift" and "SoccerDrift_Night", unless real scenes are registered.
void RegisterSoccerScenePlaceholders();

} // namespace content
