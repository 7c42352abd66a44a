#pragma once
// The garage line-up: creates the car entries from one template under the carousel, hides
// the cars the server wants hidden and selects a car that stopped being hidden.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class AnimationClip;
}
class ToggleUnlockButton;
class UIGridSelected;

class InstantiateCars : public engine::Behaviour {
public:
    static engine::Ref<InstantiateCars> Instance;

    engine::Ref<engine::GameObject> lineUpTemplate;
    engine::Ref<UIGridSelected> camera;
    engine::Ref<ToggleUnlockButton> unlockButton;
    std::vector<engine::Ref<engine::GameObject>> HideGuiObjects;
    std::shared_ptr<engine::AnimationClip> animClip;
    std::shared_ptr<engine::AnimationClip> animClipCorvanne;
    std::string defaultHiddenCarsAndroid;
    std::string defaultHiddenCars;
    engine::Ref<engine::GameObject> theCars;   // the catalogue entries lie under it

    // Hides the cars of the stored "HideCars" list; selects the first of "NewCars".
    void CheckHiddenCars();
    void SelectNewCarAvailable();
    void PlayCarAnim(engine::GameObject* car);
    void playCarAnim();
    static void RemoveDeliveryMan(engine::GameObject* selectedCar);

    // Calls seen (the server configuration's tests read them).
    int checkHiddenCarsCalls = 0;
    int selectNewCarAvailableCalls = 0;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};
