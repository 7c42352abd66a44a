#pragma once
// The single-player level loader: closes a shutter over the scene, hops through "EmptyScene",
// loads the level behind a loading screen with tips and opens the shutter again. Kept across
// scene loads and only hidden between loads; remembers every level it loaded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/LevelLoadInfo.h"

namespace engine {
class AsyncOperation;
class Texture2D;
class UICamera;
class UIWidget;
}
class ShutterClass;

class ProgressLoadingLevel : public engine::Behaviour {
public:
    struct Request {
        std::string levelName;
        bool sync = false;
    };

    std::vector<LevelLoadInfo> levelList;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    bool shutterAlreadyApplied = false;
    std::optional<std::vector<engine::Ref<engine::UICamera>>> allUIcameras;
    std::optional<std::vector<engine::Ref<engine::UIWidget>>> AllMyRenderers;
    engine::Ref<ShutterClass> shutterObject;

    static engine::Ref<engine::GameObject> progressBar;
    static std::shared_ptr<engine::Texture2D> lastScreenSpace;
    // Every request seen, in order (also without the loader's template).
    static std::vector<Request> requests;

    static void loadLevel(const std::string& levelName, bool sync);
    static void loadPrevLevel();
    // The loader, made from "prefs/progressBarMeshed" when missing; null without the template.
    static ProgressLoadingLevel* Loader();

    void LoadPrevLevel();
    void ShowHide(bool val);
    std::shared_ptr<engine::AsyncOperation> LoadLevel(const std::string& levelName, bool sync);
    void screenShot();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Show();
    void Hide();
    void TakeShutter();
    void StartLoad();

    bool ownShutter_ = false;          // shutterObject was made by this loader and is not open yet
    int syncLoadFrame_ = -1;           // frame of a synchronous load still to finish
    bool loadFailed_ = false;          // the level did not resolve: the load counts as done
};
