#pragma once
// One stand-in per data folder: an exclusive lock on a file in the folder, held while the
// stand-in runs and released by the system when its process ends, however it ends.
#include <string>

namespace devserver {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False with the reason when another stand-in holds the folder or the lock file cannot
    // be made.
    bool Acquire(const std::string& dir, std::string& error);
    void Release();

private:
    int fd_ = -1;
};

} // namespace devserver
