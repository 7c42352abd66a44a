/*
 * Resolves member names against a ZDRefTable and moves floats through the accessors stored there.
 * A plain name is looked up on the object itself; a dotted one first fetches the outer member's
 * value, then repeats the lookup inside it. Lookup failures are logged and give 0 or no change.
 * The object pointer must be of the class the table describes, since the accessors cast it without
 * checking.
 */
#include "core/ZDRef.h"

#include <map>

#include "core/Debug.h"

namespace {

// Returns the first usable entry in table order. An entry with the right name that fails a test is
// skipped, not treated as a failure, so a later one can still match. Inherited properties are
// reachable, inherited fields are not.
const ZDRefMember* FindMember(const ZDRefTable* table, const std::string& name, ZDRefMember::Kind kind) {
    if (!table) return nullptr;
    for (const ZDRefMember& m : table->members) {
        if (m.kind != kind || m.name != name) continue;
        if (kind == ZDRefMember::Kind::Field && !m.declaredHere) continue;
        if (kind == ZDRefMember::Kind::Property && !(m.canRead && m.canWrite)) continue;
        return &m;
    }
    return nullptr;
}

// One level: a read-write float property, else a field declared by the type itself.
const ZDRefMember* FloatMember(const ZDRefTable* table, const std::string& name, bool& notFloat) {
    notFloat = false;
    // A property of another type does not end the search: a float field with the same name is
    // still found. Only a non-float field sets notFloat.
    if (const ZDRefMember* p = FindMember(table, name, ZDRefMember::Kind::Property); p && p->isFloat) return p;
    const ZDRefMember* f = FindMember(table, name, ZDRefMember::Kind::Field);
    if (f && !f->isFloat) {
        notFloat = true;
        return nullptr;
    }
    return f;
}

// The first part of a path: a read-write property of any type, else an own field.
const ZDRefMember* PathMember(const ZDRefTable* table, const std::string& name) {
    if (const ZDRefMember* p = FindMember(table, name, ZDRefMember::Kind::Property)) return p;
    return FindMember(table, name, ZDRefMember::Kind::Field);
}

// Returns false and leaves both outputs alone when there is no dot. Parts after the second are
// dropped: "a.b.c" gives "a" and "b".
bool SplitPath(const std::string& path, std::string& first, std::string& second) {
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos) return false;
    first = path.substr(0, dot);
    const std::size_t next = path.find('.', dot + 1);
    second = path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
    return true;
}

// For a member held by value the result points into the std::any itself, so the caller must keep
// that value alive while using the pointer. A null reference or a member without a target gives
// null, which the callers report as not found.
void* TargetOf(const ZDRefMember& m, std::any& value) {
    return m.target && value.has_value() ? m.target(value) : nullptr;
}

} // namespace

float ZDRef::GetObjectFValue(const void* object, const ZDRefTable* members, const std::string& name) {
    bool notFloat = false;
    const ZDRefMember* m = object ? FloatMember(members, name, notFloat) : nullptr;
    if (notFloat) {
        Debug::LogError("property value not float");
        return 0;
    }
    if (!m) {
        Debug::LogError("float property not found : " + name);
        return 0;
    }
    // The cast relies on isFloat being set only where get yields a float; a mismatch would throw
    // std::bad_any_cast.
    return std::any_cast<float>(m->get(object));
}

void ZDRef::SetObjectFValue(void* object, const ZDRefTable* members, const std::string& name, float value) {
    bool notFloat = false;
    const ZDRefMember* m = object ? FloatMember(members, name, notFloat) : nullptr;
    if (notFloat) {
        Debug::LogError("property value not float");
        return;
    }
    if (!m || !m->set) {
        Debug::LogError("float property not found");
        return;
    }
    m->set(object, std::any(value));
}

float ZDRef::GetObjectFValue(const ZDRefObject& object, const std::string& name) {
    return GetObjectFValue(&object, &object.RefMembers(), name);
}

