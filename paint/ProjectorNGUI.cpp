/*
 * Runs the garage's paint editor: entering, tabs, the decal list, decal tools, colours, wheels,
 * props, saving and leaving. CustomizeClicked starts the entry animation and editDecalsDelay binds
 * the projector when it ends; StopEdit leads to stopEditDelay, which undoes the entry. Steps that
 * wait for an animation are scheduled by message name with the clip's length as delay. The
 * projector's Decals and allCreatedDecals are parallel lists, so adding, removing or reordering
 * must change both. Edits to a decal set its fields and then call repaint.
 */
#include "paint/ProjectorNGUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/gestures/FingerGestures.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITable.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "garage/ToggleUnlockButton.h"
#include "menus/SoundManager.h"
#include "paint/CreatedDecalButtonNGUI.h"
#include "paint/ServerPrefs.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "paint/WheelButton.h"
#include "profile/GameData.h"
#include "replay/ObjectActions.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"

engine::Ref<ProjectorNGUI> ProjectorNGUI::Instance;

namespace {

// Skips the call when the object is already in the wanted state, which matters because the
// per-frame step calls this repeatedly.
void ShowObject(engine::GameObject* object, bool show) {
    if (object && object->activeSelf() != show) object->SetActive(show);
}

void SetToggle(UIToggle* toggle, bool on) {
    if (toggle) toggle->SetState(on);
}

std::string ColourText(engine::Color c) {
    char text[64];
    // Red gives RGBA(1.000, 0.000, 0.000, 1.000); extreme values are cut to fit the buffer and
    // stay terminated.
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace

bool ProjectorNGUI::EditMode() {
    const ProjectorNGUI* editor = Instance.get();
    return editor && editor->editMode;
}

ProjectorNGUI::ProjectorNGUI() { RegisterNames(); }

// These strings must match the ones passed to Invoke in this class, such as ResetClick and
// showTab; renaming a method does not rename its message.
void ProjectorNGUI::RegisterNames() {
    RegisterMessage("CustomizeClicked", &ProjectorNGUI::CustomizeClicked);
    RegisterMessage("StopEdit", &ProjectorNGUI::StopEdit);
    RegisterMessage("OnMessageSave", &ProjectorNGUI::OnMessageSave);
    RegisterMessage("OnMessageDiscard", &ProjectorNGUI::OnMessageDiscard);
    RegisterMessage("Save", &ProjectorNGUI::Save);
    RegisterMessage("ToggleDecalPaint", &ProjectorNGUI::ToggleDecalPaint);
    RegisterMessage("ToggleBodyPaint", &ProjectorNGUI::ToggleBodyPaint);
    RegisterMessage("ToggleRimPaint", &ProjectorNGUI::ToggleRimPaint);
    RegisterMessage("ToggleProps", &ProjectorNGUI::ToggleProps);
    RegisterMessage("changeTab", &ProjectorNGUI::changeTab);
    RegisterMessage("subBack", &ProjectorNGUI::subBack);
    RegisterMessage("SaveDecal", &ProjectorNGUI::SaveDecal);
    RegisterMessage("CloneDecal", &ProjectorNGUI::CloneDecal);
    RegisterMessage("DeleteDecal", &ProjectorNGUI::DeleteDecal);
    RegisterMessage("Clear", &ProjectorNGUI::Clear);
    RegisterMessage("DoClear", &ProjectorNGUI::DoClear);
    RegisterMessage("FlipX", &ProjectorNGUI::FlipX);
    RegisterMessage("FlipY", &ProjectorNGUI::FlipY);
    RegisterMessage("Mirror", &ProjectorNGUI::Mirror);
    RegisterMessage("PaintThrough", &ProjectorNGUI::PaintThrough);
    RegisterMessage("BringDecalFront", &ProjectorNGUI::BringDecalFront);
    RegisterMessage("SendDecalBack", &ProjectorNGUI::SendDecalBack);
    RegisterMessage("SwitchToMetalCube", &ProjectorNGUI::SwitchToMetalCube);
    RegisterMessage("SwitchToMattCube", &ProjectorNGUI::SwitchToMattCube);
    RegisterMessage("setWheelTypeToFront", &ProjectorNGUI::setWheelTypeToFront);
    RegisterMessage("setWheelTypeToRear", &ProjectorNGUI::setWheelTypeToRear);
    RegisterMessage("setWheelTypeToBoth", &ProjectorNGUI::setWheelTypeToBoth);
    RegisterMessage("SwitchCamera", &ProjectorNGUI::SwitchCamera);
    RegisterMessage("setFOV", &ProjectorNGUI::setFOV);
    RegisterMessage("ResetClick", &ProjectorNGUI::ResetClick);
    RegisterMessage("ResetBackClick", &ProjectorNGUI::ResetBackClick);
    RegisterMessage("LinkToCamera", &ProjectorNGUI::LinkToCamera);
    RegisterMessage("ShowGUI", &ProjectorNGUI::ShowGUI);
    RegisterMessage("editDecalsDelay", &ProjectorNGUI::editDecalsDelay);
    RegisterMessage("stopEditDelay", &ProjectorNGUI::stopEditDelay);
    RegisterMessage("showTab", &ProjectorNGUI::showTab);
    // The message keeps the plain name but is bound to a separate method, because showTools itself
    // returns a length.
    RegisterMessage("showTools", &ProjectorNGUI::showToolsByName);
    RegisterMessage("hideTools", &ProjectorNGUI::hideToolsByName);
}

// ---- lifecycle

void ProjectorNGUI::OnCreate() {
    Instance = this;
    // The handle's starting position is kept so that AddDecal can put it back there for each new
    // decal.
    if (Gizmo) gizmoCenter = Gizmo->position();
    const int ghost = engine::LayerMask::NameToLayer("ghost");
    // An unknown layer is reported as a negative number, which must not be used as a shift count,
    // so the mask becomes 0. Layer 9 would give 512.
    ghostMask = ghost >= 0 ? (1 << ghost) : 0;
    garageGuiCamera = engine::GameObject::Find("GuiCamera");
    garageGuiCameraUI = garageGuiCamera ? garageGuiCamera->GetComponent<engine::UICamera>() : nullptr;
    decalAnim = ZDUtiles::findChildByName<engine::Animation>(transform(), "DecalsPanel");
    bodyPaintAnim = ZDUtiles::findChildByName<engine::Animation>(transform(), "BodyPaintPanel");
    toolsAnim = ZDUtiles::findChildByName<engine::Animation>(transform(), "Pane(Buttons)");
    rimAnim = ZDUtiles::findChildByName<engine::Animation>(transform(), "RimPanel");
    propsAnim = ZDUtiles::findChildByName<engine::Animation>(transform(), "PropsPanel");
    engine::GameObject* garage = engine::GameObject::Find("Garage_Scene");
    garageAnim = garage ? garage->GetComponent<engine::Animator>() : nullptr;
}

void ProjectorNGUI::OnStart() {
    // Schedules the ordinary leaving steps, so the scene reaches its non-editing state through the
    // same code as a real exit.
    exitSequence();
    ShowObject(BodyPaintPanel, false);
    ShowObject(DecalPanel, false);
    ShowObject(RimPanel, false);
    ShowObject(PropsPanel, false);
    ShowObject(DecalSubGroups, false);
    mainCam = engine::GameObject::Find("MainCamera");
    // These starting values are the rest position and view that the camera returns to when nothing
    // is selected or editing ends.
    if (CameraRotate* rig = CameraRotate::instance.get()) orginalCameraTargetPos = rig->transform()->position();
    if (engine::Camera* camera = MainCamera()) orginalFOV = camera->fieldOfView;
    targetFOV = std::max(orginalFOV, MinFOV);
    // The handle starts active so that the first editing frame without a selection finds a
    // mismatch and hides it together with the decal tools.
    if (Gizmo) Gizmo->gameObject()->SetActive(true);
}

void ProjectorNGUI::OnActivated() {
    // The lambda holds a bare pointer to this editor, so the subscription is dropped on
    // deactivation and again on destruction.
    fingerMove_ = engine::FingerGestures::OnFingerMove.Subscribe(
        [this](int finger, engine::Vector2 position) { OnFingerMove(finger, position); });
    SetAxleToggles();
}

void ProjectorNGUI::OnDeactivated() { fingerMove_.Reset(); }

void ProjectorNGUI::OnDestroyed() {
    fingerMove_.Reset();
    // Clears the shared pointer only if it still names this editor, so a successor that has
    // already registered is kept.
    if (Instance.get() == this) Instance = nullptr;
}

void ProjectorNGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(MirrorUI);
    map.Remap(CloneUI);
    map.Remap(FlipXUI);
    map.Remap(FlipYUI);
    map.Remap(PaintThroughUI);
    map.Remap(DeleteDecalUI);
    map.Remap(SaveDecalUI);
    map.Remap(EditDecalButton);
    map.Remap(EditBodyColorButton);
    map.Remap(EditRimButton);
    map.Remap(EditPropsButton);
    map.Remap(CreatedDecalButtonTemplate);
    map.Remap(BodyPaintPanel);
    map.Remap(DecalPanel);
    map.Remap(RimPanel);
    map.Remap(PropsPanel);
    map.Remap(CustomizePanel);
    map.Remap(ButtonsPanel);
    map.Remap(DecalGroups);
    map.Remap(DecalSubGroups);
    map.Remap(SendDecalBackButton);
    map.Remap(BringDecalFrontButton);
    map.Remap(DecalPaintPanel);
    map.Remap(createdDecalCam);
    map.Remap(MetalCubeButton);
    map.Remap(MattCubeButton);
    map.Remap(prepareScreenShot);
    map.Remap(createdDecalsCountLabel);
    map.Remap(orginalCreatedDecalsCamPos);
    map.Remap(frontWheelToggle);
    map.Remap(rearWheelToggle);
    map.Remap(bothWheelsToggle);
    map.Remap(Gizmo);
    map.Remap(GizmoCamera);
    map.Remap(carCollider);
    map.Remap(mainCam);
    map.Remap(camModeTarget);
    map.Remap(LastToggleClicked);
    map.Remap(restore);
    map.Remap(garageGuiCamera);
    map.Remap(garageGuiCameraUI);
    map.Remap(garageAnim);
    map.Remap(decalAnim);
    map.Remap(bodyPaintAnim);
    map.Remap(toolsAnim);
    map.Remap(rimAnim);
    map.Remap(propsAnim);
    map.Remap(allCreatedDecals);
    map.Remap(selectedDecalButton);
}

// ---- helpers

engine::Camera* ProjectorNGUI::MainCamera() {
    // Searches again when the reference is empty, so a main camera that appears after start is
    // still found.
    if (!mainCam) mainCam = engine::GameObject::Find("MainCamera");
    return mainCam ? mainCam->GetComponent<engine::Camera>() : nullptr;
}

void ProjectorNGUI::Toast(const char* key) { GuiManager::ShowLabelMesasge(key); }

float ProjectorNGUI::PlayForward(engine::Animation* animation, const char* clip) {
    // A missing animation or clip returns 0, so a caller using the length as a delay goes on
    // without waiting.
    if (!animation) return 0.0f;
    engine::AnimationState* state = animation->GetState(clip);
    if (!state) {
        Debug::LogError(std::string("No clip ") + clip);
        return 0.0f;
    }
    state->speed = 1.0f;
    // Rewinds to the start and samples at once, so the first pose is in place before playback
    // moves on.
    state->SetNormalizedTime(0.0f);
    animation->Sample();
    animation->Play(clip);
    return state->length();
}

float ProjectorNGUI::PlayReverse(engine::Animation* animation, const char* clip) {
    if (!animation) return 0.0f;
    engine::AnimationState* state = animation->GetState(clip);
    if (!state) {
        Debug::LogError(std::string("No clip ") + clip);
        return 0.0f;
    }
    state->speed = -1.0f;
    // Playing backwards has to begin at the end of the clip; from the start there would be nothing
    // left to play.
    state->SetNormalizedTime(1.0f);
    animation->Sample();
    animation->Play(clip);
    return state->length();
}

// ---- entering

void ProjectorNGUI::CustomizeClicked() {
    // The flag blocks further taps for one second, so a double tap does not run the entry twice.
    // It is set after the livery and lock checks, so a refused tap does not start the wait.
    if (click) return;
    if (Livery::SelectedLivery && !Livery::SelectedLivery->Basic()) return;
    if (ToggleUnlockButton* lock = ToggleUnlockButton::Instance.get(); lock && lock->currentCar && lock->currentCar->isLocked)
        return;
    editMode = true;
    click = true;
    Invoke("ResetClick", 1.0f);
    showTools();
    EditDecals();
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableGUI();
}

void ProjectorNGUI::EditDecals() {
    engine::Animation* guiAnimation = garageGuiCamera ? garageGuiCamera->GetComponent<engine::Animation>() : nullptr;
    // The clip's length delays editDecalsDelay, which switches the menu camera off; doing that at
    // once would cut the exit animation short.
    const float length = PlayForward(guiAnimation, "MainMenuExit");
    if (garageAnim) garageAnim->SetTrigger("Play");
    Invoke("editDecalsDelay", length);
    ShowObject(prepareScreenShot, true);
    const engine::Transform* car = CarInformations::garageCar ? CarInformations::garageCar->transform() : nullptr;
    if (engine::GameObject* poses = engine::GameObject::Find("camPoses")) {
        const engine::Transform* center = car ? ZDUtiles::findChildByName<engine::Transform>(car, "center") : nullptr;
        // The viewing poses are centred on the car's own centre point when it has one, else on a
        // point 0.3 above the world origin.
        poses->transform()->SetPosition(center ? center->position() : engine::Vector3(0.0f, 0.3f, 0.0f));
    }
    // A car carrying its own camera box bounds the camera target by its size.
    if (engine::Transform* box = car ? ZDUtiles::findChildByName<engine::Transform>(car, "carCollider") : nullptr)
        carCollider = box;
}

void ProjectorNGUI::editDecalsDelay() {
    if (garageGuiCamera)
        if (auto* camera = garageGuiCamera->GetComponent<engine::Camera>()) camera->SetEnabled(false);
    if (garageGuiCameraUI) garageGuiCameraUI->SetEnabled(false);

    restore.clear();
    const engine::Transform* ownTop = transform()->root();
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        // Only cameras found enabled are recorded, so leaving does not switch on one that was
        // already off.
        if (!camera->enabled()) continue;
        const std::string& name = camera->gameObject()->name();
        if (name == "MainCamera" || name == "GuiCamera" || name == "TipsCamera") continue;
        // The editor's own cameras stay on, recognised by sharing its top transform.
        if (camera->transform()->root() == ownTop) continue;
        camera->SetEnabled(false);
        if (auto* ui = camera->gameObject()->GetComponent<engine::UICamera>()) ui->SetEnabled(false);
        restore.emplace_back(camera);
    }

