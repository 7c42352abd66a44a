// The journal reader: any bytes are refused or read into records whose entries write,
// read and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "profile/ActionV0.h"
#include "profile/JournalTypes.h"

namespace {

std::vector<std::uint8_t> Encode(const std::vector<std::unique_ptr<ActionV0>>& records) {
    std::vector<std::uint8_t> out;
    for (const auto& record : records) {
        if (!JournalTypes::Encode(*record, out)) std::abort();
        (void)record->GetBytesSize();
        (void)record->DumpText();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::unique_ptr<ActionV0>> records;
    JournalReader::Read(data, size, records);
    const auto written = Encode(records);
    std::vector<std::unique_ptr<ActionV0>> again;
    if (!JournalReader::Read(written.data(), written.size(), again) || again.size() != records.size()) std::abort();
    if (Encode(again) != written) std::abort();
    return 0;
}
