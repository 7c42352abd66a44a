#pragma once
// The effect shop: its garage button (the balance on "EffectCount", a tap asks the rig for the
// shop) and the effect items of its carousel, each storing its effect's name when chosen.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class CameraRotate;
class progressBarGUI;

class BuyEffect : public engine::Behaviour {
public:
    BuyEffect();
    BuyEffect(const BuyEffect& other);

    static constexpr const char* kPrefKey = "EffectPrefab";

    engine::Ref<engine::GameObject> cameraObj;   // receives "ShowBuyEffectGUI"

    // Nothing while the garage photo mode is open.
    void OnClick();
    void SetEffect(const std::string&) {}
    // "EffectCount" shows the effect balance.
    void UpdateLabel();

    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(cameraObj); }
};

class EffectButton : public engine::Behaviour {
public:
    EffectButton();
    EffectButton(const EffectButton& other);

    static engine::Ref<BuyEffect> buyButton;   // shared by every item, forgotten when one goes
    engine::Ref<EffectButton> Left, Right;     // keyboard neighbours
    engine::Ref<progressBarGUI> ppg;
    engine::Ref<CameraRotate> cameraRotate;
    std::string effect;

    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    void OnSelectItem();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void Hold(float seconds);
};
