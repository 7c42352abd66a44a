#pragma once
// The single-player level loader. So far it only records what it was asked to load; the
// scene flow builds the shutter and the load.
#include <string>
#include <vector>

class ProgressLoadingLevel {
public:
    struct Request {
        std::string levelName;
        bool sync = false;
    };

    static void loadLevel(const std::string& levelName, bool sync);

    static std::vector<Request> requests;
};
