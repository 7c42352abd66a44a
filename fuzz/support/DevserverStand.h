#pragma once
// What the server stand-in's fuzz targets share: a state folder and an open database kept for
// the whole run (removed at exit), and the input handed on one frame a line.
#include <functional>
#include <string>

namespace devserver {
class Database;
class StateStore;
}

namespace fuzz_support {

struct DevserverStand {
    devserver::StateStore& files;
    devserver::Database& db;
};

// Made by the first call, in the temporary folder as "<name>_<pid>", with the log silenced.
DevserverStand OpenDevserverStand(const std::string& name);

// Hands frame each line of text, the last one also when it is empty.
void ForEachLine(const std::string& text, const std::function<void(const std::string&)>& frame);

} // namespace fuzz_support
