#pragma once
// Number text: the general number format (at most 7 significant digits for float, 15 for
// double) and its parser, under an explicit engine locale that is invariant by default so
// stored texts never change with the device.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

struct NumberLocale {
    std::string name;                  // "" for the invariant locale
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    static const NumberLocale& Invariant();
    static const NumberLocale& CommaDecimal();   // "de-DE": "1234,5", groups of "."
    // A known locale by name ("" or "invariant", "de-DE", "fr-FR", "es-ES", "ru-RU", "en-US"); nullptr when unknown.
    static const NumberLocale* Find(std::string_view name);
};

bool operator==(const NumberLocale& a, const NumberLocale& b);

class NumberText {
public:
    // The running locale; every call without an explicit locale uses it. Safe to read from any thread.
    static void SetLocale(const NumberLocale& locale);
    static const NumberLocale& GetLocale();

    // General format: fixed notation while the decimal exponent is above -5 and below the
    // precision, else "d.dddE+XX". 1/3f -> "0.3333333", 1e7f -> "1E+07", -0 -> "0".
    static std::string Format(float value);
    static std::string Format(double value);
    static std::string Format(float value, const NumberLocale& locale);
    static std::string Format(double value, const NumberLocale& locale);
    // Integers of any width in decimal, with the locale's minus sign.
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    static std::string Format(T value, const NumberLocale& locale = GetLocale()) {
        if constexpr (std::is_signed_v<T>) {
            return FormatInteger(static_cast<std::int64_t>(value), locale);
        } else {
            return FormatUnsigned(static_cast<std::uint64_t>(value), locale);
        }
    }
    static std::string FormatInteger(std::int64_t value, const NumberLocale& locale);
    static std::string FormatUnsigned(std::uint64_t value, const NumberLocale& locale);

    // Fixed notation with exactly `decimals` decimals (0..15), halves rounded away from zero
    // after the type's general precision, as the "0.00" / "F2" formats do. A result of all
    // zeros has no minus sign.
    static std::string FormatFixed(float value, int decimals);
    static std::string FormatFixed(double value, int decimals);
    static std::string FormatFixed(float value, int decimals, const NumberLocale& locale);
    static std::string FormatFixed(double value, int decimals, const NumberLocale& locale);

    // Decimal text with optional surrounding white space, a leading sign, group separators in
    // the whole part, a decimal separator and an exponent; or the locale's NaN and infinity
    // symbols. No hexadecimal. Values beyond the type's range fail; values too small become 0.
    // On failure the result is 0 and false is returned.
    static bool TryParse(std::string_view text, float& result);
    static bool TryParse(std::string_view text, double& result);
    static bool TryParse(std::string_view text, float& result, const NumberLocale& locale);
    static bool TryParse(std::string_view text, double& result, const NumberLocale& locale);
    // Integers: optional white space and leading sign, decimal digits only; overflow fails.
    static bool TryParse(std::string_view text, int& result);
    static bool TryParse(std::string_view text, std::int64_t& result);
    static bool TryParse(std::string_view text, std::int64_t& result, const NumberLocale& locale);
};

} // namespace engine
