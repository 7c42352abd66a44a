/*
 * Judges e-mail addresses with two PCRE2 expressions, one that finds the domain and one that tests
 * the whole address. IsValidEmail cuts the domain out, has DomainMapper turn it into ASCII, joins
 * the address again and matches it. A failed conversion travels back in the shared instance's
 * flag, so the flag is cleared before a new check. Match errors arrive as exceptions and end as a
 * logged false.
 */
#include "core/RegexUtilities.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <idn2.h>
#include <pcre2.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace QVStandardExt {
namespace {

// The domain part: the first "@" and everything after it.
constexpr const char* kDomainPattern = "(@)(.+)$";

// Conditions on a literal are written as look-ahead conditions.
constexpr const char* kAddressPattern =
    R"re(^(?(?=")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@)))re"
    R"re((?(?=\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-\w]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)re";

// Bounds the backtracking a hostile text can cause.
constexpr std::uint32_t kMatchLimit = 200000;

// Owns one compiled expression and its match context. A failed compile is only logged in the
// constructor and surfaces later as a throw from Match.
class Pattern {
public:
    Pattern(const char* source, std::uint32_t options) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, options, &error, &offset,
                              nullptr);
        if (!code_) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            engine::Logger::LogError(std::string("RegexUtilities : bad expression: ") +
                                     reinterpret_cast<const char*>(message));
        }
        context_ = pcre2_match_context_create(nullptr);
        // Without a context PCRE2 uses its default match limit, so a failed allocation here still
        // leaves Match usable.
        if (context_) pcre2_set_match_limit(context_, kMatchLimit);
    }
    ~Pattern() {
        pcre2_match_context_free(context_);
        pcre2_code_free(code_);
    }
    // A copy would free the same two handles twice.
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The match's group offsets (start, end pairs), empty when it does not match.
    // Errors (bad UTF-8, match limit) throw.
    std::vector<PCRE2_SIZE> Match(const std::string& text) const {
        if (!code_) throw std::runtime_error("expression not compiled");
        pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_, nullptr);
        if (!data) throw std::runtime_error("out of memory");
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, context_);
        std::vector<PCRE2_SIZE> groups;
        if (rc > 0) {
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
            groups.assign(ovector, ovector + 2 * rc);
        }
        // Freed ahead of the returns and the throw below, which would otherwise leak it.
        pcre2_match_data_free(data);
        if (rc == PCRE2_ERROR_NOMATCH) return {};
        if (rc < 0) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(rc, message, sizeof message);
            throw std::runtime_error(reinterpret_cast<const char*>(message));
        }
        return groups;
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_context* context_ = nullptr;
};

const Pattern& DomainPattern() {
    static const Pattern pattern(kDomainPattern, PCRE2_UTF);
    return pattern;
}

const Pattern& AddressPattern() {
    // UCP widens \w and \d to Unicode characters; CASELESS lets the a-z ranges take capitals.
    static const Pattern pattern(kAddressPattern, PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS);
    return pattern;
}

} // namespace

RegexUtilities RegexUtilities::util;

std::string RegexUtilities::DomainMapper(const std::string& domain) {
    // c_str() would end at the NUL, and the rest of the domain would go unconverted and unnoticed.
    if (domain.find('\0') != std::string::npos) {
        invalid = true;
        return domain;
    }
    char* ascii = nullptr;
    const int rc = idn2_to_ascii_8z(domain.c_str(), &ascii, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
    if (rc != IDN2_OK || !ascii) {
        invalid = true;
        idn2_free(ascii);
        return domain;
    }
    std::string result(ascii);
    idn2_free(ascii);
    return result;
}

bool RegexUtilities::IsValidEmail(const std::string& text) {
    if (text.empty()) return false;
    util.invalid = false;
    try {
        std::string address = text;
        const auto domain = DomainPattern().Match(text);
        if (!domain.empty()) {
            // Offsets 4 and 5 bound the second group, the text after the "@".
            const std::string name = text.substr(domain[4], domain[5] - domain[4]);
            address = text.substr(0, domain[0]) + "@" + util.DomainMapper(name) + text.substr(domain[1]);
        }
        if (util.invalid) return false;
        // A text without "@" gets here unchanged and fails, since both forms of the local part
        // require one.
        return !AddressPattern().Match(address).empty();
    } catch (const std::exception& e) {
        engine::Logger::LogException(std::string("RegexUtilities : ") + e.what());
        return false;
    }
}

} // namespace QVStandardExt
