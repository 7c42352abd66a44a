#include "startup/GamePrfileObject.h"

#include <typeindex>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "ui/UILabelDynamic.h"

const std::vector<std::string> GamePrfileObject::profiles{"Windows", "Mobile", "Web"};

namespace {

constexpr int kProfiles = 3;

// The list of a kind, as a length and an element reader/writer.
template <class F>
auto WithList(ObjectFold& fold, ZDRefValueKind kind, F&& f) {
    switch (kind) {
    case ZDRefValueKind::Int: return f(fold.ints);
    case ZDRefValueKind::Bool: return f(fold.bools);
    case ZDRefValueKind::Float: return f(fold.floats);
    case ZDRefValueKind::Color: return f(fold.colors);
    case ZDRefValueKind::String: return f(fold.strings);
    case ZDRefValueKind::Vector2: return f(fold.vector2s);
    case ZDRefValueKind::Vector3: return f(fold.vector3s);
    case ZDRefValueKind::Vector4: return f(fold.vector4s);
    case ZDRefValueKind::Rect: return f(fold.rects);
    case ZDRefValueKind::Object: return f(fold.gameobjects);
    case ZDRefValueKind::Enum: return f(fold.enums);
    case ZDRefValueKind::None: break;
    }
    return decltype(f(fold.ints))();
}

template <class V>
bool Holds(const std::any& value) {
    return value.type() == typeid(V);
}

// The members of the target's run-time type: its own table, else the registered one.
const ZDRefTable* TableOf(const engine::Object& target) {
    if (const auto* described = dynamic_cast<const ZDRefObject*>(&target)) return &described->RefMembers();
    return ZDRefRegistry::Find(std::type_index(typeid(target)));
}

// A writable property of that name, else a field of that name.
const ZDRefMember* WritableMember(const ZDRefTable& table, const std::string& name) {
    for (const auto& m : table.members)
        if (m.kind == ZDRefMember::Kind::Property && m.name == name && m.canWrite && m.set) return &m;
    for (const auto& m : table.members)
        if (m.kind == ZDRefMember::Kind::Field && m.name == name && m.canWrite && m.set) return &m;
    return nullptr;
}

} // namespace

const std::vector<std::string>& ObjectFold::profiles() { return GamePrfileObject::profiles; }

PropertyEnabled* ObjectFold::getProperty(const std::string& pname) {
    for (auto& p : properties)
        if (p.pName == pname) return &p;
    return nullptr;
}

bool ObjectFold::getPropertyEnable(const std::string& pname, const std::any& pvalue, ZDRefValueKind ptype) {
    if (PropertyEnabled* p = getProperty(pname)) return p->enabledValue;
    setPropertyEnable(pname, pvalue, ptype, false);
    return false;
}

void ObjectFold::setPropertyEnable(const std::string& pname, const std::any& pvalue, ZDRefValueKind ptype, bool val) {
    if (PropertyEnabled* p = getProperty(pname)) {
        p->enabledValue = val;
        return;
    }
    PropertyEnabled p;
    p.pName = pname;
    p.enabledValue = val;
    getPropertyMemory(p, pvalue, ptype);
    properties.push_back(std::move(p));
}

void ObjectFold::getPropertyMemory(PropertyEnabled& property, const std::any& pvalue, ZDRefValueKind ptype) {
    const auto reserve = [&](auto& list) {
        using V = typename std::decay_t<decltype(list)>::value_type;
        if (!Holds<V>(pvalue)) {
            Debug::LogWarning("GamePrfileObject : the value of " + property.pName + " does not fit its kind; nothing kept");
            return 0;
        }
        property.id = static_cast<int>(list.size());
        property.kind = ptype;
        for (int i = 0; i < kProfiles; ++i) list.push_back(std::any_cast<V>(pvalue));
        return 0;
    };
    if (ptype == ZDRefValueKind::None) return;
    WithList(*this, ptype, reserve);
}

