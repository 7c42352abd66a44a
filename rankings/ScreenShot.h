#pragma once
// The editor's screenshot button: hides the editor's tools, flashes, captures the screen into
// the data folder's "screenshot.jpg" (PNG bytes) and offers it to the share sheet; the
// screenshot view's close button puts the editor back.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ScreenShot : public engine::Behaviour {
public:
    static constexpr const char* kFileName = "screenshot.jpg";
    static constexpr float kFlashSeconds = 0.66f;

    ScreenShot();
    ScreenShot(const ScreenShot&) = default;

    std::vector<engine::Ref<engine::GameObject>> hideGui;
    std::vector<engine::Ref<engine::GameObject>> showGui;
    engine::Ref<engine::GameObject> screenShotAnimation;
    bool screenshotclick = false;

    void PrepareScreenShot();
    void CloseScreenShot();
    // The data folder's screenshot file.
    static std::string FilePath();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowView();
    void TakeShot();
    void PutViewBack();
    engine::Routine saveScreenshotToSDCard();

    bool inputWas_ = false;   // the orbit camera's input as the prepare found it
};
