#pragma once
// The garage's customisation editor: takes the player from the garage into editing the
// selected car's decals, body paint, wheels and prop, drives the garage camera while editing
// (flights to the selected decal and to fixed viewing poses, zoom), moves the decal with the
// on-screen handles, and on leaving saves or discards the changes. The decals and their
// painting belong to the car's TextureProjector; this keeps the interface state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Plane.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Animation;
class Animator;
class Camera;
class Transform;
class UICamera;
class UILabel;
} // namespace engine

class CreatedDecalButtonNGUI;
class TextureDecal;
class TextureProjector;
class UIToggle;

class ProjectorNGUI : public engine::Behaviour {
public:
    enum class SetWheelType : std::int32_t { Front = 0, Rear = 1, Both = 2 };
    enum class CameraView : std::int32_t { Free = 0, Left = 1, Front = 2, Right = 3, Back = 4, Top = 5 };
    enum class MoveGizmoType : std::int32_t {
        None = 0,
        MoveDecalToGizmoUsingCameraForward = 1,
        MoveDecalToGizmoUsingProjectorForward = 2,
        MoveGizmoToDecal = 3,
    };
    enum class MoveCameraType : std::int32_t { None = 0, MoveCameraToDecal = 1 };

    static constexpr int kMaxDecals = 50;
    static constexpr float kDecalDepth = 17.0f;      // z scale of a new decal's box
    static constexpr float kDecalDistance = 5.0f;    // decal origin behind the aimed point

    ProjectorNGUI();

    // The editor of the current garage scene (reads none once it is destroyed).
    static engine::Ref<ProjectorNGUI> Instance;
    // Written by the livery buttons: true exactly while the basic livery is highlighted.
    static inline bool EnableEdit = false;
    // True while an editor exists and its editMode is set.
    static bool EditMode();

    // ---- scene content
    engine::Ref<UIToggle> MirrorUI, CloneUI, FlipXUI, FlipYUI, PaintThroughUI;
    engine::Ref<engine::GameObject> DeleteDecalUI, SaveDecalUI;
    engine::Ref<UIToggle> EditDecalButton, EditBodyColorButton, EditRimButton, EditPropsButton;
    engine::Ref<CreatedDecalButtonNGUI> CreatedDecalButtonTemplate;
    engine::Ref<engine::GameObject> BodyPaintPanel, DecalPanel, RimPanel, PropsPanel;
    engine::Ref<engine::GameObject> CustomizePanel, ButtonsPanel;
    engine::Ref<engine::GameObject> DecalGroups, DecalSubGroups;
    engine::Ref<engine::GameObject> SendDecalBackButton, BringDecalFrontButton, DecalPaintPanel;
    engine::Ref<engine::GameObject> createdDecalCam;
    engine::Ref<UIToggle> MetalCubeButton, MattCubeButton;
    engine::Ref<engine::GameObject> prepareScreenShot;
    engine::Ref<engine::UILabel> createdDecalsCountLabel;
    engine::Ref<engine::Transform> orginalCreatedDecalsCamPos;
    engine::Ref<UIToggle> frontWheelToggle, rearWheelToggle, bothWheelsToggle;

    // Camera, gizmo and zoom (content first).
    engine::Ref<engine::Transform> Gizmo;
    engine::Ref<engine::Camera> GizmoCamera;
    engine::Vector3 gizmoCenter;
    float MinFOV = 20.0f;
    float minTargetPosY = 0.1f;
    engine::Ref<engine::Transform> carCollider;
    engine::Ref<engine::GameObject> mainCam;
    float orginalFOV = 60.0f;
    float targetFOV = 60.0f;
    std::int32_t ghostMask = 0;
    engine::Vector3 orginalCameraTargetPos;
    engine::Vector3 cameraTargetPos = engine::Vector3::zero();
    engine::Quaternion cameraTargetRot = engine::Quaternion::identity();
    CameraView camMode = CameraView::Free;
    engine::Ref<engine::GameObject> camModeTarget;
    MoveGizmoType moveGizmoType = MoveGizmoType::None;
    MoveCameraType moveCameraType = MoveCameraType::None;
    engine::Plane tempPlane;
    engine::Ray tempRay;
    float pinchSpeed = 1.0f;
    bool gestureEnable = true;
    float zoom = 0.0f;
    engine::Vector2 twoFingerDrag;

