// Session images from files and downloads: read, write, read, write; the two writes must
// be equal, and nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/GameSessionData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameSessionData first;
    first.Read(data, size);   // a partial read keeps the records before the bad one
    const std::vector<std::uint8_t> once = first.Write();

    GameSessionData second;
    if (!second.Read(once)) std::abort();   // what we wrote must read back whole
    const std::vector<std::uint8_t> twice = second.Write();
    if (once != twice) std::abort();
    return 0;
}
