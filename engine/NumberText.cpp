/*
 * Turns numbers into text and text into numbers under a locale's separators, signs and symbols.
 * Formatting a float or double goes through MakeDigits, whose rounded digits and exponent the
 * general and fixed layouts place around the decimal separator. Parsing goes the other way:
 * ScanDecimal rewrites the text in a plain form for from_chars, while integers are accumulated
 * digit by digit. The running locale is one atomic pointer shared by all threads, and the locales
 * it points to are not changed once published.
 */
#include "engine/NumberText.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {
namespace {

NumberLocale MakeLocale(std::string name, std::string decimal, std::string group) {
    NumberLocale l;
    l.name = std::move(name);
    l.decimalSeparator = std::move(decimal);
    l.groupSeparator = std::move(group);
    return l;
}

// Order matters: Invariant() and CommaDecimal() return entries 0 and 1 by index, and entry 0 is
// also the starting locale. Separators are strings because one can take two bytes, as some group
// separators here do.
const std::vector<NumberLocale>& KnownLocales() {
    static const std::vector<NumberLocale> locales = {
        MakeLocale("", ".", ","),
        MakeLocale("de-DE", ",", "."),
        MakeLocale("en-US", ".", ","),
        MakeLocale("es-ES", ",", "."),
        MakeLocale("fr-FR", ",", "\xC2\xA0"),
        MakeLocale("ru-RU", ",", "\xC2\xA0"),
    };
    return locales;
}

// Locales handed to SetLocale are interned and never freed, so readers on other threads
// can hold a reference without locking.
struct LocaleState {
    std::mutex mutex;
    // Held by pointer so that a growing vector moves the pointers and not the locales that readers
    // refer to. Guarded by mutex.
    std::vector<std::unique_ptr<NumberLocale>> interned;
    std::atomic<const NumberLocale*> current{&KnownLocales()[0]};
};

LocaleState& State() {
    static LocaleState* state = new LocaleState();   // never destroyed: threads may format at exit
    return *state;
}

// Significant decimal digits of a finite, non-zero magnitude: d1.d2...dn x 10^exponent.
struct Digits {
    char digit[24] = {};
    int count = 0;      // after stripping trailing zeros; at least 1
    int exponent = 0;   // decimal exponent of the first digit
};

// Rounded to `precision` (at most 17) digits, halves away from zero. The rounding looks at
// enough further digits to see the exact value: all of them for a float (at most 112), 48
// for a double, far past where a double could sit next to a half.
Digits MakeDigits(double magnitude, int precision, bool fromFloat) {
    const int work = fromFloat ? 120 : 48;
    char buf[160];
    // The precision argument counts digits after the point, hence work - 1 for work digits in all.
    // 120 digits, the point and the exponent fit in 160 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, work - 1);
    // buf: d.ddd...de[+-]XX
    const char* e = buf + work + 1;
    int exp = 0;
    // from_chars takes a leading minus but not a plus, so a plus is stepped over.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exp);
    auto rawDigit = [&](int i) { return i == 0 ? buf[0] : buf[i + 1]; };
    Digits d;
    const int n = precision < 17 ? precision : 17;
    for (int i = 0; i < n; ++i) d.digit[i] = rawDigit(i);
    // Digit n alone decides, since a 5 there already means half or more. The carry runs left over
    // nines: 9.996 at 3 digits is 999 then 6, turns to 000, and becomes 100 with the exponent
    // raised from 0 to 1.
    if (rawDigit(n) >= '5') {
        int i = n - 1;
        while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
        if (i >= 0) {
            ++d.digit[i];
        } else {
            d.digit[0] = '1';
            for (int k = 1; k < n; ++k) d.digit[k] = '0';
            ++exp;
        }
    }
    int count = n;
    while (count > 1 && d.digit[count - 1] == '0') --count;
    d.count = count;
    d.exponent = exp;
    return d;
}

// Expects a value that is not finite. NaN has to be tested first: value > 0.0 is false for it, so
// it would come out as negative infinity.
std::string FormatSpecial(double value, const NumberLocale& loc) {
    if (std::isnan(value)) return loc.nanSymbol;
    return value > 0.0 ? loc.positiveInfinitySymbol : loc.negativeInfinitySymbol;
}

std::string FormatGeneral(double value, bool isFloat, const NumberLocale& loc) {
    const int precision = isFloat ? 7 : 15;
    if (!std::isfinite(value)) return FormatSpecial(value, loc);
    if (value == 0.0) return "0";
    const Digits d = MakeDigits(std::fabs(value), precision, isFloat);
    std::string out = value < 0.0 ? loc.negativeSign : std::string();
    // The exponent tested here is the one after rounding: a double of 999999999999999.9 rounds to
    // 1 with exponent 15 and so prints as 1E+15.
    if (d.exponent > -5 && d.exponent < precision) {
        if (d.exponent >= 0) {
            for (int i = 0; i <= d.exponent; ++i) out += i < d.count ? d.digit[i] : '0';
            if (d.count > d.exponent + 1) {
                out += loc.decimalSeparator;
                out.append(d.digit + d.exponent + 1, d.digit + d.count);
            }
        } else {
            out += '0';
            out += loc.decimalSeparator;
            // For 0.00125 the exponent is -3, so two zeros go between the separator and 125.
            out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            out.append(d.digit, d.digit + d.count);
        }
    } else {
        out += d.digit[0];
        if (d.count > 1) {
            out += loc.decimalSeparator;
            out.append(d.digit + 1, d.digit + d.count);
        }
        out += 'E';
        out += d.exponent < 0 ? '-' : '+';
        int e = d.exponent < 0 ? -d.exponent : d.exponent;
        if (e < 10) out += '0';
        out += std::to_string(e);
    }
    return out;
}

// Rounds twice, first to the type's general precision and then to the decimals asked for. The
// double nearest 2.675 lies slightly below it, but 15 digits make it 2.675 exactly, so two
// decimals give 2.68.
std::string FormatFixedDigits(double value, bool isFloat, int decimals, const NumberLocale& loc) {
    const int precision = isFloat ? 7 : 15;
    if (!std::isfinite(value)) return FormatSpecial(value, loc);
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    // Whole digits then decimals, as characters, before rounding.
    std::string whole = "0";
    std::string frac(static_cast<std::size_t>(decimals), '0');
    bool negative = false;
    if (value != 0.0) {
        negative = value < 0.0;
        const Digits d = MakeDigits(std::fabs(value), precision, isFloat);
        // All digits placed on a grid: position p holds the digit of 10^(exponent - p).
        auto digitAt = [&](int power) -> char {   // digit of 10^power
            int idx = d.exponent - power;
            return (idx >= 0 && idx < d.count) ? d.digit[idx] : '0';
        };
        whole.clear();
        for (int p = d.exponent > 0 ? d.exponent : 0; p >= 0; --p) whole += digitAt(p);
        for (int i = 0; i < decimals; ++i) frac[static_cast<std::size_t>(i)] = digitAt(-1 - i);
        if (digitAt(-1 - decimals) >= '5') {   // halves away from zero
            // Rounded as one string so that a carry can cross the separator: 9.996 at two decimals
            // starts as 999, turns to 000, gets a 1 in front, and 1000 splits into 10 and 00.
            std::string all = whole + frac;
            int i = static_cast<int>(all.size()) - 1;
            while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++all[static_cast<std::size_t>(i)];
            } else {
                all.insert(all.begin(), '1');
            }
            whole = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
            frac = all.substr(whole.size());
        }
    }
    // Judged on the rounded characters, so that -0.001 at two decimals prints 0.00 without a
    // minus.
    bool allZero = true;
    for (char c : whole + frac) allZero = allZero && c == '0';
    std::string out = negative && !allZero ? loc.negativeSign : std::string();
    out += whole;
    if (decimals > 0) {
        out += loc.decimalSeparator;
        out += frac;
    }
    return out;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leaves s untouched on a mismatch. An empty token counts as a mismatch, so a locale with an empty
// sign or separator does not appear to match everywhere.
bool Consume(std::string_view& s, std::string_view token) {
    if (token.empty() || s.substr(0, token.size()) != token) return false;
    s.remove_prefix(token.size());
    return true;
}

// Reads a leading sign in the locale's symbols (or the plain ASCII ones); true for minus.
bool ConsumeSign(std::string_view& s, const NumberLocale& loc) {
    // At most one sign is taken, so the second minus of "--5" is left over and the digit readers
    // reject it.
    if (Consume(s, loc.negativeSign)) return true;
    if (Consume(s, loc.positiveSign)) return false;
    if (Consume(s, "-")) return true;
    Consume(s, "+");
    return false;
}

enum class Special { None, NaN, PositiveInfinity, NegativeInfinity };

Special ReadSpecial(std::string_view s, const NumberLocale& loc) {
    if (EqualsIgnoreCase(s, loc.nanSymbol)) return Special::NaN;
    if (EqualsIgnoreCase(s, loc.positiveInfinitySymbol)) return Special::PositiveInfinity;
    if (EqualsIgnoreCase(s, loc.negativeInfinitySymbol)) return Special::NegativeInfinity;
    if (!loc.positiveSign.empty() && s.substr(0, loc.positiveSign.size()) == loc.positiveSign &&
        EqualsIgnoreCase(s.substr(loc.positiveSign.size()), loc.positiveInfinitySymbol)) {
        return Special::PositiveInfinity;
    }
    return Special::None;
}

// Decimal text rewritten in the plain form from_chars reads, with the decimal magnitude of
// its first non-zero digit (0 when the text is all zeros).
struct Scanned {
    std::string plain;
    long magnitude = 0;
    bool negative = false;
    bool zero = true;
};

// Checks the whole syntax and fails on anything left over. Under de-DE "1.234,5" becomes "1234.5":
// the group point is dropped and the comma becomes a point.
bool ScanDecimal(std::string_view s, const NumberLocale& loc, Scanned& out) {
    out.negative = ConsumeSign(s, loc);
    if (out.negative) out.plain += '-';
    long wholeDigits = 0;
    long leadingFractionZeros = 0;
    bool anyDigit = false;
    bool sawNonZero = false;
    while (!s.empty()) {
        if (IsDigit(s.front())) {
            anyDigit = true;
            if (s.front() != '0' || sawNonZero) {
                sawNonZero = true;
                out.plain += s.front();
                ++wholeDigits;
            }
            s.remove_prefix(1);
        } else if (anyDigit && !loc.groupSeparator.empty() &&
                   s.substr(0, loc.groupSeparator.size()) == loc.groupSeparator &&
                   s.size() > loc.groupSeparator.size() && IsDigit(s[loc.groupSeparator.size()])) {
            // A separator is skipped only between two digits, so "1,234," keeps its last comma and
            // fails at the end. Group lengths are not checked.
            s.remove_prefix(loc.groupSeparator.size());
        } else {
            break;
        }
    }
    if (!sawNonZero) out.plain += '0';
    if (Consume(s, loc.decimalSeparator)) {
        out.plain += '.';
        while (!s.empty() && IsDigit(s.front())) {
            anyDigit = true;
            if (!sawNonZero) {
                if (s.front() == '0') {
                    ++leadingFractionZeros;
                } else {
                    sawNonZero = true;
                }
            }
            out.plain += s.front();
            s.remove_prefix(1);
        }
    }
    if (!anyDigit) return false;
    long exponent = 0;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        bool expNegative = false;
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            expNegative = s.front() == '-';
            s.remove_prefix(1);
        }
        if (s.empty() || !IsDigit(s.front())) return false;
        while (!s.empty() && IsDigit(s.front())) {
            // Further digits are still consumed; the value stops at 999999999 at most, which fits
            // a 32-bit long.
            if (exponent < 100000000) exponent = exponent * 10 + (s.front() - '0');   // saturates
            s.remove_prefix(1);
        }
        if (expNegative) exponent = -exponent;
        out.plain += 'e';
        out.plain += std::to_string(exponent);
    }
    if (!s.empty()) return false;
    out.zero = !sawNonZero;
    // The exponent shifts the digit count: 12.5e3 gives 2 + 3 = 5, and 0.001e-2 gives -2 - 2 = -4.
    out.magnitude = (wholeDigits > 0 ? wholeDigits : -leadingFractionZeros) + exponent;
    return true;
}

