/*
 * Turns named messages from the toolkit into typed events that carry the sender and its Data. init
 * collects the pictures below the object and joins the radio group; OnStart then hooks the press
 * feedback and the click sound onto this listener's own OnPressed. A press therefore starts the
 * fade that OnFrame finishes, while a click settles the radio selection. Group members find each
 * other through the static cachedGroups, and each holds its own selectedRadio, which OnClick keeps
 * in step across the group.
 */
#include "ui/EventListener.h"

#include <algorithm>

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/UIButton.h"
#include "startup/Manager.h"
#include "ui/UITextureDynamic.h"

std::map<int, std::vector<engine::Ref<EventListener>>> EventListener::cachedGroups;

namespace {

std::string WithoutPressed(std::string name) {
    const std::string suffix = EventListener::kPressedSuffix;
    // The search resumes where the suffix was cut, so repeated suffixes go too:
    // "tab_pressed_pressed" becomes "tab".
    for (std::size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at)) name.erase(at, suffix.size());
    return name;
}

} // namespace

EventListener::EventListener() { RegisterMessages(); }

// Pictures, selection, tokens and group membership are left at their defaults, so the copy
// collects its own pictures and joins the group through its own init.
EventListener::EventListener(const EventListener& o)
    : engine::Behaviour(o), fadeOnClick(o.fadeOnClick), playSoundOnClick(o.playSoundOnClick), Data(o.Data),
      OnClickSound(o.OnClickSound), radiobuttonGroup(o.radiobuttonGroup), enableRadioUnselect(o.enableRadioUnselect),
      applyPressedImage(o.applyPressedImage) {}

EventListener::~EventListener() { LeaveGroup(); }

void EventListener::RegisterMessages() {
    RegisterMessage("OnPress", &EventListener::OnPress);
    RegisterMessage("OnClick", &EventListener::OnClick);
    RegisterMessage("OnDrag", &EventListener::OnDrag);
    RegisterMessage("OnSelectItem", &EventListener::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &EventListener::OnUnSelectItem);
    RegisterMessage("OnInit", &EventListener::OnInit);
    RegisterMessage("onAnimationStarted", &EventListener::onAnimationStarted);
    RegisterMessage("onAnimationMiddle", &EventListener::onAnimationMiddle);
    RegisterMessage("onAnimationEnded", &EventListener::onAnimationEnded);
}

// Null when no group has that number. The result points into cachedGroups, so it must not be held
// while members may join or leave.
std::vector<engine::Ref<EventListener>>* EventListener::Group(int group) {
    auto it = cachedGroups.find(group);
    if (it == cachedGroups.end()) return nullptr;
    std::erase_if(it->second, [](const engine::Ref<EventListener>& m) { return !m; });
    return &it->second;
}

void EventListener::OnCreate() {
    if (!initialized) init();
}

void EventListener::init() {
    textures.clear();
    for (UITextureDynamic* t : QVStandardExt::UTILES::getAllComponents<UITextureDynamic>(gameObject())) textures.emplace_back(t);
    // joinedGroup_ keeps a repeated init from entering this listener twice.
    if (radiobuttonGroup != -1 && joinedGroup_ == -1) {
        cachedGroups[radiobuttonGroup].emplace_back(this);
        joinedGroup_ = radiobuttonGroup;
    }
    initialized = true;
}

// Goes by the number under which the listener joined, so a later change of radiobuttonGroup does
// not leave it behind in the old group. Both OnDestroyed and the destructor call this; the second
// call finds -1 and returns.
void EventListener::LeaveGroup() {
    if (joinedGroup_ == -1) return;
    auto it = cachedGroups.find(joinedGroup_);
    if (it != cachedGroups.end()) {
        std::erase_if(it->second, [this](const engine::Ref<EventListener>& m) { return !m || m.get() == this; });
        if (it->second.empty()) cachedGroups.erase(it);
    }
    joinedGroup_ = -1;
}

void EventListener::OnDestroyed() { LeaveGroup(); }

void EventListener::OnStart() {
    // The token check prevents a second subscription, which would run the feedback twice per
    // press.
    if (fadeOnClick && !feedbackToken_)
        feedbackToken_ = OnPressed.Subscribe([this](EventListener*, const engine::Value&) { PressFeedback(); });
    if (!OnClickSound && playSoundOnClick) OnClickSound = engine::Resources::Load<engine::AudioClip>(kClickSound);
    if (!playSoundOnClick || !OnClickSound || soundToken_) return;
    const auto* own = GetComponent<engine::UIButtonSound>();
    if (own && own->audioClip) return;   // the toolkit's button sound plays instead
    soundToken_ = OnPressed.Subscribe([this](EventListener*, const engine::Value&) { ClickSound(); });
}

bool EventListener::IsActive() const { return radiobuttonGroup != -1 && selectedRadio.get() == this; }

