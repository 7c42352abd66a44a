#pragma once
// The online level loader: a screen that may go up before the level is known ("EmptyScene"
// as a placeholder), hops through "EmptyScene", loads the level synchronously, tells the
// online controller, and falls back to the garage after 20 s of game time.
#include <functional>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ShutterClass;

class ProgressLoadingMultiLevel : public engine::Behaviour {
public:
    static constexpr float kTimeLimit = 20.0f;

    engine::Ref<ShutterClass> shutterObject;
    bool shutterAlreadyApplied = false;
    bool enableUpdate = true;
    engine::Ref<engine::GameObject> shutterGO;
    std::optional<std::string> levelToLoad;
    float startingTime = 0.0f;

    static engine::Ref<ProgressLoadingMultiLevel> progressBar;
    static bool levelLoaded;
    static std::function<void()> OnBeforeLoad;

    ProgressLoadingMultiLevel();
    static void loadLevel(const std::string& levelName, std::function<void()> onBeforeLoad);
    static void DoDestroy();
    void ShowHide(bool val);
    engine::Routine doLoadLevel();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void TakeShutter();
    ShutterClass* MakeShutter();

    bool ownShutter_ = false;     // shutterObject was made by this loader and is not open yet
    bool hidePending_ = false;    // the load routine has finished
};
