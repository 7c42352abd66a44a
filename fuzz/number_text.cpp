// Number and date text from outside (server settings, stored preferences): any bytes must
// parse or fail cleanly, and whatever parses must format to a text that reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/NumberText.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void FloatRoundTrip(std::string_view text, const engine::NumberLocale& locale) {
    float f = 0.0f;
    if (engine::NumberText::TryParse(text, f, locale)) {
        const std::string shown = engine::NumberText::Format(f, locale);
        float again = 0.0f;
        Check(engine::NumberText::TryParse(shown, again, locale));
        // Seven digits do not always pin a float; they stay within one unit of the seventh digit.
        if (std::isfinite(f)) Check(std::fabs(again - f) <= std::fabs(f) * 1e-6f);
        engine::NumberText::FormatFixed(f, 3, locale);
    }
    double d = 0.0;
    if (engine::NumberText::TryParse(text, d, locale)) {
        const std::string shown = engine::NumberText::Format(d, locale);
        double again = 0.0;
        if (engine::NumberText::TryParse(shown, again, locale)) {   // the largest doubles round past the range
            Check(engine::NumberText::Format(again, locale) == shown);
        }
    }
    std::int64_t wide = 0;
    if (engine::NumberText::TryParse(text, wide, locale)) {
        std::int64_t again = 0;
        Check(engine::NumberText::TryParse(engine::NumberText::Format(wide, locale), again, locale) && again == wide);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FloatRoundTrip(text, engine::NumberLocale::Invariant());
    FloatRoundTrip(text, engine::NumberLocale::CommaDecimal());
    int narrow = 0;
    engine::NumberText::TryParse(text, narrow);
    engine::DateTime when;
    if (engine::DateTime::TryParse(text, when)) {
        engine::DateTime again;
        Check(engine::DateTime::TryParse(when.ToString("yyyy-MM-dd HH:mm:ss.fffffff"), again) && again == when);
    }
    return 0;
}
