#pragma once
// The shutter the level loaders put over the screen: found in the scene, or made from
// "prefs/UI Root (2D) (Shutter2)" and kept across scene loads.
#include <functional>

#include "engine/Ref.h"

class ShutterClass;
namespace engine {
class GameObject;
}

class LoaderShutter {
public:
    // A new closing shutter (back_Anim true); its root in root. Null (logged) without the template.
    static ShutterClass* Make(engine::GameObject** root = nullptr);
    // Any shutter in the scene other than own.
    static ShutterClass* FindOther(const ShutterClass* own);
    // A loader's shutter for showing: its own one while not opened yet (to apply again), else
    // one in the scene (already applied), else a new one from make (its own).
    static void Take(engine::Ref<ShutterClass>& shutter, bool& alreadyApplied, bool& own,
                     const std::function<ShutterClass*()>& make);
};
