#pragma once
// What the splash scene shows: the game's name and the start-up progress, step by step, as
// the start-up controller (NetworkChecker) gets through them.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class ThemeText;
namespace engine {
class UISprite;
}

namespace content {

// The steps of a start in their order; the garage opens once the first two are done.
struct StartupSteps {
    bool configuration = false;   // a server configuration was received once
    bool quality = false;         // a device-quality reply was received once
    bool signIn = false;          // the games platform answered a sign-in
    // Steps done (0 to 3) and the translation key of the one under way.
    int Done() const;
    const char* StepKey() const;
};

// Builds the splash scene's interface root.
void BuildSplashScreen();

class SplashProgress : public engine::Behaviour {
public:
    engine::Ref<engine::UISprite> fill;
    engine::Ref<ThemeText> step;
    float fullWidth = 0.0f;

    // The steps as the running game reports them.
    StartupSteps Read() const;
    float shown() const { return shown_; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    float shown_ = 0.0f;
    bool signInAnswered_ = false;
    engine::EventToken signInToken_;
};

} // namespace content
