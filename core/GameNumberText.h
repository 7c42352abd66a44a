#pragma once
// Number text of preference checks and dumps: general format with at most seven
// significant digits (1/3f is "0.3333333", 2.5f is "2.5", 1e7f is "1E+07"), and the
// parsers that read it back. Invariant number symbols.
#include <string>
#include <string_view>

class GameNumberText {
public:
    static std::string Float(float value);
    static std::string Int(int value) { return std::to_string(value); }
    // Surrounding white space and a leading sign allowed; false on anything else or overflow.
    static bool ParseInt(std::string_view text, int& value);
    static bool ParseFloat(std::string_view text, float& value);
};
