#include "engine/audio/AudioSnapshot.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"

namespace engine {

float DistanceAttenuation(const AudioSource& source, float distance) {
    const float lo = std::max(0.0001f, source.minDistance);
    const float hi = std::max(lo, source.maxDistance);
    if (distance <= lo) return 1.0f;
    if (distance >= hi) return 0.0f;
    if (source.rolloffMode == AudioRolloffMode::Logarithmic) {
        // 1/distance from min, eased so it reaches silence at max.
        const float floor = lo / hi;
        return std::clamp((lo / distance - floor) / (1.0f - floor), 0.0f, 1.0f);
    }
    return 1.0f - (distance - lo) / (hi - lo);
}

StereoGain SourceGain(const AudioSource& source, const ListenerPose& listener) {
    float gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
    if (!source.ignoreListenerVolume) gain *= std::clamp(AudioListener::volume, 0.0f, 1.0f);
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    float pan = 0.0f;
    if (blend > 0.0f && listener.present) {
        const Vector3 offset = source.transform()->position() - listener.position;
        const float distance = offset.magnitude();
        gain *= (1.0f - blend) + blend * DistanceAttenuation(source, distance);
        if (distance > 1e-4f) pan = blend * std::clamp(Vector3::Dot(offset / distance, listener.right), -1.0f, 1.0f);
    }
    return StereoGain{gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

ListenerPose CurrentListener() {
    ListenerPose pose;
    if (AudioListener* listener = AudioListener::Current()) {
        pose.present = true;
        pose.position = listener->transform()->position();
        pose.right = listener->transform()->right();
    }
    return pose;
}

MixSnapshot BuildMixSnapshot() {
    MixSnapshot snapshot;
    const ListenerPose listener = CurrentListener();
    for (const AudioSource* source : AudioSource::All()) {
        if (!source->isActiveAndEnabled()) continue;
        const StereoGain gain = SourceGain(*source, listener);
        source->CollectVoices(snapshot.voices, gain.left, gain.right);
    }
    return snapshot;
}

} // namespace engine
