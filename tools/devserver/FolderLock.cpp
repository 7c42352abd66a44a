/*
 * Opens or creates a lock file in the data folder and takes a flock on it. The open descriptor in
 * fd_ is the hold on the folder, so closing it gives the folder up.
 */
#include "tools/devserver/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace devserver {

FolderLock::~FolderLock() { Release(); }

bool FolderLock::Acquire(const std::string& dir, std::string& error) {
    Release();
    const std::string path = (std::filesystem::path(dir) / "devserver.lock").string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since the close in Release may overwrite errno.
        const int why = errno;
        Release();
        error = why == EWOULDBLOCK ? "the data folder is in use by another stand-in: " + dir
                                   : "cannot lock the data folder " + dir + ": " + std::strerror(why);
        return false;
    }
    return true;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace devserver
