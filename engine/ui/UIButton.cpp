/*
 * Turns hover, press and click messages into feedback: colour, scale and offset tweens, sprite
 * changes, sounds, and messages to other objects. Constructors register the handlers by message
 * name, and a handler takes effect only while the component, its box collider or both are enabled,
 * depending on the class. The colour, scale and offset classes record the resting value once in
 * Init and derive their states from it, not from the value on show, so interrupted tweens do not
 * add up. UIButton puts a disabled state on top of UIButtonColor and takes it from the box's
 * enabled flag.
 */
#include "engine/ui/UIButton.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITools.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {

// A widget on the object itself is preferred to one found among its children.
UIWidget* TargetWidget(GameObject* go) {
    if (!go) return nullptr;
    if (auto* w = go->GetComponent<UIWidget>()) return w;
    return go->GetComponentInChildren<UIWidget>();
}

} // namespace

// --- UIButtonColor

UIButtonColor::UIButtonColor() {
    RegisterMessage("OnHover", &UIButtonColor::OnHover);
    RegisterMessage("OnPress", &UIButtonColor::OnPress);
}

void UIButtonColor::RemapReferences(const ReferenceMap& map) { map.Remap(tweenTarget); }

// Must run before the first tween changes the widget, or a tinted colour would be stored as the
// resting one; that is why TweenTo and UpdateColor call it first. Without a widget the resting
// colour stays white.
void UIButtonColor::Init() {
    if (inited_) return;
    inited_ = true;
    if (!tweenTarget) tweenTarget = gameObject();
    if (UIWidget* w = TargetWidget(tweenTarget.get())) default_ = w->color();
}

Color UIButtonColor::defaultColor() {
    Init();
    return default_;
}

void UIButtonColor::TweenTo(Color c) {
    Init();
    if (!tweenTarget) return;
    GameObject* go = tweenTarget.get();
    // TweenColor looks for a widget on its own object only, so the tween has to sit where the
    // widget is. If no widget is found it stays on the target, where it can still tint a light or
    // a renderer.
    if (!go->GetComponent<UIWidget>())
        if (UIWidget* w = TargetWidget(go)) go = w->gameObject();
    TweenColor::Begin(go, duration, c);
}

void UIButtonColor::OnHover(bool isOver) {
    if (!enabled()) return;
    TweenTo(isOver ? hover : defaultColor());
    highlighted_ = isOver;
}

void UIButtonColor::OnPress(bool isPressed) {
    if (!enabled()) return;
    // A release goes back to the hover colour while the pointer is still over this object,
    // otherwise to the resting colour.
    TweenTo(isPressed ? pressed : (UICamera::hoveredObject() == gameObject() ? hover : defaultColor()));
}

void UIButtonColor::OnDeactivated() {
    // Without Init no resting colour was recorded, so there is nothing to restore.
    if (!inited_ || !tweenTarget) return;
    if (auto* tc = tweenTarget->GetComponent<TweenColor>()) {
        // Written directly, because the tween is stopped on the next line and would not finish the
        // way back.
        tc->SetColor(default_);
        tc->SetEnabled(false);
    }
}

// --- UIButton

bool UIButton::isEnabled() const {
    auto* box = GetComponent<UIBoxCollider>();
    return box && box->enabled();
}

void UIButton::SetIsEnabled(bool on) {
    if (auto* box = GetComponent<UIBoxCollider>()) box->SetEnabled(on);
    UpdateColor(on, false);
}

void UIButton::UpdateColor(bool shouldBeEnabled, bool immediate) {
    Init();
    if (!tweenTarget) return;
    Color c = shouldBeEnabled ? defaultColor() : disabledColor;
    TweenColor* tc = TweenColor::Begin(tweenTarget.get(), immediate ? 0.0f : 0.15f, c);
    // Sets the colour now instead of waiting for the tween's next update.
    if (immediate && tc) tc->SetColor(c);
}

