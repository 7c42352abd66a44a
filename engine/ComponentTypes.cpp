/*
 * Pairs C++ types with short class names in one process-wide list and finds an object's component
 * through it. Names lose everything up to their last dot on the way in and again at lookup, so two
 * types whose names differ only in namespace share one short name.
 */
#include "engine/ComponentTypes.h"

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

struct Entry {
    std::string name;   // short
    std::type_index type;
};

// Built on first use, so a registration that runs during static initialisation finds the list
// ready.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

bool Matches(const Component& c, const std::string& shortName) {
    const std::type_index type(typeid(c));
    for (const Entry& e : Registry())
        if (e.type == type && e.name == shortName) return true;
    return false;
}

} // namespace

std::string ShortTypeName(const std::string& typeName) {
    const std::size_t dot = typeName.rfind('.');
    return dot == std::string::npos ? typeName : typeName.substr(dot + 1);
}

void ComponentTypes::Add(const std::string& name, std::type_index type) {
    const std::string shortName = ShortTypeName(name);
    // Drops only an exact repeat: a type may hold several names, and a name several types.
    for (const Entry& e : Registry())
        if (e.type == type && e.name == shortName) return;
    Registry().push_back({shortName, type});
}

bool ComponentTypes::Known(const std::string& typeName) {
    const std::string shortName = ShortTypeName(typeName);
    for (const Entry& e : Registry())
        if (e.name == shortName) return true;
    return false;
}

Component* ComponentTypes::Find(const GameObject* object, const std::string& typeName) {
    if (!object) return nullptr;
    const std::string shortName = ShortTypeName(typeName);
    for (const auto& c : object->components())
        if (c && Matches(*c, shortName)) return c.get();
    return nullptr;
}

} // namespace engine
