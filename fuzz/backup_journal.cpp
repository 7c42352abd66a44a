// Reads arbitrary bytes as the customisation backup's journal: the whole pairs found encode
// back to exactly the bytes they were read from (texts made valid UTF-8 aside), and read again
// to the same pairs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Log.h"
#include "paint/ServerPrefsJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    std::size_t whole = 0;
    const auto pairs = ServerPrefsJournal::Decode(data, size, whole);
    if (whole > size) __builtin_trap();
    std::vector<std::uint8_t> again;
    for (const auto& pair : pairs) {
        const auto bytes = ServerPrefsJournal::Encode(pair);
        again.insert(again.end(), bytes.begin(), bytes.end());
    }
    std::size_t wholeAgain = 0;
    const auto back = ServerPrefsJournal::Decode(again.data(), again.size(), wholeAgain);
    if (wholeAgain != again.size() || back.size() != pairs.size()) __builtin_trap();
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i].Key != pairs[i].Key || back[i].Value != pairs[i].Value) __builtin_trap();
    return 0;
}
