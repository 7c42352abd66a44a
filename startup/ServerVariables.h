#pragma once
// Applying the server configuration's variables to the game's class-wide settings, row by
// row in a fixed order. An absent or empty value changes nothing.
#include <string>

class NetworkChecker;

namespace ServerVariables {

// Applies every row from GVariable::reply. A strict integer that does not parse stops at its
// row (the rows before it stay applied): false, with the reason in failure.
bool Apply(NetworkChecker& checker, std::string& failure);

// Dot-separated whole numbers compare number by number (1.9 < 1.10); anything else by text.
bool VersionIsLower(const std::string& version, const std::string& other);

// The lower-cased text equals "true".
bool IsTrue(const std::string& text);

} // namespace ServerVariables
