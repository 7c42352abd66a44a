#pragma once
// Stand-in for the audio-visualiser package: a modifier that drives an animation state from
// the loudness of an audio source. Each frame the clip's RMS level around the play position
// (0 when silent, stopped or paused; at most 1) sets the state's normalised time to
// min + level x (max - min).
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class AudioClip; class AudioSource; class Animation; }

namespace platform {

// The RMS of the clip's samples (all channels) in a window of `window` frames centred on
// `seconds`, clamped to [0, 1]; 0 for no clip, no samples or an empty window.
float ClipRms(const engine::AudioClip* clip, float seconds, int window = 1024);

class VisualizerStateModifier : public engine::Behaviour {
public:
    float minControllerValue = 0.0f;
    float maxControllerValue = 1.0f;
    engine::Ref<engine::AudioSource> source;   // default: the first among the object's parents
    std::string stateName;
    float level = 0.0f;                        // the last level read

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Animation> animation_;
};

} // namespace platform
