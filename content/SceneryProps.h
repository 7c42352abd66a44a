#pragma once
// The builders of the airport's scenery props, each under the given root.
namespace engine { class GameObject; }

namespace content::scenery {

void BuildFigures(engine::GameObject* root);
void BuildAdBoards(engine::GameObject* root);
void BuildCrowdStand(engine::GameObject* root);
void BuildMysteryRoom(engine::GameObject* root);
void BuildEagle(engine::GameObject* root);
void BuildCrates(engine::GameObject* root);
void BuildAmbience(engine::GameObject* root);

} // namespace content::scenery