// Changes this listener's own selection, pictures and events; the other members of the group are
// updated in OnClick.
void EventListener::SetIsActive(bool active) {
    if (active) {
        selectedRadio = this;
        Raise(OnSelect, this);
        if (applyPressedImage) AppendPressed();
        return;
    }
    if (selectedRadio.get() == this) selectedRadio = nullptr;
    Raise(OnUnselected, this);
    if (applyPressedImage) RemovePressed();
}

void EventListener::AppendPressed() {
    // The check for an existing suffix makes repeated calls harmless, for instance a second press
    // during the fade.
    for (const auto& t : textures)
        if (t && t->File().find(kPressedSuffix) == std::string::npos) t->SetFile(t->File() + kPressedSuffix);
}

void EventListener::RemovePressed() {
    for (const auto& t : textures)
        if (t && t->File().find(kPressedSuffix) != std::string::npos) t->SetFile(WithoutPressed(t->File()));
}

void EventListener::SetPicturesAlpha(float alpha) {
    for (const auto& t : textures) {
        if (!t) continue;
        engine::Color c = t->TextureColor();
        c.a = alpha;
        t->SetTextureColor(c);
    }
}

void EventListener::OnPress(bool pressed) { Raise(pressed ? OnPressed : OnReleased, this); }

void EventListener::OnClick() {
    if (!initialized) init();
    if (radiobuttonGroup != -1) {
        // Only with enableRadioUnselect does a click on the selected member clear it. Otherwise
        // that click takes the branch below and raises OnSelect again.
        if (IsActive() && enableRadioUnselect) {
            SetIsActive(false);
        } else {
            // The loop runs over a copy because OnUnselected handlers may make listeners join or
            // leave the group, which would invalidate iterators into the shared vector.
            std::vector<engine::Ref<EventListener>> members;
            if (auto* group = Group(radiobuttonGroup)) members = *group;
            for (const auto& member : members) {
                if (!member || member.get() == this) continue;
                // Pointing the others at the new selection is what makes their IsActive return
                // false.
                member->selectedRadio = this;
                if (applyPressedImage) member->RemovePressed();
                Raise(member->OnUnselected, member.get());
            }
            selectedRadio = this;
            if (applyPressedImage) AppendPressed();
            Raise(OnSelect, this);
        }
    }
    // Raised last, so handlers of OnClicked see the finished selection; it also follows a click
    // that unselects.
    Raise(OnClicked, this);
}

void EventListener::OnDrag(engine::Vector2 delta) {
    if (OnDraged.ListenerCount() > 0) OnDraged.Raise(this, Data, delta);
}

void EventListener::OnSelectItem() { Raise(OnSelect, this); }
void EventListener::OnUnSelectItem() { Raise(OnUnselected, this); }
void EventListener::OnInit() { Raise(OnInited, this); }

void EventListener::OnZoneEnter(engine::Collider* other) {
    if (OnTriggerEntered.ListenerCount() > 0) OnTriggerEntered.Raise(other);
}

void EventListener::RaiseAnimation(OnAnimationHandler& event) {
    // Looked up at the first animation message and kept; without an animation the handlers receive
    // a null clip.
    if (!_animation) _animation = GetComponent<engine::Animation>();
    if (event.ListenerCount() > 0) event.Raise(this, _animation ? _animation->clip.get() : nullptr);
}

void EventListener::onAnimationStarted() { RaiseAnimation(OnAnimationStarted); }
void EventListener::onAnimationMiddle() { RaiseAnimation(OnAnimationMiddle); }
void EventListener::onAnimationEnded() { RaiseAnimation(OnAnimationEnded); }

void EventListener::PressFeedback() {
    if (!gameObject() || gameObject()->destroyPending()) return;
    // In a radio group the pressed picture marks the selection, so the press feedback leaves it
    // alone and only dims.
    if (radiobuttonGroup == -1 && applyPressedImage) AppendPressed();
    fade = true;
    // Another press during a fade starts the half second over.
    fadeTime = 0.0f;
}

void EventListener::OnFrame() {
    if (!fade) return;
    fadeTime += engine::Time::deltaTime();
    if (fadeTime < kFadeDuration) {
        // Alpha falls by the seconds elapsed, not by the share of the duration: 0.25 s gives 0.75,
        // and it nears 0.5 before jumping back to 1.
        SetPicturesAlpha(1.0f - fadeTime);
        return;
    }
    fade = false;
    fadeTime = kFadeDuration;
    SetPicturesAlpha(1.0f);
    if (radiobuttonGroup == -1 && applyPressedImage) RemovePressed();
}

void EventListener::ClickSound() {
    if (!gameObject() || gameObject()->destroyPending()) return;
    Manager::PlayOneShotSound(OnClickSound);
}

void EventListener::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(selectedRadio);
    map.Remap(_animation);
    map.Remap(textures);
}