std::any ObjectFold::getPropertyValue(const std::string& pname, int profileId, ZDRefValueKind ptype) const {
    auto* self = const_cast<ObjectFold*>(this);
    const PropertyEnabled* p = self->getProperty(pname);
    if (!p || ptype == ZDRefValueKind::None || p->kind != ptype || profileId < 0 || profileId >= kProfiles) return {};
    return WithList(*self, ptype, [&](auto& list) -> std::any {
        const std::size_t slot = static_cast<std::size_t>(p->id) + static_cast<std::size_t>(profileId);
        if (p->id < 0 || slot >= list.size()) return {};
        using V = typename std::decay_t<decltype(list)>::value_type;
        return std::any(static_cast<V>(list[slot]));
    });
}

bool ObjectFold::setPropertyValue(const std::string& pname, int profileId, const std::any& value) {
    PropertyEnabled* p = getProperty(pname);
    if (!p || p->kind == ZDRefValueKind::None || profileId < 0 || profileId >= kProfiles) return false;
    return WithList(*this, p->kind, [&](auto& list) {
        using V = typename std::decay_t<decltype(list)>::value_type;
        const std::size_t slot = static_cast<std::size_t>(p->id) + static_cast<std::size_t>(profileId);
        if (!Holds<V>(value) || p->id < 0 || slot >= list.size()) return false;
        list[slot] = std::any_cast<V>(value);
        return true;
    });
}

void ObjectFold::applyProperties(int profileId) {
    engine::Object* target = objectId.get();
    if (!target) return;
    const ZDRefTable* table = TableOf(*target);
    if (!table) return;
    // The members take the address of their own class, which need not be where the engine
    // object part sits.
    void* self = table->fromObject ? table->fromObject(target) : nullptr;
    if (!self) {
        Debug::LogWarning("GamePrfileObject : the members found do not belong to " + std::string(typeid(*target).name()) +
                          "; nothing applied");
        return;
    }
    for (const auto& p : properties) {
        if (!p.enabledValue) continue;
        const ZDRefMember* member = WritableMember(*table, p.pName);
        if (!member) continue;
        // A none value, a slot outside its list or a kind that does not fit is skipped.
        std::any value = getPropertyValue(p.pName, profileId, member->valueKind);
        if (!value.has_value()) {
            Debug::LogWarning("GamePrfileObject : " + p.pName + " has no value of its kind for profile " + std::to_string(profileId));
            continue;
        }
        if (member->valueKind == ZDRefValueKind::Object && !std::any_cast<engine::Ref<engine::Object>>(value).get()) continue;
        try {
            member->set(self, value);
        } catch (const std::bad_any_cast&) {
            Debug::LogWarning("GamePrfileObject : " + p.pName + " takes no value of this kind");
        }
    }
}

ObjectFold* GamePrfileObject::getFoldState(const engine::Object* obj) {
    for (auto& f : objectsFoldsState)
        if (f.objectId.get() == obj && obj) return &f;
    return nullptr;
}

ObjectFold* GamePrfileObject::setObjectFold(engine::Object* obj, bool val) {
    if (!obj) return nullptr;
    if (ObjectFold* f = getFoldState(obj)) {
        f->foldValue = val;
        return f;
    }
    ObjectFold fold;
    fold.objectId = engine::Ref<engine::Object>(obj);
    fold.foldValue = val;
    objectsFoldsState.push_back(std::move(fold));
    return &objectsFoldsState.back();
}

bool GamePrfileObject::getObjectFold(engine::Object* obj) {
    if (ObjectFold* f = getFoldState(obj)) return f->foldValue;
    setObjectFold(obj, true);
    return true;
}

bool GamePrfileObject::remFoldState(engine::Object* obj) {
    if (auto* transform = dynamic_cast<engine::Transform*>(obj)) remFoldState(transform->gameObject());
    std::erase_if(objectsFoldsState, [obj](const ObjectFold& f) { return f.objectId.get() == obj; });
    return false;
}

