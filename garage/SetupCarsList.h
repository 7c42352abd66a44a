#pragma once
// The list of the player's own cars: one icon per unlocked car of the garage carousel, as
// many as the list has icons.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarInformations;
class UIGridSelected;

class SetupCarsList : public engine::Behaviour {
public:
    SetupCarsList();

    engine::Ref<engine::GameObject> CarsView;
    engine::Ref<UIGridSelected> grid;
    std::vector<engine::Ref<CarInformations>> MyCars;

    void SetupCars();
    void OnClick(engine::GameObject*) {}
    void OnSelect(engine::GameObject*) {}

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

// The slide of the garage's car strip: each toggle slides it in or out.
class GaragePanelAnimation : public engine::Behaviour {
public:
    GaragePanelAnimation();

    static GaragePanelAnimation* instance();
    std::string lastAnimationPlayed = "NO ANIMATION TO PLAY";

    void ToggleAnimation();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<GaragePanelAnimation> instance_;
};

// On the garage's root: after a profile change the garage shows the profile's car again.
class GarageOnProfileChanged : public engine::Behaviour {
public:
    GarageOnProfileChanged();
    void OnUserDataChanged();

protected:
    void OnStart() override;
};
