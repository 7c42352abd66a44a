#include "ui/UILabelFade.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"

void UILabelFade::StartFade() {
    if (auto* label = gameObject()->GetComponent<engine::UILabel>()) label->SetColor(engine::Color::white());
    elapsed = 0.0f;
    fading = true;
}

void UILabelFade::OnFrame() {
    if (!fading) return;
    elapsed += engine::Time::unscaledDeltaTime();
    auto* label = gameObject()->GetComponent<engine::UILabel>();
    if (elapsed <= fadeTime || !label) return;
    const float share = fadeDuration > 0.0f ? (elapsed - fadeTime) / fadeDuration : 1.0f;
    label->SetAlpha(1.0f - std::clamp(share, 0.0f, 1.0f));
    if (share >= 1.0f) fading = false;
}
