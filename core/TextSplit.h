#pragma once
// Splits text at every occurrence of a separator; empty pieces are kept.
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitText(const std::string& text, std::string_view separator);