// The result is zeroed first, so each failing return leaves 0. Special symbols are tried before
// digits, because ScanDecimal would reject them.
template <typename T>
bool ParseFloating(std::string_view text, T& result, const NumberLocale& loc) {
    result = T(0);
    text = Trim(text);
    switch (ReadSpecial(text, loc)) {
        case Special::NaN: result = std::numeric_limits<T>::quiet_NaN(); return true;
        case Special::PositiveInfinity: result = std::numeric_limits<T>::infinity(); return true;
        case Special::NegativeInfinity: result = -std::numeric_limits<T>::infinity(); return true;
        case Special::None: break;
    }
    Scanned scanned;
    if (!ScanDecimal(text, loc, scanned)) return false;
    // All-zero text skips from_chars and keeps its sign, so "-0" gives negative zero.
    if (scanned.zero) {
        result = scanned.negative ? -T(0) : T(0);
        return true;
    }
    T value{};
    const char* first = scanned.plain.data();
    const char* last = first + scanned.plain.size();
    auto res = std::from_chars(first, last, value);
    // from_chars reports the same error for too large and too small, so the magnitude decides. For
    // a float, "1e50" has magnitude 51 and fails; "1e-60" has -59 and becomes zero. Both limits
    // lie far from 0, so the sign is enough.
    if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && std::isinf(value))) {
        if (scanned.magnitude > 0) return false;   // too large for the type
        result = scanned.negative ? -T(0) : T(0);  // too small: rounds to zero
        return true;
    }
    if (res.ec != std::errc() || res.ptr != last) return false;
    result = value;
    return true;
}

