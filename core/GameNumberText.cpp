/*
 * Converts numbers to and from text in one fixed notation. Float rounds to seven significant
 * digits and picks fixed or exponent form by magnitude; the parsers trim whitespace, must consume
 * the whole remaining text, and leave value untouched when they return false.
 */
#include "core/GameNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

void TrimZeros(std::string& digits) {
    // Without a decimal point the zeros are significant: "100" must not become "1". "1.500000"
    // becomes "1.5" and "2.000000" becomes "2".
    if (digits.find('.') == std::string::npos) return;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

} // namespace

std::string GameNumberText::Float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double v = static_cast<double>(value);
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6E", v);   // seven significant digits, rounded
    const std::string s(scientific);
    const std::size_t e = s.find('E');
    // The exponent is read after rounding, so 0.0001f, stored slightly below 0.0001, still counts
    // as -4 and prints in fixed form.
    const int exponent = std::atoi(s.c_str() + e + 1);
    // 1234567 has exponent 6 and stays fixed; 12345678 has 7 and becomes "1.234568E+07".
    if (exponent >= 7 || exponent < -4) {
        std::string mantissa = s.substr(0, e);
        TrimZeros(mantissa);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
        return mantissa + tail;
    }
    char fixed[64];
    // Keeps seven significant digits: 0.1f has exponent -1, so 7 decimals give "0.1000000",
    // trimmed to "0.1".
    std::snprintf(fixed, sizeof fixed, "%.*f", 6 - exponent, v);
    std::string out(fixed);
    TrimZeros(out);
    return out;
}

bool GameNumberText::ParseInt(std::string_view text, int& value) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so one is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Refuses overflow such as "2147483648" and trailing characters such as "12a".
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool GameNumberText::ParseFloat(std::string_view text, float& value) {
    text = Trim(text);
    if (text == "NaN") { value = std::nanf(""); return true; }
    if (text == "Infinity" || text == "+Infinity") { value = INFINITY; return true; }
    if (text == "-Infinity") { value = -INFINITY; return true; }
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    for (char c : text)   // plain decimal syntax only (no hexadecimal, inf or nan words)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
    float parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                              std::chars_format::general);
    if (end != text.data() + text.size()) return false;
    // from_chars reports too large and too small alike and leaves parsed unset, so the size is
    // judged again as a double: "1e39" gives infinity, "-1e-50" gives negative zero.
    if (error == std::errc::result_out_of_range) {
        parsed = text.front() == '-' ? -INFINITY : INFINITY;
        // underflow gives zero
        double d = std::strtod(std::string(text).c_str(), nullptr);
        if (std::fabs(d) < 1.0) parsed = text.front() == '-' ? -0.0f : 0.0f;
    } else if (error != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}
