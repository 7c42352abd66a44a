/*
 * Measures how loud a clip is around the play position and poses an animation by it. OnStart finds
 * the source and the animation; OnFrame then turns the RMS level into a normalised time between
 * the two controller values.
 */
#include "platform/AudioVisualizer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace platform {

float ClipRms(const engine::AudioClip* clip, float seconds, int window) {
    if (!clip || !clip->rawData() || clip->samples() <= 0 || window <= 0 || !std::isfinite(seconds)) return 0.0f;
    const int channels = std::max(1, clip->channels());
    const int centre = static_cast<int>(seconds * static_cast<float>(clip->frequency()));
    // At 44100 Hz, 1 second and a window of 1024, the range runs from frame 43588 up to 44612.
    // Near either end it shrinks, and the mean below divides by what is left.
    const int from = std::clamp(centre - window / 2, 0, clip->samples());
    const int to = std::clamp(centre + window / 2, 0, clip->samples());
    if (to <= from) return 0.0f;
    const float* data = clip->rawData();
    double sum = 0.0;
    for (int i = from * channels; i < to * channels; ++i) sum += static_cast<double>(data[i]) * data[i];
    const double rms = std::sqrt(sum / static_cast<double>((to - from) * channels));
    return static_cast<float>(std::min(rms, 1.0));
}

void VisualizerStateModifier::OnStart() {
    if (!source) source = GetComponentInParent<engine::AudioSource>();
    animation_ = GetComponent<engine::Animation>();
    if (!animation_) animation_ = GetComponentInParent<engine::Animation>();
}

void VisualizerStateModifier::OnFrame() {
    engine::AudioSource* s = source.get();
    const bool sounding = s && s->isPlaying() && !s->isPaused() && !s->mute && s->clip;
    level = sounding ? ClipRms(s->clip.get(), s->time()) : 0.0f;
    engine::Animation* a = animation_.get();
    engine::AnimationState* state = a && !stateName.empty() ? a->GetState(stateName) : nullptr;
    // level is already updated here, so it can be read even when there is no state to drive.
    if (!state) return;
    state->SetNormalizedTime(minControllerValue + level * (maxControllerValue - minControllerValue));
}

void VisualizerStateModifier::RemapReferences(const engine::ReferenceMap& map) { map.Remap(source); }

} // namespace platform
