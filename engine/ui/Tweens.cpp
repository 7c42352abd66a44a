/*
 * Animates one property of an object between two values. Each Begin reuses or adds the tween on
 * the object, reads the present value into from, stores the goal in to and restarts it; OnUpdate
 * then writes the blend for factor f through the setter. Because from is read anew, a tween begun
 * halfway through another carries on from where the object stands instead of jumping. Begin
 * returns null for a null object, so code that chains on its result must pass a real one.
 */
#include "engine/ui/Tweens.h"

#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UIWidget.h"

namespace engine {

Vector3 TweenPosition::position() const { return transform()->localPosition(); }
void TweenPosition::SetPosition(Vector3 p) { transform()->SetLocalPosition(p); }

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vector3 pos) {
    if (!go) return nullptr;
    auto* t = go->GetComponent<TweenPosition>();
    if (!t) t = go->AddComponent<TweenPosition>();
    t->from = go->transform()->localPosition();
    t->to = pos;
    t->Restart(duration);
    return t;
}

Vector3 TweenScale::scale() const { return transform()->localScale(); }
void TweenScale::SetScale(Vector3 s) { transform()->SetLocalScale(s); }

void TweenScale::OnUpdate(float f, bool) {
    // Unclamped, so a factor outside 0 to 1 overshoots: from 1 to 2 with f 1.1 gives 2.1.
    SetScale(Vector3::LerpUnclamped(from, to, f));
    // The search starts at the parent, so a table on the scaled object itself is passed over. The
    // table is just flagged here, on every update of the tween.
    if (updateTable)
        if (Transform* p = transform()->parent())
            if (auto* table = p->gameObject()->GetComponentInParent<UITable>()) table->repositionNow = true;
}

TweenScale* TweenScale::Begin(GameObject* go, float duration, Vector3 s) {
    if (!go) return nullptr;
    auto* t = go->GetComponent<TweenScale>();
    if (!t) t = go->AddComponent<TweenScale>();
    t->from = go->transform()->localScale();
    t->to = s;
    t->Restart(duration);
    return t;
}

Quaternion TweenRotation::rotation() const { return transform()->localRotation(); }
void TweenRotation::SetRotation(Quaternion q) { transform()->SetLocalRotation(q); }

void TweenRotation::OnUpdate(float f, bool) {
    // Both ends become quaternions before the blend, so the path runs between two orientations and
    // is not a separate blend of each angle.
    SetRotation(Quaternion::SlerpUnclamped(Quaternion::Euler(from), Quaternion::Euler(to), f));
}

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, Quaternion rot) {
    if (!go) return nullptr;
    auto* t = go->GetComponent<TweenRotation>();
    if (!t) t = go->AddComponent<TweenRotation>();
    t->from = go->transform()->localEulerAngles();
    t->to = rot.eulerAngles();
    t->Restart(duration);
    return t;
}

// The order of lookup must match SetColor, or Begin would read its start from one component and
// write to another. With none of them present the start is black.
Color TweenColor::color() const {
    if (auto* w = GetComponent<UIWidget>()) return w->color();
    if (auto* l = GetComponent<Light>()) return l->color;
    if (auto* r = GetComponent<Renderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color();
    return Color::black();
}

void TweenColor::SetColor(Color c) {
    if (auto* w = GetComponent<UIWidget>()) { w->SetColor(c); return; }
    if (auto* l = GetComponent<Light>()) { l->color = c; return; }
    // A renderer without a shared material is left alone.
    if (auto* r = GetComponent<Renderer>(); r && r->sharedMaterial()) r->material()->SetColor(c);
}

TweenColor* TweenColor::Begin(GameObject* go, float duration, Color c) {
    if (!go) return nullptr;
    auto* t = go->GetComponent<TweenColor>();
    if (!t) t = go->AddComponent<TweenColor>();
    // Read through the tween, since color() looks up components on its own object; the tween must
    // therefore be added first.
    t->from = t->color();
    t->to = c;
    t->Restart(duration);
    return t;
}

// The widget wins over the panel, as in SetAlpha. With neither, the value reads 0 and the setter
// does nothing.
float TweenAlpha::alpha() const {
    if (auto* w = GetComponent<UIWidget>()) return w->alpha();
    if (auto* p = GetComponent<UIPanel>()) return p->alpha();
    return 0.0f;
}

void TweenAlpha::SetAlpha(float a) {
    if (auto* w = GetComponent<UIWidget>()) { w->SetAlpha(a); return; }
    if (auto* p = GetComponent<UIPanel>()) p->SetAlpha(a);
}

TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float a) {
    if (!go) return nullptr;
    auto* t = go->GetComponent<TweenAlpha>();
    if (!t) t = go->AddComponent<TweenAlpha>();
    t->from = t->alpha();
    t->to = a;
    t->Restart(duration);
    return t;
}

// Without an audio source the volume reads 0 and SetVolume does nothing, so the tween runs without
// effect.
float TweenVolume::volume() const {
    auto* s = GetComponent<AudioSource>();
    return s ? s->volume : 0.0f;
}

void TweenVolume::SetVolume(float v) {
    if (auto* s = GetComponent<AudioSource>()) s->volume = v;
}

TweenVolume* TweenVolume::Begin(GameObject* go, float duration, float v) {
    if (!go) return nullptr;
    auto* t = go->GetComponent<TweenVolume>();
    if (!t) t = go->AddComponent<TweenVolume>();
    t->from = t->volume();
    t->to = v;
    t->Restart(duration);
    return t;
}

} // namespace engine