    projector = TextureProjector::Instance;
    if (!projector) {
        Debug::LogError("Ca not find Car with TextureProjectot Script");
        return;
    }
    projector->StartEditMode();
    // Set only once a projector is found, since this flag opens the editing half of OnFrame.
    doEdit = true;
    RebuildButtons();

    if (CameraRotate* rig = CameraRotate::instance.get()) rig->enableFingerUp = false;
    SetToggle(MetalCubeButton, projector->bodyType == TextureProjector::BodyType::Metal);
    SetToggle(MattCubeButton, projector->bodyType == TextureProjector::BodyType::Matt);
}

void ProjectorNGUI::RebuildButtons() {
    DestroyAllButtons();
    if (!projector) return;
    // Walks backwards because each button is inserted at the front: for decals A, B, C the
    // insertions are C, B, A, and the list ends as A, B, C.
    for (int i = static_cast<int>(projector->Decals.size()) - 1; i >= 0; --i) MakeButton(projector->Decals[i], 0);
}

void ProjectorNGUI::ReloadDecalButtons() {
    // The selection goes first, because rebuilding destroys the buttons it refers to.
    disableSelection();
    if (projector) projector->StartEditMode();
    RebuildButtons();
    refreshCount();
    repaint(true);
}

// ---- tool bar and tabs

