#pragma once
// One helmet of the helmet market's carousel (its object is named after the helmet's
// resource): its spinning component (its own, else a turntable below it posed like the item)
// turns while it is selected and comes back to the item's first pose after; a press or drag
// holds the garage camera.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class CameraRotate;

class HelmetButton : public engine::Behaviour {
public:
    HelmetButton();

    engine::Ref<HelmetButton> Left, Right;   // keyboard neighbours, may be absent
    std::string helmetName;                  // caption key; the object's name when empty
    engine::Vector3 defaultRotationAngle;
    engine::Ref<CameraRotate> r;

    void OnSelectItem();
    void OnUnSelectItem();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;

private:
    void Hold(float seconds);
    engine::GameObject* Spinner() const;
};
