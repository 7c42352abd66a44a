/*
 * Polls once a second until offline play is ready, then loads the scenes of the range chosen for
 * the device quality, each awaited before the next begins.
 */
#include "startup/LoadSceneOnQuality.h"

#include "core/Debug.h"
#include "engine/SceneManager.h"
#include "startup/NetworkChecker.h"
#include "startup/QualityManager.h"
#include "startup/QualityRange.h"

void LoadSceneOnQuality::OnStart() { StartRoutine(LoadWhenReady()); }

engine::Routine LoadSceneOnQuality::LoadWhenReady() {
    while (!NetworkChecker::ReadyToPlayOffline()) co_await engine::WaitForSeconds(1.0f);
    const QualityRange* range = ChooseQualityRange(Ranges, QualityManager::DeviceQuality());
    if (!range) co_return;
    const std::vector<std::string> scenes = range->scenes;
    for (const std::string& scene : scenes) {
        // Additive keeps the scenes already open; a scene that cannot start loading is logged and
        // skipped.
        auto load = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
        if (!load) {
            Debug::LogError("LoadSceneOnQuality : scene " + scene + " not found");
            continue;
        }
        co_await engine::WaitFor(load);
    }
}
