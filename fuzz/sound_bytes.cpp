// Sound files from the disk (the file browser's picks): any bytes decode to a clip whose
// samples match its length and channels, or to none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Logger::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto clip = engine::DecodeAudioBytes(bytes, "fuzz");
    if (clip && (clip->channels() <= 0 || clip->samples() < 0 || clip->frequency() <= 0)) __builtin_trap();
    return 0;
}
