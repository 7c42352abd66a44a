/*
 * Owns a file descriptor opened for appending and keeps length_ equal to the end of the last whole
 * entry. Append adds bytes and, on failure, uses length_ as the point to cut back to; Flush later
 * syncs what was added, and Close gives up the descriptor. ReadAll stands apart: it opens the path
 * itself and needs no JournalFile object. Failures come back as false or null with a reason in
 * error.
 */
#include "profile/JournalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Null means the system call is used. Being atomic, it can be switched while another thread
// appends.
std::atomic<JournalFile::WriteFunction> writeFunction{nullptr};
std::atomic<JournalFile::ReadFunction> readFunction{nullptr};

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

} // namespace

void JournalFile::SetWriteFunction(WriteFunction write) { writeFunction = write; }
void JournalFile::SetReadFunction(ReadFunction read) { readFunction = read; }

bool JournalFile::ReadAll(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open " + path);
        return false;
    }
    const ReadFunction read = readFunction.load();
    std::string out;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read ? read(fd, buffer, sizeof buffer) : ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("cannot read " + path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Handed over at the end, so bytes keeps its old content on failure.
    bytes = std::move(out);
    return true;
}

std::unique_ptr<JournalFile> JournalFile::Open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot open " + path);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Reason("cannot read the length of " + path);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<JournalFile>(new JournalFile(fd, static_cast<std::int64_t>(info.st_size)));
}

JournalFile::~JournalFile() { Close(); }

// With length_ 100 and size 40, a write of 25 followed by an error leaves 125 bytes; the cut
// returns the file to 100, and length_ has not moved.
bool JournalFile::Append(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (fd_ < 0) {
        error = "the journal is closed";
        return false;
    }
    if (needsCut_) {   // an earlier half entry is still there
        if (::ftruncate(fd_, static_cast<off_t>(length_)) != 0) {
            error = Reason("cutting back a half-written entry failed");
            return false;
        }
        needsCut_ = false;
    }
    // Loaded once so that one entry goes through one function even if the switch changes midway.
    const WriteFunction write = writeFunction.load();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write ? write(fd_, data + done, size - done) : ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is built before ftruncate, which can overwrite errno.
            error = n < 0 ? Reason("journal write failed") : std::string("journal write wrote nothing");
            if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(length_)) != 0) {
                error += "; " + Reason("cutting back the half-written entry failed");
                needsCut_ = true;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    length_ += static_cast<std::int64_t>(size);
    dirty_ = true;
    return true;
}

bool JournalFile::Flush(std::string& error) {
    if (fd_ < 0 || !dirty_) return true;
    // A failed sync leaves dirty_ set, so the next Flush tries again.
    if (::fdatasync(fd_) != 0) {
        error = Reason("journal flush failed");
        return false;
    }
    dirty_ = false;
    return true;
}

void JournalFile::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}