float ProjectorNGUI::showTools() {
    // All tabs are marked closed and their panels hidden before the tool bar slides in, so the bar
    // and a tab are not shown together.
    SetToggle(EditDecalButton, false);
    SetToggle(EditBodyColorButton, false);
    SetToggle(EditRimButton, false);
    SetToggle(EditPropsButton, false);
    ShowObject(ButtonsPanel, true);
    ShowObject(DecalPanel, false);
    ShowObject(BodyPaintPanel, false);
    ShowObject(RimPanel, false);
    ShowObject(PropsPanel, false);
    const float length = PlayForward(toolsAnim, "ProjectorButtons");
    if (SoundManager* sound = SoundManager::Instance.get()) {
        if (sound->IsAudioPlaying(sound->EditingMode)) sound->RemoveQueue();
        else sound->AddToQueue(sound->EditingMode);
    }
    return length;
}

// Only plays the bar out; ButtonsPanel itself is hidden later, by showTab or stopEditDelay.
float ProjectorNGUI::hideTools() { return PlayReverse(toolsAnim, "ProjectorButtons"); }

void ProjectorNGUI::ShowGUI() { showTools(); }

float ProjectorNGUI::HideGUI() {
    hideTools();
    // Both animations start together, but the returned length is that of the tab alone.
    return hideTab();
}

