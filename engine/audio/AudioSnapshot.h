#pragma once
// What the mixer hears this frame: every active source's plays with their gains from
// volume, mute, the listener and, for 3D sources, distance and direction to the listener.
#include "engine/Vector3.h"
#include "engine/audio/AudioMixCore.h"

namespace engine {

class AudioSource;

struct ListenerPose {
    bool present = false;
    Vector3 position;
    Vector3 right{1.0f, 0.0f, 0.0f};
};

struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};

// Distance attenuation between the source's min and max distance: 1 up to min, 0 from max.
float DistanceAttenuation(const AudioSource& source, float distance);
// The source's channel gains heard from the listener (main thread).
StereoGain SourceGain(const AudioSource& source, const ListenerPose& listener);
ListenerPose CurrentListener();
// Main thread: the snapshot for the audio thread.
MixSnapshot BuildMixSnapshot();

} // namespace engine
