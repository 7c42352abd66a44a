#pragma once
// Announces cone-hitting sprees on a HUD label and hides the announcement 3 s later.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

class ConeSpreeManager : public engine::Behaviour {
public:
    static constexpr float kShowTime = 3.0f;

    bool firstBlood = false;   // the first-hit announcement was shown
    engine::Ref<engine::UILabel> coneSpreeLabel;
    float lastTime = 0.0f;     // game time of the last announcement

    void ProcessSpree(int count);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(coneSpreeLabel); }

private:
    void Announce(const char* text);
    void ShowLabel(bool on);
};
