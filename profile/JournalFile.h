#pragma once
// The journal file, open for appending. Each append is one whole entry: when it cannot be
// written completely the file is cut back to its length before, so a retry never leaves
// half an entry or a doubled one behind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

class JournalFile {
public:
    // Opens (creating when absent) for appending; null with the reason in error when it cannot.
    static std::unique_ptr<JournalFile> Open(const std::string& path, std::string& error);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    std::int64_t Length() const { return length_; }
    bool Append(const std::uint8_t* data, std::size_t size, std::string& error);
    // Hands what was appended since the last flush to the disk.
    bool Flush(std::string& error);
    void Close();

    // Reads a whole closed journal; false with the reason in error when it cannot.
    static bool ReadAll(const std::string& path, std::string& bytes, std::string& error);

    // Fault switches for tests: replace the system's write and read; null restores them.
    using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);
    static void SetWriteFunction(WriteFunction write);
    using ReadFunction = ssize_t (*)(int fd, void* data, std::size_t size);
    static void SetReadFunction(ReadFunction read);

private:
    JournalFile(int fd, std::int64_t length) : fd_(fd), length_(length) {}

    int fd_;
    std::int64_t length_;
    bool dirty_ = false;
    bool needsCut_ = false;
};
