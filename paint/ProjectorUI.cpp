/*
 * Edits decals through a canvas panel. EditDecals finds the scene's projector, opens the panel and
 * builds a button for each decal, and StopEdit closes it again. Picking a button makes its decal
 * active and starts a flight; OnFrame then flies the camera to the decal and, after arrival, lets
 * the decal follow the camera through the gizmo. The selection is shared through
 * projector->Active, and without it the flips, the turn and resize drag and the scale label do
 * nothing. Textures are recalculated only when the decal or its pose differs from the last one
 * painted.
 */
#include "paint/ProjectorUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Ray.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasEvents.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUI.h"
#include "garage/CameraRotate.h"
#include "paint/CreatedDecalButton.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"

engine::Ref<ProjectorUI> ProjectorUI::Instance;

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Share of the remaining gap closed per second of frame time: a frame of 0.02 seconds covers 10
// percent.
constexpr float kUiFlightRate = 5.0f;
constexpr float kUiArrivedDistance = 0.001f;
constexpr float kUiArrivedDegrees = 0.001f;
// Short, because each drag event sets it again through UiHoldOrbit.
constexpr float kUiHandleHold = 0.1f;
constexpr float kUiTurnPerPixel = 0.5f;
// Size gained by a drag as long as the canvas diagonal.
constexpr float kUiGrowth = 5.0f;
constexpr float kUiNewDecalDepth = 17.0f;

