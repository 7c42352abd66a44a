/*
 * On a click, wakes the target object if needed, gathers its tweens and toggles them one by one.
 */
#include "engine/ui/UIButtonTween.h"

#include <vector>

#include "engine/ui/UITweener.h"

namespace engine {

UIButtonTween::UIButtonTween() { RegisterMessage("OnClick", &UIButtonTween::OnClick); }

void UIButtonTween::OnClick() { Play(); }

void UIButtonTween::Play() {
    GameObject* target = tweenTarget ? tweenTarget.get() : gameObject();
    if (!target->activeSelf()) target->SetActive(true);
    // Refs are gathered before the first Toggle, so a tween destroyed along the way is skipped by
    // the null test below.
    std::vector<Ref<UITweener>> tweens;
    if (includeChildren)
        for (auto* t : target->GetComponentsInChildren<UITweener>(true)) tweens.emplace_back(t);
    else
        for (auto* t : target->GetComponents<UITweener>()) tweens.emplace_back(t);
    for (auto& t : tweens)
        if (t) t->Toggle();
}

void UIButtonTween::RemapReferences(const ReferenceMap& map) { map.Remap(tweenTarget); }

} // namespace engine
