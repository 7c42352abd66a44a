// The preference file reader: any bytes are either refused or read into values that
// write back and read again unchanged.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/PrefsFile.h"

namespace {

bool Same(const engine::PrefValue& a, const engine::PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b)) ||
               (*f != *f && std::get<float>(b) != std::get<float>(b));   // any NaN reads back as NaN
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PrefMap values;
    std::string error;
    if (!engine::PrefsFile::Parse(text, values, error)) {
        if (!values.empty() || error.empty()) std::abort();
        return 0;
    }
    engine::PrefMap back;
    if (!engine::PrefsFile::Parse(engine::PrefsFile::Serialize(values), back, error)) std::abort();
    if (back.size() != values.size()) std::abort();
    for (const auto& [key, value] : values) {
        auto it = back.find(key);
        if (it == back.end() || !Same(value, it->second)) std::abort();
    }
    return 0;
}
