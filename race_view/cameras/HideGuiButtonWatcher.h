#pragma once
// The watcher camera's hide button: hides the HUD and the watcher's own controls for a clean
// picture, takes it a tenth of a second later, and after 5 s of hidden interface lets the drone
// orbit its target. A tap anywhere or Escape brings the interface back.
#include "race_view/cameras/HideGuiBase.h"

class HideGuiButtonWatcher : public HideGuiBase {
public:
    static constexpr float kOrbitAfter = 5.0f;

    HideGuiButtonWatcher() = default;
    HideGuiButtonWatcher(const HideGuiButtonWatcher&) = default;

    engine::Ref<engine::GameObject> chatCamera;

    void OnClick() override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    class WatcherGui* Watcher() const;
};
