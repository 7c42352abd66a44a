#pragma once
// The full-replay player: speed buttons back and forth, play, a time slider that seeks,
// markers for the goals along the slider and a like button for another player's replay.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
namespace engine {
class Rigidbody;
class UISlider;
}

class FullReplayGUI : public engine::Behaviour {
public:
    static engine::Ref<FullReplayGUI> Instance;
    static bool allowLike;

    engine::Ref<engine::GameObject> controls;
    engine::Ref<engine::GameObject> playButton, pauseButton;
    engine::Ref<engine::GameObject> forward1, forward2, forward3;
    engine::Ref<engine::GameObject> backward1, backward2, backward3;
    engine::Ref<engine::UISlider> slider;
    engine::Ref<engine::GameObject> likeButton;
    engine::Ref<engine::GameObject> goalMarker;
    engine::Ref<engine::GameObject> selectedButton;
    float selectedSpeed = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> goalMarkers;
    engine::Ref<GameSession> session;
    int refreshes = 0;

    FullReplayGUI();
    // Like button, goal markers, the normal speed selected.
    void Refresh();
    void AddGoalMarker(float relPos);
    void BackPlay() { SetSpeed(backward1.get(), -0.2f); }
    void BackPlay2() { SetSpeed(backward2.get(), -1.0f); }
    void BackPlay3() { SetSpeed(backward3.get(), -2.0f); }
    void ForwardPlay() { SetSpeed(forward1.get(), 0.2f); }
    void ForwardPlay2() { SetSpeed(forward2.get(), 1.0f); }
    void ForwardPlay3() { SetSpeed(forward3.get(), 2.0f); }
    void Play();
    // Stops the clock (speed 0); play goes on at the chosen speed.
    void Pause();
    void OnSliderChange(float value);
    void open();
    void close();
    void Like();
    static void toggle(engine::GameObject* object, bool state);
    engine::GameObject* SelectedButton() const { return selectedButton.get(); }
    void SetSelectedButton(engine::GameObject* button);

protected:
    void OnCreate() override { Instance = this; }
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override { HoldBodies(nullptr, false); }
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void SetSpeed(engine::GameObject* button, float speed);
    // While the clock stands the cars and balls are held where the replay put them (physics
    // would carry them on with their recorded inputs); let go when the clock runs again.
    void HoldBodies(GameSession* s, bool hold);
    std::vector<engine::Ref<engine::Rigidbody>> held_;
    engine::Routine SwitchSelection(engine::GameObject* button);
    GameSession* Session();
    bool settingSlider_ = false;
    float shownValue_ = -1.0f;   // the slider value this player last showed
};
