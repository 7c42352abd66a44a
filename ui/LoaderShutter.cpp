/*
 * Supplies a loader with a shutter, either one already in the scene or a new one. Take makes the
 * choice and records in own whether the shutter came from make; Make can build one from the
 * template.
 */
#include "ui/LoaderShutter.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "garage/ShutterClass.h"

namespace {
const char* const kShutterTemplate = "prefs/UI Root (2D) (Shutter2)";
}

ShutterClass* LoaderShutter::Make(engine::GameObject** root) {
    engine::GameObject* templ = engine::Resources::LoadTemplate(kShutterTemplate);
    if (!templ) {
        Debug::LogError(std::string("Can not load ") + kShutterTemplate);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(templ);
    if (!made) return nullptr;
    engine::DontDestroyOnLoad(made);
    // Written before the component lookup, so the caller receives the object even if it has no
    // ShutterClass and null is returned.
    if (root) *root = made;
    ShutterClass* shutter = made->GetComponentInChildren<ShutterClass>(true);
    if (shutter) shutter->back_Anim = true;
    return shutter;
}

ShutterClass* LoaderShutter::FindOther(const ShutterClass* own) {
    for (ShutterClass* s : engine::FindObjectsOfType<ShutterClass>())
        if (s != own && !s->gameObject()->destroyPending()) return s;
    return nullptr;
}

void LoaderShutter::Take(engine::Ref<ShutterClass>& shutter, bool& alreadyApplied, bool& own,
                         const std::function<ShutterClass*()>& make) {
    if (shutter && own) {
        alreadyApplied = false;
        return;
    }
    // Null excludes nothing, so whichever live shutter is found first is adopted and marked as not
    // owned.
    if (ShutterClass* present = FindOther(nullptr)) {
        shutter = present;
        alreadyApplied = true;
        own = false;
        return;
    }
    alreadyApplied = false;
    shutter = make();
    own = static_cast<bool>(shutter);
}
