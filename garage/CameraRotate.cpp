/*
 * Orbits the garage camera and switches the garage interface. Each frame OnFrame reads keys, turns
 * mouse input into finger callbacks, then lets AutoRotate add its own turn. Height is a position
 * in the UpDownCamera clip, so changes go through SetHeight, which needs the state fetched in
 * OnStart. Popup methods run BeginPopup, OpenPopup and EndPopup in that order; CloseSlots and
 * EnableGUI later undo the blur and the focus change. Input, rotation and popups share
 * inputEnabled, the popup slots and DisableRotating.
 */
#include "garage/CameraRotate.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/CarVisuals.h"
#include "core/Debug.h"
#include "core/MessageArg.h"
#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "garage/DrawFocuseArea.h"
#include "garage/FadeInOutWidgets.h"
#include "garage/ToggleUnlockButton.h"
#include "garage/scrollerNextButton.h"
#include "paint/ProjectorNGUI.h"
#include "platform/RewardedVideo.h"
#include "platform/RoomClient.h"
#include "platform/ShareSheet.h"
#include "profile/BuyCurrency.h"
#include "profile/BuyCurrencyButton.h"
#include "profile/InAppProducts.h"
#include "profile/ReturnRewardPages.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "social/InboxUIHandler.h"
#include "garage/DirectorGarage.h"
#include "ui/GuiManager.h"
#include "ui/ShowTutorial.h"
#include "ui/UIRadioButton.h"
#include "rankings/LeaderBoardDifficultyButton.h"

engine::Ref<CameraRotate> CameraRotate::instance;

namespace {

constexpr float kTapSlop = 10.0f;       // pixels a tap may move
constexpr float kPixelsPerDegree = 10.0f;
constexpr float kHeightPerPixel = 0.001f;
constexpr float kArrowFade = 0.1f;
constexpr float kPopupHold = 1000.0f;

bool Live(const engine::Ref<engine::GameObject>& slot) { return static_cast<bool>(slot); }

engine::Vector2 ToVector(engine::InputVector2 p) { return {p.x, p.y}; }

// True if the object carries at least one of the listed component types; the fold stops at the
// first one found.
template <class... T>
bool CarriesAny(engine::GameObject* go) {
    return ((go->GetComponent<T>() != nullptr) || ...);
}

} // namespace

// These strings are the names other objects use in SendMessage, so renaming a method here must
// leave its string alone or change the senders too.
CameraRotate::CameraRotate() {
    RegisterMessage("ShowBuyNosGUI", &CameraRotate::ShowBuyNosGUI);
    RegisterMessage("ShowBuyGemGUI", &CameraRotate::ShowBuyGemGUI);
    RegisterMessage("ShowBuyCoinGUI", &CameraRotate::ShowBuyCoinGUI);
    RegisterMessage("ShowBuySmokeGUI", &CameraRotate::ShowBuySmokeGUI);
    RegisterMessage("ShowBuyEffectGUI", &CameraRotate::ShowBuyEffectGUI);
    RegisterMessage("ShowBuyAvatarGUI", &CameraRotate::ShowBuyAvatarGUI);
    RegisterMessage("ShowBuyCurrencyGUI", &CameraRotate::ShowBuyCurrencyGUI);
    RegisterMessage("ShowNumberPlateGUI", &CameraRotate::ShowNumberPlateGUI);
    RegisterMessage("OnNosBuyStarterPack", &CameraRotate::OnNosBuyStarterPack);
    RegisterMessage("OnNosBuyProPack", &CameraRotate::OnNosBuyProPack);
    RegisterMessage("OnNosBuyJumboPack", &CameraRotate::OnNosBuyJumboPack);
    RegisterMessage("OnNosBuyMegaPack", &CameraRotate::OnNosBuyMegaPack);
    RegisterMessage("EnableGUI", &CameraRotate::EnableGUI);
    RegisterMessage("DisableGUI", &CameraRotate::DisableGUI);
}

void CameraRotate::OnCreate() { instance = this; }

