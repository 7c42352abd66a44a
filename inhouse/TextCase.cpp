/*
 * Changes the letter case of UTF-8 text one code point at a time. ToLower and ToUpper decode, map
 * and encode through MapEach; ToTitleCase edits runs of letters in a decoded copy; ToSentenceCase
 * lowers the whole text and then raises the byte ranges that SentencePattern reports. The helpers
 * handle ASCII directly and ask a locale, created on first use, about the rest.
 */
#include "inhouse/TextCase.h"

// Must come before pcre2.h, which uses it to map the plain function names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <locale.h>
#include <pcre2.h>
#include <wctype.h>

#include <vector>

#include "engine/Log.h"
#include "engine/canvas/TextGenerator.h"

namespace QVStandardExt::Arabize {
namespace {

// The invariant Unicode character data of the C library; null when it is not installed,
// and then only ASCII letters change case.
locale_t UnicodeLocale() {
    // Initialised once even with several threads, so the warning is logged at most once. The
    // handle is passed to each call, which leaves the process's own locale untouched.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l) engine::Logger::LogWarning("TextCase : no Unicode character data, only ASCII letters change case");
        return l;
    }();
    return locale;
}

char32_t Upper(char32_t c) {
    // The two ASCII cases lie 32 apart: 'a' is 97 and 'A' is 65.
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    const locale_t l = UnicodeLocale();
    return l ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l)) : c;
}

char32_t Lower(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    const locale_t l = UnicodeLocale();
    return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l)) : c;
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const locale_t l = UnicodeLocale();
    // Without the locale no character beyond ASCII counts as a letter, so an accented one splits a
    // word in ToTitleCase.
    return l && iswalpha_l(static_cast<wint_t>(c), l);
}

bool IsSmall(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z';
    const locale_t l = UnicodeLocale();
    return l && iswlower_l(static_cast<wint_t>(c), l);
}

template <class Map>
std::string MapEach(const std::string& text, Map map) {
    std::vector<char32_t> cps;
    engine::DecodeUtf8(text, cps);
    std::string out;
    out.reserve(text.size());
    for (char32_t c : cps) engine::AppendUtf8(map(c), out);
    return out;
}

// Owns the compiled expression and its match data, hence no copies, which would free them twice.
// The match data is reused by every search, so searches on one object must not overlap.
class SentencePattern {
public:
    SentencePattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // Without PCRE2_UTF the dot would take a single byte, and a match could end inside a
        // multi-byte letter.
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(R"((^[a-z])|\.\s+(.))"), PCRE2_ZERO_TERMINATED,
                              PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
        if (!code_) engine::Logger::LogError("TextCase : sentence expression did not compile");
        if (code_) data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~SentencePattern() {
        // Both free functions accept null, which is what a failed compile leaves here.
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
    }
    SentencePattern(const SentencePattern&) = delete;
    SentencePattern& operator=(const SentencePattern&) = delete;

    // Byte ranges of the matches of valid UTF-8 text.
    template <class Each>
    void ForEachMatch(const std::string& text, Each each) {
        if (!code_ || !data_) return;
        PCRE2_SIZE start = 0;
        while (start <= text.size()) {
            // The whole text is passed with an offset, so ^ matches only at its very start and not
            // at each new search position. Skipping the UTF check requires valid input, which
            // ToSentenceCase ensures by passing re-encoded text.
            const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                                       PCRE2_NO_UTF_CHECK, data_, nullptr);
            if (rc < 0) return;
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
            each(ov[0], ov[1]);
            if (ov[1] <= start) return;   // the expression never matches empty text
            start = ov[1];
        }
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
};

} // namespace

std::string TextCase::ToLower(const std::string& text) { return MapEach(text, Lower); }

std::string TextCase::ToUpper(const std::string& text) { return MapEach(text, Upper); }

// "don't STOP" becomes "Don't STOP", and "McDONALD" becomes "Mcdonald" because of its small c.
// Apostrophes belong to the word but are passed over when looking for its first letter, so "'tis"
// becomes "'Tis".
std::string TextCase::ToTitleCase(const std::string& text) {
    std::vector<char32_t> cps;
    engine::DecodeUtf8(text, cps);
    std::size_t i = 0;
    while (i < cps.size()) {
        if (!IsLetter(cps[i]) && cps[i] != '\'') { ++i; continue; }
        std::size_t end = i;
        // In the loop below IsSmall stands left of ||, so end advances even once small is true.
        // Swapped, the short circuit would skip the increment and the loop would not end.
        bool small = false;
        while (end < cps.size() && (IsLetter(cps[end]) || cps[end] == '\'')) small = IsSmall(cps[end++]) || small;
        if (small) {
            bool first = true;
            for (std::size_t k = i; k < end; ++k) {
                if (!IsLetter(cps[k])) continue;
                cps[k] = first ? Upper(cps[k]) : Lower(cps[k]);
                first = false;
            }
        }
        i = end;
    }
    std::string out;
    out.reserve(text.size());
    for (char32_t c : cps) engine::AppendUtf8(c, out);
    return out;
}

// "HELLO. WORLD" is lowered to "hello. world", which matches at bytes 0 to 1 and 5 to 8; raising
// "h" and ". w" gives "Hello. World". The ranges are offsets into the lowered copy, whose length
// may differ from that of the input.
std::string TextCase::ToSentenceCase(const std::string& text) {
    static SentencePattern pattern;
    std::string lower = ToLower(text);
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    pattern.ForEachMatch(lower, [&](std::size_t begin, std::size_t end) { matches.emplace_back(begin, end); });
    if (matches.empty()) return lower;
    std::string out;
    out.reserve(lower.size());
    // Marks how much of the lowered text has been written; the stretches between matches are
    // copied unchanged.
    std::size_t copied = 0;
    for (const auto& [begin, end] : matches) {
        out.append(lower, copied, begin - copied);
        out += ToUpper(lower.substr(begin, end - begin));
        copied = end;
    }
    out.append(lower, copied, std::string::npos);
    return out;
}

} // namespace QVStandardExt::Arabize