bool GamePrfileObject::getPropertyEnable(engine::Object* obj, const std::string& pname, const std::any& pvalue,
                                         ZDRefValueKind ptype) {
    ObjectFold* f = getFoldState(obj);
    return f ? f->getPropertyEnable(pname, pvalue, ptype) : false;
}

void GamePrfileObject::setPropertyEnable(engine::Object* obj, const std::string& pname, const std::any& pvalue,
                                         ZDRefValueKind ptype, bool val) {
    if (!obj) return;
    ObjectFold* f = getFoldState(obj);
    if (!f) f = setObjectFold(obj, true);
    f->setPropertyEnable(pname, pvalue, ptype, val);
}

bool GamePrfileObject::ValidProfile(int profileId) {
    if (profileId >= 0 && profileId < static_cast<int>(profiles.size())) return true;
    Debug::LogWarning("GamePrfileObject : no profile " + std::to_string(profileId) + "; nothing applied");
    return false;
}

void GamePrfileObject::applyProfile(int profileId) {
    if (!ValidProfile(profileId)) return;
    for (auto& f : objectsFoldsState)
        if (f.objectId) f.applyProperties(profileId);
}

void GamePrfileObject::applyProfile(int profileId, int type) {
    if (!ValidProfile(profileId)) return;
    const auto apply = [&](engine::Object* target) {
        if (ObjectFold* f = getFoldState(target)) f->applyProperties(profileId);
    };
    if (type == 0)
        for (auto& c : componentsLST) apply(c.get());
    else if (type == 1)
        for (auto& m : materialsLST) apply(m.get());
    else if (type == 2)
        for (auto& g : objectsLST) apply(g.get());
}

void GamePrfileObject::applyProfile(const std::string& name) {
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i] == name) return applyProfile(static_cast<int>(i));
}

std::string GamePrfileObject::PlatformProfile() {
    using engine::RuntimePlatform;
    switch (engine::Application::platform()) {
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhonePlayer: return "Mobile";
    case RuntimePlatform::WebGLPlayer: return "Web";
    default: return "Windows";
    }
}

void GamePrfileObject::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& c : componentsLST) map.Remap(c);
    for (auto& m : materialsLST) map.Remap(m);
    for (auto& g : objectsLST) map.Remap(g);
    for (auto& f : objectsFoldsState) {
        map.Remap(f.objectId);
        for (auto& g : f.gameobjects) map.Remap(g);
    }
}

void RegisterProfileTables() {
    static const ZDRefTable gameObject =
        ZDRefTableOf<engine::GameObject>()
            .Accessor<std::string>("name", [](const engine::GameObject& g) { return g.name(); },
                                   [](engine::GameObject& g, std::string v) { g.SetName(std::move(v)); })
            .Accessor<std::string>("tag", [](const engine::GameObject& g) { return g.tag(); },
                                   [](engine::GameObject& g, std::string v) { g.SetTag(std::move(v)); })
            .Accessor<int>("layer", [](const engine::GameObject& g) { return g.layer(); },
                           [](engine::GameObject& g, int v) { g.SetLayer(v); });
    static const ZDRefTable material =
        ZDRefTableOf<engine::Material>()
            .Accessor<engine::Color>("color", [](const engine::Material& m) { return m.color(); },
                                     [](engine::Material& m, engine::Color c) { m.SetColor(c); })
            .Accessor<int>("renderQueue", [](const engine::Material& m) { return m.renderQueue(); },
                           [](engine::Material& m, int q) { m.SetRenderQueue(q); });
    static const ZDRefTable labelDynamic =
        ZDRefTableOf<UILabelDynamic>().Accessor<std::string>(
            "TextKey", [](const UILabelDynamic& l) { return l.TextKey(); },
            [](UILabelDynamic& l, std::string key) { l.SetTextKey(key); });
    ZDRefRegistry::Register<UILabelDynamic>(&labelDynamic);
    ZDRefRegistry::Register<engine::GameObject>(&gameObject);
    ZDRefRegistry::Register<engine::Material>(&material);
}