void ProjectorNGUI::ToggleTab(const engine::Ref<UIToggle>& tab) {
    ShowObject(prepareScreenShot, true);
    // Choosing a tab whose toggle is already on closes it, and the tool bar returns once the panel
    // has slid out.
    if (tab && tab->State()) {
        tab->SetState(false);
        Invoke("showTools", hideTab());
        return;
    }
    // showTab reads this when its delay ends, so it has to be set before the call is scheduled. It
    // also tells OnColorPressed what to paint.
    LastToggleClicked = tab;
    for (UIToggle* each : {EditDecalButton.get(), EditBodyColorButton.get(), EditRimButton.get(), EditPropsButton.get()})
        SetToggle(each, each && each == tab.get());
    Invoke("showTab", hideTools());
}

void ProjectorNGUI::ToggleDecalPaint() { ToggleTab(EditDecalButton); }

void ProjectorNGUI::ToggleBodyPaint() {
    projector = TextureProjector::Instance;
    ToggleTab(EditBodyColorButton);
}

void ProjectorNGUI::ToggleRimPaint() { ToggleTab(EditRimButton); }

void ProjectorNGUI::ToggleProps() { ToggleTab(EditPropsButton); }

// Plays the open panel out and then shows the tab in LastToggleClicked; the toggles are not
// touched here.
void ProjectorNGUI::changeTab() { Invoke("showTab", hideTab()); }

void ProjectorNGUI::subBack() {
    ShowObject(DecalGroups, true);
    ShowObject(DecalSubGroups, false);
}

void ProjectorNGUI::showTab() {
    ShowObject(ButtonsPanel, false);
    UIToggle* open = LastToggleClicked.get();
    // Compares toggles by identity and demands a non-null one, so a missing button does not match
    // an empty LastToggleClicked.
    const bool decals = open && open == EditDecalButton.get();
    const bool body = open && open == EditBodyColorButton.get();
    const bool rims = open && open == EditRimButton.get();
    const bool props = open && open == EditPropsButton.get();
    ShowObject(DecalPanel, decals);
    ShowObject(BodyPaintPanel, body);
    ShowObject(RimPanel, rims);
    ShowObject(PropsPanel, props);
    if (decals) {
        if (CreatedDecalButtonTemplate) {
            if (engine::Transform* list = CreatedDecalButtonTemplate->transform()->parent()) {
                list->gameObject()->SetActive(false);
                list->gameObject()->SetActive(true);
            }
        }
        ArrangeList();
        PlayForward(decalAnim, "ProjectorDecal");
        SendListCameraHome();
        refreshCount();
    } else if (body) {
        PlayForward(bodyPaintAnim, "ProjectorBodyPaint");
    } else if (rims) {
        PlayForward(rimAnim, "ProjectorRim");
    } else if (props) {
        PlayForward(propsAnim, "ProjectorProps");
    }
}

float ProjectorNGUI::hideTab() {
    // Closing a tab drops the selected decal, sends the camera target home and repaints without
    // the selection, whichever panel is open.
    if (projector && projector->Active) {
        disableSelection();
        cameraTargetPos = orginalCameraTargetPos;
        repaint(false);
    }
    if (DecalPanel && DecalPanel->activeSelf()) return PlayReverse(decalAnim, "ProjectorDecal");
    if (BodyPaintPanel && BodyPaintPanel->activeSelf()) return PlayReverse(bodyPaintAnim, "ProjectorBodyPaint");
    if (RimPanel && RimPanel->activeSelf()) {
        GuiManager::DestroyLastMessage();
        // Passes the projector's own wheel types back to SetWheel, with the third argument
        // OnWheelPressed uses for a wheel that is not unlocked.
        if (projector) projector->SetWheel(projector->wheelTypeFront, projector->wheelTypeRear, true, true);
        return PlayReverse(rimAnim, "ProjectorRim");
    }
    if (PropsPanel && PropsPanel->activeSelf()) {
        GuiManager::DestroyLastMessage();
        // A car with no prop set passes an empty id.
        if (projector) projector->SetProps(projector->propId.value_or(std::string()), true, true);
        return PlayReverse(propsAnim, "ProjectorProps");
    }
    // With no panel open there is no clip to time, so callers wait half a second.
    return 0.5f;
}

void ProjectorNGUI::refreshCount() {
    if (!createdDecalsCountLabel) return;
    // Counts buttons rather than decals, so it must run after the button list has changed: three
    // buttons give a text starting with 3/.
    createdDecalsCountLabel->SetText(std::to_string(allCreatedDecals.size()) + "/" + std::to_string(kMaxDecals));
}

// ---- decals and their buttons

void ProjectorNGUI::ArrangeList() {
    if (!CreatedDecalButtonTemplate) return;
    engine::Transform* list = CreatedDecalButtonTemplate->transform()->parent();
    // Only raises the table's flag; the positions are worked out by the table itself.
    if (auto* table = list ? list->gameObject()->GetComponent<engine::UITable>() : nullptr) table->repositionNow = true;
}

void ProjectorNGUI::SendListCameraHome() {
    if (!CreatedDecalButtonTemplate || !orginalCreatedDecalsCamPos) return;
    const auto* link = CreatedDecalButtonTemplate->gameObject()->GetComponent<engine::UIDragCamera>();
    if (link && link->draggableCamera)
        link->draggableCamera->transform()->SetLocalPosition(orginalCreatedDecalsCamPos->localPosition());
}

