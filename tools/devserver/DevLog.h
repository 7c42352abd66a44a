#pragma once
// The stand-in's log: one line per event on stderr, or into a sink tests set.
#include <functional>
#include <string>

namespace devserver {

void Log(const std::string& line);
// Null goes back to stderr.
void SetLogSink(std::function<void(const std::string&)> sink);

} // namespace devserver