void CameraRotate::OnStart() {
    // The clip is expected on the first child; without it animstate stays null and SetHeight does
    // nothing.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    upDownAnimation = first ? first->gameObject()->GetComponent<engine::Animation>() : nullptr;
    rspeed = rotateSpeed;
    if (guiObject) guiObject->SetActive(false);
    animstate = upDownAnimation ? upDownAnimation->GetState("UpDownCamera") : nullptr;
    if (animstate) {
        animstate->enabled = true;
        animstate->weight = 1.0f;
        // Speed 0 keeps the clip from advancing by itself, while enabled and weight 1 let Sample
        // apply the pose that SetHeight picks.
        animstate->speed = 0.0f;
        SetHeight(0.8f);
    }
    if (auto* camera = GetComponentInChildren<engine::Camera>()) cameraObject = camera->gameObject();
    if (cameraObject) {
        cameraDOFS = cameraObject->GetComponent<engine::DepthOfField>();
        if (cameraDOFS) cameraDOFS->SetEnabled(false);
        if (!focuserObject) focuserObject = cameraObject->GetComponent<DrawFocuseArea>();
    }
    CarVisuals::tyreBurstable = false;
    fingersInput_ = true;
    RegisterInput();
}

// The interface follows the rig's activation only while inputEnabled is set, so one that was
// hidden stays hidden when the rig comes back.
void CameraRotate::OnActivated() {
    if (inputEnabled && guiObject) guiObject->SetActive(true);
}

void CameraRotate::OnDeactivated() {
    if (inputEnabled && guiObject) guiObject->SetActive(false);
}

void CameraRotate::OnDestroyed() {
    fingersInput_ = false;
    UnregisterInput();
    // Cleared only if it still points here: a newer rig may have taken the slot in its OnCreate,
    // and must keep it.
    if (instance.get() == this) instance = nullptr;
}

// ---- height

float CameraRotate::Height() const { return animstate ? animstate->normalizedTime() : 0.0f; }

// While a paint editor exists but is not editing, the camera is limited to the upper half of the
// clip, 0.5 to 1. With no editor, or during editing, the full range from 0 is open.
float CameraRotate::LowerBound() const {
    ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
    return editor && !editor->doEdit ? 0.5f : 0.0f;
}

void CameraRotate::SetHeight(float t) {
    if (!animstate) return;
    animstate->SetNormalizedTime(t);
    // Sampling applies the new time to the camera at once, so a position read straight afterwards
    // already matches it.
    if (upDownAnimation) upDownAnimation->Sample();
}

// Moves one step towards a world height, so it has to be called every frame. The step shrinks with
// the remaining gap, and clip time falls as the target lies higher: at time 0.8, with the target 1
// unit above and a 0.02 s frame, the new time is 0.78. The limit here is 0 to 1, not LowerBound.
void CameraRotate::MoveHeightTo(float height) {
    if (!cameraObject) return;
    const float now = cameraObject->transform()->position().y;
    SetHeight(std::clamp(Height() - (height - now) * engine::Time::deltaTime(), 0.0f, 1.0f));
}

void CameraRotate::ClampCurrentHeight() { SetHeight(std::clamp(Height(), LowerBound(), 1.0f)); }

// ---- fingers

bool CameraRotate::AnyPopupSlot() const {
    return Live(numberPlateObj) || Live(nosObj) || Live(smokeObj) || Live(avatarObj) || Live(effectObj);
}

// Remembers where the press began; OnFingerUp measures the tap distance from this point.
void CameraRotate::OnFingerDown(int, engine::Vector2 position) {
    currentFingerPos = position;
    // A press on a button that closes its dialog leaves nothing under the finger's release.
    downOnInterface_ = checkIfInterface(position);
}

void CameraRotate::OnFingerMoveBegin(int finger, engine::Vector2 position) {
    auto active = [](const engine::Ref<engine::GameObject>& slot) { return slot && slot->activeInHierarchy(); };
    // An open popup blocks the start of a drag. Only slots active in the hierarchy count here,
    // whereas AutoRotate stops for a slot that is merely set.
    if (active(numberPlateObj) || active(nosObj) || active(smokeObj) || active(avatarObj) || active(effectObj)) return;
    if (finger < 0 || finger >= static_cast<int>(lastFingersPos.size())) return;
    rotatingCamera = true;
    // AutoRotate does not count this down during the drag, so the full pause runs after the finger
    // lets go.
    pauseMoveTime = timeToResumeMove;
    lastFingersPos[static_cast<std::size_t>(finger)] = position;
}