void ZDRef::SetObjectFValue(ZDRefObject& object, const std::string& name, float value) {
    SetObjectFValue(&object, &object.RefMembers(), name, value);
}

float ZDRef::GetComponentFValue(const ZDRefObject& component, const std::string& name) {
    std::string first, second;
    if (!SplitPath(name, first, second)) return GetObjectFValue(component, name);
    const ZDRefMember* outer = PathMember(&component.RefMembers(), first);
    if (!outer) {
        Debug::LogError("float property not found : " + name);
        return 0;
    }
    // Kept in a local because the pointer taken from it on the next line may lead into it.
    std::any value = outer->get(&component);
    return GetObjectFValue(TargetOf(*outer, value), outer->valueMembers, second);
}

void ZDRef::SetComponentFValue(ZDRefObject& component, const std::string& name, float value) {
    std::string first, second;
    if (!SplitPath(name, first, second)) {
        SetObjectFValue(component, name, value);
        return;
    }
    const ZDRefMember* outer = PathMember(&component.RefMembers(), first);
    if (!outer) {
        Debug::LogError("float property not found : " + name);
        return;
    }
    // For "spring.damper", held is a copy of spring; damper changes in that copy, and nothing
    // reaches the component until the copy is written back.
    std::any held = outer->get(&component);
    SetObjectFValue(TargetOf(*outer, held), outer->valueMembers, second, value);
    // Runs even when the inner name was not found, so a property's setter is still called, with
    // the value just read. For a reference member the object has already changed, and the same
    // pointer is stored again.
    if (outer->set) outer->set(&component, held);
}

// Lists properties before fields, each in table order. Inherited members are left out, although an
// inherited property can still be read or written by name.
std::vector<std::string> ZDRef::GetAllObjFloats(const void* object, const ZDRefTable* members) {
    std::vector<std::string> names;
    if (!object || !members) return names;
    for (auto kind : {ZDRefMember::Kind::Property, ZDRefMember::Kind::Field}) {
        for (const ZDRefMember& m : members->members) {
            if (m.kind != kind || !m.declaredHere || !m.isFloat) continue;
            if (kind == ZDRefMember::Kind::Property && !(m.canRead && m.canWrite)) continue;
            names.push_back(m.name);
        }
    }
    return names;
}

std::vector<std::string> ZDRef::GetAllObjFloats(const ZDRefObject& object) {
    return GetAllObjFloats(&object, &object.RefMembers());
}

std::vector<std::string> ZDRef::GetAllFloats(const ZDRefObject& component) {
    std::vector<std::string> names;
    for (auto kind : {ZDRefMember::Kind::Property, ZDRefMember::Kind::Field}) {
        for (const ZDRefMember& m : component.RefMembers().members) {
            if (m.kind != kind || !m.declaredHere) continue;
            if (m.isFloat) {
                names.push_back(m.name);
                continue;
            }
            if (!m.canRead) continue;
            // Listing calls the getter of every non-float readable member, so any side effects of
            // those getters happen here. Expansion stops at one level, matching the two-part
            // paths.
            std::any value = m.get(&component);
            for (const std::string& inner : GetAllObjFloats(TargetOf(m, value), m.valueMembers))
                names.push_back(m.name + "." + inner);
        }
    }
    return names;
}

namespace {

std::map<std::type_index, const ZDRefTable*>& Registry() {
    // Built on the first call, so a registration made during static initialisation does not depend
    // on the order in which files are initialised.
    static std::map<std::type_index, const ZDRefTable*> registry;
    return registry;
}

} // namespace

// Keeps only the pointer, so the table must outlive its registration. Registering a type again
// replaces its table, and null removes it.
void ZDRefRegistry::Register(std::type_index type, const ZDRefTable* table) {
    if (table) Registry()[type] = table;
    else Registry().erase(type);
}

const ZDRefTable* ZDRefRegistry::Find(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second;
}
