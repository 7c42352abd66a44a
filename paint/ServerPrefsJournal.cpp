/*
 * Stores pairs one after another in a file, with no header or count. Open reads what is there and
 * cuts off an incomplete last pair; from then on length_ marks where whole pairs end. Append
 * writes at that offset and advances it only on success, and ReadAll reads up to it. Nothing here
 * locks: ServerPrefs calls Append, ReadAll and Truncate under its writerMutex.
 */
#include "paint/ServerPrefsJournal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/BinaryIO.h"
#include "core/Debug.h"
#include "core/SafeFileName.h"

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// pwrite may store less than asked: if 60 of 100 bytes go out, the next turn writes 40 at an
// offset 60 higher. An interrupted call is repeated.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

bool ReadBytes(int fd, std::vector<std::uint8_t>& bytes, std::size_t size) {
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before size bytes, which also counts as a failure.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::unique_ptr<ServerPrefsJournal> ServerPrefsJournal::Open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Reason("open");
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Built before close, which may overwrite errno.
        error = Reason("fstat");
        ::close(fd);
        return nullptr;
    }
    // The journal owns the descriptor from here, so the later error returns close it through the
    // destructor.
    std::unique_ptr<ServerPrefsJournal> journal(new ServerPrefsJournal(fd, st.st_size));
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(fd, bytes, static_cast<std::size_t>(st.st_size))) {
        error = Reason("read");
        return nullptr;
    }
    std::size_t whole = 0;
    Decode(bytes.data(), bytes.size(), whole);
    // If the last whole pair ends at byte 40 of 52, the file is cut to 40 and the next Append
    // starts there.
    if (whole < bytes.size()) {
        Debug::LogError("ServerPrefs : the journal ends in a torn pair; cut at " + std::to_string(whole) + " of " +
                        std::to_string(bytes.size()) + " bytes");
        if (::ftruncate(fd, static_cast<off_t>(whole)) != 0) {
            error = Reason("ftruncate");
            return nullptr;
        }
        journal->length_ = static_cast<std::int64_t>(whole);
    }
    return journal;
}

ServerPrefsJournal::~ServerPrefsJournal() {
    if (fd_ >= 0) ::close(fd_);
}

bool ServerPrefsJournal::Append(const ServerPrefsPair& pair, std::string& error) {
    const auto bytes = Encode(pair);
    if (!WriteAll(fd_, bytes.data(), bytes.size(), static_cast<off_t>(length_))) {
        // The reason is taken before ftruncate can change errno. length_ stays put, so the next
        // Append starts at the same offset.
        error = Reason("write");
        // Never leaves half a pair behind.
        if (::ftruncate(fd_, static_cast<off_t>(length_)) != 0) error += "; " + Reason("ftruncate");
        return false;
    }
    length_ += static_cast<std::int64_t>(bytes.size());
    return true;
}

bool ServerPrefsJournal::ReadAll(std::vector<ServerPrefsPair>& pairs, std::string& error) const {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(fd_, bytes, static_cast<std::size_t>(length_))) {
        error = Reason("read");
        return false;
    }
    std::size_t whole = 0;
    pairs = Decode(bytes.data(), bytes.size(), whole);
    return true;
}

bool ServerPrefsJournal::Truncate(std::string& error) {
    if (::ftruncate(fd_, 0) != 0) {
        error = Reason("ftruncate");
        return false;
    }
    length_ = 0;
    return true;
}

std::vector<std::uint8_t> ServerPrefsJournal::Encode(const ServerPrefsPair& pair) {
    BinaryWriter w;
    w.WriteString(pair.Key);
    w.WriteString(pair.Value);
    return w.Take();
}

std::vector<ServerPrefsPair> ServerPrefsJournal::Decode(const std::uint8_t* data, std::size_t size,
                                                        std::size_t& wholeLength) {
    std::vector<ServerPrefsPair> pairs;
    BinaryReader r(data, size);
    wholeLength = 0;
    while (!r.AtEnd()) {
        ServerPrefsPair pair;
        pair.Key = r.ReadString();
        pair.Value = r.ReadString();
        if (!r.ok()) break;
        pairs.push_back(std::move(pair));
        // Advanced only after both strings were read, so a key whose value is cut short is not
        // counted.
        wholeLength = r.position();
    }
    return pairs;
}

// The id becomes part of a file name, hence SafeFileName.
std::string ServerPrefsJournal::PathFor(const std::string& folder, const std::string& userId) {
    return folder + "/" + SafeFileName(userId) + "_profile.data";
}
