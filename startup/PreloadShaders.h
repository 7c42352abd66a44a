#pragma once
// Warms up a list of shaders at start: one small hidden rectangle per shader, drawn once.
// Kept across scene loads; a second copy removes itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Mesh;
class Renderer;
} // namespace engine

class PreloadShaders : public engine::Behaviour {
public:
    static engine::Ref<PreloadShaders> instance;

    std::vector<std::string> shaders;   // set in the scene

    // The renderer of its own object, looked up once.
    engine::Renderer* renderer();

    // The front square of two faces, seen from both sides.
    static std::shared_ptr<engine::Mesh> GeneratedRectangle();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Renderer> renderer_;
    bool rendererLooked_ = false;
};
