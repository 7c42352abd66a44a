// Reads arbitrary text as a picture in its text form; what reads writes and reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression turns the log off once, on the first input.
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Starts at 1 by 1 so that a refused text can be seen to have left the size alone.
    engine::Texture2D picture(1, 1);
    if (!QVStandardExt::UTILES::setFromStringData(picture, text)) {
        if (picture.width() != 1 || picture.height() != 1) __builtin_trap();
        return 0;
    }
    engine::Texture2D again(1, 1);
    // The pixels are compared only if the second read succeeds; a refusal of the written text
    // traps by itself.
    if (!QVStandardExt::UTILES::setFromStringData(again, QVStandardExt::UTILES::getStringData(picture)) ||
        again.GetPixels32() != picture.GetPixels32())
        __builtin_trap();
    return 0;
}
