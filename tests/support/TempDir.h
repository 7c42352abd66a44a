#pragma once
// A fresh, uniquely named folder under the system temp dir for one test. While it lives it
// is the application's persistent data folder (its cache follows, below it), with the preference
// store dropped so nothing leaks between tests; it is removed at the end.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
