#pragma once
// The customisation backup's journal: a plain sequence of key and value texts (7-bit length,
// UTF-8), appended one whole pair at a time and emptied by a successful upload. A torn tail
// (a crash during a write) is cut off when the file is opened. Not thread-safe: the store
// guards it with its writer lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ServerPrefsPair {
    std::string Key;
    std::string Value;
};

class ServerPrefsJournal {
public:
    // Opens (creating when absent) for reading and writing; null with the reason in error.
    static std::unique_ptr<ServerPrefsJournal> Open(const std::string& path, std::string& error);
    ~ServerPrefsJournal();
    ServerPrefsJournal(const ServerPrefsJournal&) = delete;
    ServerPrefsJournal& operator=(const ServerPrefsJournal&) = delete;

    std::int64_t Length() const { return length_; }
    bool Append(const ServerPrefsPair& pair, std::string& error);
    // Every pair from the start, in file order.
    bool ReadAll(std::vector<ServerPrefsPair>& pairs, std::string& error) const;
    bool Truncate(std::string& error);

    static std::vector<std::uint8_t> Encode(const ServerPrefsPair& pair);
    // The whole pairs at the start of bytes; wholeLength is where the last of them ends.
    static std::vector<ServerPrefsPair> Decode(const std::uint8_t* data, std::size_t size, std::size_t& wholeLength);

    // The journal's file name in folder for a user id; ids that could leave the folder
    // (separators, "..") are escaped.
    static std::string PathFor(const std::string& folder, const std::string& userId);

private:
    ServerPrefsJournal(int fd, std::int64_t length) : fd_(fd), length_(length) {}

    int fd_;
    std::int64_t length_;
};