// Needs min of -9 or less and max of 9 or more, as its callers pass, so that limit - digit cannot
// wrap below zero.
bool ParseInteger(std::string_view text, std::int64_t& result, std::int64_t min, std::int64_t max,
                  const NumberLocale& loc) {
    result = 0;
    text = Trim(text);
    const bool negative = ConsumeSign(text, loc);
    if (text.empty()) return false;
    // Accumulate the magnitude as unsigned so the most negative value fits.
    std::uint64_t magnitude = 0;
    // Adding 1 before negating keeps the most negative value in range: for int, -(-2147483648 + 1)
    // is 2147483647, and the unsigned + 1 gives 2147483648.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(min + 1)) + 1u : static_cast<std::uint64_t>(max);
    for (char c : text) {
        if (!IsDigit(c)) return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying. With limit 2147483647 and magnitude 214748364, digit 7 allows
        // 214748364 and passes, digit 8 allows 214748363 and fails.
        if (magnitude > (limit - digit) / 10u) return false;
        magnitude = magnitude * 10u + digit;
    }
    if (negative) {
        // Negates magnitude - 1 and then subtracts 1, because a magnitude of 2^63 has no positive
        // int64 counterpart.
        result = magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1u) - 1;
    } else {
        result = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

std::string FormatMagnitude(std::uint64_t magnitude, bool negative, const NumberLocale& loc) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string out = negative ? loc.negativeSign : std::string();
    out.append(buf, res.ptr);
    return out;
}

} // namespace

