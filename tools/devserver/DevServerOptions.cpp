/*
 * Turns the command line into DevServerOptions, reading from left to right and stopping at the
 * first argument it can't accept. Options not given keep the values out came with, and a repeated
 * one takes its last value. After a failure out may already hold the options read before it.
 */
#include "tools/devserver/DevServerOptions.h"

#include <charconv>

namespace devserver {

namespace {
// The whole text must be a number: "80x" stops before the end, while "" and "+80" don't parse at
// all. "-1" parses but is out of range, so the value that means no service can't be typed; leaving
// the option out gives it. On failure port is unchanged.
bool ParsePort(const std::string& text, int& port) {
    int value = -1;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value > 65535) return false;
    port = value;
    return true;
}
} // namespace

const char* Usage() { return "usage: devserver [--port P] [--data DIR] [--settings-out FILE] [--room-port R] [--im-port I] [--chat-port C]\n"; }

bool ParseOptions(int argc, const char* const* argv, DevServerOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop doesn't read it as an option. Whatever comes next
        // is taken, even text that starts with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--port") {
            if (!value(v)) return false;
            if (!ParsePort(v, out.port)) {
                error = "--port takes a number from 0 to 65535";
                return false;
            }
        } else if (arg == "--room-port") {
            if (!value(v)) return false;
            if (!ParsePort(v, out.roomPort)) {
                error = "--room-port takes a number from 0 to 65535";
                return false;
            }
        } else if (arg == "--im-port") {
            if (!value(v)) return false;
            if (!ParsePort(v, out.imPort)) {
                error = "--im-port takes a number from 0 to 65535";
                return false;
            }
        } else if (arg == "--chat-port") {
            if (!value(v)) return false;
            if (!ParsePort(v, out.chatPort)) {
                error = "--chat-port takes a number from 0 to 65535";
                return false;
            }
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--settings-out") {
            if (!value(out.settingsOut)) return false;
        } else if (arg == "--help" || arg == "-h") {
            // The empty error is how the caller tells a request for help from a mistake.
            error = "";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

} // namespace devserver
