#pragma once
// E-mail address check: the domain goes to its IDNA ASCII form, then the whole address
// must match one expression (quoted or dotted local part; IPv4 literal or dotted labels).
#include <string>

namespace QVStandardExt {

class RegexUtilities {
public:
    // Shared instance; its flag carries the domain conversion's failure into the match.
    // Main thread only.
    static RegexUtilities util;
    bool invalid = false;

    static bool IsValidEmail(const std::string& text);

private:
    std::string DomainMapper(const std::string& domain);
};

} // namespace QVStandardExt
