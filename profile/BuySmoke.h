#pragma once
// The tyre-smoke shop: its garage button (the balance on "SmokeCount", a tap asks the rig for
// the shop), the shop's two preview tyres, and the colour items of its carousel.
#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class CameraRotate;
class progressBarGUI;

class BuySmoke : public engine::Behaviour {
public:
    BuySmoke();
    BuySmoke(const BuySmoke& other);

    static constexpr const char* kPrefKey = "SmokeColor";

    engine::Ref<engine::GameObject> cameraObj;   // receives "ShowBuySmokeGUI"
    std::array<engine::Ref<engine::GameObject>, 2> tyres;

    // Nothing while the garage photo mode is open.
    void OnClick();
    void UpdateLabel();
    // Materials 1, 2, 3 of each preview tyre take colours 0, 2, 4; a missing colour or
    // material slot is skipped.
    void SettyresColor(const std::vector<engine::Color>& colors);
    // The stored choice, unpacked; none when empty or unreadable.
    static std::vector<engine::Color> StoredColors();
    static void StoreColors(const std::vector<engine::Color>& colors);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

// One choice of the smoke carousel: its progress bar's colours are the set it stores.
class ColorButton : public engine::Behaviour {
public:
    ColorButton();
    ColorButton(const ColorButton& other);

    static engine::Ref<BuySmoke> buyButton;   // shared by every item, forgotten when one goes
    engine::Ref<progressBarGUI> ppg;
    engine::Ref<CameraRotate> cameraRotate;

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
