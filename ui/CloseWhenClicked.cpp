/*
 * Closes a screen after its animations have run in reverse. A click message and the static Close
 * both lead to OnClick, which starts the animations and schedules close by name, so the "close"
 * message has to stay registered.
 */
#include "ui/CloseWhenClicked.h"

#include "engine/GameObject.h"
#include "ui/BackwardAnimations.h"
#include "ui/GuiManager.h"

CloseWhenClicked::CloseWhenClicked() {
    RegisterMessage("OnClick", &CloseWhenClicked::OnClick);
    RegisterMessage("close", &CloseWhenClicked::close);
}

void CloseWhenClicked::OnClick() {
    // These animations are only started; the wait before close comes from the button's own screen.
    for (const auto& name : externals)
        if (auto* other = engine::GameObject::Find(name); other && other->activeInHierarchy())
            BackwardAnimations::PlayBackwards(BackwardAnimations::UnderRoot(other));
    const auto own = BackwardAnimations::UnderRoot(gameObject());
    if (own.empty()) {
        close();
        return;
    }
    Invoke("close", BackwardAnimations::PlayBackwards(own));
}

void CloseWhenClicked::close() {
    // Closing may destroy this very button with its screen: take what runs after first.
    auto done = onDone;
    if (pop) GuiManager::Pop();
    else GuiManager::ClearGui();
    if (done) done();
}

void CloseWhenClicked::Close(engine::GameObject* obj, bool pop, std::function<void()> onDone,
                             const std::vector<std::string>& externals) {
    if (!obj) return;
    auto* c = obj->GetComponent<CloseWhenClicked>();
    // An existing component is reused, and its settings are overwritten below.
    if (!c) c = obj->AddComponent<CloseWhenClicked>();
    c->pop = pop;
    c->externals = externals;
    c->onDone = std::move(onDone);
    c->OnClick();
}
