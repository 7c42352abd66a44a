/*
 * Makes a tip's text key depend on the platform by recording a profile on the root object and
 * applying it at start. The ThemeText table must be registered first, since it is what lets a
 * profile read and write "key" by name.
 */
#include "content/ProfileTipsContent.h"

#include "content/ui/ThemeText.h"
#include "core/ZDRef.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "startup/GamePrfileObject.h"

namespace content {
namespace {

// Applies the running platform's profile when its object starts.
class ApplyPlatformProfile : public engine::Behaviour {
protected:
    void OnStart() override {
        if (auto* profile = GetComponent<GamePrfileObject>()) profile->applyProfile(GamePrfileObject::PlatformProfile());
    }
};

} // namespace

void RegisterProfileTargets() {
    RegisterProfileTables();
    // Static because the registry is given its address, which must stay valid after this function
    // returns.
    static const ZDRefTable themeText = ZDRefTableOf<ThemeText>().Accessor<std::string>(
        "key", [](const ThemeText& t) { return t.key; }, [](ThemeText& t, std::string key) { t.SetKey(key); });
    ZDRefRegistry::Register<ThemeText>(&themeText);
}

void AddPlatformTip(engine::GameObject* root, ThemeText* tip) {
    auto* profile = root->AddComponent<GamePrfileObject>();
    profile->componentsLST = {engine::Ref<engine::Component>(tip)};
    profile->setPropertyEnable(tip, "key", std::string(kKeyboardTip), ZDRefValueKind::String, true);
    ObjectFold* fold = profile->getFoldState(tip);
    // Overrides the keyboard key recorded above for entry 1 only.
    fold->setPropertyValue("key", 1, std::string(kTouchTip));
    root->AddComponent<ApplyPlatformProfile>();
}

} // namespace content
