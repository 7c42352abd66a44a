#pragma once
// Whole-file reads and crash-safe replacing writes. Every write that replaces a file goes
// through Write: the bytes land in path + ".tmp" beside the target, are flushed to disk, and
// only then renamed over the target, so a crash leaves either the old file or the new one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFile {
public:
    // False (and a logged error) when any step fails; the target is then untouched.
    static bool Write(const std::string& path, std::string_view bytes);
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes);
    // With a file mode (e.g. 0600 for a user-only file), set from the temporary copy on (the
    // process's umask may take bits away, never add them).
    static bool Write(const std::string& path, std::string_view bytes, unsigned mode);

    // False when the file cannot be read; a missing file is not logged, other failures are.
    static bool ReadAll(const std::string& path, std::string& out);
    static bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out);

    static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }
};

} // namespace engine