void UIButton::OnActivated() {
    // Only the disabled look is forced on activation, and without a fade; an enabled button keeps
    // the colour it has.
    if (!isEnabled()) UpdateColor(false, true);
}

void UIButton::OnHover(bool isOver) {
    // Two gates apply: the box here, and the component's own enabled flag in the base class.
    if (isEnabled()) UIButtonColor::OnHover(isOver);
}

void UIButton::OnPress(bool isPressed) {
    if (isEnabled()) UIButtonColor::OnPress(isPressed);
}

// --- UIButtonSound

UIButtonSound::UIButtonSound() {
    RegisterMessage("OnHover", &UIButtonSound::OnHover);
    RegisterMessage("OnPress", &UIButtonSound::OnPress);
    RegisterMessage("OnClick", &UIButtonSound::OnClick);
}

void UIButtonSound::Play() {
    if (enabled()) UITools::PlaySound(audioClip, volume, pitch);
}

void UIButtonSound::OnHover(bool isOver) {
    // One message carries both entering and leaving; the flag decides which trigger it can match.
    if ((isOver && trigger == UIButtonTrigger::OnMouseOver) || (!isOver && trigger == UIButtonTrigger::OnMouseOut)) Play();
}

void UIButtonSound::OnPress(bool isPressed) {
    if ((isPressed && trigger == UIButtonTrigger::OnPress) || (!isPressed && trigger == UIButtonTrigger::OnRelease)) Play();
}

void UIButtonSound::OnClick() {
    if (trigger == UIButtonTrigger::OnClick) Play();
}

// --- UIButtonMessage

void UIButtonMessage::RemapReferences(const ReferenceMap& map) { map.Remap(target); }

UIButtonMessage::UIButtonMessage() {
    RegisterMessage("OnHover", &UIButtonMessage::OnHover);
    RegisterMessage("OnPress", &UIButtonMessage::OnPress);
    RegisterMessage("OnClick", &UIButtonMessage::OnClick);
    RegisterMessage("OnDoubleClick", &UIButtonMessage::OnDoubleClick);
}

void UIButtonMessage::Send() {
    if (functionName.empty() || !enabled()) return;
    // An unset target means the button's own object.
    GameObject* t = target ? target.get() : gameObject();
    if (!t) return;
    if (includeChildren) {
        // The receivers are collected before the first send, so a handler that rearranges the
        // hierarchy does not alter who is on the list.
        std::vector<GameObject*> all;
        t->CollectHierarchy(all, false);
        for (GameObject* g : all) g->SendMessage(functionName, Value(gameObject()), SendMessageOptions::DontRequireReceiver);
    } else {
        // The argument is the button's object, not the receiver, so a handler can tell which
        // button sent it.
        t->SendMessage(functionName, Value(gameObject()), SendMessageOptions::DontRequireReceiver);
    }
}

void UIButtonMessage::OnHover(bool isOver) {
    if ((isOver && trigger == UIButtonTrigger::OnMouseOver) || (!isOver && trigger == UIButtonTrigger::OnMouseOut)) Send();
}

void UIButtonMessage::OnPress(bool isPressed) {
    if ((isPressed && trigger == UIButtonTrigger::OnPress) || (!isPressed && trigger == UIButtonTrigger::OnRelease)) Send();
}

void UIButtonMessage::OnClick() {
    if (trigger == UIButtonTrigger::OnClick) Send();
}

void UIButtonMessage::OnDoubleClick() {
    if (trigger == UIButtonTrigger::OnDoubleClick) Send();
}

// --- UIButtonScale

UIButtonScale::UIButtonScale() {
    RegisterMessage("OnHover", &UIButtonScale::OnHover);
    RegisterMessage("OnPress", &UIButtonScale::OnPress);
}

