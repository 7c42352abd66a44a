#pragma once
// Shows enable while the game is online and disable while offline, testing the connection
// every pingTime seconds; the element's own collider follows enable.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class EnableWhenOnline : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> enable, disable;
    float pingTime = 1.0f;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;

private:
    void Apply();
    float elapsed_ = 0.0f;
};
