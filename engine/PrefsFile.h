#pragma once
// The preference store's file format: a JSON object whose members are the keys, each an
// object with one member naming the value's type:
//   {"Language": {"string": "en"}, "NOS": {"int": 3}, "Volume": {"float": 0.5}}
// Floats are written as the exact double of the float, so they read back bit for bit;
// the non-finite ones as the texts "nan", "inf" and "-inf".
#include <map>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

class PrefsFile {
public:
    // All or nothing: false with a short reason when the text is not JSON or any entry is
    // malformed (wrong shape, unknown type, value of the wrong kind, int out of range).
    static bool Parse(const std::string& text, PrefMap& out, std::string& error);
    // Texts that are not UTF-8 are written with replacement characters.
    static std::string Serialize(const PrefMap& values);
};

} // namespace engine