const NumberLocale& NumberLocale::Invariant() { return KnownLocales()[0]; }
const NumberLocale& NumberLocale::CommaDecimal() { return KnownLocales()[1]; }

// The empty name matches the first table entry in the loop. The pointer refers to the shared table
// and is not the caller's to free.
const NumberLocale* NumberLocale::Find(std::string_view name) {
    if (EqualsIgnoreCase(name, "invariant")) return &Invariant();
    for (const NumberLocale& l : KnownLocales()) {
        if (EqualsIgnoreCase(l.name, name)) return &l;
    }
    return nullptr;
}

// Compares every field, so a known locale with one symbol changed is a different locale and
// SetLocale stores it separately.
bool operator==(const NumberLocale& a, const NumberLocale& b) {
    return a.name == b.name && a.decimalSeparator == b.decimalSeparator && a.groupSeparator == b.groupSeparator &&
           a.negativeSign == b.negativeSign && a.positiveSign == b.positiveSign && a.nanSymbol == b.nanSymbol &&
           a.positiveInfinitySymbol == b.positiveInfinitySymbol && a.negativeInfinitySymbol == b.negativeInfinitySymbol;
}

// The mutex orders writers; readers do not take it. Known and already interned locales are reused,
// so repeated switches do not grow the list.
void NumberText::SetLocale(const NumberLocale& locale) {
    LocaleState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const NumberLocale& known : KnownLocales()) {
        if (known == locale) {
            state.current.store(&known);
            return;
        }
    }
    for (const auto& interned : state.interned) {
        if (*interned == locale) {
            state.current.store(interned.get());
            return;
        }
    }
    // Stores a copy, so the caller's locale may go away afterwards. The pointer is published only
    // once the copy is complete.
    state.interned.push_back(std::make_unique<NumberLocale>(locale));
    state.current.store(state.interned.back().get());
}

