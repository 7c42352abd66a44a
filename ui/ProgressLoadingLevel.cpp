#include "ui/ProgressLoadingLevel.h"

#include "core/Debug.h"

std::vector<ProgressLoadingLevel::Request> ProgressLoadingLevel::requests;

void ProgressLoadingLevel::loadLevel(const std::string& levelName, bool sync) {
    Debug::Log("loadLevel : " + levelName);
    requests.push_back({levelName, sync});
}
