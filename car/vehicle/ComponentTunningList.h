#pragma once
// The live tuning list: which float members of which components (by type name and object
// path) a developer adjusts while the game runs, each with its initial value and slider range.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Ref.h"

namespace engine { class Component; }

class ComponentTunningList : public engine::Asset {
public:
    static const std::string mlPath;
    static const std::string mlFileName;
    static const std::string mlFullFileName;

    struct ComponentProperty {
        std::string name;   // a member, or "member.member"
        float initValue = 0.0f;
        float startValue = 0.0f;
        float endValue = 0.0f;
        float slidValue = 0.0f;
    };

    class ObjectCompnent;
    // One property of an entry, read and written like a float.
    class PropertyRef {
    public:
        PropertyRef(ObjectCompnent& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
        operator float() const;
        PropertyRef& operator=(float value);
    private:
        ObjectCompnent& owner_;
        std::string name_;
    };

    class ObjectCompnent {
    public:
        bool isFloaded = false;
        int selectedProp = 0;
        std::string name;             // component type; a dotted name's last part is the type
        std::string fullPathObject;   // scene path of the object
        engine::Ref<engine::Component> objectComponent;   // resolved, not stored
        std::vector<ComponentProperty> propertys;
        std::vector<std::string> floatProperies;

        // Resolves on demand; null when the object or component is missing.
        engine::Component* component();
        PropertyRef operator[](const std::string& property) { return PropertyRef(*this, property); }
        float Get(const std::string& property);
        void Set(const std::string& property, float value);
        // False (logged "objetc is null", nothing added) when the component does not resolve.
        bool addProperty(const std::string& property);
        ObjectCompnent Clone() const;

    private:
        const ComponentProperty* Find(const std::string& property) const;
    };

    std::vector<ObjectCompnent> objectsComponents;
    bool liveUpdate = true;

    static ComponentTunningList& Instance();
    // Forgets the instance; the next use starts again from the resource.
    static void ResetInstance();
    static int getObjectComponent(const std::string& typeName, const std::string& objectPath);
    static int setObjectComponent(const std::string& typeName, const std::string& objectPath);

private:
    static std::unique_ptr<ComponentTunningList>& Slot();
};
