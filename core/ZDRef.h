#pragma once
// Named float members of components, read and written by name or through a two-part
// path ("spring.damper": member damper of the value held in member spring). Classes
// list their members in a table; values pass as std::any copies, so a nested value
// is read, changed and written back whole.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {
struct Color;
struct Vector2;
struct Vector3;
struct Vector4;
struct Rect;
class Object;
template <class T>
class Ref;
} // namespace engine

class ZDRefTable;
class ZDRefObject;

// What a member holds, for callers that store values by kind. Enumerations pass as int and
// references as engine::Ref<engine::Object>.
enum class ZDRefValueKind { None, Int, Bool, Float, Color, String, Vector2, Vector3, Vector4, Rect, Object, Enum };

namespace zdref_detail {
template <class V>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<engine::Ref<U>> : std::true_type {};

template <class V>
constexpr ZDRefValueKind KindOf() {
    if constexpr (std::is_same_v<V, bool>) return ZDRefValueKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return ZDRefValueKind::Int;
    else if constexpr (std::is_same_v<V, float>) return ZDRefValueKind::Float;
    else if constexpr (std::is_same_v<V, engine::Color>) return ZDRefValueKind::Color;
    else if constexpr (std::is_same_v<V, std::string>) return ZDRefValueKind::String;
    else if constexpr (std::is_same_v<V, engine::Vector2>) return ZDRefValueKind::Vector2;
    else if constexpr (std::is_same_v<V, engine::Vector3>) return ZDRefValueKind::Vector3;
    else if constexpr (std::is_same_v<V, engine::Vector4>) return ZDRefValueKind::Vector4;
    else if constexpr (std::is_same_v<V, engine::Rect>) return ZDRefValueKind::Rect;
    else if constexpr (IsRef<V>::value) return ZDRefValueKind::Object;
    else if constexpr (std::is_enum_v<V>) return ZDRefValueKind::Enum;
    else return ZDRefValueKind::None;
}
} // namespace zdref_detail

struct ZDRefMember {
    enum class Kind { Property, Field };
    std::string name;
    Kind kind = Kind::Field;
    ZDRefValueKind valueKind = ZDRefValueKind::None;
    bool isFloat = false;
    bool canRead = true;
    bool canWrite = true;
    bool declaredHere = true;                    // false: declared by a base class
    const ZDRefTable* valueMembers = nullptr;    // members of the value's type, when it has any
    std::function<std::any(const void*)> get;
    std::function<void(void*, const std::any&)> set;
    // The object inside a value read by get; null when the member holds no object.
    std::function<void*(std::any&)> target;
};

class ZDRefTable {
public:
    std::vector<ZDRefMember> members;   // in declaration order
    // The described class inside an engine object, as the address the members take; null when
    // the object is not of that class (or the class is no engine object).
    std::function<void*(engine::Object*)> fromObject;
};

// Builds the table of class T.
template <class T>
class ZDRefTableOf {
public:
    ZDRefTableOf() {
        table_.fromObject = [](engine::Object* object) -> void* {
            if constexpr (std::is_base_of_v<engine::Object, T>) return dynamic_cast<T*>(object);
            else return nullptr;
        };
    }

    // Members registered after this call are declared by a base class of T.
    ZDRefTableOf& FromBase() { declaredHere_ = false; return *this; }

    ZDRefTableOf& Field(std::string name, float T::*m) {
        ZDRefMember r = Make(std::move(name), ZDRefMember::Kind::Field, true);
        r.valueKind = ZDRefValueKind::Float;
        r.get = [m](const void* o) { return std::any(static_cast<const T*>(o)->*m); };
        r.set = [m](void* o, const std::any& v) { static_cast<T*>(o)->*m = std::any_cast<float>(v); };
        return Push(std::move(r));
    }

    // A field holding a value (a struct, or any type without float members).
    template <class V>
    ZDRefTableOf& Field(std::string name, V T::*m, const ZDRefTable* valueMembers = nullptr) {
        ZDRefMember r = Make(std::move(name), ZDRefMember::Kind::Field, false);
        r.valueMembers = valueMembers;
        r.valueKind = zdref_detail::KindOf<V>();
        if constexpr (std::is_enum_v<V>) {
            r.get = [m](const void* o) { return std::any(static_cast<int>(static_cast<const T*>(o)->*m)); };
            r.set = [m](void* o, const std::any& v) { static_cast<T*>(o)->*m = static_cast<V>(std::any_cast<int>(v)); };
        } else {
            r.get = [m](const void* o) { return std::any(static_cast<const T*>(o)->*m); };
            r.set = [m](void* o, const std::any& v) { static_cast<T*>(o)->*m = std::any_cast<V>(v); };
            r.target = [](std::any& v) -> void* { return std::any_cast<V>(&v); };
        }
        return Push(std::move(r));
    }

