#pragma once
// A one-time "new" badge on a button: gone for good once clicked (a device-wide flag keyed by
// the element's path); the click still reaches the real button.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NewFeatureNotifecation : public engine::Behaviour {
public:
    static constexpr const char* kKeyPrefix = "notifecation_";

    NewFeatureNotifecation();
    NewFeatureNotifecation(const NewFeatureNotifecation&) = default;

    engine::Ref<engine::GameObject> button;
    std::string nameStr;

    // "Root/Parent/Element/" for an element.
    static std::string PathOf(const engine::GameObject* element);
    void OnClick();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
};