// Applies the movement since the last position: 50 pixels sideways turn the rig 5 degrees, and 200
// pixels upwards add 0.2 to the clip time, for example from 0.5 to 0.7. A finger index must fit
// the ten stored positions, 0 to 9.
void CameraRotate::OnFingerMove(int finger, engine::Vector2 position) {
    if (!rotatingCamera || DisableRotating > 0.0f) return;
    if (finger < 0 || finger >= static_cast<int>(lastFingersPos.size())) return;
    engine::Vector2& last = lastFingersPos[static_cast<std::size_t>(finger)];
    const float dx = position.x - last.x;
    const float dy = position.y - last.y;
    Turn(dx / kPixelsPerDegree);
    SetHeight(std::clamp(Height() + dy * kHeightPerPixel, LowerBound(), 1.0f));
    last = position;
}

void CameraRotate::OnFingerMoveEnd(int, engine::Vector2) { rotatingCamera = false; }

// Decides whether a release was a tap on empty space. The distance is measured in a straight line
// from the press, and the limit itself still counts: 6 pixels across and 8 up make exactly 10 and
// pass. Both the press and the release must miss the interface.
void CameraRotate::OnFingerUp(int, engine::Vector2 position) {
    if (!enableFingerUp || DirectorGarage::instance) return;
    const float dx = position.x - currentFingerPos.x, dy = position.y - currentFingerPos.y;
    if (std::sqrt(dx * dx + dy * dy) > kTapSlop) return;
    if (downOnInterface_ || checkIfInterface(position)) return;
    if (inputEnabled) DisableGUI();
    else EnableGUI();
}

bool CameraRotate::checkIfInterface(engine::Vector2 point) {
    engine::UIHit hit;
    // Every hit box of an interface camera belongs to the interface: pressable objects here
    // carry the box and draw their pictures on children.
    if (engine::UICamera::Raycast(point, hit) && hit.gameObject) return true;
    // With no direct hit, the fall-through object may still be a piece of interface, so its
    // component types decide.
    engine::GameObject* go = engine::UICamera::fallThrough.get();
    if (!go) return false;
    return CarriesAny<engine::UIButtonMessage, ButtonMessageParam, engine::UIButtonScale, engine::UIButton,
                      engine::UIEventListener, UIRadioButton, engine::UIPanel, engine::UITexture, engine::UIWidget,
                      engine::UIImageButton, LoadWeeklyRewards, LoadMonthlyCars, GetWeeklyReturnRewards,
                      GetMonthlyReturnCars, leaderBoardDifficultyButton>(go);
}

// Mouse button 0 is finger 0; touches are fingers by id.
void CameraRotate::ReadFingers() {
    if (!fingersInput_) return;
    if (platform::RewardedVideo::HoldsInput()) return;
    // The share sheet holds the interface cameras: a tap on it is not a tap on the garage.
    if (platform::ShareSheet::HoldsInput()) return;
    const engine::Vector2 at = ToVector(engine::Input::mousePosition());
    if (engine::Input::GetMouseButtonDown(0)) {
        mouseDown_ = true;
        mouseMoving_ = false;
        mouseLast_ = at;
        OnFingerDown(0, at);
    } else if (mouseDown_ && engine::Input::GetMouseButton(0) && (at.x != mouseLast_.x || at.y != mouseLast_.y)) {
        if (!mouseMoving_ && moveInput_) {
            mouseMoving_ = true;
            // The drag begins at the previous position, not the current one, so the OnFingerMove
            // that follows gets the first movement instead of a zero step.
            OnFingerMoveBegin(0, mouseLast_);
        }
        if (moveInput_) OnFingerMove(0, at);
        mouseLast_ = at;
    }
    if (mouseDown_ && engine::Input::GetMouseButtonUp(0)) {
        mouseDown_ = false;
        // The drag ends before the release is reported, so rotatingCamera is already false when
        // OnFingerUp switches the interface.
        if (mouseMoving_ && moveInput_) OnFingerMoveEnd(0, at);
        mouseMoving_ = false;
        OnFingerUp(0, at);
    }
}

// ---- each frame