    // A property through accessors (members of a base class, getters returning references);
    // a null setter makes it read-only.
    template <class V>
    ZDRefTableOf& Accessor(std::string name, std::function<V(const T&)> getter, std::function<void(T&, V)> setter) {
        ZDRefMember r = Make(std::move(name), ZDRefMember::Kind::Property, std::is_same_v<V, float>);
        r.valueKind = zdref_detail::KindOf<V>();
        r.canWrite = static_cast<bool>(setter);
        r.get = [getter](const void* o) { return std::any(getter(*static_cast<const T*>(o))); };
        if (setter) r.set = [setter](void* o, const std::any& v) { setter(*static_cast<T*>(o), std::any_cast<V>(v)); };
        return Push(std::move(r));
    }

    // A field holding a reference to an object (may be null).
    template <class V>
    ZDRefTableOf& Field(std::string name, V* T::*m, const ZDRefTable* valueMembers) {
        ZDRefMember r = Make(std::move(name), ZDRefMember::Kind::Field, false);
        r.valueMembers = valueMembers;
        r.get = [m](const void* o) { return std::any(static_cast<const T*>(o)->*m); };
        r.set = [m](void* o, const std::any& v) { static_cast<T*>(o)->*m = std::any_cast<V*>(v); };
        r.target = [](std::any& v) -> void* { return *std::any_cast<V*>(&v); };
        return Push(std::move(r));
    }

    // A float property; a null setter makes it read-only.
    ZDRefTableOf& Property(std::string name, float (T::*getter)() const, void (T::*setter)(float)) {
        ZDRefMember r = Make(std::move(name), ZDRefMember::Kind::Property, true);
        r.valueKind = ZDRefValueKind::Float;
        r.canWrite = setter != nullptr;
        r.get = [getter](const void* o) { return std::any((static_cast<const T*>(o)->*getter)()); };
        if (setter) r.set = [setter](void* o, const std::any& v) { (static_cast<T*>(o)->*setter)(std::any_cast<float>(v)); };
        return Push(std::move(r));
    }

    template <class V>
    ZDRefTableOf& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V),
                           const ZDRefTable* valueMembers = nullptr) {
        ZDRefMember r = Make(std::move(name), ZDRefMember::Kind::Property, false);
        r.canWrite = setter != nullptr;
        r.valueMembers = valueMembers;
        r.valueKind = zdref_detail::KindOf<V>();
        r.get = [getter](const void* o) { return std::any((static_cast<const T*>(o)->*getter)()); };
        if (setter) r.set = [setter](void* o, const std::any& v) { (static_cast<T*>(o)->*setter)(std::any_cast<V>(v)); };
        r.target = [](std::any& v) -> void* { return std::any_cast<V>(&v); };
        return Push(std::move(r));
    }

    const ZDRefTable& table() const { return table_; }
    operator const ZDRefTable&() const { return table_; }

private:
    ZDRefMember Make(std::string name, ZDRefMember::Kind kind, bool isFloat) const {
        ZDRefMember r;
        r.name = std::move(name);
        r.kind = kind;
        r.isFloat = isFloat;
        r.declaredHere = declaredHere_;
        return r;
    }
    ZDRefTableOf& Push(ZDRefMember r) {
        table_.members.push_back(std::move(r));
        return *this;
    }

    ZDRefTable table_;
    bool declaredHere_ = true;
};

// Tables by run-time type, for objects that do not carry their own (engine classes); filled
// by the game at start.
class ZDRefRegistry {
public:
    static void Register(std::type_index type, const ZDRefTable* table);
    template <class T>
    static void Register(const ZDRefTable* table) { Register(std::type_index(typeid(T)), table); }
    static const ZDRefTable* Find(std::type_index type);
};

// Implemented by classes whose members ZDRef reaches.
class ZDRefObject {
public:
    virtual ~ZDRefObject() = default;
    virtual const ZDRefTable& RefMembers() const = 0;
};

class ZDRef {
public:
    static float GetComponentFValue(const ZDRefObject& component, const std::string& name);
    static void SetComponentFValue(ZDRefObject& component, const std::string& name, float value);
    static float GetObjectFValue(const ZDRefObject& object, const std::string& name);
    static void SetObjectFValue(ZDRefObject& object, const std::string& name, float value);
    static std::vector<std::string> GetAllFloats(const ZDRefObject& component);
    static std::vector<std::string> GetAllObjFloats(const ZDRefObject& object);

    // The same on any object described by a table.
    static float GetObjectFValue(const void* object, const ZDRefTable* members, const std::string& name);
    static void SetObjectFValue(void* object, const ZDRefTable* members, const std::string& name, float value);
    static std::vector<std::string> GetAllObjFloats(const void* object, const ZDRefTable* members);
};