void UIButtonScale::Init() {
    if (inited_) return;
    inited_ = true;
    if (!tweenTarget) tweenTarget = transform();
    // Taken once, before any tween: read again during a hover, the enlarged scale would become the
    // base and the object would keep growing.
    scale_ = tweenTarget->localScale();
}

void UIButtonScale::OnHover(bool isOver) {
    if (!enabled()) return;
    Init();
    // Scales multiply axis by axis: a resting 2, 2, 1 with hover 1.1 on each axis gives 2.2, 2.2,
    // 1.1.
    TweenScale::Begin(tweenTarget->gameObject(), duration, isOver ? Vector3::Scale(scale_, hover) : scale_)->method =
        UITweener::Method::EaseInOut;
    highlighted_ = isOver;
}

void UIButtonScale::OnPress(bool isPressed) {
    if (!enabled()) return;
    Init();
    // Release relies on the last OnHover through highlighted_, unlike UIButtonColor, which asks
    // UICamera.
    Vector3 s = isPressed ? Vector3::Scale(scale_, pressed) : (highlighted_ ? Vector3::Scale(scale_, hover) : scale_);
    TweenScale::Begin(tweenTarget->gameObject(), duration, s)->method = UITweener::Method::EaseInOut;
}

// --- UIButtonOffset

UIButtonOffset::UIButtonOffset() {
    RegisterMessage("OnHover", &UIButtonOffset::OnHover);
    RegisterMessage("OnPress", &UIButtonOffset::OnPress);
}

void UIButtonOffset::Init() {
    if (inited_) return;
    inited_ = true;
    if (!tweenTarget) tweenTarget = transform();
    pos_ = tweenTarget->localPosition();
}

// The offset is added to the resting position, not to the present one, so repeated hovers do not
// creep.
void UIButtonOffset::OnHover(bool isOver) {
    if (!enabled()) return;
    Init();
    TweenPosition::Begin(tweenTarget->gameObject(), duration, isOver ? pos_ + hover : pos_)->method = UITweener::Method::EaseInOut;
    highlighted_ = isOver;
}

void UIButtonOffset::OnPress(bool isPressed) {
    if (!enabled()) return;
    Init();
    // A resting position of 100, 50, 0 with pressed 2, -2, 0 gives 102, 48, 0; release returns to
    // the hover place if still highlighted.
    Vector3 p = isPressed ? pos_ + pressed : (highlighted_ ? pos_ + hover : pos_);
    TweenPosition::Begin(tweenTarget->gameObject(), duration, p)->method = UITweener::Method::EaseInOut;
}

// --- UIImageButton

UIImageButton::UIImageButton() {
    RegisterMessage("OnHover", &UIImageButton::OnHover);
    RegisterMessage("OnPress", &UIImageButton::OnPress);
}

bool UIImageButton::isEnabled() const {
    auto* box = GetComponent<UIBoxCollider>();
    return box && box->enabled();
}

void UIImageButton::SetIsEnabled(bool on) {
    // The box changes first because UpdateImage reads the state back from it. Without a box the
    // disabled sprite shows whatever on says.
    if (auto* box = GetComponent<UIBoxCollider>()) box->SetEnabled(on);
    UpdateImage();
}

// Chooses between normal and disabled only, so a button enabled under the pointer shows its normal
// sprite until the next hover or press message.
void UIImageButton::UpdateImage() {
    if (!target) return;
    target->SetSpriteName(isEnabled() ? normalSprite : disabledSprite);
}

void UIImageButton::OnHover(bool isOver) {
    // While disabled, messages leave the sprite alone, so the disabled one stays on show.
    if (isEnabled() && target) target->SetSpriteName(isOver ? hoverSprite : normalSprite);
}

void UIImageButton::OnPress(bool isPressed) {
    if (isEnabled() && target)
        target->SetSpriteName(isPressed ? pressedSprite : (UICamera::hoveredObject() == gameObject() ? hoverSprite : normalSprite));
}

} // namespace engine
