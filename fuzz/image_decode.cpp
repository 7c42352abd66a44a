// Pictures from outside: any bytes must decode to a picture within the limit or to none.
#include <cstddef>
#include <cstdint>

#include "engine/ImageCodec.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Logger::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    auto pic = engine::ImageCodec::Decode(std::span<const std::uint8_t>(data, size), 512u * 512u);
    if (pic && pic->rgba.size() != static_cast<std::size_t>(pic->width) * pic->height * 4) __builtin_trap();
    return 0;
}
