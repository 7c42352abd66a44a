#pragma once
// Developer aid: shows the frame rate and a button that switches a list of objects on and off.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GUIStyle;
}

class EnableTest : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objs;
    bool isEnabled = false;
    std::shared_ptr<engine::GUIStyle> fpsStyle;
    float elapsed = 0.0f;
    std::int32_t fpsCounter = 0;
    std::int32_t fps = 0;

protected:
    void OnFrame() override;
    void OnImmediateGui() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