// Copies the template button beside the template, ties it to the decal and inserts it in
// allCreatedDecals. Without a template the list stays as it was, which callers detect by its size
// or contents.
void ProjectorNGUI::MakeButton(const std::shared_ptr<TextureDecal>& decal, int position) {
    CreatedDecalButtonNGUI* source = CreatedDecalButtonTemplate.get();
    if (!source) {
        Debug::LogError("CreatedDecalButtonTemplate");
        return;
    }
    engine::Transform* templateTransform = source->transform();
    CreatedDecalButtonNGUI* button = engine::Instantiate(source, templateTransform->parent());
    engine::Transform* t = button->transform();
    t->SetLocalPosition(templateTransform->localPosition());
    t->SetLocalScale(templateTransform->localScale());
    // The copy is activated explicitly, so the template itself may stay hidden.
    button->gameObject()->SetActive(true);
    t->SetSiblingIndex(position);
    button->SetDecal(decal);
    // Inserting past the end is undefined behaviour, so the place is limited to the current size:
    // 5 in a list of two buttons becomes 2.
    position = std::clamp(position, 0, static_cast<int>(allCreatedDecals.size()));
    allCreatedDecals.insert(allCreatedDecals.begin() + position, engine::Ref<CreatedDecalButtonNGUI>(button));
    refreshCount();
    ArrangeList();
}

void ProjectorNGUI::DestroyAllButtons() {
    for (auto& button : allCreatedDecals)
        if (button) engine::Destroy(button->gameObject());
    allCreatedDecals.clear();
    // The projector's Active decal is not cleared here; DoClear and ReloadDecalButtons call
    // disableSelection beforehand for that.
    selectedDecalButton = nullptr;
}

void ProjectorNGUI::AddDecal(const std::string& image, bool isText, float minScale, float maxScale, bool colored,
                             std::int32_t groupId) {
    if (!projector) return;
    // A selected decal takes the new picture and limits but keeps its place and colour. This comes
    // before the count check, so pictures can still be changed when the list is full. The name is
    // a reference to the projector's pointer, not a copy, and follows any change to the selection.
    if (const std::shared_ptr<TextureDecal>& active = projector->Active) {
        active->imageFile = image;
        active->SetImageChanged(true);
        active->minScale = minScale;
        active->maxScale = maxScale;
        active->isText = isText;
        active->colored = colored;
        active->groupId = groupId;
        if (CreatedDecalButtonNGUI* button = selectedDecalButton.get()) {
            button->SetShaderFor(colored);
            button->ReloadImage();
            if (button->image) button->image->ChangeHeightToAspectRatio();
        }
        repaint(false);
        return;
    }
    if (static_cast<int>(projector->Decals.size()) >= kMaxDecals) return;
    if (Gizmo) Gizmo->SetPosition(gizmoCenter);
    std::shared_ptr<TextureDecal> decal = projector->AddDecal(image, isText, minScale, maxScale, colored, groupId);
    if (!decal) return;
    if (engine::Camera* camera = MainCamera()) {
        // A new decal starts at the camera's position and rotation, so it is projected from the
        // current point of view.
        decal->SetPosition(camera->transform()->position());
        decal->SetRotation(camera->transform()->rotation());
    }
    decal->localScale = engine::Vector3(1.0f, 1.0f, kDecalDepth);
    MakeButton(decal, 0);
    // MakeButton put the new button at the front, and selecting it makes its decal the active one.
    // The list is tested first because no template means no button.
    if (!allCreatedDecals.empty() && allCreatedDecals.front()) SetActive(allCreatedDecals.front());
    repaint(true);
}

void ProjectorNGUI::AddDecal(std::shared_ptr<TextureDecal> decal, std::int32_t index) {
    if (!projector || !decal || static_cast<int>(projector->Decals.size()) >= kMaxDecals) return;
    // The decal count itself is a valid index here and means the end of the list.
    index = std::clamp(index, 0, static_cast<std::int32_t>(projector->Decals.size()));
    projector->AddDecal(decal, index);
    // The size before the call shows whether a button was really made; otherwise the index could
    // name another decal's button or lie outside the list.
    const std::size_t before = allCreatedDecals.size();
    MakeButton(decal, index);
    if (allCreatedDecals.size() > before && allCreatedDecals[index]) SetActive(allCreatedDecals[index]);
}

// Makes a button's decal the one that the tools act on. Active has to be set before the repaint,
// which works on it. Clearing camModeTarget ends a chosen viewing pose, and both move types are
// pointed at the decal.
void ProjectorNGUI::SetActive(CreatedDecalButtonNGUI* button) {
    if (!button) return;
    selectedDecalButton = button;
    button->Select();
    if (projector) projector->Active = button->decal;
    camModeTarget = nullptr;
    moveGizmoType = MoveGizmoType::MoveGizmoToDecal;
    moveCameraType = MoveCameraType::MoveCameraToDecal;
    repaint(false);
}

void ProjectorNGUI::disableSelection() {
    if (projector) projector->Active = nullptr;
    // The button to unmark is taken from the shared lastSelected, and its background returns to
    // white. No repaint happens here; hideTab, DeleteDecal and DoClear do that afterwards.
    if (CreatedDecalButtonNGUI* last = CreatedDecalButtonNGUI::lastSelected.get(); last && last->background)
        last->background->SetTextureColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    CreatedDecalButtonNGUI::lastSelected = nullptr;
}

