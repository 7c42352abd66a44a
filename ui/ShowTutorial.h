#pragma once
// The garage's first-start tutorial: a few pages in a carousel over the shutter. Every page
// seen shows the continue button, whose click ends the tutorial for good (for this version of
// the game) and opens the shutter.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class EventListener;
class UIGridSelected;

class ShowTutorial : public engine::Behaviour {
public:
    ShowTutorial();
    ShowTutorial(const ShowTutorial& other);

    std::string uniqueKey = "TutorialInGarage";
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<EventListener> continueButton;
    std::vector<engine::Ref<EventListener>> Pages;
    float delay = 3.0f;
    engine::Ref<UIGridSelected> grid;
    bool skip = false;
    static inline bool IsVisible = false;

    void Decide();
    void Show();
    void End();
    void OnPageSelected(EventListener* page, const engine::Value& data);
    std::string PageKey(int index) const;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::vector<engine::EventToken> tokens_;
    bool ended_ = false;
};
