#pragma once
// An event hub on a widget: the toolkit's press, click and drag, the carousel's selection
// messages, trigger contacts and animation events as typed events; with three stock
// behaviours: radio groups (one selected listener per group number), a press feedback (the
// "_pressed" pictures, dimmed for half a second) and a click sound.
#include <map>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Value.h"
#include "engine/Vector2.h"

namespace engine {
class Animation;
class AnimationClip;
class AudioClip;
class Collider;
}
class UITextureDynamic;

class EventListener : public engine::Behaviour {
public:
    using OnClickedHandler = engine::Event<EventListener*, const engine::Value&>;
    using OnDragedHandler = engine::Event<EventListener*, const engine::Value&, engine::Vector2>;
    using OnTriggerHandler = engine::Event<engine::Collider*>;
    using OnAnimationHandler = engine::Event<EventListener*, engine::AnimationClip*>;

    EventListener();
    // A copy keeps the settings, not the subscribers.
    EventListener(const EventListener& other);
    ~EventListener() override;

    bool fadeOnClick = true;
    bool playSoundOnClick = true;
    OnClickedHandler OnInited;
    OnClickedHandler OnPressed;
    OnClickedHandler OnReleased;
    OnClickedHandler OnClicked;
    OnClickedHandler OnSelect;
    OnClickedHandler OnUnselected;
    OnDragedHandler OnDraged;
    OnTriggerHandler OnTriggerEntered;
    OnAnimationHandler OnAnimationStarted;
    OnAnimationHandler OnAnimationMiddle;
    OnAnimationHandler OnAnimationEnded;
    engine::Value Data;
    std::shared_ptr<engine::AudioClip> OnClickSound;
    int radiobuttonGroup = -1;
    engine::Ref<EventListener> selectedRadio;
    bool enableRadioUnselect = false;
    bool applyPressedImage = true;
    // Members of every radio group; destroyed members drop out.
    static std::map<int, std::vector<engine::Ref<EventListener>>> cachedGroups;
    engine::Ref<engine::Animation> _animation;
    bool initialized = false;
    float fadeTime = 0.0f;
    bool fade = false;
    std::vector<engine::Ref<UITextureDynamic>> textures;

    static constexpr float kFadeDuration = 0.5f;
    static constexpr const char* kPressedSuffix = "_pressed";
    static constexpr const char* kClickSound = "button-15";

    bool IsActive() const;
    void SetIsActive(bool active);
    void init();

    void OnPress(bool pressed);
    void OnClick();
    void OnDrag(engine::Vector2 delta);
    void OnSelectItem();
    void OnUnSelectItem();
    void OnInit();
    void onAnimationStarted();
    void onAnimationMiddle();
    void onAnimationEnded();

    // The group's live members (destroyed ones dropped first).
    static std::vector<engine::Ref<EventListener>>* Group(int group);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnZoneEnter(engine::Collider* other) override;

private:
    void RegisterMessages();
    void AppendPressed();
    void RemovePressed();
    void SetPicturesAlpha(float alpha);
    void PressFeedback();
    void ClickSound();
    void LeaveGroup();
    void RaiseAnimation(OnAnimationHandler& event);
    static void Raise(OnClickedHandler& event, EventListener* sender) {
        if (event.ListenerCount() > 0) event.Raise(sender, sender->Data);
    }

    engine::EventToken feedbackToken_;
    engine::EventToken soundToken_;
    int joinedGroup_ = -1;
};