// Callers that add, remove or reload decals pass true, which also resets lastActiveRenderer on
// each decalable texture to -1. Changes to an existing decal, its selection or its order pass
// false.
void ProjectorNGUI::repaint(bool resetActive) {
    if (!projector) return;
    // The depth flag is cleared before the textures are calculated, so depth from before the edit
    // does not count as current.
    if (projector->Active) projector->Active->isDepthCalculated = false;
    if (resetActive)
        for (auto& texture : projector->decalableTextures)
            if (texture) texture->lastActiveRenderer = -1;
    projector->calculateTextures();
}

void ProjectorNGUI::SaveDecal() {
    disableSelection();
    cameraTargetPos = orginalCameraTargetPos;
}

// ---- decal tools

void ProjectorNGUI::FlipX() {
    // Only the decal's flag changes here; UpdateDecalTools sets the toggle from it during the
    // editing frame. FlipY, Mirror and PaintThrough work the same way.
    if (projector && projector->Active) projector->Active->flipX = !projector->Active->flipX;
    repaint(false);
    Toast("FlipX");
}

void ProjectorNGUI::FlipY() {
    if (projector && projector->Active) projector->Active->flipY = !projector->Active->flipY;
    repaint(false);
    Toast("FlipY");
}

void ProjectorNGUI::Mirror() {
    if (projector && projector->Active) projector->Active->mirror = !projector->Active->mirror;
    repaint(false);
    Toast("Mirror");
}

void ProjectorNGUI::PaintThrough() {
    if (projector && projector->Active) projector->Active->paintThrough = !projector->Active->paintThrough;
    repaint(false);
    Toast("PaintThrough");
}

namespace {
int IndexOfDecal(const TextureProjector& projector, const TextureDecal* decal) {
    // Compares addresses, so an equal copy made by CloneDecal is not mistaken for its original. A
    // decal not in the list gives -1.
    for (std::size_t i = 0; i < projector.Decals.size(); ++i)
        if (projector.Decals[i].get() == decal) return static_cast<int>(i);
    return -1;
}
} // namespace

void ProjectorNGUI::BringDecalFront() {
    if (projector && projector->Active) {
        const int i = IndexOfDecal(*projector, projector->Active.get());
        // The first decal has nothing before it, and the index must also exist in the button list.
        if (i > 0 && i < static_cast<int>(allCreatedDecals.size())) {
            // Buttons stay where they are and exchange decals. For A, B, C with C active, i is 2:
            // the decals become A, C, B, button 2 gets B, and button 1 gets C and the selection.
            std::swap(projector->Decals[i - 1], projector->Decals[i]);
            if (allCreatedDecals[i]) allCreatedDecals[i]->SetDecal(projector->Decals[i]);
            if (CreatedDecalButtonNGUI* moved = allCreatedDecals[i - 1].get()) {
                moved->SetDecal(projector->Decals[i - 1]);
                selectedDecalButton = moved;
                moved->Select();
            }
        }
    }
    repaint(false);
}

void ProjectorNGUI::SendDecalBack() {
    if (projector && projector->Active) {
        const int i = IndexOfDecal(*projector, projector->Active.get());
        const int count = static_cast<int>(projector->Decals.size());
        // The last decal cannot go further back, and i + 1 must exist in both lists. For A, B, C
        // with A active, the order becomes B, A, C and button 1 takes the selection.
        if (i >= 0 && i < count - 1 && i + 1 < static_cast<int>(allCreatedDecals.size())) {
            std::swap(projector->Decals[i + 1], projector->Decals[i]);
            if (allCreatedDecals[i]) allCreatedDecals[i]->SetDecal(projector->Decals[i]);
            if (CreatedDecalButtonNGUI* moved = allCreatedDecals[i + 1].get()) {
                moved->SetDecal(projector->Decals[i + 1]);
                selectedDecalButton = moved;
                moved->Select();
            }
        }
    }
    repaint(false);
}

void ProjectorNGUI::CloneDecal() {
    if (!projector || !projector->Active || static_cast<int>(projector->Decals.size()) >= kMaxDecals) return;
    std::shared_ptr<TextureDecal> copy = projector->Active->Clone();
    if (!copy) return;
    // The copy is placed at the original's index, which moves the original's button one place on.
    // A result of -1 becomes 0, the front.
    const int at = std::max(0, IndexOfDecal(*projector, projector->Active.get()));
    AddDecal(copy, at);
    Toast("CloneDecal");
    repaint(true);
}

void ProjectorNGUI::DeleteDecal() {
    if (!projector) return;
    // A copy of the pointer, not a reference: it keeps the decal alive and comparable while the
    // lists are changed and Active is cleared.
    const std::shared_ptr<TextureDecal> active = projector->Active;
    if (active) {
        for (auto it = allCreatedDecals.begin(); it != allCreatedDecals.end(); ++it) {
            if (*it && (*it)->decal == active) {
                engine::Destroy((*it)->gameObject());
                // Erasing invalidates the iterator, so the loop has to end right here.
                allCreatedDecals.erase(it);
                break;
            }
        }
        std::erase(projector->Decals, active);
    }
    selectedDecalButton = nullptr;
    disableSelection();
    ArrangeList();
    refreshCount();
    repaint(true);
    Toast("DeleteDecal");
}

// Removes nothing itself; it only asks, passing this object to the confirmation. DoClear,
// registered as a message, does the clearing.
void ProjectorNGUI::Clear() { GuiManager::ShowDeleteConfirmation(gameObject()); }

void ProjectorNGUI::DoClear() {
    if (projector) projector->Clear();
    // The selection is dropped before the repaint, so the cleared projector is not painted with a
    // leftover active decal.
    disableSelection();
    repaint(true);
    DestroyAllButtons();
    Toast("Clear");
    refreshCount();
    SendListCameraHome();
}

// ---- colours, finish, wheels and props

