#pragma once
// URL-encoded form bodies and queries ("a=1&b=x+y"), decoded in the order sent.
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct Form {
    std::vector<std::pair<std::string, std::string>> fields;

    bool Has(const std::string& name) const;
    // The first value, "" when absent.
    std::string Get(const std::string& name) const;
};

// "+" is a space, "%XY" a byte; a "%" without two hexadecimal digits stays as it is. A field
// without "=" has an empty value; empty pieces between "&" are skipped.
Form DecodeForm(const std::string& text);
std::string DecodeComponent(const std::string& text);

} // namespace devserver
