#include "engine/audio/AudioMixCore.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixCore::AudioMixCore(int outputRate) : rate_(std::max(1, outputRate)) { cursors_.reserve(128); }

AudioMixCore::Cursor& AudioMixCore::CursorFor(const MixVoice& voice) {
    for (Cursor& c : cursors_) {
        if (c.id != voice.id) continue;
        if (c.generation != voice.generation) c = Cursor{voice.id, voice.generation, voice.startFrame, false, false};
        return c;
    }
    cursors_.push_back(Cursor{voice.id, voice.generation, voice.startFrame, false, false});
    return cursors_.back();
}

void AudioMixCore::MixVoiceInto(const MixVoice& voice, Cursor& cursor, float* out, int frames) const {
    const AudioClip& clip = *voice.clip;
    const int length = clip.samples();
    const int channels = clip.channels();
    const float* data = clip.rawData();
    if (length <= 0 || !data || cursor.ended) return;
    const double step = std::max(0.0f, voice.pitch) * static_cast<double>(clip.frequency()) / rate_;
    const int right = channels > 1 ? 1 : 0;
    double pos = cursor.frame;
    if (!(pos >= 0.0)) pos = 0.0;
    for (int i = 0; i < frames; ++i) {
        if (pos >= length) {
            if (!voice.loop) {
                cursor.ended = true;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(length));
        }
        const int at = static_cast<int>(pos);
        const float t = static_cast<float>(pos - at);
        int next = at + 1;
        if (next >= length) next = voice.loop ? 0 : at;
        const float* a = data + static_cast<std::size_t>(at) * channels;
        const float* b = data + static_cast<std::size_t>(next) * channels;
        out[2 * i] += voice.gainLeft * (a[0] + (b[0] - a[0]) * t);
        out[2 * i + 1] += voice.gainRight * (a[right] + (b[right] - a[right]) * t);
        pos += step;
    }
    cursor.frame = pos;
}

void AudioMixCore::Mix(const MixSnapshot& snapshot, float* out, int frames) {
    std::fill(out, out + static_cast<std::size_t>(std::max(0, frames)) * 2, 0.0f);
    for (Cursor& c : cursors_) c.seen = false;
    for (const MixVoice& voice : snapshot.voices) {
        if (!voice.clip) continue;
        Cursor& cursor = CursorFor(voice);
        cursor.seen = true;
        if (!voice.paused) MixVoiceInto(voice, cursor, out, frames);
    }
    std::erase_if(cursors_, [](const Cursor& c) { return !c.seen; });
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::optional<double> AudioMixCore::Position(std::uint64_t id) const {
    for (const Cursor& c : cursors_)
        if (c.id == id && !c.ended) return c.frame;
    return std::nullopt;
}

} // namespace engine