void ProjectorNGUI::OnColorPressed(engine::Color color) {
    Debug::Log("Color pressed ");
    // The tab opened last decides the target: the decal tab tints the active decal and its
    // button's picture, the body tab sets the body colour. On other tabs no colour changes.
    UIToggle* tab = LastToggleClicked.get();
    if (tab && tab == EditDecalButton.get()) {
        if (projector && projector->Active) {
            projector->Active->color = color;
            if (CreatedDecalButtonNGUI* button = selectedDecalButton.get(); button && button->image)
                button->image->SetTextureColor(color);
        } else {
            Debug::LogError("No active decal found");
        }
    } else if (tab && tab == EditBodyColorButton.get()) {
        if (projector) {
            projector->bodyColor = color;
            Debug::Log("Color changed to " + ColourText(color));
        }
    }
    if (projector) repaint(false);
}

void ProjectorNGUI::SwitchToMetalCube() {
    SetToggle(MetalCubeButton, true);
    SetToggle(MattCubeButton, false);
    if (projector) projector->SetCubeMap(static_cast<std::int32_t>(TextureProjector::BodyType::Metal));
}

void ProjectorNGUI::SwitchToMattCube() {
    SetToggle(MetalCubeButton, false);
    SetToggle(MattCubeButton, true);
    if (projector) projector->SetCubeMap(static_cast<std::int32_t>(TextureProjector::BodyType::Matt));
}

void ProjectorNGUI::OnWheelPressed(std::int32_t wheelType, bool isUnlocked) {
    if (!projector) return;
    // The axle left out gets -1 in place of a wheel type. The lock state is inverted for SetWheel,
    // so an unlocked wheel passes false.
    switch (setWheelType) {
    case SetWheelType::Front: projector->SetWheel(wheelType, -1, !isUnlocked, true); break;
    case SetWheelType::Rear: projector->SetWheel(-1, wheelType, !isUnlocked, true); break;
    case SetWheelType::Both: projector->SetWheel(wheelType, wheelType, !isUnlocked, true); break;
    }
}

void ProjectorNGUI::OnPropsPressed(const std::string& propId, bool isUnlocked) {
    if (projector) projector->SetProps(propId, !isUnlocked, true);
}

void ProjectorNGUI::SetAxleToggles() {
    SetToggle(frontWheelToggle, setWheelType == SetWheelType::Front);
    SetToggle(rearWheelToggle, setWheelType == SetWheelType::Rear);
    SetToggle(bothWheelsToggle, setWheelType == SetWheelType::Both);
}

void ProjectorNGUI::ClickWheelButton(std::int32_t wheelType) {
    for (WheelButton* button : WheelButton::all) {
        if (button && button->WheelType == wheelType) {
            // Sends the button the same message as a tap, so its own handler runs as for a real
            // choice. The search stops at the first match, and an unknown type does nothing.
            button->ReceiveMessage("OnClick", {});
            return;
        }
    }
}

void ProjectorNGUI::setWheelTypeToFront() {
    setWheelType = SetWheelType::Front;
    SetAxleToggles();
    Toast("FrontWheel");
    // After the axle choice changes, the wheel last shown on that axle is chosen again, so the
    // list follows the new axle.
    if (projector) ClickWheelButton(projector->lastFrontWheelVisualized);
}

void ProjectorNGUI::setWheelTypeToRear() {
    setWheelType = SetWheelType::Rear;
    SetAxleToggles();
    Toast("RearWheel");
    if (projector) ClickWheelButton(projector->lastRearWheelVisualized);
}

void ProjectorNGUI::setWheelTypeToBoth() {
    setWheelType = SetWheelType::Both;
    SetAxleToggles();
    Toast("BothWheels");
    // Both axles take the wheel last shown at the front.
    if (projector) ClickWheelButton(projector->lastFrontWheelVisualized);
}

// ---- leaving

void ProjectorNGUI::StopEdit() {
    // Like the entry tap, leaving is blocked for one second after a tap, so the question or the
    // exit animation is not started twice.
    if (backClick) return;
    editMode = false;
    backClick = true;
    Invoke("ResetBackClick", 1.0f);
    // Unsaved work is found by comparing the present snapshot with the last saved one. If they
    // differ the exit stops here, and OnMessageSave or OnMessageDiscard finishes it.
    if (projector && projector->lastSaved != projector->Snapshot()) {
        GuiManager::ShowSaveConfirmation(gameObject());
        return;
    }
    exitSequence();
}

// Waits for the tool bar to slide out before the final steps; without that clip the delay is 0.
void ProjectorNGUI::exitSequence() { Invoke("stopEditDelay", hideTools()); }

void ProjectorNGUI::OnMessageSave() {
    Save();
    exitSequence();
}

void ProjectorNGUI::OnMessageDiscard() {
    // Puts the last saved state back before leaving, and the repaint makes the car show it again.
    if (projector) projector->SetSnapshot(projector->lastSaved);
    repaint(false);
    exitSequence();
}

void ProjectorNGUI::Save() {
    if (!projector) return;
    TextureProjectorSnapshot snapshot = projector->Snapshot();
    // The text has to be made before the snapshot is moved into lastSaved. Both come from one
    // snapshot, so what StopEdit compares with is what was stored.
    const std::string text = snapshot.GetString();
    projector->Save(text);
    projector->lastSaved = std::move(snapshot);
    Toast("SaveDecal");
    GameData::SaveDecal();
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    // The key carries the car model, so each model keeps its own paint: a model named abc is
    // stored under abc_projector.
    ServerPrefs::Set(model + "_projector", text);
}

