#pragma once
// Loads loadScene in the background as soon as its scene runs, telling forwardProgress
// "SceneProgressBarUpdate" (with itself) once a frame while the load runs.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class AsyncOperation;
class UILabel;
}

class SceneProgressBar : public engine::Behaviour {
public:
    static constexpr const char* kMessage = "SceneProgressBarUpdate";

    SceneProgressBar();
    SceneProgressBar(const SceneProgressBar&) = default;

    std::string loadScene;
    engine::Ref<engine::GameObject> forwardProgress;
    float startTime = 0.0f;
    std::shared_ptr<engine::AsyncOperation> loadingAsync;

    engine::Routine LoadLevelWithProgress();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

// Counts the progress messages it gets; its label stays as it is.
class SceneLoadingLabel : public engine::Behaviour {
public:
    SceneLoadingLabel();
    SceneLoadingLabel(const SceneLoadingLabel&) = default;

    engine::Ref<engine::UILabel> label;
    int updateCount = 0;

    void SceneProgressBarUpdate(SceneProgressBar* progress);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
};
