#pragma once
// The classic decal editor, on the engine's canvas: one move handle, one rotate-and-scale
// handle, placed-decal buttons and picture tiles over the scene's car projector. No tabs,
// colours, fittings, camera poses, zoom, decal limit, confirmation or backup. Selecting a
// decal flies the camera to it; after that the decal projects from the camera through the
// move handle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class Canvas;
class CanvasImage;
class RectTransform;
struct BaseEventData;
} // namespace engine

class CreatedDecalButton;
class TextureDecal;
class TextureProjector;

class ProjectorUI : public engine::Behaviour {
public:
    enum class MoveType : std::int32_t { MoveProjectorToCamera = 0, MoveCameraToProjector = 1 };

    static engine::Ref<ProjectorUI> Instance;

    // Content.
    engine::Ref<engine::RectTransform> Gizmo;
    engine::Ref<engine::CanvasImage> MirrorUI, FlipXUI, FlipYUI, PaintThroughUI, DeleteDecalUI, SaveDecalUI;
    engine::Ref<engine::GameObject> EditButton, EditPanel;
    engine::Ref<CreatedDecalButton> CreatedDecalButtonTemplate;

    // Run time.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<TextureProjector> projector;
    MoveType moveType = MoveType::MoveProjectorToCamera;
    engine::Ref<engine::GameObject> mainCam;
    engine::Vector3 interpolatedDecalPos = engine::Vector3::zero();
    engine::Quaternion interpolatedDecalRot = engine::Quaternion::identity();
    std::vector<engine::Ref<CreatedDecalButton>> allCreatedDecals;
    engine::Ref<CreatedDecalButton> lastCreatedDecalButton;

    void EditDecals();
    void StopEdit();
    void AddDecal(const std::string& image, bool isText, float minScale, float maxScale, bool colored);
    void SetActive(CreatedDecalButton* button);

    // Bound to the handles' events; events that are not pointer events are ignored.
    void GizmoMoveDrag(const engine::BaseEventData& event);
    void GizmoTransformClicked(const engine::BaseEventData& event);
    void GizmoTransformDraged(const engine::BaseEventData& event);

    void DeleteDecal();
    void SaveDecal();
    void Clear();
    void FlipX();
    void FlipY();
    void Mirror();
    void PaintThrough();
    void FixAspect() {}
    void LinkToCamera() {}
    // Stores what the editor shows as the garage car's customisation.
    void Save();

    // The label of the selected decal's world scale, "x, y, z".
    std::string ScaleLabel() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnImmediateGui() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void MakeButton(const std::shared_ptr<TextureDecal>& decal);
    void DestroyButtons();
    engine::Vector2 CanvasSize() const;
    // The camera of the scene object "MainCamera", else the engine's main camera.
    engine::Camera* MainCamera();
    void FlyCameraToDecal(const TextureDecal& decal);
    void ProjectFromCamera(TextureDecal& decal);
    void ShowTools(bool shown);
    // The handles move the decal without a repaint of their own: the car is repainted when
    // the selected decal's box moved since it was last painted.
    void RepaintWhenMoved(const TextureDecal& decal);

    struct Pose {
        const TextureDecal* decal = nullptr;
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
    };
    Pose painted_;
};
