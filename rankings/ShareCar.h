#pragma once
// The lock panel's "share for a free car" button: for a locked car the server lets players earn
// by sharing, it shows the shares made of those needed and shares the car's invitation link.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class CarInformations;
class progressBarGUI;
class ToggleUnlockButton;

class ShareCar : public engine::Behaviour {
public:
    static constexpr const char* kShareText = "Help me get a FREE CAR, Download Now";

    ShareCar();
    ShareCar(const ShareCar&) = default;

    // The garage's button, found in the scene on first use.
    static ShareCar* Instance();

    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::UILabel> buttonLabel;
    engine::Ref<engine::GameObject> descriptionLabel;
    engine::Ref<progressBarGUI> progressBar;
    engine::Ref<CarInformations> currentCar;
    engine::Ref<ToggleUnlockButton> toggleUnlock;
    engine::Ref<engine::UILabel> adsNotLabel;
    float positionOffset = 0.0f;

    void OnSelectCarItem(CarInformations* car);
    void onShareClick();
    // The car's id, or its selected livery's unique id when that is not the basic one.
    static std::string CarKey(const CarInformations& car);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void SetButton(bool on);
};
