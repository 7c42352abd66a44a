#pragma once
// The garage's own scenery: an eye on the back wall that follows the camera and a flock of
// bats shown once per run, after any tutorial.
namespace content {

void AddGarageScenery();

} // namespace content
