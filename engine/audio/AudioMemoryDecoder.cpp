// Sound file bytes decoded through libsndfile's virtual input.
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"

namespace engine {
namespace {

constexpr sf_count_t kMaxMemorySamples = sf_count_t{1} << 27;

struct MemoryInput {
    const std::string* bytes = nullptr;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryInput*>(user)->bytes->size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* in = static_cast<MemoryInput*>(user);
    const sf_count_t size = Length(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = in->at + offset;
    if (whence == SEEK_END) to = size + offset;
    in->at = std::clamp<sf_count_t>(to, 0, size);
    return in->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* in = static_cast<MemoryInput*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, Length(user) - in->at));
    if (n > 0) std::memcpy(out, in->bytes->data() + in->at, static_cast<std::size_t>(n));
    in->at += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryInput*>(user)->at; }

} // namespace

std::shared_ptr<AudioClip> DecodeAudioBytes(const std::string& bytes, const std::string& clipName) {
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    MemoryInput input{&bytes, 0};
    SF_INFO info{};
    SNDFILE* handle = sf_open_virtual(&io, SFM_READ, &info, &input);
    if (!handle) {
        Logger::LogWarning("Audio file " + clipName + " does not decode: " + sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    // Even compressed sound takes more than a byte per 64 samples: a header claiming more lies.
    const sf_count_t plausible = std::min<sf_count_t>(kMaxMemorySamples, static_cast<sf_count_t>(bytes.size()) * 64 + 4096);
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames > plausible / info.channels) {
        Logger::LogWarning("Audio file " + clipName + " has an unusable format");
    } else {
        std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_float(handle, samples.data(), info.frames);
        if (read < info.frames) samples.resize(static_cast<std::size_t>(read < 0 ? 0 : read) * info.channels);
        const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(info.channels));
        clip = AudioClip::Create(clipName, frames, info.channels, info.samplerate);
        clip->SetData(samples, 0);
    }
    sf_close(handle);
    return clip;
}

} // namespace engine
