#pragma once
// A handle to a loaded (or loading) scene.
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int handle = 0;

    bool IsValid() const;
    const std::string& name() const;
    int buildIndex() const;
    bool isLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

} // namespace engine
