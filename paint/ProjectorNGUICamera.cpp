// The editor's camera flights, zoom, handle drags and the decal placement under the gizmo.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "ui/GuiManager.h"

namespace {

// Reach of the sphere casts in isOverlapped, in world units from the decal along its forward.
constexpr float kDropCastLength = 50.0f;
// Radius of the second, narrower cast, tried only when the decal's own radius is larger than this.
constexpr float kDropFallbackRadius = 1.4f;

// A normalised vector shorter than 1e-5 is the zero vector.
engine::Vector3 NormalisedOrZero(engine::Vector3 v) {
    const float length = v.magnitude();
    return length < 0.00001f ? engine::Vector3::zero() : v / length;
}

// True only if no component is NaN or infinite; used before results are stored, since one bad
// component would carry into later frames.
bool FiniteVector(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The look rotation along direction, or keep when the direction is (nearly) zero.
engine::Quaternion LookAlongOrKeep(engine::Vector3 direction, engine::Vector3 up, engine::Quaternion keep) {
    const engine::Vector3 along = NormalisedOrZero(direction);
    // A NaN direction passes the length test in NormalisedOrZero, because comparisons with NaN are
    // false, so it has to be caught here.
    if (along == engine::Vector3::zero() || !FiniteVector(along)) return keep;
    return engine::Quaternion::LookRotation(along, up);
}

// std::clamp needs its low bound not above its high one. If original is 40 and minimum is 50, this
// gives 50 and the range shrinks to a single value instead of being invalid.
float FovUpperBound(float original, float minimum) { return std::max(original, minimum); }

} // namespace

// Solves dot(normal, x) + distance = 0 along the ray. From (0, 0, -3) along (0, 0, 1), with normal
// (0, 0, -1) and distance 0, vdot is -1 and t is -3 / -1 = 3, so the hit is the origin. Read hit
// only after a true result, because it is also written when the point turns out not to be finite.
bool ProjectorNGUI::RayHitsPlane(const engine::Ray& ray, const engine::Plane& plane, engine::Vector3& hit) const {
    const float vdot = engine::Vector3::Dot(ray.direction, plane.normal);
    // The first term in the max is always smaller than a non-zero vdot, so only a dot product of
    // zero or below about 9.4e-38 counts as parallel.
    if (std::abs(vdot) < std::max(0.000001f * std::abs(vdot), std::numeric_limits<float>::min() * 8.0f)) return false;
    const float t = (-engine::Vector3::Dot(ray.origin, plane.normal) - plane.distance) / vdot;
    // Written as a negation so that a NaN t is refused together with planes behind or at the ray's
    // origin.
    if (!(t > 0.0f)) return false;
    hit = ray.origin + ray.direction * t;
    return FiniteVector(hit);
}

// ---- the handles

void ProjectorNGUI::GizmoMoveDrag(engine::Vector2 delta) {
    // While this value is above zero OnFingerMove ignores the finger, so dragging the handle does
    // not also change the view mode. GizmoMoveDragDone sets it back to zero.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = 3.0f;
    // A drag of 100 units moves the gizmo by 0.05 in its parent's space. The gizmo leads here, and
    // the decal follows in UpdatePlacement through the mode set below.
    if (Gizmo && std::isfinite(delta.x) && std::isfinite(delta.y))
        Gizmo->SetLocalPosition(Gizmo->localPosition() + engine::Vector3(delta.x * 0.0005f, delta.y * 0.0005f, 0.0f));
    repaint(false);
    // Dropping the pose target and the camera flight keeps them from competing with the drag for
    // the view.
    camModeTarget = nullptr;
    moveGizmoType = MoveGizmoType::MoveDecalToGizmoUsingProjectorForward;
    moveCameraType = MoveCameraType::None;
}

// Decides the fate of a dropped decal. If it still points at something on ghostMask, the gizmo
// glides onto it and the camera flies to it; otherwise the decal is deleted.
void ProjectorNGUI::GizmoMoveDragDone() {
    if (isOverlapped()) {
        moveGizmoType = MoveGizmoType::MoveGizmoToDecal;
        moveCameraType = MoveCameraType::MoveCameraToDecal;
        repaint(false);
    } else {
        DeleteDecal();
    }
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = 0.0f;
}

// Casts a sphere along the decal's forward, with half of its longer side as radius. A 4 by 2 decal
// tries radius 2 and, on a miss, 1.4; a 2 by 1 decal tries only radius 1. Without an active decal
// the answer is false. It overwrites tempRay, which setTarget uses as well.
bool ProjectorNGUI::isOverlapped() {
    if (!projector || !projector->Active) return false;
    const TextureDecal& decal = *projector->Active;
    tempRay.origin = decal.position();
    tempRay.direction = NormalisedOrZero(decal.forward());
    const engine::Vector3 size = decal.scale();
    const float r = std::max(size.x * 0.5f, size.y * 0.5f);
    engine::RaycastHit hit;
    if (r > 0.0f && engine::Physics::SphereCast(tempRay.origin, r, tempRay.direction, hit, kDropCastLength, ghostMask))
        return true;
    if (r > kDropFallbackRadius)
        return engine::Physics::SphereCast(tempRay.origin, kDropFallbackRadius, tempRay.direction, hit, kDropCastLength,
                                           ghostMask);
    return false;
}

// Vertical drag rolls the decal about its z axis and horizontal drag resizes it. A delta that is
// not finite is dropped before it can reach the rotation or scale.
void ProjectorNGUI::GizmoTransformDraged(engine::Vector2 delta) {
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = 3.0f;
    if (!projector || !projector->Active || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    TextureDecal& decal = *projector->Active;

    engine::Vector3 euler = decal.localRotation.eulerAngles();
    for (float* angle : {&euler.x, &euler.y, &euler.z})
        if (*angle < 0.0f) *angle += 360.0f;
    // 0.2 degrees for each unit of drag, so 50 units roll the decal by 10 degrees.
    euler.z += delta.y * 0.2f;
    decal.localRotation = engine::Quaternion::Euler(euler);

    const float s = delta.x * 0.0005f;
    engine::Vector3 scale = decal.localScale;
    const float x = scale.x + 5.0f * s;
    const float y = scale.y + 5.0f * s;
    const float len = std::sqrt(x * x + y * y);
    // The limits apply to the diagonal of x and y, not to each side. A (1, 1) decal dragged by 100
    // becomes (1.25, 1.25), whose diagonal of about 1.77 must lie strictly between minScale and
    // maxScale to be taken as it is.
    if (decal.minScale < len && len < decal.maxScale) {
        scale = engine::Vector3(scale.x + 5.0f * s, scale.y + 5.0f * s, kDecalDepth);
    } else if (len > 0.0f && std::isfinite(len)) {
        // A zero length has no direction to scale along: the size stays.
        scale = scale * (std::clamp(len, decal.minScale, std::max(decal.minScale, decal.maxScale)) / len);
    }
    if (FiniteVector(scale)) decal.localScale = scale;
    decal.ForceFixAspect();
    repaint(false);
}

// ---- camera flights

void ProjectorNGUI::setTarget(engine::Vector3 p, engine::Vector3 f, engine::Vector3 up) {
    // Sets the goals that the camera steps below work towards. The plane passes through the world
    // origin and faces back along f, so the hit is the point of the view line nearest the origin:
    // from (0, 1, -5) along (0, 0, 1) it is (0, 1, 0).
    tempRay.origin = p;
    tempRay.direction = NormalisedOrZero(f);
    tempPlane.normal = -f;
    tempPlane.distance = 0.0f;
    engine::Vector3 hit;
    if (RayHitsPlane(tempRay, tempPlane, hit)) {
        cameraTargetPos = hit;
        // For a nearly vertical f the level part is at most 0.1 long and gives no steady heading,
        // so the level part of up is used instead. With f (0, -1, 0) and up (0, 0, 1) the heading
        // is (0, 0, -1).
        const engine::Vector3 heading = std::sqrt(f.x * f.x + f.z * f.z) <= 0.1f ? engine::Vector3(-up.x, 0.0f, -up.z)
                                                                               : engine::Vector3(-f.x, 0.0f, -f.z);
        cameraTargetRot = LookAlongOrKeep(heading, engine::Vector3::up(), cameraTargetRot);
    } else {
        // The line misses the plane when it runs parallel to it or already points away from it.
        // Only the position falls back; the target rotation keeps its last value.
        cameraTargetPos = orginalCameraTargetPos;
    }
    // Keeps the goal inside the collider's box, taken as its centre plus or minus half its scale.
    // The absolute values keep the clamp bounds in order when an axis has a negative scale.
    if (carCollider) {
        const engine::Vector3 centre = carCollider->position();
        const engine::Vector3 half = carCollider->lossyScale() * 0.5f;
        cameraTargetPos.x = std::clamp(cameraTargetPos.x, centre.x - std::abs(half.x), centre.x + std::abs(half.x));
        cameraTargetPos.y = std::clamp(cameraTargetPos.y, centre.y - std::abs(half.y), centre.y + std::abs(half.y));
        cameraTargetPos.z = std::clamp(cameraTargetPos.z, centre.z - std::abs(half.z), centre.z + std::abs(half.z));
    }
    // Applied last, so the minimum height wins even over the box.
    cameraTargetPos.y = std::max(cameraTargetPos.y, minTargetPosY);
}

// Like the rotate steps below, it returns true when there is nothing left to do, including when
// the rig is missing, and false while still moving. Each call covers deltaTime * 5 of the
// remaining gap, about 8 percent at 60 frames a second.
bool ProjectorNGUI::moveCameraToTarget() {
    CameraRotate* rig = CameraRotate::instance.get();
    if (!rig) return true;
    engine::Transform* pivot = rig->transform();
    const engine::Vector3 position = pivot->position();
    if (engine::Vector3::Distance(position, cameraTargetPos) < 0.001f) return true;
    pivot->SetPosition(position + (cameraTargetPos - position) * (engine::Time::deltaTime() * 5.0f));
    return false;
}

// Turns a look direction into a camera height at the current distance from the pivot; dir is taken
// to be of unit length. With the pivot at 1, a distance of 6 and dir.y of -0.5, the camera goes to
// 1 + 3 = 4.
bool ProjectorNGUI::rotateCameraUpDownToMatchDir(engine::Vector3 dir) {
    CameraRotate* rig = CameraRotate::instance.get();
    engine::Camera* camera = MainCamera();
    if (!rig || !camera) return true;
    const engine::Vector3 pivot = rig->transform()->position();
    const float distance = engine::Vector3::Distance(camera->transform()->position(), pivot);
    return rotateCameraUpDownToHeight(pivot.y - dir.y * distance);
}

bool ProjectorNGUI::rotateCameraUpDownToHeight(float height) {
    CameraRotate* rig = CameraRotate::instance.get();
    engine::Camera* camera = MainCamera();
    if (!rig || !camera || !std::isfinite(height)) return true;
    const float y = camera->transform()->position().y;
    if (std::abs(height - y) < 0.00001f) return true;
    const float dt = engine::Time::deltaTime();
    engine::Transform* pivot = rig->transform();
    // The pivot turns towards cameraTargetRot only while the height is still off, since the
    // arrival test above returns first.
    pivot->SetRotation(engine::Quaternion::Slerp(pivot->rotation(), cameraTargetRot, std::min(dt, 1.0f)));
    // The step is capped at half the gap, a cap reached once a frame lasts 0.0125 seconds or more.
    // A gap of 1 then shrinks to 0.5, 0.25 and so on until it is below 0.00001.
    rig->MoveHeightTo(y + std::min(dt * 40.0f, 0.5f) * (height - y));
    return false;
}

bool ProjectorNGUI::rotateCameraRightLeftToTarget() {
    engine::Camera* camera = MainCamera();
    if (!camera) return true;
    const engine::Transform* view = camera->transform();
    engine::Vector3 a = view->forward();
    a.y = 0.0f;
    // Looking almost straight up or down leaves too little level direction to compare, so the
    // camera's up vector supplies the heading.
    if (a.magnitude() < 0.1f) {
        a = view->up();
        a.y = 0.0f;
    }
    engine::Vector3 b = cameraTargetRot * engine::Vector3::forward();
    b.y = 0.0f;
    // If either heading has no length there is no angle to close, so the turn counts as done.
    if (std::sqrt(a.sqrMagnitude() * b.sqrMagnitude()) < 1e-15f) return true;
    if (engine::Vector3::Angle(a, b) < 2.0f) return true;
    // The turn is applied two levels above the camera, so a camera without a grandparent reports
    // done at once.
    engine::Transform* parent = view->parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) return true;
    grandparent->SetRotation(
        engine::Quaternion::Slerp(grandparent->rotation(), cameraTargetRot, engine::Time::deltaTime() * 5.0f));
    return false;
}

// Steps through left, front, right, back and top, then back to left; from Free it starts at left.
// The enum value indexes both tables, so their order must match CameraView. If the pose object is
// not found, the mode and label still change but no target is set.
void ProjectorNGUI::SwitchCamera() {
    static constexpr const char* kPoseNames[] = {"", "left", "front", "right", "back", "top"};
    static constexpr const char* kPoseToasts[] = {"", "CameraLeft", "CameraFront", "CameraRight", "CameraBack", "CameraTop"};
    const int next = camMode == CameraView::Free || camMode == CameraView::Top ? 1 : static_cast<int>(camMode) + 1;
    camMode = static_cast<CameraView>(next);
    camModeTarget = nullptr;
    if (engine::GameObject* poses = engine::GameObject::Find("camPoses"))
        if (engine::Transform* pose = poses->transform()->Find(kPoseNames[next])) camModeTarget = pose->gameObject();
    GuiManager::ShowLabelMesasge(kPoseToasts[next]);
}

void ProjectorNGUI::setFOV(float fov) {
    // Only the goal is stored; the camera's own field of view is not changed here.
    if (std::isfinite(fov)) targetFOV = std::clamp(fov, MinFOV, FovUpperBound(orginalFOV, MinFOV));
}

// ---- zoom and finger rotation

void ProjectorNGUI::updatePCInput() {
    static const std::string kScrollAxis = "Mouse ScrollWheel";
    engine::Camera* camera = MainCamera();
    const float a = engine::Input::GetAxis(kScrollAxis) * 50.0f;
    // Starts from the camera's present field, not from the last goal. A scroll value of 0.1 makes
    // a 5, so the field narrows by 5 degrees, within the limits.
    if (a != 0.0f && camera && std::isfinite(a))
        targetFOV = std::clamp(camera->fieldOfView - a, MinFOV, FovUpperBound(orginalFOV, MinFOV));
}

void ProjectorNGUI::updateFingersInput() {
    if (!gestureEnable) return;
    zoom = 0.0f;
    if (engine::Input::touchCount() == 2) {
        const engine::Touch first = engine::Input::GetTouch(0);
        const engine::Touch second = engine::Input::GetTouch(1);
        const engine::Vector2 firstMove(first.deltaPosition.x, first.deltaPosition.y);
        const engine::Vector2 firstBefore(first.position.x - first.deltaPosition.x, first.position.y - first.deltaPosition.y);
        const engine::Vector2 secondBefore(second.position.x - second.deltaPosition.x,
                                           second.position.y - second.deltaPosition.y);
        // The amount comes from the first finger's movement alone, and the second finger serves
        // only to find the direction.
        zoom = (first.phase == engine::TouchPhase::Moved ? firstMove.magnitude() : 0.0f) * pinchSpeed;
        // Compares the separation before this frame's movement with the one stored by the previous
        // pinch call. If it fell from 100 to 90 the fingers are closing, zoom turns negative and
        // the field widens.
        if (engine::Vector2::Distance(firstBefore, secondBefore) < twoFingerDrag.magnitude()) zoom = -zoom;
        twoFingerDrag = secondBefore - firstBefore;
        if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = 0.2f;
    }
    engine::Camera* camera = MainCamera();
    if (zoom != 0.0f && camera && std::isfinite(zoom))
        targetFOV = std::clamp(camera->fieldOfView - zoom, MinFOV, FovUpperBound(orginalFOV, MinFOV));
}

void ProjectorNGUI::OnFingerMove(int, engine::Vector2) {
    const CameraRotate* rig = CameraRotate::instance.get();
    // The finger counts only while the rig is really orbiting and no handle or pinch holds it.
    // Then the preset view is left and the decal follows the camera's forward.
    if (!rig || !rig->rotatingCamera || rig->DisableRotating > 0.0f) return;
    camMode = CameraView::Free;
    camModeTarget = nullptr;
    moveGizmoType = MoveGizmoType::MoveDecalToGizmoUsingCameraForward;
    moveCameraType = MoveCameraType::None;
    if (projector && projector->Active) repaint(false);
}

// ---- per-frame placement

void ProjectorNGUI::UpdateViewingPose() {
    // camModeTarget must be set before the call, as it is used without a test.
    moveGizmoType = MoveGizmoType::MoveDecalToGizmoUsingCameraForward;
    moveCameraType = MoveCameraType::None;
    const engine::Transform* pose = camModeTarget->transform();
    const engine::Vector3 forward = pose->forward();
    // Must come before the two rotations, which read cameraTargetRot. Both results are stored
    // before they are tested, so an unfinished first one cannot skip the second.
    setTarget(pose->position(), forward, pose->up());
    const bool upDown = rotateCameraUpDownToMatchDir(forward);
    const bool rightLeft = rotateCameraRightLeftToTarget();
    if ((!upDown || !rightLeft) && projector && projector->Active) repaint(false);
}

// Puts the decal where the gizmo appears on screen, facing direction. The gizmo is drawn by its
// own camera, so its position goes through screen space to become a ray of the main camera.
// projector->Active must be set.
void ProjectorNGUI::PlaceDecalAlong(engine::Vector3 direction) {
    engine::Camera* camera = MainCamera();
    if (!camera || !GizmoCamera || !Gizmo) return;
    TextureDecal& decal = *projector->Active;
    const engine::Vector3 along = NormalisedOrZero(direction);
    const engine::Ray ray = camera->ScreenPointToRay(GizmoCamera->WorldToScreenPoint(Gizmo->position()));
    tempPlane.normal = -along;
    tempPlane.distance = 0.0f;
    engine::Vector3 hit;
    if (RayHitsPlane(ray, tempPlane, hit)) {
        // Backs off from the plane through the world origin by kDecalDistance; the look rotation
        // takes the decal's own up so that its roll survives.
        decal.SetPosition(hit - along * kDecalDistance);
        decal.SetRotation(LookAlongOrKeep(along, decal.up(), decal.rotation()));
    } else if (FiniteVector(ray.direction)) {
        // Without a hit the decal sits kDecalDistance from the world origin along the ray and
        // keeps its rotation.
        decal.SetPosition(engine::Vector3::zero() + ray.direction * kDecalDistance);
    }
}

// Runs the gizmo mode and then the camera mode; an active decal is required. f is read first, so
// the camera flight uses the direction the decal had before this call moved it.
void ProjectorNGUI::UpdatePlacement() {
    TextureDecal& decal = *projector->Active;
    const engine::Vector3 f = decal.forward();
    switch (moveGizmoType) {
    case MoveGizmoType::MoveGizmoToDecal: {
        engine::Camera* camera = MainCamera();
        if (!camera || !GizmoCamera || !Gizmo) break;
        // Undoes the back-off made in PlaceDecalAlong, so the gizmo heads for the point on the
        // plane and not for the decal itself.
        const engine::Vector3 p = decal.position() + (decal.rotation() * engine::Vector3::forward()) * kDecalDistance;
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        const engine::Vector3 w = GizmoCamera->ScreenToWorldPoint(engine::Vector3(s.x, s.y, 0.0f));
        const engine::Vector3 g = Gizmo->position();
        // Covers deltaTime * 10 of the gap, about a sixth at 60 frames a second; the cap at 1
        // stops a long frame from overshooting.
        const engine::Vector3 next = g + (w - g) * std::min(engine::Time::deltaTime() * 10.0f, 1.0f);
        if (FiniteVector(next)) Gizmo->SetPosition(next);
        break;
    }
    case MoveGizmoType::MoveDecalToGizmoUsingProjectorForward: PlaceDecalAlong(f); break;
    case MoveGizmoType::MoveDecalToGizmoUsingCameraForward:
        if (engine::Camera* camera = MainCamera()) PlaceDecalAlong(camera->transform()->forward());
        break;
    case MoveGizmoType::None: break;
    }
    if (moveCameraType == MoveCameraType::MoveCameraToDecal) {
        engine::Camera* camera = MainCamera();
        const engine::Vector3 up = camera ? camera->transform()->up() : engine::Vector3::up();
        setTarget(decal.position(), f, up);
        const bool upDown = rotateCameraUpDownToMatchDir(f);
        const bool rightLeft = rotateCameraRightLeftToTarget();
        // The flight ends only when height and heading have both arrived in the same call.
        if (upDown && rightLeft) moveCameraType = MoveCameraType::None;
    }
}
