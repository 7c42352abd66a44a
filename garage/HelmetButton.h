#pragma once
// One helmet of the helmet market's carousel (its object is named after the helmet's
// resource): spins while selected, holds the garage camera while pressed or dragged.
#include <string>

#include "engine/Behaviour.h"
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
};
