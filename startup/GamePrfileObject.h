#pragma once
// Alternative values of chosen members of engine objects (components, scene objects,
// materials), one per platform profile ("Windows", "Mobile", "Web"), written into the objects
// when a profile is applied. Members are reached through ZDRef tables.
#include <any>
#include <string>
#include <vector>

#include "core/ZDRef.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

namespace engine {
class Material;
}

struct PropertyEnabled {
    std::string pName;
    bool enabledValue = false;
    int id = 0;
    ZDRefValueKind kind = ZDRefValueKind::None;   // the list its slots are in
};

struct ObjectFold {
    static const std::vector<std::string>& profiles();

    engine::Ref<engine::Object> objectId;
    bool foldValue = false;
    std::vector<PropertyEnabled> properties;
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<float> floats;
    std::vector<engine::Color> colors;
    std::vector<std::string> strings;
    std::vector<engine::Vector2> vector2s;
    std::vector<engine::Vector3> vector3s;
    std::vector<engine::Vector4> vector4s;
    std::vector<engine::Rect> rects;
    std::vector<engine::Ref<engine::Object>> gameobjects;
    std::vector<int> enums;

    PropertyEnabled* getProperty(const std::string& pname);
    bool getPropertyEnable(const std::string& pname, const std::any& pvalue, ZDRefValueKind ptype);
    void setPropertyEnable(const std::string& pname, const std::any& pvalue, ZDRefValueKind ptype, bool val);
    void getPropertyMemory(PropertyEnabled& property, const std::any& pvalue, ZDRefValueKind ptype);
    // The stored value for the profile; empty when the property, its kind or its slot is not there.
    std::any getPropertyValue(const std::string& pname, int profileId, ZDRefValueKind ptype) const;
    void applyProperties(int profileId);
    // Values stored per profile, for the caller that fills them: false when nothing fits.
    bool setPropertyValue(const std::string& pname, int profileId, const std::any& value);
};

class GamePrfileObject : public engine::Behaviour {
public:
    static const std::vector<std::string> profiles;

    std::vector<engine::Ref<engine::Component>> componentsLST{engine::Ref<engine::Component>()};
    std::vector<engine::Ref<engine::Object>> materialsLST{engine::Ref<engine::Object>()};
    std::vector<engine::Ref<engine::GameObject>> objectsLST{engine::Ref<engine::GameObject>()};
    std::vector<ObjectFold> objectsFoldsState;

    ObjectFold* getFoldState(const engine::Object* obj);
    ObjectFold* setObjectFold(engine::Object* obj, bool val);
    bool getObjectFold(engine::Object* obj);
    bool remFoldState(engine::Object* obj);
    bool getPropertyEnable(engine::Object* obj, const std::string& pname, const std::any& pvalue, ZDRefValueKind ptype);
    void setPropertyEnable(engine::Object* obj, const std::string& pname, const std::any& pvalue, ZDRefValueKind ptype, bool val);

    void applyProfile(int profileId);
    void applyProfile(int profileId, int type);
    void applyProfile(const std::string& name);

    // The profile of the running platform: "Mobile" on phones, "Web" in the browser, else "Windows".
    static std::string PlatformProfile();

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Logged once a call: a profile id outside the list applies nothing.
    static bool ValidProfile(int profileId);
};

// The tables of the engine classes profiles reach (scene objects, materials).
void RegisterProfileTables();
