#pragma once
// The soccer drivers' scene: the test arena with the session's objects and both goals, four
// cars two a side and the ball, as the drivers' tests and benchmark play it.
#include <string>
#include <vector>

class GameSession;
class NetworkRigidbody;

// Registers the content and builds the arena; the engine must be up.
void BuildSoccerDriversArena(float fixedStep);

// Four cars facing each other across the centre, under computer drivers or left to scripts, and
// the ball; the kick-off count is skipped.
std::vector<NetworkRigidbody*> PlaceFourCarsAndBall(GameSession& session, const std::string& car, bool drivers);
