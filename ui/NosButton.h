#pragma once
// The NOS button, and the slow-motion and smoke buttons, which add nothing of their own.
#include "ui/ProgressButton.h"

class NosButton : public ProgressButton {
public:
    NosButton() = default;
    NosButton(const NosButton& o) = default;

    engine::Ref<UITextureDynamic> iconSubscription;   // the unlimited-NOS picture

    // Unlimited NOS: the subscription picture instead of the count.
    void ShowInfinate();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

class SlowMoButton : public ProgressButton {};
class SmokeButton : public ProgressButton {};
