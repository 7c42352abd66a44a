#pragma once
// The fuel refill popup: the time to the next unit (mirrored from the garage's fuel display),
// the refill's gem price, and a refill bought with gems or earned by a video.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class PlayerFuelInfo;
struct VMPrice;

class FuelRefillPopup : public engine::Behaviour {
public:
    FuelRefillPopup();
    FuelRefillPopup(const FuelRefillPopup& other);

    engine::Ref<engine::UILabel> timeLeftForNextSlot;
    engine::Ref<engine::UILabel> priceLabel;
    engine::Ref<PlayerFuelInfo> fuelInfo;

    // The refill is paid in gems: the gem price when above 0, else none (the label keeps its text).
    static std::string PriceText(const VMPrice* refill);

    void OnBuy();
    void OnWatchAd();
    void OnClose();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void MirrorCountdown();
};
