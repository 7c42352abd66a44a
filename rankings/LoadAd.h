#pragma once
// The advert buttons: LoadAd, a video button usable only while a video can be watched (and, for
// coin videos, under the day's limit); LoadFullScreenAd, which offers the exit video on press;
// AdvertisingPlugins, which switches the advertising objects on when its scene starts.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class UIBoxCollider;
}

class LoadAd : public engine::Behaviour {
public:
    enum class AdRewardType { Nos = 0, Fuel = 1, Coins = 2 };
    static constexpr float kCheckSeconds = 2.0f;

    engine::Ref<engine::GameObject> enableIcon;
    engine::Ref<engine::GameObject> disableIcon;
    engine::Ref<engine::UIBoxCollider> collider;
    AdRewardType rewardType = AdRewardType::Nos;
    bool enable = false;
    bool disable = false;

    LoadAd();
    void CheckForAds();
    void Enable();
    void Disable();
    void OnClick();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;

private:
    engine::Routine CheckLoop();
    void Apply(bool usable);
};

// The video covers the button's release: a press that opened it counts as the button's click
// once the video closes with nothing held.
class LoadFullScreenAd : public engine::Behaviour {
public:
    bool awaitingClick = false;
    LoadFullScreenAd();
    void OnPress(bool isPressed);
    void OnClick();

protected:
    void OnFrame() override;
};

class AdvertisingPlugins : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> adsPlugins;
    void Activate(bool flag);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override { Activate(true); }
};