void CameraRotate::ReadKeys() {
    if (GuiManager::ElementsCount() > 0 || ShowTutorial::IsVisible || InboxUIHandler::isVisible) return;
    if (platform::RewardedVideo::HoldsInput() || platform::ShareSheet::HoldsInput()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) {
        if (selectPrevCar) selectPrevCar->gameObject()->SendMessage("OnClick");
    } else if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) {
        if (selectNextCar) selectNextCar->gameObject()->SendMessage("OnClick");
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        engine::UICamera::SetSelectedObject(nullptr);
        if (inputEnabled) DisableGUI();
        else EnableGUI();
    }
}

void CameraRotate::Turn(float degrees) {
    // Multiplying on the right turns the rig about its own up axis, on top of its present
    // rotation.
    transform()->SetLocalRotation(transform()->localRotation() * engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()));
}

// Idle turning. A drag or a set popup slot drops the speed to zero, then the pause left by the
// drag runs out, and only then does the speed climb by 0.01 per second. With the default
// rotateSpeed of 0.1 it takes about ten seconds to reach full speed.
void CameraRotate::AutoRotate(float dt) {
    if (rotatingCamera || AnyPopupSlot()) {
        rspeed = 0.0f;
        return;
    }
    if (pauseMoveTime > 0.0f) {
        pauseMoveTime -= dt;
        return;
    }
    if (rspeed < rotateSpeed) rspeed += 0.01f * dt;
    // DisableAutoRotate works as a switch: unlike DisableRotating, it is not counted down in
    // OnFrame. The speed keeps climbing while it blocks the turn.
    if (DisableAutoRotate <= 0.0f) Turn(rspeed * dt);
}

void CameraRotate::OnFrame() {
    ReadKeys();
    // Read before AutoRotate, so a drag that starts in this frame already stops the idle turn in
    // the same frame.
    ReadFingers();
    const float dt = engine::Time::deltaTime();
    if (DisableRotating > 0.0f) DisableRotating -= dt;
    AutoRotate(dt);
}

// ---- interface switch

const std::vector<engine::Ref<scrollerNextButton>>& CameraRotate::Arrows() {
    // The search runs once, and only after guiObject is set, so earlier calls return an empty list
    // without using up the attempt. Inactive children are included because the interface may be
    // switched off at that moment. Arrows added later are not picked up.
    if (!arrowsLooked_ && guiObject) {
        arrowsLooked_ = true;
        for (auto* arrow : guiObject->GetComponentsInChildren<scrollerNextButton>(true)) snbs.emplace_back(arrow);
    }
    return snbs;
}

void CameraRotate::FadeArrows(bool in) {
    for (const auto& arrow : Arrows())
        if (arrow) FadeInOutWidgets::showHideGO(arrow->gameObject(), nullptr, in, kArrowFade);
}

void CameraRotate::ShowArrow() { FadeArrows(true); }

void CameraRotate::HideArrow() { FadeArrows(false); }

void CameraRotate::showHidWidgets(bool inOut) {
    if (guiObject) FadeInOutWidgets::showHideGO(guiObject.get(), gameObject(), inOut, inOutAlphaTime);
}

// Drops the slot references together with the screens, since AnyPopupSlot would otherwise go on
// reporting a popup and hold the idle turn at zero.
void CameraRotate::CloseSlots() {
    numberPlateObj = nosObj = smokeObj = avatarObj = effectObj = nullptr;
    GuiManager::ClearGui();
    ShowArrow();
    if (cameraDOFS) cameraDOFS->SetEnabled(false);
}

// Plays the news clip from a chosen end: EnableGUI passes -1 and 1 to run it backwards from its
// last frame, DisableGUI passes 1 and 0 to run it forwards.
void CameraRotate::PlayNews(float speed, float time) {
    auto* animation = newsObject ? newsObject->GetComponent<engine::Animation>() : nullptr;
    if (!animation || !animation->clip) return;
    const std::string name = animation->clip->name();
    animation->Play(name);
    if (auto* state = animation->GetState(name)) {
        state->speed = speed;
        state->SetNormalizedTime(time);
    }
}

