/*
 * Keeps one shared list of tuned components and reads or writes their float members by name.
 * Instance fills it from the stored resource on first use, and setObjectComponent adds to it. An
 * entry finds its scene component through component(), and Get, Set and addProperty then go
 * through ZDRef to the member.
 */
#include "car/vehicle/ComponentTunningList.h"

#include "car/vehicle/CarRefMembers.h"
#include "core/Debug.h"
#include "core/ZDRef.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

using Entry = ComponentTunningList::ObjectCompnent;

// Statics of one source file are initialised in the order written, so both parts must stay above
// mlFullFileName, which joins them.
const std::string ComponentTunningList::mlPath = "Assets/Resources";
const std::string ComponentTunningList::mlFileName = "componentTunningList";
const std::string ComponentTunningList::mlFullFileName =
    ComponentTunningList::mlPath + "/" + ComponentTunningList::mlFileName + ".asset";

std::unique_ptr<ComponentTunningList>& ComponentTunningList::Slot() {
    static std::unique_ptr<ComponentTunningList> instance;
    return instance;
}

ComponentTunningList& ComponentTunningList::Instance() {
    std::unique_ptr<ComponentTunningList>& slot = Slot();
    if (!slot) {
        RegisterCarComponentTypes();
        slot = std::make_unique<ComponentTunningList>();
        // Entries are cloned into a new list, so tuning at run time leaves the loaded resource as
        // it was; with no resource the list starts empty.
        if (auto stored = engine::Resources::Load<ComponentTunningList>(mlFileName))
            for (const Entry& e : stored->objectsComponents) slot->objectsComponents.push_back(e.Clone());
    }
    return *slot;
}

// References obtained from Instance, and any PropertyRef on its entries, dangle after this.
void ComponentTunningList::ResetInstance() { Slot().reset(); }

int ComponentTunningList::getObjectComponent(const std::string& typeName, const std::string& objectPath) {
    const auto& entries = Instance().objectsComponents;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == typeName && entries[i].fullPathObject == objectPath) return static_cast<int>(i);
    return -1;
}

// Adding may reallocate the vector and leave earlier entry references dangling. Keep the returned
// index instead, which stays good as long as no entry is removed.
int ComponentTunningList::setObjectComponent(const std::string& typeName, const std::string& objectPath) {
    const int found = getObjectComponent(typeName, objectPath);
    if (found >= 0) return found;
    Entry e;
    e.name = typeName;
    e.fullPathObject = objectPath;
    auto& entries = Instance().objectsComponents;
    entries.push_back(std::move(e));
    return static_cast<int>(entries.size()) - 1;
}

engine::Component* Entry::component() {
    // A live cached reference skips the scene search; once it reads null, the object is looked up
    // again by path and type name.
    if (engine::Component* c = objectComponent.get()) return c;
    engine::GameObject* object = fullPathObject.empty() ? nullptr : engine::GameObject::Find(fullPathObject);
    engine::Component* c = object ? engine::ComponentTypes::Find(object, name) : nullptr;
    if (!c) return nullptr;
    objectComponent = engine::Ref<engine::Component>(c);
    if (const auto* ref = dynamic_cast<const ZDRefObject*>(c)) floatProperies = ZDRef::GetAllFloats(*ref);
    return c;
}

const ComponentTunningList::ComponentProperty* Entry::Find(const std::string& property) const {
    for (const ComponentProperty& p : propertys)
        if (p.name == property) return &p;
    return nullptr;
}

float Entry::Get(const std::string& property) {
    auto* ref = dynamic_cast<ZDRefObject*>(component());
    if (!ref) {
        Debug::LogError("objetc is null");
        return 0.0f;
    }
    // Only properties added to the entry can be reached, even if the component has the member. The
    // returned 0 could be a real value, so the log tells them apart.
    if (!Find(property)) {
        Debug::LogError("property not added");
        return 0.0f;
    }
    return ZDRef::GetComponentFValue(*ref, property);
}

void Entry::Set(const std::string& property, float value) {
    auto* ref = dynamic_cast<ZDRefObject*>(component());
    if (!ref) {
        Debug::LogError("objetc is null");
        return;
    }
    if (!Find(property)) {
        Debug::LogError("property not added");
        return;
    }
    ZDRef::SetComponentFValue(*ref, property, value);
}

bool Entry::addProperty(const std::string& property) {
    auto* ref = dynamic_cast<ZDRefObject*>(component());
    if (!ref) {
        Debug::LogError("objetc is null");
        return false;
    }
    const float value = ZDRef::GetComponentFValue(*ref, property);
    ComponentProperty p;
    p.name = property;
    p.initValue = value;
    p.startValue = value;
    // A member now at 2.5 gets the range 2.5 to 3.5; slidValue stays 0.
    p.endValue = value + 1.0f;
    propertys.push_back(std::move(p));
    return true;
}

// The resolved component and floatProperies are left out, so the copy resolves again on first use;
// isFloaded and selectedProp return to their defaults.
Entry Entry::Clone() const {
    Entry e;
    e.name = name;
    e.fullPathObject = fullPathObject;
    e.propertys = propertys;
    return e;
}

ComponentTunningList::PropertyRef::operator float() const { return owner_.Get(name_); }

ComponentTunningList::PropertyRef& ComponentTunningList::PropertyRef::operator=(float value) {
    owner_.Set(name_, value);
    return *this;
}
