#pragma once
// Tweening along paths: moves an object through a list of points over a time. Every running
// tween is listed, so all can be stopped at once.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector3.h"

namespace engine {

class PathTween : public Behaviour {
public:
    std::vector<Vector3> path;   // world positions, the first where the move starts
    float time = 1.0f;           // seconds of scaled time for the whole path
    float elapsed = 0.0f;

    // Adds a tween to the target; it removes itself at the end of the path.
    static PathTween* MoveTo(GameObject* target, std::vector<Vector3> path, float time);
    // Stops and removes every running tween; returns how many there were.
    static int StopAll();
    static int Running();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
};

} // namespace engine
