#pragma once
// The player's lap timing on the HUD: "Lap 2/3  0:41.27  Best 0:58.90", then
// "Finished 2:57.10". At its first frame it moves under the HUD's menu anchor and finds the
// scene's checkpoint manager; the player's car is timed once the session has it.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BaseCheckpointManager;
namespace engine {
class Rigidbody;
class UILabel;
}

// m:ss.cc, the hundredths truncated; negative times read as 0.
std::string FormatLapClock(float seconds);
// The label's words, in the player's language.
struct LapTimesWords {
    std::string lap = "Lap", best = "Best", finished = "Finished";
    // The label lays its runs out left to right: a right-to-left language gets them in reverse
    // so that they read in order from the right.
    bool rightToLeft = false;
};
// The label's text for one timed vehicle at the present physics time.
constexpr std::size_t kLapTimesTextSize = 160;
std::string LapTimesText(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle, const LapTimesWords& words = {});
void WriteLapTimes(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle, const LapTimesWords& words, char* out,
                   std::size_t size);
// The time since the start of the lap in progress; none before the start.
std::optional<float> RunningLapTime(const BaseCheckpointManager& manager, const engine::Rigidbody* vehicle);

class LapTimesLabel : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> label;
    std::string anchorName = "Anchor - HUD Menu";
    engine::Ref<BaseCheckpointManager> manager;
    engine::Ref<engine::Rigidbody> timed;   // the player's car once it is timed
    LapTimesWords words;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void TimeThePlayer();
};