// Closes popups first, then shows the interface. BeginPopup normally hides the interface, so a tap
// beside an open popup arrives here and both closes it and brings the interface back.
void CameraRotate::EnableGUI() {
    if (CarChangeTime > 0.0f && engine::Time::realtimeSinceStartup() - CarChangeTime < 1.0f) return;
    if (AnyPopupSlot()) {
        CloseSlots();
    } else {
        // With no popup slot set, returning to the interface also leaves a connected room.
        if (platform::RoomClient* room = platform::RoomClient::Game(); room && room->IsConnected()) room->Disconnect();
        GuiManager::ClearGui();
    }
    if (focuserObject) focuserObject->EnableFocus();
    ShowArrow();
    // Everything below belongs to the change from hidden to shown; repeating it would restart the
    // news clip and the fade.
    if (inputEnabled) return;
    inputEnabled = true;
    // Activated before the fade, because OnStart leaves the object switched off.
    if (guiObject) guiObject->SetActive(true);
    PlayNews(-1.0f, 1.0f);
    showHidWidgets(true);
}

// Takes two calls to hide the interface when a popup slot is set: the first closes the popup and
// keeps inputEnabled, the second hides. If the interface is already hidden, open popups are left
// alone.
void CameraRotate::DisableGUI() {
    if (focuserObject) focuserObject->EnableFocus();
    if (!inputEnabled) return;
    if (AnyPopupSlot()) {
        CloseSlots();
        return;
    }
    inputEnabled = false;
    PlayNews(1.0f, 0.0f);
    showHidWidgets(false);
}

// ---- popups

bool CameraRotate::BeginPopup(bool toggleTest, bool needsUnlockedCar) {
    // A second press of a popup button closes whatever screen is open instead of opening another.
    if (toggleTest && GuiManager::ElementsCount() > 0) {
        GuiManager::ClearGui();
        return false;
    }
    if (inputEnabled) DisableGUI();
    if (!needsUnlockedCar) return true;
    const auto& arrows = Arrows();
    // The first arrow answers for the selected car; if no arrow was found, the car counts as
    // unlocked.
    if (!arrows.empty() && arrows.front() && arrows.front()->IsSelectedCarLocked()) return false;
    HideArrow();
    return true;
}

// Opens a screen and stores it in the slot, which is left untouched when the path is empty. For
// path "/BuyNos", a parentless object named "BuyNos" matches directly; otherwise the path is
// searched, and the slot becomes null if nothing is there.
engine::GameObject* CameraRotate::OpenPopup(const std::string& screen, engine::Ref<engine::GameObject>& slot,
                                            const std::string& path) {
    engine::GameObject* opened = GuiManager::SetGui(screen, "");
    if (path.empty()) return opened;
    // The popup just opened is the one at its path (templates carry the same name).
    if (opened && !opened->transform()->parent() && "/" + opened->name() == path) {
        slot = opened;
        return opened;
    }
    engine::Transform* found = QVStandardExt::UTILES::Find(path);
    slot = found ? found->gameObject() : nullptr;
    return slot.get();
}

void CameraRotate::EndPopup() {
    if (cameraDOFS) cameraDOFS->SetEnabled(true);
    if (focuserObject) focuserObject->DisableFocus();
}

// Writes the balance for a pair of total and consumed keys into the named label; a missing popup
// or label is skipped, so a screen may leave the label out.
void CameraRotate::FillBalance(engine::GameObject* popup, const std::string& label, const char* total, const char* consumed) {
    if (!popup) return;
    if (auto* count = ZDUtiles::findChildByName<engine::UILabel>(popup->transform(), label))
        count->SetText(std::to_string(BuyCurrencyButton::Balance(total, consumed)));
}

void CameraRotate::ShowNumberPlateGUI() {
    if (!BeginPopup(true, true)) return;
    // The path comes from a field and has to agree with the screen name, or the slot ends up null.
    // This popup sets no DisableRotating; drags are refused by the slot test in OnFingerMoveBegin.
    OpenPopup("UI Root (2D)(Number plates)", numberPlateObj, numberPlateGUI);
    EndPopup();
}

void CameraRotate::ShowBuyNosGUI() {
    if (!BeginPopup(true, false)) return;
    engine::GameObject* popup = OpenPopup("BuyNos", nosObj, "/BuyNos");
    DisableRotating = kPopupHold;
    FillBalance(popup, "NosCount", "NOS", "ConsumedNos");
    EndPopup();
}

void CameraRotate::ShowBuyGemGUI() {
    if (!BeginPopup(true, false)) return;
    // The gem and coin shops share nosObj with the NOS shop, so that slot means any one of the
    // three.
    engine::GameObject* popup = OpenPopup("BuyGem", nosObj, "/BuyGem");
    DisableRotating = kPopupHold;
    FillBalance(popup, "GemCount", "Gems", "ConsumedGems");
    EndPopup();
}

