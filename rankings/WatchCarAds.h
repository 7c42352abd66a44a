#pragma once
// The lock panel's watch-to-unlock button: for a locked car with videos still to go it shows the
// videos watched out of those needed, and a tap starts the car's series of videos. It follows the
// panel's car on its own, on enabling and every 2 s.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

class CarInformations;
class ToggleUnlockButton;
class progressBarGUI;
namespace engine {
class UILabel;
}

class WatchCarAds : public engine::Behaviour {
public:
    static constexpr float kCheckSeconds = 2.0f;

    static engine::Ref<WatchCarAds> _instance;
    static WatchCarAds* Instance();

    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::UILabel> buttonLabel;
    engine::Ref<engine::UILabel> descriptionLabel;
    engine::Ref<engine::UILabel> adsNotLabel;
    engine::Ref<progressBarGUI> progressBar;
    engine::Vector3 positionOffset;
    engine::Vector3 buyButtonInitialPos;
    engine::Ref<CarInformations> currentCar;
    engine::Ref<ToggleUnlockButton> toggleUnlock;

    WatchCarAds();
    void OnSelectCarItem(CarInformations* car);
    void CheckForAds();
    void SetState(bool enable);
    void onWatchClick();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDestroyed() override;

private:
    engine::Routine CheckLoop();
    engine::Transform* Holder() const;
};
