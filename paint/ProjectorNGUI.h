#pragma once
// The garage's decal editor. So far whether it is editing, the live editor and its
// screenshot control.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ProjectorNGUI : public engine::Behaviour {
public:
    static inline bool EditMode = false;
    // Whether decal editing is allowed: only on the basic livery.
    static inline bool EnableEdit = true;
    // The editor while it exists, else none.
    static engine::Ref<ProjectorNGUI> Instance;

    engine::Ref<engine::GameObject> prepareScreenShot;
    bool doEdit = false;   // an edit is running

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
