#pragma once
// The garage's label with the player's name: shown at start, 2 s after every sign-in answer
// and every interval seconds while the device is online.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class GarageName : public engine::Behaviour {
public:
    GarageName();
    GarageName(const GarageName&) = default;

    engine::Ref<engine::UILabel> garageName;   // the label on this object when unset
    float elapsed = 0.0f;
    int interval = 6;   // seconds
    std::string shown;  // the text last shown

    // The registered label, else the first found in the loaded scenes.
    static GarageName* instance();
    // Shows the current profile's "playerName", default "<No Name>".
    void Refresh();
    // Refresh 2 s later.
    void RefresNameAfter();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    static engine::Ref<GarageName> registered_;
    engine::EventToken signIn_;
};