// The reference stays usable after a later SetLocale, which redirects the pointer and leaves the
// old locale in place.
const NumberLocale& NumberText::GetLocale() { return *State().current.load(); }

std::string NumberText::Format(float value) { return Format(value, GetLocale()); }
std::string NumberText::Format(double value) { return Format(value, GetLocale()); }

std::string NumberText::Format(float value, const NumberLocale& locale) {
    return FormatGeneral(static_cast<double>(value), true, locale);
}
std::string NumberText::Format(double value, const NumberLocale& locale) { return FormatGeneral(value, false, locale); }
// Adds 1 before negating so that the smallest int64 does not overflow: -5 gives 4, then 5.
std::string NumberText::FormatInteger(std::int64_t value, const NumberLocale& locale) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    return FormatMagnitude(magnitude, negative, locale);
}

std::string NumberText::FormatUnsigned(std::uint64_t value, const NumberLocale& locale) {
    return FormatMagnitude(value, false, locale);
}

std::string NumberText::FormatFixed(float value, int decimals) { return FormatFixed(value, decimals, GetLocale()); }
std::string NumberText::FormatFixed(double value, int decimals) { return FormatFixed(value, decimals, GetLocale()); }
// The flag has to be true here: at 15 digits the float's binary error would show, as 0.1f is then
// 0.100000001490116.
std::string NumberText::FormatFixed(float value, int decimals, const NumberLocale& locale) {
    return FormatFixedDigits(static_cast<double>(value), true, decimals, locale);
}
std::string NumberText::FormatFixed(double value, int decimals, const NumberLocale& locale) {
    return FormatFixedDigits(value, false, decimals, locale);
}

bool NumberText::TryParse(std::string_view text, float& result) { return ParseFloating(text, result, GetLocale()); }
bool NumberText::TryParse(std::string_view text, double& result) { return ParseFloating(text, result, GetLocale()); }
bool NumberText::TryParse(std::string_view text, float& result, const NumberLocale& locale) {
    return ParseFloating(text, result, locale);
}
bool NumberText::TryParse(std::string_view text, double& result, const NumberLocale& locale) {
    return ParseFloating(text, result, locale);
}

bool NumberText::TryParse(std::string_view text, int& result) {
    std::int64_t wide = 0;
    // The int bounds are checked on the 64-bit value, so the cast below cannot lose anything.
    const bool ok = ParseInteger(text, wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                 GetLocale());
    result = ok ? static_cast<int>(wide) : 0;
    return ok;
}

bool NumberText::TryParse(std::string_view text, std::int64_t& result) { return TryParse(text, result, GetLocale()); }

bool NumberText::TryParse(std::string_view text, std::int64_t& result, const NumberLocale& locale) {
    return ParseInteger(text, result, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), locale);
}

} // namespace engine
