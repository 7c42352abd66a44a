// The profile file reader: any bytes are read as far as they go, and whatever was read
// writes, reads and writes again to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "profile/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameDataTotals totals;
    ProfileFile::Read(data, size, totals);
    const auto written = ProfileFile::Write(totals);
    GameDataTotals again;
    if (!ProfileFile::Read(written.data(), written.size(), again)) std::abort();
    if (ProfileFile::Write(again) != written) std::abort();
    return 0;
}
