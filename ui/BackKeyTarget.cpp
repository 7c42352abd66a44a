/*
 * Presses one object on behalf of the back key. Instances join a shared list on creation and leave
 * it when destroyed; activation stamps them from a shared counter, and PressShown picks the
 * highest stamp among those able to take a press.
 */
#include "ui/BackKeyTarget.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"

namespace {

std::vector<BackKeyTarget*>& Targets() {
    static std::vector<BackKeyTarget*> all;
    return all;
}

std::uint64_t g_shown = 0;

} // namespace

BackKeyTarget::~BackKeyTarget() { std::erase(Targets(), this); }

void BackKeyTarget::OnCreate() {
    auto& all = Targets();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

// Pre-increment makes the first stamp 1, above the field's default of 0.
void BackKeyTarget::OnActivated() { shownAt_ = ++g_shown; }

void BackKeyTarget::OnDestroyed() { std::erase(Targets(), this); }

void BackKeyTarget::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }

bool BackKeyTarget::PressShown() {
    BackKeyTarget* top = nullptr;
    for (BackKeyTarget* t : Targets()) {
        if (!t->isActiveAndEnabled() || t->gameObject()->destroyPending()) continue;
        engine::GameObject* go = t->target ? t->target.get() : t->gameObject();
        if (!engine::UIKeyNavigation::IsNavigable(go)) continue;   // shown and taking presses
        if (!top || t->shownAt_ > top->shownAt_) top = t;
    }
    if (!top) return false;
    // The press handler may destroy the object, so a Ref is held and checked again before the
    // release and before the click.
    const engine::Ref<engine::GameObject> go(top->target ? top->target.get() : top->gameObject());
    engine::UICamera::Notify(go.get(), "OnPress", engine::Value(true));
    if (go) engine::UICamera::Notify(go.get(), "OnPress", engine::Value(false));
    if (go) engine::UICamera::Notify(go.get(), "OnClick");
    return true;
}
