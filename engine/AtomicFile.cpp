/*
 * Writes whole files by way of a temporary beside the target, and reads whole files into a string
 * or byte vector. The public Write overloads all funnel into WriteBytes, the ReadAll overloads
 * into ReadInto; they differ only in buffer type and file mode. Each system call's failure ends
 * the operation with false and, except for a missing file on reading, a logged error. Nothing is
 * kept between calls.
 */
#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {
namespace {

std::string ErrorText(int err) { return std::strerror(err); }

void LogFailure(const std::string& what, const std::string& path, int err) {
    Logger::LogError("AtomicFile : " + what + " " + path + " failed: " + ErrorText(err));
}

// "a/b/c.txt" gives "a/b", "/c.txt" gives "/" and a bare "c.txt" gives "." for the current folder.
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may accept fewer bytes than asked, so this advances through the buffer until none are
// left; a call interrupted by a signal is simply repeated. err is set only when false is returned.
bool WriteFully(int fd, const char* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is durable only once the folder entry is on disk too; best effort.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: by now the new file already stands at its final name.
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool WriteBytes(const std::string& path, const char* data, std::size_t size, mode_t mode = 0644) {
    const std::string tmp = AtomicFile::TemporaryPathFor(path);
    // A leftover temporary (from a crash) is replaced; a fresh exclusive create never
    // writes through a link planted at the temporary's name.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        LogFailure("removing stale", tmp, errno);
        return false;
    }
    // O_EXCL needs the name to be free, which the unlink above provides. The mode applies from
    // creation, so the bytes never sit in a file with wider permissions.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        LogFailure("creating", tmp, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteFully(fd, data, size, err);
    // The flush must come before the rename; otherwise a crash could leave the new name pointing
    // at data that never reached the disk.
    if (!ok) {
        LogFailure("writing", tmp, err);
    } else if (::fsync(fd) != 0) {
        ok = false;
        LogFailure("flushing", tmp, errno);
    }
    // The close runs even after an earlier failure, so the descriptor is not leaked, but only a
    // first failure is logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        LogFailure("closing", tmp, errno);
    }
    // Source and target share a folder, so the rename swaps the directory entry in one step
    // instead of copying.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        LogFailure("renaming over", path, errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

// Any failure leaves out empty, and earlier contents are dropped even when the file is missing.
template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out) {
    out.clear();
    // Non-blocking open so a fifo at the path cannot stall us; reads of regular files ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) LogFailure("opening", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first because close may overwrite errno.
        int err = errno;
        ::close(fd);
        LogFailure("inspecting", path, err);
        return false;
    }
    // Opening a folder for reading succeeds, so the type has to be checked. Checking the
    // descriptor rather than the path guarantees that it describes the very file being read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Logger::LogError("AtomicFile : " + path + " is not a regular file");
        return false;
    }
    char chunk[64 * 1024];
    for (;;) {
        // Reads until end of file rather than trusting a size. A file of 150000 bytes typically
        // arrives as 65536, 65536 and 18928 bytes, then a 0 that ends the loop.
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            // Drops the chunks already gathered, so a caller cannot mistake part of a file for the
            // whole.
            out.clear();
            LogFailure("reading", path, err);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes) {
    return WriteBytes(path, bytes.data(), bytes.size());
}

bool AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, unsigned mode) {
    // Keeps only the permission bits: 04755 becomes 0755.
    return WriteBytes(path, bytes.data(), bytes.size(), static_cast<mode_t>(mode & 0777));
}

bool AtomicFile::ReadAll(const std::string& path, std::string& out) { return ReadInto(path, out); }

bool AtomicFile::ReadAll(const std::string& path, std::vector<std::uint8_t>& out) { return ReadInto(path, out); }

} // namespace engine
