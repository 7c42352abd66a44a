/*
 * Each frame picks the hot-spot closest to cam, shows it if it is nearer than maxDistance, hides
 * the others and frames what is visible. Positions pass through two cameras: cam turns world
 * points into screen points, and targetCam turns those into the world points where the corner
 * marks and the hint are put.
 */
#include "garage/DrawFocuseArea.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "garage/FocusAreaClass.h"
#include "ui/UILabelAnimated.h"

void DrawFocuseArea::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(cam);
    map.Remap(targetCam);
    map.Remap(prefabCorner);
    map.Remap(textHint);
    for (auto& c : corners) map.Remap(c);
}

void DrawFocuseArea::EnableFocus() {
    if (targetCam) targetCam->SetEnabled(true);
}

void DrawFocuseArea::DisableFocus() {
    if (targetCam) targetCam->SetEnabled(false);
}

void DrawFocuseArea::OnActivated() {
    // Starts with no hot-spot shown; the next OnFrame chooses again.
    for (auto* spot : FocusAreaClass::FocusAreas) spot->SetVisible(false);
}

// Ten pixels for each unit of Size above minSize: with minSize 20, a Size of 23 gives 30. A
// smaller Size gives a negative margin, which draws the frame inside the box.
float DrawFocuseArea::Margin(const FocusAreaClass& spot) const { return (spot.Size - minSize) * 10.0f; }

FocusAreaClass* DrawFocuseArea::Nearest() const {
    FocusAreaClass* best = nullptr;
    float bestDistance = 0.0f;
    const engine::Vector3 eye = cam->transform()->position();
    for (auto* spot : FocusAreaClass::FocusAreas) {
        const float d = engine::Vector3::Distance(spot->transform()->position(), eye);
        // The strict comparison keeps the earlier of two equally near hot-spots. An empty list
        // gives null.
        if (!best || d < bestDistance) {
            best = spot;
            bestDistance = d;
        }
    }
    return best;
}

void DrawFocuseArea::OnFrame() {
    if (!cam) return;
    FocusAreaClass* nearest = Nearest();
    const engine::Vector3 eye = cam->transform()->position();
    // Hot-spots may come and go while they are told.
    const std::vector<FocusAreaClass*> spots = FocusAreaClass::FocusAreas;
    for (auto* spot : spots)
        spot->SetVisible(spot == nearest &&
                         engine::Vector3::Distance(spot->transform()->position(), eye) < maxDistance);
    for (auto* spot : spots)
        if (spot->Visible()) Frame(*spot);
}

void DrawFocuseArea::Frame(FocusAreaClass& spot) {
    if (!spot.minObject || !spot.maxObject || !targetCam) return;
    const engine::Vector3 a = cam->WorldToScreenPoint(spot.minObject->position());
    const engine::Vector3 b = cam->WorldToScreenPoint(spot.maxObject->position());
    // Which of the two points lies further left or lower depends on the view, so they are sorted
    // before the margin is added outwards.
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const float m = Margin(spot);
    PlaceHint(spot);
    PlaceCorner(0, left - m, bottom - m);
    PlaceCorner(1, left - m, top + m);
    PlaceCorner(2, right + m, bottom - m);
    PlaceCorner(3, right + m, top + m);
}

void DrawFocuseArea::PlaceHint(const FocusAreaClass& spot) {
    if (textHint.empty()) return;
    const engine::Vector3 at = spot.transform()->position();
    // The hint stays at the hot-spot's own height unless an alignment moves it past the box. Frame
    // has already checked minObject, maxObject and targetCam, which are used here untested.
    float y = at.y;
    if (spot.hintAlign == FocusAreaClass::HintAlign::Top) y = spot.maxObject->position().y + spot.hintOffset;
    if (spot.hintAlign == FocusAreaClass::HintAlign::bottom) y = spot.minObject->position().y - spot.hintOffset;
    const engine::Vector3 screen = cam->WorldToScreenPoint({at.x, y, at.z});
    const engine::Vector3 overlay = targetCam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    for (auto& label : textHint) {
        if (!label) continue;
        engine::GameObject* go = label->gameObject();
        // Labels are matched by object name; the others are switched off, so the previous
        // hot-spot's hint disappears.
        if (go->name() == spot.hintText) {
            if (!go->activeSelf()) go->SetActive(true);
            go->transform()->SetPosition(overlay);
        } else if (go->activeSelf()) {
            go->SetActive(false);
        }
    }
}

void DrawFocuseArea::PlaceCorner(int index, float x, float y) {
    auto& corner = corners[static_cast<std::size_t>(index)];
    if (!corner) {
        if (!prefabCorner) return;
        corner = engine::Instantiate(prefabCorner.get(), targetCam->transform());
        corner->transform()->SetLocalScale(prefabCorner->transform()->localScale());
        static constexpr float kTurn[4] = {90.0f, 0.0f, 180.0f, 270.0f};
        // Index 1, the top left mark, keeps the prefab's own rotation. The others are turned once,
        // when made; later calls only move them.
        if (index != 1) corner->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, kTurn[index]));
    }
    corner->transform()->SetPosition(targetCam->ScreenToWorldPoint({x, y, 0.0f}));
}
