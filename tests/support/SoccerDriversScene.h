#pragma once
// The soccer drivers' scene: the test arena with the session's objects and both goals, four
// cars two a side and the ball, as the drivers' tests and benchmark play it.
#include <cstddef>
#include <string>
#include <vector>

class GameSession;
class NetworkRigidbody;

// Registers the content and builds the arena; the engine must be up.
void BuildSoccerDriversArena(float fixedStep);

// Four cars facing each other across the centre, under computer drivers or left to scripts, and
// the ball; the kick-off count is skipped.
std::vector<NetworkRigidbody*> PlaceFourCarsAndBall(GameSession& session, const std::string& car, bool drivers);

// The records a session gains over a span and how many of them did not come from its pools:
// the hit and jump records it keeps, each a new record and its log node.
class KeptRecords {
public:
    explicit KeptRecords(const GameSession& session);
    std::size_t gained() const;
    std::size_t fresh() const;

private:
    const GameSession& session_;
    std::size_t records_;
    std::size_t pooled_;
};
