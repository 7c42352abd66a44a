#pragma once
// The touch area of a virtualised list: forwards drags to the list and pauses the garage
// camera's orbit while the player drags.
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/ui/IgnoreTimeScale.h"
#include "ui/UIGridSelected.h"

class BetterList;

class BetterListDragView : public engine::IgnoreTimeScale {
public:
    BetterListDragView();

    engine::Ref<BetterList> draggableCamera;
    UIGridSelected::Alighnment dragDir = UIGridSelected::Alighnment::Both;
    engine::Ref<engine::Component> target;   // the list's object, when the scene names it

    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    void OnScroll(float delta);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
};
