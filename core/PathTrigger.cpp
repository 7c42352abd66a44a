/*
 * Keeps a registry of node lists shared by all triggers and keyed by lower-cased name. OnActivated
 * adds an entry, GetPath reads the live trigger while there is one, and OnDestroyed copies the
 * final nodes into the entry for later lookups. Entries leave only through ResetForTests.
 */
#include "core/PathTrigger.h"

#include <map>

#include "core/Debug.h"

namespace {

struct Registration {
    engine::Ref<PathTrigger> trigger;
    std::vector<engine::Vector3> lastNodes;   // kept when the trigger is destroyed
};

std::map<std::string, Registration>& Paths() {
    static std::map<std::string, Registration> paths;
    return paths;
}

// Folds A to Z and leaves other bytes alone: "Path_A" becomes "path_a".
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

void PathTrigger::OnActivated() {
    const std::string key = Lower(pathName);
    auto& paths = Paths();
    auto it = paths.find(key);
    if (it != paths.end()) {
        // Enabling the registered trigger again is quiet; another one under the same name is
        // logged and the existing entry stays.
        if (it->second.trigger.get() != this) Debug::LogError("PathTrigger : a path named " + pathName + " already exists");
        return;
    }
    paths.emplace(key, Registration{engine::Ref<PathTrigger>(this), nodes});
}

void PathTrigger::OnDestroyed() {
    for (auto& [name, registration] : Paths())
        if (registration.trigger.get() == this) registration.lastNodes = nodes;
}

void PathTrigger::OnZoneEnter(engine::Collider*) { Debug::Log(" onTrigger Enter"); }

void PathTrigger::OnZoneExit(engine::Collider*) { Debug::Log(" onTrigger Exit"); }

std::optional<std::vector<engine::Vector3>> PathTrigger::GetPath(const std::string& name) {
    auto& paths = Paths();
    auto it = paths.find(Lower(name));
    if (it == paths.end()) {
        Debug::Log("No path with that name exists! Are you sure you wrote it correctly?");
        return std::nullopt;
    }
    // Nodes are read at call time, so changes made after registration are seen.
    if (PathTrigger* live = it->second.trigger.get()) return live->nodes;
    return it->second.lastNodes;
}

void PathTrigger::ResetForTests() { Paths().clear(); }