void CameraRotate::ShowBuyCoinGUI() {
    if (!BeginPopup(true, false)) return;
    engine::GameObject* popup = OpenPopup("BuyCoin", nosObj, "/BuyCoin");
    DisableRotating = kPopupHold;
    FillBalance(popup, "CoinCount", "Coins", "ConsumedCoins");
    EndPopup();
}

void CameraRotate::ShowBuySmokeGUI() {
    if (!BeginPopup(true, true)) return;
    engine::GameObject* popup = OpenPopup("BuySmoke", smokeObj, "/BuySmoke");
    DisableRotating = kPopupHold;
    FillBalance(popup, "SmokeCount", "SMOKE", "ConsumedSmoke");
    EndPopup();
}

void CameraRotate::ShowBuyEffectGUI() {
    if (!BeginPopup(true, true)) return;
    engine::GameObject* popup = OpenPopup("BuyEffect", effectObj, "/BuyEffect");
    DisableRotating = kPopupHold;
    FillBalance(popup, "EffectCount", "EFFECT", "ConsumedEffect");
    EndPopup();
}

void CameraRotate::ShowBuyAvatarGUI() {
    if (!BeginPopup(true, true)) return;
    // Cleared only after BeginPopup agrees, so a refused popup keeps the car's name on screen.
    if (carNameLabel) carNameLabel->SetText("");
    OpenPopup("BuyAvatar", avatarObj, "/BuyAvatar");
    DisableRotating = kPopupHold;
    EndPopup();
}

void CameraRotate::ShowBuyCurrencyGUI(const std::string& openTab) {
    // The result can be ignored: with both tests off BeginPopup returns true.
    BeginPopup(false, false);
    // A throwaway reference with an empty path: this shop fills no slot, so AnyPopupSlot does not
    // report it.
    engine::Ref<engine::GameObject> none;
    OpenPopup("BuyCurrency", none, "");
    DisableRotating = kPopupHold;
    BuyCurrency* shop = BuyCurrency::Instance.get();
    if (shop) {
        // Case does not matter, so "Credits" opens the credits tab; any other text, including an
        // empty one, opens the gold tab.
        const bool credits = ZDUtiles::ToLower(openTab) == "credits";
        const auto& tab = credits ? shop->creditsButton : shop->goldButton;
        if (tab) tab->Activate(MessageArg{});
        engine::GameObject* root = shop->gameObject();
        if (auto* coins = root->transform()->Find("CoinSets")) FillBalance(coins->gameObject(), "Count", "Coins", "ConsumedCoins");
        if (auto* gems = root->transform()->Find("GoldSets")) FillBalance(gems->gameObject(), "Count", "Gems", "ConsumedGems");
    }
    EndPopup();
}

void CameraRotate::OnNosBuyStarterPack() {
    // The four pack handlers differ only in the product id; without an UnlockButton the press has
    // no effect.
    if (UnlockButton) UnlockButton->OnNosBuy(InAppProducts::NosInApp25, "coins");
}
void CameraRotate::OnNosBuyProPack() {
    if (UnlockButton) UnlockButton->OnNosBuy(InAppProducts::NosInApp75, "coins");
}
void CameraRotate::OnNosBuyJumboPack() {
    if (UnlockButton) UnlockButton->OnNosBuy(InAppProducts::NosInApp150, "coins");
}
void CameraRotate::OnNosBuyMegaPack() {
    if (UnlockButton) UnlockButton->OnNosBuy(InAppProducts::NosInApp500, "coins");
}

// Points copied references at their new objects. animstate is a raw pointer and is not in the
// list; OnStart fetches it from upDownAnimation.
void CameraRotate::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* go : {&guiObject, &newsObject, &numberPlateObj, &nosObj, &smokeObj, &avatarObj, &effectObj, &cameraObject, &liveryGui})
        map.Remap(*go);
    map.Remap(UnlockButton);
    map.Remap(focuserObject);
    map.Remap(cameraDOFS);
    map.Remap(selectNextCar);
    map.Remap(selectPrevCar);
    map.Remap(carNameLabel);
    map.Remap(liveryGuiOffset);
    map.Remap(upDownAnimation);
    for (auto& arrow : snbs) map.Remap(arrow);
}
