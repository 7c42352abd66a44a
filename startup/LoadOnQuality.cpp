/*
 * Waits until the game is ready to play offline, picks the range that fits the device quality, and
 * places a copy of each of its resources under this object, one after another.
 */
#include "startup/LoadOnQuality.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "startup/NetworkChecker.h"
#include "startup/QualityManager.h"
#include "startup/QualityRange.h"

void LoadOnQuality::OnStart() { StartRoutine(LoadWhenReady()); }

engine::Routine LoadOnQuality::LoadWhenReady() {
    while (!NetworkChecker::ReadyToPlayOffline()) co_await engine::WaitForSeconds(1.0f);
    const QualityRange* range = ChooseQualityRange(Ranges, QualityManager::DeviceQuality());
    if (!range) co_return;
    // A copy of the list, so the loop does not depend on the range while it is suspended between
    // loads.
    const std::vector<std::string> names = range->resources;
    for (const std::string& name : names) {
        auto request = engine::Resources::LoadAsync(name);
        co_await engine::WaitFor(request);
        // A missing request and a request without a template are treated alike: logged, and the
        // next name is tried.
        engine::GameObject* templ = request ? request->templateObject : nullptr;
        if (!templ) {
            Debug::LogError("LoadOnQuality : resource " + name + " not found");
            continue;
        }
        engine::GameObject* copy = engine::Instantiate(templ);
        if (!copy) continue;
        copy->SetName(templ->name());
        // The template's pose becomes the copy's pose relative to this object.
        copy->transform()->SetParent(transform(), false);
    }
}
