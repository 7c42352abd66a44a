#pragma once
// Components found by their type's name ("CarWheel", "Halvori4.WheelCollider"): types are
// registered under their class name, optionally with a dotted namespace; a lookup compares
// the last dotted part and takes the object's first component of such a type.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

class Component;
class GameObject;

class ComponentTypes {
public:
    template <class T>
    static void Register(const std::string& name) { Add(name, typeid(T)); }
    // Null when the object has no component of a type registered under that name.
    static Component* Find(const GameObject* object, const std::string& typeName);
    static bool Known(const std::string& typeName);

private:
    static void Add(const std::string& name, std::type_index type);
};

// The last dotted part of a type name ("Halvori4.WheelCollider" -> "WheelCollider").
std::string ShortTypeName(const std::string& typeName);

} // namespace engine
