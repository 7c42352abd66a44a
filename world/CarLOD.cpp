/*
 * Each frame finds the camera the car is seen through, measures its distance and derives all the
 * detail settings from that one number. OnStart prepares the projector list: without a snow or
 * sand parameter, null and dirt entries are dropped; with one, the list stays whole and the dirt
 * projector is remembered, so that its clip plane is left alone. Apply switches the projectors as
 * a group and reads the group's state from the first entry.
 */
#include "world/CarLOD.h"

#include <algorithm>

#include "car/vehicle/CarVisuals.h"
#include "core/Debug.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Projector.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "startup/SceneParameters.h"
#include "ui/UITextureDynamic.h"

namespace {

bool IsDirt(const engine::Ref<engine::Projector>& p) {
    return p && p->gameObject()->name() == CarLOD::kDirtProjector;
}

float Fade(float d, engine::Vector2 range) {
    // Gives 1 up to range.x, 0 from range.y on, and a straight line between: for the range 15 to
    // 50, d = 22 gives 1 - 7 / 35 = 0.8. The two ends must differ, since their gap is the divisor.
    return 1.0f - (std::clamp(d, range.x, range.y) - range.x) / (range.y - range.x);
}

} // namespace

void CarLOD::OnStart() {
    if (SoccerCamera* chase = SoccerCamera::Instance.get()) mainCamera = chase->camera();
    if (!SceneParameters::ParamExist("Snow") && !SceneParameters::ParamExist("Sand")) {
        std::erase_if(projectors, [this](const engine::Ref<engine::Projector>& p) {
            if (p) return false;
            Debug::LogWarning("null projector : please link projector in CarLOD script", this);
            return true;
        });
        std::erase_if(projectors, IsDirt);
    } else {
        for (const auto& p : projectors)
            if (IsDirt(p)) {
                dirtProjector = p;
                break;
            }
    }
}

engine::Camera* CarLOD::ViewingCamera() const {
    if (GameSession* session = GameSession::Instance.get())
        if (ReplayCamera* replay = session->replayCamera.get())
            if (auto* camera = replay->GetComponent<engine::Camera>(); camera && camera->isActiveAndEnabled())
                return camera;
    return mainCamera.get();
}

void CarLOD::OnFrame() {
    engine::Camera* camera = ViewingCamera();
    if (!camera) return;
    Apply(engine::Vector3::Distance(camera->transform()->position(), transform()->position()));
}

void CarLOD::Apply(float d) {
    if (!projectors.empty()) {
        engine::Projector* first = projectors.front().get();
        // The first entry's active flag decides for the whole list, so without it the component
        // switches itself off.
        if (!first) {
            Debug::LogError("Projector is null", this);
            SetEnabled(false);
            return;
        }
        // Later entries may be missing on snow and sand tracks (the list is kept whole there).
        if (first->gameObject()->activeSelf()) {
            if (d > projectorDisableDistance) {
                for (const auto& p : projectors)
                    if (p) p->gameObject()->SetActive(false);
            } else {
                const engine::Vector2 r = projectorFarClipRange;
                // Runs from r.y at distance 0 down to r.x at the disable distance: with a range of
                // 0 to 6 and a disable distance of 40, d = 10 gives 0.75 * 6 = 4.5.
                const float clip = r.x + (1.0f - d / projectorDisableDistance) * (r.y - r.x);
                for (const auto& p : projectors)
                    if (p && p != dirtProjector) p->farClipPlane = clip;
            }
        } else if (d < projectorDisableDistance) {
            // Only switches the group back on; the clip planes follow on the next frame, through
            // the branch above.
            for (const auto& p : projectors)
                if (p) p->gameObject()->SetActive(true);
        }
    }
    if (CarVisuals* v = visual.get()) v->smokeFactor = Fade(d, smokeRange);
    if (engine::UILabel* label = playerName.get()) {
        engine::GameObject* object = label->gameObject();
        if (d < playerNameRange.y) object->SetActive(true);
        else if (d > playerNameRange.y + 1.0f) object->SetActive(false);
        const float alpha = Fade(d, playerNameRange);
        label->SetAlpha(alpha);
        // The outline has a colour of its own, so it is given the same alpha to fade together with
        // the text.
        engine::Color outline = label->effectColor();
        outline.a = alpha;
        label->SetEffectColor(outline);
    }
    if (UITextureDynamic* badge = playerTeam.get()) {
        // Growing in proportion to distance offsets perspective. With the default range, d = 165
        // gives 165 * 10 / 330 = 5, and the limits 1 and 10 are reached at distances 33 and 330.
        const float s = std::clamp(d * playerTeamRange.y / 330.0f, playerTeamRange.x, playerTeamRange.y);
        badge->transform()->SetLocalScale(engine::Vector3(s, s, 0.0f));
    }
}

void CarLOD::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(visual);
    map.Remap(projectors);
    map.Remap(playerName);
    map.Remap(playerTeam);
    map.Remap(dirtProjector);
}