bool UiFiniteDelta(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The pointer form of dynamic_cast gives null for other kinds of event instead of throwing, so
// callers must test the result.
const engine::PointerEvent* UiPointerOf(const engine::BaseEventData& event) {
    return dynamic_cast<const engine::PointerEvent*>(&event);
}

void UiHoldOrbit() {
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = kUiHandleHold;
}

// Accepts null and calls SetActive only on a real change, so repeated calls with the same state
// cost nothing more.
void UiShow(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Seven significant digits without trailing zeros, so 1.5 prints as 1.5; the longest result fits
// the buffer easily.
std::string UiNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

} // namespace

void ProjectorUI::OnCreate() {
    Instance = this;
    canvas = GetComponentInParent<engine::Canvas>();
}

// Starts with the panel closed. StopEdit copes with projector still being null at this point.
void ProjectorUI::OnStart() { StopEdit(); }

void ProjectorUI::OnDestroyed() {
    // Cleared only if it still refers to this object, so a later instance that has taken over is
    // left alone.
    if (Instance.get() == this) Instance = nullptr;
}

void ProjectorUI::EditDecals() {
    projector = engine::FindObjectOfType<TextureProjector>();
    // Returns before the panel or buttons are touched, so a failed search leaves the interface as
    // it was.
    if (!projector) {
        Debug::LogError("Ca not find Car with TextureProjectot Script");
        return;
    }
    projector->StartEditMode();
    UiShow(EditButton.get(), false);
    UiShow(EditPanel.get(), true);
    SetEnabled(true);
    // Old buttons go first, otherwise opening the editor twice would list the decals twice.
    DestroyButtons();
    for (const auto& decal : projector->Decals) MakeButton(decal);
}

// The buttons are left in place here; the next EditDecals replaces them.
void ProjectorUI::StopEdit() {
    if (projector) projector->EndEditMode();
    UiShow(EditButton.get(), true);
    UiShow(EditPanel.get(), false);
    SetEnabled(false);
}

// With a decal selected this swaps its image, text flag and size limits and leaves its pose and
// size alone. Only without a selection is a new decal made, placed at the camera's pose with width
// and height 1.
void ProjectorUI::AddDecal(const std::string& image, bool isText, float minScale, float maxScale, bool colored) {
    if (!projector) return;
    if (const auto& active = projector->Active) {
        active->imageFile = image;
        active->SetImageChanged(true);
        active->isText = isText;
        active->minScale = minScale;
        active->maxScale = maxScale;
        if (lastCreatedDecalButton) lastCreatedDecalButton->ReloadImage();
        // A new image does not change the pose, so the painted record is emptied to make
        // RepaintWhenMoved see a difference on the next frame.
        painted_ = {};
        return;
    }
    auto decal = projector->AddDecal(image, isText, minScale, maxScale, colored, 0);
    if (!decal) return;
    if (!mainCam) mainCam = engine::GameObject::Find("MainCamera");
    if (mainCam) {
        decal->SetPosition(mainCam->transform()->position());
        decal->SetRotation(mainCam->transform()->rotation());
    }
    decal->localScale = Vector3(1.0f, 1.0f, kUiNewDecalDepth);
    MakeButton(decal);
}

// Clones the template beside itself, under the same parent, and ties the copy to the decal. The
// new button also becomes the one whose image AddDecal reloads.
void ProjectorUI::MakeButton(const std::shared_ptr<TextureDecal>& decal) {
    if (!CreatedDecalButtonTemplate) return;
    engine::GameObject* source = CreatedDecalButtonTemplate->gameObject();
    engine::GameObject* copy = engine::Instantiate(source, source->transform()->parent());
    // Makes the copy visible even if the template is kept inactive.
    copy->SetActive(true);
    auto* button = copy->GetComponent<CreatedDecalButton>();
    if (!button) return;
    button->SetDecal(decal);
    lastCreatedDecalButton = button;
    allCreatedDecals.emplace_back(button);
}

void ProjectorUI::DestroyButtons() {
    for (const auto& button : allCreatedDecals)
        if (button) engine::Destroy(button->gameObject());
    allCreatedDecals.clear();
}

void ProjectorUI::SetActive(CreatedDecalButton* button) {
    if (!button || !projector) return;
    // Taken before Active is overwritten, because the flight starts from the decal selected until
    // now.
    const std::shared_ptr<TextureDecal> before = projector->Active;
    lastCreatedDecalButton = button;
    projector->Active = button->GetDecal();
    moveType = MoveType::MoveCameraToProjector;
    // The flight starts at the previous decal's pose, or at the camera's when nothing was
    // selected. Picking the same decal again starts at its goal, so the flight ends on the first
    // frame.
    if (before) {
        interpolatedDecalPos = before->position();
        interpolatedDecalRot = before->rotation();
        return;
    }
    if (!mainCam) mainCam = engine::GameObject::Find("MainCamera");
    if (mainCam) {
        interpolatedDecalPos = mainCam->transform()->position();
        interpolatedDecalRot = mainCam->transform()->rotation();
    }
}

// Moves only the gizmo. ProjectFromCamera reads its new place in OnFrame and aims the decal there,
// while during a flight FlyCameraToDecal overwrites it.
void ProjectorUI::GizmoMoveDrag(const engine::BaseEventData& event) {
    const engine::PointerEvent* pointer = UiPointerOf(event);
    if (!pointer || !UiFiniteDelta(pointer->delta)) return;
    UiHoldOrbit();
    if (Gizmo) Gizmo->anchoredPosition += pointer->delta;
}

void ProjectorUI::GizmoTransformClicked(const engine::BaseEventData& event) { (void)UiPointerOf(event); }

void ProjectorUI::GizmoTransformDraged(const engine::BaseEventData& event) {
    const engine::PointerEvent* pointer = UiPointerOf(event);
    if (!pointer || !UiFiniteDelta(pointer->delta)) return;
    UiHoldOrbit();
    if (!projector || !projector->Active) return;
    TextureDecal& decal = *projector->Active;
    Vector3 euler = decal.localRotation.eulerAngles();
    // Half a degree per unit, so a vertical drag of 20 turns the decal by 10 degrees.
    euler.z += pointer->delta.y * kUiTurnPerPixel;
    decal.localRotation = Quaternion::Euler(euler);
    const float extent = CanvasSize().magnitude();
    // CanvasSize is zero when the canvas or its rectangle is missing; the test then skips the
    // resize and avoids a division by zero.
    if (extent > 0.0f) {
        // On an 800 by 600 canvas the diagonal is 1000, so a horizontal drag of 100 adds 0.5 to
        // each axis.
        const float grow = kUiGrowth * pointer->delta.x / extent;
        decal.localScale = Vector3(decal.localScale.x + grow, decal.localScale.y + grow, decal.localScale.z + grow);
    }
    decal.ForceFixAspect();
}

void ProjectorUI::DeleteDecal() {
    if (!projector || !projector->Active) return;
    // A copy of the shared pointer, so the decal stays alive and can be compared while the lists
    // and Active let go of it.
    const std::shared_ptr<TextureDecal> selected = projector->Active;
    for (auto it = allCreatedDecals.begin(); it != allCreatedDecals.end(); ++it) {
        if (*it && (*it)->GetDecal() == selected) {
            engine::Destroy((*it)->gameObject());
            allCreatedDecals.erase(it);
            // Erasing invalidates the iterator, so the loop must stop here.
            break;
        }
    }
    std::erase(projector->Decals, selected);
    projector->Active = nullptr;
}

// Only ends the selection; the decal stays in the projector's list, and Save does the storing.
void ProjectorUI::SaveDecal() {
    if (projector) projector->Active = nullptr;
}

void ProjectorUI::Clear() {
    if (projector) projector->Clear();
    DestroyButtons();
}

void ProjectorUI::FlipX() {
    if (projector && projector->Active) projector->Active->flipX = !projector->Active->flipX;
}

void ProjectorUI::FlipY() {
    if (projector && projector->Active) projector->Active->flipY = !projector->Active->flipY;
}

void ProjectorUI::Mirror() {
    if (projector && projector->Active) projector->Active->mirror = !projector->Active->mirror;
}

void ProjectorUI::PaintThrough() {
    if (projector && projector->Active) projector->Active->paintThrough = !projector->Active->paintThrough;
}

void ProjectorUI::Save() {
    if (!projector) return;
    // What the editor shows becomes the stored customisation.
    TextureProjectorSnapshot snapshot = projector->Snapshot();
    projector->Save(snapshot.GetString());
    // Kept from the same snapshot that was written, so the record matches the stored text.
    projector->lastSaved = snapshot;
}

// Looks the camera object up by name once and keeps it. If it has no enabled camera, the engine's
// main camera is used.
engine::Camera* ProjectorUI::MainCamera() {
    if (!mainCam) mainCam = engine::GameObject::Find("MainCamera");
    if (mainCam)
        if (auto* cam = mainCam->GetComponent<engine::Camera>(); cam && cam->isActiveAndEnabled()) return cam;
    return engine::Camera::main();
}

engine::Vector2 ProjectorUI::CanvasSize() const {
    if (!canvas) return {};
    const auto* rect = canvas->GetComponent<engine::RectTransform>();
    if (!rect) return {};
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
}

// One frame of the flight. An interpolated pose glides towards the decal, and the camera follows
// it by turning its parent and changing its own height.
void ProjectorUI::FlyCameraToDecal(const TextureDecal& decal) {
    const float dt = engine::Time::deltaTime();
    const Vector3 target = decal.position();
    const Quaternion targetRot = decal.rotation();
    // The clamp keeps a frame longer than 0.2 seconds from passing the target.
    interpolatedDecalPos = interpolatedDecalPos + (target - interpolatedDecalPos) * engine::Mathf::Clamp01(dt * kUiFlightRate);
    interpolatedDecalRot = Quaternion::Slerp(interpolatedDecalRot, targetRot, dt * kUiFlightRate);
    // Position and angle must both be close before the mode changes. The pose then snaps to the
    // exact target, and from the next frame ProjectFromCamera takes over.
    if (Vector3::Distance(interpolatedDecalPos, target) < kUiArrivedDistance &&
        Quaternion::Angle(interpolatedDecalRot, targetRot) < kUiArrivedDegrees) {
        moveType = MoveType::MoveProjectorToCamera;
        interpolatedDecalPos = target;
        interpolatedDecalRot = targetRot;
    }
    if (mainCam) {
        if (engine::Transform* parent = mainCam->transform()->parent()) {
            const Vector3 p = parent->position();
            // Height is dropped so that the parent turns only about the vertical axis; a zero
            // vector gives no heading and leaves the rotation as it was.
            const Vector3 along(interpolatedDecalPos.x - p.x, 0.0f, interpolatedDecalPos.z - p.z);
            if (along.sqrMagnitude() > 0.0f) parent->SetRotation(Quaternion::LookRotation(along, Vector3::up()));
        }
    }
    engine::Camera* cam = MainCamera();
    if (!cam) return;
    engine::Transform* camera = cam->transform();
    // Read after the parent's turn, which may have carried the camera round, so that x and z keep
    // the turned position and only the height is replaced.
    const Vector3 c = camera->position();
    camera->SetPosition(Vector3(c.x, interpolatedDecalPos.y, c.z));
    if (!Gizmo) return;
    const Vector3 ahead = interpolatedDecalPos + interpolatedDecalRot * Vector3::forward() * cam->nearClipPlane;
    const Vector3 screen = cam->WorldToScreenPoint(ahead);
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
    // Shifts from a corner origin to the canvas centre: on a 1600 by 900 canvas, screen point
    // (1000, 500) becomes (200, 50). ProjectFromCamera adds the same half back.
    const Vector2 half = CanvasSize() * 0.5f;
    Gizmo->anchoredPosition = Vector2(screen.x - half.x, screen.y - half.y);
}

// Puts the decal at the camera and aims it along the ray through the gizmo, so moving either one
// moves the projection.
void ProjectorUI::ProjectFromCamera(TextureDecal& decal) {
    engine::Camera* cam = MainCamera();
    if (!cam || !Gizmo) return;
    const Vector2 point = Gizmo->anchoredPosition + CanvasSize() * 0.5f;
    const engine::Ray ray = cam->ScreenPointToRay(Vector3(point.x, point.y, 0.0f));
    decal.SetPosition(cam->transform()->position());
    if (ray.direction.sqrMagnitude() <= 0.0f) return;
    // The look rotation has no knowledge of the decal's roll, so it is read first and put back;
    // otherwise a turn made with the handle would be lost every frame.
    const float roll = decal.rotation().eulerAngles().z;
    const Vector3 look = Quaternion::LookRotation(ray.direction, Vector3::up()).eulerAngles();
    decal.SetRotation(Quaternion::Euler(look.x, look.y, roll));
}

void ProjectorUI::OnFrame() {
    TextureDecal* decal = projector ? projector->Active.get() : nullptr;
    if (decal) {
        // FlyCameraToDecal uses mainCam directly for the parent's turn, so it is looked up before
        // the flight step.
        if (!mainCam) mainCam = engine::GameObject::Find("MainCamera");
        if (moveType == MoveType::MoveCameraToProjector) FlyCameraToDecal(*decal);
        else ProjectFromCamera(*decal);
        // Runs after the pose has been updated, so that this frame's movement is the one compared.
        RepaintWhenMoved(*decal);
    }
    const bool selected = decal != nullptr;
    // The gizmo's state stands for the whole set of tools, so they are switched only when the
    // selection appears or goes away.
    if (Gizmo && Gizmo->gameObject()->activeSelf() != selected) ShowTools(selected);
}

// The decal passed in must be the active one, as the repaint goes through projector->Active.
void ProjectorUI::RepaintWhenMoved(const TextureDecal& decal) {
    const Pose now{&decal, decal.localPosition, decal.localRotation, decal.localScale};
    const bool moved = now.decal != painted_.decal || Vector3::Distance(now.position, painted_.position) > 1e-5f ||
                       Quaternion::Angle(now.rotation, painted_.rotation) > 0.01f ||
                       Vector3::Distance(now.scale, painted_.scale) > 1e-5f;
    if (!moved) return;
    // Recorded only on a repaint, so slow drift adds up: steps of 0.000004 pass the position
    // tolerance of 0.00001 on the third frame.
    painted_ = now;
    // The depth belongs to the old pose, so it is marked out of date before the textures are
    // calculated.
    projector->Active->isDepthCalculated = false;
    projector->calculateTextures();
}

void ProjectorUI::ShowTools(bool shown) {
    if (Gizmo) UiShow(Gizmo->gameObject(), shown);
    for (const auto& image : {MirrorUI, FlipXUI, FlipYUI, PaintThroughUI, DeleteDecalUI, SaveDecalUI})
        if (image) UiShow(image->gameObject(), shown);
}

// An empty result means no selection, and OnImmediateGui then draws nothing.
std::string ProjectorUI::ScaleLabel() const {
    if (!projector || !projector->Active) return {};
    const Vector3 s = projector->Active->scale();
    return UiNumber(s.x) + ", " + UiNumber(s.y) + ", " + UiNumber(s.z);
}

void ProjectorUI::OnImmediateGui() {
    const std::string label = ScaleLabel();
    if (label.empty()) return;
    engine::GUI::Label(engine::Rect(540.0f, 8.0f, 400.0f, 24.0f), engine::GUIContent(label));
}

// Hands the held references to the map one by one, with the button list entry by entry. The loop
// takes each entry by reference so that the stored one is remapped and not a copy.
void ProjectorUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Gizmo);
    map.Remap(MirrorUI);
    map.Remap(FlipXUI);
    map.Remap(FlipYUI);
    map.Remap(PaintThroughUI);
    map.Remap(DeleteDecalUI);
    map.Remap(SaveDecalUI);
    map.Remap(EditButton);
    map.Remap(EditPanel);
    map.Remap(CreatedDecalButtonTemplate);
    map.Remap(canvas);
    map.Remap(mainCam);
    map.Remap(lastCreatedDecalButton);
    for (auto& button : allCreatedDecals) map.Remap(button);
}