    // ---- run time
    engine::Ref<UIToggle> LastToggleClicked;
    engine::Ref<TextureProjector> projector;
    bool doEdit = false;     // from the end of the entry clip to the start of the exit
    bool editMode = false;   // set by the entry, cleared by the back button
    bool click = false;
    bool backClick = false;
    std::vector<engine::Ref<engine::Camera>> restore;
    engine::Ref<engine::GameObject> garageGuiCamera;
    engine::Ref<engine::UICamera> garageGuiCameraUI;
    engine::Ref<engine::Animator> garageAnim;
    engine::Ref<engine::Animation> decalAnim, bodyPaintAnim, toolsAnim, rimAnim, propsAnim;
    std::vector<engine::Ref<CreatedDecalButtonNGUI>> allCreatedDecals;
    engine::Ref<CreatedDecalButtonNGUI> selectedDecalButton;
    SetWheelType setWheelType = SetWheelType::Both;

    // ---- bound to the editor's buttons and dialogs
    void CustomizeClicked();
    void StopEdit();
    void OnMessageSave();
    void OnMessageDiscard();
    void Save();
    void ToggleDecalPaint();
    void ToggleBodyPaint();
    void ToggleRimPaint();
    void ToggleProps();
    void changeTab();
    void subBack();
    void SaveDecal();
    void CloneDecal();
    void DeleteDecal();
    void Clear();
    void DoClear();
    void FlipX();
    void FlipY();
    void Mirror();
    void PaintThrough();
    void BringDecalFront();
    void SendDecalBack();
    void SwitchToMetalCube();
    void SwitchToMattCube();
    void setWheelTypeToFront();
    void setWheelTypeToRear();
    void setWheelTypeToBoth();
    void SwitchCamera();
    void setFOV(float fov);
    void ResetClick();
    void ResetBackClick();
    void LinkToCamera() {}

    // ---- called by the editor's buttons and handles
    void AddDecal(const std::string& image, bool isText, float minScale, float maxScale, bool colored,
                  std::int32_t groupId);
    void AddDecal(std::shared_ptr<TextureDecal> decal, std::int32_t index);
    void SetActive(CreatedDecalButtonNGUI* button);
    void OnColorPressed(engine::Color color);
    void GizmoMoveDrag(engine::Vector2 delta);
    void GizmoMoveDragDone();
    void GizmoTransformDraged(engine::Vector2 delta);
    void GizmoTransformDone() { GizmoMoveDragDone(); }
    void GizmoTransformClicked(engine::Vector2 position) {}
    void OnWheelPressed(std::int32_t wheelType, bool isUnlocked);
    void OnPropsPressed(const std::string& propId, bool isUnlocked);

    // ---- called from other parts of the game
    // Hides the tool bar and closes the open tab; the seconds that takes (0.5 with no tab).
    float HideGUI();
    void ShowGUI();
    // After another editor changed the projector's decals: deselects, resumes editing and
    // rebuilds the placed-decal buttons from the projector's decals.
    void ReloadDecalButtons();

    // ---- steps (public so the buttons and tests can drive them)
    void EditDecals();
    void editDecalsDelay();
    float showTools();
    float hideTools();
    void showTab();
    float hideTab();
    void refreshCount();
    void disableSelection();
    void repaint(bool resetActive);
    void stopEditDelay();
    void exitSequence();

    // Camera and placement.
    bool isOverlapped();
    void setTarget(engine::Vector3 p, engine::Vector3 f, engine::Vector3 up);
    bool moveCameraToTarget();
    bool rotateCameraUpDownToMatchDir(engine::Vector3 dir);
    bool rotateCameraUpDownToHeight(float height);
    bool rotateCameraRightLeftToTarget();
    void updatePCInput();
    void updateFingersInput();
    void OnFingerMove(int fingerIndex, engine::Vector2 position);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterNames();
    // Delayed calls by name need steps without a result.
    void showToolsByName() { showTools(); }
    void hideToolsByName() { hideTools(); }
    void MakeButton(const std::shared_ptr<TextureDecal>& decal, int position);
    void DestroyAllButtons();
    void RebuildButtons();
    void ArrangeList();
    void SendListCameraHome();
    void Toast(const char* key);
    void ToggleTab(const engine::Ref<UIToggle>& tab);
    void SetAxleToggles();
    void ClickWheelButton(std::int32_t wheelType);
    float PlayForward(engine::Animation* animation, const char* clip);
    float PlayReverse(engine::Animation* animation, const char* clip);
    engine::Camera* MainCamera();
    void UpdateEntry();
    void UpdateDecalTools(bool selected);
    void UpdateViewingPose();
    void UpdatePlacement();
    void PlaceDecalAlong(engine::Vector3 direction);
    bool RayHitsPlane(const engine::Ray& ray, const engine::Plane& plane, engine::Vector3& hit) const;

    engine::EventToken fingerMove_;
};
