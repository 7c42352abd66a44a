/*
 * Spreads one progress value from 0 to 100 over a row of labels through their alphas, and copies
 * the colour of the last lit one to a preview label. Step does all the work, once at the start and
 * then each frame, and leaves the labels alone while the progress is unchanged.
 */
#include "race_view/hud/NewsLoading.h"

#include <algorithm>
#include <cmath>

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"

float NewsLoading::ChildAlpha(float progress, int i, int n) {
    if (n <= 0) return 0.0f;
    const float step = 100.0f / static_cast<float>(n);
    // With 4 labels and progress 60 the step is 25: labels 0 and 1 clamp to 1, label 2 gets (60 -
    // 50) / 25 = 0.4 and label 3 gets 0.
    return std::clamp((progress - step * static_cast<float>(i)) / step, 0.0f, 1.0f);
}

void NewsLoading::OnStart() {
    // -1 lies outside the clamped range, so the first Step cannot take the early return.
    lastprogress = -1.0f;
    Step();
}

void NewsLoading::Step() {
    if (animate && enabled()) {
        // The swing runs from 0 to 200; the clamp below holds it at 100 for half of each cycle.
        const float swing = (std::sin(engine::Time::realtimeSinceStartup()) + 1.0f) * 100.0f;
        progress = static_cast<float>(QVStandardExt::UTILES::ToInt(swing));
    }
    progress = std::clamp(progress, 0.0f, 100.0f);
    if (progress == lastprogress) return;
    lastprogress = progress;
    const int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i) {
        if (!children[i]) continue;
        auto* label = children[i]->gameObject()->GetComponent<engine::UILabel>();
        if (!label) continue;
        const float alpha = ChildAlpha(progress, i, n);
        engine::Color color = label->color();
        color.a = alpha;
        label->SetColor(color);
        // Later labels overwrite earlier ones, so the furthest lit label wins; at progress 0 the
        // first one stands in.
        if (colorPreview && (alpha > 0.0f || (i == 0 && progress == 0.0f))) {
            engine::Color full = label->color();
            full.a = 1.0f;
            colorPreview->SetColor(full);
        }
    }
}

void NewsLoading::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(children);
    map.Remap(colorPreview);
}
