/*
 * Streams float audio blocks to disk as 16-bit samples and writes the WAV header last, since its
 * sizes are known only then. Press opens the file with a zeroed header area, OnAudioFilterRead
 * appends converted blocks, and Finish goes back to fill in the header before closing.
 */
#include "menus/RecordSpeaker.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/Screen.h"
#include "engine/audio/AudioFilters.h"
#include "engine/audio/AudioSettings.h"
#include "engine/ui/GUI.h"

namespace {

// Writes the lowest byte first on any host, as WAV requires: 44100 becomes 44 AC 00 00 in hex.
void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

RecordSpeaker::RecordSpeaker() : bytes_(static_cast<std::size_t>(kChunkSamples) * 2) {}

RecordSpeaker::~RecordSpeaker() {
    // This must come before the lock: a block in progress needs the same mutex, so waiting for it
    // with the mutex held would never end.
    engine::AudioFilters::Unregister(this);   // waits for a block being handed over
    std::lock_guard lock(mutex_);
    Finish();
}

std::int16_t RecordSpeaker::ConvertSample(float sample) {
    if (!(sample == sample)) sample = 0.0f;   // NaN is silence
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    // 0.5 becomes 16383 and -1 becomes -32767, so -32768 does not occur.
    return static_cast<std::int16_t>(std::trunc(clamped * 32767.0f));
}

std::array<std::uint8_t, RecordSpeaker::kHeaderSize> RecordSpeaker::Header(std::uint32_t fileLength, int rate) {
    std::array<std::uint8_t, kHeaderSize> h{};
    std::uint8_t* p = h.data();
    std::copy_n("RIFF", 4, p);
    // The RIFF size leaves out the first 8 bytes, its own tag and size field.
    Put32(p + 4, fileLength - 8);
    std::copy_n("WAVE", 4, p + 8);
    std::copy_n("fmt ", 4, p + 12);
    Put32(p + 16, 16);
    Put16(p + 20, 1);
    Put16(p + 22, 2);
    Put32(p + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 2 channels of 2 bytes make 4 per frame, so 44100 gives 176400.
    Put32(p + 28, static_cast<std::uint32_t>(rate) * 4);
    Put16(p + 32, 4);
    Put16(p + 34, 16);
    std::copy_n("data", 4, p + 36);
    Put32(p + 40, fileLength - kHeaderSize);
    return h;
}

bool RecordSpeaker::recording() const {
    std::lock_guard lock(mutex_);
    return recOutput_;
}

bool RecordSpeaker::StartWriting(const std::string& name) {
    if (fileStream_) std::fclose(fileStream_);
    fileStream_ = std::fopen(name.c_str(), "wb");
    if (!fileStream_) {
        Debug::LogError("Cannot write " + name);
        return false;
    }
    const std::uint8_t zero[kHeaderSize] = {};
    std::fwrite(zero, 1, static_cast<std::size_t>(headerSize), fileStream_);
    return true;
}

void RecordSpeaker::ConvertAndWrite(std::span<const float> samples) {
    if (!fileStream_) return;
    while (!samples.empty()) {
        const std::size_t n = std::min<std::size_t>(samples.size(), kChunkSamples);
        for (std::size_t i = 0; i < n; ++i) Put16(bytes_.data() + 2 * i, static_cast<std::uint16_t>(ConvertSample(samples[i])));
        std::fwrite(bytes_.data(), 1, 2 * n, fileStream_);
        samples = samples.subspan(n);
    }
}

void RecordSpeaker::WriteHeader() {
    if (!fileStream_) return;
    std::fflush(fileStream_);
    std::fseek(fileStream_, 0, SEEK_END);
    const long length = std::ftell(fileStream_);
    std::fseek(fileStream_, 0, SEEK_SET);
    // If ftell fails with -1, the minimum of 44 keeps the size subtractions in Header from
    // wrapping around.
    const auto header = Header(static_cast<std::uint32_t>(std::max(length, long{kHeaderSize})), outputRate);
    std::fwrite(header.data(), 1, header.size(), fileStream_);
}

void RecordSpeaker::Finish() {
    // A closed file makes this a no-op, so the destructor can call it again after OnDestroyed.
    if (!fileStream_) return;
    recOutput_ = false;
    WriteHeader();
    std::fclose(fileStream_);
    fileStream_ = nullptr;
}

void RecordSpeaker::Press() {
    Debug::Log("rec");
    std::lock_guard lock(mutex_);
    if (recOutput_) {
        Finish();
        Debug::Log("rec stop");
    } else if (StartWriting(fileName)) {
        recOutput_ = true;
    }
}

// The header states this same rate, so the mixer output has to match it.
void RecordSpeaker::OnCreate() { engine::AudioSettings::SetOutputSampleRate(outputRate); }

void RecordSpeaker::OnStart() { engine::AudioSettings::GetDSPBufferSize(bufferSize, numBuffers); }

void RecordSpeaker::OnActivated() { engine::AudioFilters::Register(this); }

void RecordSpeaker::OnDeactivated() { engine::AudioFilters::Unregister(this); }

void RecordSpeaker::OnDestroyed() {
    engine::AudioFilters::Unregister(this);
    std::lock_guard lock(mutex_);
    Finish();
}

void RecordSpeaker::OnImmediateGui() {
    const engine::Rect corner(static_cast<float>(engine::Screen::width() - kButtonSize), 0.0f, kButtonSize, kButtonSize);
    if (engine::GUI::Button(corner, engine::GUIContent(recording() ? "Stop" : "Save"))) Press();
}

void RecordSpeaker::OnAudioFilterRead(float* samples, int frames, int channels) {
    std::lock_guard lock(mutex_);
    // Samples are counted over all channels: 1024 frames of 2 channels are 2048 floats, stored as
    // 4096 bytes.
    if (recOutput_) ConvertAndWrite(std::span<const float>(samples, static_cast<std::size_t>(frames) * channels));
}
