#pragma once
// A long operation (scene load, resource load, web request) that routines can await.
#include "engine/Event.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    virtual bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    int priority = 0;

    Event<AsyncOperation*> completed;

    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

} // namespace engine