// Undoes the entry: ends the projector's edit mode, restores the cameras, closes the panels and
// brings the menu back. It also runs after OnStart, so each object is tested before use.
void ProjectorNGUI::stopEditDelay() {
    if (projector) projector->EndEditMode();
    if (decalAnim) {
        // Applies the animation's current pose before stopping it.
        decalAnim->Sample();
        decalAnim->Stop();
    }
    doEdit = false;
    CameraRotate* rig = CameraRotate::instance.get();
    if (rig) rig->ClampCurrentHeight();
    ShowObject(ButtonsPanel, false);

    for (auto& camera : restore) {
        // A camera may have been destroyed while the editor was open, so an empty reference is
        // logged and skipped.
        if (!camera) {
            Debug::LogError("camera is null");
            continue;
        }
        camera->SetEnabled(true);
        if (auto* ui = camera->gameObject()->GetComponent<engine::UICamera>()) ui->SetEnabled(true);
    }
    // Emptied after use, so a later exit does not switch these cameras on again.
    restore.clear();

    if (rig) rig->enableFingerUp = true;
    ShowObject(DecalPanel, false);
    ShowObject(BodyPaintPanel, false);
    ShowObject(RimPanel, false);
    ShowObject(PropsPanel, false);
    SetToggle(EditDecalButton, false);
    SetToggle(EditBodyColorButton, false);
    SetToggle(EditRimButton, false);
    SetToggle(EditPropsButton, false);

    SoundManager* sound = SoundManager::Instance.get();
    if (sound && projector) {
        // If the editing music is playing, the garage loop is queued to follow it; otherwise the
        // queue is dropped.
        if (sound->IsAudioPlaying(sound->EditingMode)) sound->AddToQueue(sound->GarageLoop);
        else sound->RemoveQueue();
    }

    engine::Animation* guiAnimation = garageGuiCamera ? garageGuiCamera->GetComponent<engine::Animation>() : nullptr;
    // The menu returns by playing its exit clip backwards, the reverse of what EditDecals did.
    if (guiAnimation) PlayReverse(guiAnimation, "MainMenuExit");
    if (garageAnim) garageAnim->SetTrigger("Rewind");

    if (garageGuiCamera)
        if (auto* camera = garageGuiCamera->GetComponent<engine::Camera>()) camera->SetEnabled(true);
    if (garageGuiCameraUI) garageGuiCameraUI->SetEnabled(true);
    if (rig) rig->EnableGUI();
    ShowObject(prepareScreenShot, false);
}

void ProjectorNGUI::ResetClick() { click = false; }

void ProjectorNGUI::ResetBackClick() { backClick = false; }

// ---- the per-frame step

void ProjectorNGUI::UpdateEntry() {
    CameraRotate* rig = CameraRotate::instance.get();
    if (!rig || !CustomizePanel) return;
    const ToggleUnlockButton* lock = ToggleUnlockButton::Instance.get();
    // With no lock button or no current car the car counts as locked, so the entry panel stays
    // hidden.
    const bool unlockedCar = lock && lock->currentCar && !lock->currentCar->isLocked;
    ShowObject(CustomizePanel, rig->inputEnabled && !doEdit && unlockedCar && EnableEdit);
}

void ProjectorNGUI::UpdateDecalTools(bool selected) {
    if (selected) {
        // Dereferenced without a test: the caller must pass true only when the projector and its
        // active decal both exist, as OnFrame does.
        const TextureDecal& decal = *projector->Active;
        // This button's own state tells whether the pair was already switched, so both change only
        // when a selection begins or ends.
        if (SendDecalBackButton && !SendDecalBackButton->activeSelf()) {
            SendDecalBackButton->SetActive(true);
            ShowObject(BringDecalFrontButton, true);
        }
        ShowObject(DecalPaintPanel, true);
        // The toggles are set from the decal on each editing frame, so they follow its flags even
        // when the selection moves to another decal.
        SetToggle(MirrorUI, decal.mirror);
        SetToggle(FlipXUI, decal.flipX);
        SetToggle(FlipYUI, decal.flipY);
        SetToggle(PaintThroughUI, decal.paintThrough);
        return;
    }
    if (SendDecalBackButton && SendDecalBackButton->activeSelf()) {
        SendDecalBackButton->SetActive(false);
        ShowObject(BringDecalFrontButton, false);
    }
    ShowObject(DecalPaintPanel, false);
    cameraTargetPos = orginalCameraTargetPos;
}

void ProjectorNGUI::OnFrame() {
    UpdateEntry();
    CameraRotate* rig = CameraRotate::instance.get();
    moveCameraToTarget();
    if (engine::Camera* camera = MainCamera(); camera && std::abs(targetFOV - camera->fieldOfView) > 0.1f)
        camera->fieldOfView += (targetFOV - camera->fieldOfView) * engine::Time::deltaTime() * 3.0f;
    if (!doEdit) {
        // Outside editing the targets are reset on each frame; since the camera step above runs
        // before this return, the view still eases home after leaving.
        cameraTargetPos = orginalCameraTargetPos;
        targetFOV = std::max(orginalFOV, MinFOV);
        return;
    }
    updatePCInput();
    updateFingersInput();
    // Taken after the input steps, so a selection changed there already counts for the tools
    // below.
    const bool selected = projector && projector->Active;
    UpdateDecalTools(selected);
    if (rig) rig->DisableAutoRotate = 1.0f;
    if (camModeTarget) UpdateViewingPose();
    if (selected) UpdatePlacement();
    // The handle's active state records what was last applied, so the tools are switched only when
    // a selection begins or ends. Without a handle they are not switched here.
    if (Gizmo && Gizmo->gameObject()->activeSelf() != selected) {
        Gizmo->gameObject()->SetActive(selected);
        for (UIToggle* tool : {MirrorUI.get(), CloneUI.get(), FlipXUI.get(), FlipYUI.get(), PaintThroughUI.get()})
            if (tool) tool->gameObject()->SetActive(selected);
        if (DeleteDecalUI) DeleteDecalUI->SetActive(selected);
        if (SaveDecalUI) SaveDecalUI->SetActive(selected);
    }
}
