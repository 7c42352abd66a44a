#pragma once
// Forwards the toolkit's drags (along its direction) and scrolls on a row to the online room
// list that scrolls it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "ui/UIGridSelected.h"

class PhotonNetworkHostsFiller;

class UIDragParent : public engine::Behaviour {
public:
    UIDragParent();
    UIDragParent(const UIDragParent&) = default;

    engine::Ref<PhotonNetworkHostsFiller> draggableCamera;
    engine::Ref<engine::Component> target;   // hidden: whose object carries the room list
    UIGridSelected::Alighnment dragDir = UIGridSelected::Alighnment::Both;

    void OnDrag(engine::Vector2 delta);
    void OnScroll(float delta);

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
