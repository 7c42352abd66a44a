#pragma once
// HUD notices that show for onScreenTime seconds and then hide: a title with a picture
// (TimedObject, which also tells "MAIN" "LaserOnPlayer") and a single label (TimerLabel).
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class UITextureDynamic;
namespace engine { class UILabel; }

class TimedObject : public engine::Behaviour {
public:
    float onScreenTime = 2.0f;
    engine::Ref<engine::UILabel> label;
    engine::Ref<UITextureDynamic> texture;
    std::vector<engine::Ref<engine::GameObject>> laserLookAtTarget;   // not used
    engine::Ref<engine::GameObject> MAIN;
    float elapsedTime = 0.0f;

    void Set(const std::string& title, const std::string& textureFile);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class TimerLabel : public engine::Behaviour {
public:
    float onScreenTime = 2.0f;
    engine::Ref<engine::UILabel> label;   // its own label when not set
    float elapsedTime = 0.0f;

    void Set(const std::string& value);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(label); }
};

// Colours of a HUD element hidden on touch end; no behaviour.
class HideUnhide : public engine::Behaviour {
public:
    bool hideOnTouchEnded = false;
    engine::Color hiddenColor;
    engine::Color visibleColor;
};
