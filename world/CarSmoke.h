#pragma once
// A timed colour show on the car's tyre smoke: the smoke runs through a palette and back,
// then returns to the car's own colour. The car's owner starts it for every player in the
// room ("ApplySmokeRPC", accepted only from the view's owner); offline it runs locally.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class CarVisuals;
namespace platform { class RoomClient; class NetworkView; }

class CarSmoke : public engine::Behaviour {
public:
    static constexpr const char* kCall = "ApplySmokeRPC";
    static constexpr const char* kPrefKey = "SmokeColor";

    engine::Ref<CarVisuals> visual;
    bool process = false;
    bool fadeIn = false;
    float totalTime = 5.0f;
    float smokeTime = 0.0f;
    engine::Color oldColor;
    std::optional<std::vector<engine::Color>> colors;
    // The room client the car's view talks through; null: the game's.
    platform::RoomClient* roomClient = nullptr;

    void ApplySmoke(float t);
    void ApplySmokeRPC(float t, std::optional<std::span<const std::uint8_t>> data);

    // The stored palette, the default one when none is stored, none when it cannot be read.
    static std::optional<std::vector<engine::Color>> LoadColors();
    static std::vector<engine::Color> DefaultColors();
    // The palette colour at a time of the show; `fallback` when no segment holds it.
    static engine::Color ColorAt(const std::vector<engine::Color>& palette, float totalTime, float time,
                                 engine::Color fallback);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void init();
    platform::RoomClient* Client() const;
    bool IsOnline() const;
    void Listen();
    platform::NetworkView* listening_ = nullptr;
};
